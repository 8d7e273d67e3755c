// The Contact ID sections (34 to 36) over the panel emulator: account codes and dialling parameters,
// the event codes of the 92-row event table by position and by _ID range, and the receiver bits.
#include "test_users_fixture.h"

#include "link/scripts.h"
#include "link/sections/contactid.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace lnk;
using emu::HexText;
using emu::Image;

namespace {

// The span only views the vector, so offset + count must not go past its end; subspan does not
// check this.
std::string HexOf(const std::vector<uint8_t> &bytes, std::size_t offset, std::size_t count)
{
    return HexText(std::span(bytes).subspan(offset, count));
}

class ContactIdSections : public usertest::SectionLink
{
  protected:
    // Reads parts 0 to parts - 1 in order and stops at the first result other than LOGINADMIN,
    // which is the success value here. The caller gets that first failure, and later parts are not
    // requested.
    TError ReadAll(int step, int parts)
    {
        TError r = TError::LOGINADMIN;
        for (int p = 0; p < parts && r == TError::LOGINADMIN; ++p)
            r = link.codec().LogIn(step, uint8_t(p), false);
        return r;
    }
    // Same loop as ReadAll in the write direction. A failure stops the remaining parts but does
    // not take back those already written.
    TError WriteAll(int step, int parts)
    {
        TError r = TError::LOGINADMIN;
        for (int p = 0; p < parts && r == TError::LOGINADMIN; ++p)
            r = link.codec().LogIn(step, uint8_t(p), true);
        return r;
    }
    QString Code(int n) { return Value(dm.CDSet_ContactID_Eventi, n, "_CodiceIDC").toString(); }
    ds::Dataset &events() { return dm.CDSet_ContactID_Eventi; }
};

} // namespace

TEST_F(ContactIdSections, EventTableHoldsTheSystemEventsAndOneRowPerZone)
{
    // The part layouts tested below depend on this count: at 32 event codes a part, 92 rows fill
    // two parts and 28 places of the third.
    EXPECT_EQ(events().recordCount(), 92);
    EXPECT_EQ(Code(40), "130");
}

// A byte that is not accepted ends the code instead of being skipped: 31 32 00 34 gives 12 and the
// last digit is lost. When the first byte is refused, as with a space or a lower-case letter, the
// code is empty.
TEST_F(ContactIdSections, AccountCodesReadUpToTheFirstByteThePanelDoesNotTake)
{
    const struct
    {
        const char *bytes;
        const char *code;
    } cases[] = {
        {"31 32 00 34", "12"}, {"41 42 43 44", "ABCD"}, {"2B 3A 40 39", "+:@9"},
        {"20 31 32 33", ""},   {"61 31 32 33", ""},     {"46 47 30 30", "F"},
    };
    for (const auto &c : cases) {
        std::vector<uint8_t> image = Image("", 64, 0);
        const auto bytes = emu::Hex(c.bytes);
        // Each code takes five bytes, four characters and a closing 0x00, so code 3 starts at (3 -
        // 1) * 5 = 10.
        std::copy(bytes.begin(), bytes.end(), image.begin() + 10); // account code 3
        panel.SetPart(contactid::kParameterStep, 0, image);
        ASSERT_EQ(link.codec().LogIn(contactid::kParameterStep, 0, false), TError::LOGINADMIN) << c.bytes;
        EXPECT_EQ(Installation("_ContactID_IDImp3"), QString::fromLatin1(c.code)) << c.bytes;
        EXPECT_EQ(Installation("_ContactID_IDImp1"), "") << c.bytes;
    }
}

TEST_F(ContactIdSections, AccountCodesAndParametersWrite)
{
    SetInstallation("_ContactID_IDImp1", "");
    SetInstallation("_ContactID_IDImp2", "12");
    SetInstallation("_ContactID_IDImp3", "ABCD");
    dm.CDSet_ParVari.first();
    dm.CDSet_ParVari.edit();
    dm.CDSet_ParVari.fieldByName("_IDC_NumTentativi").setInteger(3);
    dm.CDSet_ParVari.fieldByName("_IDC_Attesa_Risposta").setInteger(300);
    dm.CDSet_ParVari.fieldByName("_IDC_AmpImpulso").setInteger(40);
    dm.CDSet_ParVari.fieldByName("_IDC_RipristinoZone").setBoolean(false);
    dm.CDSet_ParVari.fieldByName("_IDC_RitardoRipristino").setBoolean(true);
    dm.CDSet_ParVari.post();

    ASSERT_EQ(WriteAll(contactid::kParameterStep, 9), TError::LOGINADMIN);
    // Short codes are filled with spaces to four characters, and an empty one is sent as four
    // spaces.
    EXPECT_EQ(HexOf(panel.Part(34, 0), 0, 20), "20 20 20 20 00 31 32 20 20 00 41 42 43 44 00 38 30 35 32 00");
    for (int p = 1; p < 8; ++p)
        EXPECT_EQ(panel.Part(34, p), Image("", 64, 0)) << p;
    // Each parameter takes one byte. The 300 set above does not fit, so only its low byte is sent:
    // 300 - 256 = 44, or 0x2C.
    EXPECT_EQ(panel.Part(34, 8), Image("03 2C 28 00 01", 64, 0));

    // Read back: the padding spaces end the codes again.
    SetInstallation("_ContactID_IDImp2", "9999");
    // All five values differ from those written, so the checks below cannot pass on what the
    // dataset still held. Part 0 stays as the write left it.
    panel.SetPart(34, 8, Image("05 0A 32 01 00", 64, 0));
    ASSERT_EQ(ReadAll(contactid::kParameterStep, 9), TError::LOGINADMIN);
    EXPECT_EQ(Installation("_ContactID_IDImp1"), "");
    EXPECT_EQ(Installation("_ContactID_IDImp2"), "12");
    dm.CDSet_ParVari.first();
    EXPECT_EQ(dm.CDSet_ParVari.fieldByName("_IDC_NumTentativi").asInteger(), 5);
    EXPECT_EQ(dm.CDSet_ParVari.fieldByName("_IDC_Attesa_Risposta").asInteger(), 10);
    EXPECT_EQ(dm.CDSet_ParVari.fieldByName("_IDC_AmpImpulso").asInteger(), 50);
    EXPECT_TRUE(dm.CDSet_ParVari.fieldByName("_IDC_RipristinoZone").asBoolean());
    EXPECT_FALSE(dm.CDSet_ParVari.fieldByName("_IDC_RitardoRipristino").asBoolean());
}

// Codes are 16-bit words, 32 to a part, so event n is in part (n - 1) / 32 at byte 2 * ((n - 1) %
// 32). For event 40 that is bytes 14 and 15 of part 1: 0x2C + 0x01 * 256 = 300.
TEST_F(ContactIdSections, EventCodesReadByPositionLittleEndian)
{
    // A known code is set first so that the refused 1000 can be seen to leave it alone.
    SetRow(events(), 2, {{"_CodiceIDC", "555"}});
    std::vector<uint8_t> part0 = Image("82 00 E8 03 E7 03", 64, 0); // 130, 1000 (too long), 999
    std::vector<uint8_t> part1 = Image("", 64, 0);
    part1[2 * 7] = 0x2C; // event 40 (position 40: part 1, slot 7) = 300
    part1[2 * 7 + 1] = 0x01;
    std::vector<uint8_t> part2 = Image("", 64, 0);
    part2[2 * 27] = 0x07; // event 92, the last
    panel.SetPart(35, 0, part0);
    panel.SetPart(35, 1, part1);
    panel.SetPart(35, 2, part2);
    // The read walks the table through the shared dataset, so it has to put the current row back;
    // row 17 makes a lost position visible.
    events().setRecNo(17);
    ASSERT_EQ(ReadAll(contactid::kEventCodeStep, 3), TError::LOGINADMIN);
    EXPECT_EQ(events().recNo(), 17);
    EXPECT_EQ(Code(1), "130");
    EXPECT_EQ(Code(2), "555"); // 1000 does not fit three digits: the code stays
    EXPECT_EQ(Code(3), "999");
    EXPECT_EQ(Code(40), "300");
    EXPECT_EQ(Code(92), "7");
    // A zero word is stored as the text 0, not as an empty code, and small numbers get no leading
    // zeros.
    EXPECT_EQ(Code(91), "0");
}

TEST_F(ContactIdSections, EventCodesWriteByIdRange)
{
    SetRow(events(), 1, {{"_CodiceIDC", "130"}});
    SetRow(events(), 40, {{"_CodiceIDC", "300"}});
    SetRow(events(), 92, {{"_CodiceIDC", "7"}});
    ASSERT_EQ(WriteAll(contactid::kEventCodeStep, 3), TError::LOGINADMIN);
    EXPECT_EQ(HexOf(panel.Part(35, 0), 0, 2), "82 00");
    EXPECT_EQ(HexOf(panel.Part(35, 1), 14, 2), "2C 01"); // _ID 40 is the 8th of 33..64
    // The copy gives begin() and end() below one and the same vector to refer to.
    const std::vector<uint8_t> part2 = panel.Part(35, 2);
    EXPECT_EQ(HexOf(part2, 54, 2), "07 00"); // _ID 92, the 28th of 65..96
    // Places 93 to 96 have no event, so their four words, bytes 56 to 63, go out as zero.
    EXPECT_EQ(std::vector<uint8_t>(part2.begin() + 56, part2.end()), std::vector<uint8_t>(8, 0)); // no rows
}

// The code must be digits only; even a leading space is refused. The bad code sits in _ID 40, so
// part 0 with _ID 1 to 32 still succeeds and only part 1 fails.
TEST_F(ContactIdSections, EventCodeThatIsNoNumberFailsTheWrite)
{
    // The index, the current row and the visible rows are state shared with other users of the
    // dataset, so a failed write must restore all three.
    const QString index = events().indexFieldNames();
    for (const char *bad : {"", "1a", " 12"}) {
        SetRow(events(), 40, {{"_CodiceIDC", QString::fromLatin1(bad)}});
        events().setRecNo(5);
        EXPECT_EQ(link.codec().LogIn(contactid::kEventCodeStep, 0, true), TError::LOGINADMIN) << bad;
        EXPECT_EQ(link.codec().LogIn(contactid::kEventCodeStep, 1, true), TError::DATACORRUPT) << bad;
        // The dataset is left as it was: every row visible, on its row.
        EXPECT_EQ(events().recordCount(), 92) << bad;
        EXPECT_EQ(events().recNo(), 5) << bad;
        EXPECT_EQ(events().indexFieldNames(), index) << bad;
    }
}

// One byte per event, 64 to a part, with receiver k in bit k - 1. 0x81 therefore means receivers 1
// and 8, and event 92 is byte 91 - 64 = 27 of part 1.
TEST_F(ContactIdSections, ReceiverBitsOfEachEvent)
{
    std::vector<uint8_t> part0 = Image("81", 64, 0);
    std::vector<uint8_t> part1 = Image("", 64, 0);
    part1[91 - 64] = 0x42; // event 92: receivers 2 and 7
    panel.SetPart(36, 0, part0);
    panel.SetPart(36, 1, part1);
    ASSERT_EQ(ReadAll(contactid::kEventPhoneStep, 2), TError::LOGINADMIN);
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(Value(events(), 1, "_Tel" + QString::number(k)).toBool(), k == 1 || k == 8) << k;
        EXPECT_EQ(Value(events(), 92, "_Tel" + QString::number(k)).toBool(), k == 2 || k == 7) << k;
        EXPECT_FALSE(Value(events(), 2, "_Tel" + QString::number(k)).toBool()) << k;
    }

    SetRow(events(), 65, {{"_Tel3", true}});
    ASSERT_EQ(WriteAll(contactid::kEventPhoneStep, 2), TError::LOGINADMIN);
    // The bits read before come back unchanged, while _Tel3 of event 65 sets bit 2, 0x04, in the
    // first byte of part 1.
    EXPECT_EQ(panel.Part(36, 0)[0], 0x81);
    EXPECT_EQ(HexOf(panel.Part(36, 1), 0, 1), "04");
    EXPECT_EQ(panel.Part(36, 1)[27], 0x42);
    EXPECT_EQ(panel.Part(36, 1)[28], 0x00); // no event 93
}

// Numbers take 16 bytes each, four to a part, so number 8 starts at 7 * 16 = 112, which is byte 48
// of part 1. The prefixes are in part 2, for row 1 the PSTN one in byte 0 and the GSM one from
// byte 1.
TEST_F(ContactIdSections, ReceiverNumbersUseThePhoneBookLayout)
{
    SetRow(dm.CDSet_ContactID, 1, {{"_Tel", "+3906123"}, {"_PrefixPSTN", "0"}, {"_PrefixGSM", "12"}});
    SetRow(dm.CDSet_ContactID, 8, {{"_Tel", "555"}});
    ASSERT_EQ(WriteAll(contactid::kPhoneStep, 3), TError::LOGINADMIN);
    EXPECT_EQ(HexOf(panel.Part(33, 0), 0, 8), "2B 33 39 30 36 31 32 33");
    EXPECT_EQ(HexOf(panel.Part(33, 1), 48, 3), "35 35 35");
    EXPECT_EQ(HexOf(panel.Part(33, 2), 0, 4), "30 31 32 20");

    std::vector<uint8_t> part2 = Image("00 39 39 00", 64, 0);
    panel.SetPart(33, 2, part2);
    ASSERT_EQ(ReadAll(contactid::kPhoneStep, 3), TError::LOGINADMIN);
    // Unlike the account codes, a number read back keeps its padding spaces up to 16 characters.
    EXPECT_EQ(Value(dm.CDSet_ContactID, 1, "_Tel").toString(), "+3906123        ");
    EXPECT_EQ(Value(dm.CDSet_ContactID, 1, "_PrefixPSTN").toString(), ""); // 0x00 is no prefix
    EXPECT_EQ(Value(dm.CDSet_ContactID, 1, "_PrefixGSM").toString(), "99");
    EXPECT_EQ(Value(dm.CDSet_ContactID, 8, "_Tel").toString().trimmed(), "555");
}

namespace {

// The steps the panel was asked for, in order, past the login and the live status.
std::vector<int> SectionSteps(const std::vector<emu::Request> &requests)
{
    // Neighbouring requests of one step collapse into a single entry, so the nine parts of step 34
    // give one 34. A step that came back later would be listed again and upset the order check.
    std::vector<int> steps;
    for (const emu::Request &r : requests)
        if (r.Step() > 1 && (steps.empty() || steps.back() != r.Step())) steps.push_back(r.Step());
    return steps;
}

} // namespace

// The CONTACT ID page's transfer (command 10) both ways: 33 to 36, 48 and 49 run in order; the
// network steps after them (54, 55) have no codec yet, so 54 ends the transfer with its failure end.
TEST_F(ContactIdSections, PageScriptRunsEveryContactIdStep)
{
    for (const bool write : {false, true}) {
        SCOPED_TRACE(write ? "write" : "read");
        panel.ClearRequests();
        view = emu::RecordingView();
        const int end = Run(10, write);
        const std::vector<int> steps = SectionSteps(panel.Requests());
        const std::vector<int> built{33, 34, 35, 36, 48, 49};
        // Guards the begin() + 6 below, which would run past the end if the transfer stopped
        // early.
        ASSERT_GE(steps.size(), built.size());
        EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 6), built);
        // The exact end is checked only while step 54 has no codec. With one, the transfer goes on
        // past 49 and just the first six steps are compared.
        if (link.Registry().Find(54) == nullptr) {
            EXPECT_EQ(end, StepTable(54)->failureEnd);
            EXPECT_EQ(steps, built);
        }
        // Login and live status are left out because the live status is read even in a write
        // transfer.
        for (const emu::Request &r : panel.Requests())
            if (r.Step() > 1) {
                EXPECT_EQ(r.IsWrite(), write);
            }
    }
}
