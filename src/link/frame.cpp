/*
 * Builds request frames for the panel, and checks and unpacks the bytes that come back. BuildFrame
 * writes header, DATA and checksum; on receipt IsFrame recomputes the same CalchekByte,
 * IsStatusReply tells a status byte from section data, and CopyReplyData takes as much DATA as
 * ReplyDataCount allows. No function keeps state between calls, and the later ones do not repeat
 * the checks of IsFrame.
 */
#include "link/frame.h"
#include "link/terror.h"

#include <algorithm>

namespace lnk {

const char *TErrorName(TError e)
{
    switch (e) {
    case TError::LOGINADMIN:
        return "LOGINADMIN";
    case TError::LOGINUSER:
        return "LOGINUSER";
    case TError::LOGOUT:
        return "LOGOUT";
    case TError::LOGTIMEOUT:
        return "LOGTIMEOUT";
    case TError::SENDOK:
        return "SENDOK";
    case TError::SENDFAULT:
        return "SENDFAULT";
    case TError::DATACORRUPT:
        return "DATACORRUPT";
    case TError::USER_KEYBOARD:
        return "USER_KEYBOARD";
    case TError::TELENABLE:
        return "TELENABLE";
    case TError::INVALID_PACKET:
        return "INVALID_PACKET";
    case TError::REPLY:
        return "REPLY";
    }
    return "?";
}

uint8_t CalchekByte(const uint8_t *buffer, std::size_t len)
{
    unsigned s = 0;
    for (std::size_t i = 0; i + 2 < len; ++i) {
        const unsigned t = s + buffer[i];         // 0 .. 0x1FE
        // Example: with no data, command 0 and part 0 the frame starts 02 00 00 00 00; the sum
        // runs 4, 8, 16, 32, 64, so CHKSUM is 0x40.
        s = ((t << 1) & 0xFFu) | ((t >> 8) & 1u); // bit 7 drops out, the carry comes back as bit 0
    }
    return static_cast<uint8_t>(s & 0x7Fu);
}

std::vector<uint8_t> BuildFrame(std::span<const uint8_t> data, uint16_t command, uint8_t part, bool rw)
{
    std::vector<uint8_t> frame(data.size() + kFrameOverhead, 0);
    frame[0] = STX;
    frame[1] = ADDRESS;
    frame[kOffLength] = static_cast<uint8_t>(data.size() & 0xFF);
    uint8_t c1 = static_cast<uint8_t>(command >> 8);
    if (rw) c1 |= kWriteBit;
    // The part index has 7 bits; it never touches the direction bit.
    frame[kOffCommand1] = static_cast<uint8_t>(c1 | (part & 0x7F));
    frame[kOffCommand2] = static_cast<uint8_t>(command & 0xFF);
    std::copy(data.begin(), data.end(), frame.begin() + kOffData);
    // Must come after the header and DATA writes, which it sums; the full size is passed because
    // CalchekByte itself leaves out the last two places.
    frame[kOffData + data.size()] = CalchekByte(frame.data(), frame.size());
    frame[kOffData + data.size() + 1] = ENDTX;
    return frame;
}

bool IsFrame(std::span<const uint8_t> rx)
{
    const std::size_t n = rx.size();
    if (n < static_cast<std::size_t>(kFrameOverhead)) return false;
    return rx[0] == STX && rx[n - 1] == ENDTX && rx[n - 2] == CalchekByte(rx);
}

bool IsStatusReply(std::span<const uint8_t> rx)
{
    // Eight bytes are the 7 of overhead plus one DATA byte; testing the size first keeps the index
    // in range.
    return rx.size() == 8 && rx[kOffCommand2] == 0x00;
}

int ReplyDataCount(std::span<const uint8_t> rx, int capacity)
{
    const int n = static_cast<int>(rx.size());
    if (n < kFrameOverhead) return 0;
    // With DATALENGTH 63 and capacity 128, a 72-byte run gives 63, but one cut off at 40 bytes
    // gives 33.
    return std::max(0, std::min({static_cast<int>(rx[kOffLength]), n - kFrameOverhead, capacity}));
}

int CopyReplyData(std::span<const uint8_t> rx, std::span<uint8_t> replyData)
{
    // Zeroing first keeps the tail of an earlier, longer reply from showing behind a shorter one.
    std::fill(replyData.begin(), replyData.end(), 0);
    const int count = ReplyDataCount(rx, static_cast<int>(replyData.size()));
    std::copy_n(rx.begin() + kOffData, count, replyData.begin());
    return count;
}

} // namespace lnk
