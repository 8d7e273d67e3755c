/*
 * Checks the helpers that move values between byte areas, pick lists, texts and dataset records.
 * The plain tests feed literal bytes or texts and compare the result with a hex dump or a value
 * worked out by hand, going to the edge of the area or list and one step past it. The dataset
 * tests share a fixture that fills a fresh data module for each test, then check what was stored
 * and, for the lookups, that the record shown to the user does not move. Within a test the steps
 * build on each other: areas are not cleared between calls, so a later dump also shows what
 * earlier calls left.
 */
#include "emulator/hexbytes.h"
#include "link/converters.h"
#include "link/linkstate.h"
#include "link/sections/sectioncodes.h"
#include "platform/localeinfo.h"
#include "store/datamodule.h"
#include "store/picklists.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace lnk;
using emu::Hex;
using emu::HexText;

TEST(SectionBytes, WritesAndReadsStayInsideTheArea)
{
    std::array<uint8_t, 4> area{};
    EXPECT_TRUE(PutByte(area, 3, 0xAB));
    EXPECT_FALSE(PutByte(area, 4, 0xCD));
    // The largest possible offset: a bounds check that adds a width to the offset before comparing
    // would wrap around and let this one through.
    EXPECT_FALSE(PutByte(area, std::size_t(-1), 0xCD));
    EXPECT_EQ(HexText(area), "00 00 00 AB");
    EXPECT_EQ(ByteAt(area, 3), uint8_t(0xAB));
    EXPECT_FALSE(ByteAt(area, 4).has_value());
    EXPECT_FALSE(ByteAt(std::span<const uint8_t>{}, 0).has_value());

    FillRange(area, 2, 10, 0x2D); // runs past the end: cut at the end
    EXPECT_EQ(HexText(area), "00 00 2D 2D");
    FillRange(area, 9, 1, 0x11);
    Fill(area, 0x01);
    EXPECT_EQ(HexText(area), "01 01 01 01");
}

// The two orders sit side by side in one area: 0x1234 goes out as 12 34 big-endian and as 34 12
// little-endian. The last byte staying 00 shows that a value which does not fit is refused whole,
// not half written.
TEST(SectionBytes, SixteenBitValuesBothOrdersAndBounds)
{
    std::array<uint8_t, 5> area{};
    EXPECT_TRUE(PutU16BE(area, 0, 0x1234));
    EXPECT_TRUE(PutU16LE(area, 2, 0x1234));
    EXPECT_FALSE(PutU16BE(area, 4, 0xFFFF)); // one byte left: nothing written
    EXPECT_EQ(HexText(area), "12 34 34 12 00");
    EXPECT_EQ(U16BEAt(area, 0), uint16_t(0x1234));
    EXPECT_EQ(U16LEAt(area, 2), uint16_t(0x1234));
    EXPECT_FALSE(U16BEAt(area, 4).has_value());
    EXPECT_FALSE(U16LEAt(area, 5).has_value());

    // Low8 keeps the value modulo 256: 300 - 256 = 44, and -1 becomes 0xFF. SignedByte goes the
    // other way, reading 0x80 and up as negative.
    EXPECT_EQ(Low8(300), 44);
    EXPECT_EQ(Low8(-1), 0xFF);
    EXPECT_EQ(SignedByte(0xFF), -1);
    EXPECT_EQ(SignedByte(0x7F), 127);
    EXPECT_EQ(SignedByte(0x80), -128);
}

TEST(SectionBitGroups, FirstRecordInBitZero)
{
    std::array<uint8_t, 8> group{};
    struct Case
    {
        int index;
        const char *bytes;
    };
    // The group is not reset between cases, so each dump contains the bits set before it. The byte
    // is index / 8 and the bit index % 8: index 7 turns 01 into 81, index 8 opens the second byte
    // with 01, and 63 is the top bit of the last byte.
    const Case cases[] = {
        {0, "01 00 00 00 00 00 00 00"},
        {7, "81 00 00 00 00 00 00 00"},
        {8, "81 01 00 00 00 00 00 00"},
        {63, "81 01 00 00 00 00 00 80"},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(PutGroupBit(group, c.index, true));
        EXPECT_EQ(HexText(group), c.bytes) << c.index;
    }
    // Eight bytes hold indexes 0 to 63; beyond that, or below zero, the call reports false and the
    // group keeps its bits.
    EXPECT_FALSE(PutGroupBit(group, 64, true));
    EXPECT_FALSE(PutGroupBit(group, -1, true));
    EXPECT_TRUE(PutGroupBit(group, 7, false));
    EXPECT_EQ(HexText(group), "01 01 00 00 00 00 00 80");

    EXPECT_EQ(GroupBit(group, 0), true);
    EXPECT_EQ(GroupBit(group, 1), false);
    EXPECT_EQ(GroupBit(group, 63), true);
    EXPECT_FALSE(GroupBit(group, 64).has_value());
}

// The code is the text's position in the list and the last argument is what an unknown text
// yields. That is why the case-insensitive match is tried with 9 as fallback: a result of 0 can
// then only come from a real match.
TEST(SectionOptionCodes, IndexCodedBothWays)
{
    EXPECT_EQ(IndexCode(ZoneTypeList(), QStringLiteral("Switch Alarm"), 0), 2);
    EXPECT_EQ(IndexCode(ZoneTypeList(), QStringLiteral("NO CONFIGURADA"), 9), 0); // case ignored
    EXPECT_EQ(IndexCode(ZoneTypeList(), QStringLiteral("Sin tipo"), 0), 0);
    EXPECT_EQ(IndexCode(ZoneTypeList(), QStringLiteral("Sin tipo"), 0x2D), 0x2D);

    EXPECT_EQ(IndexText(ZoneTypeList(), 15), ZoneTypeList().at(15));
    EXPECT_FALSE(IndexText(ZoneTypeList(), 16).has_value());
    EXPECT_FALSE(IndexText(ZoneTypeList(), -1).has_value());
}

// Two lists run in parallel: the position of the text in the first selects the letter in the
// second, and LetterText goes back the same way. Reordering one list without the other would
// change the codes. A text that is not found gives the caller's fallback, while an unknown letter
// gives no value.
TEST(SectionOptionCodes, LetterCodedBothWays)
{
    const PickList &texts = ZoneFunctionList();
    const PickList &codes = ZoneFunctionCodeList();
    EXPECT_EQ(LetterCode(texts, codes, QStringLiteral("Robo"), '-'), 'R');
    EXPECT_EQ(LetterCode(texts, codes, QStringLiteral("robo"), '-'), 'R');
    EXPECT_EQ(LetterCode(texts, codes, QStringLiteral("Nada"), '-'), '-');
    EXPECT_EQ(LetterCode(SirenTypeList(), SirenTypeCodeList(), QStringLiteral("Todo"), 'I'), '2');

    EXPECT_EQ(LetterText(texts, codes, 'F'), QStringLiteral("Falla"));
    EXPECT_EQ(LetterText(texts, codes, '-'), texts.at(0));
    EXPECT_FALSE(LetterText(texts, codes, 'Z').has_value());
    EXPECT_FALSE(LetterText(texts, codes, 0).has_value());
    EXPECT_EQ(LetterText(SirenTypeList(), SirenTypeCodeList(), 'E'), QStringLiteral("Externa"));
}

// Here the codes are the characters of one string, matched by position with the list. The
// exactness is in the letters: 's' is not 'S', though the text "call" still finds its entry.
TEST(SectionOptionCodes, FixedLettersCompareExactly)
{
    const char *letters = "-SVT";
    EXPECT_EQ(FixedLetterCode(PhoneNotifyList(), letters, QStringLiteral("Call + SMS"), '-'), 'T');
    EXPECT_EQ(FixedLetterCode(PhoneNotifyList(), letters, QStringLiteral("call"), '-'), 'V');
    EXPECT_EQ(FixedLetterCode(PhoneNotifyList(), letters, QStringLiteral("Fax"), '-'), '-');
    EXPECT_EQ(FixedLetterText(PhoneNotifyList(), letters, 'S'), QStringLiteral("SMS"));
    EXPECT_FALSE(FixedLetterText(PhoneNotifyList(), letters, 's').has_value());
    // A search such as strchr would also match the string's terminating zero, so a zero byte has
    // to be turned away explicitly.
    EXPECT_FALSE(FixedLetterText(PhoneNotifyList(), letters, 0).has_value());
}

// Bytes and characters correspond as in Latin-1, so 0xD1 is one letter. U+0152 lies outside that
// range and is reduced to its low byte, 0x52; an empty text gives the fallback.
TEST(SectionOptionCodes, ByteCharacters)
{
    EXPECT_EQ(ByteChar('A'), QStringLiteral("A"));
    EXPECT_EQ(ByteChar(0xD1), QString::fromUtf8("Ñ"));
    EXPECT_EQ(FirstCharByte(QStringLiteral("RX"), '-'), 'R');
    EXPECT_EQ(FirstCharByte(QString(), '-'), '-');
    EXPECT_EQ(FirstCharByte(QString::fromUtf8("\u0152"), '-'), 0x52); // low byte, never '?'
}

// A small installation of the data module: one master row, a few zones and messages.
class SectionCodesData : public ::testing::Test
{
  protected:
    // Message numbers start at 0 while zone numbers start at 1. The tests below count on exactly
    // three messages and two zones, so adding rows here shifts their expected counts and record
    // numbers.
    void SetUp() override
    {
        dm.CDSet_Tarnovelle.append();
        dm.CDSet_Tarnovelle.fieldByName("_ID").setInteger(1);
        dm.CDSet_Tarnovelle.post();
        for (int i = 0; i < 3; ++i) {
            dm.CDSet_Messaggi.append();
            dm.CDSet_Messaggi.fieldByName("_ID").setInteger(i);
            dm.CDSet_Messaggi.fieldByName("_Messaggio").setString(QStringLiteral("MSG%1").arg(i));
            dm.CDSet_Messaggi.post();
        }
        for (int z = 1; z <= 2; ++z) {
            dm.CDSet_Ingressi.append();
            dm.CDSet_Ingressi.fieldByName("_ID").setInteger(z);
            dm.CDSet_Ingressi.post();
        }
    }
    TDM dm;
};

// Bit 0 belongs to the field numbered 1 and bit 7 to the one numbered 8, so 0x81 sets _Pz1 and
// _Pz8 only. The field names are built from the prefix, and a prefix without such fields throws
// instead of reading as zero.
TEST_F(SectionCodesData, FlagsOfEightNumberedFields)
{
    ds::Dataset &z = dm.CDSet_Ingressi;
    z.first();
    z.edit();
    SetFlagsFromByte(z, QStringLiteral("_Pz"), 0x81);
    z.post();
    EXPECT_TRUE(z.fieldByName("_Pz1").asBoolean());
    EXPECT_FALSE(z.fieldByName("_Pz2").asBoolean());
    EXPECT_TRUE(z.fieldByName("_Pz8").asBoolean());
    EXPECT_EQ(FlagsByte(z, QStringLiteral("_Pz")), 0x81);
    EXPECT_THROW(FlagsByte(z, QStringLiteral("_Nothing")), ds::DatasetError);
}

// A reference takes two bytes, high byte first: 186 is stored as 00 BA, and at offset 3 of four
// bytes it no longer fits.
TEST_F(SectionCodesData, MessageReferencesLookUpWithoutMovingTheList)
{
    std::array<uint8_t, 4> area{};
    EXPECT_TRUE(PutMessageRef(area, 0, 0x0102));
    EXPECT_TRUE(PutMessageRef(area, 2, 186));
    EXPECT_FALSE(PutMessageRef(area, 3, 1));
    EXPECT_EQ(HexText(area), "01 02 00 BA");
    EXPECT_EQ(MessageRefAt(area, 0), 0x0102);
    EXPECT_FALSE(MessageRefAt(area, 3).has_value());

    // Parked on the second record so that a lookup that moved the list's own cursor would show up
    // in the recNo check below.
    dm.CDSet_Messaggi.setRecNo(2);
    MessageTexts texts(dm.CDSet_Messaggi);
    EXPECT_EQ(texts.count(), 3);
    EXPECT_EQ(texts.text(0), QStringLiteral("MSG0")); // number 0 is the first record
    EXPECT_EQ(texts.text(2), QStringLiteral("MSG2"));
    EXPECT_FALSE(texts.text(3).has_value());
    EXPECT_FALSE(texts.text(-1).has_value());
    EXPECT_EQ(dm.CDSet_Messaggi.recNo(), 2);

    ds::Dataset &z = dm.CDSet_Ingressi;
    z.first();
    z.edit();
    z.fieldByName("_Msg1").setString(QStringLiteral("keep"));
    // The number is stored even when no message has it, and only the text is left alone. The
    // dataset must already be in edit mode, and posting stays with the caller.
    texts.apply(z, QStringLiteral("_IMsg1"), QStringLiteral("_Msg1"), 3); // no such message
    EXPECT_EQ(z.fieldByName("_IMsg1").asInteger(), 3);
    EXPECT_EQ(z.fieldByName("_Msg1").asString(), QStringLiteral("keep"));
    texts.apply(z, QStringLiteral("_IMsg1"), QStringLiteral("_Msg1"), 1);
    z.post();
    EXPECT_EQ(z.fieldByName("_IMsg1").asInteger(), 1);
    EXPECT_EQ(z.fieldByName("_Msg1").asString(), QStringLiteral("MSG1"));
}

// The callback works on the dataset's current record, with record numbers from 1. The exception
// passes through to the caller and ends the walk, but records finished earlier stay changed: the
// first keeps 1 * 10 = 10.
TEST_F(SectionCodesData, EditEachRecordStopsAtTheFailingRecord)
{
    int visited = 0;
    EXPECT_THROW(EditEachRecord(dm.CDSet_Ingressi,
                                [&](int recNo) {
                                    ++visited;
                                    dm.CDSet_Ingressi.fieldByName("_TimeInIngresso").setInteger(recNo * 10);
                                    if (recNo == 2) throw ConversionError("bad");
                                }),
                 ConversionError);
    EXPECT_EQ(visited, 2);
    // Drops the edit of the record that threw before the cursor moves back to the first one.
    dm.CDSet_Ingressi.cancel();
    dm.CDSet_Ingressi.first();
    EXPECT_EQ(dm.CDSet_Ingressi.fieldByName("_TimeInIngresso").asInteger(), 10);
}

// A slot ends at its width, at the first 0x00 or at the end of the area, whichever comes first; a
// start at the very end reads as empty. Writing returns the number of bytes stored: "WXYZ" in
// three bytes gives 3, and "QR" with one byte left gives 1.
TEST(SectionTexts, FixedWidthSlots)
{
    std::vector<uint8_t> area = Hex("41 42 43 44 45 00 47");
    EXPECT_EQ(SlotText(area, 0, 3), QStringLiteral("ABC"));
    EXPECT_EQ(SlotText(area, 3, 16), QStringLiteral("DE"));
    EXPECT_EQ(SlotText(area, 6, 16), QStringLiteral("G")); // the area ends the slot
    EXPECT_EQ(SlotText(area, 7, 16), QString());

    std::array<uint8_t, 6> out{};
    EXPECT_EQ(PutSlotText(out, 1, 3, QStringLiteral("WXYZ")), 3u);
    EXPECT_EQ(PutSlotText(out, 5, 3, QStringLiteral("QR")), 1u);
    EXPECT_EQ(PutSlotText(out, 6, 3, QStringLiteral("QR")), 0u);
    EXPECT_EQ(HexText(out), "00 57 58 59 00 51");
}

// The expected texts are joined with the separators of the running system, so the test does not
// depend on its locale. 65535 seconds, the largest 16-bit value, is 18 * 3600 + 12 * 60 + 15.
// TwoDigits pads to two digits but does not cut a longer number.
TEST(SectionTimes, TextsUseTheLocaleSeparators)
{
    const QString t = GetTimeSeparator();
    const QString d = GetDateSeparator();
    EXPECT_EQ(TimeText(8, 30), "08" + t + "30");
    EXPECT_EQ(TimeText(1, 2, 5), "01" + t + "02" + t + "05");
    EXPECT_EQ(DateText(5, 12), "05" + d + "12");
    EXPECT_EQ(SecondsText(3725), "01" + t + "02" + t + "05");
    EXPECT_EQ(SecondsText(65535), "18" + t + "12" + t + "15");
    EXPECT_EQ(TwoDigits(123), QStringLiteral("123"));
}

TEST(SectionTimes, PiecesAndSeconds)
{
    struct Case
    {
        const char *text;
        int piece;
        // Decides what a piece of fewer than two characters means: AsIs converts what is there, so
        // "3" is 3 and an empty piece throws, while CountsZero takes it as 0. A full piece that is
        // no number throws under both.
        ShortPiece rule;
        int value;
        bool fails;
    };
    const Case cases[] = {
        {"08:30", 0, ShortPiece::AsIs, 8, false},       {"08:30", 1, ShortPiece::AsIs, 30, false},
        {" 8:30", 0, ShortPiece::AsIs, 8, false}, // a leading blank is skipped
        {"8 :30", 0, ShortPiece::AsIs, 0, true},  // a trailing one is not
        {"  :30", 0, ShortPiece::AsIs, 0, true},        {"ab:30", 0, ShortPiece::AsIs, 0, true},
        {"08:3", 1, ShortPiece::AsIs, 3, false},        {"08:3", 1, ShortPiece::CountsZero, 0, false},
        {"08:30", 2, ShortPiece::AsIs, 0, true}, // no seconds: empty piece
        {"08:30", 2, ShortPiece::CountsZero, 0, false}, {"08:x0:00", 1, ShortPiece::CountsZero, 0, true},
    };
    for (const Case &c : cases) {
        if (c.fails)
            EXPECT_THROW(TextPiece(QString::fromLatin1(c.text), c.piece, c.rule), ConversionError) << c.text;
        else
            EXPECT_EQ(TextPiece(QString::fromLatin1(c.text), c.piece, c.rule), c.value) << c.text;
    }
    EXPECT_EQ(TextSeconds(QStringLiteral("01:02:05")), 3725);
    // The total is kept to 16 bits: 68400 seconds comes back as 68400 - 65536 = 2864.
    EXPECT_EQ(TextSeconds(QStringLiteral("19:00:00")), (19 * 3600) % 65536);
    // Without seconds the third piece is empty, so the text converts only under CountsZero; the
    // default rule throws.
    EXPECT_EQ(TextSeconds(QStringLiteral("00:10"), ShortPiece::CountsZero), 600);
    EXPECT_THROW(TextSeconds(QStringLiteral("00:10")), ConversionError);
}

// Same lookup as LetterCode, except that "robo" no longer matches "Robo" and falls back.
TEST(SectionOptionCodes, ExactLetterCodeCountsLetterCase)
{
    const PickList &texts = ZoneFunctionList();
    const PickList &codes = ZoneFunctionCodeList();
    EXPECT_EQ(ExactLetterCode(texts, codes, QStringLiteral("Robo"), '-'), 'R');
    EXPECT_EQ(ExactLetterCode(texts, codes, QStringLiteral("robo"), '-'), '-');
    EXPECT_EQ(ExactLetterCode(texts, codes, QString(), '?'), '?');
}

// Rows count from 1, so row 4 is bit 3, 0x08. Rows outside 1 to 8 have the mask 0 and leave the
// byte unchanged; the range must be checked before shifting, because a shift by a negative or too
// large count is undefined in C++.
TEST(SectionBitGroups, RowBitsStopAtTheEighthRow)
{
    const struct
    {
        int row;
        uint8_t bit;
    } cases[] = {{1, 0x01}, {4, 0x08}, {8, 0x80}, {0, 0}, {9, 0}, {-3, 0}, {40, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(BitOf(c.row), c.bit);
        uint8_t bits = 0x00;
        EXPECT_EQ(PutRowBit(bits, c.row, true), c.bit != 0);
        EXPECT_EQ(bits, c.bit);
        EXPECT_EQ(RowBit(0xFF, c.row), c.bit != 0);
        bits = 0xFF;
        PutRowBit(bits, c.row, false);
        EXPECT_EQ(bits, uint8_t(0xFF & ~c.bit));
    }
}

// Zeros are skipped but still use up the width: the seven bytes from offset 0 hold three zeros and
// give four letters.
TEST(SectionTexts, SlotSkippingZerosReadsPastThem)
{
    const auto area = Hex("41 00 42 43 00 00 44 45 46");
    EXPECT_EQ(SlotTextSkippingZeros(area, 0, 7), "ABCD");
    EXPECT_EQ(SlotTextSkippingZeros(area, 6, 16), "DEF"); // bounded by the area
    EXPECT_EQ(SlotTextSkippingZeros(area, 9, 4), "");
    EXPECT_EQ(SlotText(area, 0, 7), "A"); // the other reader stops at the first 0x00
}

TEST(SectionTexts, HexAndIp4)
{
    EXPECT_EQ(HexByteText(0x0A), "0A");
    EXPECT_EQ(HexByteText(0xFF), "FF");
    EXPECT_EQ(HexByteValue("0a"), uint8_t(0x0A));
    EXPECT_EQ(HexByteValue("C3"), uint8_t(0xC3));
    // Exactly two hex digits are required. "0x" and " 1" have the right length, so a length check
    // alone would not reject them.
    for (const char *bad : {"", "A", "0x", "G0", "123", " 1"})
        EXPECT_FALSE(HexByteValue(QString::fromLatin1(bad)).has_value()) << bad;

    const auto bytes = Hex("C0 A8 01 0A 00 00");
    EXPECT_EQ(Ip4Text(bytes, 0), "192.168.1.10");
    EXPECT_EQ(Ip4Text(bytes, 2), "1.10.0.0");
    EXPECT_EQ(Ip4Text(bytes, 3), ""); // three bytes left
    std::array<uint8_t, 6> out{};
    // 300 does not fit in a byte and goes out as 0, not as its low byte 0x2C. Too few parts is
    // treated differently and throws, as the last line shows.
    EXPECT_TRUE(PutIp4(out, 1, QStringLiteral("10.0.300.1")));
    EXPECT_EQ(HexText(out), "00 0A 00 00 01 00");
    EXPECT_FALSE(PutIp4(out, 3, QStringLiteral("1.2.3.4")));
    EXPECT_THROW(PutIp4(out, 0, QStringLiteral("1.2.3")), ConversionError);
}

TEST_F(SectionCodesData, MovesAndWalksStayInsideTheRows)
{
    ds::Dataset &z = dm.CDSet_Ingressi;
    for (int id : {12, 9, 5}) { // ordered on _ID: 1 2 5 9 12
        z.append();
        z.fieldByName("_ID").setInteger(id);
        z.fieldByName("_Nome").setString(QStringLiteral("Z%1").arg(id));
        z.post();
    }
    z.setRecNo(2);
    EXPECT_FALSE(GoToRecord(z, 6)); // the dataset's own move would land on record 5
    EXPECT_FALSE(GoToRecord(z, 0));
    EXPECT_EQ(z.recNo(), 2);
    EXPECT_TRUE(GoToRecord(z, 5));
    EXPECT_EQ(z.fieldByName("_ID").asInteger(), 12);

    // The walk moves the dataset's own cursor, which lets the callback read the current record.
    // Its argument counts visited records from 0 and is not the distance from the low _ID: record
    // 5 in the range from 2 arrives as 1. The cap limits the visits, so 2 ends the walk after two
    // records and 0 visits none.
    const auto visit = [&](int low, int high, int cap) {
        QStringList seen;
        ForEachRecordInIdRange(z, low, high, cap, [&](int i) {
            seen << QStringLiteral("%1:%2").arg(i).arg(z.fieldByName("_ID").asInteger());
        });
        return seen.join(' ');
    };
    EXPECT_EQ(visit(2, 9, 8), "0:2 1:5 2:9");
    EXPECT_EQ(visit(2, 12, 2), "0:2 1:5");
    EXPECT_EQ(visit(13, 20, 8), "");
    EXPECT_EQ(visit(1, 64, 0), "");

    // Names and rows through a cursor of their own: the shown record stays.
    z.setRecNo(3);
    // The first two names are empty because the fixture gives its zones only an _ID.
    EXPECT_EQ(NamesInOrder(z), QStringList({"", "", "Z5", "Z9", "Z12"}));
    const auto rows = IdNameRows(z);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[4], std::make_pair(12, QStringLiteral("Z12")));
    EXPECT_EQ(z.recNo(), 3);
}

// The log is 143 blocks of 63 bytes, 9009 in all, so block 142 starts at 8946 and ends exactly at
// the end. A number outside 0 to 142 gives an empty view, which callers have to check for before
// reading.
TEST(SectionLinkState, EventLogBlocksAreBounded)
{
    LinkState state;
    EXPECT_EQ(state.EventLog.size(), 9009u);
    EXPECT_EQ(state.EventLogBlock(142).data(), state.EventLog.data() + 142 * 63);
    EXPECT_EQ(state.EventLogBlock(0).size(), 63u);
    EXPECT_TRUE(state.EventLogBlock(143).empty());
    EXPECT_TRUE(state.EventLogBlock(-1).empty());
}
