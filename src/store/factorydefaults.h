// Factory defaults: the initial login word and the default codes and secrets of a new installation.
//
// They live in a plain INI file in the program directory, FactoryDefaults::FileName(), section
// "Defaults"; a missing file (or a missing key) is written with the shipped values, so an installer can
// change them there. Missing keys are added in one replacement of the file; when that fails the
// shipped values are still in force and WriteError() says why. A value that is not of the right form (codes
// of the wrong length or with other characters than digits, an empty or over-long login word) is ignored and
// the shipped value is used.
//
//   FactoryDefaults defaults;                  the program directory
//   FactoryDefaults defaults(directory);       any directory (tests)
//   defaults.LoginWord()                       initial login word of the program
//   defaults.RemoteManagementCode()            `_PswTeleGestione`, six digits
//   defaults.InstallerCode()                   `_PswInstallatore`, six digits
//   defaults.ResetCode()                       `_PswReset`, six digits
//   defaults.FourDigitInstallerCode()          installer code sent in four-digit code mode
//   defaults.FirstUserCode()                   `_Codice` of user 1, six digits
//   defaults.NetworkSecret()                   `_Net_PSW`
//   defaults.GprsSecret()                      `_Net_GPRS_PSW`
//   defaults.CloudName()                       `_Net_CloudName` (empty until the installer sets it)
#pragma once

#include <QString>

class FactoryDefaults
{
  public:
    FactoryDefaults();
    explicit FactoryDefaults(const QString &directory);

    static QString FileName();
    const QString &FilePath() const { return m_filePath; }
    // Why the missing values could not be written to the file; empty when they were (or none was missing).
    const QString &WriteError() const { return m_writeError; }

    const QString &LoginWord() const { return m_loginWord; }
    const QString &RemoteManagementCode() const { return m_remoteManagementCode; }
    const QString &InstallerCode() const { return m_installerCode; }
    const QString &ResetCode() const { return m_resetCode; }
    const QString &FourDigitInstallerCode() const { return m_fourDigitInstallerCode; }
    const QString &FirstUserCode() const { return m_firstUserCode; }
    const QString &NetworkSecret() const { return m_networkSecret; }
    const QString &GprsSecret() const { return m_gprsSecret; }
    const QString &CloudName() const { return m_cloudName; }

  private:
    void load();

    QString m_filePath;
    QString m_writeError;
    QString m_loginWord;
    QString m_remoteManagementCode;
    QString m_installerCode;
    QString m_resetCode;
    QString m_fourDigitInstallerCode;
    QString m_firstUserCode;
    QString m_networkSecret;
    QString m_gprsSecret;
    QString m_cloudName;
};
