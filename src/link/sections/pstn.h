// The telephone-line options (48) and the 4+2 codes (49) of the dialler.
//
//   lnk::pstn::RegisterPstnSections(link.Registry());
//
// Section 48 is one part of the installation's options. Section 49 is seven parts, each mapped as it
// arrives: the users' arming and disarming codes (0, 1), the zones' alarm, restore and exclusion
// codes (2, 3, 4), the 4+2 system events with the receivers' 4+2 switches and the delayed restore
// (5), and each receiver's protocol (6). A 4+2 code travels as one byte and is kept as its two
// upper-case hexadecimal digits. Rows beyond a part's bytes are skipped.
#pragma once

#include "link/codec.h"

#include <optional>

namespace lnk::pstn {

inline constexpr int kPstnStep = 48;
inline constexpr int kFourTwoStep = 49;

class PstnSectionCodec : public SectionCodec
{
  public:
    explicit PstnSectionCodec(int step) : step_(step) {}

    int PartCount() const override { return step_ == kPstnStep ? 1 : 7; }
    std::vector<ds::Dataset *> TouchedDatasets(TDM &dm) const override;
    // A receiver with no protocol goes out as the first one (CONTACT ID) and comes back as it.
    QStringList NonSurvivingFields() const override;

    void Decode(CodecContext &ctx) override;
    void Encode(CodecContext &ctx, std::span<uint8_t> data) override;

  private:
    int step_;
};

// The byte a 4+2 code text spells: one or two hexadecimal digits, either case ("ff" is 0xFF);
// nothing for any other text (the empty one included).
std::optional<uint8_t> FourTwoCode(const QString &text);

void RegisterPstnSections(CodecRegistry &registry);

} // namespace lnk::pstn
