// The Contact ID sections: the receivers' phone book (33), the account codes and dialling parameters
// (34), the code sent for each reportable event (35) and the receivers each event goes to (36).
//
//   lnk::contactid::RegisterContactIdSections(link.Registry());
//
// Section 33 is the phone book encoding of the dialler (phonebook.h) over the receivers.
// Sections 33, 35 and 36 gather their parts in the scratch area and decode after the last one;
// section 34 maps parts 0 and 8 as they arrive. Events are read by position and written by _ID
// range (32 events a part in 35, 64 in 36); an event whose position or _ID lies outside the
// section's bytes is skipped.
#pragma once

#include "link/codec.h"

namespace lnk::contactid {

// Steps of the sections.
inline constexpr int kPhoneStep = 33;
inline constexpr int kParameterStep = 34;
inline constexpr int kEventCodeStep = 35;
inline constexpr int kEventPhoneStep = 36;

class ContactIdSectionCodec : public SectionCodec
{
  public:
    explicit ContactIdSectionCodec(int step) : step_(step) {}

    int PartCount() const override;
    std::vector<ds::Dataset *> TouchedDatasets(TDM &dm) const override;

    void Decode(CodecContext &ctx) override;
    void Encode(CodecContext &ctx, std::span<uint8_t> data) override;

  private:
    int step_;
};

// The account code that bytes of an account slot spell: the characters up to the first byte that is
// neither 0x30..0x46 (digits, 0x3A..0x40, A..F) nor '+', at most four.
QString AccountCodeText(std::span<const uint8_t> slot);

// Registers the codecs of sections 33 to 36.
void RegisterContactIdSections(CodecRegistry &registry);

} // namespace lnk::contactid
