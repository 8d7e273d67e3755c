/*
 * Converts sections 13 to 19 between the panel's byte layouts and the datasets of outputs,
 * partitions and their links. A call runs from the codec through EncodeOutputPart or
 * DecodeOutputPart, which check step and part against the section table, to a pair of plain
 * functions chosen by step. Sections marked as gathered are collected in the scratch area and
 * decoded together with their last part. The functions work through the current record of shared
 * datasets: they move the cursor, and they read a link dataset as the rows of the owner it stands
 * on. That makes the order of positioning, editing and posting matter.
 */
#include "link/sections/outputs.h"

#include "link/sections/sectioncodes.h"
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/picklists.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace lnk::outputs {

namespace {

using Bytes = std::span<const uint8_t>;

const QString Uscite = QStringLiteral("CDSet_Uscite");

constexpr uint8_t kDash = 0x2D; // '-'
constexpr uint8_t kZero = 0x30; // '0'
constexpr uint8_t kOne = 0x31;  // '1'
constexpr uint8_t kX = 0x58;    // 'X'
// Four references of two bytes fill exactly one eight-byte slot of section 17. The same count
// serves the four message words of a zone in ZoneListRows.
constexpr int kMessages = 4;
constexpr int kLinkItems = kLinkSlotBytes * 8; // users or zones a slot can name

// Offsets inside sections 13, 14 and 15.
constexpr std::size_t kAutoResetAt = 17;  // section 13: one byte per output after the functions
// The times of 17 outputs take 17 x 2 = 34 bytes, so the code bytes follow at 34 and end at 50,
// the last byte of a 51-byte part.
constexpr std::size_t kSecondByteAt = 34; // sections 14 and 15: polarity or condition
constexpr std::size_t kTimeBytes = 2;

int Int(ds::Dataset &d, const QString &field)
{
    return d.fieldByName(field).asInteger();
}
QString Str(ds::Dataset &d, const QString &field)
{
    return d.fieldByName(field).asString();
}

// The number is appended as it is: "_IMsg" and 2 give "_IMsg2".
QString Numbered(const char *prefix, int n)
{
    return QLatin1String(prefix) + QString::number(n);
}

// Outputs 1 .. min(RecordCount, 17) (the outputs with a place) in record order, without editing.
template <class Fn> void ForEachPlacedOutput(ds::Dataset &outputs, Fn &&fn)
{
    // The record is looked up by number on each pass instead of stepping on from the current one,
    // and the loop ends at the first number that has no record. Outputs after the 17th are not
    // visited.
    for (int k = 1; k <= kOutputPlaces && GoToRecord(outputs, k); ++k)
        fn(k);
}

// The same, each output put in edit state, changed by fn(k) and posted.
template <class Fn> void EditPlacedOutputs(ds::Dataset &outputs, Fn &&fn)
{
    ForEachPlacedOutput(outputs, [&](int k) {
        // Each output is posted before the cursor goes to the next, so a fault at output 5 leaves
        // outputs 1 to 4 posted.
        outputs.edit();
        fn(k);
        PostIfEditing(outputs);
    });
}

using Rows = std::vector<std::pair<int, QString>>;

void DeleteAll(ds::Dataset &d)
{
    d.checkBrowseMode();
    // Removing a row moves the others up, so the first row is taken again each time. The loop ends
    // when the dataset reports itself empty, which means each remove() must take a row away or
    // throw.
    while (!d.isEmpty()) {
        d.first();
        d.remove();
    }
}

// The link slot of record `id` (1-based) among `slotCount` slots of the area; empty when the _ID has
// no slot or the slot is not wholly in the area.
template <class T> std::span<T> SlotOf(std::span<T> area, int id, int slotCount)
{
    // The _ID is tested before the subtraction, because 0 or a negative number would turn into a
    // huge unsigned offset. Record 3 gets bytes 16 to 23.
    if (id < 1 || id > slotCount) return {};
    const std::span<T> slot = SubArea(area, std::size_t(id - 1) * kLinkSlotBytes, kLinkSlotBytes);
    return slot.size() == std::size_t(kLinkSlotBytes) ? slot : std::span<T>{};
}

// Every item numbered 1..64 of a link dataset's current rows sets its bit of the slot.
void PutLinks(ds::Dataset &links, std::span<uint8_t> slot)
{
    // Bits are only set here, not cleared, so the caller has to zero the slot first. The item with
    // _ID 10 sets bit 9, which is bit 1 of byte 1. Two rows with the same _ID set the same bit,
    // and the second changes nothing.
    ForEachRecord(links, [&](int) {
        const int id = Int(links, QStringLiteral("_ID"));
        if (id >= 1 && id <= kLinkItems) PutGroupBit(slot, id - 1, true);
    });
}

// For every set bit of the slot naming row n (1-based) of `rows`, a link row is appended with that
// row's _ID and text; bits for rows that do not exist add nothing.
void AppendLinks(ds::Dataset &links, Bytes slot, const Rows &rows)
{
    for (int n = 1; n <= kLinkItems; ++n) {
        // The row number is compared with the size of `rows` before it is used as an index: with 6
        // rows, a set bit for n = 10 is passed over. A bit that can't be read counts as clear.
        if (!GroupBit(slot, n - 1).value_or(false) || n > int(rows.size())) continue;
        links.append();
        links.fieldByName(QStringLiteral("_ID")).setInteger(rows[std::size_t(n - 1)].first);
        links.fieldByName(QStringLiteral("_Nome")).setString(rows[std::size_t(n - 1)].second);
        links.post();
    }
}

// ---- Writes ----------------------------------------------------------------------------------

void Encode13(TDM &dm, int, std::span<uint8_t> out)
{
    // The fills give the places without an output their value. With 5 outputs, bytes 5 to 16 stay
    // '-' and bytes 22 to 33 stay '0'.
    FillRange(out, 0, kOutputPlaces, kDash);
    FillRange(out, kAutoResetAt, kOutputPlaces, kZero);
    // Output functions are exchanged for this one panel model. On any other model each function
    // byte goes out as '-', whatever text the field holds.
    const bool functions = dm.GetSystemType() == PanelModelLT560;
    ds::Dataset &outputs = dm.CDSet_Uscite;
    ForEachPlacedOutput(outputs, [&](int k) {
        const uint8_t function = functions
                                     ? LetterCode(OutputFunctionList(), OutputFunctionCodeList(),
                                                  Str(outputs, QStringLiteral("_FunzioneUscita")), kDash)
                                     : kDash;
        PutByte(out, std::size_t(k - 1), function);
        const bool autoReset = outputs.fieldByName(QStringLiteral("_AutoReset")).asBoolean();
        PutByte(out, kAutoResetAt + std::size_t(k - 1), autoReset ? kOne : kZero);
    });
}

// Sections 14 and 15: a time per output, then a code byte per output after the fill `codeFill`.
template <class CodeOf>
void EncodeTimeAndCode(ds::Dataset &outputs, std::span<uint8_t> out, const QString &timeField,
                       uint8_t codeFill, CodeOf &&codeOf)
{
    // The whole part is zeroed before the code group gets its own fill; the other way round, the
    // zeros would wipe out `codeFill`. Output 3 then puts its time at bytes 4 and 5 and its code
    // at byte 36.
    Fill(out, 0);
    FillRange(out, kSecondByteAt, kOutputPlaces, codeFill);
    ForEachPlacedOutput(outputs, [&](int k) {
        const uint16_t seconds = TextSeconds(Str(outputs, timeField), ShortPiece::CountsZero);
        PutU16LE(out, std::size_t(k - 1) * kTimeBytes, seconds);
        // `codeOf` gets the dataset, not a value, and reads the record the walk is standing on.
        PutByte(out, kSecondByteAt + std::size_t(k - 1), codeOf(outputs));
    });
}

void Encode14(TDM &dm, int, std::span<uint8_t> out)
{
    EncodeTimeAndCode(dm.CDSet_Uscite, out, QStringLiteral("_PulseDuration"), kZero, [](ds::Dataset &o) {
        // The first polarity and a text that is not in the list both go out as '0'; just the
        // second item gives '1'.
        return PolarityList().indexOf(Str(o, QStringLiteral("_Polarita"))) == 1 ? kOne : kZero;
    });
}

void Encode15(TDM &dm, int, std::span<uint8_t> out)
{
    // Two defaults are in use: a place without an output carries 'X', while the first condition's
    // code is handed to LetterCode as the fallback for an output that exists.
    const uint8_t firstCondition = FirstCharByte(OutputConditionCodeList().at(0), kX);
    EncodeTimeAndCode(dm.CDSet_Uscite, out, QStringLiteral("_PulseDelay"), kX, [&](ds::Dataset &o) {
        return LetterCode(OutputConditionList(), OutputConditionCodeList(),
                          Str(o, QStringLiteral("_CondFunzionamento")), firstCondition);
    });
}

void Encode16(TDM &dm, int, std::span<uint8_t> out)
{
    Fill(out, 0);
    ds::Dataset &outputs = dm.CDSet_Uscite;
    // The walk covers all records, not the first 17, because the place comes from the _ID: the
    // output with _ID 5 fills byte 4 wherever it stands in the dataset. An _ID outside 1 to 17
    // sends nothing.
    ForEachRecord(outputs, [&](int) {
        const int id = Int(outputs, QStringLiteral("_ID"));
        if (id >= 1 && id <= kOutputPlaces)
            PutByte(out, std::size_t(id - 1), FlagsByte(outputs, QStringLiteral("_AssociaTel")));
    });
}

// Part p of sections 17 and 18 holds the outputs whose _ID lies in p x 8 + 1 .. p x 8 + 8, the i-th
// of them in slot i.
template <class Fn> void ForEachOutputOfPart(ds::Dataset &outputs, int part, std::span<uint8_t> out, Fn &&fn)
{
    constexpr int perPart = 64 / kLinkSlotBytes;
    // Eight slots of eight bytes fill a part, so part 0 covers _ID 1 to 8 and part 2 covers _ID 17
    // to 24.
    const int low = part * perPart + 1;
    ForEachRecordInIdRange(outputs, low, low + perPart - 1, perPart,
                           [&](int i) { fn(SubArea(out, std::size_t(i) * kLinkSlotBytes, kLinkSlotBytes)); });
}

void Encode17(TDM &dm, int part, std::span<uint8_t> out)
{
    Fill(out, 0);
    ds::Dataset &outputs = dm.CDSet_Uscite;
    ForEachOutputOfPart(outputs, part, out, [&](std::span<uint8_t> slot) {
        // Message j + 1 starts at byte 2 x j of the slot, so the fourth takes bytes 6 and 7.
        for (int j = 0; j < kMessages; ++j)
            PutMessageRef(slot, std::size_t(2 * j), Int(outputs, Numbered("_IMsg", j + 1)));
    });
}

void Encode18(TDM &dm, int part, std::span<uint8_t> out)
{
    Fill(out, 0);
    // PutLinks is given no output number. It relies on the walk having made the output current, so
    // that CDSet_UserLink shows that output's users.
    ForEachOutputOfPart(dm.CDSet_Uscite, part, out,
                        [&](std::span<uint8_t> slot) { PutLinks(dm.CDSet_UserLink, slot); });
}

void Encode19(TDM &dm, int, std::span<uint8_t> out)
{
    Fill(out, 0);
    ds::Dataset &partitions = dm.CDSet_Parziali;
    // Eight partitions of eight bytes fill the single part of 64. As with the users, CDSet_Zone
    // has to show the zones of the partition the walk stands on.
    ForEachRecordInIdRange(partitions, 1, kPartitionSlots, kPartitionSlots, [&](int i) {
        PutLinks(dm.CDSet_Zone, SubArea(out, std::size_t(i) * kLinkSlotBytes, kLinkSlotBytes));
    });
}

// ---- Reads -----------------------------------------------------------------------------------

void Decode13(TDM &dm, int, Bytes in)
{
    const bool functions = dm.GetSystemType() == PanelModelLT560;
    ds::Dataset &outputs = dm.CDSet_Uscite;
    EditPlacedOutputs(outputs, [&](int k) {
        // On other models the function byte is ignored and the text already stored in the record
        // stays.
        if (functions) {
            if (const std::optional<uint8_t> b = ByteAt(in, std::size_t(k - 1)))
                SetLetterOption(outputs.fieldByName(QStringLiteral("_FunzioneUscita")), OutputFunctionList(),
                                OutputFunctionCodeList(), *b);
        }
        // Just the character '1' turns the automatic reset on; any other byte that is present
        // turns it off. A byte missing from a short reply leaves the field alone.
        if (const std::optional<uint8_t> b = ByteAt(in, kAutoResetAt + std::size_t(k - 1)))
            outputs.fieldByName(QStringLiteral("_AutoReset")).setBoolean(*b == kOne);
    });
}

template <class SetCode>
void DecodeTimeAndCode(ds::Dataset &outputs, Bytes in, const QString &timeField, SetCode &&setCode)
{
    EditPlacedOutputs(outputs, [&](int k) {
        // Time and code are tested separately, so a reply of 34 bytes updates the times of all 17
        // outputs and leaves their codes as they were.
        if (const std::optional<uint16_t> v = U16LEAt(in, std::size_t(k - 1) * kTimeBytes))
            outputs.fieldByName(timeField).setString(SecondsText(*v));
        if (const std::optional<uint8_t> b = ByteAt(in, kSecondByteAt + std::size_t(k - 1)))
            setCode(outputs, *b);
    });
}

void Decode14(TDM &dm, int, Bytes in)
{
    DecodeTimeAndCode(dm.CDSet_Uscite, in, QStringLiteral("_PulseDuration"), [](ds::Dataset &o, uint8_t b) {
        const int item = b == kOne ? 1 : 0; // any byte but '0' or '1' is item 0 as well
        o.fieldByName(QStringLiteral("_Polarita")).setString(PolarityList().at(item));
    });
}

void Decode15(TDM &dm, int, Bytes in)
{
    DecodeTimeAndCode(dm.CDSet_Uscite, in, QStringLiteral("_PulseDelay"), [](ds::Dataset &o, uint8_t b) {
        SetLetterOption(o.fieldByName(QStringLiteral("_CondFunzionamento")), OutputConditionList(),
                        OutputConditionCodeList(), b);
    });
}

void Decode16(TDM &dm, int, Bytes in)
{
    ds::Dataset &outputs = dm.CDSet_Uscite;
    ForEachRecord(outputs, [&](int) {
        const int id = Int(outputs, QStringLiteral("_ID"));
        // This return leaves the lambda for one record, and the walk goes on with the next.
        if (id < 1 || id > kOutputPlaces) return;
        const std::optional<uint8_t> bits = ByteAt(in, std::size_t(id - 1));
        // The byte is fetched before edit(), so an output without one is neither put in edit state
        // nor posted.
        if (!bits) return;
        outputs.edit();
        SetFlagsFromByte(outputs, QStringLiteral("_AssociaTel"), *bits);
        PostIfEditing(outputs);
    });
}

void Decode17(TDM &dm, int, Bytes in)
{
    // The messages are taken from CDSet_Messaggi once, ahead of the loop, and serve every output
    // in it.
    const MessageTexts messages(dm.CDSet_Messaggi);
    ds::Dataset &outputs = dm.CDSet_Uscite;
    for (int k = 1; k <= kOutputLinkSlots && GoToRecord(outputs, k); ++k) {
        const Bytes slot = SlotOf(in, k, kOutputLinkSlots);
        // Since k stays within 1 to 24, an empty slot here means that the bytes have run out.
        // Later slots lie further on still, so the loop can stop.
        if (slot.empty()) break;
        outputs.edit();
        for (int j = 0; j < kMessages; ++j) {
            // The number field and the text field with the same suffix are passed together, so
            // that _IMsg2 and _Msg2 are updated from one reference.
            if (const std::optional<int> m = MessageRefAt(slot, std::size_t(2 * j)))
                messages.apply(outputs, Numbered("_IMsg", j + 1), Numbered("_Msg", j + 1), *m);
        }
        PostIfEditing(outputs);
    }
}

// Every owner loses its links; then each owner takes a link for every set bit of the slot of its
// _ID, to rows that exist. An owner whose _ID has no slot ends with no links.
void RebuildLinks(ds::Dataset &owners, ds::Dataset &links, Bytes in, int slotCount, const Rows &rows)
{
    // This pass depends on `links` showing just the rows of the current owner, since DeleteAll
    // empties whatever it can see. It finishes for all owners before the second pass appends the
    // first new link.
    ForEachRecord(owners, [&](int) { DeleteAll(links); });
    ForEachRecord(owners, [&](int) {
        const Bytes slot = SlotOf(in, Int(owners, QStringLiteral("_ID")), slotCount);
        if (!slot.empty()) AppendLinks(links, slot, rows);
    });
}

void Decode18(TDM &dm, int, Bytes in)
{
    // The list of users is complete before RebuildLinks starts, because arguments are evaluated
    // ahead of the call. The walk over owners and links then works from that finished list.
    RebuildLinks(dm.CDSet_Uscite, dm.CDSet_UserLink, in, kOutputLinkSlots, IdNameRows(dm.CDSet_Utenti));
}

// The zones as a partition lists them: each zone's _ID with its name and its four message words,
// one blank between each two (also when a text is empty), in _ID order.
Rows ZoneListRows(ds::Dataset &zones)
{
    Rows rows = IdNameRows(zones);
    for (int j = 1; j <= kMessages; ++j) {
        // Names and words are joined by position, so both lists must be in the same order; the
        // double bound covers lists of unequal length. A zone "Door" with the words "A", "", "B",
        // "" becomes "Door A", two blanks, "B" and a closing blank.
        const QStringList words = NamesInOrder(zones, Numbered("_Msg", j));
        for (std::size_t z = 0; z < rows.size() && z < std::size_t(words.size()); ++z)
            rows[z].second += u' ' + words.at(qsizetype(z));
    }
    return rows;
}

void Decode19(TDM &dm, int, Bytes in)
{
    RebuildLinks(dm.CDSet_Parziali, dm.CDSet_Zone, in, kPartitionSlots, ZoneListRows(dm.CDSet_Ingressi));
}

// Both pointers are null for an unknown step, and the callers use them without a test. They must
// go through SectionOfPart first, and each step in the section table needs its case in HandlersOf.
struct Handlers
{
    void (*encode)(TDM &, int, std::span<uint8_t>);
    void (*decode)(TDM &, int, Bytes);
};

Handlers HandlersOf(int step)
{
    switch (step) {
    case 13:
        return {Encode13, Decode13};
    case 14:
        return {Encode14, Decode14};
    case 15:
        return {Encode15, Decode15};
    case 16:
        return {Encode16, Decode16};
    case 17:
        return {Encode17, Decode17};
    case 18:
        return {Encode18, Decode18};
    case 19:
        return {Encode19, Decode19};
    default:
        return {nullptr, nullptr};
    }
}

// This is the common check for step and part in both directions. Null stands for an unknown step
// as well as for a part outside a known one.
const OutputSection *SectionOfPart(int step, int part)
{
    const OutputSection *section = FindOutputSection(step);
    if (!section || part < 0 || part >= section->parts) return nullptr;
    return section;
}

} // namespace

const std::vector<OutputSection> &OutputSectionTable()
{
    // The table is built on the first call and lives until the program ends. The pointers from
    // FindOutputSection and the references held by the codecs point into it, so it must not change
    // afterwards. The shorter lengths follow from the 17 places: 34 is two one-byte groups, and 51
    // is one group of two-byte times plus one of single bytes.
    static const std::vector<OutputSection> sections = [] {
        const QStringList outputs{Uscite};
        return std::vector<OutputSection>{
            {13, 1, 34, false, outputs},
            {14, 1, 51, false, outputs},
            {15, 1, 51, false, outputs},
            {16, 1, 17, false, outputs},
            {17, 3, 64, true, {Uscite, QStringLiteral("CDSet_Messaggi")}},
            {18, 3, 64, true, {Uscite, QStringLiteral("CDSet_UserLink"), QStringLiteral("CDSet_Utenti")}},
            {19,
             1,
             64,
             false,
             {QStringLiteral("CDSet_Parziali"), QStringLiteral("CDSet_Zone"),
              QStringLiteral("CDSet_Ingressi")}},
        };
    }();
    return sections;
}

const OutputSection *FindOutputSection(int step)
{
    for (const OutputSection &s : OutputSectionTable()) {
        if (s.step == step) return &s;
    }
    return nullptr;
}

bool EncodeOutputPart(TDM &dm, int step, int part, std::span<uint8_t> out)
{
    if (!SectionOfPart(step, part)) return false;
    HandlersOf(step).encode(dm, part, out);
    return true;
}

std::vector<uint8_t> EncodeOutputPart(TDM &dm, int step, int part)
{
    const OutputSection *section = SectionOfPart(step, part);
    if (!section) return {};
    // The length comes from the table and the buffer starts zeroed. The inner call's result can be
    // dropped, since the same check has just passed here.
    std::vector<uint8_t> out(std::size_t(section->partLength), 0);
    EncodeOutputPart(dm, step, part, out);
    return out;
}

void DecodeOutputPart(TDM &dm, int step, int part, std::span<const uint8_t> bytes)
{
    const OutputSection *section = SectionOfPart(step, part);
    if (!section) return;
    // For sections 17 and 18, parts 0 and 1 return here without a change; part 2 brings the joined
    // bytes of all three.
    if (section->gathered && part != section->parts - 1) return;
    HandlersOf(step).decode(dm, part, bytes);
}

// ---- The codec -------------------------------------------------------------------------------

int OutputSectionCodec::PartLength(int part) const
{
    (void)part;
    return section_.partLength;
}

std::vector<ds::Dataset *> OutputSectionCodec::TouchedDatasets(TDM &dm) const
{
    std::vector<ds::Dataset *> datasets;
    for (const QString &name : section_.datasets) {
        // A name the data module does not know is left out. The others keep the order of the
        // table, with masters ahead of their links.
        if (ds::Dataset *d = dm.dataSetByName(name)) datasets.push_back(d);
    }
    return datasets;
}

void OutputSectionCodec::Decode(CodecContext &ctx)
{
    if (ctx.part < 0 || ctx.part >= section_.parts) throw CodecError("part outside the section");
    // A section that is not gathered is decoded straight from the reply and does not use the
    // scratch area.
    if (!section_.gathered) {
        DecodeOutputPart(ctx.dm, section_.step, ctx.part, ctx.Reply());
        return;
    }
    // The part's bytes of the reply data (cleared past what the panel sent) go to their slot.
    ctx.StorePart(std::size_t(section_.partLength));
    // The test comes after StorePart, because the last part must be in the scratch area too when
    // the image is read. For section 17 that image is 3 x 64 = 192 bytes, and it is complete only
    // if the earlier parts were stored before.
    if (ctx.part == section_.parts - 1)
        DecodeOutputPart(ctx.dm, section_.step, ctx.part,
                         ctx.Scratch(0, std::size_t(section_.parts) * std::size_t(section_.partLength)));
}

void OutputSectionCodec::Encode(CodecContext &ctx, std::span<uint8_t> data)
{
    // The plain function reports a wrong part by returning false; the codec turns that into the
    // exception its callers get from Decode as well.
    if (!EncodeOutputPart(ctx.dm, section_.step, ctx.part, data))
        throw CodecError("part outside the section");
}

void RegisterOutputSections(CodecRegistry &registry)
{
    // The loop variable has to stay a reference: each codec keeps a reference to its section, and
    // a copy made per pass would be gone after it.
    for (const OutputSection &section : OutputSectionTable())
        registry.Register(section.step, std::make_unique<OutputSectionCodec>(section));
}

} // namespace lnk::outputs
