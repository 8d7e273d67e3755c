// The user sections: names (24, sixteen parts of four 16-byte slots), types (27, one byte per user)
// and codes (28, eleven parts of six 6-byte slots: users 1..64, then the installer and the reset
// code), with the code-length mode.
//
//   lnk::users::RegisterUserSections(link.Registry(), dm);
//
// Sections 24 and 28 gather their parts in the scratch area and decode after the last one. The
// codes of section 28 are checked one by one before they are sent: a code that the panel would not
// take is replaced in the installation by its factory default first, and a valid code is never
// replaced because another one is not.
#pragma once

#include "link/codec.h"

#include <QString>

class TDM;

namespace lnk::users {

// The panel's letter of each UserPrivilegeList item, item i at position i.
inline constexpr const char *kPrivilegeLetters = " IRMUPCH";

// Users whose names and codes the panel of `model` keeps: 32 on models 1, 2, 4, 5; 64 on the others.
int UserSlots(int model);

// The code text of one 6-byte slot as section 28 reads it: a digit stays, 0x00 is "-", any other
// byte makes the whole code "------".
QString CodeText(std::span<const uint8_t> slot);

// True for a code of exactly `digits` decimal digits.
bool IsCode(const QString &code, int digits);

class UserSectionCodec : public SectionCodec
{
  public:
    // `step` is 24, 27 or 28; `dm` answers the model question.
    UserSectionCodec(int step, const TDM &dm) : step_(step), dm_(dm) {}

    int PartCount() const override;
    int PartLength(int part) const override;
    uint8_t Filler() const override;
    std::vector<ds::Dataset *> TouchedDatasets(TDM &dm) const override;

    void Decode(CodecContext &ctx) override;
    void Encode(CodecContext &ctx, std::span<uint8_t> data) override;

  private:
    int step_;
    const TDM &dm_;
};

// Registers the codecs of sections 24, 27 and 28.
void RegisterUserSections(CodecRegistry &registry, const TDM &dm);

} // namespace lnk::users
