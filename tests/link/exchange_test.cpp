#include "emulator/hexbytes.h"
#include "emulator/loopbackcloud.h"
#include "emulator/panelemulator.h"
#include "emulator/recordingtrace.h"
#include "link/exchange.h"
#include "link/frame.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <atomic>

using namespace lnk;
using emu::FaultKind;

namespace {

class ExchangeTest : public ::testing::Test
{
  protected:
    explicit ExchangeTest(platform::Clock *clock = nullptr) : exchange(state, settings, clock) {}

    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(panel.Start(&error)) << error;
        exchange.SetTiming({5000, 10});
        exchange.SetMemo([this](const QString &line) { memo << line; });
        exchange.SetCloud(&cloud);
    }
    void UseSerial()
    {
        settings.SetLinkChoice(panel.SlavePath());
        ASSERT_EQ(exchange.OpenSerial(), QString());
    }
    void UseCloud() { settings.SetLinkChoice(LinkSettings::kCloudChoice); }

    TError Read(int step, int part = 0)
    {
        const uint8_t request[] = {0x00};
        return exchange.ErrorSendData(static_cast<uint16_t>(step), static_cast<uint8_t>(part), request,
                                      false);
    }
    TError Login(const char *code)
    {
        std::vector<uint8_t> data(6, 0);
        for (int i = 0; code[i] && i < 6; ++i)
            data[i] = static_cast<uint8_t>(code[i]);
        return exchange.ErrorSendData(0, 0, data, false);
    }

    emu::PanelEmulator panel;
    emu::LoopbackCloud cloud{panel};
    LinkState state;
    LinkSettings settings;
    Exchange exchange;
    QStringList memo;
};

struct Outcome
{
    const char *what;
    emu::Fault fault;
    bool faulty;
    int step;
    TError serial;
    TError cloud;
};

emu::Fault Status(uint8_t s)
{
    return {FaultKind::Status, -1, 1, s};
}
emu::Fault Kind(FaultKind k)
{
    return {k, -1, 1};
}

} // namespace

// Every panel answer on both transports, for the login step, the live status step and another
// section step.
TEST_F(ExchangeTest, PanelAnswerByStepAndTransport)
{
    using E = TError;
    const Outcome table[] = {
        {"status 00", Status(0x00), true, 0, E::SENDOK, E::SENDOK},
        {"status 01", Status(0x01), true, 0, E::LOGOUT, E::SENDOK},
        {"status 80", Status(0x80), true, 0, E::LOGOUT, E::SENDOK},
        {"status 81", Status(0x81), true, 0, E::SENDOK, E::SENDOK},
        {"status 82", Status(0x82), true, 0, E::TELENABLE, E::SENDOK},
        {"status 83", Status(0x83), true, 0, E::DATACORRUPT, E::SENDOK},
        {"status 42", Status(0x42), true, 0, E::DATACORRUPT, E::SENDOK},
        {"status 00", Status(0x00), true, 1, E::SENDOK, E::SENDOK},
        {"status 01", Status(0x01), true, 1, E::LOGOUT, E::LOGOUT},
        {"status 80", Status(0x80), true, 1, E::LOGOUT, E::LOGOUT},
        {"status 81", Status(0x81), true, 1, E::USER_KEYBOARD, E::USER_KEYBOARD},
        {"status 82", Status(0x82), true, 1, E::TELENABLE, E::TELENABLE},
        {"status 83", Status(0x83), true, 1, E::DATACORRUPT, E::DATACORRUPT},
        {"status FF", Status(0xFF), true, 1, E::DATACORRUPT, E::DATACORRUPT},
        {"status 00", Status(0x00), true, 24, E::SENDOK, E::SENDOK},
        {"status 01", Status(0x01), true, 24, E::LOGOUT, E::LOGOUT},
        {"status 81", Status(0x81), true, 24, E::SENDOK, E::SENDOK},
        {"status 82", Status(0x82), true, 24, E::TELENABLE, E::TELENABLE},
        {"status 83", Status(0x83), true, 24, E::DATACORRUPT, E::DATACORRUPT},
        {"data", {}, false, 24, E::SENDOK, E::SENDOK},
        {"data", {}, false, 1, E::SENDOK, E::SENDOK},
        {"wrong echo", Kind(FaultKind::WrongEcho), true, 24, E::REPLY, E::REPLY},
        {"bad checksum", Kind(FaultKind::BadChecksum), true, 24, E::REPLY, E::SENDFAULT},
        {"status 82 bad checksum",
         {FaultKind::Status, -1, 1, 0x82, 0, 4, true},
         true,
         24,
         E::REPLY,
         E::TELENABLE},
        {"cut reply", Kind(FaultKind::CutReply), true, 24, E::REPLY, E::SENDFAULT},
        {"silence", Kind(FaultKind::Silence), true, 24, E::REPLY, E::REPLY},
    };

    for (const bool serial : {true, false}) {
        if (serial)
            UseSerial();
        else
            UseCloud();
        exchange.SetTiming({150, 10}); // a silent panel gives up quickly
        for (const Outcome &row : table) {
            SCOPED_TRACE(std::string(serial ? "serial " : "cloud ") + row.what + " step " +
                         std::to_string(row.step));
            panel.ClearFaults();
            if (row.faulty) panel.Inject(row.fault);
            const TError got = row.step == 0 ? Login("123456") : Read(row.step);
            EXPECT_STREQ(TErrorName(got), TErrorName(serial ? row.serial : row.cloud));
            EXPECT_EQ(state.RetryMax, serial ? 4 : 6);
        }
    }
}

TEST_F(ExchangeTest, SerialReplyDataIsClearedBehindAShortReply)
{
    UseSerial();
    panel.SetSection(9, 1, 20);
    std::vector<uint8_t> image(20);
    for (int i = 0; i < 20; ++i)
        image[i] = static_cast<uint8_t>(0xA0 + i);
    panel.SetPart(9, 0, image);
    state.ReplyData.fill(0xEE);
    state.RetryCount = 1;
    ASSERT_EQ(Read(9), TError::SENDOK);
    EXPECT_EQ(state.ReplyCount, 20);
    EXPECT_EQ(state.ReplyData[0], 0xA0);
    EXPECT_EQ(state.ReplyData[19], 0xB3);
    for (int i = 20; i < kReplyDataSize; ++i)
        ASSERT_EQ(state.ReplyData[i], 0) << i;
    EXPECT_EQ(state.RetryCount, 4); // an accepted reply restores the budget
    EXPECT_FALSE(state.ReplyWasStatus);

    // The request went out as the panel frame of a one-byte read.
    const auto requests = panel.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(emu::HexText(requests[0].raw), "02 00 01 00 09 00 34 03");
}

TEST_F(ExchangeTest, AdaptiveTimeoutFollowsTheReplies)
{
    UseSerial();
    settings.SetAdaptive(true);
    settings.SetTimeout(100);

    panel.Inject(Kind(FaultKind::BadChecksum));
    EXPECT_EQ(Read(3), TError::REPLY);
    EXPECT_EQ(settings.Timeout(), 110);
    EXPECT_EQ(memo, QStringList{"retry to send..."});

    EXPECT_EQ(Read(3), TError::SENDOK);
    EXPECT_EQ(settings.Timeout(), 109);

    settings.SetTimeout(50);
    EXPECT_EQ(Read(3), TError::SENDOK);
    EXPECT_EQ(settings.Timeout(), 50);

    settings.SetTimeout(600);
    panel.Inject(Kind(FaultKind::CutReply));
    EXPECT_EQ(Read(3), TError::REPLY);
    EXPECT_EQ(settings.Timeout(), 600);

    // Switched off, nothing moves.
    settings.SetAdaptive(false);
    settings.SetTimeout(100);
    panel.Inject(Kind(FaultKind::BadChecksum));
    EXPECT_EQ(Read(3), TError::REPLY);
    EXPECT_EQ(Read(3), TError::SENDOK);
    EXPECT_EQ(settings.Timeout(), 100);

    // The cloud link never adapts.
    UseCloud();
    settings.SetAdaptive(true);
    panel.Inject(Kind(FaultKind::Silence));
    EXPECT_EQ(Read(3), TError::REPLY);
    EXPECT_EQ(Read(3), TError::SENDOK);
    EXPECT_EQ(settings.Timeout(), 100);
}

TEST_F(ExchangeTest, NoSerialPortObjectRunsTheConnectHandlerAndSendsNothing)
{
    settings.SetLinkChoice(panel.SlavePath());
    int asked = 0;
    exchange.SetNoPortHandler([&] { ++asked; });
    EXPECT_EQ(Read(3), TError::SENDFAULT);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(state.RetryMax, 4);
    EXPECT_TRUE(panel.Requests().empty());

    // A port closed at the end of a transfer is reopened by name on the next send.
    ASSERT_EQ(exchange.OpenSerial(), QString());
    exchange.CloseSerialPort();
    EXPECT_EQ(Read(3), TError::SENDOK);
    EXPECT_EQ(asked, 1);
}

TEST_F(ExchangeTest, OpeningAMissingPortReportsItsErrorAndKeepsNoPort)
{
    settings.SetLinkChoice(QStringLiteral("/dev/tarnovelle-missing"));
    EXPECT_FALSE(exchange.OpenSerial().isEmpty());
    EXPECT_FALSE(exchange.HasSerialPort());
}

TEST_F(ExchangeTest, TraceShowsBothFramesAndTheComputedChecksum)
{
    UseSerial();
    emu::RecordingTrace trace;
    exchange.SetTrace(&trace);
    panel.Inject(Status(0x00));
    ASSERT_EQ(Login("123456"), TError::SENDOK);
    const QString all = trace.lines.join(u'\n');
    EXPECT_EQ(trace.lines.count("------------------------------- TX ----------------------------------"), 1);
    EXPECT_EQ(trace.lines.count("------------------------------- RX ----------------------------------"), 1);
    EXPECT_EQ(trace.lines.last(), "CHKSUM Calcolato: 10");
    EXPECT_TRUE(trace.lines.contains("------  byte: 13--------"));
    EXPECT_FALSE(all.contains("Hex:  31")) << "the login code must not show";
    EXPECT_FALSE(all.contains("asci: 6"));

    trace.lines.clear();
    exchange.SetTiming({100, 10});
    panel.Inject(Kind(FaultKind::Silence));
    EXPECT_EQ(Read(3), TError::REPLY);
    EXPECT_TRUE(trace.lines.contains("---------- No byte receive ------------"));
    EXPECT_FALSE(trace.lines.join(u'\n').contains("CHKSUM Calcolato"));

    trace.lines.clear();
    trace.visible = false;
    EXPECT_EQ(Read(3), TError::SENDOK);
    EXPECT_TRUE(trace.lines.isEmpty());

    // The cloud link dumps the reply but adds no computed checksum.
    trace.visible = true;
    UseCloud();
    EXPECT_EQ(Read(3), TError::SENDOK);
    EXPECT_EQ(trace.lines.count("------------------------------- RX ----------------------------------"), 1);
    EXPECT_FALSE(trace.lines.join(u'\n').contains("CHKSUM Calcolato"));
}

TEST_F(ExchangeTest, CloudPathDetails)
{
    UseCloud();
    settings.SetCloudWait(7);
    panel.SetSection(9, 1, 20);
    state.ReplyData.fill(0xEE);
    ASSERT_EQ(Read(9), TError::SENDOK);
    EXPECT_EQ(cloud.lastWait, 7);
    EXPECT_EQ(state.ReplyCount, 20);
    EXPECT_EQ(state.ReplyData[20], 0); // cleared before the copy
    EXPECT_EQ(state.RetryMax, 6);

    // A login answer reaches the reply data as a status byte.
    panel.Inject(Status(0x01));
    ASSERT_EQ(Login("123456"), TError::SENDOK);
    EXPECT_EQ(state.ReplyData[0], 0x01);
    EXPECT_TRUE(state.ReplyWasStatus);

    // No reply: retry line; a send that does not go out: SENDFAULT.
    panel.Inject(Kind(FaultKind::Silence));
    EXPECT_EQ(Read(9), TError::REPLY);
    EXPECT_EQ(memo.count("retry to send..."), 1);
    cloud.refuseSend = true;
    EXPECT_EQ(Read(9), TError::SENDFAULT);
    cloud.refuseSend = false;
    exchange.SetCloud(nullptr);
    EXPECT_EQ(Read(9), TError::SENDFAULT);
    EXPECT_EQ(state.RetryMax, 6);
}

TEST_F(ExchangeTest, OversizedRequestIsNotSent)
{
    UseSerial();
    std::vector<uint8_t> data(65, 0);
    EXPECT_EQ(exchange.ErrorSendData(3, 0, data, true), TError::SENDFAULT);
    EXPECT_TRUE(panel.Requests().empty());
}

namespace {

// The reply window on a clock that moves one second on every reading, so that a silent panel
// costs six short receive windows instead of five seconds.
class ReplyWindowTest : public ExchangeTest
{
  protected:
    ReplyWindowTest() : ExchangeTest(&clock) {}
    platform::FunctionClock clock{[this] {
        const int n = ++readings;
        if (n == releaseAt) {
            // Let the held answer reach the port before time moves on.
            panel.ReleaseHeld();
            panel.WaitAllDelivered(2000);
            panel.WaitQueuedAtTool(71, 2000);
        }
        return base + 1000u * static_cast<uint32_t>(n);
    }};
    std::atomic<int> readings{0};
    int releaseAt = -1;
    uint32_t base = 0xFFFFE000u; // the window crosses the wrap of the tick counter
};

} // namespace

TEST_F(ReplyWindowTest, SilentPanelEndsAfterFiveSecondsOfTicks)
{
    UseSerial();
    panel.Inject(Kind(FaultKind::Silence));
    readings = 0;
    EXPECT_EQ(Read(3), TError::REPLY);
    // One reading starts the window; the sixth check (6 s after it) is the first beyond 5 s.
    EXPECT_EQ(readings.load(), 7);
}

TEST_F(ReplyWindowTest, AReplyStartingLateInsideTheWindowIsAccepted)
{
    UseSerial();
    panel.Inject(Kind(FaultKind::Hold));
    readings = 0;
    releaseAt = 5; // after four empty receive windows, 4 s into the window
    EXPECT_EQ(Read(3), TError::SENDOK);
}

TEST_F(ReplyWindowTest, ALateReplyNeverAnswersTheNextRequest)
{
    UseSerial();
    std::vector<uint8_t> three(64, 0x33), four(64, 0x44);
    panel.SetPart(3, 0, three);
    panel.SetPart(4, 0, four);
    panel.Inject(Kind(FaultKind::Hold));
    readings = 0;
    releaseAt = 7; // released by the check that closes the window: too late
    EXPECT_EQ(Read(3), TError::REPLY);
    EXPECT_EQ(panel.QueuedAtTool(), 71); // the stale answer waits at the port

    readings = 0;
    releaseAt = -1;
    ASSERT_EQ(Read(4), TError::SENDOK);
    EXPECT_EQ(state.ReplyData[0], 0x44);
    EXPECT_EQ(state.ReplyCount, 64);
}

// A whole frame ends the read at once, however long TIME OUT is; a reply that has begun still gets
// its rest; stray bytes behind a whole frame are left for the next request's purge.
TEST_F(ExchangeTest, SerialReadEndsWithTheFrame)
{
    UseSerial();
    exchange.SetTiming({5000, 3000});
    panel.SetPart(9, 0, std::vector<uint8_t>(64, 0x42));
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(Read(9), TError::SENDOK);
    ASSERT_EQ(Login("000000"), TError::LOGOUT); // an 8-byte status reply
    EXPECT_LT(clock.elapsed(), 5000);           // each would otherwise wait out TIME OUT (3 s)
    EXPECT_EQ(state.RxCount, 8);

    exchange.SetTiming({5000, 400});
    panel.Inject({FaultKind::SplitReply, 9, 1, 0, 60, 10});
    ASSERT_EQ(Read(9), TError::SENDOK);
    EXPECT_EQ(state.RxCount, 71);
    EXPECT_EQ(state.ReplyData[63], 0x42);

    panel.Inject({FaultKind::Trailing, 9, 1, 0, 0, 5});
    ASSERT_EQ(Read(9), TError::SENDOK);
    EXPECT_EQ(state.RxCount, 71);
    ASSERT_EQ(Read(9), TError::SENDOK); // the stray bytes never reach the next reply
    EXPECT_EQ(state.RxCount, 71);
    EXPECT_TRUE(memo.isEmpty());
}

// A data frame that names another step or part is dropped and the wait goes on, on both
// transports; status replies carry no echo and count as they are.
TEST_F(ExchangeTest, DataFramesMustEchoTheRequest)
{
    panel.SetPart(9, 1, std::vector<uint8_t>(64, 0x09));
    panel.SetPart(3, 1, std::vector<uint8_t>(64, 0x03));
    panel.SetPart(9, 0, std::vector<uint8_t>(64, 0x90));
    const emu::Fault strays[] = {
        {FaultKind::StrayFirst, 9, 1, 0, 0, 4, false, 3, -1}, // another step
        {FaultKind::StrayFirst, 9, 1, 0, 0, 4, false, -1, 0}, // another part
    };
    for (const bool serial : {true, false}) {
        serial ? UseSerial() : UseCloud();
        for (const emu::Fault &stray : strays) {
            SCOPED_TRACE(std::string(serial ? "serial " : "cloud ") + std::to_string(stray.otherStep));
            panel.Inject(stray);
            ASSERT_EQ(Read(9, 1), TError::SENDOK);
            EXPECT_EQ(state.ReplyData[0], 0x09);
            EXPECT_EQ(state.Received()[kOffCommand1], 0x01);
            EXPECT_EQ(state.Received()[kOffCommand2], 9);
        }
    }
    // Only a foreign frame arrives: no reply within the window.
    for (const bool serial : {true, false}) {
        serial ? UseSerial() : UseCloud();
        exchange.SetTiming({150, 10});
        memo.clear();
        panel.Inject(Kind(FaultKind::WrongEcho));
        EXPECT_EQ(Read(9, 1), TError::REPLY);
        EXPECT_EQ(memo, QStringList{"retry to send..."});
    }
    EXPECT_EQ(cloud.receives, 2 + 2 + 2); // each dropped frame, then the wait goes on
}

// A data reply shorter than the section expects is a failed exchange on both transports and
// leaves the reply data as it was; a status reply is never measured; longer replies are taken.
TEST_F(ExchangeTest, ShortDataRepliesAreFailedExchanges)
{
    const uint8_t request[] = {0x00};
    const auto read = [&](int expected) { return exchange.ErrorSendData(9, 0, request, false, expected); };
    panel.SetPart(9, 0, std::vector<uint8_t>(64, 0x42));
    for (const bool serial : {true, false}) {
        serial ? UseSerial() : UseCloud();
        SCOPED_TRACE(serial ? "serial" : "cloud");
        for (const int keep : {0, 10, 63}) {
            state.ReplyData.fill(0xEE);
            memo.clear();
            panel.Inject({FaultKind::ShortReply, 9, 1, 0, 0, keep});
            EXPECT_EQ(read(64), TError::REPLY) << keep;
            EXPECT_EQ(state.ReplyData[0], 0xEE);
            EXPECT_EQ(memo, QStringList{"retry to send..."});
        }
        panel.Inject({FaultKind::ShortReply, 9, 1, 0, 0, 10});
        EXPECT_EQ(read(10), TError::SENDOK);
        EXPECT_EQ(read(32), TError::SENDOK); // 64 bytes where 32 are due
        EXPECT_EQ(state.ReplyCount, 64);
        panel.Inject({FaultKind::ShortReply, 9, 1, 0, 0, 0});
        EXPECT_EQ(read(0), TError::SENDOK); // 0: any length
        panel.Inject(Status(0x00));
        EXPECT_EQ(read(64), TError::SENDOK);
        EXPECT_TRUE(state.ReplyWasStatus);
    }
}
