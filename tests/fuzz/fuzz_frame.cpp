// The frame recogniser and the reply assembly: any received run, over the serial rules (IsFrame,
// status replies, bounded DATA copies) and through the exchange's cloud path.
#include "fuzzsupport.h"

#include "link/exchange.h"
#include "link/frame.h"
#include "link/linksettings.h"
#include "link/linkstate.h"

#include <algorithm>
#include <array>

namespace {

// A cloud transport that answers every frame with the fuzzer's bytes.
class InputCloud : public lnk::CloudTransport
{
  public:
    std::span<const uint8_t> reply;
    int SendFrame(std::span<const uint8_t>, bool) override { return 1; }
    int ReceiveData(std::span<uint8_t> buffer, int) override
    {
        const size_t n = std::min(buffer.size(), reply.size());
        std::copy_n(reply.begin(), n, buffer.begin());
        return int(n);
    }
    bool IsConnected() const override { return true; }
    void Disconnect() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Setup();
    const std::span<const uint8_t> rx(data, size);

    const bool frame = lnk::IsFrame(rx);
    const bool status = lnk::IsStatusReply(rx);
    for (int capacity : {0, 1, 64, lnk::kReplyDataSize}) {
        const int n = lnk::ReplyDataCount(rx, capacity);
        if (n < 0 || n > capacity || (size < size_t(lnk::kFrameOverhead) && n != 0)) __builtin_trap();
    }
    std::array<uint8_t, lnk::kReplyDataSize> replyData{};
    const int copied = lnk::CopyReplyData(rx, replyData);
    if (copied < 0 || copied > lnk::kReplyDataSize) __builtin_trap();
    if (frame && size < size_t(lnk::kFrameOverhead)) __builtin_trap();
    (void)status;

    // The same run as the cloud transport's answer to a read.
    static lnk::LinkState state;
    static lnk::LinkSettings settings;
    static lnk::Exchange exchange(state, settings);
    static InputCloud cloud;
    static bool ready = [] {
        settings.SetLinkChoice(lnk::LinkSettings::kCloudChoice);
        exchange.SetCloud(&cloud);
        return true;
    }();
    (void)ready;
    cloud.reply = rx;
    const uint8_t request[1] = {0};
    const uint16_t command = size > 4 ? data[lnk::kOffCommand2] : 1;
    const uint8_t part = size > 3 ? data[lnk::kOffCommand1] & 0x7F : 0;
    exchange.ErrorSendData(command, part, request, false);
    if (state.RxCount < 0 || state.RxCount > lnk::kRxBufferSize || state.ReplyCount < 0 ||
        state.ReplyCount > lnk::kReplyDataSize)
        __builtin_trap();
    return 0;
}
