// The radio device sections of the panel series (57..62) over CDSet_DeviceRadio560, one record per
// radio slot in _ID order (record r = slot r of the panel).
//
//   57  names: 30 parts, four 16-byte name slots per part (0x00 bytes inside a slot are skipped)
//   58  types: 2 parts, image byte i = type of the device whose _ID is i + 1; read only: a write
//       makes no exchange
//   59  levels: 2 parts, byte r - 1 = signal (high nibble) and battery (low nibble); a write sends
//       zeros
//   60  zone links: 15 parts, eight 8-byte groups per part, bytes 0..4 the zones of inputs 1..5;
//       the labels _Input1.._Input5 follow the zones
//   61  radio identifiers: 30 parts, four 10-byte slots per part, each part decoded as it comes;
//       written over a "0" fill, each identifier followed by one 0x00
//   62  options: 76 parts, 38 arrays of 128 bytes (part 2k: records 1..64 of array k, part 2k + 1:
//       records 65..128); arrays 34..37 carry the keypad's scenario rows (row s = bit s - 1)
//
// Gathered steps (all but 61) collect their parts in the scratch area and decode after the last.
// Slots without a record (113..120 of a 112-slot installation) are skipped both ways. The radio
// pages keep the dataset filtered to one device kind: the steps switch the filter off for their
// work and leave it as they found it, also when they fail.
#pragma once

#include "link/codec.h"

#include <QString>

#include <cstdint>
#include <span>

class TDM;

namespace lnk::radio {

inline constexpr int kRadio560NamesStep = 57;
inline constexpr int kRadio560TypesStep = 58;
inline constexpr int kRadio560LevelsStep = 59;
inline constexpr int kRadio560LinksStep = 60;
inline constexpr int kRadio560IdsStep = 61;
inline constexpr int kRadio560OptionsStep = 62;

inline constexpr int kRadioPartLength = 64;
inline constexpr int kNameSlot = 16;     // steps 37 and 57
inline constexpr int kLinkGroup = 8;     // steps 40 and 60
inline constexpr int kIdSlot = 10;       // step 61
inline constexpr int kOptionArrays = 38; // step 62
inline constexpr int kOptionArray = 128; // bytes of one option array

// The label of a bound zone input: "ZONA 5 (Contacto)".
QString ZoneInputLabel(int zone, const QString &inputName);

// Stores the part of a gathered read in its slot of the scratch area (bytes the panel did not send
// cleared); true after the last part, when `image` holds the whole section.
bool GatherPart(CodecContext &ctx, int partCount, std::span<const uint8_t> &image);

// Codes the options of one device record (the current record of CDSet_DeviceRadio560 and its scenario
// rows) into byte `index` of every option array of `image` (38 x 128 bytes), and back. The record must
// be in edit state for DecodeOptions.
void EncodeOptions(TDM &dm, std::span<uint8_t> image, std::size_t index);
// Byte of option array `array` (0..37) for the current record.
uint8_t OptionByte(TDM &dm, int array);
void DecodeOptions(TDM &dm, std::span<const uint8_t> image, std::size_t index);

class Radio560Codec : public SectionCodec
{
  public:
    explicit Radio560Codec(int step) : step_(step) {}

    int PartCount() const override;
    uint8_t Filler() const override { return step_ == kRadio560IdsStep ? 0x30 : 0x00; }
    bool WriteExchanges() const override { return step_ != kRadio560TypesStep; }
    std::vector<ds::Dataset *> TouchedDatasets(TDM &dm) const override;
    QStringList NonSurvivingFields() const override;

    void BeforeStep(CodecContext &ctx) override;
    void AfterStep(CodecContext &ctx) override;
    void Decode(CodecContext &ctx) override;
    void Encode(CodecContext &ctx, std::span<uint8_t> data) override;

  private:
    int step_;
    bool wasFiltered_ = false;
};

void RegisterRadio560Sections(CodecRegistry &registry);

} // namespace lnk::radio
