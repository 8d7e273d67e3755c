/*
 * Converts the two parts of the peripherals section between bytes and datasets. The codec class
 * hands each part to EncodePeripheralsPart or DecodePeripheralsPart, which pick the helper for it.
 * Part 0 packs switches into bits by row position, driven by one table for the enable groups and
 * by small offset functions for beeps and LEDs, so that reads and writes share the same layout.
 * Part 1 carries key targets, turned from name to code by GetValM1M2 on a write and back by
 * KeyTargetName on a read. LED rows are handled while the socket cursor stands on their socket.
 */
#include "link/sections/peripherals.h"

#include "link/sections/sectioncodes.h"
#include "store/datamodule.h"
#include "store/picklists.h"

#include <memory>

namespace lnk::peripherals {

namespace {

using Bytes = std::span<const uint8_t>;

// Part 0.
constexpr std::size_t kGsmModule = 0;
constexpr std::size_t kEnableExpIngressi = 3;
constexpr std::size_t kEnableExpIP = 4;
constexpr std::size_t kEnableExpUscite = 7;
constexpr std::size_t kEnableTastiere = 11;
constexpr std::size_t kKeypadBeeps = 12;
constexpr std::size_t kEnablePrese = 19;
constexpr std::size_t kSocketBeeps = 20;
constexpr std::size_t kEnableExpRadio = 27;
constexpr std::size_t kSocketLeds = 28;
// One bit per row in a byte gives room for eight rows; the beep and LED loops use the same limit
// to stay inside their own byte ranges.
constexpr int kGroupRows = 8; // rows an enable group, the beeps and the LED bytes hold
constexpr int kLedFields = 4; // _Led1.._Led4 of a LED row
constexpr int kKeypadBeepFields = 4;
constexpr int kSocketBeepFields = 3;

// Key codes.
constexpr uint8_t kOutputBit = 0x80;
// The top bit marks an output, which leaves seven bits for the position.
constexpr int kMaxKeyPosition = 0x7F;

const QString Enable = QStringLiteral("_Enable");

QString Numbered(const char *prefix, int n)
{
    return QLatin1String(prefix) + QString::number(n);
}

bool Bool(ds::Dataset &d, const QString &field)
{
    return d.fieldByName(field).asBoolean();
}

// Position of the first row whose _Nome equals the text exactly (rows in _ID order, read through a
// cursor of their own); 0 for none and for a row past what a key code can name.
int PositionOf(ds::Dataset &d, const QString &text)
{
    // indexOf gives -1 for no match, which becomes 0, the code for no target. Position 128 would
    // spill into the output bit, so it is turned into 0 as well.
    const int position = int(NamesInOrder(d).indexOf(text)) + 1;
    return position <= kMaxKeyPosition ? position : 0;
}

// Ties a dataset member of TDM to its enable byte. A pointer to member lets the table be a
// compile-time constant; the dataset itself is reached with dm.*dataset at the time of the call.
struct EnableGroup
{
    ds::Dataset TDM::*dataset;
    std::size_t offset;
};

// In the order a read visits them.
constexpr EnableGroup kEnableGroups[] = {
    {&TDM::CDSet_ExpIP, kEnableExpIP},         {&TDM::CDSet_ExpIngressi, kEnableExpIngressi},
    {&TDM::CDSet_ExpUscite, kEnableExpUscite}, {&TDM::CDSet_Tastiere, kEnableTastiere},
    {&TDM::CDSet_Prese, kEnablePrese},         {&TDM::CDSet_ExpRadio, kEnableExpRadio},
};

// Byte and first bit of the beeps of keypad or socket k (1..8): two rows a byte, the odd row in the
// high nibble.
std::size_t BeepByte(std::size_t offset, int k)
{
    // For keypads, rows 5 and 6 both give 2 after the integer division and share byte 12 + 2 = 14,
    // row 5 in bits 4 to 7 and row 6 in bits 0 to 3.
    return offset + std::size_t(k - 1) / 2;
}
int BeepShift(int k)
{
    return k % 2 == 1 ? 4 : 0;
}

// Socket 2, field 3 lies at 28 + 4 + 2 = 34; socket 8, field 4 is the last at 28 + 28 + 3 = 59.
std::size_t LedByte(int socket, int field)
{
    return kSocketLeds + std::size_t(socket - 1) * kLedFields + std::size_t(field - 1);
}

// ---- Writes ----------------------------------------------------------------------------------

void EncodePart0(TDM &dm, std::span<uint8_t> out)
{
    Fill(out, 0);
    // For model index 0 the byte keeps the 0 from the fill, and DecodePart0 passes over it under
    // the same condition.
    if (dm.GetSystemType() != 0) {
        ForEachRecord(dm.CDSet_ExpGSM, [&](int) {
            // A text in no list goes out as "OFF", which the next read takes back.
            PutByte(out, kGsmModule,
                    IndexCode(GsmModuleList(),
                              dm.CDSet_ExpGSM.fieldByName(QStringLiteral("_GSM_NetworkType")).asString(), 0));
        });
    }
    for (const EnableGroup &g : kEnableGroups) {
        ds::Dataset &d = dm.*g.dataset;
        uint8_t bits = 0;
        // Rows 1 and 3 enabled give 0x05; a dataset without rows sends 0.
        ForEachRecord(d, [&](int k) { PutRowBit(bits, k, Bool(d, Enable)); });
        PutByte(out, g.offset, bits);
    }
    ds::Dataset &keypads = dm.CDSet_Tastiere;
    ForEachRecord(keypads, [&](int k) {
        // Keypad 9 would land in byte 12 + 4 = 16, past the keypad beeps, so rows after the eighth
        // are left out.
        if (k > kGroupRows) return;
        // A one-byte window, so the bit number passed below counts within this byte: keypad 1 uses
        // bits 4 to 7, keypad 2 bits 0 to 3.
        const std::span<uint8_t> beeps = SubArea(out, BeepByte(kKeypadBeeps, k), 1);
        for (int j = 1; j <= kKeypadBeepFields; ++j)
            PutGroupBit(beeps, BeepShift(k) + j - 1, Bool(keypads, Numbered("_Sound", j)));
    });
    ds::Dataset &sockets = dm.CDSet_Prese;
    ds::Dataset &leds = dm.CDSet_Leds;
    ForEachRecord(sockets, [&](int k) {
        if (k > kGroupRows) return;
        const std::span<uint8_t> beeps = SubArea(out, BeepByte(kSocketBeeps, k), 1);
        // Three options in a four-bit half leave bits 3 and 7 of the byte at 0.
        for (int j = 1; j <= kSocketBeepFields; ++j)
            PutGroupBit(beeps, BeepShift(k) + j - 1, Bool(sockets, Numbered("_Sound", j)));
        // Fields select the byte and LED rows the bit, so the four bytes are gathered in one pass
        // over the rows and stored afterwards. For socket 1, _Led3 on in row 2 sets 0x02 in byte
        // 28 + 2 = 30. The array starts at zero again for each socket.
        uint8_t bits[kLedFields] = {};
        ForEachRecord(leds, [&](int r) {
            for (int j = 1; j <= kLedFields; ++j)
                PutRowBit(bits[j - 1], r, Bool(leds, Numbered("_Led", j)));
        });
        for (int j = 1; j <= kLedFields; ++j)
            PutByte(out, LedByte(k, j), bits[j - 1]);
    });
}

void EncodePart1(TDM &dm, std::span<uint8_t> out)
{
    Fill(out, 0);
    ds::Dataset &keypads = dm.CDSet_Tastiere;
    // The pairs run on for every keypad row; a row past the part's room is skipped.
    ForEachRecord(keypads, [&](int k) {
        // Keypad 32 takes bytes 62 and 63, the last pair a 64-byte part can hold.
        const std::size_t at = std::size_t(k - 1) * 2;
        PutByte(out, at, GetValM1M2(dm, keypads.fieldByName(QStringLiteral("_M1")).asString()));
        PutByte(out, at + 1, GetValM1M2(dm, keypads.fieldByName(QStringLiteral("_M2")).asString()));
    });
}

// ---- Reads -----------------------------------------------------------------------------------

void DecodePart0(TDM &dm, Bytes in)
{
    if (dm.GetSystemType() != 0 && !dm.CDSet_ExpGSM.isEmpty()) {
        const std::optional<uint8_t> code = ByteAt(in, kGsmModule);
        if (code) {
            const std::optional<QString> module = IndexText(GsmModuleList(), *code);
            // Checked ahead of the first edit, so a bad code stops the read while the datasets
            // still hold their old values.
            if (!module) throw CodecError("GSM module code outside its list");
            EditEachRecord(dm.CDSet_ExpGSM, [&](int) {
                dm.CDSet_ExpGSM.fieldByName(QStringLiteral("_GSM_NetworkType")).setString(*module);
            });
        }
    }
    for (const EnableGroup &g : kEnableGroups) {
        ds::Dataset &d = dm.*g.dataset;
        const std::optional<uint8_t> bits = ByteAt(in, g.offset);
        if (!bits) continue;
        // Rows past the eighth have no bit: they read as absent.
        EditEachRecord(d, [&](int k) { d.fieldByName(Enable).setBoolean(RowBit(*bits, k)); });
    }
    ds::Dataset &keypads = dm.CDSet_Tastiere;
    EditEachRecord(keypads, [&](int k) {
        if (k > kGroupRows) return;
        if (const std::optional<uint8_t> beeps = ByteAt(in, BeepByte(kKeypadBeeps, k)))
            for (int j = 1; j <= kKeypadBeepFields; ++j)
                keypads.fieldByName(Numbered("_Sound", j)).setBoolean((*beeps >> (BeepShift(k) + j - 1)) & 1);
    });
    ds::Dataset &sockets = dm.CDSet_Prese;
    EditEachRecord(sockets, [&](int k) {
        if (k > kGroupRows) return;
        if (const std::optional<uint8_t> beeps = ByteAt(in, BeepByte(kSocketBeeps, k)))
            for (int j = 1; j <= kSocketBeepFields; ++j)
                sockets.fieldByName(Numbered("_Sound", j)).setBoolean((*beeps >> (BeepShift(k) + j - 1)) & 1);
    });
    ds::Dataset &leds = dm.CDSet_Leds;
    // A second pass over the sockets, this time without editing them: the cursor only has to stand
    // on the socket whose LED rows are being set.
    ForEachRecord(sockets, [&](int k) {
        if (k > kGroupRows) return;
        EditEachRecord(leds, [&](int r) {
            // LED rows after the eighth keep their values, unlike the enable groups, where such
            // rows are set to absent.
            if (r > kGroupRows) return;
            for (int j = 1; j <= kLedFields; ++j) {
                if (const std::optional<uint8_t> bits = ByteAt(in, LedByte(k, j)))
                    leds.fieldByName(Numbered("_Led", j)).setBoolean(RowBit(*bits, r));
            }
        });
    });
}

void DecodePart1(TDM &dm, Bytes in)
{
    ds::Dataset &keypads = dm.CDSet_Tastiere;
    // A byte that did not come, code 0 or a position without a row leaves the key's present text
    // as it is.
    const auto apply = [&](const QString &field, std::optional<uint8_t> code) {
        if (!code) return;
        if (const std::optional<QString> name = KeyTargetName(dm, *code))
            keypads.fieldByName(field).setString(*name);
    };
    EditEachRecord(keypads, [&](int k) {
        const std::size_t at = std::size_t(k - 1) * 2;
        apply(QStringLiteral("_M1"), ByteAt(in, at));
        apply(QStringLiteral("_M2"), ByteAt(in, at + 1));
    });
}

} // namespace

uint8_t GetValM1M2(TDM &dm, const QString &text)
{
    // Returns before the search, so an empty text cannot match a row whose _Nome is empty.
    if (text.isEmpty()) return 0;
    const int zone = PositionOf(dm.CDSet_Ingressi, text);
    // Tested before the zone is returned, which gives outputs precedence. A name found as zone 3
    // and output 5 yields 0x80 | 5 = 0x85.
    if (const int output = PositionOf(dm.CDSet_Uscite, text)) return uint8_t(kOutputBit | output);
    return uint8_t(zone);
}

std::optional<QString> KeyTargetName(TDM &dm, uint8_t code)
{
    // Code 0x83 splits into the output bit and n = 3, the third output name, at list index 2. Code
    // 0x80 also has n = 0 and names nothing.
    const int n = code & kMaxKeyPosition;
    if (n == 0) return std::nullopt;
    const QStringList names = NamesInOrder((code & kOutputBit) ? dm.CDSet_Uscite : dm.CDSet_Ingressi);
    if (n > names.size()) return std::nullopt;
    return names.at(n - 1);
}

bool EncodePeripheralsPart(TDM &dm, int part, std::span<uint8_t> out)
{
    switch (part) {
    case 0:
        EncodePart0(dm, out);
        return true;
    case 1:
        EncodePart1(dm, out);
        return true;
    default:
        return false;
    }
}

void DecodePeripheralsPart(TDM &dm, int part, std::span<const uint8_t> in)
{
    switch (part) {
    case 0:
        DecodePart0(dm, in);
        break;
    case 1:
        DecodePart1(dm, in);
        break;
    default:
        throw CodecError("part outside the section");
    }
}

std::vector<ds::Dataset *> PeripheralsCodec::TouchedDatasets(TDM &dm) const
{
    // The zones are touched by the rule a zone expansion's switch runs; zones and outputs are the
    // key targets.
    return {&dm.CDSet_ExpGSM,   &dm.CDSet_ExpIngressi, &dm.CDSet_ExpUscite, &dm.CDSet_ExpRadio,
            &dm.CDSet_ExpIP,    &dm.CDSet_Tastiere,    &dm.CDSet_Prese,     &dm.CDSet_Leds,
            &dm.CDSet_Ingressi, &dm.CDSet_Uscite};
}

QStringList PeripheralsCodec::NonSurvivingFields() const
{
    // A GSM text in no list goes out as "OFF" and comes back so.
    return {QStringLiteral("CDSet_ExpGSM._GSM_NetworkType")};
}

void PeripheralsCodec::Decode(CodecContext &ctx)
{
    DecodePeripheralsPart(ctx.dm, ctx.part, ctx.Reply());
}

void PeripheralsCodec::Encode(CodecContext &ctx, std::span<uint8_t> data)
{
    // The free function reports a bad part by returning false; here that becomes the exception
    // callers of a codec get.
    if (!EncodePeripheralsPart(ctx.dm, ctx.part, data)) throw CodecError("part outside the section");
}

void RegisterPeripheralsSection(CodecRegistry &registry)
{
    registry.Register(kPeripheralsStep, std::make_unique<PeripheralsCodec>());
}

} // namespace lnk::peripherals
