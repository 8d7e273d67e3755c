// The peripherals section (2): which expansions, keypads and key-reader sockets are present, their
// beep options, the sockets' LED assignments and the keypads' programmable keys M1 and M2.
//
// Part 0 holds the GSM module (byte 0, carried for every model index but 0), one enable group per
// expansion kind, the keypads and the sockets (row k at bit k - 1), the keypad beeps (a nibble per
// keypad, bytes 12..15), the socket beeps (three bits per socket, bytes 20..23) and the socket LEDs
// (bytes 28..59, four per socket, LED row r at bit r - 1). Part 1 holds the key codes of M1 and M2
// of keypad k at bytes 2(k - 1) and 2(k - 1) + 1.
//
// A key code names a zone or an output: 0 no target, n (1..127) the n-th zone row, 0x80 | n the n-th
// output row (rows in _ID order). Keys store the target's plain _Nome.
//
//   lnk::peripherals::GetValM1M2(dm, "PUERTA")           0x03 when zone 3 is "PUERTA"
//   lnk::peripherals::EncodePeripheralsPart(dm, 0, out)  the 64 bytes of a write of part 0
//   lnk::peripherals::DecodePeripheralsPart(dm, 0, in)   a read of part 0 from the reply's DATA
//
// Dataset and field errors go to the caller; the rows posted before the error keep their values.
#pragma once

#include "link/codec.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

class TDM;

namespace lnk::peripherals {

inline constexpr int kPeripheralsStep = 2;
inline constexpr int kPeripheralsParts = 2;
inline constexpr int kPeripheralsPartLength = 64;

// The key code of a zone or output name (`TComSet.GetValM1M2`): the first zone whose _Nome equals
// the text exactly, unless an output's _Nome equals it too (the output wins). 0 for an empty text,
// a text that names nothing, or a row past position 127 (no code can name it). The zone and output
// datasets keep their current rows.
uint8_t GetValM1M2(TDM &dm, const QString &text);

// The _Nome a key code names, or nothing for code 0 (n = 0) and for a row that does not exist.
std::optional<QString> KeyTargetName(TDM &dm, uint8_t code);

// Fills `out` (the part's 64 bytes; bytes past its end are skipped) with a write of one part; false
// for a part index outside the section (nothing written then).
bool EncodePeripheralsPart(TDM &dm, int part, std::span<uint8_t> out);
// A read of one part from the DATA of its reply. A GSM module byte that is no GsmModuleList index
// raises CodecError before anything changes.
void DecodePeripheralsPart(TDM &dm, int part, std::span<const uint8_t> in);

class PeripheralsCodec : public SectionCodec
{
  public:
    int PartCount() const override { return kPeripheralsParts; }
    int PartLength(int) const override { return kPeripheralsPartLength; }
    std::vector<ds::Dataset *> TouchedDatasets(TDM &dm) const override;
    QStringList NonSurvivingFields() const override;

    void Decode(CodecContext &ctx) override;
    void Encode(CodecContext &ctx, std::span<uint8_t> data) override;
};

void RegisterPeripheralsSection(CodecRegistry &registry);

} // namespace lnk::peripherals
