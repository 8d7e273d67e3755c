// The output sections: function and automatic reset (13), pulse duration and polarity (14), pulse
// delay and operating condition (15), phones each output calls (16), message numbers (17), users
// linked to each output (18), and the zones of each partition (19).
//
// Sections 13 to 16 give each output a fixed place for up to 17 outputs: output k is the k-th
// record of CDSet_Uscite (section 16 places it by its _ID), at byte k - 1 of the one-byte groups
// and at bytes (k - 1) x 2 of the 16-bit times (seconds, low byte first). Sections 17 and 18 hold
// an eight-byte slot per output over three parts of 64 bytes (24 slots); section 19 an eight-byte
// slot per partition in one part (8 slots). In a link slot, item n (a user or a zone by its
// number) is bit (n - 1) mod 8 of byte (n - 1) div 8.
//
// The functions below are the sections' layouts over the data module, without the exchange:
//   EncodeOutputPart(dm, 14, 0)          the 51 bytes of a write of section 14
//   DecodeOutputPart(dm, 14, 0, reply)   a read of section 14 from the reply's DATA
// Sections 17 and 18 decode only from the joined image of their three parts, once the last part
// has arrived. Outputs, partitions and links whose place lies outside the section's slots are
// skipped both ways. Dataset and field errors go to the caller; the records posted before the
// error keep their new values.
#pragma once

#include "link/codec.h"

#include <QStringList>

#include <cstdint>
#include <span>
#include <vector>

class TDM;

namespace lnk::outputs {

inline constexpr int kOutputPlaces = 17;    // outputs with a place in sections 13 to 16
inline constexpr int kLinkSlotBytes = 8;    // bytes of a link slot (64 items)
inline constexpr int kOutputLinkSlots = 24; // slots of sections 17 and 18
inline constexpr int kPartitionSlots = 8;   // slots of section 19

struct OutputSection
{
    int step = 0;
    int parts = 1;
    int partLength = 64;
    bool gathered = false; // parts stored in the scratch area, decoded after the last one
    QStringList datasets;  // the datasets the section reads or writes, masters first
};

// Sections 13 to 19, in step order.
const std::vector<OutputSection> &OutputSectionTable();
// nullptr for a step that is no output section.
const OutputSection *FindOutputSection(int step);

// The DATA of a write of one part (the section's fill first, then every output, partition or
// link that has a place). Empty for a step that is no output section or a part outside it.
std::vector<uint8_t> EncodeOutputPart(TDM &dm, int step, int part);
// The same into `out`, which the part fills as far as it reaches; false (nothing written) for a
// step that is no output section or a part outside it.
bool EncodeOutputPart(TDM &dm, int step, int part, std::span<uint8_t> out);

// A read of one part. For the sections decoded at once `bytes` is the DATA of the part's reply; for
// sections 17 and 18 it is the joined image of the three parts (part p at p x 64), decoded when
// `part` is the last one. Records whose bytes lie beyond `bytes` keep their values.
void DecodeOutputPart(TDM &dm, int step, int part, std::span<const uint8_t> bytes);

class OutputSectionCodec : public SectionCodec
{
  public:
    explicit OutputSectionCodec(const OutputSection &section) : section_(section) {}

    int Step() const { return section_.step; }
    int PartCount() const override { return section_.parts; }
    int PartLength(int part) const override;
    std::vector<ds::Dataset *> TouchedDatasets(TDM &dm) const override;

    void Decode(CodecContext &ctx) override;
    void Encode(CodecContext &ctx, std::span<uint8_t> data) override;

  private:
    const OutputSection &section_;
};

// Registers the codecs of sections 13 to 19.
void RegisterOutputSections(CodecRegistry &registry);

} // namespace lnk::outputs
