#pragma once

#include "emulator/panelemulator.h"
#include "link/transport.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

namespace emu {

// A cloud transport that hands every frame straight to the panel emulator and its answer straight
// back, one frame per receive (a stray frame first, then the answer): the exchange's cloud path
// without a network.
class LoopbackCloud : public lnk::CloudTransport
{
  public:
    explicit LoopbackCloud(PanelEmulator &panel) : panel_(panel) {}

    int SendFrame(std::span<const uint8_t> frame, bool secret = false) override
    {
        ++sends;
        lastSecret = secret;
        replies_.clear();
        if (!connected || refuseSend) return 0;
        for (auto &f : panel_.AnswerFrames(std::vector<uint8_t>(frame.begin(), frame.end())))
            replies_.push_back(std::move(f));
        return 1;
    }

    int ReceiveData(std::span<uint8_t> buffer, int waitSeconds) override
    {
        lastWait = waitSeconds;
        ++receives;
        if (replies_.empty()) return 0;
        const std::vector<uint8_t> reply = std::move(replies_.front());
        replies_.pop_front();
        const std::size_t n = std::min(buffer.size(), reply.size());
        std::copy_n(reply.begin(), n, buffer.begin());
        return static_cast<int>(n);
    }

    bool IsConnected() const override { return connected; }
    void Disconnect() override { connected = false; }

    bool connected = true;
    bool refuseSend = false;
    int sends = 0;
    int lastWait = 0;
    int receives = 0;
    bool lastSecret = false;

  private:
    PanelEmulator &panel_;
    std::deque<std::vector<uint8_t>> replies_; // the frames of the last answer, one per receive
};

} // namespace emu
