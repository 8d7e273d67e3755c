#pragma once

#include "link/codec.h"
#include "link/exchange.h"
#include "link/linksettings.h"
#include "link/linkstate.h"
#include "link/linkview.h"
#include "link/scripts.h"

#include <QObject>
#include <QTimer>

class TDM;

namespace lnk {

// The transfer runner: `RecicleCommand` loads the script of a command code and starts the 50 ms
// timer `Timer1`; each tick (`Timer1Timer`) runs one codec step, advances part by part and step
// by step, retries missing replies, reports progress and ends every transfer with one of the end
// steps (63, 250..255).
class TransferRunner : public QObject
{
    Q_OBJECT
  public:
    static constexpr int kTickMs = 50;

    TransferRunner(LinkState &state, LinkSettings &settings, Exchange &exchange, StepCodec &codec, TDM &dm,
                   LinkView &view, QObject *parent = nullptr);

    // Starts the script of a command code in the given direction (true = write to the panel).
    // With no link chosen it shows the connection dialog and returns false; while a transfer is
    // under way it refuses (false); with a link chosen but no port object or cloud client it
    // returns true and runs nothing.
    bool RecicleCommand(int tabCmd, bool rw);
    // One tick of the runner.
    void Timer1Timer();

    bool IsBusy() const { return state_.TransferBusy; }
    // The timer runs or a tick is under way (a box of the runner may be waiting for the installer).
    bool IsRunning() const { return timer_.isActive() || inTick_; }
    void InvalidateMessages() { state_.MessageListSynced = false; }
    // Drops the cloud connection when a cloud client is connected.
    void DisconnectCloud();
    // The hidden test commands: step n (0..62) between the login and the end, then 105 or 106.
    bool RunTestStep(int step, bool rw);
    // Switches the timer off (the live-status command does it before it starts code 101).
    void StopTimer() { timer_.stop(); }

    void SetTickInterval(int ms) { timer_.setInterval(ms); }
    int TickInterval() const { return timer_.interval(); }
    void SetView(LinkView &view) { view_ = &view; }

  Q_SIGNALS:
    // A transfer ended with this end step, after its message was shown.
    void Finished(int endStep);

  private:
    bool LinkExists() const;
    void DisableCommands();
    void RunStep(int step);
    void RunLogin();
    void RunLiveStatus();
    void RunSection(int step);
    void CheckPanelType();
    void Retry();
    void EnterEnd(int endStep);
    void End(int endStep);
    void Progress(const StepInfo &info, int step, bool show);

    LinkState &state_;
    LinkSettings &settings_;
    Exchange &exchange_;
    StepCodec &codec_;
    TDM &dm_;
    LinkView *view_;
    QTimer timer_;
    bool inTick_ = false;
};

} // namespace lnk
