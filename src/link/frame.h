#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The panel frame: STX ADDRESS DATALENGTH COMMAND1 COMMAND2 DATA... CHKSUM ENDTX.
namespace lnk {

inline constexpr uint8_t STX = 0x02;
inline constexpr uint8_t ENDTX = 0x03;
inline constexpr uint8_t ADDRESS = 0x00;

inline constexpr int kFrameOverhead = 7;   // header, checksum and end byte around DATA
inline constexpr int kMaxRequestData = 64; // the longest DATA a request carries
inline constexpr int kRxBufferSize = 72;   // the longest reply the link accepts
inline constexpr int kReplyDataSize = 128; // the reply data area
inline constexpr uint8_t kWriteBit = 0x80; // COMMAND1 bit 7: the request writes to the panel

// Offsets inside a frame.
inline constexpr int kOffLength = 2;
inline constexpr int kOffCommand1 = 3;
inline constexpr int kOffCommand2 = 4;
inline constexpr int kOffData = 5;

// Status bytes of an 8-byte status reply (COMMAND2 0).
inline constexpr uint8_t kStatusAccepted = 0x00;
inline constexpr uint8_t kStatusUser = 0x01;
inline constexpr uint8_t kStatusLoggedOut = 0x80;
inline constexpr uint8_t kStatusUserAtKeypad = 0x81;
inline constexpr uint8_t kStatusRemoteDisabled = 0x82;
inline constexpr uint8_t kStatusInvalidPacket = 0x83;

// 7-bit rotating checksum of bytes 0 .. len-3 of `buffer` (everything but the CHKSUM and ENDTX
// places). With fewer than three bytes the sum covers nothing and is 0.
uint8_t CalchekByte(const uint8_t *buffer, std::size_t len);
inline uint8_t CalchekByte(std::span<const uint8_t> bytes)
{
    return CalchekByte(bytes.data(), bytes.size());
}

// Builds the frame of data.size() + 7 bytes. The high byte of `command` and the part index (7 bits)
// go into COMMAND1 (bit 7 set for a write), the low byte into COMMAND2. DATALENGTH takes the low
// 8 bits of the data length.
std::vector<uint8_t> BuildFrame(std::span<const uint8_t> data, uint16_t command, uint8_t part, bool rw);

// A received run is a frame when it has at least 7 bytes, starts with STX, ends with ENDTX and
// its byte before last equals the checksum of everything before it.
bool IsFrame(std::span<const uint8_t> rx);

// An 8-byte reply whose COMMAND2 is 0 carries one status byte instead of section data.
bool IsStatusReply(std::span<const uint8_t> rx);

// Number of DATA bytes that can be taken from a received run: DATALENGTH, bounded by the bytes
// actually received and by `capacity`. 0 for runs shorter than a frame.
int ReplyDataCount(std::span<const uint8_t> rx, int capacity = kReplyDataSize);

// Clears `replyData` and copies the bounded DATA of `rx` into it; returns the count copied.
int CopyReplyData(std::span<const uint8_t> rx, std::span<uint8_t> replyData);

} // namespace lnk
