// The zone sections: wiring type (3), function (4), partitions and linked user (5), zones linked to
// each output (6), notification kind per phone (7), messages (8), siren (9), entry time and
// exclusion cycles (10), option bits and adaptation (11), alarm pulse count (12).
//
// Zone z is the z-th record of CDSet_Ingressi (its _ID is z). One-byte-per-zone sections put zone z
// at byte z - 1; sections 7 and 8 hold eight bytes per zone, zone z at byte (z - 1) x 8 of the
// joined parts (eight zones per part); bit groups give zone z bit (z - 1) mod 8 of byte (z - 1) div 8.
// Section 6 holds an eight-byte bit group of zones per output: output k at byte (k - 1) x 8 of the
// joined parts (24 outputs in three parts).
//
// The functions below are the sections' layouts over the data module, without the exchange:
//   EncodeZonePart(dm, 9, 0)          the 64 bytes of a write of section 9
//   DecodeZonePart(dm, 9, 0, reply)   a read of section 9 from the reply's DATA
// A section whose parts are gathered (5, 6, 7, 8) decodes only from the joined image of all its
// parts, once the last part has arrived. Dataset and field errors go to the caller; the records
// posted before the error keep their new values.
#pragma once

#include <QStringList>

#include <cstdint>
#include <span>
#include <vector>

class TDM;

namespace lnk::zones {

inline constexpr int kZonePartLength = 64;

struct ZoneSection
{
    int step = 0;
    int parts = 1;
    int partLength = kZonePartLength; // bytes of each part read from the panel
    bool gathered = false;            // parts stored in the scratch area, decoded after the last one
    uint8_t filler = 0x00;            // a written part starts as this byte (section 12: bytes 0..31)
    QStringList datasets;             // the datasets the section reads or writes
};

// Sections 3 to 12, in step order.
const std::vector<ZoneSection> &ZoneSectionTable();
// nullptr for a step that is no zone section.
const ZoneSection *FindZoneSection(int step);

// Bytes of a written part: the part length, except section 11 for a model index outside 1..8 (32).
int WritePartLength(const TDM &dm, int step, int part);

// The DATA of a write of one part (filler first, then every zone present). Empty for a step that is
// no zone section or a part index outside the section.
std::vector<uint8_t> EncodeZonePart(TDM &dm, int step, int part);
// The same into `out`, which the part fills as far as it reaches; false for a step that is no zone
// section or a part index outside the section (nothing written then).
bool EncodeZonePart(TDM &dm, int step, int part, std::span<uint8_t> out);

// A read of one part. For the sections decoded at once `bytes` is the DATA of the part's reply; for
// the gathered sections it is the joined image of all parts (part p at p x 64), decoded when `part`
// is the last one (earlier parts do nothing here). Zones whose bytes lie beyond `bytes` keep their
// values.
void DecodeZonePart(TDM &dm, int step, int part, std::span<const uint8_t> bytes);

} // namespace lnk::zones
