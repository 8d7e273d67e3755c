// The phone sections (30 phone book, 31 options and call parameters, 32 system events) over the
// panel emulator, and the phone book encoding they share with the Contact ID receivers.
#include "emulator/hexbytes.h"
#include "emulator/linkfixture.h"
#include "link/sections/phonebook.h"
#include "link/sections/phones.h"
#include "link/sections/sections.h"
#include "store/factorydefaults.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

using namespace lnk;
using emu::Hex;
using emu::HexText;
using emu::Image;

namespace {

// Every transfer goes through the section codecs and the emulated panel: a test fills the dataset,
// runs a step and compares panel bytes, or plants panel bytes and reads them into the dataset. Set
// and Get both leave the cursor on the record they touched, so a test that checks cursor
// preservation must position it after its last Set.
class PhonesLink : public emu::SectionLinkFixture
{
  protected:
    void SetUp() override
    {
        // The lambda captures this because these sections are registered against the fixture's own
        // data module, dm.
        StartSections(PanelModelLT560, [this](CodecRegistry &r) { RegisterSections(r, dm); });
    }

    void Set(ds::Dataset &d, int recNo, const QString &field, const QVariant &value)
    {
        d.setRecNo(recNo);
        d.edit();
        d.fieldByName(field).setValue(value);
        d.post();
    }
    QVariant Get(ds::Dataset &d, int recNo, const QString &field)
    {
        d.setRecNo(recNo);
        return d.fieldByName(field).value();
    }
    // Runs a whole step part by part from 0, as the link would, and stops at the first part that
    // fails. LOGINADMIN is the success value here, so anything else is handed back as the error.
    TError Run(int step, bool write)
    {
        const int parts = link.Registry().Find(step)->PartCount();
        for (int p = 0; p < parts; ++p) {
            const TError e = link.codec().LogIn(step, uint8_t(p), write);
            if (e != TError::LOGINADMIN) return e;
        }
        return TError::LOGINADMIN;
    }
};

} // namespace

TEST(PhoneBookCodes, NumbersAndPrefixes)
{
    // The bytes spell "+39 06-1234" and five zeros. Blank, dash and zeros are dropped, the nine
    // characters left are padded with spaces to 16.
    const auto number = Hex("2B 33 39 20 30 36 2D 31 32 33 34 00 00 00 00 00");
    EXPECT_EQ(PhoneNumberText(number, 0), QStringLiteral("+39061234       "));
    // A zero in front or in the middle is skipped and does not end the number, and the letter 41
    // is dropped, so 35 and 36 still join to "56".
    EXPECT_EQ(PhoneNumberText(Hex("00 35 00 41 36"), 0), QStringLiteral("56              "));
    // The GSM prefix skips zeros too but gets no padding.
    EXPECT_EQ(GsmPrefixText(Hex("33 00 35"), 0), QStringLiteral("35"));
    EXPECT_EQ(PstnPrefixText(0x00), QString());
    EXPECT_EQ(PstnPrefixText('9'), QStringLiteral("9"));

    struct Case
    {
        const char *prefix;
        const char *bytes;
    };
    // Three bytes come out whatever the length: a short prefix is filled with blanks, a non-digit
    // becomes a blank in its own place, a fourth digit is cut, and an empty prefix gives zeros
    // instead of blanks.
    for (const Case &c :
         {Case{"3", "33 20 20"}, Case{"3A5", "33 20 35"}, Case{"", "00 00 00"}, Case{"3456", "33 34 35"}}) {
        std::vector<uint8_t> out(3, 0x00);
        PutGsmPrefix(out, 0, QString::fromLatin1(c.prefix));
        EXPECT_EQ(HexText(out), c.bytes) << c.prefix;
    }
}

TEST_F(PhonesLink, PhoneBookGoesOutAndComesBack)
{
    ds::Dataset &phones = dm.CDSet_Phone;
    ASSERT_EQ(phones.recordCount(), 8);
    Set(phones, 1, "_Tel", "+3906123");
    Set(phones, 1, "_PrefixPSTN", "0");
    Set(phones, 1, "_PrefixGSM", "3A5");
    Set(phones, 6, "_Tel", "5551234");
    Set(phones, 8, "_PrefixGSM", "7");
    // Placed after the last Set, so that the cursor check following the write means something.
    phones.setRecNo(4);

    ASSERT_EQ(Run(30, true), TError::LOGINADMIN);
    // Numbers take 16 bytes each, four to a part: phones 1 to 4 travel in part 0, 5 to 8 in part
    // 1. On the wire the rest of a slot is zero, not blank.
    EXPECT_EQ(HexText(panel.Part(30, 0)), HexText(Image("2B 33 39 30 36 31 32 33", 64, 0x00)));
    // Phone 6 is the second slot of part 1, hence offset 16.
    std::vector<uint8_t> part1(64, 0x00);
    for (int i = 0; i < 7; ++i)
        part1[std::size_t(16 + i)] = uint8_t("5551234"[i]);
    EXPECT_EQ(HexText(panel.Part(30, 1)), HexText(part1));
    // Part 2 has four bytes per phone: the PSTN prefix, then three GSM bytes. Phone 8 starts at
    // 28, where a zero stands for no PSTN prefix, and its "7" fills 29 to 31 as 37 20 20.
    std::vector<uint8_t> part2 = Image("30 33 20 35", 64, 0x00);
    part2[29] = 0x37;
    part2[30] = 0x20;
    part2[31] = 0x20;
    EXPECT_EQ(HexText(panel.Part(30, 2)), HexText(part2));
    EXPECT_EQ(phones.recNo(), 4);

    // The fields are emptied so that the values checked below can only have come from the panel.
    Set(phones, 1, "_Tel", "");
    Set(phones, 1, "_PrefixPSTN", "");
    Set(phones, 8, "_PrefixGSM", "");
    ASSERT_EQ(Run(30, false), TError::LOGINADMIN);
    EXPECT_EQ(Get(phones, 1, "_Tel").toString(), "+3906123        ");
    EXPECT_EQ(Get(phones, 1, "_PrefixPSTN").toString(), "0");
    // "3A5" does not survive the round trip: the A went out as a blank, and the read drops blanks.
    EXPECT_EQ(Get(phones, 1, "_PrefixGSM").toString(), "35");
    EXPECT_EQ(Get(phones, 2, "_PrefixPSTN").toString(), ""); // 0x00: none
    EXPECT_EQ(Get(phones, 6, "_Tel").toString(), "5551234         ");
    EXPECT_EQ(Get(phones, 8, "_PrefixGSM").toString(), "7");
}

TEST_F(PhonesLink, FailureBeforeTheLastPartLeavesThePhoneBook)
{
    Set(dm.CDSet_Phone, 1, "_Tel", "123");
    // Part 0 now holds "999", different from the local "123", so an early store would show.
    panel.SetPart(30, 0, Image("39 39 39", 64, 0x00));
    ASSERT_EQ(link.codec().LogIn(30, 0, false), TError::LOGINADMIN);
    panel.Inject({emu::FaultKind::Status, 30, 1, 0x00});
    EXPECT_EQ(link.codec().LogIn(30, 1, false), TError::DATACORRUPT);
    // Part 0 was read successfully, yet nothing reached the dataset: the phone book is stored only
    // once the last part is in. A stored number would also have been padded to 16 characters.
    EXPECT_EQ(Get(dm.CDSet_Phone, 1, "_Tel").toString(), "123");
    // A part above 2 goes nowhere.
    panel.ClearRequests();
    EXPECT_EQ(link.codec().LogIn(30, 3, false), TError::DATACORRUPT);
    EXPECT_EQ(link.codec().LogIn(32, 3, true), TError::DATACORRUPT);
    EXPECT_TRUE(panel.Requests().empty());
}

TEST_F(PhonesLink, OptionsTelProgAndCallParameters)
{
    ds::Dataset &phones = dm.CDSet_Phone;
    for (int n = 1; n <= 8; ++n)
        Set(phones, n, "_TelProg", false);
    Set(phones, 1, "_TelProg", true);
    Set(phones, 2, "_ConfermaRisposta", true);
    Set(phones, 3, "_AccessoDiretto", true);
    Set(phones, 3, "_ResetAutomatico", true);
    // Exactly one phone carries each flag, so each bit of the option bytes can be told apart.
    for (int n = 1; n <= 8; ++n) {
        Set(phones, n, "_ConfermaRisposta", n == 2);
        Set(phones, n, "_AccessoDiretto", n == 3);
        Set(phones, n, "_ResetAutomatico", n == 3);
    }
    dm.CDSet_ParVari.first();
    dm.CDSet_ParVari.edit();
    dm.CDSet_ParVari.fieldByName("_NumTentativiChiamate").setInteger(3);
    dm.CDSet_ParVari.fieldByName("_TempoTentativiChiamate").setInteger(15);
    // 258 is 0x102, and only its low byte 02 travels.
    dm.CDSet_ParVari.fieldByName("_RipetizioneMessaggio").setInteger(258);
    dm.CDSet_ParVari.fieldByName("_AttesaRisposta").setInteger(50);
    dm.CDSet_ParVari.post();

    ASSERT_EQ(Run(31, true), TError::LOGINADMIN);
    // One option byte per phone comes first: bit 0 _ConfermaRisposta, bit 1 _AccessoDiretto, bit 2
    // _ResetAutomatico, so phone 2 gives 01 and phone 3 gives 06. Bytes 8 to 11 are the four call
    // parameters, and byte 12 is the _TelProg mask with phone n at bit n-1.
    EXPECT_EQ(HexText(panel.Part(31, 0)), "00 01 06 00 00 00 00 00 03 0F 02 32 01");
    Set(phones, 1, "_TelProg", false);
    Set(phones, 8, "_TelProg", true);
    ASSERT_EQ(Run(31, true), TError::LOGINADMIN);
    EXPECT_EQ(panel.Part(31, 0)[12], 0x80);

    // Phone 1 gets all three flags, phone 8 gets 05, which is bits 0 and 2, and the mask 0x41
    // selects phones 1 and 7.
    panel.SetPart(31, 0, Hex("07 00 00 00 00 00 00 05 09 08 07 06 41"));
    ASSERT_EQ(Run(31, false), TError::LOGINADMIN);
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(Get(phones, n, "_ConfermaRisposta").toBool(), n == 1 || n == 8) << n;
        EXPECT_EQ(Get(phones, n, "_AccessoDiretto").toBool(), n == 1) << n;
        EXPECT_EQ(Get(phones, n, "_ResetAutomatico").toBool(), n == 1 || n == 8) << n;
        EXPECT_EQ(Get(phones, n, "_TelProg").toBool(), n == 1 || n == 7) << n;
    }
    dm.CDSet_ParVari.first();
    EXPECT_EQ(dm.CDSet_ParVari.fieldByName("_NumTentativiChiamate").asInteger(), 9);
    EXPECT_EQ(dm.CDSet_ParVari.fieldByName("_AttesaRisposta").asInteger(), 6);
}

TEST_F(PhonesLink, FewerPhoneRowsLeaveTheirSlotsZero)
{
    ds::Dataset &phones = dm.CDSet_Phone;
    for (int n = 1; n <= 8; ++n)
        Set(phones, n, "_TelProg", true);
    // Rows are removed from the end, so phones 1 to 5 keep their record numbers and with them
    // their slots.
    while (phones.recordCount() > 5) {
        phones.last();
        phones.remove();
    }
    ASSERT_EQ(Run(31, true), TError::LOGINADMIN);
    // Five rows set bits 0 to 4, and the bits of the missing phones stay clear.
    EXPECT_EQ(panel.Part(31, 0)[12], 0x1F);
    Set(phones, 5, "_Tel", "99");
    ASSERT_EQ(Run(30, true), TError::LOGINADMIN);
    EXPECT_EQ(HexText(panel.Part(30, 1)), HexText(Image("39 39", 64, 0x00)));
}

TEST_F(PhonesLink, SystemEventsByExactTextAndUnknownBytes)
{
    ds::Dataset &events = dm.CDSet_Eventi_Sistema;
    ASSERT_EQ(events.recordCount(), 23);
    // Starts every cell from the text whose code is "-", so that each other byte in the image
    // comes from one of the Sets that follow.
    for (int e = 1; e <= 23; ++e)
        for (int k = 1; k <= 8; ++k)
            Set(events, e, QStringLiteral("_Tel%1").arg(k), "No configurdo");
    Set(events, 1, "_Tel1", "SMS");
    Set(events, 1, "_Tel2", "Call");
    Set(events, 9, "_Tel8", "Call + SMS");
    Set(events, 23, "_Tel3", "call + sms"); // another letter case: no item
    events.setRecNo(12);

    ASSERT_EQ(Run(32, true), TError::LOGINADMIN);
    // Each event has eight bytes, one per phone number, and eight events fill a part. SMS travels
    // as S, Call as V, Call + SMS as T.
    EXPECT_EQ(HexText(panel.Part(32, 0)), HexText(Image("53 56", 64, 0x2D)));
    std::vector<uint8_t> part1(64, 0x2D);
    // Event 9 opens part 1, so its eighth number is byte 7.
    part1[7] = 'T';
    EXPECT_EQ(HexText(panel.Part(32, 1)), HexText(part1));
    // Events 17..23; the slot of event 24 stays "-".
    EXPECT_EQ(HexText(panel.Part(32, 2)), HexText(std::vector<uint8_t>(64, 0x2D)));
    EXPECT_EQ(events.recNo(), 12);

    std::vector<uint8_t> part2(64, 0x2D);
    part2[6 * 8 + 0] = 'V';  // event 23, number 1
    part2[6 * 8 + 1] = 0x41; // no code: unchanged
    part2[7 * 8 + 0] = 'S';  // event 24: no row
    panel.SetPart(32, 2, part2);
    // A local value that differs from the "-" default shows that the unknown byte 0x41 really
    // leaves the field alone.
    Set(events, 23, "_Tel2", "SMS");
    // Set moved the cursor to 23, so it is put back before the read is checked for preserving it.
    events.setRecNo(12);
    ASSERT_EQ(Run(32, false), TError::LOGINADMIN);
    EXPECT_EQ(events.recNo(), 12);
    EXPECT_EQ(Get(events, 23, "_Tel1").toString(), "Call");
    EXPECT_EQ(Get(events, 23, "_Tel2").toString(), "SMS");
    EXPECT_EQ(Get(events, 1, "_Tel2").toString(), "Call");
    EXPECT_EQ(Get(events, 9, "_Tel8").toString(), "Call + SMS");
    // The text without a code went out as "-", so the read replaces it with the list's own
    // wording.
    EXPECT_EQ(Get(events, 23, "_Tel3").toString(), "No configurdo");
}

TEST_F(PhonesLink, SystemEventsWithFewerRows)
{
    ds::Dataset &events = dm.CDSet_Eventi_Sistema;
    while (events.recordCount() > 10) {
        events.last();
        events.remove();
    }
    Set(events, 10, "_Tel4", "Call");
    ASSERT_EQ(Run(32, true), TError::LOGINADMIN);
    // Event 10 is the second of part 1, so its fourth number is byte 8 + 3.
    EXPECT_EQ(panel.Part(32, 1)[8 + 3], 'V');
    EXPECT_EQ(HexText(panel.Part(32, 2)), HexText(std::vector<uint8_t>(64, 0x2D)));
    // The panel still sends slots for 24 events, and the ones without a row must be passed over
    // without failing the step.
    ASSERT_EQ(Run(32, false), TError::LOGINADMIN);
    EXPECT_EQ(Get(events, 10, "_Tel4").toString(), "Call");
}
