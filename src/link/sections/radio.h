// The radio device sections of the older radio series (37..41) over CDSet_DeviceRadio (64 slots,
// record r = slot r, never filtered). Only step 40 is in a transfer script; the others run from the
// test commands.
//
//   37  names: 16 parts, four 16-byte slots per part (0x00 bytes inside a slot are skipped)
//   38  types: 1 part, byte i = type of the device whose _ID is i + 1; a write makes no exchange
//   39  levels: 1 part, signal (high nibble) and battery (low nibble); a write sends zeros
//   40  zone links: 8 parts of eight 8-byte groups, bytes 0..4 the zones of inputs 1..5; a label
//       changes only for a zone of the zone list (0 and zones out of range keep theirs)
//   41  supervision: 1 part, one byte per record; a write sends zeros
#pragma once

#include "link/codec.h"

namespace lnk::radio {

inline constexpr int kRadioNamesStep = 37;
inline constexpr int kRadioTypesStep = 38;
inline constexpr int kRadioLevelsStep = 39;
inline constexpr int kRadioLinksStep = 40;
inline constexpr int kRadioSupervisionStep = 41;

class RadioCodec : public SectionCodec
{
  public:
    explicit RadioCodec(int step) : step_(step) {}

    int PartCount() const override;
    bool WriteExchanges() const override { return step_ != kRadioTypesStep; }
    std::vector<ds::Dataset *> TouchedDatasets(TDM &dm) const override;
    QStringList NonSurvivingFields() const override;

    void Decode(CodecContext &ctx) override;
    void Encode(CodecContext &ctx, std::span<uint8_t> data) override;

  private:
    int step_;
};

void RegisterRadioSections(CodecRegistry &registry);

} // namespace lnk::radio
