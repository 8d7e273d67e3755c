/*
 * Converts the sections of the newer radio devices between section bytes and CDSet_DeviceRadio560,
 * and holds helpers that the older series uses too. BeforeStep switches the dataset's filter off
 * and AfterStep restores it; in between, record r stands for slot r. Decode handles identifiers
 * part by part, and for the other steps gathers the parts into one image and applies it after the
 * last. The option section is laid out by field and not by device: each array holds one option for
 * the run of devices, and a single table describes how its bytes are coded in both directions.
 * Scenario options live in a second dataset, CDSet_Scenary.
 */
#include "link/sections/radio560.h"

#include "link/sections/sectioncodes.h"
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/texttables.h"

#include <algorithm>
#include <memory>
#include <set>

namespace lnk::radio {

namespace {

using Bytes = std::span<const uint8_t>;

constexpr int kInputs = 5;
// An option array is sent as two parts, each carrying half of the records.
constexpr int kSlotsPerArrayPart = kOptionArray / 2; // records of one part of an option array
constexpr int kScenarioArray = 34;                   // arrays 34..37: _Scenary1.._Scenary4
constexpr int kScenarios = 4;

QString Numbered(const char *prefix, int n)
{
    return QLatin1String(prefix) + QString::number(n);
}

ds::Field &F(ds::Dataset &d, const QString &name)
{
    return d.fieldByName(name);
}

// ---- Option arrays of step 62 ----------------------------------------------------------------

enum class Coding { Byte, Bit0, Bits, Scenario };

// Describes one array: which field or fields a device's byte stands for, and how they are packed
// into it.
struct OptionArray
{
    Coding coding;
    const char *field; // Byte, Bit0: the field; Bits: the prefix of fields 1..count
    // Used by Bits only: the number of fields, where field i is bit i - 1.
    int count = 0;
    // Leaves room for four numbered fields at most, since a fifth would use the same bit.
    const char *bit4 = nullptr; // Bits: a further flag at bit 4
};

// The index is the array number and so fixes the place of the option in the section; inserting or
// moving an entry shifts the data of the arrays after it. The last four must stay at
// kScenarioArray and up, because DecodeOptions subtracts that constant from the index.
const OptionArray kArrays[kOptionArrays] = {
    {Coding::Byte, "_RemCrt_Switch"},
    {Coding::Bit0, "_RemCrt_Led"},
    {Coding::Byte, "_RemCrt_Sensibility"},
    {Coding::Bit0, "_RemCrt_TestMode"},
    {Coding::Bit0, "_RemCrt_PanicOn"},
    {Coding::Bit0, "_RemCrt_PanicOff"},
    {Coding::Byte, "_RemCrt_User"},
    {Coding::Bits, "_RemCrt_T1P", 8},
    {Coding::Bits, "_RemCrt_T2P", 8},
    {Coding::Bits, "_RemCrt_T3P", 8},
    {Coding::Bits, "_RemCrt_T4P", 8},
    {Coding::Byte, "_RemCrt_ONOFF_PRG1"},
    {Coding::Byte, "_RemCrt_ONOFF_PRG2"},
    {Coding::Byte, "_RemCrt_ONOFF_PRG3"},
    {Coding::Byte, "_RemCrt_ONOFF_PRG4"},
    {Coding::Byte, "_RemCrt_OutT1"},
    {Coding::Byte, "_RemCrt_OutT2"},
    {Coding::Byte, "_RemCrt_OutT3"},
    {Coding::Byte, "_RemCrt_OutT4"},
    {Coding::Byte, "_RemCrt_ONOFF_OUT1"},
    {Coding::Byte, "_RemCrt_ONOFF_OUT2"},
    {Coding::Byte, "_RemCrt_ONOFF_OUT3"},
    {Coding::Byte, "_RemCrt_ONOFF_OUT4"},
    {Coding::Bits, "_RemCrt_T1_Led", 4, "_RemCrt_Supervision"},
    {Coding::Bits, "_RemCrt_T2_Led", 4, "_RemCrt_Tamper"},
    {Coding::Bits, "_RemCrt_T3_Led", 4},
    {Coding::Bits, "_RemCrt_T4_Led", 4},
    {Coding::Bit0, "_RemCrt_WakeUp"},
    {Coding::Bit0, "_RemCrt_DoubleImp"},
    {Coding::Bit0, "_RemCrt_Buzzer"},
    {Coding::Bit0, "_RemCrt_Sound_Exit"},
    {Coding::Bit0, "_RemCrt_Sound_Input"},
    {Coding::Bit0, "_RemCrt_Sound_Key"},
    {Coding::Bit0, "_RemCrt_Sound_Rfid"},
    {Coding::Scenario, "_Scenary1"},
    {Coding::Scenario, "_Scenary2"},
    {Coding::Scenario, "_Scenary3"},
    {Coding::Scenario, "_Scenary4"},
};

// ---- Steps -----------------------------------------------------------------------------------

void DecodeNames(TDM &dm, Bytes image)
{
    ds::Dataset &radio = dm.CDSet_DeviceRadio560;
    // The callback has only to set fields: EditSlots selects the record of slot r, which starts at
    // byte (r - 1) * kNameSlot.
    EditSlots(radio, int(image.size()) / kNameSlot, [&](int r) {
        F(radio, QStringLiteral("_Nome"))
            .setString(SlotTextSkippingZeros(image, std::size_t(r - 1) * kNameSlot, kNameSlot));
    });
}

void DecodeTypes(TDM &dm, Bytes image)
{
    ds::Dataset &radio = dm.CDSet_DeviceRadio560;
    const int count = radio.recordCount();
    for (int r = 1; r <= count && GoToRecord(radio, r); ++r) {
        const int id = F(radio, QStringLiteral("_ID")).asInteger();
        // Looked up by _ID and not by record position, so the order of the rows does not matter
        // here. An _ID below 1 would give an offset before the image and is turned away first.
        const auto t = id >= 1 ? ByteAt(image, std::size_t(id - 1)) : std::nullopt;
        if (!t) continue; // an _ID without a byte of the image
        radio.edit();
        // A code without a name is stored as type 0, which keeps the name lookup within the table.
        const int type = (*t == 0 || *t >= RadioTypeNames().count()) ? 0 : *t;
        F(radio, QStringLiteral("_Tipo")).setInteger(type);
        F(radio, QStringLiteral("_NomeDevice")).setString(RadioTypeNames().at(type));
        if (*t == 0) {
            for (int k = 1; k <= 3; ++k)
                F(radio, Numbered("_Input", k)).setString(QString());
        }
        PostIfEditing(radio);
    }
}

void DecodeLevels(TDM &dm, Bytes image)
{
    ds::Dataset &radio = dm.CDSet_DeviceRadio560;
    EditSlots(radio, int(image.size()), [&](int r) {
        // The high nibble is the signal and the low one the battery: 0xA4 gives 10 and 4.
        const uint8_t b = image[std::size_t(r - 1)];
        F(radio, QStringLiteral("_Segnale")).setInteger(b >> 4);
        F(radio, QStringLiteral("_Batt")).setInteger(b & 0x0F);
    });
}

// Reads the zone list into a set before the links are decoded, so that each input needs only a
// lookup.
std::set<int> ZoneRadioIds(TDM &dm)
{
    std::set<int> ids;
    for (const auto &row : IdNameRows(dm.CDSet_ZoneRadio))
        ids.insert(row.first);
    return ids;
}

void DecodeLinks(TDM &dm, Bytes image)
{
    ds::Dataset &radio = dm.CDSet_DeviceRadio560;
    const std::set<int> zones = ZoneRadioIds(dm);
    EditSlots(radio, int(image.size()) / kLinkGroup, [&](int r) {
        const int type = F(radio, QStringLiteral("_Tipo")).asInteger();
        for (int k = 1; k <= kInputs; ++k) {
            const int zone = image[std::size_t(r - 1) * kLinkGroup + std::size_t(k - 1)];
            // Stored even when the zone is 0 or out of range; only the label is selective.
            F(radio, Numbered("_In", k)).setInteger(zone);
            ds::Field &label = F(radio, Numbered("_Input", k));
            // Three outcomes: a zone in the list gets a new label, a zone in range but not in the
            // list keeps the old one, and 0 or a zone out of range clears it. The older series
            // differs in the last case and keeps the label.
            if (zone > 0 && zone <= NumIngressi) {
                if (zones.count(zone))
                    label.setString(ZoneInputLabel(zone, GetNameAssociateInput560(type, k - 1)));
            } else {
                label.setString(QString());
            }
        }
    });
}

void DecodeIds(TDM &dm, int part, Bytes reply)
{
    ds::Dataset &radio = dm.CDSet_DeviceRadio560;
    for (int k = 0; k < 4; ++k) {
        // Four records per part, so the last part, 29, covers records 117 to 120. Each part stands
        // alone, and no scratch image is needed.
        if (!GoToRecord(radio, 4 * part + 1 + k)) continue;
        radio.edit();
        F(radio, QStringLiteral("_ID_Radio")).setString(SlotText(reply, std::size_t(k) * kIdSlot, kIdSlot));
        PostIfEditing(radio);
    }
}

void DecodeAllOptions(TDM &dm, Bytes image)
{
    ds::Dataset &radio = dm.CDSet_DeviceRadio560;
    // DecodeOptions finds the record through the dataset's position and takes only the index for
    // the image, so both must mean the same slot: record r, index r - 1.
    EditSlots(radio, kOptionArray, [&](int r) { DecodeOptions(dm, image, std::size_t(r - 1)); });
}

void EncodeNames(TDM &dm, int part, std::span<uint8_t> out)
{
    ds::Dataset &radio = dm.CDSet_DeviceRadio560;
    for (int k = 0; k < 4; ++k) {
        // A missing record leaves its slot as passed in, and the loop goes on with the next one.
        if (!GoToRecord(radio, 4 * part + 1 + k)) continue;
        PutSlotText(out, std::size_t(k) * kNameSlot, kNameSlot, F(radio, QStringLiteral("_Nome")).asString());
    }
}

void EncodeLinks(TDM &dm, int part, std::span<uint8_t> out)
{
    ds::Dataset &radio = dm.CDSet_DeviceRadio560;
    for (int k = 0; k < 8; ++k) {
        if (!GoToRecord(radio, 8 * part + 1 + k)) continue;
        // Bytes 0..4 of the group carry the zones of inputs 1..5; the rest of the group is not
        // written.
        for (int i = 1; i <= kInputs; ++i)
            PutByte(out, std::size_t(k) * kLinkGroup + std::size_t(i - 1),
                    Low8(F(radio, Numbered("_In", i)).asInteger()));
    }
}

void EncodeIds(TDM &dm, int part, std::span<uint8_t> out)
{
    ds::Dataset &radio = dm.CDSet_DeviceRadio560;
    for (int k = 0; k < 4; ++k) {
        if (!GoToRecord(radio, 4 * part + 1 + k)) continue;
        // Cut to the slot width, so the text itself cannot run into the next slot.
        const QString id = F(radio, QStringLiteral("_ID_Radio")).asString().left(kIdSlot);
        // An empty identifier writes neither text nor terminator and keeps the slot's filler.
        if (id.isEmpty()) continue;
        const std::size_t at = std::size_t(k) * kIdSlot;
        // The slots have to be filled in ascending order: the terminator of a full-width
        // identifier falls on the first byte of the next slot, and the next identifier, when there
        // is one, then overwrites it.
        const std::size_t n = PutSlotText(out, at, kIdSlot, id);
        PutByte(out, at + n, 0x00); // the terminator, on the next slot for a full identifier
    }
}

void EncodeOptionPart(TDM &dm, int part, std::span<uint8_t> out)
{
    ds::Dataset &radio = dm.CDSet_DeviceRadio560;
    // Two parts per array: part 47 is array 47 / 2 = 23, and being odd it starts at record
    // kSlotsPerArrayPart + 1.
    const int array = part / 2;
    const int first = (part % 2) * kSlotsPerArrayPart + 1;
    // The second half of an array may have more bytes than there are devices left; those past the
    // last device are not written.
    const int last = std::min(first + kSlotsPerArrayPart - 1, NumDeviceRadio560);
    for (int r = first; r <= last && GoToRecord(radio, r); ++r)
        PutByte(out, std::size_t(r - first), OptionByte(dm, array));
}

} // namespace

// Zone 12 with the input name "X" gives "ZONA 12 (X)".
QString ZoneInputLabel(int zone, const QString &inputName)
{
    return QStringLiteral("ZONA ") + QString::number(zone) + QStringLiteral(" (") + inputName +
           QStringLiteral(")");
}

// Stores the current part and reports whether the image is complete. `image` is set only when the
// result is true, and it is a view of the context's scratch area, not a copy. Completion is judged
// by the part number alone, so the parts have to arrive in order, the last one at the end.
bool GatherPart(CodecContext &ctx, int partCount, std::span<const uint8_t> &image)
{
    ctx.StorePart(kRadioPartLength);
    if (ctx.part != partCount - 1) return false;
    image = ctx.Scratch(0, std::size_t(partCount) * kRadioPartLength);
    return true;
}

// The byte of one option for the device at the dataset's current position; the caller moves to the
// record first. DecodeOptions is the reverse and must follow the same coding.
uint8_t OptionByte(TDM &dm, int array)
{
    ds::Dataset &radio = dm.CDSet_DeviceRadio560;
    const OptionArray &a = kArrays[array];
    const QString field = QLatin1String(a.field);
    uint8_t b = 0;
    switch (a.coding) {
    case Coding::Byte:
        b = Low8(F(radio, field).asInteger());
        break;
    case Coding::Bit0:
        b = BoolByte(F(radio, field).asBoolean());
        break;
    case Coding::Bits:
        // With fields 1 and 3 and the bit 4 flag set, the byte is 0x01 + 0x04 + 0x10 = 0x15.
        for (int i = 1; i <= a.count; ++i)
            if (F(radio, field + QString::number(i)).asBoolean()) b |= uint8_t(1u << (i - 1));
        if (a.bit4 && F(radio, QLatin1String(a.bit4)).asBoolean()) b |= 0x10;
        break;
    case Coding::Scenario: {
        ds::Dataset &rows = dm.CDSet_Scenary;
        // Here the bits stand for rows and not for fields: row s of CDSet_Scenary gives bit s - 1,
        // so rows 1 and 3 set give 0x05. This moves the position of CDSet_Scenary.
        ForEachRecord(rows, [&](int s) {
            if (F(rows, field).asBoolean()) PutRowBit(b, s, true);
        });
        break;
    }
    }
    return b;
}

// Writes the options of the current device across a whole image, one byte in each array at the
// same index. EncodeOptionPart goes the other way, one array across many devices.
void EncodeOptions(TDM &dm, std::span<uint8_t> image, std::size_t index)
{
    for (int k = 0; k < kOptionArrays; ++k)
        PutByte(image, std::size_t(k) * kOptionArray + index, OptionByte(dm, k));
}

// Stores one device's options. The radio record must be current and already in edit state, since
// the fields are set without a call to edit(); it is posted here, before the scenario rows are
// changed.
void DecodeOptions(TDM &dm, std::span<const uint8_t> image, std::size_t index)
{
    ds::Dataset &radio = dm.CDSet_DeviceRadio560;
    uint8_t scenario[kScenarios] = {};
    for (int k = 0; k < kOptionArrays; ++k) {
        const OptionArray &a = kArrays[k];
        const QString field = QLatin1String(a.field);
        // A byte missing from the image counts as 0, so the option is cleared and does not keep
        // its old value.
        const uint8_t b = ByteAt(image, std::size_t(k) * kOptionArray + index).value_or(0);
        switch (a.coding) {
        case Coding::Byte:
            F(radio, field).setInteger(b);
            break;
        case Coding::Bit0:
            F(radio, field).setBoolean((b & 1) != 0);
            break;
        case Coding::Bits:
            for (int i = 1; i <= a.count; ++i)
                F(radio, field + QString::number(i)).setBoolean((b >> (i - 1)) & 1);
            if (a.bit4) F(radio, QLatin1String(a.bit4)).setBoolean((b & 0x10) != 0);
            break;
        case Coding::Scenario:
            // Held back until the loop ends: a scenario row needs one bit from each of the four
            // bytes, so it can be filled only when all of them are known.
            scenario[k - kScenarioArray] = b;
            break;
        }
    }
    PostIfEditing(radio);
    ds::Dataset &rows = dm.CDSet_Scenary;
    // Counted after the radio record is posted and before the rows are edited.
    const int count = rows.recordCount();
    for (int s = 1; s <= count && GoToRecord(rows, s); ++s) {
        rows.edit();
        // Turns the bits round: the byte gives the field and the bit gives the row. If scenario[0]
        // is 0x05, _Scenary1 is true in rows 1 and 3 and false in the others.
        for (int j = 0; j < kScenarios; ++j)
            F(rows, Numbered("_Scenary", j + 1)).setBoolean(RowBit(scenario[j], s));
        PostIfEditing(rows);
    }
}

int Radio560Codec::PartCount() const
{
    // Names and identifiers take four devices per part and links eight, so 30 * 4 and 15 * 8 both
    // cover 120 slots. The options take two parts per array.
    switch (step_) {
    case kRadio560NamesStep:
        return 30;
    case kRadio560TypesStep:
        return 2;
    case kRadio560LevelsStep:
        return 2;
    case kRadio560LinksStep:
        return 15;
    case kRadio560IdsStep:
        return 30;
    default:
        return 2 * kOptionArrays;
    }
}

std::vector<ds::Dataset *> Radio560Codec::TouchedDatasets(TDM &dm) const
{
    std::vector<ds::Dataset *> datasets{&dm.CDSet_DeviceRadio560};
    // Links read the zone list and options change the scenario rows, so those steps name a second
    // dataset.
    if (step_ == kRadio560LinksStep) datasets.push_back(&dm.CDSet_ZoneRadio);
    if (step_ == kRadio560OptionsStep) datasets.push_back(&dm.CDSet_Scenary);
    return datasets;
}

QStringList Radio560Codec::NonSurvivingFields() const
{
    switch (step_) {
    // Levels go out as zeros; an empty identifier leaves its slot "0000000000".
    case kRadio560LevelsStep:
        return {QStringLiteral("CDSet_DeviceRadio560._Segnale"),
                QStringLiteral("CDSet_DeviceRadio560._Batt")};
    case kRadio560IdsStep:
        return {QStringLiteral("CDSet_DeviceRadio560._ID_Radio")};
    // A label of a zone without a zone-list row keeps what it held.
    case kRadio560LinksStep:
        return {
            QStringLiteral("CDSet_DeviceRadio560._Input1"), QStringLiteral("CDSet_DeviceRadio560._Input2"),
            QStringLiteral("CDSet_DeviceRadio560._Input3"), QStringLiteral("CDSet_DeviceRadio560._Input4"),
            QStringLiteral("CDSet_DeviceRadio560._Input5")};
    default:
        return {};
    }
}

void Radio560Codec::BeforeStep(CodecContext &ctx)
{
    ds::Dataset &radio = ctx.dm.CDSet_DeviceRadio560;
    // With the filter on, record numbers would count only the visible rows and the bytes would
    // reach the wrong devices. The earlier state is kept in the codec, so BeforeStep and AfterStep
    // have to run as a pair around the parts of a step.
    wasFiltered_ = radio.filtered();
    radio.setFiltered(false);
}

void Radio560Codec::AfterStep(CodecContext &ctx)
{
    ctx.dm.CDSet_DeviceRadio560.setFiltered(wasFiltered_);
}

void Radio560Codec::Decode(CodecContext &ctx)
{
    // Identifiers leave before GatherPart, because each part can be applied on its own.
    if (step_ == kRadio560IdsStep) {
        DecodeIds(ctx.dm, ctx.part, ctx.Reply());
        return;
    }
    Bytes image;
    // False for every part but the last; the dataset is then untouched.
    if (!GatherPart(ctx, PartCount(), image)) return;
    switch (step_) {
    case kRadio560NamesStep:
        DecodeNames(ctx.dm, image);
        break;
    case kRadio560TypesStep:
        DecodeTypes(ctx.dm, image);
        break;
    case kRadio560LevelsStep:
        DecodeLevels(ctx.dm, image);
        break;
    case kRadio560LinksStep:
        DecodeLinks(ctx.dm, image);
        break;
    // The options step, the only one left, since identifiers returned above.
    default:
        DecodeAllOptions(ctx.dm, image);
        break;
    }
}

void Radio560Codec::Encode(CodecContext &ctx, std::span<uint8_t> data)
{
    switch (step_) {
    case kRadio560NamesStep:
        EncodeNames(ctx.dm, ctx.part, data);
        break;
    case kRadio560LinksStep:
        EncodeLinks(ctx.dm, ctx.part, data);
        break;
    case kRadio560IdsStep:
        EncodeIds(ctx.dm, ctx.part, data);
        break;
    case kRadio560OptionsStep:
        EncodeOptionPart(ctx.dm, ctx.part, data);
        break;
    default:
        break; // levels go out as zeros; types are never written
    }
}

void RegisterRadio560Sections(CodecRegistry &registry)
{
    // Takes the step numbers from names to options as consecutive. Each step gets its own codec,
    // and with it its own saved filter state.
    for (int step = kRadio560NamesStep; step <= kRadio560OptionsStep; ++step)
        registry.Register(step, std::make_unique<Radio560Codec>(step));
}

} // namespace lnk::radio
