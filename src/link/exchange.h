#pragma once

#include "link/linksettings.h"
#include "link/linkstate.h"
#include "link/terror.h"
#include "link/trace.h"
#include "link/transport.h"
#include "platform/clock.h"
#include "platform/serialport.h"

#include <QString>

#include <functional>
#include <memory>
#include <span>

namespace lnk {

// Timing of the serial exchange. The defaults are the panel's; tests shorten them.
struct ExchangeTiming
{
    uint32_t replyWindowMs = 5000; // a reply must start arriving within this window
    int receiveTimeoutMs = -1;     // collect for this long per read; below 0: TIME OUT of the settings
};

// One request, one reply: `ErrorSendData` sends a frame over the chosen transport and reduces
// what came back to a TError. Owns the serial port object; the cloud transport is plugged in.
class Exchange
{
  public:
    Exchange(LinkState &state, LinkSettings &settings, platform::Clock *clock = nullptr);
    ~Exchange();

    // `replyLength`: the DATA bytes a data reply must carry at least (the section's part length for
    // the installation's model); a shorter data reply is a failed exchange (REPLY, "retry to
    // send...") and nothing of it is taken. 0 takes any length. Status replies carry no data and are
    // never measured.
    TError ErrorSendData(uint16_t command, uint8_t part, std::span<const uint8_t> data, bool rw,
                         int replyLength = 0);

    // Builds the frame, traces it and hands it to the serial port (opening the port by name when
    // it was closed). Without a port object it runs the no-port handler and sends nothing.
    // Returns the count the port accepted; 0 = nothing sent.
    int CompactTX(std::span<const uint8_t> data, uint16_t command, uint8_t part, bool rw);
    // The same frame, traced and handed to the cloud transport. 0 = nothing sent.
    int CompactTXTCP(std::span<const uint8_t> data, uint16_t command, uint8_t part, bool rw);

    // The serial part of the connection dialog's OK: creates, opens and configures the port object
    // on the link choice, or reopens a closed one; an open port is left untouched. Returns the
    // port's error text when it could not be opened (no port object remains then), else empty.
    QString OpenSerial();
    bool HasSerialPort() const { return port_ != nullptr; }
    platform::TBlockSerial *SerialPort() { return port_.get(); }
    void CloseSerialPort();
    void DiscardSerialPort();

    void SetCloud(CloudTransport *cloud) { cloud_ = cloud; }
    CloudTransport *Cloud() const { return cloud_; }

    // Tries a request gets on the transport the settings choose: the cloud transport's own budget
    // (the default cloud budget while none is plugged in), or the serial one.
    int RetryBudget() const;

    void SetTrace(TraceSink *trace) { trace_ = trace; }
    // Which DATA bytes a dump hides; DefaultTraceMask unless told otherwise.
    void SetTraceMask(std::function<TraceMask(int step, int part, bool received)> mask);
    // Lines for the progress dialog's memo ("retry to send...").
    void SetMemo(std::function<void(const QString &)> memo) { memo_ = std::move(memo); }
    // Run when a frame is to go out and no serial port object exists (the connection dialog's OK).
    void SetNoPortHandler(std::function<void()> handler) { noPort_ = std::move(handler); }
    void SetTiming(const ExchangeTiming &timing) { timing_ = timing; }
    const ExchangeTiming &Timing() const { return timing_; }

    static const QString kRetryLine; // "retry to send..."

  private:
    TError SerialExchange(uint16_t command, uint8_t part, std::span<const uint8_t> data, bool rw,
                          int replyLength);
    TError CloudExchange(uint16_t command, uint8_t part, std::span<const uint8_t> data, bool rw,
                         int replyLength);
    // Collects one reply into RxBuffer for up to `timeoutMs`, ending as soon as a whole frame is in.
    int ReadReply(int timeoutMs);
    std::vector<uint8_t> TracedFrame(std::span<const uint8_t> data, uint16_t command, uint8_t part, bool rw);
    void TraceReceived(uint16_t command, uint8_t part, int n, bool withChecksum);
    TError StatusResult(uint8_t status, uint16_t command);
    void Memo(const QString &line);
    bool TraceVisible() const { return trace_ && trace_->IsTraceVisible(); }
    int CloudRetryBudget() const { return cloud_ ? cloud_->RetryBudget() : kCloudRetryBudget; }

    LinkState &state_;
    LinkSettings &settings_;
    platform::Clock *clock_;
    std::unique_ptr<platform::TBlockSerial> port_;
    CloudTransport *cloud_ = nullptr;
    TraceSink *trace_ = nullptr;
    std::function<TraceMask(int, int, bool)> mask_;
    std::function<void(const QString &)> memo_;
    std::function<void()> noPort_;
    ExchangeTiming timing_;
};

} // namespace lnk
