// The miscellaneous parameters section (29) over the panel emulator: the byte table both ways, the
// option tables, and the panel clock from an injected clock.
#include "emulator/hexbytes.h"
#include "emulator/linkfixture.h"
#include "link/sections/parameters.h"
#include "link/sections/sections.h"
#include "store/factorydefaults.h"
#include "store/picklists.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

using namespace lnk;
using emu::HexText;

namespace {

// Returns whatever a test last stored in when, so the clock bytes of a write are known exactly and
// do not depend on the time of the run.
class FixedClock : public PanelClock
{
  public:
    QDateTime when;
    QDateTime Now() const override { return when; }
};

// Drives the section through the link instead of calling its codec directly: Set and Get work on
// the first row of CDSet_ParVari, and Written sends that row and returns what the panel then
// holds.
class ParametersLink : public emu::SectionLinkFixture
{
  protected:
    void SetUp() override
    {
        StartSections(PanelModelLT560, [this](CodecRegistry &r) { RegisterSections(r, dm); });
        // The 700 ms are there to show that the fraction is dropped: the seconds byte must come
        // out as 9, not rounded up to 10.
        clock.when = QDateTime(QDate(2018, 6, 27), QTime(14, 5, 9, 700));
        link.codec().SetPanelClock(&clock);
    }
    // The codec keeps a plain pointer to clock. This class's members are destroyed before those of
    // its base, so the pointer is cleared while the clock still exists.
    void TearDown() override { link.codec().SetPanelClock(nullptr); }

    void Set(const char *field, const QVariant &value)
    {
        ds::Dataset &d = dm.CDSet_ParVari;
        d.first();
        d.edit();
        d.fieldByName(QString::fromLatin1(field)).setValue(value);
        d.post();
    }
    QVariant Get(const char *field)
    {
        dm.CDSet_ParVari.first();
        return dm.CDSet_ParVari.fieldByName(QString::fromLatin1(field)).value();
    }
    // Writes the section and returns the emulator's copy of part 0. The result is checked with
    // EXPECT because the fatal gtest assertions can only be used in functions returning void.
    std::vector<uint8_t> Written()
    {
        EXPECT_EQ(link.codec().LogIn(parameters::kParametersStep, 0, true), TError::LOGINADMIN);
        return panel.Part(parameters::kParametersStep, 0);
    }

    FixedClock clock;
};

} // namespace

TEST_F(ParametersLink, ReadTakesEveryKindOfByte)
{
    std::vector<uint8_t> image(64, 0x00);
    image[1] = 200;  // _PausaSirena
    image[4] = 0x02; // any non-zero byte is true
    image[6] = 1;
    image[7] = 0xFF;
    image[41] = 20;
    // Bit k-1 stands for partition k: 0x81 has bits 0 and 7 set, so the loop below expects
    // partitions 1 and 8. The remote mask 0x02 in the next byte gives partition 2 alone.
    image[42] = 0x81;
    image[43] = 0x02;
    image[48] = 33;
    image[54] = 1;
    for (int b = 29; b <= 35; ++b)
        image[std::size_t(b)] = 0x77; // the clock is never read
    panel.SetPart(29, 0, image);

    ASSERT_EQ(link.codec().LogIn(29, 0, false), TError::LOGINADMIN);
    EXPECT_EQ(Get("_PausaSirena").toInt(), 200);
    EXPECT_TRUE(Get("_TampeCentrale").toBool());
    EXPECT_FALSE(Get("_TamperLinea").toBool());
    EXPECT_EQ(Get("_TipoTamperLinea").toString(), LineTamperTypeTexts().at(1));
    EXPECT_EQ(Get("_TestInVita").toInt(), 255);
    EXPECT_EQ(Get("_Sqk_Time").toString(), "2 Sec.");
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(Get(QStringLiteral("_Sqk_Local_Pz%1").arg(k).toLatin1().constData()).toBool(),
                  k == 1 || k == 8)
            << k;
        EXPECT_EQ(Get(QStringLiteral("_Sqk_Remote_Pz%1").arg(k).toLatin1().constData()).toBool(), k == 2)
            << k;
    }
    EXPECT_EQ(Get("_LifeTesMin").toInt(), 33);
    EXPECT_TRUE(Get("_MemSonora").toBool());

    // Written back: Booleans as 1, the clock from the injected clock (a Wednesday), milliseconds
    // dropped, the unused bytes 0.
    std::vector<uint8_t> expected = image;
    // The 0x02 that was read as true does not come back as 2, because the field kept only the
    // truth value.
    expected[4] = 0x01;
    // The weekday counts from Sunday as 0, which makes a Wednesday 3. Day and month follow as
    // plain numbers, and the year goes as its distance from 2000, here 18.
    expected[29] = 3;
    expected[30] = 27;
    expected[31] = 6;
    expected[32] = 18;
    expected[33] = 14;
    expected[34] = 5;
    expected[35] = 9;
    const auto written = Written();
    ASSERT_EQ(written.size(), 64u);
    // Fields the image left 0 go back as 0 too, apart from the defaults the new installation holds
    // in the bytes the image did not set: compare the bytes the image set.
    for (int b : {1, 4, 6, 7, 29, 30, 31, 32, 33, 34, 35, 41, 42, 43, 48, 54})
        EXPECT_EQ(written[std::size_t(b)], expected[std::size_t(b)]) << "byte " << b;
    EXPECT_EQ(written[0], 0);
    for (int b = 55; b < 64; ++b)
        EXPECT_EQ(written[std::size_t(b)], 0) << "byte " << b;
}

// Covers what happens to values that do not fit their byte or their table, next to ordinary ones.
// Each checked offset belongs to one of the fields set here.
TEST_F(ParametersLink, WriteCodesIntegersOptionsAndMasks)
{
    // 256 is 0x100, and only its low eight bits go out, so byte 7 is expected to be 0. Integers
    // wrap here, unlike the year of the clock, which is held at 255.
    Set("_TestInVita", 256);
    Set("_TempoSirena", 7);
    Set("_BLKGSM", true);
    // Partition 3 is bit 2, giving 0x04 in byte 42, and partition 8 of the remote mask is bit 7,
    // giving 0x80 in byte 43.
    Set("_Sqk_Local_Pz3", true);
    Set("_Sqk_Remote_Pz8", true);
    Set("_Sqk_Time", "no such time"); // a text in no table goes as the first code
    Set("_TipoTamperLinea", LineTamperTypeTexts().at(1));
    const auto written = Written();
    EXPECT_EQ(written[7], 0x00);
    EXPECT_EQ(written[2], 7);
    EXPECT_EQ(written[26], 1);
    EXPECT_EQ(written[42], 0x04);
    EXPECT_EQ(written[43], 0x80);
    EXPECT_EQ(written[41], 0x00);
    EXPECT_EQ(written[6], 0x01);
}

// The seven bytes are weekday, day, month, year, hour, minute and second. For 27 June 2018,
// 14:05:09 that is 3, 27, 6, 18, 14, 5, 9, or 03 1B 06 12 0E 05 09. The year is limited at both
// ends: 1999 gives 0 and 2300, which would be 300, gives FF.
TEST_F(ParametersLink, ClockBytesForChosenDates)
{
    struct Case
    {
        QDateTime when;
        const char *bytes;
    };
    const Case cases[] = {
        {QDateTime(QDate(2018, 6, 27), QTime(14, 5, 9)), "03 1B 06 12 0E 05 09"},
        {QDateTime(QDate(2024, 3, 31), QTime(0, 0, 0)), "00 1F 03 18 00 00 00"}, // a Sunday
        {QDateTime(QDate(2023, 12, 30), QTime(23, 59, 59)), "06 1E 0C 17 17 3B 3B"},
        {QDateTime(QDate(1999, 1, 1), QTime(1, 2, 3)), "05 01 01 00 01 02 03"}, // before 2001: 0
        {QDateTime(QDate(2300, 1, 1), QTime(1, 2, 3)), "01 01 01 FF 01 02 03"}, // kept to one byte
    };
    for (const Case &c : cases) {
        clock.when = c.when;
        const auto written = Written();
        EXPECT_EQ(HexText(std::span(written).subspan(29, 7)), c.bytes) << c.when.toString().toStdString();
    }
}

// Bytes are applied in rising offset order until one is rejected. Here bytes 1 and 40 have reached
// their fields when byte 41 fails, while byte 44 is not reached, so its 12 must not appear.
TEST_F(ParametersLink, OptionBytePastItsTableFailsWithTheLowerOffsetsPosted)
{
    // A known text other than the first table entry, so that a field left alone can be told from
    // one reset to code 0.
    Set("_Sqk_Time", "1 Sec.");
    std::vector<uint8_t> image(64, 0x00);
    image[1] = 9;
    image[6] = 0;
    image[40] = 77;
    image[41] = 21; // one past "2 Sec."
    image[44] = 12;
    panel.SetPart(29, 0, image);

    EXPECT_EQ(link.codec().LogIn(29, 0, false), TError::DATACORRUPT);
    // The failure must not leave the dataset in edit state or with its controls disabled; the
    // values already taken are posted, as the next two checks show.
    EXPECT_EQ(dm.CDSet_ParVari.state(), ds::DatasetState::Browse);
    EXPECT_FALSE(dm.CDSet_ParVari.controlsDisabled());
    EXPECT_EQ(Get("_PausaSirena").toInt(), 9);
    EXPECT_EQ(Get("_RicaricaBatteria").toInt(), 77);
    EXPECT_EQ(Get("_Sqk_Time").toString(), "1 Sec.");
    EXPECT_NE(Get("_LifeTestHourStart").toInt(), 12);

    // Byte 41 gets a valid code again so that the second failure can only come from byte 6. The
    // table's count is one more than its last index, the smallest code that must be refused.
    image[41] = 10;
    image[6] = uint8_t(LineTamperTypeTexts().count()); // the line-tamper table too
    panel.SetPart(29, 0, image);
    EXPECT_EQ(link.codec().LogIn(29, 0, false), TError::DATACORRUPT);
}
