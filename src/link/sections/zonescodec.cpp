/*
 * Connects the zone layouts to the section frame: each codec passes its step and the context's
 * part to the functions of zones.h and turns a refused part into a CodecError. Gathered sections
 * first collect their parts in the scratch area.
 */
#include "link/sections/zonescodec.h"

#include "store/datamodule.h"

#include <algorithm>
#include <memory>

namespace lnk::zones {

int ZoneSectionCodec::PartLength(int part) const
{
    const int length = WritePartLength(dm_, section_.step, part);
    return length > 0 ? length : section_.partLength;
}

// Names that the data module does not resolve are left out, so the result holds no null pointers.
std::vector<ds::Dataset *> ZoneSectionCodec::TouchedDatasets(TDM &dm) const
{
    std::vector<ds::Dataset *> datasets;
    for (const QString &name : section_.datasets) {
        if (ds::Dataset *d = dm.dataSetByName(name)) datasets.push_back(d);
    }
    return datasets;
}

void ZoneSectionCodec::Decode(CodecContext &ctx)
{
    if (ctx.part < 0 || ctx.part >= section_.parts) throw CodecError("part outside the section");
    if (!section_.gathered) {
        DecodeZonePart(ctx.dm, section_.step, ctx.part, ctx.Reply());
        return;
    }
    // The part's bytes of the reply data (cleared past what the panel sent) go to their slot.
    ctx.StorePart(std::size_t(section_.partLength));
    // The joined image is complete only now: section 7 passes 8 x 64 = 512 bytes.
    if (ctx.part == section_.parts - 1)
        DecodeZonePart(ctx.dm, section_.step, ctx.part,
                       ctx.Scratch(0, std::size_t(section_.parts) * std::size_t(section_.partLength)));
}

void ZoneSectionCodec::Encode(CodecContext &ctx, std::span<uint8_t> data)
{
    if (!EncodeZonePart(ctx.dm, section_.step, ctx.part, data)) throw CodecError("part outside the section");
}

void RegisterZoneSections(CodecRegistry &registry, const TDM &dm)
{
    // Each codec keeps a reference to its table entry, valid because the table is static.
    for (const ZoneSection &section : ZoneSectionTable())
        registry.Register(section.step, std::make_unique<ZoneSectionCodec>(section, dm));
}

} // namespace lnk::zones
