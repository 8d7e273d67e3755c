// The live-status step over the panel emulator's pseudo-terminal: when the value reaches the sink,
// what a failing part leaves, the runner's panel-type check fed by the real decode, and a page
// transfer that now gets past the live status.
#include "emulator/hexbytes.h"
#include "emulator/linkfixture.h"
#include "emulator/livestatusimage.h"
#include "link/scripts.h"
#include "link/sections/livestatus.h"
#include "link/sections/sections.h"
#include "store/factorydefaults.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace lnk;
using emu::FaultKind;

namespace {

class RecordingSink : public LiveStatusSink
{
  public:
    void ShowLiveStatus(const LiveStatus &status) override { shown.push_back(status); }
    std::vector<LiveStatus> shown;
};

class LiveStatusLink : public emu::LinkFixture
{
  protected:
    void SetUp() override
    {
        emu::LinkFixture::SetUp();
        livestatus::RegisterLiveStatusSection(link.Registry());
        link.SetLiveStatusSink(&sink);
        description.activeZones = {1, 64};
        description.activeOutputs = {16};
        description.signalLevel = 7;
        description.batteryLevel = 5;
        description.lineTamper = true;
        description.slotStates[25] = 0x81;
        description.slotLevels[25] = 0xA9;
        emu::ServeLiveStatus(panel, description);
        UseSerial();
    }

    // Parts first..last read one by one; each must succeed.
    void ReadParts(int first, int last, bool rw = false)
    {
        for (int p = first; p <= last; ++p)
            ASSERT_EQ(link.codec().LogIn(kStepLiveStatus, uint8_t(p), rw), TError::LOGINADMIN)
                << "part " << p;
    }

    RecordingSink sink;
    emu::LiveStatusDescription description;
};

} // namespace

TEST_F(LiveStatusLink, OnlyTheSeventhPartReachesTheSinkAndTheWindow)
{
    for (int p = 0; p <= 5; ++p) {
        ASSERT_EQ(link.codec().LogIn(kStepLiveStatus, uint8_t(p), false), TError::LOGINADMIN);
        EXPECT_TRUE(sink.shown.empty()) << "part " << p;
    }
    EXPECT_TRUE(view.events.isEmpty());
    EXPECT_FALSE(link.State().LoggedIn);

    ASSERT_EQ(link.codec().LogIn(kStepLiveStatus, 6, false), TError::LOGINADMIN);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_TRUE(sink.shown[0] == livestatus::DecodeLiveStatus(emu::LiveStatusImage(description)));
    const LiveStatus &s = sink.shown[0];
    EXPECT_TRUE(s.Zones[0] && s.Zones[63] && !s.Zones[1]);
    EXPECT_TRUE(s.Outputs[15]);
    EXPECT_EQ(s.SignalPercent, 175);
    EXPECT_EQ(s.BatteryPercent, 100);
    EXPECT_TRUE(s.LineTamper);
    EXPECT_EQ(s.Operator, "MOVISTAR");
    EXPECT_EQ(s.Credit, "12.50");
    EXPECT_EQ(s.LED_DEVICE[0], (RadioLeds{true, false, true, false, false, false, false}));
    EXPECT_EQ(s.BARGRAF_BAT_DEVICE[0], 100);
    EXPECT_EQ(s.BARGRAF_SIG_DEVICE[0], 100);

    EXPECT_EQ(view.events,
              QStringList({"disable Exit", "status 0 CONECTADO", "repaint toolbar", "disable EventLogArea",
                           "disable ReadEventLog", "status 2 Ver. FW: 1.02 HW: 2.00"}));
    EXPECT_TRUE(link.State().LoggedIn);
    const TSystemType &type = link.State().SystemType;
    EXPECT_EQ(type.SystemSWver, "1.02");
    EXPECT_EQ(type.SystemHWver, "2.00");
    EXPECT_EQ(type.SystemName, QString());
    EXPECT_EQ(type.System, 8);
    EXPECT_EQ(type.SystemMod, uint8_t(SPECIAL_VER::WIRELESS_560));

    // Every part was the common one-byte read request.
    const auto requests = panel.Requests();
    ASSERT_EQ(requests.size(), 7u);
    for (int p = 0; p < 7; ++p) {
        EXPECT_EQ(emu::HexText(requests[std::size_t(p)].raw),
                  emu::HexText(BuildFrame(std::vector<uint8_t>{0x00}, 1, uint8_t(p), false)));
    }
    EXPECT_EQ(emu::HexText(requests[6].raw), "02 00 01 06 01 00 44 03");
}

TEST_F(LiveStatusLink, WriteDirectionStillReads)
{
    ReadParts(0, 6, true);
    EXPECT_EQ(sink.shown.size(), 1u);
    for (const emu::Request &r : panel.Requests())
        EXPECT_FALSE(r.IsWrite());
}

TEST_F(LiveStatusLink, PartBeyondTheImageIsRefusedUnsent)
{
    EXPECT_EQ(link.codec().LogIn(kStepLiveStatus, 7, false), TError::DATACORRUPT);
    EXPECT_EQ(link.codec().LogIn(kStepLiveStatus, 127, false), TError::DATACORRUPT);
    EXPECT_TRUE(panel.Requests().empty());
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(LiveStatusLink, FailedSeventhPartLeavesEverythingAsItWas)
{
    struct Case
    {
        const char *what;
        emu::Fault fault;
        TError result;
    };
    const Case cases[] = {
        {"silence", {FaultKind::Silence, 1}, TError::REPLY},
        {"bad checksum", {FaultKind::BadChecksum, 1}, TError::REPLY},
        {"cut reply", {FaultKind::CutReply, 1, 1, 0x83, 0, 20}, TError::REPLY},
        {"status accepted: no data", {FaultKind::Status, 1, 1, 0x00}, TError::DATACORRUPT},
        {"status user", {FaultKind::Status, 1, 1, 0x01}, TError::DATACORRUPT},
        {"status logged out", {FaultKind::Status, 1, 1, 0x80}, TError::DATACORRUPT},
        {"user at a keypad", {FaultKind::Status, 1, 1, 0x81}, TError::USER_KEYBOARD},
        {"remote management off", {FaultKind::Status, 1, 1, 0x82}, TError::TELENABLE},
        {"invalid packet", {FaultKind::Status, 1, 1, 0x83}, TError::DATACORRUPT},
    };
    link.exchange().SetTiming({60, 10});
    ReadParts(0, 5);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        view.events.clear();
        panel.Inject(c.fault);
        EXPECT_EQ(link.codec().LogIn(kStepLiveStatus, 6, false), c.result);
        EXPECT_TRUE(sink.shown.empty());
        EXPECT_FALSE(link.State().LoggedIn);
        EXPECT_EQ(link.State().SystemType.System, 0);
        EXPECT_FALSE(view.events.contains("status 0 CONECTADO"));
    }
    // A data reply shorter than the part is retried like a damaged one.
    panel.SetPartLength(kStepLiveStatus, 6, 63);
    EXPECT_EQ(link.codec().LogIn(kStepLiveStatus, 6, false), TError::REPLY);
    EXPECT_TRUE(sink.shown.empty());
    panel.SetPartLength(kStepLiveStatus, 6, 64);
    emu::ServeLiveStatus(panel, description);

    // The part read again completes the pass the earlier parts began.
    ReadParts(6, 6);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_TRUE(sink.shown[0] == livestatus::DecodeLiveStatus(emu::LiveStatusImage(description)));
}

TEST_F(LiveStatusLink, FailedEarlierPartDecodesNothing)
{
    panel.Inject({FaultKind::Status, 1, 1, 0x81});
    EXPECT_EQ(link.codec().LogIn(kStepLiveStatus, 0, false), TError::USER_KEYBOARD);
    ReadParts(1, 5);
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_TRUE(view.events.isEmpty());
}

// The runner's check of the panel type, fed by what the panel reports: script 100 once.
TEST_F(LiveStatusLink, PanelTypeCheckTable)
{
    struct Case
    {
        int typeId; // reported
        int model;  // of the open installation
        int answer; // -1 no question, 0 No, 1 Yes
        int end;
        const char *panel3;
    };
    const Case cases[] = {
        {8, 8, -1, kStepEnd, ""},
        {8, 0, 0, kEndTimeout, ""},
        {8, 0, 1, kStepEnd, ""},
        {0, 8, 0, kEndTimeout, "No aplica"},
        {0, 8, 1, kStepEnd, "No aplica"},
        {0, 0, -1, kStepEnd, "No aplica"},
        {1, 8, 0, kEndTimeout, "MODEL LT560"},
        {1, 8, 1, kStepEnd, "MODEL LT560"},
        {1, 1, -1, kStepEnd, "MODEL LT560"},
        {9, 8, -1, kStepEnd, ""},
        {9, 0, -1, kStepEnd, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "panel " << c.typeId << " installation " << c.model << " answer " << c.answer);
        description.typeId = c.typeId;
        emu::ServeLiveStatus(panel, description);
        AddInstallation(c.model, QStringLiteral("123456"));
        view = emu::RecordingView();
        sink.shown.clear();
        if (c.answer >= 0) view.answers.push_back(c.answer == 1);
        EXPECT_EQ(Run(kCmdLiveStatus), c.end);
        EXPECT_EQ(view.questions.size(), c.answer >= 0 ? 1 : 0);
        EXPECT_EQ(view.status[4], QStringLiteral("ID:%1").arg(c.typeId));
        EXPECT_EQ(view.status[3], QString::fromUtf8(c.panel3));
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].System, c.typeId);
    }
}

TEST_F(LiveStatusLink, MonitorModeReadsAgainUntilSwitchedOff)
{
    view.liveChecked = true;
    QSignalSpy finished(&link.Runner(), &TransferRunner::Finished);
    ASSERT_TRUE(link.RecicleCommand(kCmdLiveStatus, false));
    QElapsedTimer t;
    t.start();
    while (sink.shown.size() < 3 && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_GE(sink.shown.size(), 3u);
    EXPECT_TRUE(finished.isEmpty());
    view.liveChecked = false;
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.first().at(0).toInt(), kStepEnd);
    EXPECT_EQ(panel.Requests().size() % 7, 0u); // whole passes only
}

namespace {

// A new LT560 installation with every section the link has, served by an emulator that takes its
// geometry from the same registry.
class PageTransfer : public emu::SectionLinkFixture
{
  protected:
    void SetUp() override
    {
        StartSections(PanelModelLT560, [this](CodecRegistry &r) { RegisterSections(r, dm); });
    }
};

} // namespace

// The zones page (command 1) read, then written: the login, the live status and every step of the
// script that has a codec run in order; the first step without one ends the transfer with that
// step's failure end. When this was written that was step 40 (the older radio devices' links,
// "Configuración: Dispositivo radio asociado"): steps 2..12 run, then 40 ends the transfer with
// "El panel no responde!!!" (end 254) and nothing of it is sent.
TEST_F(PageTransfer, ZonesPageRunsEveryBuiltStepAndEndsAtTheFirstMissingOne)
{
    const std::vector<uint8_t> script = *TransferScript(1, link.State());
    std::size_t i = 2;          // after the login and the live status
    std::size_t built = 0;      // parts exchanged on a read
    std::size_t builtWrite = 0; // on a write (a step whose write makes no exchange sends nothing)
    while (i < script.size() && script[i] != kStepEnd && link.Registry().Find(script[i])) {
        built += std::size_t(StepTable(script[i])->parts);
        if (link.Registry().Find(script[i])->WriteExchanges())
            builtWrite += std::size_t(StepTable(script[i])->parts);
        ++i;
    }
    const bool complete = script[i] == kStepEnd;
    const int missing = complete ? kStepEnd : script[i];
    SCOPED_TRACE(testing::Message() << "first step of the zones script without a codec: " << missing);
    const int end = complete ? kStepEnd : StepTable(missing)->failureEnd;

    for (const bool write : {false, true}) {
        SCOPED_TRACE(write ? "write" : "read");
        panel.ClearRequests();
        view = emu::RecordingView();
        EXPECT_EQ(Run(1, write), end);
        if (complete)
            EXPECT_EQ(view.messages, QStringList{EndStepText(kStepEnd, false)});
        else
            EXPECT_EQ(view.warnings, QStringList{EndStepText(end, false)});
        EXPECT_EQ(view.status[4], "ID:8");
        EXPECT_TRUE(view.questions.isEmpty());

        const auto requests = panel.Requests();
        ASSERT_EQ(requests.size(), 1 + 7 + (write ? builtWrite : built));
        EXPECT_EQ(requests[0].Step(), 0);
        for (std::size_t r = 1; r <= 7; ++r) {
            EXPECT_EQ(requests[r].Step(), 1);
            EXPECT_EQ(requests[r].Part(), int(r - 1));
            EXPECT_FALSE(requests[r].IsWrite());
        }
        for (std::size_t r = 8; r < requests.size(); ++r) {
            EXPECT_EQ(requests[r].IsWrite(), write);
            EXPECT_NE(requests[r].Step(), missing);
        }
    }
}

// Every page's transfer (the page codes of the main window's "Actualizar" and "Aplicar"), written and
// then read back for a new LT560 installation: each runs every step of its script to the end.
TEST_F(PageTransfer, EveryPageScriptWritesAndReadsToTheEnd)
{
    for (const int code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 17, 18, 19}) {
        for (const bool write : {true, false}) {
            SCOPED_TRACE(testing::Message() << "page code " << code << (write ? " write" : " read"));
            view = emu::RecordingView();
            EXPECT_EQ(Run(code, write), kStepEnd);
            EXPECT_EQ(view.messages, QStringList{EndStepText(kStepEnd, false)});
            EXPECT_TRUE(view.warnings.isEmpty()) << view.warnings.join(QLatin1Char('|')).toStdString();
        }
    }
}

// Write everything (command 104), then read everything (103) back, for a new LT560 installation: every
// step of both scripts has its codec, so both run to the end.
TEST_F(PageTransfer, WriteEverythingThenReadEverythingRunToTheEnd)
{
    for (const auto &[code, write] : {std::pair{104, true}, std::pair{103, false}}) {
        SCOPED_TRACE(code);
        view = emu::RecordingView();
        EXPECT_EQ(Run(code, write), kStepEnd);
        EXPECT_EQ(view.messages, QStringList{EndStepText(kStepEnd, false)});
        EXPECT_TRUE(view.warnings.isEmpty()) << view.warnings.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(view.questions.isEmpty());
    }
}
