/*
 * Maps the dialler's phone data between section bytes and dataset rows. RegisterPhoneSections
 * hands one codec per section to the registry; the codecs call the free functions below, except
 * that the phone book mapping comes from phonebook.h. On a read, the phone book and the system
 * events collect their parts in the context's scratch area and touch the dataset only when the
 * last part is in, while the one-part options section is decoded straight from the reply. A write
 * builds each part directly from the rows. Rows and slots are matched by record position, so the
 * record order of the datasets is part of the format.
 */
#include "link/sections/phones.h"

#include "link/sections/phonebook.h"
#include "link/sections/sectioncodes.h"
#include "store/datamodule.h"
#include "store/picklists.h"

#include <algorithm>
#include <memory>

namespace lnk::phones {

namespace {

constexpr char kNotifyLetters[] = "-SVT"; // the PhoneNotifyList items in order
constexpr uint8_t kNone = '-';

constexpr std::size_t kCallParamsAt = 8;
constexpr std::size_t kTelProgAt = 12;
// The index is the bit number in a number's options byte, so reordering the names changes the
// format.
const char *const kOptionBits[] = {"_ConfermaRisposta", "_AccessoDiretto", "_ResetAutomatico"};
// Entry i travels in byte kCallParamsAt + i; the order is part of the format here too.
const char *const kCallParams[] = {"_NumTentativiChiamate", "_TempoTentativiChiamate",
                                   "_RipetizioneMessaggio", "_AttesaRisposta"};
constexpr int kNotifyNumbers = 8;

QString Tel(int k)
{
    return QStringLiteral("_Tel") + QString::number(k);
}

// Copies the part's reply into its slot of the scratch area (cleared past what the panel sent).
std::span<uint8_t> StorePart(CodecContext &ctx, std::size_t length)
{
    return ctx.StorePart(length);
}

// Moves CDSet_ParVari to its first row. A null result (dataset closed or empty) makes the callers
// skip the call parameters and still handle the options.
ds::Dataset *ParVari(TDM &dm)
{
    ds::Dataset &d = dm.CDSet_ParVari;
    if (!d.active() || d.isEmpty()) return nullptr;
    d.first();
    return &d;
}

class PhoneBookCodec : public SectionCodec
{
  public:
    int PartCount() const override { return kPhoneBookParts; }
    int PartLength(int) const override { return kPhoneBookPartLength; }
    std::vector<ds::Dataset *> TouchedDatasets(TDM &dm) const override { return {&dm.CDSet_Phone}; }
    void Decode(CodecContext &ctx) override
    {
        StorePart(ctx, kPhoneBookPartLength);
        // The prefixes come in part 2 and the numbers in parts 0 and 1, so a row can be completed
        // only when the last part is stored.
        if (ctx.part == kPhoneBookParts - 1)
            DecodePhoneBook(ctx.dm.CDSet_Phone, ctx.Scratch(0, kPhoneBookImage));
    }
    void Encode(CodecContext &ctx, std::span<uint8_t> data) override
    {
        if (!EncodePhoneBookPart(ctx.dm.CDSet_Phone, ctx.part, data))
            throw CodecError("part outside the section");
    }
};

class PhoneOptionsCodec : public SectionCodec
{
  public:
    int PartCount() const override { return 1; }
    int PartLength(int) const override { return kPhoneOptionsLength; }
    std::vector<ds::Dataset *> TouchedDatasets(TDM &dm) const override
    {
        return {&dm.CDSet_Phone, &dm.CDSet_ParVari};
    }
    void Decode(CodecContext &ctx) override { DecodePhoneOptions(ctx.dm, ctx.Reply()); }
    void Encode(CodecContext &ctx, std::span<uint8_t> data) override { EncodePhoneOptions(ctx.dm, data); }
};

class SystemEventsCodec : public SectionCodec
{
  public:
    int PartCount() const override { return kSystemEventParts; }
    int PartLength(int) const override { return 64; }
    // Encode writes nothing for an event without a row, and 0 is not one of the notification
    // letters, so the filler has to be the letter for none.
    uint8_t Filler() const override { return kNone; }
    std::vector<ds::Dataset *> TouchedDatasets(TDM &dm) const override { return {&dm.CDSet_Eventi_Sistema}; }
    void Decode(CodecContext &ctx) override
    {
        StorePart(ctx, 64);
        if (ctx.part == kSystemEventParts - 1)
            DecodeSystemEvents(ctx.dm, ctx.Scratch(0, std::size_t(kSystemEventParts) * 64));
    }
    void Encode(CodecContext &ctx, std::span<uint8_t> data) override
    {
        if (!EncodeSystemEventPart(ctx.dm, ctx.part, data)) throw CodecError("part outside the section");
    }
};

} // namespace

uint8_t NotifyCode(const QString &text)
{
    const PickList &list = PhoneNotifyList();
    // sizeof counts the closing NUL, hence the minus one: four letters. The minimum keeps the loop
    // inside both tables if the list has another length.
    const int n = std::min(list.count(), int(sizeof kNotifyLetters) - 1);
    for (int i = 0; i < n; ++i) {
        if (list.at(i) == text) return uint8_t(kNotifyLetters[i]);
    }
    return kNone;
}

std::optional<QString> NotifyText(uint8_t code)
{
    return FixedLetterText(PhoneNotifyList(), kNotifyLetters, code);
}

void EncodePhoneOptions(TDM &dm, std::span<uint8_t> out)
{
    ds::Dataset &phones = dm.CDSet_Phone;
    uint8_t telProg = 0;
    // The bound is tested before the move, so a ninth row is never visited; with fewer rows the
    // loop ends at the first missing one and the later option bytes stay as the caller passed
    // them.
    for (int n = 1; n <= kPhoneBookNumbers && GoToRecord(phones, n); ++n) {
        uint8_t options = 0;
        for (int bit = 0; bit < 3; ++bit)
            PutRowBit(options, bit + 1, phones.fieldByName(QLatin1String(kOptionBits[bit])).asBoolean());
        PutByte(out, std::size_t(n - 1), options);
        // One bit per number, gathered across the rows: numbers 1 and 3 alone give 0x01 + 0x04 =
        // 0x05. The byte can be written only after the loop.
        PutRowBit(telProg, n, phones.fieldByName(QStringLiteral("_TelProg")).asBoolean());
    }
    PutByte(out, kTelProgAt, telProg);
    if (ds::Dataset *row = ParVari(dm)) {
        for (std::size_t i = 0; i < 4; ++i)
            PutByte(out, kCallParamsAt + i,
                    Low8(row->fieldByName(QLatin1String(kCallParams[i])).asInteger()));
    }
}

void DecodePhoneOptions(TDM &dm, std::span<const uint8_t> in)
{
    ds::Dataset &phones = dm.CDSet_Phone;
    // A byte missing from a short reply counts as 0 here and for the options, which clears the
    // flags. The call parameters further down are treated differently: a missing byte leaves the
    // field alone.
    const uint8_t telProg = ByteAt(in, kTelProgAt).value_or(0);
    for (int n = 1; n <= kPhoneBookNumbers && GoToRecord(phones, n); ++n) {
        const uint8_t options = ByteAt(in, std::size_t(n - 1)).value_or(0);
        phones.edit();
        for (int bit = 0; bit < 3; ++bit)
            phones.fieldByName(QLatin1String(kOptionBits[bit])).setBoolean(RowBit(options, bit + 1));
        phones.fieldByName(QStringLiteral("_TelProg")).setBoolean(RowBit(telProg, n));
        phones.post();
    }
    if (ds::Dataset *row = ParVari(dm)) {
        row->edit();
        // The try block is inside the loop so that one rejected parameter does not stop the others
        // from being stored.
        for (std::size_t i = 0; i < 4; ++i) {
            if (auto b = ByteAt(in, kCallParamsAt + i)) {
                try {
                    row->fieldByName(QLatin1String(kCallParams[i])).setInteger(*b);
                } catch (const ds::DatasetError &) {
                    // A value the field cannot hold leaves it as it was.
                }
            }
        }
        row->post();
    }
}

bool EncodeSystemEventPart(TDM &dm, int part, std::span<uint8_t> out)
{
    if (part < 0 || part >= kSystemEventParts) return false;
    ds::Dataset &events = dm.CDSet_Eventi_Sistema;
    for (int i = 0; i < kEventsPerPart; ++i) {
        // Part 1 with i = 1 is record 8 * 1 + 1 + 1 = 10, and its number 3 goes to byte 8 * 1 + 3
        // - 1 = 10 of the part. At the first missing event the rest of the part is left as passed
        // in.
        if (!GoToRecord(events, kEventsPerPart * part + i + 1)) break;
        for (int k = 1; k <= kNotifyNumbers; ++k)
            PutByte(out, std::size_t(kEventsPerPart * i + k - 1),
                    NotifyCode(events.fieldByName(Tel(k)).asString()));
    }
    return true;
}

void DecodeSystemEvents(TDM &dm, std::span<const uint8_t> image)
{
    ds::Dataset &events = dm.CDSet_Eventi_Sistema;
    const int eventSlots = kSystemEventParts * kEventsPerPart;
    // Works on the joined image, so the offset runs across the parts: event 10, number 3 is byte 8
    // * 9 + 2 = 74, which is byte 10 of part 1, where EncodeSystemEventPart puts it.
    for (int e = 1; e <= eventSlots && GoToRecord(events, e); ++e) {
        events.edit();
        for (int k = 1; k <= kNotifyNumbers; ++k) {
            const auto b = ByteAt(image, std::size_t(kEventsPerPart * (e - 1) + k - 1));
            // A missing byte skips only this number; the row is still posted with what was set.
            if (!b) continue;
            if (auto text = NotifyText(*b)) events.fieldByName(Tel(k)).setString(*text);
        }
        events.post();
    }
}

void RegisterPhoneSections(CodecRegistry &registry)
{
    registry.Register(kPhoneBookStep, std::make_unique<PhoneBookCodec>());
    registry.Register(kPhoneOptionsStep, std::make_unique<PhoneOptionsCodec>());
    registry.Register(kSystemEventsStep, std::make_unique<SystemEventsCodec>());
}

} // namespace lnk::phones
