/*
 * Stateless helpers that turn Qt text into bytes and numbers, and bytes back into text. Text is
 * taken as one byte per character, so a character code above 0xFF loses its high byte on the way
 * out. Byte output is cut to the destination's size, and of these conversions only the address one
 * raises ConversionError.
 */
#include "link/converters.h"

#include <algorithm>

namespace lnk {

QString BytesToString(std::span<const uint8_t> bytes, std::size_t maxCount)
{
    QString out;
    const std::size_t n = std::min(maxCount, bytes.size());
    out.reserve(static_cast<qsizetype>(n));
    for (std::size_t i = 0; i < n && bytes[i] != 0; ++i)
        out.append(QChar(static_cast<char16_t>(bytes[i])));
    return out;
}

std::size_t StringToBytes(std::span<uint8_t> dest, const QString &text)
{
    const std::size_t n = std::min(dest.size(), static_cast<std::size_t>(text.size()));
    for (std::size_t i = 0; i < n; ++i)
        dest[i] = static_cast<uint8_t>(text.at(static_cast<qsizetype>(i)).unicode() & 0xFF);
    return n;
}

std::size_t StrtoArray(std::span<uint8_t> dest, const QString &text)
{
    if (text.isEmpty() || dest.empty()) return 0;
    // One byte is kept free for the terminator: "ABCDEF" into 4 bytes gives 41 42 43 00 in hex and
    // returns 4.
    std::size_t n =
        StringToBytes(dest.first(std::min(dest.size() - 1, static_cast<std::size_t>(text.size()))), text);
    dest[n++] = 0x00;
    return n;
}

uint32_t ToIP4(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    return (uint32_t(a) << 24) | (uint32_t(b) << 16) | (uint32_t(c) << 8) | uint32_t(d);
}

namespace {

// One address item as the number it stands for, taken to 8 bits.
uint8_t OctetOf(const QString &raw, const QString &whole)
{
    const QString item = raw.trimmed();
    if (item.isEmpty()) return 0;
    qsizetype i = 0;
    bool negative = false;
    if (item.at(0) == u'-' || item.at(0) == u'+') {
        negative = item.at(0) == u'-';
        i = 1;
    }
    if (i >= item.size()) throw ConversionError("'" + whole.toStdString() + "' is not a valid IPv4 address");
    long long value = 0;
    for (; i < item.size(); ++i) {
        const QChar ch = item.at(i);
        if (ch < u'0' || ch > u'9')
            throw ConversionError("'" + whole.toStdString() + "' is not a valid IPv4 address");
        // Capping at 2^40 keeps a long run of digits from overflowing, and the capped value is
        // still above 255.
        value = std::min<long long>(value * 10 + (ch.unicode() - u'0'), 1LL << 40);
    }
    if (negative) value = -value;
    if (value > 255) return 0;
    // A negative item passes the check above and wraps: -1 gives 255, whereas 256 has already
    // returned 0.
    return static_cast<uint8_t>(value & 0xFF);
}

} // namespace

uint32_t StringToIP4Addr(const QString &text)
{
    const QStringList items = text.split(u'.');
    if (items.size() < 4) throw ConversionError("'" + text.toStdString() + "' is not a valid IPv4 address");
    // Items after the fourth are ignored: "1.2.3.4.5" gives 0x01020304.
    return ToIP4(OctetOf(items[0], text), OctetOf(items[1], text), OctetOf(items[2], text),
                 OctetOf(items[3], text));
}

QString GetStringSigned(const QStringList &mainList, const QStringList &indexList, const QString &text)
{
    const qsizetype pos = mainList.indexOf(text);
    // A match beyond the end of a shorter indexList also falls back to its first item.
    if (pos >= 0 && pos < indexList.size()) return indexList.at(pos);
    return indexList.isEmpty() ? QString() : indexList.first();
}

QString StringtoHex(const QString &text)
{
    QString out;
    for (const QChar ch : text)
        out += u' ' + QStringLiteral("%1").arg(ch.unicode() & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

} // namespace lnk
