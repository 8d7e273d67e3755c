// Section 1, the panel's live state: seven parts of 64 bytes, gathered in the scratch area and
// decoded after the seventh into a LiveStatus value, the panel identity (`SystemType`) and the main
// window's connected state; the value goes to the link's LiveStatusSink.
//
//   lnk::livestatus::RegisterLiveStatusSection(link.Registry());
//   link.SetLiveStatusSink(&frame);
//   link.RecicleCommand(lnk::kCmdLiveStatus, false);
//
// The section is only ever read, also in the write scripts. A part beyond the seventh is refused
// unsent and a part the panel did not send in whole is retried (the codec frame's checks); a failed
// part changes nothing.
#pragma once

#include "link/codec.h"
#include "link/livestatussink.h"

#include <cstdint>
#include <span>

namespace lnk::livestatus {

inline constexpr int kParts = 7;
inline constexpr int kPartLength = 64;
inline constexpr std::size_t kImageSize = std::size_t(kParts) * kPartLength; // 448

// Percentages of the radio level nibbles (battery in the low nibble, signal in the high one).
int RadioBatteryPercent(int nibble);
int RadioSignalPercent(int nibble);

// The value of a whole status image (448 bytes; raises CodecError for a shorter one).
LiveStatus DecodeLiveStatus(std::span<const uint8_t> image);

class LiveStatusCodec : public SectionCodec
{
  public:
    int PartCount() const override { return kParts; }
    int PartLength(int) const override { return kPartLength; }
    std::vector<ds::Dataset *> TouchedDatasets(TDM &) const override { return {}; }
    bool ReadOnly() const override { return true; }
    void Decode(CodecContext &ctx) override;
    void Encode(CodecContext &ctx, std::span<uint8_t> data) override;
    // SENDFAULT -> LOGOUT; USER_KEYBOARD, TELENABLE and REPLY as they are; anything else DATACORRUPT.
    TError MapFailure(TError exchange) const override;
};

void RegisterLiveStatusSection(CodecRegistry &registry);

} // namespace lnk::livestatus
