// Whole transfers through the link object: runner, codec frame, exchange and serial port, with the
// panel emulator on the other end of a real pseudo-terminal (or behind the loopback cloud).

#include "emulator/hexbytes.h"
#include "emulator/linkfixture.h"
#include "link/scripts.h"

#include <gtest/gtest.h>

using namespace lnk;
using emu::FaultKind;

namespace {

const QString kSuccess = QString::fromUtf8("Operación exitosa");

// Keeps every part it reads in the scratch area; the live status also takes the panel type.
class StoreParts : public SectionCodec
{
  public:
    StoreParts(int parts, bool liveStatus) : parts_(parts), liveStatus_(liveStatus) {}
    int PartCount() const override { return parts_; }
    std::vector<ds::Dataset *> TouchedDatasets(TDM &dm) const override { return {&dm.CDSet_Tarnovelle}; }
    bool ReadOnly() const override { return liveStatus_; }
    void Decode(CodecContext &ctx) override
    {
        auto slot = ctx.PartSlot(64);
        std::copy_n(ctx.Reply().begin(), std::min<std::size_t>(64, ctx.Reply().size()), slot.begin());
        if (liveStatus_ && ctx.part == parts_ - 1) ctx.state.SystemType.System = ctx.state.Scratch[60] & 0x0F;
        ++decoded;
    }
    void Encode(CodecContext &, std::span<uint8_t>) override {}
    TError MapFailure(TError e) const override
    {
        if (liveStatus_ && (e == TError::USER_KEYBOARD || e == TError::TELENABLE)) return e;
        return SectionCodec::MapFailure(e);
    }
    int decoded = 0;

  private:
    int parts_;
    bool liveStatus_;
};

class TransferTest : public emu::LinkFixture
{
};

} // namespace

TEST_F(TransferTest, TestCommandLogsInTwiceAndSucceeds)
{
    UseSerial();
    QSignalSpy finished(&link.Runner(), &TransferRunner::Finished);
    ASSERT_TRUE(link.RunTestStep(0, false));
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.first().at(0).toInt(), kStepEnd);
    EXPECT_EQ(view.messages, QStringList{kSuccess});
    EXPECT_TRUE(view.warnings.isEmpty());
    const auto requests = panel.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto &r : requests)
        EXPECT_EQ(emu::HexText(r.raw), emu::HexText(BuildFrame(emu::Hex("31 32 33 34 35 36"), 0, 0, false)));
    EXPECT_TRUE(view.events.contains("status 0 CONECTADO"));
    EXPECT_EQ(view.status[0], "DESCONECTADO");
    EXPECT_FALSE(link.exchange().SerialPort()->IsOpen()); // closed at the end, reopened by the next send

    // The next transfer reopens the port by its name.
    panel.ClearRequests();
    EXPECT_EQ(Run(kCmdTestRead), kStepEnd);
    EXPECT_EQ(panel.Requests().size(), 2u);
}

TEST_F(TransferTest, RemoteManagementDisabledEndsWithItsWarning)
{
    UseSerial();
    panel.Inject({FaultKind::Status, 0, -1, 0x82});
    QSignalSpy finished(&link.Runner(), &TransferRunner::Finished);
    ASSERT_TRUE(link.RunTestStep(0, false));
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.first().at(0).toInt(), kEndRemoteDisabled);
    EXPECT_EQ(view.warnings,
              QStringList{QString::fromUtf8("Advertencia la administración no está habilitada\r\no el "
                                            "código de instalado está deshabilitado")});
    EXPECT_EQ(view.status[0], "DESCONECTADO");
    EXPECT_EQ(panel.Requests().size(), 1u);
}

TEST_F(TransferTest, SilentPanelGetsFourLoginsOnTheSerialPort)
{
    UseSerial();
    panel.Inject({FaultKind::Silence, -1, -1});
    EXPECT_EQ(Run(kCmdTestRead), kEndNoAnswer);
    EXPECT_EQ(panel.Requests().size(), 4u);
    EXPECT_EQ(view.warnings, QStringList{EndStepText(kEndNoAnswer, false)});
    EXPECT_EQ(view.allProgressLines, QStringList(4, QStringLiteral("retry to send...")));
}

TEST_F(TransferTest, SilentPanelGetsSixLoginsOnTheCloud)
{
    UseCloud();
    panel.Inject({FaultKind::Silence, -1, -1});
    EXPECT_EQ(Run(kCmdTestRead), kEndNoAnswer);
    EXPECT_EQ(panel.Requests().size(), 6u);
    EXPECT_EQ(view.warnings, QStringList{EndStepText(kEndNoAnswer, true)});
}

TEST_F(TransferTest, StepWithoutACodecFailsWithItsEnd)
{
    UseSerial();
    // The fixture registers no section; step 31 is given no codec here.
    link.State().TempRecvScript[1] = 31;
    ASSERT_EQ(link.Registry().Find(31), nullptr);
    EXPECT_EQ(Run(kCmdTestRead), StepTable(31)->failureEnd);
    EXPECT_EQ(panel.Requests().size(), 1u); // the login alone: nothing was sent for step 31
}

TEST_F(TransferTest, WrongRemoteManagementCode)
{
    UseSerial();
    panel.SetLoginCode("654321");
    EXPECT_EQ(Run(kCmdTestRead), kEndNoAnswer);
    EXPECT_EQ(panel.Requests().size(), 1u);
}

TEST_F(TransferTest, PeripheralsPageReadEndToEnd)
{
    UseSerial();
    auto live = std::make_unique<StoreParts>(7, true);
    auto peripherals = std::make_unique<StoreParts>(2, false);
    StoreParts *liveCodec = live.get();
    StoreParts *peripheralCodec = peripherals.get();
    link.Registry().Register(1, std::move(live));
    link.Registry().Register(2, std::move(peripherals));
    std::vector<uint8_t> status(64, 0);
    status[60] = 0x18; // LT560, series 560
    panel.SetPart(1, 0, status);

    // One missing reply and one damaged one on the way: both retried.
    panel.Inject({FaultKind::Silence, 1, 1});
    panel.Inject({FaultKind::BadChecksum, 2, 1});
    EXPECT_EQ(Run(3), kStepEnd);
    EXPECT_EQ(liveCodec->decoded, 7);
    EXPECT_EQ(peripheralCodec->decoded, 2);
    EXPECT_EQ(view.allProgressLines,
              QStringList({"retry to send...", "retry to send...",
                           QString::fromUtf8("Configuración: Perifericos part:  1"),
                           QString::fromUtf8("Configuración: Perifericos part:  2  ........Ok")}));
    EXPECT_EQ(view.status[4], "ID:8");
    EXPECT_EQ(view.panelImage, kPanelMatchImage);
    EXPECT_EQ(view.messages, QStringList{kSuccess});
    EXPECT_EQ(panel.Requests().size(), 1u + 8u + 3u);

    // The same page written: the live status is still read, the section is written.
    panel.ClearRequests();
    view = emu::RecordingView();
    EXPECT_EQ(Run(3, true), kStepEnd);
    const auto requests = panel.Requests();
    ASSERT_EQ(requests.size(), 1u + 7u + 2u);
    EXPECT_FALSE(requests[1].IsWrite());
    EXPECT_TRUE(requests[8].IsWrite());
    EXPECT_EQ(requests[9].command1, 0x81);

    // A user at a keypad during the live status.
    panel.Inject({FaultKind::Status, 1, 1, 0x81});
    view = emu::RecordingView();
    EXPECT_EQ(Run(3), kEndUserAtKeypad);
    EXPECT_EQ(view.warnings, QStringList{"Advertenica Usuario de teclado"});
}

TEST_F(TransferTest, RealTimingsForOneTestCommand)
{
    // The panel's own timing: a 50 ms tick, TIME OUT 65 ms per read and the 5 s window.
    link.Runner().SetTickInterval(TransferRunner::kTickMs);
    link.exchange().SetTiming(ExchangeTiming{});
    UseSerial();
    link.State().TempRecvScript[1] = 0;
    EXPECT_EQ(Run(kCmdTestRead), kStepEnd);
    EXPECT_EQ(view.messages, QStringList{kSuccess});
    EXPECT_EQ(link.Settings().Timeout(), 65);
    EXPECT_EQ(panel.Requests().size(), 2u);
}
