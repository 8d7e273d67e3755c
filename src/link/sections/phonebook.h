// The phone book encoding shared by the sections that carry numbers with their prefixes (the
// dialler's phone book and the Contact ID receivers): three parts of 64 bytes, 192 after collection.
//
//   bytes 16(n - 1) .. +15        number n (n = 1..8): one byte per character; parts 0 and 1 carry
//                                 numbers 1..4 and 5..8
//   byte 128 + 4(n - 1)           PSTN prefix of number n: one character, 0 = none
//   bytes 129 + 4(n - 1) .. +2    GSM prefix of number n: up to three digits, blanks after them
//   bytes 160..191                0
//
// The rows are taken in record order; a dataset with fewer than eight rows leaves the slots of the
// missing numbers 0, rows beyond the eighth have no slot and are skipped.
//
//   lnk::PhoneBookText(area, 0)                 "+39061234       " from "+39 06-1234"
//   lnk::EncodePhoneBookPart(dm.CDSet_Phone, 2, part)
//   lnk::DecodePhoneBook(dm.CDSet_Phone, image) after part 2 is in
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>

namespace ds {
class Dataset;
}

namespace lnk {

inline constexpr int kPhoneBookNumbers = 8;
inline constexpr int kPhoneBookParts = 3;
inline constexpr int kPhoneBookPartLength = 64;
inline constexpr std::size_t kPhoneBookImage = std::size_t(kPhoneBookParts) * kPhoneBookPartLength;
inline constexpr std::size_t kPhoneNumberWidth = 16;

// The number in the 16-byte slot at `offset`: the digits and "+" in order (every other byte, 0 too,
// dropped), padded with blanks to 16 characters.
QString PhoneNumberText(std::span<const uint8_t> area, std::size_t offset);
// The PSTN prefix byte: its one character, or the empty text for 0.
QString PstnPrefixText(uint8_t value);
// The digits among the three GSM prefix bytes at `offset`, in order.
QString GsmPrefixText(std::span<const uint8_t> area, std::size_t offset);
// Three GSM prefix bytes for a prefix text: character k when it is a digit, else a blank, and a
// blank past the text's end; an empty prefix leaves the three bytes as they are (0).
void PutGsmPrefix(std::span<uint8_t> area, std::size_t offset, const QString &prefix);

// Fills one part (0..2) of a write from the rows of the dataset (fields _Tel, _PrefixPSTN,
// _PrefixGSM); the dataset is moved. False for a part outside 0..2.
bool EncodePhoneBookPart(ds::Dataset &phones, int part, std::span<uint8_t> out);
// Stores the collected 192-byte image in the rows (edited and posted one by one).
void DecodePhoneBook(ds::Dataset &phones, std::span<const uint8_t> image);

} // namespace lnk
