/*
 * Drives TransferRunner through whole transfers with a scripted codec, a recording view and an
 * emulated panel or loopback cloud as the link. A start call picks a script of steps; from the
 * event loop the runner then asks the codec for one part at a time, and the answer decides between
 * the next part, another try and an end step. The tests read the outcome from the calls the codec
 * noted, the events and texts the view kept, and the shared LinkState. Callbacks in the codec's
 * answer act in mid-transfer, which is how some tests stop the runner or move the part index.
 */
#include "emulator/installation.h"
#include "emulator/loopbackcloud.h"
#include "emulator/panelemulator.h"
#include "emulator/recordingview.h"
#include "link/exchange.h"
#include "link/runner.h"
#include "link/scripts.h"
#include "store/capacities.h"
#include "store/datamodule.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

using namespace lnk;

namespace {

// One request as the runner made it; part counts from 0, whereas the progress lines count from 1.
struct Call
{
    int step;
    int part;
    bool rw;
};

// Stands in for the codec frame: answers each step from a script of its own, and plays the
// exchange's part in the retry budget and the live-status step's part in the panel type.
class FakeCodec : public StepCodec
{
  public:
    FakeCodec(LinkState &state, LinkSettings &settings) : state_(state), settings_(settings) {}

    // Carries out each step, not just the login. The call is noted before answer runs, so a
    // callback already finds its own request in calls. Without a callback the result is
    // LOGINADMIN, which the runner takes as success. The panel type is handed over with part 6 of
    // step 1, the last of the seven live-status parts, and not when that part fails.
    TError LogIn(int command, uint8_t part, bool rw) override
    {
        calls.push_back({command, part, rw});
        state_.RetryMax = settings_.IsCloud() ? kCloudRetryBudget : kSerialRetryBudget;
        const TError r = answer ? answer(command, part, rw) : TError::LOGINADMIN;
        if (command == 1 && part == 6 && r == TError::LOGINADMIN) state_.SystemType.System = panelType;
        return r;
    }

    int CallsOf(int step) const
    {
        int n = 0;
        for (const Call &c : calls)
            n += c.step == step;
        return n;
    }

    // Empty means success throughout. The callback may also change the state or stop the runner
    // while the request is under way.
    std::function<TError(int, int, bool)> answer;
    std::vector<Call> calls;
    int panelType = 8;

  private:
    LinkState &state_;
    LinkSettings &settings_;
};

// Runs the event loop until `done` holds or the time is up.
bool WaitUntil(const std::function<bool()> &done, int timeoutMs = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

class RunnerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(panel.Start(&error)) << error;
        AddInstallation(PanelModelLT560);
        runner.SetTickInterval(0);
    }

    void AddInstallation(int model) { emu::SetInstallation(dm, model, QStringLiteral("123456")); }

    void UseSerial()
    {
        settings.SetLinkChoice(panel.SlavePath());
        // OpenSerial gives back an error text, empty on success. A failed assertion here leaves
        // this helper only; the test itself goes on.
        ASSERT_EQ(exchange.OpenSerial(), QString());
    }
    void UseCloud()
    {
        settings.SetLinkChoice(LinkSettings::kCloudChoice);
        exchange.SetCloud(&cloud);
    }

    // Starts a transfer and waits for its end step.
    int Run(int code, bool rw = false)
    {
        // Run returns the end step carried by Finished, -1 if the start is refused and -2 if no
        // signal comes within 10 seconds. The wait looks for a signal that arrives after it is
        // called, so the runner has to finish from the event loop and not inside RecicleCommand.
        QSignalSpy finished(&runner, &TransferRunner::Finished);
        if (!runner.RecicleCommand(code, rw)) return -1;
        if (!finished.wait(10000)) return -2;
        return finished.first().at(0).toInt();
    }

    QStringList Lines(int step, int parts) const
    {
        const QString label = StepTable(step)->label;
        // With parts = 3 this gives the label followed by 1, 2 and 3, the last line ending in the
        // Ok mark; with parts = 1 the loop is skipped and a single Ok line remains.
        QStringList lines;
        for (int p = 1; p < parts; ++p)
            lines << label + QString::number(p);
        lines << label + QString::number(parts) + "  ........Ok";
        return lines;
    }

    // Order matters: state and settings come before the objects that are built on references to
    // them, and runner comes last, so it is destroyed before the exchange, codec, data module and
    // view it was given.
    TDM dm;
    emu::PanelEmulator panel;
    emu::LoopbackCloud cloud{panel};
    emu::RecordingView view;
    LinkState state;
    LinkSettings settings;
    Exchange exchange{state, settings};
    FakeCodec codec{state, settings};
    TransferRunner runner{state, settings, exchange, codec, dm, view};
};

} // namespace

TEST_F(RunnerTest, UsersReadListsEveryPartOfEveryStep)
{
    UseSerial();
    ASSERT_EQ(Run(0), kStepEnd);

    QStringList expected = Lines(24, 16);
    expected << Lines(25, 1) << Lines(26, 1) << Lines(27, 1) << Lines(28, 11);
    EXPECT_EQ(view.allProgressLines, expected);
    EXPECT_EQ(expected[0], QString::fromUtf8("Configuración: Nombre Usuario part:  1"));
    EXPECT_EQ(expected[15], QString::fromUtf8("Configuración: Nombre Usuario part:  16  ........Ok"));
    EXPECT_EQ(view.bars, (std::array<int, 4>{62, 28, 11, 11}));
    EXPECT_EQ(view.messages, QStringList{QString::fromUtf8("Operación exitosa")});
    EXPECT_TRUE(view.warnings.isEmpty());

    // Login, seven live-status parts, then each section part by part, all read.
    std::vector<std::pair<int, int>> steps;
    for (const Call &c : codec.calls) {
        steps.emplace_back(c.step, c.part);
        EXPECT_FALSE(c.rw);
    }
    // One login, 7 live-status parts and 30 section parts make 38 calls; comparing the pairs as a
    // list checks their order as well as their number.
    std::vector<std::pair<int, int>> want{{0, 0}};
    for (int p = 0; p < 7; ++p)
        want.emplace_back(1, p);
    for (auto [step, parts] : {std::pair{24, 16}, {25, 1}, {26, 1}, {27, 1}, {28, 11}})
        for (int p = 0; p < parts; ++p)
            want.emplace_back(step, p);
    EXPECT_EQ(steps, want);
    EXPECT_EQ(view.status[4], "ID:8");
    EXPECT_EQ(view.status[3], "");
    EXPECT_EQ(view.panelImage, kPanelMatchImage);
}

TEST_F(RunnerTest, OnePartStepWritesASingleLine)
{
    UseSerial();
    QSignalSpy finished(&runner, &TransferRunner::Finished);
    ASSERT_TRUE(runner.RunTestStep(9, true));
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(view.allProgressLines,
              QStringList{QString::fromUtf8("Configuración: Sirena part:  1  ........Ok")});
    EXPECT_EQ(state.TempSendScript, (std::array<uint8_t, 3>{0, 9, 63}));
    ASSERT_EQ(codec.calls.size(), 2u);
    EXPECT_FALSE(codec.calls[0].rw); // the login always reads
    EXPECT_EQ(codec.calls[1].step, 9);
    EXPECT_TRUE(codec.calls[1].rw);

    EXPECT_FALSE(runner.RunTestStep(63, false));
    EXPECT_FALSE(runner.RunTestStep(-1, false));
    // The two refused reads did not get into the receive script: its middle entry is 62, neither
    // 63 nor -1.
    EXPECT_EQ(state.TempRecvScript, (std::array<uint8_t, 3>{0, 62, 63}));
}

TEST_F(RunnerTest, SilentPanelIsTriedFourTimesOnSerialSixOnCloud)
{
    codec.answer = [](int, int, bool) { return TError::REPLY; };
    for (const bool cloudLink : {false, true}) {
        SCOPED_TRACE(cloudLink ? "cloud" : "serial");
        codec.calls.clear();
        view.warnings.clear();
        if (cloudLink)
            UseCloud();
        else
            UseSerial();
        ASSERT_EQ(Run(3), kEndNoAnswer);
        EXPECT_EQ(codec.CallsOf(0), cloudLink ? 6 : 4);
        EXPECT_EQ(codec.calls.size(), static_cast<std::size_t>(cloudLink ? 6 : 4));
        ASSERT_EQ(view.warnings.size(), 1);
        EXPECT_EQ(view.warnings[0], EndStepText(kEndNoAnswer, cloudLink));
        EXPECT_TRUE(view.warnings[0].startsWith(cloudLink ? "El sistema no responde !!!\r\n"
                                                          : "La central no responde !!!\r\n"));
    }
}

TEST_F(RunnerTest, MissingRepliesAreRetriedOnTheSamePart)
{
    UseSerial();
    int misses = 0;
    codec.answer = [&](int step, int part, bool) {
        if (step == 24 && part == 5 && misses < 3) {
            ++misses;
            return TError::REPLY;
        }
        return TError::LOGINADMIN;
    };
    ASSERT_EQ(Run(0), kStepEnd);
    int fives = 0;
    for (const Call &c : codec.calls)
        fives += c.step == 24 && c.part == 5;
    EXPECT_EQ(fives, 4);
    // The end brings the count back to the full budget, so the three misses leave no trace.
    EXPECT_EQ(state.RetryCount, 4);
}

namespace {

struct EndCase
{
    const char *what;
    int failStep; // the step that answers `result` (part 0)
    TError result;
    int endStep;
};

} // namespace

TEST_F(RunnerTest, EveryEndLeavesTheSameStateAndShowsItsText)
{
    // The same result can end differently by step: DATACORRUPT gives kEndNoAnswer at the login,
    // kEndTimeout at steps 1, 13 and 51, and kEndBadPacket at 53 and 56. LOGINUSER does not count
    // as a login here and ends with kEndNoAnswer.
    const EndCase cases[] = {
        {"login logged out", 0, TError::LOGOUT, kEndTimeout},
        {"login not sent", 0, TError::LOGTIMEOUT, kEndNoAnswer},
        {"login user at keypad", 0, TError::USER_KEYBOARD, kEndUserAtKeypad},
        {"login remote disabled", 0, TError::TELENABLE, kEndRemoteDisabled},
        {"login invalid packet", 0, TError::INVALID_PACKET, kEndInvalidData},
        {"login as user", 0, TError::LOGINUSER, kEndNoAnswer},
        {"login corrupt", 0, TError::DATACORRUPT, kEndNoAnswer},
        {"live status keypad", 1, TError::USER_KEYBOARD, kEndUserAtKeypad},
        {"live status disabled", 1, TError::TELENABLE, kEndRemoteDisabled},
        {"live status logged out", 1, TError::LOGOUT, kEndTimeout},
        {"live status corrupt", 1, TError::DATACORRUPT, kEndTimeout},
        {"section corrupt", 13, TError::DATACORRUPT, kEndTimeout},
        {"section not sent", 13, TError::LOGOUT, kEndTimeout},
        {"message list corrupt", 53, TError::DATACORRUPT, kEndBadPacket},
        {"network corrupt", 56, TError::DATACORRUPT, kEndBadPacket},
        {"network parameters corrupt", 51, TError::DATACORRUPT, kEndTimeout},
        {"success", -1, TError::LOGINADMIN, kStepEnd},
    };
    UseSerial();
    for (const EndCase &c : cases) {
        SCOPED_TRACE(c.what);
        view = emu::RecordingView();
        codec.calls.clear();
        codec.answer = [&](int step, int part, bool) {
            // A failStep of -1 matches no step, so that case runs through to success.
            return step == c.failStep && part == 0 ? c.result : TError::LOGINADMIN;
        };
        // Each code is chosen for a script that contains the step under test: 19 for 53, 18 for
        // 56, 16 for 51 and 2 for step 13. The login and live-status cases also use 2, as they
        // fail before any section.
        const int code = c.failStep == 53 ? 19 : c.failStep == 56 ? 18 : c.failStep == 51 ? 16 : 2;
        state.TransferRW = kRead;
        // The transfer is a write, which gives the later check for kRead something to show: the
        // end has to put the direction back.
        ASSERT_EQ(Run(code, true), c.endStep);

        if (c.endStep == kStepEnd) {
            EXPECT_EQ(view.messages, QStringList{QString::fromUtf8("Operación exitosa")});
            EXPECT_TRUE(view.warnings.isEmpty());
            EXPECT_TRUE(view.events.contains("repaint all"));
            EXPECT_FALSE(view.events.contains("enable main window"));
        } else {
            EXPECT_EQ(view.warnings, QStringList{EndStepText(c.endStep, false)});
            EXPECT_TRUE(view.messages.isEmpty());
            EXPECT_TRUE(view.events.contains("enable main window"));
            EXPECT_FALSE(view.events.contains("repaint all"));
        }
        // The common end state.
        EXPECT_FALSE(runner.IsRunning());
        EXPECT_FALSE(runner.IsBusy());
        EXPECT_FALSE(state.LoggedIn);
        EXPECT_EQ(state.ScriptIndex, 0);
        EXPECT_EQ(state.PartIndex, 0);
        EXPECT_EQ(state.TransferRW, kRead);
        EXPECT_FALSE(state.SystemType.SystemConfirm);
        EXPECT_EQ(state.RetryCount, state.RetryMax);
        EXPECT_EQ(view.status[0], "DESCONECTADO");
        for (auto [command, on] : view.enabled)
            EXPECT_TRUE(on) << emu::RecordingView::NameOf(command).toStdString();
        // The loop above would pass on an empty map; the count of eight makes sure that the
        // commands were in fact switched.
        EXPECT_EQ(view.enabled.size(), 8u);
        EXPECT_FALSE(view.liveChecked);
        EXPECT_EQ(view.liveImage, kLiveStatusIdleImage);
        EXPECT_FALSE(view.progressVisible);
        EXPECT_TRUE(view.events.contains("page change"));
        EXPECT_FALSE(exchange.SerialPort()->IsOpen());
        // The message comes last, after the commands are back.
        EXPECT_TRUE(view.events.last().startsWith(c.endStep == kStepEnd ? "message" : "warning"));
    }
}

TEST_F(RunnerTest, CommandsStayDisabledWhileRunning)
{
    UseSerial();
    // Shows that the callback's checks ran at all; if step 2 never came to part 1 they would be
    // skipped unseen.
    bool checked = false;
    codec.answer = [&](int step, int part, bool) {
        if (step == 2 && part == 1) {
            checked = true;
            for (auto c :
                 {LinkCommand::Catalogue, LinkCommand::ReadEventLog, LinkCommand::EventLogArea,
                  LinkCommand::ReadAll, LinkCommand::WriteAll, LinkCommand::WritePage, LinkCommand::ReadPage})
                EXPECT_FALSE(view.enabled[c]) << emu::RecordingView::NameOf(c).toStdString();
            EXPECT_EQ(view.liveImage, kLiveStatusBusyImage);
            EXPECT_TRUE(runner.IsBusy());
            EXPECT_TRUE(view.progressVisible);
        }
        return TError::LOGINADMIN;
    };
    ASSERT_EQ(Run(3), kStepEnd);
    EXPECT_TRUE(checked);
    EXPECT_GE(view.lastBusyFrame, 0);
    EXPECT_LT(view.lastBusyFrame, view.busyFrames);
}

namespace {

struct TypeCase
{
    const char *what;
    int model;     // of the open installation
    int panelType; // reported by the panel
    int answers;   // -1 no question expected, 0 No, 1 Yes
    int image;     // -1 none
    int endStep;
};

} // namespace

TEST_F(RunnerTest, PanelTypeCheck)
{
    // A question is due when the reported type differs from the installation's model, as with 8
    // against 1, 8 against 0 and 0 against 5. Equal values, 0 against 0 included, pass without
    // one, and so do the types 9 and 15. No ends the transfer with kEndTimeout, Yes lets it go on.
    const TypeCase cases[] = {
        {"same model", 8, 8, -1, kPanelMatchImage, kStepEnd},
        {"other model, No", 8, 1, 0, kPanelOtherImage, kEndTimeout},
        {"other model, Yes", 8, 1, 1, kPanelOtherImage, kStepEnd},
        {"sibling model", 3, 3, -1, kPanelMatchImage, kStepEnd},
        {"no type, installation with a model, No", 8, 0, 0, kPanelOtherImage, kEndTimeout},
        {"no type, installation with a model, Yes", 8, 0, 1, kPanelOtherImage, kStepEnd},
        {"no type, installation without a model", 0, 0, -1, -1, kStepEnd},
        {"type, installation without a model", 0, 5, 0, kPanelOtherImage, kEndTimeout},
        {"type beyond the models", 8, 9, -1, -1, kStepEnd},
        {"type 15", 0, 15, -1, -1, kStepEnd},
    };
    UseSerial();
    for (const TypeCase &c : cases) {
        SCOPED_TRACE(c.what);
        view = emu::RecordingView();
        if (c.answers >= 0) view.answers.push_back(c.answers == 1);
        AddInstallation(c.model);
        codec.panelType = c.panelType;
        codec.calls.clear();
        ASSERT_EQ(Run(3), c.endStep);
        EXPECT_EQ(view.questions.size(), c.answers >= 0 ? 1 : 0);
        if (c.answers >= 0) {
            EXPECT_EQ(view.questions[0],
                      QString::fromUtf8("Adventencia usted está usando una central diferente\r\nPreviamente "
                                        "selecciondad para continuar en caso contrario?"));
        }
        EXPECT_EQ(view.panelImage, c.image);
        // Step 2 has two parts and follows the live status, so an answer of No leaves it without a
        // call.
        EXPECT_EQ(codec.CallsOf(2), c.endStep == kStepEnd ? 2 : 0);
        EXPECT_EQ(view.status[4], QStringLiteral("ID:%1").arg(c.panelType));
        EXPECT_EQ(view.status[3], c.panelType == 0 ? "No aplica" : c.panelType == 1 ? "MODEL LT560" : "");
        EXPECT_FALSE(state.SystemType.SystemConfirm); // never outlives the transfer
    }
}

TEST_F(RunnerTest, AnsweredQuestionHoldsForTheRestOfTheTransfer)
{
    UseSerial();
    codec.panelType = 1;
    view.answers = {true};
    view.liveChecked = true; // monitor mode: the live status repeats
    int rounds = 0;
    codec.answer = [&](int step, int part, bool) {
        // rounds goes up once per pass of the live status, since part 6 ends a pass; other parts
        // leave the count alone because && stops early.
        if (step == 1 && part == 6 && ++rounds == 3) {
            // The installer switches monitoring off: the timer stops and code 101 ends it.
            runner.StopTimer();
            view.liveChecked = false;
        }
        return TError::LOGINADMIN;
    };
    QSignalSpy finished(&runner, &TransferRunner::Finished);
    ASSERT_TRUE(runner.RecicleCommand(kCmdLiveStatus, false));
    ASSERT_TRUE(WaitUntil([&] { return rounds == 3 && !runner.IsRunning(); }));
    // Three passes of 7 parts give 21 calls, and the Yes from the first pass covers the other two.
    EXPECT_EQ(view.questions.size(), 1);
    EXPECT_EQ(codec.CallsOf(1), 21);
    EXPECT_EQ(codec.CallsOf(0), 0); // the status script has no login
    // StopTimer halts the ticks without running an end step, so the confirmation is still set; the
    // end step that kCmdStop leads to is what clears it.
    EXPECT_TRUE(state.SystemType.SystemConfirm);
    ASSERT_TRUE(runner.RecicleCommand(kCmdStop, false));
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(finished.first().at(0).toInt(), kStepEnd);
    EXPECT_FALSE(state.SystemType.SystemConfirm);
    EXPECT_EQ(view.messages, QStringList{QString::fromUtf8("Operación exitosa")});
}

TEST_F(RunnerTest, ModelGatedAndWriteSkippedSteps)
{
    UseSerial();
    // 48 and 49 run only for an installation of a model.
    AddInstallation(8);
    ASSERT_EQ(Run(10), kStepEnd);
    EXPECT_EQ(codec.CallsOf(48), 1);
    EXPECT_EQ(codec.CallsOf(49), 7);
    codec.calls.clear();
    AddInstallation(0);
    // Type 0 against model 0 raises no question; with the default 8 the view would be asked in the
    // middle of the run.
    codec.panelType = 0;
    view = emu::RecordingView();
    ASSERT_EQ(Run(10), kStepEnd);
    EXPECT_EQ(codec.CallsOf(48), 0);
    EXPECT_EQ(codec.CallsOf(49), 0);
    EXPECT_EQ(codec.CallsOf(54), 4);
    for (const QString &line : view.allProgressLines)
        EXPECT_FALSE(line.contains("PSTN") || line.contains("4+2")) << line.toStdString();

    // Step 32 completes after three parts, shown only for an installation of a model.
    codec.calls.clear();
    view = emu::RecordingView();
    ASSERT_EQ(Run(9), kStepEnd);
    EXPECT_EQ(codec.CallsOf(32), 3);
    // The three parts are still exchanged without a model; just their progress lines are left out.
    EXPECT_TRUE(view.allProgressLines.isEmpty());
    AddInstallation(8);
    codec.panelType = 8;
    view = emu::RecordingView();
    ASSERT_EQ(Run(9), kStepEnd);
    EXPECT_EQ(view.allProgressLines, Lines(32, 3));

    // The event log is not written: a write of code 102 skips it without an exchange.
    codec.calls.clear();
    ASSERT_EQ(Run(kCmdEventLog, true), kStepEnd);
    EXPECT_EQ(codec.CallsOf(50), 0);
    // Login plus seven live-status parts: 8 calls, and none for step 50.
    EXPECT_EQ(codec.calls.size(), 8u);
}

TEST_F(RunnerTest, EventLogStepEndsWhereTheCodecMovesThePartIndex)
{
    UseSerial();
    codec.answer = [&](int step, int part, bool) {
        // The runner counts on from the index the codec leaves: during part 2 it is moved to 142,
        // the last, so blocks 3 to 142 are not asked for. The closing line shows 142 + 1 = 143.
        if (step == 50 && part == 2) state.PartIndex = 142; // memory complete after block 2
        return TError::LOGINADMIN;
    };
    ASSERT_EQ(Run(kCmdEventLog), kStepEnd);
    EXPECT_EQ(codec.CallsOf(50), 3);
    EXPECT_EQ(view.allProgressLines.last(), "Log Eventos Part:  143  ........Ok");
}

TEST_F(RunnerTest, StartIsRefusedWhileATransferRunsAndEveryStartBeginsAtPartZero)
{
    UseSerial();
    bool refused = false;
    codec.answer = [&](int step, int part, bool) {
        if (step == 24 && part == 3) {
            // Both starts are tried from inside a step, while the runner is busy; && means the
            // second is tried once the first has been refused.
            refused = !runner.RecicleCommand(3, false) && !runner.RunTestStep(5, false);
            runner.StopTimer(); // stopped half-way through the step
        }
        return TError::LOGINADMIN;
    };
    ASSERT_TRUE(runner.RecicleCommand(0, false));
    ASSERT_TRUE(WaitUntil([&] { return !runner.IsRunning(); }));
    EXPECT_TRUE(refused);
    // The part under way when the timer stopped was completed, so the index moved from 3 to 4. The
    // next start must not take over this 4.
    EXPECT_EQ(state.PartIndex, 4);
    EXPECT_EQ(state.LinkScript, (std::vector<uint8_t>{0, 1, 24, 25, 26, 27, 28, 63}));

    codec.calls.clear();
    codec.answer = {};
    ASSERT_EQ(Run(3), kStepEnd);
    ASSERT_FALSE(codec.calls.empty());
    EXPECT_EQ(codec.calls[0].step, 0);
    EXPECT_EQ(codec.calls[1].part, 0);
    // Looks at the first call of step 2 and stops there; a part index left at 4 would show up
    // here.
    for (const Call &c : codec.calls)
        if (c.step == 2) {
            EXPECT_EQ(c.part, 0);
            break;
        }
}

TEST_F(RunnerTest, StartWithoutALink)
{
    // Nothing chosen: the connection dialog opens.
    EXPECT_FALSE(runner.RecicleCommand(0, false));
    EXPECT_EQ(view.events, QStringList{"connection dialog"});
    // Chosen but the port cannot be opened: accepted, nothing runs, and the installer is told why
    // (the port's name and the reason) instead of nothing happening.
    view.events.clear();
    settings.SetLinkChoice(QStringLiteral("/dev/tarnovelle-no-such-port"));
    // True here means the request was accepted, not that a transfer began; a caller has to look at
    // IsRunning.
    EXPECT_TRUE(runner.RecicleCommand(0, false));
    EXPECT_FALSE(runner.IsRunning());
    EXPECT_TRUE(codec.calls.empty());
    EXPECT_EQ(view.events,
              QStringList{QStringLiteral("message No se pudo abrir el puerto "
                                         "\"/dev/tarnovelle-no-such-port\": no existe el archivo o "
                                         "la carpeta.")});
    EXPECT_FALSE(exchange.HasSerialPort());
    // Chosen and never opened, now there: the port opens and the transfer starts.
    settings.SetLinkChoice(panel.SlavePath());
    EXPECT_TRUE(runner.RecicleCommand(0, false));
    EXPECT_TRUE(exchange.HasSerialPort());
    EXPECT_TRUE(runner.IsRunning());
}

TEST_F(RunnerTest, LinkOperations)
{
    UseCloud();
    state.MessageListSynced = true;
    runner.InvalidateMessages();
    EXPECT_FALSE(state.MessageListSynced);
    EXPECT_TRUE(cloud.IsConnected());
    runner.DisconnectCloud();
    EXPECT_FALSE(cloud.IsConnected());
    runner.DisconnectCloud(); // not connected: nothing happens
    EXPECT_EQ(runner.TickInterval(), 0);
    TransferRunner fresh{state, settings, exchange, codec, dm, view};
    // The interval belongs to the runner, not to the shared state: 0 was set on the fixture's
    // runner in SetUp.
    EXPECT_EQ(fresh.TickInterval(), 50);
}
