#pragma once

#include "link/frame.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace lnk {

inline constexpr int kScratchSize = 8192;
// The event log's own buffer: 143 blocks of 63 bytes, block b at b x 63.
inline constexpr int kEventLogBlocks = 143;
inline constexpr int kEventLogBlockLength = 63;
inline constexpr int kEventLogSize = kEventLogBlocks * kEventLogBlockLength; // 9009
inline constexpr int kSerialRetryBudget = 4;
inline constexpr int kCloudRetryBudget = 6;

// Direction of a transfer (`TransferRW`).
inline constexpr uint8_t kRead = 0;
inline constexpr uint8_t kWrite = 1;

// Radio series reported by the panel in the high nibble of its type byte.
enum class SPECIAL_VER : uint8_t { WIRELESS_270 = 0, WIRELESS_560 = 1 };

// Identity of the panel, as the live-status step last read it.
struct TSystemType
{
    QString SystemSWver;
    QString SystemHWver;
    QString SystemName;
    int System = 0;             // panel type id (0..15)
    uint8_t SystemMod = 0;      // radio series (SPECIAL_VER ordinal, 0..15 as received)
    bool SystemConfirm = false; // the installer accepted a panel of another model
};

// Everything the link remembers between ticks and exchanges: one object, owned by the link.
struct LinkState
{
    // Runner.
    std::vector<uint8_t> LinkScript{63}; // the running script; end steps are written into byte 0
    uint16_t ScriptIndex = 0;
    uint8_t TransferRW = kRead;
    uint8_t PartIndex = 0;
    bool LoggedIn = false;
    bool TransferBusy = false;
    int RetryCount = 0;
    int RetryMax = 0; // 0 until the first exchange
    int AnimationFrame = 0;
    bool MessageListSynced = false;
    TSystemType SystemType;
    std::array<uint8_t, 3> TempRecvScript{0, 62, 63};
    std::array<uint8_t, 3> TempSendScript{0, 62, 63};

    // Exchange.
    std::array<uint8_t, kRxBufferSize> RxBuffer{};
    int RxCount = 0; // bytes of RxBuffer that the last exchange received
    std::array<uint8_t, kReplyDataSize> ReplyData{};
    int ReplyCount = 0;          // DATA bytes the last accepted reply put into ReplyData
    bool ReplyWasStatus = false; // the last accepted reply was an 8-byte status reply

    // Codec: one scratch area shared by the multi-part sections.
    std::array<uint8_t, kScratchSize> Scratch{};
    // Codec: the event log's blocks, kept apart from the scratch area (cleared when a read begins).
    std::array<uint8_t, kEventLogSize> EventLog{};

    // The received bytes of the last exchange.
    std::span<const uint8_t> Received() const { return {RxBuffer.data(), static_cast<std::size_t>(RxCount)}; }
    // DATA of the last accepted reply, as far as the panel sent it.
    std::span<const uint8_t> Reply() const
    {
        return {ReplyData.data(), static_cast<std::size_t>(ReplyCount)};
    }

    // Block b (0-based) of the event-log buffer; empty for a block outside 0..142.
    std::span<uint8_t> EventLogBlock(int block)
    {
        if (block < 0 || block >= kEventLogBlocks) return {};
        return {EventLog.data() + static_cast<std::size_t>(block) * kEventLogBlockLength,
                static_cast<std::size_t>(kEventLogBlockLength)};
    }

    // A window of the scratch area; empty when it would run past the end.
    std::span<uint8_t> ScratchSlice(std::size_t offset, std::size_t length)
    {
        if (offset > Scratch.size() || length > Scratch.size() - offset) return {};
        return {Scratch.data() + offset, length};
    }
};

} // namespace lnk
