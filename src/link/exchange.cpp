#include "link/exchange.h"

#include "link/frame.h"

#include <QElapsedTimer>

#include <algorithm>

namespace lnk {

const QString Exchange::kRetryLine = QStringLiteral("retry to send...");

Exchange::Exchange(LinkState &state, LinkSettings &settings, platform::Clock *clock)
    : state_(state), settings_(settings), clock_(clock ? clock : &platform::SystemClock::Instance()),
      mask_(DefaultTraceMask)
{
}

Exchange::~Exchange() = default;

void Exchange::SetTraceMask(std::function<TraceMask(int, int, bool)> mask)
{
    mask_ = mask ? std::move(mask) : std::function<TraceMask(int, int, bool)>(DefaultTraceMask);
}

void Exchange::Memo(const QString &line)
{
    if (memo_) memo_(line);
}

QString Exchange::OpenSerial()
{
    if (!port_) {
        auto port = std::make_unique<platform::TBlockSerial>(clock_);
        port->Connect(settings_.LinkChoice());
        port->Config(settings_.Baud(), 8, 'N', 1, false, false);
        port->SetSizeRecvBuffer(128);
        if (port->LastError() != 0 || !port->IsOpen()) {
            QString error = port->LastErrorDesc();
            if (error.isEmpty()) error = QStringLiteral("Unable to open port ") + settings_.LinkChoice();
            port->SetSynaError(0);
            port->CloseSocket();
            return error;
        }
        port_ = std::move(port);
    } else if (!port_->IsOpen()) {
        port_->Connect(settings_.LinkChoice());
        port_->Config(settings_.Baud(), 8, 'N', 1, false, false);
    }
    return {};
}

void Exchange::CloseSerialPort()
{
    if (port_) port_->CloseSocket();
}

void Exchange::DiscardSerialPort()
{
    port_.reset();
}

std::vector<uint8_t> Exchange::TracedFrame(std::span<const uint8_t> data, uint16_t command, uint8_t part,
                                           bool rw)
{
    auto frame = BuildFrame(data, command, part, rw);
    if (TraceVisible()) stamp(*trace_, frame, kStampTx, mask_(command, part, false));
    return frame;
}

int Exchange::CompactTX(std::span<const uint8_t> data, uint16_t command, uint8_t part, bool rw)
{
    const auto frame = TracedFrame(data, command, part, rw);
    if (!port_) {
        if (noPort_) noPort_();
        return 0;
    }
    if (!port_->IsOpen()) port_->Connect(settings_.LinkChoice()); // by name; the port keeps its line settings
    if (!port_->IsOpen()) return 0;
    // A reply that came too late for the previous request must not answer this one.
    port_->Purge();
    return port_->SendBuffer(frame.data(), static_cast<int>(frame.size()));
}

int Exchange::CompactTXTCP(std::span<const uint8_t> data, uint16_t command, uint8_t part, bool rw)
{
    const auto frame = TracedFrame(data, command, part, rw);
    if (!cloud_) return 0;
    return cloud_->SendFrame(frame, mask_(command, part, false).any());
}

void Exchange::TraceReceived(uint16_t command, uint8_t part, int n, bool withChecksum)
{
    if (!TraceVisible()) return;
    const std::span<const uint8_t> rx(state_.RxBuffer.data(), static_cast<std::size_t>(n));
    const TraceMask mask = mask_(command, part, true);
    stamp(*trace_, rx, kStampRx, mask);
    const bool secret = n > kFrameOverhead && mask.any(); // as the dump masks its CHKSUM
    if (withChecksum && n > 0) trace_->AddTraceLine(ChecksumLine(CalchekByte(rx), secret));
}

TError Exchange::StatusResult(uint8_t status, uint16_t command)
{
    switch (status) {
    case kStatusAccepted:
        state_.RetryCount = state_.RetryMax;
        return TError::SENDOK;
    case kStatusUser:
    case kStatusLoggedOut:
        return TError::LOGOUT;
    case kStatusUserAtKeypad:
        return command == 1 ? TError::USER_KEYBOARD : TError::SENDOK;
    case kStatusRemoteDisabled:
        return TError::TELENABLE;
    default:
        return TError::DATACORRUPT;
    }
}

namespace {
// A data reply (not a status reply) whose DATA is shorter than the section expects.
bool IsShortDataReply(std::span<const uint8_t> rx, int replyLength)
{
    return replyLength > 0 && !IsStatusReply(rx) && ReplyDataCount(rx) < replyLength;
}
} // namespace

int Exchange::RetryBudget() const
{
    return settings_.IsCloud() ? CloudRetryBudget() : kSerialRetryBudget;
}

TError Exchange::ErrorSendData(uint16_t command, uint8_t part, std::span<const uint8_t> data, bool rw,
                               int replyLength)
{
    state_.RxCount = 0;
    if (data.size() > static_cast<std::size_t>(kMaxRequestData)) {
        state_.RetryMax = RetryBudget();
        return TError::SENDFAULT;
    }
    return settings_.IsCloud() ? CloudExchange(command, part, data, rw, replyLength)
                               : SerialExchange(command, part, data, rw, replyLength);
}

namespace {

// The bytes still due before the run in `rx` is a whole frame: a start byte, ADDRESS, DATALENGTH,
// then DATALENGTH + 4 more. A run that does not begin with a start byte, or names more DATA than the
// buffer holds, can never become a frame: it is collected up to the buffer's size.
int BytesDue(std::span<const uint8_t> rx)
{
    const int got = static_cast<int>(rx.size());
    if (got < kOffLength + 1) return (got == 0 || rx[0] == STX) ? kOffLength + 1 - got : kRxBufferSize - got;
    if (rx[0] != STX) return kRxBufferSize - got;
    const int total = rx[kOffLength] + kFrameOverhead;
    return total > kRxBufferSize ? kRxBufferSize - got : total - got;
}

// A data frame answers the request when its COMMAND2 names the step and its COMMAND1 the part.
bool Echoes(std::span<const uint8_t> rx, uint16_t command, uint8_t part)
{
    return rx[kOffCommand2] == (command & 0xFF) && (rx[kOffCommand1] & 0x7F) == (part & 0x7F);
}

} // namespace

int Exchange::ReadReply(int timeoutMs)
{
    // One read turn of TIME OUT for a reply to begin; once it has begun, the rest of the frame gets
    // up to TIME OUT from there. The turn ends as soon as a whole frame is in.
    QElapsedTimer turn;
    turn.start();
    int got = 0;
    bool begun = false;
    for (;;) {
        const int due = BytesDue({state_.RxBuffer.data(), static_cast<std::size_t>(got)});
        if (due <= 0) break;
        const int remaining = std::max<int>(0, timeoutMs - static_cast<int>(turn.elapsed()));
        const int k = std::clamp(port_->RecvBufferEx(state_.RxBuffer.data() + got, due, remaining), 0, due);
        got += k;
        if (!begun && got > 0) {
            begun = true;
            turn.restart();
            continue;
        }
        if (k < due) break; // nothing began in this turn, or the rest did not come in time
    }
    return got;
}

TError Exchange::SerialExchange(uint16_t command, uint8_t part, std::span<const uint8_t> data, bool rw,
                                int replyLength)
{
    state_.RetryMax = kSerialRetryBudget;
    if (port_) port_->SetTimeout_RC();
    if (CompactTX(data, command, part, rw) == 0 || !port_) return TError::SENDFAULT;

    int n = 0;
    for (;;) {
        const int window = timing_.receiveTimeoutMs >= 0 ? timing_.receiveTimeoutMs : settings_.Timeout();
        n = std::clamp(ReadReply(window), 0, kRxBufferSize);
        if (n > 0) {
            const std::span<const uint8_t> rx(state_.RxBuffer.data(), static_cast<std::size_t>(n));
            // A whole data frame that answers another request (a late reply to an earlier part, a
            // stray frame) is dropped; the wait for this request's reply goes on in the same window.
            if (!IsFrame(rx) || IsStatusReply(rx) || Echoes(rx, command, part)) break;
            state_.RxCount = n;
            TraceReceived(command, part, n, true);
            n = 0;
        }
        if (port_->GetTimeOut_RC(timing_.replyWindowMs)) break;
    }
    state_.RxCount = n;
    port_->Flush();
    TraceReceived(command, part, n, true);

    const std::span<const uint8_t> rx = state_.Received();
    if (n == 0 || !IsFrame(rx) || IsShortDataReply(rx, replyLength)) {
        Memo(kRetryLine);
        settings_.AdaptAfterFailure();
        return TError::REPLY;
    }
    state_.RetryCount = state_.RetryMax;
    settings_.AdaptAfterSuccess();
    state_.ReplyCount = CopyReplyData(rx, state_.ReplyData);
    state_.ReplyWasStatus = IsStatusReply(rx);
    if (state_.ReplyWasStatus) return StatusResult(rx[kOffData], command);
    return TError::SENDOK;
}

TError Exchange::CloudExchange(uint16_t command, uint8_t part, std::span<const uint8_t> data, bool rw,
                               int replyLength)
{
    state_.RetryMax = CloudRetryBudget();
    if (CompactTXTCP(data, command, part, rw) == 0 || !cloud_) return TError::SENDFAULT;

    // A whole data frame that answers another request is dropped and the wait goes on for what is
    // left of the same reply window (the transport keeps the window until the next send). The count
    // bounds a transport that keeps handing over frames.
    constexpr int kMaxDropped = 16;
    for (int dropped = 0;; ++dropped) {
        int n = cloud_->ReceiveData(std::span<uint8_t>(state_.RxBuffer.data(), state_.RxBuffer.size()),
                                    settings_.CloudWait());
        n = std::clamp(n, 0, kRxBufferSize);
        state_.RxCount = n;
        if (n == 0 || dropped == kMaxDropped) {
            state_.RxCount = 0;
            Memo(kRetryLine);
            return TError::REPLY;
        }
        TraceReceived(command, part, n, false);
        const std::span<const uint8_t> rx = state_.Received();
        if (IsFrame(rx) && !IsStatusReply(rx) && !Echoes(rx, command, part)) continue;
        break;
    }

    const std::span<const uint8_t> rx = state_.Received();
    if (IsFrame(rx) && Echoes(rx, command, part)) {
        if (IsShortDataReply(rx, replyLength)) {
            // Taken as no reply: nothing of it reaches the reply data.
            Memo(kRetryLine);
            return TError::REPLY;
        }
        state_.ReplyCount = CopyReplyData(rx, state_.ReplyData);
        state_.ReplyWasStatus = IsStatusReply(rx);
        state_.RetryCount = state_.RetryMax;
        return TError::SENDOK;
    }
    if (IsStatusReply(rx)) {
        // Read as a status reply even when its checksum is wrong; no section data comes with it.
        // The reply data holds its status byte alone, so that the login decides on this reply and
        // not on whatever an earlier one left there.
        std::fill(state_.ReplyData.begin(), state_.ReplyData.end(), uint8_t(0));
        state_.ReplyData[0] = rx[kOffData];
        state_.ReplyCount = 1;
        state_.ReplyWasStatus = true;
        return StatusResult(rx[kOffData], command);
    }
    return TError::SENDFAULT;
}

} // namespace lnk
