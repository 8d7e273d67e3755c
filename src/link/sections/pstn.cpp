/*
 * Converts the telephone-line options and the 4+2 codes between section bytes and dataset fields.
 * One codec class serves both sections: the step given at construction selects the 48 or the 49
 * functions, and Decode and Encode check the part number before passing it on. Section 48 is
 * driven by a table of offsets and field kinds, read by both directions. Section 49 picks its
 * datasets by part and applies each part as it arrives, with no collected image. Codes and
 * receivers are tied to bytes by row position, so row n is byte n - 1, or bit n - 1 for the
 * switches.
 */
#include "link/sections/pstn.h"

#include "dataset/dataset.h"
#include "link/sections/sectioncodes.h"
#include "store/datamodule.h"
#include "store/picklists.h"

#include <memory>

namespace lnk::pstn {

namespace {

using Bytes = std::span<const uint8_t>;

constexpr std::size_t kPartLength = 64;
constexpr int kUserPartArming = 0;
constexpr int kUserPartDisarming = 1;
constexpr int kSystemPart = 5;
constexpr std::size_t kSystemEvents = 15; // bytes 0..14 of part 5
constexpr std::size_t kEnableByte = 15;   // the receivers' 4+2 switches
constexpr std::size_t kDelayedRestoreByte = 16;
constexpr int kReceivers = 8;

QString Name(const char *name)
{
    return QString::fromLatin1(name);
}

// The one row of a one-row dataset put in edit state; false when it has no row.
bool EditOnlyRow(ds::Dataset &d)
{
    if (!d.active() || d.isEmpty()) return false;
    // The row stays in edit state on return; the callers finish with PostIfEditing.
    d.edit();
    return true;
}

// ---- 48: telephone-line options -----------------------------------------------------------

struct PstnField
{
    std::size_t offset;
    const char *name;
    // How the byte converts: Boolean is zero or not zero, Integer is the plain value, Option is an
    // index into the texts of `list`.
    enum Kind { Boolean, Integer, Option } kind;
    // Called only for Option fields; null for the other kinds.
    const PickList &(*list)();
};

// Kept in ascending offset order, because Decode48 stops at the first offset the reply does not
// reach.
const PstnField kPstnFields[] = {
    {0, "_PSTN_Notify", PstnField::Boolean, nullptr},
    {1, "_PSTN_VoicePriority", PstnField::Option, &DialerModeTexts},
    {2, "_PSTN_ContactIdPriority", PstnField::Option, &DialerModeTexts},
    {3, "_PSTN_DialtoneControl", PstnField::Boolean, nullptr},
    {4, "_PSTN_CtrlRingB", PstnField::Boolean, nullptr},
    {5, "_PSTN_PauseRingB", PstnField::Option, &RingbackPauseTexts},
    {6, "_PSTN_LineControl", PstnField::Boolean, nullptr},
    {7, "_PSTN_SkypSegretery", PstnField::Integer, nullptr},
    {8, "_PSTN_AmpDTMF", PstnField::Integer, nullptr},
    {9, "_PSTN_CallDelay", PstnField::Option, &CallDelayTexts},
};

void Decode48(TDM &dm, Bytes reply)
{
    ds::Dataset &installation = dm.CDSet_Tarnovelle;
    if (!EditOnlyRow(installation)) return;
    for (const PstnField &f : kPstnFields) {
        const auto b = ByteAt(reply, f.offset);
        // The offsets ascend, so once one is beyond a short reply the later ones are too; their
        // fields keep their values.
        if (!b) break;
        ds::Field &field = installation.fieldByName(Name(f.name));
        switch (f.kind) {
        case PstnField::Boolean:
            field.setBoolean(*b != 0);
            break;
        case PstnField::Integer:
            field.setInteger(*b);
            break;
        case PstnField::Option:
            // A code beyond the option's table fails the step; the fields before it are kept.
            if (!SetIndexOption(field, f.list(), *b)) {
                // Posted before the throw, so that the fields already set are stored and the row
                // is not left in edit state.
                PostIfEditing(installation);
                throw CodecError("option code outside its table");
            }
            break;
        }
    }
    PostIfEditing(installation);
}

void Encode48(TDM &dm, std::span<uint8_t> out)
{
    ds::Dataset &installation = dm.CDSet_Tarnovelle;
    // With no installation row the part goes out as the caller prepared it.
    if (!installation.active() || installation.isEmpty()) return;
    for (const PstnField &f : kPstnFields) {
        ds::Field &field = installation.fieldByName(Name(f.name));
        switch (f.kind) {
        case PstnField::Boolean:
            PutByte(out, f.offset, BoolByte(field.asBoolean()));
            break;
        case PstnField::Integer:
            PutByte(out, f.offset, Low8(field.asInteger()));
            break;
        case PstnField::Option:
            // A text in no table goes out as the table's first code, which a read takes back.
            PutByte(out, f.offset, IndexCode(f.list(), field.asString(), 0));
            break;
        }
    }
}

// ---- 49: 4+2 codes ----------------------------------------------------------------------------

// The dataset and field of the code parts 0..4.
std::pair<ds::Dataset *, QString> CodePart(TDM &dm, int part)
{
    switch (part) {
    case kUserPartArming:
        return {&dm.CDSet_Utenti, Name("_FPT_Ins")};
    case kUserPartDisarming:
        return {&dm.CDSet_Utenti, Name("_FPT_Dis")};
    case 2:
        return {&dm.CDSet_Ingressi, Name("_FPT_AllZona")};
    case 3:
        return {&dm.CDSet_Ingressi, Name("_FPT_RipAllZona")};
    // Reached for part 4: both callers handle parts 5 and 6 themselves, and the codec rejects
    // numbers outside 0..6 beforehand.
    default:
        return {&dm.CDSet_Ingressi, Name("_FPT_CodEscZona")};
    }
}

// Rows in position order n, for n up to `limit`: the code of row n is byte n - 1.
void DecodeCodes(ds::Dataset &d, const QString &field, Bytes reply, std::size_t limit)
{
    if (!d.active()) return;
    EditEachRecord(d, [&](int n) {
        // The iteration covers the whole dataset, so the limit has to be applied per row; rows
        // past it keep their codes.
        if (std::size_t(n) > limit) return;
        if (const auto b = ByteAt(reply, std::size_t(n - 1))) d.fieldByName(field).setString(HexByteText(*b));
    });
}

void EncodeCodes(ds::Dataset &d, const QString &field, std::span<uint8_t> out, std::size_t limit)
{
    if (!d.active()) return;
    ForEachRecord(d, [&](int n) {
        if (std::size_t(n) > limit) return;
        const auto code = FourTwoCode(d.fieldByName(field).asString());
        // An empty code counts as invalid too, because FourTwoCode returns nothing for it. One
        // such row within the limit fails the whole part instead of sending a made-up code.
        if (!code) throw CodecError("4+2 code is no hexadecimal number");
        PutByte(out, std::size_t(n - 1), *code);
    });
}

void Decode49(TDM &dm, int part, Bytes reply)
{
    // Parts 0..4 are plain code lists that differ only in dataset and field, so they share one
    // path. Part 5 packs three unrelated items into one reply, and part 6 holds one protocol index
    // per receiver.
    if (part < kSystemPart) {
        const auto [dataset, field] = CodePart(dm, part);
        DecodeCodes(*dataset, field, reply, kPartLength);
        return;
    }
    ds::Dataset &receivers = dm.CDSet_ContactID;
    if (part == kSystemPart) {
        // The limit of 15 keeps bytes 15 and 16, the switches and the delayed restore, from being
        // read as codes of further event rows.
        DecodeCodes(dm.CDSet_FPT, Name("_Code"), reply, kSystemEvents);
        if (const auto bits = ByteAt(reply, kEnableByte); bits && receivers.active()) {
            EditEachRecord(receivers, [&](int n) {
                // Receiver n is bit n - 1: a byte of 0x05 enables receivers 1 and 3 and disables
                // the other six.
                if (n <= kReceivers) receivers.fieldByName(Name("_FPT_Enable")).setBoolean(RowBit(*bits, n));
            });
        }
        // The byte is tested first, so the row enters edit state only when there is a value to
        // store. Only bit 0 counts.
        if (const auto b = ByteAt(reply, kDelayedRestoreByte); b && EditOnlyRow(dm.CDSet_ParVari)) {
            dm.CDSet_ParVari.fieldByName(Name("_IDC_RitardoRipristino")).setBoolean((*b & 1) != 0);
            PostIfEditing(dm.CDSet_ParVari);
        }
        return;
    }
    if (!receivers.active()) return;
    EditEachRecord(receivers, [&](int n) {
        // One byte per receiver, the position of its protocol in CmsProtocolList. The result of
        // SetIndexOption is not checked, so unlike in section 48 a code outside the list does not
        // fail the step.
        if (n > kReceivers) return;
        if (const auto b = ByteAt(reply, std::size_t(n - 1)))
            SetIndexOption(receivers.fieldByName(Name("_FPT_Cod")), CmsProtocolList(), *b);
    });
}

void Encode49(TDM &dm, int part, std::span<uint8_t> out)
{
    if (part < kSystemPart) {
        const auto [dataset, field] = CodePart(dm, part);
        EncodeCodes(*dataset, field, out, kPartLength);
        return;
    }
    ds::Dataset &receivers = dm.CDSet_ContactID;
    if (part == kSystemPart) {
        // Same limit as on read: a sixteenth event row would otherwise land on the switches byte.
        EncodeCodes(dm.CDSet_FPT, Name("_Code"), out, kSystemEvents);
        uint8_t bits = 0;
        if (receivers.active())
            ForEachRecord(receivers, [&](int n) {
                PutRowBit(bits, n, receivers.fieldByName(Name("_FPT_Enable")).asBoolean());
            });
        // Written even when the receivers' dataset is closed; the byte is then 0, every switch
        // off.
        PutByte(out, kEnableByte, bits);
        ds::Dataset &parameters = dm.CDSet_ParVari;
        // Without a parameter row byte 16 is left as passed in.
        if (parameters.active() && !parameters.isEmpty())
            PutByte(out, kDelayedRestoreByte,
                    BoolByte(parameters.fieldByName(Name("_IDC_RitardoRipristino")).asBoolean()));
        return;
    }
    if (!receivers.active()) return;
    ForEachRecord(receivers, [&](int n) {
        if (n > kReceivers) return;
        // A protocol in no position leaves its byte 0.
        PutByte(out, std::size_t(n - 1),
                IndexCode(CmsProtocolList(), receivers.fieldByName(Name("_FPT_Cod")).asString(), 0));
    });
}

} // namespace

std::optional<uint8_t> FourTwoCode(const QString &text)
{
    // At most two digits, so the value cannot exceed 0xFF and the cast at the end loses nothing.
    if (text.isEmpty() || text.size() > 2) return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        // Comparing code units with the ASCII ranges turns away digits of other scripts, which
        // QChar's own digit test would accept.
        const char16_t u = c.toUpper().unicode();
        int digit = 0;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else
            return std::nullopt;
        // The first digit is the high one: "2f" gives 2, then 2 * 16 + 15 = 47, which is 0x2F. A
        // single "7" gives 0x07.
        value = value * 16 + digit;
    }
    return uint8_t(value);
}

std::vector<ds::Dataset *> PstnSectionCodec::TouchedDatasets(TDM &dm) const
{
    if (step_ == kPstnStep) return {&dm.CDSet_Tarnovelle};
    // The union over the seven parts of section 49, since the step is known here but the part is
    // not.
    return {&dm.CDSet_ParVari, &dm.CDSet_Utenti, &dm.CDSet_Ingressi, &dm.CDSet_FPT, &dm.CDSet_ContactID};
}

QStringList PstnSectionCodec::NonSurvivingFields() const
{
    if (step_ == kFourTwoStep) return {QStringLiteral("CDSet_ContactID._FPT_Cod")};
    return {};
}

void PstnSectionCodec::Decode(CodecContext &ctx)
{
    // PartCount depends on the step, so section 48 accepts part 0 only. The check also protects
    // CodePart, whose default case would take a negative part for part 4.
    if (ctx.part < 0 || ctx.part >= PartCount()) throw CodecError("part outside the section");
    if (step_ == kPstnStep)
        Decode48(ctx.dm, ctx.Reply());
    else
        Decode49(ctx.dm, ctx.part, ctx.Reply());
}

void PstnSectionCodec::Encode(CodecContext &ctx, std::span<uint8_t> data)
{
    if (ctx.part < 0 || ctx.part >= PartCount()) throw CodecError("part outside the section");
    if (step_ == kPstnStep)
        Encode48(ctx.dm, data);
    else
        Encode49(ctx.dm, ctx.part, data);
}

void RegisterPstnSections(CodecRegistry &registry)
{
    // Each step needs its own instance, because step_ is what tells the two sections apart.
    for (int step : {kPstnStep, kFourTwoStep})
        registry.Register(step, std::make_unique<PstnSectionCodec>(step));
}

} // namespace lnk::pstn
