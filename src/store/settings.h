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
// Setters return false when the file could not be written (the file stays as it was; the new value is
// still in force for this object, except a login word that could not be stored); LastError() then
// names the file and the reason. A new file that could not be written is in
// LastError() right after the construction.
//
// The login word itself is never kept: CheckLogin compares a typed word with the stored hash; with no
// usable hash (missing, damaged) the initial login word of the factory defaults file in the same
// directory is in force.
#pragma once

#include "platform/inifile.h"

#include <QString>

#include <vector>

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
    bool SetPathDatabase(const QString &path);

    // True when the word is the login word in force (exact comparison).
    bool CheckLogin(const QString &word) const;
    // Stores the hash of a new login word; false (nothing stored) for an empty or over-long word.
    bool SetLogin(const QString &word);

    qint32 GetTimeout() const { return m_dbIni.Timeout; }
    bool SetTimeout(qint32 milliseconds);

    t_Placement GetPlacem() const { return m_dbIni.Placement; }
    bool SetPlacem(const t_Placement &placement);

    QString GetSkyns() const { return m_dbIni.Skyns_name; }
    bool SetSkyns(const QString &styleName);

    QString GetCloudHost() const { return m_dbIni.CloudHost; }
    bool SetCloudHost(const QString &host);
    // The stored port when it is 1..65535, otherwise 443.
    int GetCloudPort() const;
    bool SetCloudPort(int port);
    // The stored origin, or "wss://" + host when none is stored.
    QString GetCloudOrigin() const;
    bool SetCloudOrigin(const QString &origin);
    QString GetCloudCaFile() const { return m_dbIni.CloudCaFile; }
    bool SetCloudCaFile(const QString &path);

    // What the program keeps at exit, in one replacement of the file: all of it or nothing.
    bool SetExitValues(const QString &path, const t_Placement &placement, qint32 timeout);

    // Why the last write failed; empty after a success.
    const QString &LastError() const { return m_lastError; }

    // Write values through a new enciphered file object; false (nothing written) when the file no
    // longer exists or the write fails.
    bool WriteValues(const std::vector<IniValue> &values) const;
    bool WriteString(const QString &section, const QString &key, const QString &value) const;
    bool WriteInteger(const QString &section, const QString &key, qint32 value) const;

    // The version text of a program file (empty for a file without version information).
    static QString FileVersion(const QString &fileName);

  private:
    void open();
    QString directory() const;

    t_Ini m_dbIni;
    QString m_iniFilePath;
    mutable QString m_lastError;
};

// The start-up check of the settings file of a directory. A file that exists but cannot be read, is
// not a settings file (no version) or holds a value that cannot be deciphered is moved aside (renamed
// "<name>.damaged-<date>-<time>", kept) and a new file with the first values takes its place. The
// catalogue path is kept when it can still be read and names a file that exists, otherwise the most
// recently changed catalogue (*.cds) of the directory is taken; a login word record that can still be
// read is kept too.
struct SettingsRepair
{
    bool damaged = false;   // the file was not readable
    QString movedTo;        // where the old file is now (empty when it could not be moved)
    QString cataloguePath;  // the catalogue the new file points to (empty: none found)
    bool loginKept = false; // the login word record was kept
    QString message;        // what the installer is told; empty when the file was fine
};
SettingsRepair RepairSettingsFile(const QString &directory);
// True when the file is not one the program can use: unreadable, no version, or a value of one of
// the program's keys that cannot be deciphered or a number that is none.
bool SettingsFileDamaged(const QString &path);
