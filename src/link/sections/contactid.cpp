/*
 * Translates the Contact ID sections between the panel's 64-byte parts and the datasets. When
 * reading, the account and dialling section is decoded part by part, while the other three collect
 * their parts in the scratch area and are decoded together once the last one is in. When writing,
 * a part is built directly from the datasets, without the scratch area. One codec class serves all
 * four steps, and the step number given at registration selects the branch. Reading therefore
 * needs the parts of a section in order and within one transfer, while writing does not.
 */
#include "link/sections/contactid.h"

#include "dataset/dataset.h"
#include "link/sections/phonebook.h"
#include "link/sections/sectioncodes.h"
#include "store/datamodule.h"

#include <algorithm>
#include <memory>

namespace lnk::contactid {

namespace {

using Bytes = std::span<const uint8_t>;

constexpr std::size_t kPartLength = 64;
constexpr int kAccounts = 8;            // _ContactID_IDImp1.._ContactID_IDImp8
constexpr std::size_t kAccountSlot = 5; // four characters and a 0
constexpr std::size_t kAccountLength = 4;
constexpr int kParameterPart = 8;  // the dialling parameters of section 34
constexpr int kCodesPerPart = 32;  // section 35: two bytes an event
constexpr int kEventsPerPart = 64; // section 36: one byte an event
constexpr int kMaxEventCode = 999; // what _CodiceIDC (three digits) can hold

int Id(ds::Dataset &d)
{
    return d.fieldByName(QStringLiteral("_ID")).asInteger();
}

// Builds the name of a numbered field: prefix "_ContactID_IDImp" and 3 give "_ContactID_IDImp3".
QString Numbered(const char *prefix, int k)
{
    return QString::fromLatin1(prefix) + QString::number(k);
}

// The one row of a one-row dataset put in edit state; false when it has no row.
bool EditOnlyRow(ds::Dataset &d)
{
    // On true the dataset is left in edit state, and the caller has to post it.
    if (!d.active() || d.isEmpty()) return false;
    d.edit();
    return true;
}

// Copies this part's reply, as far as the panel sent it, into its slot of the scratch area; the
// rest of the slot is cleared.
void StorePart(CodecContext &ctx)
{
    ctx.StorePart(kPartLength);
}

// The records whose _ID lies in low .. high, in _ID order, through a cursor of their own: fn(cursor,
// i) with i = 0, 1, ... at most `cap` of them. The dataset's shown record, index and filter stay.
template <class Fn> void ForEachIdInRange(ds::Dataset &dataset, int low, int high, int cap, Fn &&fn)
{
    // The clone is owned here and released on return, also when fn throws, as it does for an event
    // code that is no number.
    std::unique_ptr<ds::Dataset> cursor = dataset.clone(false);
    if (!cursor->active()) return;
    cursor->setIndexFieldNames(QStringLiteral("_ID"));
    int i = 0;
    for (cursor->first(); !cursor->eof() && i < cap; cursor->next()) {
        const int id = Id(*cursor);
        // The index i counts matches and is not derived from the _ID. For the range 33..64,
        // records 33 and 35 with no 34 between them arrive as 0 and 1.
        if (id >= low && id <= high) fn(*cursor, i++);
    }
}

// ---- 34: account codes and dialling parameters -----------------------------------------------

void Decode34(TDM &dm, int part, Bytes reply)
{
    // Part 0 holds the eight account codes and part 8 the dialling parameters; parts 1..7 change
    // nothing. Code k starts at byte 5 * (k - 1), so code 3 lies in bytes 10..13.
    if (part == 0) {
        ds::Dataset &installation = dm.CDSet_Tarnovelle;
        if (!EditOnlyRow(installation)) return;
        for (int k = 1; k <= kAccounts; ++k) {
            const Bytes slot = SubArea(reply, kAccountSlot * std::size_t(k - 1), kAccountLength);
            // An empty slice leaves the field as it is. A slice that is present but starts with a
            // byte not allowed in a code sets the field to an empty text.
            if (slot.empty()) continue;
            installation.fieldByName(Numbered("_ContactID_IDImp", k)).setString(AccountCodeText(slot));
        }
        PostIfEditing(installation);
    } else if (part == kParameterPart) {
        ds::Dataset &parameters = dm.CDSet_ParVari;
        // The length is tested before the row is put in edit state, so a short reply changes none
        // of the five fields and leaves no edit open.
        if (reply.size() < 5 || !EditOnlyRow(parameters)) return;
        parameters.fieldByName(QStringLiteral("_IDC_NumTentativi")).setInteger(reply[0]);
        parameters.fieldByName(QStringLiteral("_IDC_Attesa_Risposta")).setInteger(reply[1]);
        parameters.fieldByName(QStringLiteral("_IDC_AmpImpulso")).setInteger(reply[2]);
        parameters.fieldByName(QStringLiteral("_IDC_RipristinoZone")).setBoolean(reply[3] != 0);
        parameters.fieldByName(QStringLiteral("_IDC_RitardoRipristino")).setBoolean(reply[4] != 0);
        PostIfEditing(parameters);
    }
}

void Encode34(TDM &dm, int part, std::span<uint8_t> out)
{
    // Mirrors Decode34 with the same slots and the same byte order. Without a row the output keeps
    // what the caller put there, and a code longer than four characters is cut.
    if (part == 0) {
        ds::Dataset &installation = dm.CDSet_Tarnovelle;
        if (!installation.active() || installation.isEmpty()) return;
        for (int k = 1; k <= kAccounts; ++k) {
            // A code shorter than four characters is completed with spaces (an empty one is four).
            const QString code = installation.fieldByName(Numbered("_ContactID_IDImp", k))
                                     .asString()
                                     .left(int(kAccountLength))
                                     .leftJustified(int(kAccountLength), QLatin1Char(' '));
            PutSlotText(out, kAccountSlot * std::size_t(k - 1), kAccountLength, code);
        }
    } else if (part == kParameterPart) {
        ds::Dataset &parameters = dm.CDSet_ParVari;
        if (!parameters.active() || parameters.isEmpty()) return;
        const auto integer = [&](const char *name) {
            return Low8(parameters.fieldByName(QString::fromLatin1(name)).asInteger());
        };
        const auto boolean = [&](const char *name) {
            return BoolByte(parameters.fieldByName(QString::fromLatin1(name)).asBoolean());
        };
        PutByte(out, 0, integer("_IDC_NumTentativi"));
        PutByte(out, 1, integer("_IDC_Attesa_Risposta"));
        PutByte(out, 2, integer("_IDC_AmpImpulso"));
        PutByte(out, 3, boolean("_IDC_RipristinoZone"));
        PutByte(out, 4, boolean("_IDC_RitardoRipristino"));
    }
}

// ---- 35: the code of each event ---------------------------------------------------------------

// The value of a decimal event code text; CodecError for a text that is no decimal number.
int EventCode(const QString &text)
{
    // The limit of five digits keeps the sum below within an int, at most 99999. An empty text is
    // an error and is not sent as 0, so one event without a code stops the encoding of its part.
    if (text.isEmpty() || text.size() > 5) throw CodecError("event code is no number");
    int value = 0;
    for (QChar c : text) {
        // Compared with the ASCII digits because QChar::isDigit() also accepts digits of other
        // scripts. Signs and blanks are refused too.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) throw CodecError("event code is no number");
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// Works on the joined area of all three parts, 192 bytes or 96 codes. The place follows from the
// record number: n = 33 reads bytes 64 and 65, the first two of part 1.
void Decode35(TDM &dm, Bytes area)
{
    EditEachRecord(dm.CDSet_ContactID_Eventi, [&](int n) {
        const auto code = U16LEAt(area, 2 * std::size_t(n - 1));
        // A code the three-digit field cannot hold leaves it as it is.
        if (!code || *code > kMaxEventCode) return;
        dm.CDSet_ContactID_Eventi.fieldByName(QStringLiteral("_CodiceIDC")).setString(QString::number(*code));
    });
}

// Part 1 takes the events with _ID 33..64 and writes them as two bytes each, so i = 31 fills bytes
// 62 and 63, the end of the part.
void Encode35(TDM &dm, int part, std::span<uint8_t> out)
{
    ForEachIdInRange(dm.CDSet_ContactID_Eventi, kCodesPerPart * part + 1,
                     kCodesPerPart * part + kCodesPerPart, kCodesPerPart, [&](ds::Dataset &events, int i) {
                         const int code =
                             EventCode(events.fieldByName(QStringLiteral("_CodiceIDC")).asString());
                         PutU16LE(out, 2 * std::size_t(i), uint16_t(code & 0xFFFF));
                     });
}

// ---- 36: the receivers of each event ----------------------------------------------------------

void Decode36(TDM &dm, Bytes area)
{
    // Here the place follows from the _ID and not from the record number: _ID 65 reads byte 64,
    // the first of part 1.
    ds::Dataset &events = dm.CDSet_ContactID_Eventi;
    EditEachRecord(events, [&](int) {
        const int id = Id(events);
        // An _ID of 0 would wrap around to a huge unsigned offset in the subtraction below.
        if (id < 1) return;
        if (const auto bits = ByteAt(area, std::size_t(id - 1)))
            SetFlagsFromByte(events, QStringLiteral("_Tel"), *bits);
    });
}

void Encode36(TDM &dm, int part, std::span<uint8_t> out)
{
    ForEachIdInRange(dm.CDSet_ContactID_Eventi, kEventsPerPart * part + 1,
                     kEventsPerPart * part + kEventsPerPart, kEventsPerPart, [&](ds::Dataset &events, int i) {
                         PutByte(out, std::size_t(i), FlagsByte(events, QStringLiteral("_Tel")));
                     });
}

} // namespace

// Takes characters up to the first byte outside 0x30..0x46 that is not a plus sign, and at most
// four. The bytes 31 32 20 20 give "12", so the blanks that Encode34 adds to short codes are
// dropped again on reading.
QString AccountCodeText(std::span<const uint8_t> slot)
{
    QString code;
    for (uint8_t b : slot.first(std::min(slot.size(), kAccountLength))) {
        if (!((b >= 0x30 && b <= 0x46) || b == 0x2B)) break;
        code += QChar(char16_t(b));
    }
    return code;
}

// Has to agree with the part counts in the runner's step table. Decode also uses it to recognise
// the last part, so a count set too high would mean the collected area is never decoded.
int ContactIdSectionCodec::PartCount() const
{
    switch (step_) {
    case kParameterStep:
        return 9;
    case kEventPhoneStep:
        return 2;
    default:
        return 3;
    }
}

std::vector<ds::Dataset *> ContactIdSectionCodec::TouchedDatasets(TDM &dm) const
{
    switch (step_) {
    case kParameterStep:
        return {&dm.CDSet_Tarnovelle, &dm.CDSet_ParVari, &dm.CDSet_ContactID};
    case kEventCodeStep:
    case kEventPhoneStep:
        return {&dm.CDSet_ContactID_Eventi};
    default:
        return {&dm.CDSet_ContactID};
    }
}

void ContactIdSectionCodec::Decode(CodecContext &ctx)
{
    // This range also limits which scratch slot a part can be stored in.
    if (ctx.part < 0 || ctx.part >= PartCount()) throw CodecError("part outside the section");
    // The parts of this section do not depend on each other, so each is decoded straight from its
    // reply.
    if (step_ == kParameterStep) {
        Decode34(ctx.dm, ctx.part, ctx.Reply());
        return;
    }
    StorePart(ctx);
    // Until the last part arrives the datasets are untouched, so a transfer broken off earlier
    // leaves them as they were. The last part relies on the earlier ones still being in the
    // scratch area.
    if (ctx.part != PartCount() - 1) return;
    const Bytes area = ctx.Scratch(0, std::size_t(PartCount()) * kPartLength);
    if (step_ == kPhoneStep)
        DecodePhoneBook(ctx.dm.CDSet_ContactID, area);
    else if (step_ == kEventCodeStep)
        Decode35(ctx.dm, area);
    else if (step_ == kEventPhoneStep)
        Decode36(ctx.dm, area);
}

// Parts can be encoded in any order, since each is worked out from the datasets alone. Bytes that
// a branch does not write keep the caller's value.
void ContactIdSectionCodec::Encode(CodecContext &ctx, std::span<uint8_t> data)
{
    if (ctx.part < 0 || ctx.part >= PartCount()) throw CodecError("part outside the section");
    switch (step_) {
    case kPhoneStep:
        if (!EncodePhoneBookPart(ctx.dm.CDSet_ContactID, ctx.part, data))
            throw CodecError("part outside the section");
        break;
    case kParameterStep:
        Encode34(ctx.dm, ctx.part, data);
        break;
    case kEventCodeStep:
        Encode35(ctx.dm, ctx.part, data);
        break;
    case kEventPhoneStep:
        Encode36(ctx.dm, ctx.part, data);
        break;
    default:
        break;
    }
}

// Creates a separate codec object for each of the four steps and hands its ownership over in the
// call.
void RegisterContactIdSections(CodecRegistry &registry)
{
    for (int step : {kPhoneStep, kParameterStep, kEventCodeStep, kEventPhoneStep})
        registry.Register(step, std::make_unique<ContactIdSectionCodec>(step));
}

} // namespace lnk::contactid
