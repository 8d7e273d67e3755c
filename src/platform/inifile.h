// A small INI file with the semantics of the classic profile functions.
//
//   IniFile ini(path);
//   ini.ReadString(section, key, default)   value of the first matching key of the first matching
//                                           section, or the default when absent
//   ini.WriteString(section, key, value)    write-through; creates the file, the section (appended at
//                                           the end) or the key (appended to its section) as needed
//   ini.ReadInteger / WriteInteger          decimal text through ReadString / WriteString
//   ini.ValueOf(section, key)               the stored text, or nothing when the key is absent
//   ini.DeleteKey, ReadSections, ReadSection (key names)
//
// Section and key names are compared without regard to case; lines are plain "key=value" with the
// blanks around key and value dropped; there is no length limit; the order of sections, keys and
// unrelated lines is kept. Every operation reads the file afresh, every write replaces the file
// atomically (WriteFileAtomically: written in full, flushed, then renamed; owner-only, 0600). A write
// fails (false) when the directory does not exist, when the file cannot be read or written (a full
// disk leaves the old file whole), or when a name or value would break the line format (line breaks,
// "=" in a key, "]" in a section name); LastError() then names the file and the reason.
// CanRead() is false (with the reason) when the file exists but cannot be read.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct IniValue
{
    QString section;
    QString key;
    QString value;
};

class IniFile
{
  public:
    explicit IniFile(QString fileName);
    virtual ~IniFile() = default;

    const QString &FileName() const { return m_fileName; }
    bool FileExists() const;
    bool CanRead(QString *error = nullptr) const;
    // Why the last write (WriteString, WriteInteger, DeleteKey) failed; empty after a success.
    const QString &LastError() const { return m_lastError; }

    virtual QString ReadString(const QString &section, const QString &key, const QString &def) const;
    virtual bool WriteString(const QString &section, const QString &key, const QString &value);

    // Writes several values in one replacement of the file: all of them or none.
    virtual bool WriteValues(const std::vector<IniValue> &values);

    int ReadInteger(const QString &section, const QString &key, int def) const;
    bool WriteInteger(const QString &section, const QString &key, int value);

    std::optional<QString> ValueOf(const QString &section, const QString &key) const;
    bool DeleteKey(const QString &section, const QString &key);
    QStringList ReadSections() const;
    QStringList ReadSection(const QString &section) const;

  protected:
    QString m_lastError;

  private:
    QString m_fileName;
};
