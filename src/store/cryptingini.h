// The enciphered INI file of the settings.
//
// TCryptingIni is an IniFile whose ReadString and WriteString encipher every value on the way out and
// decipher it on the way in (ReadInteger / WriteInteger go through them, so numbers are enciphered
// too). Section and key names stay plain.
//
//   TCryptingIni ini(path); ini.UseInternalVersion(key);   the built-in cipher with a 16-bit key
//   ini.SetCryptingData(encipher, decipher, key);          another pair of procedures
//
// Stored form: the plain value's UTF-8 bytes go through a byte-wise autokey cipher (running 16-bit
// value h, starting at the key: e = b XOR (h >> 8); h = (h + e) * CipherMultiplier + CipherAddend);
// each enciphered character is written as "$XX$00" (its low byte, then its high byte, which is 0), so
// an ASCII value of n characters takes 6n characters; the empty value is stored as the empty text.
// Deciphering reads whole three-character groups, pairs them into characters (a trailing odd group
// and a cut group are ignored) and decodes the bytes as UTF-8 (as Latin-1 when they are not UTF-8).
// A value with a group that is not "$" and two hexadecimal digits cannot be deciphered: ReadString
// then treats the key as missing and returns the default.
#pragma once

#include "platform/inifile.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

inline constexpr quint16 CipherMultiplier = 0x9E37;
inline constexpr quint16 CipherAddend = 0x7F4A;

// (input text, key) -> output text, or nothing when the input cannot be converted.
using CryptingProc = std::function<std::optional<QString>(const QString &text, quint16 key)>;

QString EncipherText(const QString &plain, quint16 key);
std::optional<QString> DecipherText(const QString &stored, quint16 key);

QString EncipherBytes(const QByteArray &plain, quint16 key);
std::optional<QByteArray> DecipherBytes(const QString &stored, quint16 key);

// "$" and two upper-case hexadecimal digits per byte.
QString BytesToHexTriples(const QByteArray &bytes);
// One byte per complete three-character group; nothing when a group is not "$" and two hex digits.
std::optional<QByteArray> HexTriplesToBytes(const QString &text);

class TCryptingIni : public IniFile
{
  public:
    using IniFile::IniFile;

    void SetCryptingData(CryptingProc encipher, CryptingProc decipher, quint16 key);
    void UseInternalVersion(quint16 key);

    QString ReadString(const QString &section, const QString &key, const QString &def) const override;
    bool WriteString(const QString &section, const QString &key, const QString &value) override;
    bool WriteValues(const std::vector<IniValue> &values) override;
    // The deciphered value; nothing when the key is absent or (undecipherable set) cannot be deciphered.
    std::optional<QString> DecipheredValue(const QString &section, const QString &key,
                                           bool *undecipherable) const;

  private:
    CryptingProc FEncryptProc;
    CryptingProc FDecryptProc;
    quint16 FKey = 0;
};
