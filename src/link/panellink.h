#pragma once

#include "link/codec.h"
#include "link/exchange.h"
#include "link/linksettings.h"
#include "link/linkstate.h"
#include "link/linkview.h"
#include "link/runner.h"
#include "link/trace.h"
#include "link/transport.h"
#include "platform/clock.h"

#include <QObject>

#include <functional>

class TDM;

namespace lnk {

// The panel link as one object: its state, the connection settings, the exchange with the serial
// port, the section codecs, the codec frame and the runner. The windows reach it through this
// object and reach back through LinkView and TraceSink.
//
//   lnk::PanelLink link(dm);
//   RegisterSections(link.Registry());          // the sections' codecs
//   link.SetView(&mainWindowView);
//   link.Settings().SetLinkChoice("ttyUSB0");
//   if (QString e = link.ConnectSerial(); !e.isEmpty()) show(e);
//   link.RecicleCommand(103, false);            // read everything
class PanelLink : public QObject
{
    Q_OBJECT
  public:
    explicit PanelLink(TDM &dm, platform::Clock *clock = nullptr, QObject *parent = nullptr);
    ~PanelLink() override;

    LinkState &State() { return state_; }
    LinkSettings &Settings() { return settings_; }
    Exchange &exchange() { return exchange_; }
    CodecRegistry &Registry() { return registry_; }
    Codec &codec() { return codec_; }
    TransferRunner &Runner() { return runner_; }

    // The windows; nullptr goes back to showing nothing.
    void SetView(LinkView *view);
    void SetTrace(TraceSink *trace) { exchange_.SetTrace(trace); }
    // The live-status frame (not owned; nullptr: the decoded status goes nowhere).
    void SetLiveStatusSink(LiveStatusSink *sink) { codec_.SetLiveStatusSink(sink); }

    // The serial part of the connection dialog's OK: the retry budget of the serial port, then the
    // port object opened on the link choice at the chosen speed. Returns the port's error text when
    // it could not be opened (no port object remains), else an empty text.
    QString ConnectSerial();
    // The cloud client to use (not owned; nullptr when there is none) and its retry budget.
    void SetCloud(CloudTransport *cloud);
    CloudTransport *Cloud() const { return exchange_.Cloud(); }
    // What CompactTX runs when a frame is to go out and no port object exists (by default the
    // serial part of OK, its error shown as a message).
    void SetConnectHandler(std::function<void()> handler);

    // ---- Operations of the link for the other subsystems
    bool RecicleCommand(int tabCmd, bool rw) { return runner_.RecicleCommand(tabCmd, rw); }
    bool IsBusy() const { return runner_.IsBusy(); }
    void InvalidateMessages() { runner_.InvalidateMessages(); }
    void DisconnectCloud() { runner_.DisconnectCloud(); }
    bool RunTestStep(int step, bool rw) { return runner_.RunTestStep(step, rw); }
    void StopRunnerTimer() { runner_.StopTimer(); }

    // TIME OUT from and to the settings file.
    void LoadTimeout(const TimeoutStore &store) { settings_.LoadTimeout(store); }
    void SaveTimeout(const TimeoutStore &store) const { settings_.SaveTimeout(store); }

  private:
    NullLinkView nullView_;
    LinkView *view_ = &nullView_;
    LinkState state_;
    LinkSettings settings_;
    Exchange exchange_;
    CodecRegistry registry_;
    Codec codec_;
    TransferRunner runner_;
};

} // namespace lnk
