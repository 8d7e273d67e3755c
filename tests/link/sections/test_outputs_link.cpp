// The output sections as codecs of the section frame, over the panel emulator's pseudo-terminal:
// the written frames, a read back into changed data, and what a failing step leaves behind.
#include "emulator/hexbytes.h"
#include "emulator/linkfixture.h"
#include "link/scripts.h"
#include "link/sections/outputs.h"
#include "store/factorydefaults.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

using namespace lnk;
using emu::HexText;
using emu::Image;

namespace {

using Links = std::vector<std::pair<int, QString>>;

// Runs the section codecs end to end: tests change the datasets in dm, drive link.codec() and then
// look at the bytes held by panel or at dm again. The row helpers find records by position, not by
// _ID, and leave the dataset on the record they used, so a test that checks the current record
// must set it after its last helper call.
class OutputSectionLink : public emu::SectionLinkFixture
{
  protected:
    void SetUp() override
    {
        // Transfer and the direct LogIn calls depend on this registration, which has to use the
        // same section table that the tests compare with.
        StartSections(PanelModelLT560, [](CodecRegistry &r) { outputs::RegisterOutputSections(r); });
    }

    static void Set(ds::Dataset &d, int recNo, const char *field, const QVariant &value)
    {
        d.setRecNo(recNo);
        d.edit();
        d.fieldByName(QString::fromLatin1(field)).setValue(value);
        d.post();
    }
    QVariant Output(int k, const char *field)
    {
        dm.CDSet_Uscite.setRecNo(k);
        return dm.CDSet_Uscite.fieldByName(QString::fromLatin1(field)).value();
    }

    // The link dataset shows only the rows of the owner's current record, so the owner is
    // positioned first; otherwise another owner's links would be replaced. _Nome is left unset, so
    // a name found later must have come from a read.
    static void SetLinks(ds::Dataset &owners, ds::Dataset &links, int recNo, const std::vector<int> &ids)
    {
        owners.setRecNo(recNo);
        while (!links.isEmpty()) {
            links.first();
            links.remove();
        }
        for (int id : ids) {
            links.append();
            links.fieldByName("_ID").setInteger(id);
            links.post();
        }
    }
    static Links LinksOf(ds::Dataset &owners, ds::Dataset &links, int recNo)
    {
        owners.setRecNo(recNo);
        Links out;
        for (links.first(); !links.eof(); links.next())
            out.emplace_back(links.fieldByName("_ID").asInteger(), links.fieldByName("_Nome").asString());
        return out;
    }
    QString Name(ds::Dataset &d, int recNo)
    {
        d.setRecNo(recNo);
        return d.fieldByName("_Nome").asString();
    }

    // Every part of the section, in the given direction; the step results.
    std::vector<TError> Transfer(int step, bool write)
    {
        std::vector<TError> results;
        // Parts go in ascending order because sections 17 and 18 only store their early parts and
        // decode when the last one arrives. The step must be in the section table, since the
        // pointer is used unchecked.
        for (int part = 0; part < outputs::FindOutputSection(step)->parts; ++part)
            results.push_back(link.codec().LogIn(step, uint8_t(part), write));
        return results;
    }
};

} // namespace

// The same geometry is held by the codec, the step table and the emulated panel; a change to one
// of them has to be made in all.
TEST_F(OutputSectionLink, RegistersEveryOutputSectionWithItsGeometry)
{
    for (const outputs::OutputSection &s : outputs::OutputSectionTable()) {
        SectionCodec *codec = link.Registry().Find(s.step);
        ASSERT_NE(codec, nullptr) << s.step;
        EXPECT_EQ(codec->PartCount(), s.parts) << s.step;
        EXPECT_EQ(codec->PartLength(0), s.partLength) << s.step;
        ASSERT_TRUE(StepTable(s.step).has_value());
        EXPECT_EQ(StepTable(s.step)->parts, s.parts) << s.step;
        EXPECT_EQ(panel.PartLength(s.step), s.partLength) << s.step;
    }
}

// The panel keeps what the write pass sent and returns it in the read pass, so the values set at
// the start are also those expected at the end.
TEST_F(OutputSectionLink, WritesGoOutWholeAndReadsRebuildTheLinks)
{
    ds::Dataset &o = dm.CDSet_Uscite;
    Set(o, 1, "_FunzioneUscita", "Pilot");
    Set(o, 1, "_PulseDuration", "01:02:05");
    Set(o, 2, "_IMsg2", 5);
    // Two different non-zero bytes make the byte order visible: 0x0102 must travel as 01 02.
    Set(o, 10, "_IMsg1", 0x0102);
    SetLinks(o, dm.CDSet_UserLink, 1, {1, 64});
    SetLinks(o, dm.CDSet_UserLink, 9, {2});
    SetLinks(dm.CDSet_Parziali, dm.CDSet_Zone, 1, {1, 2});
    SetLinks(dm.CDSet_Parziali, dm.CDSet_Zone, 2, {});
    SetLinks(dm.CDSet_Parziali, dm.CDSet_Zone, 3, {64});
    SetLinks(dm.CDSet_Parziali, dm.CDSet_Zone, 4, {});
    Set(dm.CDSet_Ingressi, 2, "_Msg1", "PUERTA");
    o.setRecNo(3);

    for (int step = 13; step <= 19; ++step)
        for (TError r : Transfer(step, true))
            ASSERT_EQ(r, TError::LOGINADMIN) << step;
    for (const emu::Request &r : panel.Requests())
        EXPECT_EQ(int(r.data.size()), outputs::FindOutputSection(r.Step())->partLength) << r.Step();
    EXPECT_EQ(HexText(panel.Part(13, 0)).substr(0, 8), "50 2D 2D");
    // 01:02:05 is 3725 seconds, or 0x0E8D, sent low byte first.
    EXPECT_EQ(HexText(panel.Part(14, 0)).substr(0, 5), "8D 0E");
    // Each output takes eight bytes, four numbers of two bytes. Output 2 starts at byte 8, so its
    // second number fills bytes 10 and 11.
    EXPECT_EQ(HexText(panel.Part(17, 0)), HexText(Image("00 00 00 00 00 00 00 00 00 00 00 05", 64, 0)));
    EXPECT_EQ(HexText(panel.Part(17, 1)), HexText(Image("00 00 00 00 00 00 00 00 01 02", 64, 0)));
    // User n is bit (n - 1) % 8 of byte (n - 1) / 8: user 1 gives 01 in byte 0, user 64 gives 80
    // in byte 7.
    EXPECT_EQ(HexText(panel.Part(18, 0)), HexText(Image("01 00 00 00 00 00 00 80", 64, 0)));
    // A part holds eight outputs, so output 9 opens part 1; user 2 is bit 1, hence 02.
    EXPECT_EQ(HexText(panel.Part(18, 1)), HexText(Image("02", 64, 0)));
    EXPECT_EQ(HexText(panel.Part(18, 2)), HexText(Image("", 64, 0)));
    EXPECT_EQ(HexText(panel.Part(19, 0)), HexText(Image("03 00 00 00 00 00 00 00 "
                                                        "00 00 00 00 00 00 00 00 "
                                                        "00 00 00 00 00 00 00 80",
                                                        64, 0)));
    EXPECT_EQ(o.recNo(), 3); // every step put the outputs back where they were

    // Local changes that the read takes back.
    Set(o, 1, "_FunzioneUscita", "Alarma");
    Set(o, 1, "_PulseDuration", "00:00:00");
    Set(o, 10, "_IMsg1", 0);
    SetLinks(o, dm.CDSet_UserLink, 1, {});
    // Output 5 was written without links, so the read must remove this one as well as restore
    // those of output 1.
    SetLinks(o, dm.CDSet_UserLink, 5, {3});
    SetLinks(dm.CDSet_Parziali, dm.CDSet_Zone, 4, {7});
    for (int step = 13; step <= 19; ++step)
        for (TError r : Transfer(step, false))
            ASSERT_EQ(r, TError::LOGINADMIN) << step;

    EXPECT_EQ(Output(1, "_FunzioneUscita").toString(), "Pilot");
    // This flag follows the function, so it shows that the rule ran again when the read put
    // "Pilot" back.
    EXPECT_TRUE(Output(1, "_EnableAssociaTelx").toBool());
    EXPECT_EQ(Output(1, "_PulseDuration").toString(), "01:02:05");
    EXPECT_EQ(Output(10, "_IMsg1").toInt(), 0x0102);
    EXPECT_EQ(LinksOf(o, dm.CDSet_UserLink, 1),
              (Links{{1, Name(dm.CDSet_Utenti, 1)}, {64, Name(dm.CDSet_Utenti, 64)}}));
    EXPECT_EQ(LinksOf(o, dm.CDSet_UserLink, 9), (Links{{2, Name(dm.CDSet_Utenti, 2)}}));
    EXPECT_EQ(LinksOf(o, dm.CDSet_UserLink, 5), Links{});
    // Builds the expected link text: the zone's name and its four words with one blank between
    // them, empty words included, so trailing blanks count. It does not cut at the 128 characters
    // the link field holds, so it suits short texts only.
    const auto zoneText = [&](int z) {
        dm.CDSet_Ingressi.setRecNo(z);
        QStringList pieces{dm.CDSet_Ingressi.fieldByName("_Nome").asString()};
        for (int j = 1; j <= 4; ++j)
            pieces << dm.CDSet_Ingressi.fieldByName(QStringLiteral("_Msg%1").arg(j)).asString();
        return pieces.join(u' ');
    };
    EXPECT_EQ(LinksOf(dm.CDSet_Parziali, dm.CDSet_Zone, 1), (Links{{1, zoneText(1)}, {2, zoneText(2)}}));
    // Makes sure the comparison above covered a real word and not just blanks.
    EXPECT_TRUE(zoneText(2).contains("PUERTA"));
    EXPECT_EQ(LinksOf(dm.CDSet_Parziali, dm.CDSet_Zone, 3), (Links{{64, zoneText(64)}}));
    EXPECT_EQ(LinksOf(dm.CDSet_Parziali, dm.CDSet_Zone, 4), Links{});
}

TEST_F(OutputSectionLink, FailedStepsChangeNothing)
{
    ds::Dataset &o = dm.CDSet_Uscite;
    SetLinks(o, dm.CDSet_UserLink, 2, {3});
    // With all-zero parts a completed read would clear every link, so the link that remains on
    // output 2 proves that nothing was decoded.
    for (int part = 0; part < 3; ++part)
        panel.SetPart(18, part, Image("", 64, 0x00));
    // A status reply to the last part carries no data: the links stay.
    ASSERT_EQ(link.codec().LogIn(18, 0, false), TError::LOGINADMIN);
    ASSERT_EQ(link.codec().LogIn(18, 1, false), TError::LOGINADMIN);
    panel.Inject({emu::FaultKind::Status, 18, 1, 0x00});
    EXPECT_EQ(link.codec().LogIn(18, 2, false), TError::DATACORRUPT);
    EXPECT_EQ(LinksOf(o, dm.CDSet_UserLink, 2).size(), 1u);

    // A pulse piece that is no number fails the write before anything is sent.
    o.setRecNo(4);
    ds::Field &duration = o.fieldByName("_PulseDuration");
    // The pulse rule would rewrite this text as it is stored, so it is detached for the assignment
    // and put back afterwards.
    duration.setOnChange(nullptr);
    Set(o, 2, "_PulseDuration", "aa:00:00");
    duration.setOnChange([this](ds::Field &f) { dm.CDSet_Uscite_PulseChange(f); });
    // Set left the dataset on record 2; the write must start from record 4 for the position check
    // below to mean anything.
    o.setRecNo(4);
    panel.ClearRequests();
    // The encoder throws on "aa", and the codec reports that as DATACORRUPT.
    EXPECT_EQ(link.codec().LogIn(14, 0, true), TError::DATACORRUPT);
    EXPECT_TRUE(panel.Requests().empty());
    // Even when the encoder leaves by an exception, the position, browse state and enabled
    // controls must be as before the step.
    EXPECT_EQ(o.recNo(), 4);
    EXPECT_EQ(o.state(), ds::DatasetState::Browse);
    EXPECT_FALSE(o.controlsDisabled());
    // Section 15 does not read the pulse duration.
    Set(o, 2, "_PulseDelay", "00:00:05");
    // Record 2 still holds the bad duration here, so success shows that only the delay was parsed.
    EXPECT_EQ(link.codec().LogIn(15, 0, true), TError::LOGINADMIN);

    // A part outside the section is refused without an exchange.
    panel.ClearRequests();
    // Section 16 has a single part, number 0, so 1 is the first number out of range.
    EXPECT_EQ(link.codec().LogIn(16, 1, true), TError::DATACORRUPT);
    EXPECT_TRUE(panel.Requests().empty());
}
