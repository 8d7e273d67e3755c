/*
 * Converts the five sections of the older radio devices between section bytes and the rows of
 * CDSet_DeviceRadio. One codec class serves them, selected by its step. Types, levels and
 * supervision fit in one reply and are decoded at once; names and zone links go through
 * GatherPart, shared with the newer series, and are decoded when the last part has arrived. On a
 * write only names and links put data into the part. Slots follow the record position, except for
 * the types, which are looked up by _ID.
 */
#include "link/sections/radio.h"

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

QString Numbered(const char *prefix, int n)
{
    return QLatin1String(prefix) + QString::number(n);
}

ds::Field &F(ds::Dataset &d, const QString &name)
{
    return d.fieldByName(name);
}

void DecodeNames(TDM &dm, Bytes image)
{
    ds::Dataset &radio = dm.CDSet_DeviceRadio;
    // The slot count comes from the image size: 16 parts of 64 bytes hold 1024 / 16 = 64 names.
    EditSlots(radio, int(image.size()) / kNameSlot, [&](int r) {
        F(radio, QStringLiteral("_Nome"))
            .setString(SlotTextSkippingZeros(image, std::size_t(r - 1) * kNameSlot, kNameSlot));
    });
}

void DecodeTypes(TDM &dm, Bytes reply)
{
    ds::Dataset &radio = dm.CDSet_DeviceRadio;
    const int count = radio.recordCount();
    for (int r = 1; r <= count && GoToRecord(radio, r); ++r) {
        const int id = F(radio, QStringLiteral("_ID")).asInteger();
        // The byte is chosen by the _ID field and not by the record position, so rows in another
        // order still get their own type. A row whose _ID has no byte is left untouched.
        const auto t = id >= 1 && id <= kRadioPartLength ? ByteAt(reply, std::size_t(id - 1)) : std::nullopt;
        if (!t) continue;
        radio.edit();
        // A code beyond the name table is stored as type 0, so the lookup of the name below stays
        // within the table.
        const int type = (*t == 0 || *t >= OldRadioTypeNames().count()) ? 0 : *t;
        F(radio, QStringLiteral("_Tipo")).setInteger(type);
        F(radio, QStringLiteral("_NomeDevice")).setString(OldRadioTypeNames().at(type));
        // Tests the received byte and not the adjusted type: the labels are cleared for a real 0,
        // while a code beyond the table leaves them.
        if (*t == 0) {
            for (int k = 1; k <= kInputs; ++k)
                F(radio, Numbered("_Input", k)).setString(QString());
        }
        PostIfEditing(radio);
    }
}

void DecodeLevels(TDM &dm, Bytes reply)
{
    ds::Dataset &radio = dm.CDSet_DeviceRadio;
    // Bounded by the reply size because the callback indexes the reply directly; slots past a
    // short reply are not edited.
    EditSlots(radio, std::min<int>(int(reply.size()), kRadioPartLength), [&](int r) {
        const uint8_t b = reply[std::size_t(r - 1)];
        // Two values in one byte: 0x93 is signal 9 and battery 3.
        F(radio, QStringLiteral("_Segnale")).setInteger(b >> 4);
        F(radio, QStringLiteral("_Batt")).setInteger(b & 0x0F);
    });
}

void DecodeSupervision(TDM &dm, Bytes reply)
{
    ds::Dataset &radio = dm.CDSet_DeviceRadio;
    EditSlots(radio, std::min<int>(int(reply.size()), kRadioPartLength), [&](int r) {
        F(radio, QStringLiteral("_Supervisione")).setInteger(reply[std::size_t(r - 1)]);
    });
}

void DecodeLinks(TDM &dm, Bytes image)
{
    ds::Dataset &radio = dm.CDSet_DeviceRadio;
    // The zone numbers are collected once, before the slots are edited, so the zone list is not
    // searched again for each of the inputs.
    std::set<int> zones;
    for (const auto &row : IdNameRows(dm.CDSet_ZoneRadio))
        zones.insert(row.first);
    EditSlots(radio, int(image.size()) / kLinkGroup, [&](int r) {
        const int type = F(radio, QStringLiteral("_Tipo")).asInteger();
        for (int k = 1; k <= kInputs; ++k) {
            const int zone = image[std::size_t(r - 1) * kLinkGroup + std::size_t(k - 1)];
            // The zone number is stored whatever it is; only the label below depends on the zone
            // list. The label also uses _Tipo as the record holds it at this moment, so it follows
            // the type stored before this step.
            F(radio, Numbered("_In", k)).setInteger(zone);
            if (zone > 0 && zone <= NumIngressi && zones.count(zone))
                F(radio, Numbered("_Input", k))
                    .setString(ZoneInputLabel(zone, GetNameAssociateInput(type, k - 1)));
        }
    });
}

void EncodeNames(TDM &dm, int part, std::span<uint8_t> out)
{
    ds::Dataset &radio = dm.CDSet_DeviceRadio;
    for (int k = 0; k < 4; ++k) {
        // Part 3, k = 2 is record 4 * 3 + 1 + 2 = 15. A missing record leaves its slot as passed
        // in.
        if (!GoToRecord(radio, 4 * part + 1 + k)) continue;
        PutSlotText(out, std::size_t(k) * kNameSlot, kNameSlot, F(radio, QStringLiteral("_Nome")).asString());
    }
}

void EncodeLinks(TDM &dm, int part, std::span<uint8_t> out)
{
    ds::Dataset &radio = dm.CDSet_DeviceRadio;
    for (int k = 0; k < 8; ++k) {
        if (!GoToRecord(radio, 8 * part + 1 + k)) continue;
        // Fills bytes 0..4 of the 8-byte group; the other three are not written.
        for (int i = 1; i <= kInputs; ++i)
            PutByte(out, std::size_t(k) * kLinkGroup + std::size_t(i - 1),
                    Low8(F(radio, Numbered("_In", i)).asInteger()));
    }
}

} // namespace

int RadioCodec::PartCount() const
{
    switch (step_) {
    case kRadioNamesStep:
        return 16;
    case kRadioLinksStep:
        return 8;
    default:
        return 1;
    }
}

std::vector<ds::Dataset *> RadioCodec::TouchedDatasets(TDM &dm) const
{
    std::vector<ds::Dataset *> datasets{&dm.CDSet_DeviceRadio};
    if (step_ == kRadioLinksStep) datasets.push_back(&dm.CDSet_ZoneRadio);
    return datasets;
}

QStringList RadioCodec::NonSurvivingFields() const
{
    switch (step_) {
    // Levels and supervision go out as zeros.
    case kRadioLevelsStep:
        return {QStringLiteral("CDSet_DeviceRadio._Segnale"), QStringLiteral("CDSet_DeviceRadio._Batt")};
    case kRadioSupervisionStep:
        return {QStringLiteral("CDSet_DeviceRadio._Supervisione")};
    case kRadioLinksStep:
        // The labels are not sent. A read rebuilds them only for zones in the zone list, so
        // another label cannot be restored from the bytes.
        return {QStringLiteral("CDSet_DeviceRadio._Input1"), QStringLiteral("CDSet_DeviceRadio._Input2"),
                QStringLiteral("CDSet_DeviceRadio._Input3"), QStringLiteral("CDSet_DeviceRadio._Input4"),
                QStringLiteral("CDSet_DeviceRadio._Input5")};
    default:
        return {};
    }
}

void RadioCodec::Decode(CodecContext &ctx)
{
    switch (step_) {
    case kRadioTypesStep:
        DecodeTypes(ctx.dm, ctx.Reply());
        return;
    case kRadioLevelsStep:
        DecodeLevels(ctx.dm, ctx.Reply());
        return;
    case kRadioSupervisionStep:
        DecodeSupervision(ctx.dm, ctx.Reply());
        return;
    default:
        break;
    }
    Bytes image;
    // Until the last part is in, GatherPart only stores the reply and the dataset stays unchanged.
    if (!GatherPart(ctx, PartCount(), image)) return;
    if (step_ == kRadioNamesStep)
        DecodeNames(ctx.dm, image);
    else
        DecodeLinks(ctx.dm, image);
}

void RadioCodec::Encode(CodecContext &ctx, std::span<uint8_t> data)
{
    // For the other steps the data is left as passed in; a write of the types makes no exchange at
    // all.
    if (step_ == kRadioNamesStep) EncodeNames(ctx.dm, ctx.part, data);
    if (step_ == kRadioLinksStep) EncodeLinks(ctx.dm, ctx.part, data);
}

void RegisterRadioSections(CodecRegistry &registry)
{
    // Relies on the five step numbers being consecutive, 37 to 41.
    for (int step = kRadioNamesStep; step <= kRadioSupervisionStep; ++step)
        registry.Register(step, std::make_unique<RadioCodec>(step));
}

} // namespace lnk::radio
