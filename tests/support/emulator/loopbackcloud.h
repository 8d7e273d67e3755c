#pragma once

#include "emulator/panelemulator.h"
#include "link/transport.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace emu {

// A cloud transport that hands every frame straight to the panel emulator and its answer straight
// back: the exchange's cloud path without a network.
class LoopbackCloud : public lnk::CloudTransport
{
  public:
    explicit LoopbackCloud(PanelEmulator &panel) : panel_(panel) {}

    int SendFrame(std::span<const uint8_t> frame, bool secret = false) override
    {
        ++sends;
        lastSecret = secret;
        reply_.reset();
        if (!connected || refuseSend) return 0;
        reply_ = panel_.Answer(std::vector<uint8_t>(frame.begin(), frame.end()));
        return 1;
    }

    int ReceiveData(std::span<uint8_t> buffer, int waitSeconds) override
    {
        lastWait = waitSeconds;
        if (!reply_) return 0;
        const std::size_t n = std::min(buffer.size(), reply_->size());
        std::copy_n(reply_->begin(), n, buffer.begin());
        reply_.reset();
        return static_cast<int>(n);
    }

    bool IsConnected() const override { return connected; }
    void Disconnect() override { connected = false; }

    bool connected = true;
    bool refuseSend = false;
    int sends = 0;
    int lastWait = 0;
    bool lastSecret = false;

  private:
    PanelEmulator &panel_;
    std::optional<std::vector<uint8_t>> reply_;
};

} // namespace emu
