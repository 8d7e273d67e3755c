/*
 * Carries one transfer at a time as a state machine driven by a timer. A command loads a script of
 * step numbers into the shared LinkState, where ScriptIndex and PartIndex mark the place reached,
 * and a tick asks the codec for one part of the current step. The codec's result moves the cursor
 * on, uses up a retry, or puts an end step into slot 0 of the script for the next tick to carry
 * out. Closing work therefore also runs from a tick, so the timer has to keep going until End
 * stops it.
 */
#include "link/runner.h"

#include "link/browsemode.h"
#include "link/scripts.h"
#include "store/capacities.h"
#include "store/datamodule.h"

namespace lnk {

namespace {

const QString kOtherPanelQuestion =
    QStringLiteral("Adventencia usted está usando una central diferente\r\nPreviamente selecciondad para "
                   "continuar en caso contrario?");

// Models run from 1 to 8. Both 0 and 9 give false, but CheckPanelType still treats an id of 0 as a
// case of its own.
bool IsModel(int m)
{
    return m >= 1 && m <= 8;
}

} // namespace

// The objects are held by reference, so they must outlive the runner. The timer is set up here but
// not started; RecicleCommand does that.
TransferRunner::TransferRunner(LinkState &state, LinkSettings &settings, Exchange &exchange, StepCodec &codec,
                               TDM &dm, LinkView &view, QObject *parent)
    : QObject(parent), state_(state), settings_(settings), exchange_(exchange), codec_(codec), dm_(dm),
      view_(&view)
{
    timer_.setObjectName(QStringLiteral("Timer1"));
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &TransferRunner::Timer1Timer);
}

bool TransferRunner::LinkExists() const
{
    return exchange_.HasSerialPort() || exchange_.Cloud() != nullptr;
}

// Sets the cursor to the start of a script and starts the timer; the first step runs on a later
// tick, not inside this call. A result of true does not prove that a transfer began, since a port
// that fails to open also gives true once its error was shown.
bool TransferRunner::RecicleCommand(int tabCmd, bool rw)
{
    if (!settings_.HasLinkChoice()) {
        view_->ShowConnectionDialog();
        return false;
    }
    if (IsRunning()) return false;
    if (!LinkExists()) {
        // A serial port that could not be opened before (a wrong path, a port in use) is tried again;
        // when it still cannot be opened the installer is told why instead of nothing happening.
        if (settings_.IsCloud()) return true;
        const QString error = exchange_.OpenSerial();
        if (!error.isEmpty()) {
            view_->ShowMessage(error);
            return true;
        }
    }
    // A code without a script, such as 13, leaves the script loaded earlier in place; with nothing
    // loaded, the end step alone is run.
    if (auto script = TransferScript(tabCmd, state_)) state_.LinkScript = std::move(*script);
    if (state_.LinkScript.empty()) state_.LinkScript = {kStepEnd};
    state_.ScriptIndex = 0;
    state_.PartIndex = 0;
    state_.TransferRW = rw ? kWrite : kRead;
    // Each transfer starts with the whole budget of the chosen transport.
    state_.RetryCount = exchange_.RetryBudget();
    timer_.start();
    return true;
}

bool TransferRunner::RunTestStep(int step, bool rw)
{
    if (step < 0 || step > 62) return false;
    // Tested before the write, so that a refused call leaves slot 1 of the stored test script as
    // it was.
    if (IsRunning()) return false;
    (rw ? state_.TempSendScript : state_.TempRecvScript)[1] = static_cast<uint8_t>(step);
    return RecicleCommand(rw ? kCmdTestWrite : kCmdTestRead, rw);
}

void TransferRunner::DisconnectCloud()
{
    if (CloudTransport *cloud = exchange_.Cloud(); cloud && cloud->IsConnected()) cloud->Disconnect();
}

void TransferRunner::DisableCommands()
{
    for (LinkCommand c :
         {LinkCommand::Catalogue, LinkCommand::ReadEventLog, LinkCommand::EventLogArea, LinkCommand::ReadAll,
          LinkCommand::WriteAll, LinkCommand::WritePage, LinkCommand::ReadPage})
        view_->SetCommandEnabled(c, false);
    view_->SetLiveStatusImage(kLiveStatusBusyImage);
}

void TransferRunner::Timer1Timer()
{
    // A step may run an event loop, as a question box does, and the timer could then fire inside
    // it. Such a nested tick returns at once, so the cursor is not moved by two ticks together.
    if (inTick_) return;
    inTick_ = true;
    // Clears the flag on each way out, early returns included; a flag left set would block all
    // later ticks and keep IsRunning() true.
    struct Leave
    {
        bool &flag;
        ~Leave() { flag = false; }
    } leave{inTick_};

    if (!LinkExists()) {
        timer_.stop();
        return;
    }
    DisableCommands();

    const int frames = view_->BusyFrameCount();
    view_->ShowBusyFrame(state_.AnimationFrame);
    // The test for 0 avoids a modulo by zero when the view has no frames. With 4 frames the
    // sequence is 0, 1, 2, 3, 0.
    state_.AnimationFrame = frames > 0 ? (state_.AnimationFrame + 1) % frames : 0;

    LeaveEditMode(dm_.CDSet_Tarnovelle);

    // A cursor past the last slot counts as the end step, so a script lacking its 63 still
    // finishes.
    const int step =
        state_.ScriptIndex < state_.LinkScript.size() ? state_.LinkScript[state_.ScriptIndex] : kStepEnd;
    RunStep(step);
}

void TransferRunner::RunStep(int step)
{
    if (step == kStepLogin)
        RunLogin();
    else if (step == kStepLiveStatus)
        RunLiveStatus();
    else if (step >= 2 && step <= 62)
        RunSection(step);
    else if (step == kStepEnd || (step >= kEndUserAtKeypad && step <= kEndBadPacket))
        End(step);
    else
        End(kEndTimeout); // no script holds such a step; never leave the timer spinning on it
}

// Overwrites slot 0 instead of calling End directly: on a timeout {0, 1, 29, 63} becomes {254, 1,
// 29, 63} and the next tick runs 254. PartIndex keeps its value until End clears it.
void TransferRunner::EnterEnd(int endStep)
{
    state_.ScriptIndex = 0;
    if (state_.LinkScript.empty()) state_.LinkScript.push_back(0);
    state_.LinkScript[0] = static_cast<uint8_t>(endStep);
}

// Leaves the cursor alone, so the next tick asks for the same part again. With a count of 3, the
// first two missing replies bring it to 2 and 1, and the third brings it to 0 and ends the
// transfer with 253.
void TransferRunner::Retry()
{
    state_.RetryCount -= 1;
    if (state_.RetryCount > 0) return;
    EnterEnd(kEndNoAnswer);
    state_.RetryCount = state_.RetryMax;
}

// Success moves on to the next slot, and a missing reply is retried. The other results choose an
// end step, where LOGOUT gives 254 but LOGTIMEOUT gives 253.
void TransferRunner::RunLogin()
{
    const TError r = codec_.LogIn(kStepLogin, 0, false);
    switch (r) {
    case TError::LOGINADMIN:
        state_.ScriptIndex += 1;
        state_.LoggedIn = true;
        state_.RetryCount = state_.RetryMax;
        return;
    case TError::REPLY:
        Retry();
        return;
    case TError::LOGOUT:
        EnterEnd(kEndTimeout);
        break;
    case TError::LOGTIMEOUT:
        EnterEnd(kEndNoAnswer);
        break;
    case TError::USER_KEYBOARD:
        EnterEnd(kEndUserAtKeypad);
        break;
    case TError::TELENABLE:
        EnterEnd(kEndRemoteDisabled);
        break;
    case TError::INVALID_PACKET:
        EnterEnd(kEndInvalidData);
        break;
    default:
        EnterEnd(kEndNoAnswer);
        return; // LOGINUSER, DATACORRUPT
    }
    state_.RetryCount = state_.RetryMax;
}

void TransferRunner::RunLiveStatus()
{
    const TError r = codec_.LogIn(kStepLiveStatus, state_.PartIndex, state_.TransferRW == kWrite);
    switch (r) {
    case TError::LOGINADMIN:
        state_.RetryCount = state_.RetryMax;
        state_.PartIndex += 1;
        state_.TransferBusy = true;
        if (state_.PartIndex >= kLiveStatusParts) {
            state_.PartIndex = 0;
            // While live status is checked the cursor returns to slot 0. In the script {1, 63}
            // that is this same step, so polling repeats until the box is cleared and the cursor
            // can reach 63.
            if (view_->LiveStatusChecked())
                state_.ScriptIndex = 0;
            else
                state_.ScriptIndex += 1;
            const int id = state_.SystemType.System;
            view_->SetStatusPanel(4, QStringLiteral("ID:") + QString::number(id));
            view_->SetStatusPanel(3, id == 0   ? QStringLiteral("No aplica")
                                     : id == 1 ? SupportedPanelModels().value(1)
                                               : QString());
            CheckPanelType();
        }
        return;
    case TError::REPLY:
        Retry();
        return;
    case TError::LOGOUT:
    case TError::USER_KEYBOARD:
    case TError::TELENABLE:
        EnterEnd(r == TError::LOGOUT          ? kEndTimeout
                 : r == TError::USER_KEYBOARD ? kEndUserAtKeypad
                                              : kEndRemoteDisabled);
        state_.RetryCount = state_.RetryMax;
        return;
    default:
        EnterEnd(kEndTimeout);
        return;
    }
}

// Compares the id in the link state with the model of the data module. Id 3 against model 5 shows
// the other-panel image and asks, unless already confirmed; id 0 asks for a model of 1..8; id 0
// with model 0 does nothing.
void TransferRunner::CheckPanelType()
{
    const int id = state_.SystemType.System;
    const int m = dm_.GetSystemType();
    bool ask = false;
    if (IsModel(id)) {
        if (m == id) {
            view_->ShowPanelTypeImage(kPanelMatchImage);
            return;
        }
        view_->ShowPanelTypeImage(kPanelOtherImage);
        ask = !state_.SystemType.SystemConfirm;
    } else if (id == 0) {
        if (IsModel(m) && !state_.SystemType.SystemConfirm) {
            view_->ShowPanelTypeImage(kPanelOtherImage);
            ask = true;
        }
    }
    if (!ask) return;
    // No ticks are wanted while the question is open. The timer is started again after either
    // answer, because a refusal needs one more tick to run its end step.
    timer_.stop();
    if (view_->AskYesNo(kOtherPanelQuestion)) {
        state_.SystemType.SystemConfirm = true;
    } else {
        state_.ScriptIndex = 0;
        EnterEnd(kEndTimeout);
    }
    timer_.start();
}

// PartIndex has already been advanced, so it counts finished parts. Step 6 has three, giving lines
// that end in 1, 2 and "3  ........Ok".
void TransferRunner::Progress(const StepInfo &info, int step, bool show)
{
    if (!show) return;
    const bool done = state_.PartIndex >= info.parts;
    view_->AddProgressLine(info.label + QString::number(state_.PartIndex) +
                           (done ? QStringLiteral("  ........Ok") : QString()));
    view_->SetProgressBars(62, step, info.parts, state_.PartIndex);
}

void TransferRunner::RunSection(int step)
{
    // Dereferenced without a test because RunStep passes on 2..62 alone, the range for which
    // StepTable has an entry.
    const StepInfo info = *StepTable(step);
    const int model = dm_.GetSystemType();
    // Steps 48 and 49 need a model of 1..8, and the event log is not written to the panel. A
    // skipped step takes up one tick without calling the codec.
    const bool skip = ((step == 48 || step == 49) && !IsModel(model)) ||
                      (step == kStepEventLog && state_.TransferRW == kWrite);
    if (skip) {
        state_.ScriptIndex += 1;
        state_.PartIndex = 0;
        return;
    }

    const TError r = codec_.LogIn(step, state_.PartIndex, state_.TransferRW == kWrite);
    if (r == TError::LOGINADMIN) {
        // Refilled after each part that succeeds, so the budget limits misses in a row and not
        // misses over the whole transfer.
        state_.RetryCount = state_.RetryMax;
        state_.PartIndex += 1;
        state_.TransferBusy = true;
        const bool show = step != 32 || model != 0;
        if (show) view_->ShowProgress();
        Progress(info, step, show);
        if (state_.PartIndex >= info.parts) {
            state_.ScriptIndex += 1;
            state_.PartIndex = 0;
        }
        return;
    }
    if (r == TError::LOGOUT) {
        EnterEnd(kEndTimeout);
        state_.RetryCount = state_.RetryMax;
        return;
    }
    if (r == TError::REPLY) {
        Retry();
        return;
    }
    // Any other result ends the transfer with the step's own end step: 255 for steps 52..56, 254
    // for the rest.
    EnterEnd(info.failureEnd);
}

void TransferRunner::End(int endStep)
{
    // Stopped before the message box below, which would otherwise be open while the timer still
    // fires.
    timer_.stop();
    view_->HideProgress();
    state_.TransferRW = kRead;
    state_.ScriptIndex = 0;
    state_.PartIndex = 0;

    exchange_.CloseSerialPort();

    state_.TransferBusy = false;
    state_.LoggedIn = false;
    view_->SetStatusPanel(0, kDisconnectedText);

    for (LinkCommand c : {LinkCommand::Catalogue, LinkCommand::ReadAll, LinkCommand::WriteAll,
                          LinkCommand::Exit, LinkCommand::ReadPage, LinkCommand::WritePage,
                          LinkCommand::EventLogArea, LinkCommand::ReadEventLog})
        view_->SetCommandEnabled(c, true);
    view_->SetLiveStatusChecked(false);

    for (ds::Dataset *d : dm_.dataSets())
        LeaveEditMode(*d);

    view_->RunPageChange();
    // A confirmed different panel holds for one transfer; the next one asks again.
    state_.SystemType.SystemConfirm = false;
    view_->SetLiveStatusImage(kLiveStatusIdleImage);
    state_.RetryCount = state_.RetryMax;
    if (endStep != kStepEnd) view_->EnableMainWindow();

    if (endStep == kStepEnd) {
        view_->RepaintAll();
        view_->ShowMessage(EndStepText(kStepEnd, false));
    } else {
        view_->ShowWarning(EndStepText(endStep, settings_.IsCloud()));
    }
    // Still inside the tick, so IsRunning() is true here. A directly connected slot that calls
    // RecicleCommand is refused and has to start its transfer after the tick has returned.
    Q_EMIT Finished(endStep);
}

} // namespace lnk
