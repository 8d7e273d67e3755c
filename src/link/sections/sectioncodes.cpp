/*
 * Turns field values and texts into panel bytes and back, working inside byte areas that the
 * caller owns. Writers and readers come in pairs over the same lists or bit layout, so a change to
 * one side, or to the order of a list, must be matched on the other. Offsets out of range and
 * unknown option codes are reported through return values, while a malformed time piece or address
 * raises ConversionError. Functions that set fields expect the record to be in edit or insert
 * state already and leave posting to the caller. MessageTexts alone keeps state between calls: a
 * cursor that moves with each successful lookup.
 */
#include "link/sections/sectioncodes.h"

#include "link/converters.h"
#include "platform/localeinfo.h"

#include <algorithm>
#include <string>

namespace lnk {

// ---- Bytes -----------------------------------------------------------------------------------

void Fill(std::span<uint8_t> area, uint8_t value)
{
    std::fill(area.begin(), area.end(), value);
}

void FillRange(std::span<uint8_t> area, std::size_t offset, std::size_t count, uint8_t value)
{
    if (offset >= area.size()) return;
    // Clipping against the space left avoids forming offset + count, which could wrap for a huge
    // count. With 64 bytes, offset 60 and count 16, four bytes are filled.
    const std::size_t n = std::min(count, area.size() - offset);
    std::fill_n(area.begin() + static_cast<std::ptrdiff_t>(offset), n, value);
}

bool PutByte(std::span<uint8_t> area, std::size_t offset, uint8_t value)
{
    if (offset >= area.size()) return false;
    area[offset] = value;
    return true;
}

std::optional<uint8_t> ByteAt(std::span<const uint8_t> area, std::size_t offset)
{
    if (offset >= area.size()) return std::nullopt;
    return area[offset];
}

namespace {
// Shared bounds test of the four 16-bit accessors: in 64 bytes, offset 62 fits and offset 63 does
// not.
bool TwoFit(std::size_t size, std::size_t offset)
{
    // The first comparison must stay in front: size - offset is unsigned and would wrap to a huge
    // number for an offset past the end. Writing offset + 2 <= size instead could wrap for an
    // offset near the maximum.
    return offset < size && size - offset >= 2;
}
} // namespace

bool PutU16BE(std::span<uint8_t> area, std::size_t offset, uint16_t value)
{
    if (!TwoFit(area.size(), offset)) return false;
    area[offset] = static_cast<uint8_t>(value >> 8);
    area[offset + 1] = static_cast<uint8_t>(value & 0xFF);
    return true;
}

std::optional<uint16_t> U16BEAt(std::span<const uint8_t> area, std::size_t offset)
{
    if (!TwoFit(area.size(), offset)) return std::nullopt;
    // The byte is promoted to int before the shift, so its bits survive: 12 34 gives 0x1234.
    return static_cast<uint16_t>((area[offset] << 8) | area[offset + 1]);
}

bool PutU16LE(std::span<uint8_t> area, std::size_t offset, uint16_t value)
{
    if (!TwoFit(area.size(), offset)) return false;
    area[offset] = static_cast<uint8_t>(value & 0xFF);
    area[offset + 1] = static_cast<uint8_t>(value >> 8);
    return true;
}

std::optional<uint16_t> U16LEAt(std::span<const uint8_t> area, std::size_t offset)
{
    if (!TwoFit(area.size(), offset)) return std::nullopt;
    return static_cast<uint16_t>(area[offset] | (area[offset + 1] << 8));
}

// ---- Bit groups ------------------------------------------------------------------------------

bool PutGroupBit(std::span<uint8_t> group, int index, bool on)
{
    if (index < 0) return false;
    const std::size_t byte = static_cast<std::size_t>(index) / 8;
    if (byte >= group.size()) return false;
    // Index 10 lands in byte 1 with mask 0x04; GroupBit must use the same split to find it again.
    const uint8_t mask = static_cast<uint8_t>(1u << (index % 8));
    if (on)
        group[byte] |= mask;
    else
        group[byte] &= static_cast<uint8_t>(~mask);
    return true;
}

std::optional<bool> GroupBit(std::span<const uint8_t> group, int index)
{
    if (index < 0) return std::nullopt;
    const std::size_t byte = static_cast<std::size_t>(index) / 8;
    if (byte >= group.size()) return std::nullopt;
    return (group[byte] & (1u << (index % 8))) != 0;
}

// Row 3 gives 0x04 and row 9 gives 0. PutRowBit takes that 0 as its sign to refuse the row, and
// RowBit gets false from it without a range check of its own.
uint8_t BitOf(int row)
{
    return row >= 1 && row <= 8 ? static_cast<uint8_t>(1u << (row - 1)) : uint8_t(0);
}

bool PutRowBit(uint8_t &bits, int row, bool on)
{
    const uint8_t mask = BitOf(row);
    if (mask == 0) return false;
    bits = on ? static_cast<uint8_t>(bits | mask) : static_cast<uint8_t>(bits & ~mask);
    return true;
}

bool RowBit(uint8_t bits, int row)
{
    return (bits & BitOf(row)) != 0;
}

// Builds the eight field names first .. first + 7 from the prefix; with first = 1, only fields 1
// and 4 true give 0x09.
uint8_t FlagsByte(ds::Dataset &dataset, const QString &prefix, int first)
{
    uint8_t bits = 0;
    for (int k = 0; k < 8; ++k) {
        if (dataset.fieldByName(prefix + QString::number(first + k)).asBoolean())
            bits = static_cast<uint8_t>(bits | (1u << k));
    }
    return bits;
}

// Assigns all eight fields, so a clear bit sets its field to false and does not leave the old
// value.
void SetFlagsFromByte(ds::Dataset &dataset, const QString &prefix, uint8_t bits, int first)
{
    for (int k = 0; k < 8; ++k)
        dataset.fieldByName(prefix + QString::number(first + k)).setBoolean((bits & (1u << k)) != 0);
}

// ---- Option codes ----------------------------------------------------------------------------

QString ByteChar(uint8_t value)
{
    return QString(QChar(static_cast<char16_t>(value)));
}

uint8_t FirstCharByte(const QString &text, uint8_t fallback)
{
    if (text.isEmpty()) return fallback;
    // A character above 0xFF loses its high byte here: U+0141 travels as 0x41.
    return static_cast<uint8_t>(text.at(0).unicode() & 0xFF);
}

uint8_t IndexCode(const PickList &list, const QString &text, uint8_t fallback)
{
    const int i = list.indexOf(text);
    return i < 0 ? fallback : Low8(i);
}

std::optional<QString> IndexText(const PickList &list, int code)
{
    if (code < 0 || code >= list.count()) return std::nullopt;
    return list.at(code);
}

// The two lists are paired by position alone. A text whose position has no code, or whose code is
// an empty text, gets the fallback just like an unknown text.
uint8_t LetterCode(const PickList &texts, const PickList &codes, const QString &text, uint8_t fallback)
{
    const int i = texts.indexOf(text);
    if (i < 0 || i >= codes.count()) return fallback;
    return FirstCharByte(codes.at(i), fallback);
}

std::optional<QString> LetterText(const PickList &texts, const PickList &codes, uint8_t value)
{
    if (value == 0) return std::nullopt; // a one-character text of code 0 is in no list
    const int i = codes.indexOf(ByteChar(value));
    // A code that was not found arrives as a negative index, which IndexText turns into nothing,
    // so no separate test is needed.
    return IndexText(texts, i);
}

bool SetIndexOption(ds::Field &field, const PickList &list, int code)
{
    const std::optional<QString> text = IndexText(list, code);
    if (!text) return false;
    field.setString(*text);
    return true;
}

bool SetLetterOption(ds::Field &field, const PickList &texts, const PickList &codes, uint8_t value)
{
    const std::optional<QString> text = LetterText(texts, codes, value);
    if (!text) return false;
    field.setString(*text);
    return true;
}

// Walks the items itself because PickList::indexOf ignores letter case and could stop at an item
// that differs only in case. The walk ends with the shorter list, so each text visited has a code.
uint8_t ExactLetterCode(const PickList &texts, const PickList &codes, const QString &text, uint8_t fallback)
{
    const int count = std::min(texts.count(), codes.count());
    for (int i = 0; i < count; ++i) {
        if (texts.at(i) == text) return FirstCharByte(codes.at(i), fallback);
    }
    return fallback;
}

uint8_t FixedLetterCode(const PickList &list, const char *letters, const QString &text, uint8_t fallback)
{
    const int i = list.indexOf(text);
    // The length test keeps the read inside the string when the list has more items than letters;
    // position length would otherwise return the terminator as a code.
    if (i < 0 || static_cast<std::size_t>(i) >= std::char_traits<char>::length(letters)) return fallback;
    return static_cast<uint8_t>(letters[i]);
}

std::optional<QString> FixedLetterText(const PickList &list, const char *letters, uint8_t value)
{
    if (value == 0) return std::nullopt;
    for (int i = 0; letters[i] != '\0'; ++i) {
        // The cast matters where char is signed: a letter above 0x7F would otherwise compare as a
        // negative number and never match. If a letter occurs twice, its first position wins, and
        // a position beyond the list gives nothing.
        if (static_cast<uint8_t>(letters[i]) == value) return IndexText(list, i);
    }
    return std::nullopt;
}

// ---- Message references ----------------------------------------------------------------------

bool PutMessageRef(std::span<uint8_t> area, std::size_t offset, int number)
{
    // Only the low 16 bits travel, so -1 is sent as FF FF and MessageRefAt reads it back as 65535.
    return PutU16BE(area, offset, static_cast<uint16_t>(number & 0xFFFF));
}

std::optional<int> MessageRefAt(std::span<const uint8_t> area, std::size_t offset)
{
    const std::optional<uint16_t> v = U16BEAt(area, offset);
    if (!v) return std::nullopt;
    return int(*v);
}

MessageTexts::MessageTexts(ds::Dataset &messages) : m_cursor(messages.clone(false))
{
    // The _ID order is what makes record number + 1 the right one in text(). A closed cursor is
    // left alone; count() then gives 0 and text() refuses every number.
    if (m_cursor->active()) m_cursor->setIndexFieldNames(QStringLiteral("_ID"));
}

MessageTexts::~MessageTexts() = default;

int MessageTexts::count() const
{
    return m_cursor->active() ? m_cursor->recordCount() : 0;
}

std::optional<QString> MessageTexts::text(int number) const
{
    // The range must be checked before the move, since setRecNo clamps and a number past the end
    // would return the last message's text.
    if (number < 0 || number >= count()) return std::nullopt;
    m_cursor->setRecNo(number + 1);
    return m_cursor->fieldByName(QStringLiteral("_Messaggio")).asString();
}

void MessageTexts::apply(ds::Dataset &dataset, const QString &numberField, const QString &textField,
                         int number) const
{
    dataset.fieldByName(numberField).setInteger(number);
    if (const std::optional<QString> t = text(number)) dataset.fieldByName(textField).setString(*t);
}

// ---- Fixed-width texts -----------------------------------------------------------------------

QString SlotText(std::span<const uint8_t> area, std::size_t offset, std::size_t width)
{
    if (offset >= area.size()) return {};
    return BytesToString(area.subspan(offset), width);
}

std::size_t PutSlotText(std::span<uint8_t> area, std::size_t offset, std::size_t width, const QString &text)
{
    // Must precede subspan, whose behaviour is undefined for an offset beyond the area.
    if (offset >= area.size()) return 0;
    std::span<uint8_t> slot = area.subspan(offset);
    // The slot is cut to what the area still holds: offset 56 and width 16 in 64 bytes leave 8
    // bytes. Callers that need padding fill the slot beforehand.
    return StringToBytes(slot.first(std::min(width, slot.size())), text);
}

QString SlotTextSkippingZeros(std::span<const uint8_t> area, std::size_t offset, std::size_t width)
{
    QString text;
    for (uint8_t b : SubArea(area, offset, width)) {
        if (b != 0) text += QChar(static_cast<char16_t>(b));
    }
    return text;
}

// ---- Hexadecimal and IPv4 texts --------------------------------------------------------------

QString HexByteText(uint8_t value)
{
    return QString::asprintf("%02X", unsigned(value));
}

// Both characters must be digits, so a sign, a blank or a "0x" prefix gives nothing. "0A" runs 0,
// then 0 * 16 + 10 = 10, and two digits cannot exceed 255.
std::optional<uint8_t> HexByteValue(const QString &text)
{
    if (text.size() != 2) return std::nullopt;
    int value = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        if (digit < 0) return std::nullopt;
        value = value * 16 + digit;
    }
    return static_cast<uint8_t>(value);
}

QString Ip4Text(std::span<const uint8_t> area, std::size_t offset)
{
    const std::span<const uint8_t> bytes = SubArea(area, offset, 4);
    // SubArea shortens its result near the end, so any size other than 4 means the address is cut
    // off.
    if (bytes.size() != 4) return {};
    return QStringLiteral("%1.%2.%3.%4").arg(bytes[0]).arg(bytes[1]).arg(bytes[2]).arg(bytes[3]);
}

bool PutIp4(std::span<uint8_t> area, std::size_t offset, const QString &text)
{
    // The text is converted before the room is checked, so a text that is no address raises even
    // where the bytes would not fit, and the area is still unchanged at that point.
    const uint32_t value = StringToIP4Addr(text);
    const std::span<uint8_t> bytes = SubArea(area, offset, 4);
    if (bytes.size() != 4) return false;
    // The shifts are 24, 16, 8 and 0: the value 0xC0A8010A goes out as C0 A8 01 0A.
    for (std::size_t i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>((value >> (8 * (3 - i))) & 0xFF);
    return true;
}

// ---- Time and date texts ---------------------------------------------------------------------

QString TwoDigits(int value)
{
    // Two is a minimum, not a limit: 5 gives "05" and 123 gives "123".
    return QString::asprintf("%.2d", value);
}

QString TimeText(int hours, int minutes)
{
    return TwoDigits(hours) + GetTimeSeparator() + TwoDigits(minutes);
}

QString TimeText(int hours, int minutes, int seconds)
{
    const QString sep = GetTimeSeparator();
    return TwoDigits(hours) + sep + TwoDigits(minutes) + sep + TwoDigits(seconds);
}

QString DateText(int day, int month)
{
    return TwoDigits(day) + GetDateSeparator() + TwoDigits(month);
}

QString SecondsText(uint16_t seconds)
{
    // 3725 splits into 3725 / 3600 = 1, 125 / 60 = 2 and 3725 % 60 = 5, shown as 01:02:05 with ":"
    // as separator.
    return TimeText(seconds / 3600, (seconds % 3600) / 60, seconds % 60);
}

// Pieces are found by position, two characters and then one skipped, and the separator itself is
// never examined. The text therefore needs two-character pieces and a one-character separator: in
// "08:30" piece 1 starts at 3 and is "30", but "8:30" yields "8:" as piece 0 and raises.
int TextPiece(const QString &text, int piece, ShortPiece shortPiece)
{
    const qsizetype from = qsizetype(piece) * 3;
    const QString part = from < text.size() ? text.mid(from, 2) : QString();
    // CountsZero acts on length only, before any parsing: piece 2 of "08:30" is empty and gives 0.
    // A full-length piece that is blank or not numeric still raises in both modes.
    if (part.size() < 2 && shortPiece == ShortPiece::CountsZero) return 0;
    qsizetype i = 0;
    while (i < part.size() && part.at(i) == u' ')
        ++i;
    if (i == part.size()) throw ConversionError("'" + part.toStdString() + "' is not a valid integer value");
    int value = 0;
    for (; i < part.size(); ++i) {
        const QChar ch = part.at(i);
        // Only leading blanks were skipped, so a trailing blank or a sign is refused here.
        if (ch < u'0' || ch > u'9')
            throw ConversionError("'" + part.toStdString() + "' is not a valid integer value");
        value = value * 10 + (ch.unicode() - u'0');
    }
    return value;
}

// Pieces are not held to clock ranges: "00:75:00" gives 4500.
uint16_t TextSeconds(const QString &text, ShortPiece shortPiece)
{
    const uint32_t h = static_cast<uint16_t>(TextPiece(text, 0, shortPiece));
    const uint32_t m = static_cast<uint16_t>(TextPiece(text, 1, shortPiece));
    const uint32_t s = static_cast<uint16_t>(TextPiece(text, 2, shortPiece));
    // The sum is formed in 32 bits and then cut: 18:12:15 gives 65535, and 18:12:16 wraps to 0.
    return static_cast<uint16_t>((h * 3600 + m * 60 + s) & 0xFFFF);
}

} // namespace lnk

namespace lnk {

// ---- Records ---------------------------------------------------------------------------------

bool GoToRecord(ds::Dataset &dataset, int recNo)
{
    // An empty dataset refuses even record 1. EditSlots relies on this false to end its loop when
    // there are fewer records than slots.
    if (!dataset.active() || recNo < 1 || recNo > dataset.recordCount()) return false;
    dataset.setRecNo(recNo);
    return true;
}

namespace {
// A cursor of its own over every row of `dataset`, in _ID order where the rows have one.
std::unique_ptr<ds::Dataset> IdOrderCursor(ds::Dataset &dataset)
{
    std::unique_ptr<ds::Dataset> cursor = dataset.clone(false);
    // Without an _ID field the rows keep the order the clone already has, so NamesInOrder can also
    // serve such datasets.
    if (cursor->active() && cursor->findField(QStringLiteral("_ID")))
        cursor->setIndexFieldNames(QStringLiteral("_ID"));
    return cursor;
}
} // namespace

QStringList NamesInOrder(ds::Dataset &dataset, const QString &field)
{
    QStringList names;
    std::unique_ptr<ds::Dataset> cursor = IdOrderCursor(dataset);
    if (!cursor->active()) return names;
    for (cursor->first(); !cursor->eof(); cursor->next())
        names << cursor->fieldByName(field).asString();
    return names;
}

// Unlike NamesInOrder, this reads _ID and _Nome from each row, so it is meant for datasets that
// have both fields.
std::vector<std::pair<int, QString>> IdNameRows(ds::Dataset &dataset)
{
    std::vector<std::pair<int, QString>> rows;
    std::unique_ptr<ds::Dataset> cursor = IdOrderCursor(dataset);
    if (!cursor->active()) return rows;
    for (cursor->first(); !cursor->eof(); cursor->next())
        rows.emplace_back(cursor->fieldByName(QStringLiteral("_ID")).asInteger(),
                          cursor->fieldByName(QStringLiteral("_Nome")).asString());
    return rows;
}

} // namespace lnk
