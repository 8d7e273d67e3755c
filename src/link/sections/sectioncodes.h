// Encodings shared by the configuration sections: bounded byte access, option codes, bit groups,
// message references, fixed-width texts, and time and date texts.
//
// Every access takes the byte area it works on as a span and checks the offset against it: a write
// past the end is skipped (the function says so by returning false), a read past the end gives
// nothing. Offsets computed from an _ID, a row count, a part index or a panel byte therefore never
// leave the area.
//
//   uint8_t part[64];  Fill(part, '-');
//   PutByte(part, z - 1, LetterCode(ZoneFunctionList(), ZoneFunctionCodeList(), text, '-'));
//   if (auto b = ByteAt(reply, z - 1)) SetLetterOption(field, ZoneFunctionList(), ZoneFunctionCodeList(),
//   *b);
//
// Option fields store their item's text. Index-coded options travel as the item's position in the
// list; letter-coded options as the first character of the item at the same position of a paired
// code list. Lookups by text ignore letter case (the store's lists do).
#pragma once

#include "dataset/dataset.h"
#include "store/picklists.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace lnk {

// ---- Bytes -----------------------------------------------------------------------------------

// The low 8 bits of an integer field's value, as the panel takes it.
inline uint8_t Low8(int value)
{
    return static_cast<uint8_t>(value & 0xFF);
}
// A panel byte taken as a signed number (-128..127).
inline int SignedByte(uint8_t value)
{
    return static_cast<int8_t>(value);
}
// A Boolean as it travels: 1 or 0.
inline uint8_t BoolByte(bool value)
{
    return value ? 1 : 0;
}

void Fill(std::span<uint8_t> area, uint8_t value);
// Fills `count` bytes from `offset`, as far as the area reaches.
void FillRange(std::span<uint8_t> area, std::size_t offset, std::size_t count, uint8_t value);

// The part of area[offset .. offset + length) that exists: shorter, or empty, near the end.
template <class T> std::span<T> SubArea(std::span<T> area, std::size_t offset, std::size_t length)
{
    if (offset >= area.size()) return {};
    return area.subspan(offset, std::min(length, area.size() - offset));
}

// False (and nothing written) when the offset lies outside the area.
bool PutByte(std::span<uint8_t> area, std::size_t offset, uint8_t value);
std::optional<uint8_t> ByteAt(std::span<const uint8_t> area, std::size_t offset);

// 16-bit values; both bytes must lie inside the area.
bool PutU16BE(std::span<uint8_t> area, std::size_t offset, uint16_t value); // high byte first
std::optional<uint16_t> U16BEAt(std::span<const uint8_t> area, std::size_t offset);
bool PutU16LE(std::span<uint8_t> area, std::size_t offset, uint16_t value); // low byte first
std::optional<uint16_t> U16LEAt(std::span<const uint8_t> area, std::size_t offset);

// ---- Bit groups ------------------------------------------------------------------------------
// One bit per record: record index i (0-based: the first record is 0) is bit i mod 8 of byte i div 8
// (bit 0 = value 1). A group is the span of its bytes.

bool PutGroupBit(std::span<uint8_t> group, int index, bool on);
std::optional<bool> GroupBit(std::span<const uint8_t> group, int index);

// Rows 1..8 as bits of one byte: row n is bit n - 1 (row 1 = value 1). Any other row has no bit
// (0), so a row beyond the eighth never lands on another row's bit.
uint8_t BitOf(int row);
// Sets or clears the bit of row n in `bits`; false (nothing changed) for a row outside 1..8.
bool PutRowBit(uint8_t &bits, int row, bool on);
// The bit of row n; false for a row outside 1..8.
bool RowBit(uint8_t bits, int row);

// Eight numbered Boolean fields of the current record as one byte: prefix + first is bit 0
// ("_Pz", 1 reads _Pz1.._Pz8). The record's fields are set from a byte the same way (the
// dataset must be in edit or insert state).
uint8_t FlagsByte(ds::Dataset &dataset, const QString &prefix, int first = 1);
void SetFlagsFromByte(ds::Dataset &dataset, const QString &prefix, uint8_t bits, int first = 1);

// ---- Option codes ----------------------------------------------------------------------------

// A panel byte as a one-character text (the character code is the byte value).
QString ByteChar(uint8_t value);
// The low 8 bits of the first character of a text; `fallback` for an empty text.
uint8_t FirstCharByte(const QString &text, uint8_t fallback);

// Index-coded options: the position of the text in the list, or `fallback` for a text in no list.
uint8_t IndexCode(const PickList &list, const QString &text, uint8_t fallback);
// The item at a panel code, or nothing when the code lies outside the list.
std::optional<QString> IndexText(const PickList &list, int code);

// Letter-coded options: the first character of the code paired with the text, or `fallback` when
// the text is in no list.
uint8_t LetterCode(const PickList &texts, const PickList &codes, const QString &text, uint8_t fallback);
// The text paired with the code that the byte spells, or nothing for a code in no list.
std::optional<QString> LetterText(const PickList &texts, const PickList &codes, uint8_t value);

// Field forms of the reads: the field takes the option's text when the code is in the list and
// otherwise keeps its value (returns false). The record must be in edit or insert state.
bool SetIndexOption(ds::Field &field, const PickList &list, int code);
bool SetLetterOption(ds::Field &field, const PickList &texts, const PickList &codes, uint8_t value);

// Letter-coded options looked up by the text compared exactly (letter case counts): the first
// character of the code paired with the first item spelt exactly as `text`, or `fallback`.
uint8_t ExactLetterCode(const PickList &texts, const PickList &codes, const QString &text, uint8_t fallback);

// Options that the panel knows by a fixed letter per item (no code list of the store): `letters`
// holds the code of item i at position i.
uint8_t FixedLetterCode(const PickList &list, const char *letters, const QString &text, uint8_t fallback);
// The item whose letter is the byte, compared exactly; nothing for another byte.
std::optional<QString> FixedLetterText(const PickList &list, const char *letters, uint8_t value);

// ---- Message references ----------------------------------------------------------------------
// A message number travels in 16 bits, high byte first. Number m names the (m + 1)-th record of the
// message list in _ID order.

bool PutMessageRef(std::span<uint8_t> area, std::size_t offset, int number);
std::optional<int> MessageRefAt(std::span<const uint8_t> area, std::size_t offset);

// Looks message texts up through a cursor of its own, so the message list's shown record never
// moves. Build one per decode (it sees the rows of the installation that is current then).
class MessageTexts
{
  public:
    explicit MessageTexts(ds::Dataset &messages);
    ~MessageTexts();
    MessageTexts(const MessageTexts &) = delete;
    MessageTexts &operator=(const MessageTexts &) = delete;

    int count() const;
    // _Messaggio of message number m, or nothing when there is no such record.
    std::optional<QString> text(int number) const;
    // numberField := number; textField := the message's text when it exists, else unchanged. The
    // record of `dataset` must be in edit or insert state.
    void apply(ds::Dataset &dataset, const QString &numberField, const QString &textField, int number) const;

  private:
    std::unique_ptr<ds::Dataset> m_cursor;
};

// ---- Fixed-width texts -----------------------------------------------------------------------

// The text of a slot of `width` bytes at `offset`: one character per byte up to the first 0x00,
// bounded by the slot and the area.
QString SlotText(std::span<const uint8_t> area, std::size_t offset, std::size_t width);
// The low byte of each character into the slot, at most `width` bytes, no terminator; the rest of
// the slot is left as it is. Returns the count written.
std::size_t PutSlotText(std::span<uint8_t> area, std::size_t offset, std::size_t width, const QString &text);

// The characters of the nonzero bytes of a slot, in order: a 0x00 inside the slot is skipped, not
// taken as the end. Bounded by the slot and the area.
QString SlotTextSkippingZeros(std::span<const uint8_t> area, std::size_t offset, std::size_t width);

// ---- Hexadecimal and IPv4 texts --------------------------------------------------------------

// A byte as two upper-case hexadecimal digits: 0x0A -> "0A".
QString HexByteText(uint8_t value);
// The byte that a text of exactly two hexadecimal digits (either case) spells; nothing otherwise.
std::optional<uint8_t> HexByteValue(const QString &text);

// Four bytes from `offset` as a dotted IPv4 text, decimal without leading zeros, first byte first:
// C0 A8 01 0A -> "192.168.1.10". Empty when the four bytes are not all in the area.
QString Ip4Text(std::span<const uint8_t> area, std::size_t offset);
// The 32-bit value of an IPv4 text (StringToIP4Addr) into four bytes, high byte first; false when
// the four bytes do not fit. A text that is no address raises ConversionError.
bool PutIp4(std::span<uint8_t> area, std::size_t offset, const QString &text);

// ---- Time and date texts ---------------------------------------------------------------------
// Two-digit numbers ("%.2d") joined by the locale separator: "08:30", "01:02:05", "31/12".

QString TwoDigits(int value);
QString TimeText(int hours, int minutes);              // GetTimeSeparator()
QString TimeText(int hours, int minutes, int seconds); // GetTimeSeparator()
QString DateText(int day, int month);                  // GetDateSeparator()
// A 16-bit count of seconds as hours, minutes and seconds (hours may pass 23: 65535 -> 18:12:15).
QString SecondsText(uint16_t seconds);

// How a piece of a time or date text shorter than two characters is taken: as the characters that
// are there (an empty piece is no number), or as 0.
enum class ShortPiece { AsIs, CountsZero };

// The number in characters 3k+1 .. 3k+2 of a text (piece 0 the hours or day, 1 the minutes or
// month, 2 the seconds). Leading blanks are skipped; a piece that is no decimal number raises
// ConversionError.
int TextPiece(const QString &text, int piece, ShortPiece shortPiece = ShortPiece::AsIs);
// Hours x 3600 + minutes x 60 + seconds of an "hh:mm:ss" text, each number and the sum taken to
// 16 bits.
uint16_t TextSeconds(const QString &text, ShortPiece shortPiece = ShortPiece::AsIs);

// ---- Records ---------------------------------------------------------------------------------
// Datasets are ordered on _ID; the record-number walks below visit them in that order. The dataset's
// own setRecNo clamps to 1..RecordCount, so a row addressed past the end would land on the last
// record: GoToRecord refuses it instead, and every walk stays inside the rows that exist.

// Moves to record n (1-based) and returns true; false, without moving, when there is no such record
// (n < 1, n > RecordCount, or the dataset is closed).
bool GoToRecord(ds::Dataset &dataset, int recNo);

// Visits records 1 .. RecordCount in record-number order without editing: moves to the record and
// calls fn(recNo).
template <class Fn> void ForEachRecord(ds::Dataset &dataset, Fn &&fn)
{
    if (!dataset.active()) return;
    const int count = dataset.recordCount();
    for (int i = 1; i <= count; ++i) {
        dataset.setRecNo(i);
        fn(i);
    }
}

// The records whose integer `_ID` lies in low .. high, in record order, each called as fn(i) with
// its position i (0, 1, ...) among them, at most `cap` of them: the eight zones of one part of a
// zone section are ForEachRecordInIdRange(zones, 8p + 1, 8p + 8, 8, fn). The dataset is left on the
// last record visited; fn may edit and post the current record.
template <class Fn> void ForEachRecordInIdRange(ds::Dataset &dataset, int low, int high, int cap, Fn &&fn)
{
    int i = 0;
    if (cap <= 0) return;
    ForEachRecord(dataset, [&](int) {
        if (i >= cap) return;
        const int id = dataset.fieldByName(QStringLiteral("_ID")).asInteger();
        if (id >= low && id <= high) fn(i++);
    });
}

// The `field` text (by default _Nome) of every record in _ID order, read through a cursor of its
// own: the dataset's current record, filter and index stay as they are. Empty for a closed dataset.
QStringList NamesInOrder(ds::Dataset &dataset, const QString &field = QStringLiteral("_Nome"));

// Every record as (_ID, _Nome) in _ID order, through a cursor of its own like NamesInOrder.
std::vector<std::pair<int, QString>> IdNameRows(ds::Dataset &dataset);

// Posts the record when the dataset is still editing or inserting it.
inline void PostIfEditing(ds::Dataset &d)
{
    if (d.state() == ds::DatasetState::Edit || d.state() == ds::DatasetState::Insert) d.post();
}

// Records 1 .. min(RecordCount, slotCount), each put in edit state, changed by fn(r) and posted; a
// slot with no record is not reached (the move past the end fails instead of clamping).
template <class Fn> void EditSlots(ds::Dataset &d, int slotCount, Fn &&fn)
{
    for (int r = 1; r <= slotCount && GoToRecord(d, r); ++r) {
        d.edit();
        fn(r);
        PostIfEditing(d);
    }
}

// Visits records 1 .. RecordCount of a dataset in record-number order: moves to the record, puts it
// in edit state, calls fn(recNo) and posts when the record is still being edited. An exception
// from fn or from the post goes to the caller; the records posted before it keep their values.
template <class Fn> void EditEachRecord(ds::Dataset &dataset, Fn &&fn)
{
    const int count = dataset.recordCount();
    for (int i = 1; i <= count; ++i) {
        dataset.setRecNo(i);
        dataset.edit();
        fn(i);
        PostIfEditing(dataset);
    }
}

} // namespace lnk
