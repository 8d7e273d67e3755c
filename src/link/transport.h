#pragma once

#include "link/linkstate.h"

#include <cstdint>
#include <span>

namespace lnk {

// The cloud side of the exchange: the cloud client implements it. The exchange builds and traces
// the panel frame; the transport wraps it in its envelope, sends it and waits for the reply.
class CloudTransport
{
  public:
    virtual ~CloudTransport() = default;

    // Attempts of one step before the runner gives up.
    virtual int RetryBudget() const { return kCloudRetryBudget; }

    // Wraps the panel frame in the envelope and sends it as one message; non-zero when it went
    // out. Anything left from an earlier reply (the reply flag, a held half) is dropped first.
    // `secret`: the frame carries data that a trace must not show.
    virtual int SendFrame(std::span<const uint8_t> frame, bool secret = false) = 0;

    // Waits up to `waitSeconds` for a reply and copies its inner panel frame into `buffer` (never
    // more than buffer.size() bytes); returns the count copied, 0 when no reply came. Asked again
    // before the next SendFrame, it waits only for what is left of the same reply window.
    virtual int ReceiveData(std::span<uint8_t> buffer, int waitSeconds) = 0;

    virtual bool IsConnected() const = 0;
    virtual void Disconnect() = 0;
};

} // namespace lnk
