/*
 * Turns setting values into printable enciphered text and back, and puts that conversion between
 * callers and the plain INI file. A value passes from text to UTF-8 bytes, through the running
 * cipher and out as hexadecimal groups; reading walks the same steps backwards. Both directions
 * must start from the same key, because each step depends on the enciphered characters before it.
 * The class holds the pair of procedures and their key, and with an empty procedure that direction
 * passes values through unchanged.
 */
#include "store/cryptingini.h"

#include "platform/safefile.h"

#include <QStringDecoder>

namespace {

// Modulo 2^16 throughout, in unsigned arithmetic (16-bit operands would be promoted to int, whose
// product can overflow).
quint16 nextRunning(quint16 h, quint16 c)
{
    const quint32 sum = (quint32(h) + quint32(c)) & 0xFFFFu;
    return quint16((sum * quint32(CipherMultiplier) + quint32(CipherAddend)) & 0xFFFFu);
}

// Accepts lower-case digits too, although the writer emits only upper-case ones; -1 marks any
// other character.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    return -1;
}

QString decodeBytes(const QByteArray &bytes)
{
    // Stateless, so a sequence cut at the end of the bytes is not kept waiting for a further call.
    // The conversion runs when its result becomes a QString, so hasError() has to be asked after
    // that.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError()) return QString::fromLatin1(bytes);
    return text;
}

} // namespace

QString BytesToHexTriples(const QByteArray &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out += QLatin1Char('$');
        out += QLatin1Char(digits[b >> 4]);
        out += QLatin1Char(digits[b & 0x0F]);
    }
    return out;
}

std::optional<QByteArray> HexTriplesToBytes(const QString &text)
{
    // The division drops a cut group: "$41$00$" has 7 characters and gives 2 groups, so at + 2
    // never passes the end of the text.
    const qsizetype groups = text.size() / 3;
    QByteArray bytes;
    bytes.reserve(groups);
    for (qsizetype g = 0; g < groups; ++g) {
        const qsizetype at = g * 3;
        const int hi = hexDigit(text[at + 1]);
        const int lo = hexDigit(text[at + 2]);
        if (text[at] != QLatin1Char('$') || hi < 0 || lo < 0) return std::nullopt;
        bytes += char(hi * 16 + lo);
    }
    return bytes;
}

// With key 0, "AA" becomes "$41$00$EA$00": the first 0x41 is XORed with 0, h then becomes 0xAB41,
// and the second 0x41 is XORed with 0xAB.
QString EncipherBytes(const QByteArray &plain, quint16 key)
{
    QByteArray stored;
    stored.reserve(plain.size() * 2);
    quint16 h = key;
    for (const char ch : plain) {
        const auto b = static_cast<unsigned char>(ch);
        const quint16 e = quint16(b ^ (h >> 8));
        h = nextRunning(h, e);
        stored += char(e & 0xFF);
        stored += char(e >> 8); // always 0
    }
    return BytesToHexTriples(stored);
}

std::optional<QByteArray> DecipherBytes(const QString &stored, quint16 key)
{
    const std::optional<QByteArray> bytes = HexTriplesToBytes(stored);
    if (!bytes) return std::nullopt;
    const qsizetype characters = bytes->size() / 2;
    QByteArray plain;
    plain.reserve(characters);
    quint16 h = key;
    for (qsizetype i = 0; i < characters; ++i) {
        // Low byte first, as EncipherBytes stores them. The quint8 casts keep bytes from 0x80 up
        // from being sign-extended into the other half.
        const quint16 c = quint16(quint8(bytes->at(2 * i)) | (quint8(bytes->at(2 * i + 1)) << 8));
        plain += char((c & 0xFF) ^ (h >> 8));
        // Advances with the enciphered character, not the plain one, just as EncipherBytes does;
        // otherwise the two running values would part after the first character.
        h = nextRunning(h, c);
    }
    return plain;
}

QString EncipherText(const QString &plain, quint16 key)
{
    return EncipherBytes(plain.toUtf8(), key);
}

std::optional<QString> DecipherText(const QString &stored, quint16 key)
{
    const std::optional<QByteArray> plain = DecipherBytes(stored, key);
    if (!plain) return std::nullopt;
    return decodeBytes(*plain);
}

void TCryptingIni::SetCryptingData(CryptingProc encipher, CryptingProc decipher, quint16 key)
{
    FEncryptProc = std::move(encipher);
    FDecryptProc = std::move(decipher);
    FKey = key;
}

void TCryptingIni::UseInternalVersion(quint16 key)
{
    SetCryptingData(
        [](const QString &text, quint16 k) -> std::optional<QString> { return EncipherText(text, k); },
        [](const QString &text, quint16 k) { return DecipherText(text, k); }, key);
}

QString TCryptingIni::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const std::optional<QString> stored = ValueOf(section, key);
    if (!stored) return def;
    // Without a decipher procedure the stored text is returned as it stands.
    if (!FDecryptProc) return *stored;
    return FDecryptProc(*stored, FKey).value_or(def);
}

bool TCryptingIni::WriteString(const QString &section, const QString &key, const QString &value)
{
    return WriteValues({{section, key, value}});
}

// Enciphers the whole batch before the base class sees any of it, so one value that fails leaves
// the file untouched and m_lastError set. WriteString comes through here as well.
bool TCryptingIni::WriteValues(const std::vector<IniValue> &values)
{
    if (!FEncryptProc) return IniFile::WriteValues(values);
    std::vector<IniValue> stored;
    stored.reserve(values.size());
    for (const IniValue &v : values) {
        const std::optional<QString> enciphered = FEncryptProc(v.value, FKey);
        if (!enciphered) {
            m_lastError = FileErrorText(FileName(), QStringLiteral("un valor no se pudo cifrar"));
            return false;
        }
        stored.push_back({v.section, v.key, *enciphered});
    }
    return IniFile::WriteValues(stored);
}

// Unlike ReadString, lets the caller tell an absent key from an unreadable value: both return
// nothing, but only the second sets the flag. The pointer must not be null.
std::optional<QString> TCryptingIni::DecipheredValue(const QString &section, const QString &key,
                                                     bool *undecipherable) const
{
    *undecipherable = false;
    const std::optional<QString> stored = ValueOf(section, key);
    if (!stored) return std::nullopt;
    if (!FDecryptProc) return stored;
    std::optional<QString> plain = FDecryptProc(*stored, FKey);
    if (!plain) *undecipherable = true;
    return plain;
}
