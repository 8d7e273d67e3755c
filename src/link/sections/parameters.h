// The miscellaneous parameters section (29): the panel's general options in one 64-byte part of
// the one CDSet_ParVari row, and on write the panel clock.
//
// Integers travel as their low 8 bits, Booleans as 1 or 0 (any non-zero byte reads as true), the
// line-tamper type (byte 6) and the squawk time (byte 41) as their item's position in their option
// table, the squawk partitions of local and remote arming (bytes 42, 43) as one bit per partition
// (partition k at bit k - 1). Bytes 29..35 carry the clock on write only: day of week (Sunday 0),
// day, month, year - 2000 (kept to 0..255), hour, minute, second, from the link's PanelClock.
//
//   lnk::parameters::EncodeParameters(dm, QDateTime(...), out)  the 64 bytes of a write
//   lnk::parameters::DecodeParameters(dm, reply)                 a read
//
// A read byte 6 or 41 past the end of its table raises CodecError; the fields of the lower offsets
// are posted by then. An option text in no table is written as the table's first code.
#pragma once

#include "link/codec.h"

#include <QDateTime>

#include <cstdint>
#include <span>

class TDM;

namespace lnk::parameters {

inline constexpr int kParametersStep = 29;
inline constexpr int kParametersPartLength = 64;

// The seven clock bytes (29..35) for a date and time.
void PutClock(std::span<uint8_t> out, const QDateTime &when);

void EncodeParameters(TDM &dm, const QDateTime &clock, std::span<uint8_t> out);
void DecodeParameters(TDM &dm, std::span<const uint8_t> in);

class ParametersCodec : public SectionCodec
{
  public:
    int PartCount() const override { return 1; }
    int PartLength(int) const override { return kParametersPartLength; }
    std::vector<ds::Dataset *> TouchedDatasets(TDM &dm) const override;

    void Decode(CodecContext &ctx) override;
    void Encode(CodecContext &ctx, std::span<uint8_t> data) override;
};

void RegisterParametersSection(CodecRegistry &registry);

} // namespace lnk::parameters
