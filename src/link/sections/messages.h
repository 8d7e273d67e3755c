// The message list section (52): the 187 words the panel composes its spoken and shown messages
// from, four 16-byte slots per part, 47 parts. A read gathers the parts in the scratch area and
// stores them after the last one, renumbering the records 0, 1, ... in _ID order; a write sends each
// text without terminator and leaves the slots without a record (and the 188th) zero. The walk goes
// through a cursor of its own, so the message list keeps the order and row the page shows.
//
// Both directions mark the panel's message list as in step with the installation
// (`LinkState::MessageListSynced`), and a completed read refills the vocabulary the message combos
// of the zones, outputs, partitions and groups offer.
#pragma once

#include "link/codec.h"

namespace lnk::messages {

inline constexpr int kStep = 52;
inline constexpr int kParts = 47;
inline constexpr int kSlot = 16;        // bytes per message
inline constexpr int kSlotsPerPart = 4; // messages per part

class MessageListCodec : public SectionCodec
{
  public:
    int PartCount() const override { return kParts; }
    std::vector<ds::Dataset *> TouchedDatasets(TDM &dm) const override;

    void Decode(CodecContext &ctx) override;
    void Encode(CodecContext &ctx, std::span<uint8_t> data) override;
};

// The vocabulary list refilled with the message texts in _ID order (message number m at position m),
// read through a cursor of its own.
void RefillVocabulary(TDM &dm);

void RegisterMessageListSection(CodecRegistry &registry);

} // namespace lnk::messages
