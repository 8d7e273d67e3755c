// The partition and group sections, each one part: exit time of each partition (20), message of each
// partition (21), partitions of each group (22), message of each group (23), partitions of each user
// (25) and groups of each user (26).
//
//   lnk::partitions::RegisterPartitionSections(link.Registry(), dm);
//
// Records are addressed by position or by _ID as each section gives it; a record whose position or
// _ID lies outside the section's bytes is skipped, never clamped onto another record's place.
#pragma once

#include "link/codec.h"

class TDM;

namespace lnk::partitions {

// The bytes of one part of each section.
int SectionLength(int step);

// Partitions a group byte of section 22 names: 4 on the models with four partitions, 8 on the others
// (the start column, 0, included).
int GroupPartitionCount(int model);

class PartitionSectionCodec : public SectionCodec
{
  public:
    // `step` is one of 20, 21, 22, 23, 25, 26; `dm` answers the model question of section 22.
    PartitionSectionCodec(int step, const TDM &dm) : step_(step), dm_(dm) {}

    int PartCount() const override { return 1; }
    int PartLength(int part) const override;
    std::vector<ds::Dataset *> TouchedDatasets(TDM &dm) const override;

    // Section 22 rebuilds the link rows from _ID and _Nome only.
    QStringList NonSurvivingFields() const override;

    void Decode(CodecContext &ctx) override;
    void Encode(CodecContext &ctx, std::span<uint8_t> data) override;

  private:
    int step_;
    const TDM &dm_;
};

// Registers the codecs of sections 20 to 23, 25 and 26.
void RegisterPartitionSections(CodecRegistry &registry, const TDM &dm);

} // namespace lnk::partitions
