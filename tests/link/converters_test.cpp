/*
 * Pins the edge cases of the text and byte conversions: short buffers, embedded zeros, empty text
 * and malformed addresses. Each test feeds literal input and compares exact results. The helpers
 * that fill a buffer are checked on both the count they return and the bytes they leave in it.
 */
#include "emulator/hexbytes.h"
#include "link/converters.h"

#include <gtest/gtest.h>

#include <array>

using namespace lnk;
using emu::Hex;
using emu::HexText;

TEST(BytesToString, StopsAtZeroOrLimit)
{
    EXPECT_EQ(BytesToString(Hex("41 42 00 43"), 4), QStringLiteral("AB"));
    EXPECT_EQ(BytesToString(Hex("41 42 43 44"), 3), QStringLiteral("ABC"));
    EXPECT_EQ(BytesToString(Hex("41 42"), 16), QStringLiteral("AB")); // never past the bytes given
    // Byte values above 0x7F become the character of the same code.
    EXPECT_EQ(BytesToString(Hex("D1 E9"), 2), QString::fromUtf8("Ñé"));
}

TEST(StringToBytes, LowByteOfEachCharacterBounded)
{
    std::array<uint8_t, 6> dest{};
    EXPECT_EQ(StringToBytes(dest, QString::fromUtf8("Ñ\u0402A")), 3u);
    EXPECT_EQ(HexText(dest), "D1 02 41 00 00 00");
    std::array<uint8_t, 2> small{};
    EXPECT_EQ(StringToBytes(small, QStringLiteral("ABCD")), 2u);
    EXPECT_EQ(HexText(small), "41 42");
}

TEST(StrtoArray, AddsOneZeroAndWritesNothingForEmpty)
{
    // The nonzero filler tells the terminator written at index 10 from the untouched byte behind
    // it.
    std::array<uint8_t, 16> dest;
    dest.fill(0x30);
    EXPECT_EQ(StrtoArray(dest, QStringLiteral("0123456789")), 11u);
    EXPECT_EQ(dest[9], '9');
    EXPECT_EQ(dest[10], 0x00);
    EXPECT_EQ(dest[11], 0x30);

    dest.fill(0x30);
    EXPECT_EQ(StrtoArray(dest, QString()), 0u);
    EXPECT_EQ(dest[0], 0x30);

    // A text that would not fit keeps its terminator inside the area.
    std::array<uint8_t, 4> small{};
    EXPECT_EQ(StrtoArray(small, QStringLiteral("ABCDEF")), 4u);
    EXPECT_EQ(HexText(small), "41 42 43 00");
}

TEST(StringToIP4Addr, Conversions)
{
    // A group above 255 counts as 0 and is not cut to its low byte, which for 300 would be 0x2C.
    // Empty groups are 0 too, and a fifth group is ignored.
    const struct
    {
        const char *text;
        uint32_t value;
    } ok[] = {
        {"192.168.1.10", 0xC0A8010Au},
        {"300.1.2.3", 0x00010203u},
        {"10.0.300.1", 0x0A000001u},
        {"...", 0u},
        {"192.168.  1. 10", 0xC0A8010Au}, // the address mask pads with blanks
        {"1.2.3.4.5", 0x01020304u},
        {"255.255.255.255", 0xFFFFFFFFu},
        {"99999999999999999999.1.1.1", 0x00010101u},
    };
    for (const auto &c : ok)
        EXPECT_EQ(StringToIP4Addr(QString::fromLatin1(c.text)), c.value) << c.text;

    // These must throw, because 0 is already the valid result of "...".
    for (const char *bad : {"1.2.3", "", "a.b.c.d", "1.2.3.x", "1.2.3.0x10", "1.2.-.4"})
        EXPECT_THROW(StringToIP4Addr(QString::fromLatin1(bad)), ConversionError) << bad;

    EXPECT_EQ(ToIP4(0xC0, 0xA8, 0x01, 0x0A), 0xC0A8010Au);
}

TEST(SmallTextHelpers, HexAndSignedLookup)
{
    EXPECT_EQ(StringtoHex(QStringLiteral("abc")), QStringLiteral(" 61 62 63"));
    // An unknown text yields the first index entry, so the result looks the same as a match on
    // "uno".
    const QStringList main{"uno", "dos"}, index{"A", "B"};
    EXPECT_EQ(GetStringSigned(main, index, QStringLiteral("dos")), QStringLiteral("B"));
    EXPECT_EQ(GetStringSigned(main, index, QStringLiteral("tres")), QStringLiteral("A"));
}
