/*
 * Converts the phone book between its byte image and the rows of the phones dataset. Writes go
 * part by part: the first two parts carry four numbers each, the last the prefixes of all entries.
 * A read takes the whole image at once, because a row's number and its prefixes lie in different
 * parts.
 */
#include "link/sections/phonebook.h"

#include "dataset/dataset.h"
#include "link/sections/sectioncodes.h"

namespace lnk {

namespace {

constexpr std::size_t kPrefixesAt = 128;
// One PSTN byte followed by the three GSM digits.
constexpr std::size_t kPrefixSlot = 4;
constexpr std::size_t kGsmDigits = 3;
constexpr int kNumbersPerPart = 4;

bool IsDigit(char16_t c)
{
    // Compares against ASCII digits only; QChar::isDigit would also accept digits of other
    // scripts.
    return c >= u'0' && c <= u'9';
}

std::size_t PrefixAt(int n)
{
    return kPrefixesAt + kPrefixSlot * std::size_t(n - 1);
}

} // namespace

QString PhoneNumberText(std::span<const uint8_t> area, std::size_t offset)
{
    QString text;
    // Other bytes are dropped and the rest closes up. One byte adds at most one character, so the
    // text cannot outgrow the width it is padded to.
    for (uint8_t b : SubArea(area, offset, kPhoneNumberWidth)) {
        if (IsDigit(b) || b == '+') text += QChar(char16_t(b));
    }
    return text.leftJustified(int(kPhoneNumberWidth), QLatin1Char(' '));
}

QString PstnPrefixText(uint8_t value)
{
    return value == 0 ? QString() : ByteChar(value);
}

QString GsmPrefixText(std::span<const uint8_t> area, std::size_t offset)
{
    QString text;
    for (uint8_t b : SubArea(area, offset, kGsmDigits)) {
        if (IsDigit(b)) text += QChar(char16_t(b));
    }
    return text;
}

void PutGsmPrefix(std::span<uint8_t> area, std::size_t offset, const QString &prefix)
{
    // An empty prefix writes nothing, so the bytes keep what the caller's buffer held.
    if (prefix.isEmpty()) return;
    for (std::size_t k = 0; k < kGsmDigits; ++k) {
        // "34" goes out as '3', '4' and a space, which GsmPrefixText drops again; characters after
        // the third are not sent.
        const bool digit = int(k) < prefix.size() && IsDigit(prefix.at(int(k)).unicode());
        PutByte(area, offset + k, digit ? uint8_t(prefix.at(int(k)).unicode()) : uint8_t(' '));
    }
}

bool EncodePhoneBookPart(ds::Dataset &phones, int part, std::span<uint8_t> out)
{
    if (part < 0 || part >= kPhoneBookParts) return false;
    const auto text = [&](const char *field) { return phones.fieldByName(QLatin1String(field)).asString(); };
    if (part < 2) {
        for (int i = 0; i < kNumbersPerPart; ++i) {
            // Part 1, i = 2 gives entry 4 + 2 + 1 = 7. The first missing row ends the loop,
            // leaving the remaining slots untouched.
            const int n = kNumbersPerPart * part + i + 1;
            if (!GoToRecord(phones, n)) break;
            PutSlotText(out, kPhoneNumberWidth * std::size_t(i), kPhoneNumberWidth, text("_Tel"));
        }
        return true;
    }
    // The prefixes sit at 128 + 4(n - 1) of the image: 4(n - 1) of part 2.
    for (int n = 1; n <= kPhoneBookNumbers && GoToRecord(phones, n); ++n) {
        // For entry 3 the image offset is 128 + 8 = 136, which becomes 8 within this part.
        const std::size_t at = PrefixAt(n) - 2 * kPhoneBookPartLength;
        const QString pstn = text("_PrefixPSTN");
        if (!pstn.isEmpty()) PutByte(out, at, FirstCharByte(pstn, 0));
        PutGsmPrefix(out, at + 1, text("_PrefixGSM"));
    }
    return true;
}

void DecodePhoneBook(ds::Dataset &phones, std::span<const uint8_t> image)
{
    EditEachRecord(phones, [&](int n) {
        if (n > kPhoneBookNumbers) return;
        phones.fieldByName(QStringLiteral("_Tel"))
            .setString(PhoneNumberText(image, kPhoneNumberWidth * std::size_t(n - 1)));
        // A byte missing from a short image counts as 0 and so gives an empty prefix.
        phones.fieldByName(QStringLiteral("_PrefixPSTN"))
            .setString(PstnPrefixText(ByteAt(image, PrefixAt(n)).value_or(0)));
        phones.fieldByName(QStringLiteral("_PrefixGSM")).setString(GsmPrefixText(image, PrefixAt(n) + 1));
    });
}

} // namespace lnk
