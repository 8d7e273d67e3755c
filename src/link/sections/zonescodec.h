// The zone sections as codecs of the section frame.
//
//   lnk::PanelLink link(dm);
//   lnk::zones::RegisterZoneSections(link.Registry(), dm);
//
// Each section is one codec object: its part count and length, its filler, the datasets it
// touches; a read of a one-part section (and of each part of section 10) decodes the reply at
// once, sections 5, 6, 7 and 8 gather their parts in the scratch area and decode after the last one;
// a write builds the requested part only.
#pragma once

#include "link/codec.h"
#include "link/sections/zones.h"

class TDM;

namespace lnk::zones {

class ZoneSectionCodec : public SectionCodec
{
  public:
    // `dm` answers the model question of section 11 (its written part is 32 bytes for a model
    // index outside 1..8).
    ZoneSectionCodec(const ZoneSection &section, const TDM &dm) : section_(section), dm_(dm) {}

    int Step() const { return section_.step; }
    int PartCount() const override { return section_.parts; }
    int PartLength(int part) const override;
    uint8_t Filler() const override { return section_.filler; }
    std::vector<ds::Dataset *> TouchedDatasets(TDM &dm) const override;

    void Decode(CodecContext &ctx) override;
    void Encode(CodecContext &ctx, std::span<uint8_t> data) override;

  private:
    const ZoneSection &section_;
    const TDM &dm_;
};

// Registers the codecs of sections 3 to 12.
void RegisterZoneSections(CodecRegistry &registry, const TDM &dm);

} // namespace lnk::zones
