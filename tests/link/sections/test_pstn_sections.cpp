// The PSTN options (48) and the 4+2 codes (49) over the panel emulator: option bytes both ways,
// codes as two hexadecimal digits, the receivers' switch mask and protocols, and model 0 (no runs).
#include "test_users_fixture.h"

#include "link/runner.h"
#include "link/sections/pstn.h"
#include "store/picklists.h"

#include <gtest/gtest.h>

using namespace lnk;
using emu::HexText;
using emu::Image;

namespace {

// Hex text of a slice, for comparing only the bytes a test cares about. The range must lie inside
// the vector, because subspan does not check it.
std::string HexOf(const std::vector<uint8_t> &bytes, std::size_t offset, std::size_t count)
{
    return HexText(std::span(bytes).subspan(offset, count));
}

// Works on single parts: Read plants an image in the emulated panel and pulls it through the
// codec, and Write pushes the dataset out and returns what the panel then holds. The base fixture
// provides the panel, the link and the data module.
class PstnSections : public usertest::SectionLink
{
  protected:
    // Returns the codec's result instead of checking it, because some tests expect the read to
    // fail.
    TError Read(int step, int part, const std::vector<uint8_t> &image)
    {
        panel.SetPart(step, part, image);
        return link.codec().LogIn(step, uint8_t(part), false);
    }
    std::vector<uint8_t> Write(int step, int part)
    {
        // The check is not fatal, as a function returning a value cannot use ASSERT. After a
        // failed write the returned bytes are merely what the panel held, so look at this message
        // first.
        EXPECT_EQ(link.codec().LogIn(step, uint8_t(part), true), TError::LOGINADMIN) << step << "/" << part;
        return panel.Part(step, part);
    }
    void SetBool(ds::Dataset &d, int n, const char *field, bool on)
    {
        SetRow(d, n, {{QString::fromLatin1(field), on}});
    }
};

} // namespace

TEST_F(PstnSections, OptionsRead)
{
    // One byte per option: 2D is 45 tenths, shown as "4,5 Sec.", 07 and 3C are plain numbers, and
    // the dialer modes and the call delay are indexes into their text tables.
    ASSERT_EQ(Read(pstn::kPstnStep, 0, Image("00 01 00 01 00 2D 01 07 3C 02", 64, 0)), TError::LOGINADMIN);
    EXPECT_FALSE(dm.CDSet_Tarnovelle.fieldByName("_PSTN_Notify").asBoolean());
    EXPECT_EQ(Installation("_PSTN_VoicePriority"), DialerModeTexts().at(1));
    EXPECT_EQ(Installation("_PSTN_ContactIdPriority"), DialerModeTexts().at(0));
    EXPECT_EQ(Installation("_PSTN_PauseRingB"), "4,5 Sec.");
    EXPECT_EQ(Installation("_PSTN_SkypSegretery"), "7");
    EXPECT_EQ(Installation("_PSTN_AmpDTMF"), "60");
    EXPECT_EQ(Installation("_PSTN_CallDelay"), CallDelayTexts().at(2));
    EXPECT_TRUE(dm.CDSet_Tarnovelle.fieldByName("_PSTN_LineControl").asBoolean());
    EXPECT_TRUE(dm.CDSet_Tarnovelle.fieldByName("_PSTN_DialtoneControl").asBoolean());
    // _PSTN_CtrlRingB is byte 4, the one of the three line flags that is 00 here. The other two
    // are bytes 3 and 6.
    EXPECT_FALSE(dm.CDSet_Tarnovelle.fieldByName("_PSTN_CtrlRingB").asBoolean());

    // A code beyond its table fails the step; the fields before it keep what came.
    ASSERT_EQ(Read(pstn::kPstnStep, 0, Image("01 00 00 00 00 FE 00 09", 64, 0)), TError::DATACORRUPT);
    EXPECT_TRUE(dm.CDSet_Tarnovelle.fieldByName("_PSTN_Notify").asBoolean());
    EXPECT_EQ(Installation("_PSTN_PauseRingB"), "4,5 Sec.");
    EXPECT_EQ(Installation("_PSTN_SkypSegretery"), "7");
}

TEST_F(PstnSections, OptionsWrite)
{
    SetInstallation("_PSTN_PauseRingB", "4,5 Sec.");
    SetInstallation("_PSTN_CallDelay", "no such delay");
    // Lower case on purpose: the mode text is matched without regard to case and still goes out as
    // 01.
    SetInstallation("_PSTN_VoicePriority", DialerModeTexts().at(1).toLower());
    dm.CDSet_Tarnovelle.edit();
    dm.CDSet_Tarnovelle.fieldByName("_PSTN_Notify").setBoolean(true);
    dm.CDSet_Tarnovelle.fieldByName("_PSTN_DialtoneControl").setBoolean(false);
    dm.CDSet_Tarnovelle.fieldByName("_PSTN_CtrlRingB").setBoolean(true);
    dm.CDSet_Tarnovelle.fieldByName("_PSTN_LineControl").setBoolean(false);
    // 258 is 0x102, so byte 7 carries 02.
    dm.CDSet_Tarnovelle.fieldByName("_PSTN_SkypSegretery").setInteger(258);
    dm.CDSet_Tarnovelle.fieldByName("_PSTN_AmpDTMF").setInteger(50);
    dm.CDSet_Tarnovelle.post();
    // A delay in no table goes out as the first code, which a read takes back.
    EXPECT_EQ(Write(pstn::kPstnStep, 0), Image("01 01 00 00 01 2D 00 02 32 00", 64, 0));
}

TEST_F(PstnSections, CodesAsTwoHexDigits)
{
    // Part 0 holds the users' _FPT_Ins codes, one byte each. The text always has two upper case
    // digits, so 0A keeps its zero.
    ASSERT_EQ(Read(pstn::kFourTwoStep, 0, Image("0A FF 10", 64, 0x00)), TError::LOGINADMIN);
    EXPECT_EQ(Value(dm.CDSet_Utenti, 1, "_FPT_Ins").toString(), "0A");
    EXPECT_EQ(Value(dm.CDSet_Utenti, 2, "_FPT_Ins").toString(), "FF");
    EXPECT_EQ(Value(dm.CDSet_Utenti, 3, "_FPT_Ins").toString(), "10");
    std::vector<uint8_t> zones(64);
    // Zone n gets code n, which makes a shifted slot visible: zone 64 must read 40 hexadecimal.
    for (int z = 0; z < 64; ++z)
        zones[std::size_t(z)] = uint8_t(z + 1);
    ASSERT_EQ(Read(pstn::kFourTwoStep, 3, zones), TError::LOGINADMIN);
    EXPECT_EQ(Value(dm.CDSet_Ingressi, 64, "_FPT_RipAllZona").toString(), "40");

    // Write: either letter case, one or two digits; all 64 zones fill their part.
    SetRow(dm.CDSet_Utenti, 1, {{"_FPT_Dis", "ff"}});
    SetRow(dm.CDSet_Utenti, 2, {{"_FPT_Dis", "a"}});
    const std::vector<uint8_t> disarm = Write(pstn::kFourTwoStep, 1);
    EXPECT_EQ(HexOf(disarm, 0, 3), "FF 0A 00");
    const int users = dm.CDSet_Utenti.recordCount();
    // There are fewer users than the 64 bytes of a part, and the bytes behind the last user must
    // be zero.
    EXPECT_EQ(std::vector<uint8_t>(disarm.begin() + users, disarm.end()),
              std::vector<uint8_t>(std::size_t(64 - users), 0));
    // Writing back what was just read must reproduce the same 64 bytes.
    EXPECT_EQ(Write(pstn::kFourTwoStep, 3), zones);

    // A code must be one or two hexadecimal digits and nothing else. A sign or a leading blank,
    // which number parsers often accept, must fail the write as well as an empty field.
    for (const char *bad : {"", "G1", "-1", " 1"}) {
        SetRow(dm.CDSet_Ingressi, 5, {{"_FPT_CodEscZona", QString::fromLatin1(bad)}});
        EXPECT_EQ(link.codec().LogIn(pstn::kFourTwoStep, 4, true), TError::DATACORRUPT) << bad;
    }
}

TEST_F(PstnSections, SystemEventsReceiverMaskAndDelayedRestore)
{
    // Fifteen event codes come first, then the receiver mask in byte 15 and the delayed restore
    // flag in byte 16. 0x81 is bits 0 and 7, so receivers 1 and 8 are enabled.
    ASSERT_EQ(Read(pstn::kFourTwoStep, 5, Image("01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 81 01", 64, 0)),
              TError::LOGINADMIN);
    EXPECT_EQ(Value(dm.CDSet_FPT, 15, "_Code").toString(), "0F");
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(Value(dm.CDSet_ContactID, n, "_FPT_Enable").toBool(), n == 1 || n == 8) << n;
    dm.CDSet_ParVari.first();
    EXPECT_TRUE(dm.CDSet_ParVari.fieldByName("_IDC_RitardoRipristino").asBoolean());

    // The two ends of the mask, one at a time, catch a reversed or shifted bit order. The code of
    // event 15 and the restore flag must go out unchanged beside it.
    for (int only : {1, 8}) {
        for (int n = 1; n <= 8; ++n)
            SetBool(dm.CDSet_ContactID, n, "_FPT_Enable", n == only);
        const std::vector<uint8_t> part = Write(pstn::kFourTwoStep, 5);
        EXPECT_EQ(part[15], only == 1 ? 0x01 : 0x80) << only;
        EXPECT_EQ(part[16], 0x01) << only;
        EXPECT_EQ(part[14], 0x0F) << only;
    }
}

TEST_F(PstnSections, ReceiverProtocols)
{
    // Receiver 1 starts at protocol 2, so that the unknown byte 03 has a value to leave standing.
    SetRow(dm.CDSet_ContactID, 1, {{"_FPT_Cod", CmsProtocolList().at(2)}});
    ASSERT_EQ(Read(pstn::kFourTwoStep, 6, Image("03 01 02 00", 64, 0)), TError::LOGINADMIN);
    EXPECT_EQ(Value(dm.CDSet_ContactID, 1, "_FPT_Cod").toString(), "SIA FSK"); // 3 is no protocol
    EXPECT_EQ(Value(dm.CDSet_ContactID, 2, "_FPT_Cod").toString(), "ADEMCO(4+2)");
    EXPECT_EQ(Value(dm.CDSet_ContactID, 3, "_FPT_Cod").toString(), "SIA FSK");

    SetRow(dm.CDSet_ContactID, 4, {{"_FPT_Cod", "nothing"}});
    SetRow(dm.CDSet_ContactID, 5, {{"_FPT_Cod", "ademco(4+2)"}});
    // The read set receivers 2 and 3. A text outside the list goes out as 00, and the lower case
    // name is still found as 01. The ninth byte lies behind the eight receivers and is zero.
    EXPECT_EQ(HexOf(Write(pstn::kFourTwoStep, 6), 0, 9), "02 01 02 00 01 00 00 00 00");
}
