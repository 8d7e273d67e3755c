// The program's settings file.
//
//   SettingsFileName()   VersionTag() + "ES" + "_QJW.ini", e.g. "1_0_0_1_ES_QJW.ini"; a new program
//                        version starts with a new file and the defaults
//   TIni ini;                          the settings file in the program directory
//   TIni ini(directory);               the settings file in another directory (tests)
//   TIni ini(directory, fileName);     any file name
//
// Creating a TIni reads the whole file into DBIni (a missing or undecipherable key gives its missing
// value), or, when the file does not exist, creates it with the first values in the order SECT1..SECT13.
// Getters return the cached values; setters write through (when the file still exists) and update the
// cache. Every value in the file is enciphered (TCryptingIni).
//
//   section  key     value                               created                  missing
//   SECT1    VER     version text "V1.0.0 build 1"       the version text         empty
//   SECT2    PATH    catalogue file path                 empty                    empty
//   SECT3    VALUE   login word hash (loginword.h)       hash of the initial word empty
//   SECT4    Top     main window top                     0                        0
//   SECT5    Left    main window left                    0                        0
//   SECT6    Widh    main window width                   1078                     0
//   SECT7    Height  main window height                  710                      0
//   SECT8    VALUE   serial link time-out, ms            180                      180
//   SECT9    VALUE   window style name                   "Silver"                 empty
//   SECT10   HOST    cloud host                          empty                    empty
//   SECT11   PORT    cloud port                          443                      443
//   SECT12   ORIGIN  cloud origin (empty: wss:// + host) empty                    empty
//   SECT13   CAFILE  extra trusted CA certificate file   empty                    empty
//
// The login word itself is never kept: CheckLogin compares a typed word with the stored hash; with no
// usable hash (missing, damaged) the initial login word of the factory defaults file in the same
// directory is in force.
#pragma once

#include <QString>

struct t_Placement
{
    qint32 left = 0;
    qint32 top = 0;
    qint32 Widh = 0;
    qint32 Height = 0;

    bool operator==(const t_Placement &) const = default;
};

struct t_Ini
{
    QString Version;
    QString DatabasePathFile;
    QString Login; // the stored hash record, never the word
    t_Placement Placement;
    qint32 Timeout = 180;
    QString Skyns_name;
    QString CloudHost;
    qint32 CloudPort = 443;
    QString CloudOrigin;
    QString CloudCaFile;
};

QString SettingsFileName();

class TIni
{
  public:
    TIni();
    explicit TIni(const QString &directory);
    TIni(const QString &directory, const QString &fileName);

    const QString &IniFilePath() const { return m_iniFilePath; }
    const t_Ini &DBIni() const { return m_dbIni; }

    QString GetPathDatabase() const { return m_dbIni.DatabasePathFile; }
    void SetPathDatabase(const QString &path);

    // True when the word is the login word in force (exact comparison).
    bool CheckLogin(const QString &word) const;
    // Stores the hash of a new login word; false (nothing stored) for an empty or over-long word.
    bool SetLogin(const QString &word);

    qint32 GetTimeout() const { return m_dbIni.Timeout; }
    void SetTimeout(qint32 milliseconds);

    t_Placement GetPlacem() const { return m_dbIni.Placement; }
    void SetPlacem(const t_Placement &placement);

    QString GetSkyns() const { return m_dbIni.Skyns_name; }
    void SetSkyns(const QString &styleName);

    QString GetCloudHost() const { return m_dbIni.CloudHost; }
    void SetCloudHost(const QString &host);
    // The stored port when it is 1..65535, otherwise 443.
    int GetCloudPort() const;
    void SetCloudPort(int port);
    // The stored origin, or "wss://" + host when none is stored.
    QString GetCloudOrigin() const;
    void SetCloudOrigin(const QString &origin);
    QString GetCloudCaFile() const { return m_dbIni.CloudCaFile; }
    void SetCloudCaFile(const QString &path);

    // Write one value through a new enciphered file object; false (nothing written) when the file no
    // longer exists or the write fails.
    bool WriteString(const QString &section, const QString &key, const QString &value) const;
    bool WriteInteger(const QString &section, const QString &key, qint32 value) const;

    // The version text of a program file (empty for a file without version information).
    static QString FileVersion(const QString &fileName);

  private:
    void open();
    QString directory() const;

    t_Ini m_dbIni;
    QString m_iniFilePath;
};
