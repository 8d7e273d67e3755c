// The zone sections as codecs of the section frame, over the panel emulator's pseudo-terminal:
// what goes out on a write, when a read decodes, and what a failing read leaves behind.
#include "emulator/hexbytes.h"
#include "emulator/linkfixture.h"
#include "link/frame.h"
#include "link/scripts.h"
#include "link/sections/zones.h"
#include "link/sections/zonescodec.h"
#include "store/factorydefaults.h"
#include "store/picklists.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

using namespace lnk;
using emu::Hex;
using emu::HexText;
using emu::Image;

namespace {

// A new installation of the data module (64 zones and every default row) with the zone sections
// registered, talking to the emulator over the serial side.
class ZoneSectionLink : public emu::LinkFixture
{
  protected:
    void SetUp() override { Start(PanelModelLT560); }

    void Start(int model)
    {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<FactoryDefaults>(dir.path());
        dm.setFactoryDefaults(defaults.get());
        dm.AddDataSet(model);
        emu::LinkFixture::SetUp();
        if (model != PanelModelLT560) AddInstallation(model, QStringLiteral("123456"));
        zones::RegisterZoneSections(link.Registry(), dm);
        UseSerial();
    }

    // DATA of the last write request the panel received.
    std::vector<uint8_t> LastWriteData() const
    {
        const auto requests = panel.Requests();
        for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
            if (it->IsWrite()) return it->data;
        }
        return {};
    }

    int ZoneInt(int z, const char *field)
    {
        dm.CDSet_Ingressi.setRecNo(z);
        return dm.CDSet_Ingressi.fieldByName(QString::fromLatin1(field)).asInteger();
    }
    QString ZoneText(int z, const char *field)
    {
        dm.CDSet_Ingressi.setRecNo(z);
        return dm.CDSet_Ingressi.fieldByName(QString::fromLatin1(field)).asString();
    }

    QTemporaryDir dir;
    std::unique_ptr<FactoryDefaults> defaults;
};

class ZoneSectionLinkOtherModel : public ZoneSectionLink
{
  protected:
    void SetUp() override { Start(0); }
};

} // namespace

TEST_F(ZoneSectionLink, RegistersEveryZoneSectionWithItsGeometry)
{
    for (const zones::ZoneSection &s : zones::ZoneSectionTable()) {
        SectionCodec *codec = link.Registry().Find(s.step);
        ASSERT_NE(codec, nullptr) << s.step;
        EXPECT_EQ(codec->PartCount(), s.parts) << s.step;
        // The runner's table agrees on the part count.
        ASSERT_TRUE(StepTable(s.step).has_value());
        EXPECT_EQ(StepTable(s.step)->parts, s.parts) << s.step;
        EXPECT_EQ(codec->PartLength(0), 64) << s.step;
    }
    EXPECT_EQ(zones::ZoneSectionTable().size(), 10u); // sections 3 to 12
}

TEST_F(ZoneSectionLink, WriteSendsTheRequestedPartWithTheWriteBit)
{
    dm.CDSet_Ingressi.setRecNo(2);
    dm.CDSet_Ingressi.edit();
    dm.CDSet_Ingressi.fieldByName("_TipoChiamataTel8").setString("Call");
    dm.CDSet_Ingressi.post();

    ASSERT_EQ(link.codec().LogIn(7, 0, true), TError::LOGINADMIN);
    const auto requests = panel.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].command1, 0x80);
    EXPECT_EQ(requests[0].command2, 7);
    // Every zone of a new installation is "not configured" for every phone.
    EXPECT_EQ(HexText(requests[0].data),
              HexText(Image("2D 2D 2D 2D 2D 2D 2D 2D 2D 2D 2D 2D 2D 2D 2D 56", 64, 0x2D)));
    EXPECT_EQ(HexText(requests[0].raw), HexText(BuildFrame(requests[0].data, 7, 0, true)));

    ASSERT_EQ(link.codec().LogIn(7, 5, true), TError::LOGINADMIN);
    EXPECT_EQ(panel.Requests().back().command1, 0x85);
    EXPECT_EQ(HexText(LastWriteData()), HexText(Image("", 64, 0x2D)));
}

TEST_F(ZoneSectionLink, WriteOfOptionBitsIsSixtyFourBytesOnTheLt560)
{
    ASSERT_EQ(link.codec().LogIn(11, 0, true), TError::LOGINADMIN);
    EXPECT_EQ(LastWriteData().size(), 64u);
    EXPECT_EQ(HexText(LastWriteData()), HexText(Image("", 64, 0x00))); // new zones: every option off, N.C.
}

TEST_F(ZoneSectionLinkOtherModel, WriteOfOptionBitsIsThirtyTwoBytesForModelZero)
{
    ASSERT_EQ(dm.GetSystemType(), 0);
    dm.CDSet_Ingressi.setRecNo(9);
    dm.CDSet_Ingressi.edit();
    dm.CDSet_Ingressi.fieldByName("_AutoEx").setBoolean(true);
    dm.CDSet_Ingressi.fieldByName("_Reinclusion").setBoolean(true);
    dm.CDSet_Ingressi.fieldByName("_TipoNc").setString("N.O.");
    dm.CDSet_Ingressi.post();

    ASSERT_EQ(link.codec().LogIn(11, 0, true), TError::LOGINADMIN);
    const std::vector<uint8_t> data = LastWriteData();
    EXPECT_EQ(HexText(data), HexText(Image("00 00 00 00 00 00 00 00 "
                                           "00 00 00 00 00 00 00 00 "
                                           "00 00 00 00 00 00 00 00 "
                                           "00 01",
                                           32, 0x00)));
    EXPECT_EQ(panel.Requests().back().raw[kOffLength], 32);
}

TEST_F(ZoneSectionLink, GatheredSectionDecodesOnlyWhenTheLastPartArrives)
{
    for (int part = 0; part < 8; ++part)
        panel.SetPart(7, part,
                      Image(part == 0 ? "53 53 53 53 53 53 53 53" : "", 64, part == 7 ? 0x54 : 0x56));
    const QString none = PhoneNotifyList().at(0);

    for (int part = 0; part < 7; ++part) {
        ASSERT_EQ(link.codec().LogIn(7, uint8_t(part), false), TError::LOGINADMIN) << part;
        EXPECT_EQ(ZoneText(1, "_TipoChiamataTel1"), none) << part;
    }
    ASSERT_EQ(link.codec().LogIn(7, 7, false), TError::LOGINADMIN);
    EXPECT_EQ(ZoneText(1, "_TipoChiamataTel1"), "SMS");
    EXPECT_EQ(ZoneText(1, "_TipoChiamataTel8"), "SMS");
    EXPECT_EQ(ZoneText(2, "_TipoChiamataTel1"), "Call");
    EXPECT_EQ(ZoneText(56, "_TipoChiamataTel8"), "Call");
    EXPECT_EQ(ZoneText(57, "_TipoChiamataTel1"), "Call + SMS");
    EXPECT_EQ(ZoneText(64, "_TipoChiamataTel8"), "Call + SMS");
}

TEST_F(ZoneSectionLink, OnePartSectionDecodesAtOnce)
{
    panel.SetPart(12, 0, Image("05 06", 64, 0x09));
    ASSERT_EQ(link.codec().LogIn(12, 0, false), TError::LOGINADMIN);
    EXPECT_EQ(ZoneInt(1, "_ImpulsiIngresso"), 5);
    EXPECT_EQ(ZoneInt(2, "_ImpulsiIngresso"), 6);
    EXPECT_EQ(ZoneInt(64, "_ImpulsiIngresso"), 9);
}

TEST_F(ZoneSectionLink, FailureOnTheThirdRecordKeepsTheFirstTwoAndRestoresTheDatasets)
{
    panel.SetPart(10, 0, Image("0A 0B 0C 0D", 64, 0x0E));
    ds::Dataset &z = dm.CDSet_Ingressi;
    z.setRecNo(5);
    int refreshes = 0;
    const int token = z.subscribe([&](const ds::DatasetEvent &e) {
        if (e.kind == ds::DatasetEventKind::Reset) ++refreshes;
    });
    z.beforePost = [](ds::Dataset &d) {
        if (d.fieldByName("_ID").asInteger() == 3)
            throw ds::DatasetError(QStringLiteral("'x' is not a valid integer value"));
    };

    EXPECT_EQ(link.codec().LogIn(10, 0, false), TError::DATACORRUPT);
    z.beforePost = nullptr;
    z.unsubscribe(token);

    EXPECT_EQ(z.state(), ds::DatasetState::Browse);
    EXPECT_FALSE(z.controlsDisabled());
    EXPECT_GE(refreshes, 1); // the views were refreshed when the controls came back
    EXPECT_EQ(z.recNo(), 5);
    EXPECT_EQ(ZoneInt(1, "_TimeInIngresso"), 10);
    EXPECT_EQ(ZoneInt(2, "_TimeInIngresso"), 11);
    EXPECT_EQ(ZoneInt(3, "_TimeInIngresso"), 30); // the new installation's entry time
    EXPECT_EQ(ZoneInt(4, "_TimeInIngresso"), 30);
}

TEST_F(ZoneSectionLink, FailedReadsChangeNothing)
{
    for (int part = 0; part < 2; ++part)
        panel.SetPart(5, part, Image("FF FF FF FF", 64, 0xFF));
    // A status reply carries no zone data.
    panel.Inject({emu::FaultKind::Status, 3, 1, 0x00});
    panel.SetPart(3, 0, Image("02", 64, 0x02));
    EXPECT_EQ(link.codec().LogIn(3, 0, false), TError::DATACORRUPT);
    EXPECT_EQ(ZoneText(1, "_TipoIngresso"), "No configurada");

    // A gathered section whose last part does not come decodes nothing.
    ASSERT_EQ(link.codec().LogIn(5, 0, false), TError::LOGINADMIN);
    panel.Inject({emu::FaultKind::Silence, 5, 1});
    EXPECT_EQ(link.codec().LogIn(5, 1, false), TError::REPLY);
    dm.CDSet_Ingressi.setRecNo(1);
    EXPECT_FALSE(dm.CDSet_Ingressi.fieldByName("_Pz1").asBoolean());

    // A part index outside the section is refused without an exchange.
    panel.ClearRequests();
    EXPECT_EQ(link.codec().LogIn(3, 1, true), TError::DATACORRUPT);
    EXPECT_TRUE(panel.Requests().empty());
}

TEST_F(ZoneSectionLink, OutputLinksTravelInThreePartsAndComeBack)
{
    const auto setLinks = [&](int o, const std::vector<int> &ids) {
        dm.CDSet_Uscite.setRecNo(o);
        for (int id : ids) {
            dm.CDSet_InLink.append();
            dm.CDSet_InLink.fieldByName("_ID").setInteger(id);
            dm.CDSet_InLink.post();
        }
    };
    const auto linksOf = [&](int o) {
        dm.CDSet_Uscite.setRecNo(o);
        std::vector<std::pair<int, QString>> out;
        for (dm.CDSet_InLink.first(); !dm.CDSet_InLink.eof(); dm.CDSet_InLink.next())
            out.emplace_back(dm.CDSet_InLink.fieldByName("_ID").asInteger(),
                             dm.CDSet_InLink.fieldByName("_Nome").asString());
        return out;
    };
    setLinks(1, {1, 64});
    setLinks(10, {8, 9});
    dm.CDSet_Uscite.setRecNo(3);

    for (int part = 0; part < 3; ++part)
        ASSERT_EQ(link.codec().LogIn(6, uint8_t(part), true), TError::LOGINADMIN) << part;
    EXPECT_EQ(HexText(panel.Part(6, 0)), HexText(Image("01 00 00 00 00 00 00 80", 64, 0x00)));
    EXPECT_EQ(HexText(panel.Part(6, 1)), HexText(Image("00 00 00 00 00 00 00 00 80 01", 64, 0x00)));
    EXPECT_EQ(HexText(panel.Part(6, 2)), HexText(Image("", 64, 0x00)));

    // The panel's image read back: the links are rebuilt with the zones' names.
    setLinks(5, {7});
    for (int part = 0; part < 3; ++part)
        ASSERT_EQ(link.codec().LogIn(6, uint8_t(part), false), TError::LOGINADMIN) << part;
    EXPECT_EQ(dm.CDSet_Uscite.recNo(), 5); // where the test left it, restored by the frame
    using Links = std::vector<std::pair<int, QString>>;
    EXPECT_EQ(linksOf(1), (Links{{1, ZoneText(1, "_Nome")}, {64, ZoneText(64, "_Nome")}}));
    EXPECT_EQ(linksOf(10), (Links{{8, ZoneText(8, "_Nome")}, {9, ZoneText(9, "_Nome")}}));
    EXPECT_EQ(linksOf(5), Links{});
}

// A reply that comes too late for part 0 arrives while part 1 is awaited: it is dropped and part
// 1's own reply is decoded.
TEST_F(ZoneSectionLink, LateReplyOfAnEarlierPartIsNeverTakenForTheNextOne)
{
    for (int part = 0; part < 8; ++part)
        panel.SetPart(7, part, Image("", 64, part == 0 ? 0x53 : 0x54)); // part 0 SMS, the others Call + SMS
    panel.Inject({emu::FaultKind::Hold, 7, 1, 0, 0, 4, false, -1, -1, 0});
    EXPECT_EQ(link.codec().LogIn(7, 0, false), TError::REPLY);
    EXPECT_EQ(link.codec().LogIn(7, 0, false), TError::LOGINADMIN); // the runner's retry
    // The held part-0 answer goes out just after the part-1 request, ahead of part 1's own reply.
    panel.SetRequestLog([this](const emu::Request &r) {
        if (r.Step() == 7 && r.Part() == 1) panel.ReleaseHeld();
    });
    panel.Inject({emu::FaultKind::LateReply, 7, 1, 0, 40, 4, false, -1, -1, 1});
    for (int part = 1; part < 8; ++part)
        ASSERT_EQ(link.codec().LogIn(7, uint8_t(part), false), TError::LOGINADMIN) << part;
    panel.SetRequestLog(nullptr);
    EXPECT_TRUE(panel.WaitAllDelivered(1000));
    EXPECT_EQ(ZoneText(8, "_TipoChiamataTel8"), "SMS");
    EXPECT_EQ(ZoneText(9, "_TipoChiamataTel1"), "Call + SMS");
    EXPECT_EQ(ZoneText(16, "_TipoChiamataTel8"), "Call + SMS");
}

// The panel's frame for step 3 arrives just after a step-9 request: it is not the sirens' reply.
TEST_F(ZoneSectionLink, FrameOfAnotherStepIsDropped)
{
    panel.SetPart(3, 0, Image("", 64, 0x49)); // 'I' would read as "Interna"
    panel.SetPart(9, 0, Image("", 64, 0x45)); // 'E' Externa
    panel.Inject({emu::FaultKind::StrayFirst, 9, 1, 0, 0, 4, false, 3, -1});
    ASSERT_EQ(link.codec().LogIn(9, 0, false), TError::LOGINADMIN);
    EXPECT_EQ(ZoneText(1, "_AttSirIngresso"), "Externa");
    EXPECT_EQ(ZoneText(64, "_AttSirIngresso"), "Externa");
}

namespace {

// Every value of every zone, as text.
QStringList ZoneValues(TDM &dm)
{
    QStringList values;
    auto cursor = dm.CDSet_Ingressi.clone();
    for (cursor->first(); !cursor->eof(); cursor->next())
        for (int f = 0; f < cursor->fieldCount(); ++f)
            values << cursor->field(f).asString();
    return values;
}

} // namespace

// Short and empty data replies, to one-part and to gathered sections, are retried like damaged
// replies and then end the transfer without an answer; no zone changes and nothing reports success.
TEST_F(ZoneSectionLink, ShortRepliesEndTheTransferWithTheZonesUnchanged)
{
    for (int part = 0; part < 8; ++part) {
        panel.SetPart(7, part, Image("", 64, 0x53));
        panel.SetPart(9, part, Image("", 64, 0x45));
    }
    const QStringList before = ZoneValues(dm);
    const struct
    {
        int step;
        int part;
        int keep;
    } cases[] = {{9, 0, 10}, {9, 0, 0}, {7, 0, 0}, {7, 7, 10}, {7, 3, 63}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + " part " + std::to_string(c.part) + " keeps " +
                     std::to_string(c.keep));
        panel.ClearFaults();
        panel.ClearRequests();
        panel.Inject({emu::FaultKind::ShortReply, c.step, -1, 0, 0, c.keep, false, -1, -1, c.part});
        view = emu::RecordingView();
        QSignalSpy finished(&link.Runner(), &TransferRunner::Finished);
        ASSERT_TRUE(link.RunTestStep(c.step, false));
        ASSERT_TRUE(finished.wait(20000));
        EXPECT_EQ(finished.first().at(0).toInt(), kEndNoAnswer); // as for a damaged reply
        EXPECT_FALSE(view.messages.contains(QString::fromUtf8("Operación exitosa")));
        EXPECT_EQ(view.allProgressLines.count("retry to send..."), 4);
        EXPECT_EQ(int(panel.Requests().size()), 1 + c.part + 4); // login, the good parts, four tries
        EXPECT_EQ(ZoneValues(dm), before);
    }
}

// The same fault through the runner, with the timing of the report: part 0 answered after the
// reply window (the runner retries it), part 1 answered late too, the stale part-0 frame arriving
// while part 1 is awaited. The transfer succeeds with every zone's own values.
TEST_F(ZoneSectionLink, LateRepliesThroughTheRunnerLeaveEveryZoneRight)
{
    for (int part = 0; part < 8; ++part)
        panel.SetPart(7, part, Image("", 64, part == 0 ? 0x53 : 0x54));
    panel.Inject({emu::FaultKind::LateReply, 7, 1, 0, 400, 4, false, -1, -1, 0}); // window 300 ms
    panel.Inject({emu::FaultKind::LateReply, 7, 1, 0, 100, 4, false, -1, -1, 1});
    QSignalSpy finished(&link.Runner(), &TransferRunner::Finished);
    ASSERT_TRUE(link.RunTestStep(7, false));
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(finished.first().at(0).toInt(), kStepEnd);
    EXPECT_EQ(view.allProgressLines.count("retry to send..."), 1);
    for (int z = 1; z <= 64; ++z) {
        const QString want = z <= 8 ? QStringLiteral("SMS") : QStringLiteral("Call + SMS");
        for (const char *field : {"_TipoChiamataTel1", "_TipoChiamataTel8"})
            ASSERT_EQ(ZoneText(z, field), want) << z << field;
    }
}
