#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>
#include <stdexcept>

namespace lnk {

// Raised by a conversion that cannot be done (a step turns it into DATACORRUPT).
class ConversionError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

// One character per byte, the character code equal to the byte value; stops at the first 0x00
// byte or after `maxCount` bytes (and never reads past the span).
QString BytesToString(std::span<const uint8_t> bytes, std::size_t maxCount);

// The low byte of every character of `text`, no terminator. Writes at most dest.size() bytes;
// returns the count written.
std::size_t StringToBytes(std::span<uint8_t> dest, const QString &text);

// The single-byte form of `text` followed by one 0x00 byte (Length + 1 bytes); an empty text
// writes nothing. Bounded by dest.size(); returns the count written.
std::size_t StrtoArray(std::span<uint8_t> dest, const QString &text);

// A shl 24 + B shl 16 + C shl 8 + D.
uint32_t ToIP4(uint8_t a, uint8_t b, uint8_t c, uint8_t d);

// Dotted IPv4 text to its 32-bit value, first octet in the high byte. An empty item or one above
// 255 counts as 0; fewer than four items or an item that is not a decimal number raise
// ConversionError. Blanks around an item (as the address edit mask leaves them) are ignored.
uint32_t StringToIP4Addr(const QString &text);

// The item of `indexList` at the position of `text` in `mainList`, or indexList's item 0 when
// the text is not in mainList (empty when indexList is empty).
QString GetStringSigned(const QStringList &mainList, const QStringList &indexList, const QString &text);

// A blank and two upper-case hexadecimal digits for each character: "abc" -> " 61 62 63".
QString StringtoHex(const QString &text);

} // namespace lnk
