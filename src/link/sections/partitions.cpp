/*
 * Translates six sections of panel settings between their bytes and the partition, group, link and
 * user datasets. The section number, fixed when a codec is built, selects the length, the datasets
 * reported as touched and the helper that Decode or Encode dispatches to. On a read the reply is
 * cut to the section's length, and rows whose bytes did not come keep their values; on a write the
 * buffer is zeroed first and the rows then fill in their own places. Section 22 stands apart: its
 * read deletes and rebuilds link rows, and it alone depends on the panel model.
 */
#include "link/sections/partitions.h"

#include "dataset/dataset.h"
#include "link/sections/sectioncodes.h"
#include "store/datamodule.h"

#include <memory>

namespace lnk::partitions {

namespace {

using Bytes = std::span<const uint8_t>;

// Record 3 starts at (3 - 1) * 8 = 16; eight such slots make the 64 bytes of section 21 and four
// the 32 bytes of section 23.
constexpr std::size_t kMessageSlot = 8; // bytes per partition or group in sections 21 and 23
constexpr int kGroupFlags = 4;          // _Grp1.._Grp4 travel in section 26

// Reads the row the cursor stands on, so the cursor must be placed first, as it is inside the
// record loops below.
int Id(ds::Dataset &d)
{
    return d.fieldByName(QStringLiteral("_ID")).asInteger();
}

// The byte offset of record _ID `id` in a one-byte-per-record area, or nothing for an _ID below 1.
std::optional<std::size_t> IdOffset(int id, std::size_t slot = 1)
{
    // The test comes before the cast: an _ID of 0 would give -1 and wrap to a huge unsigned
    // offset.
    if (id < 1) return std::nullopt;
    return std::size_t(id - 1) * slot;
}

// ---- 20: exit time of each partition ---------------------------------------------------------

void Decode20(TDM &dm, Bytes reply)
{
    EditEachRecord(dm.CDSet_Parziali, [&](int p) {
        if (const auto b = ByteAt(reply, std::size_t(p - 1)))
            dm.CDSet_Parziali.fieldByName(QStringLiteral("_TempoUscita")).setInteger(*b);
    });
}

void Encode20(TDM &dm, std::span<uint8_t> out)
{
    ds::Dataset &d = dm.CDSet_Parziali;
    ForEachRecord(d, [&](int) {
        // Only the low 8 bits travel, so an exit time of 300 goes out as 300 - 256 = 44.
        if (const auto at = IdOffset(Id(d)))
            PutByte(out, *at, Low8(d.fieldByName(QStringLiteral("_TempoUscita")).asInteger()));
    });
}

// ---- 21 and 23: first message of each partition or group -------------------------------------

void DecodeMessages(TDM &dm, ds::Dataset &d, Bytes reply)
{
    // Built once ahead of the loop and shared by the rows, each of which looks up the number found
    // in its own slot.
    const MessageTexts messages(dm.CDSet_Messaggi);
    EditEachRecord(d, [&](int) {
        const auto at = IdOffset(Id(d), kMessageSlot);
        if (!at) return;
        if (const auto number = MessageRefAt(reply, *at))
            messages.apply(d, QStringLiteral("_IMsg1"), QStringLiteral("_Msg1"), *number);
    });
}

void EncodeMessages(ds::Dataset &d, std::span<uint8_t> out)
{
    // The slot follows the row's position here and its _ID in the read above; the two agree while
    // _ID runs 1, 2, 3 in row order.
    ForEachRecord(d, [&](int n) {
        PutMessageRef(out, std::size_t(n - 1) * kMessageSlot,
                      d.fieldByName(QStringLiteral("_IMsg1")).asInteger());
    });
}

// ---- 22: partitions of each group -------------------------------------------------------------

void Decode22(TDM &dm, int model, Bytes reply)
{
    ds::Dataset &groups = dm.CDSet_Group;
    ds::Dataset &links = dm.CDSet_Partial;
    // The partitions are looked up by position through a cursor of their own.
    const std::unique_ptr<ds::Dataset> partitions = dm.CDSet_Parziali.clone(false);
    // An inactive clone counts as having no rows, so set bits are then passed over and no link is
    // made.
    const int partitionRows = partitions->active() ? partitions->recordCount() : 0;
    const int count = GroupPartitionCount(model);

    const int groupCount = groups.recordCount();
    for (int g = 1; g <= groupCount; ++g) {
        // The group cursor must move first: the links deleted and appended below are taken as
        // those of the current group.
        groups.setRecNo(g);
        const std::optional<uint8_t> byte = ByteAt(reply, std::size_t(g - 1));
        if (!byte) continue; // the group's byte did not come: its links stay
        while (!links.isEmpty()) {
            links.first();
            links.remove();
        }
        uint8_t bits = *byte;
        // The shift sits in the loop header so that the continue statements still advance to the
        // next bit. Byte 0x05 links partitions 1 and 3; with a count of 4 the upper four bits are
        // ignored.
        for (int k = 1; k <= count; ++k, bits = uint8_t(bits >> 1)) {
            if ((bits & 1) == 0) continue;
            if (k > partitionRows) continue; // no partition in that position
            partitions->setRecNo(k);
            links.append();
            links.fieldByName(QStringLiteral("_ID")).setInteger(Id(*partitions));
            links.fieldByName(QStringLiteral("_Nome"))
                .setString(partitions->fieldByName(QStringLiteral("_Nome")).asString());
            links.post();
        }
    }
}

void Encode22(TDM &dm, std::span<uint8_t> out)
{
    ds::Dataset &groups = dm.CDSet_Group;
    ds::Dataset &links = dm.CDSet_Partial;
    ForEachRecord(groups, [&](int) {
        const auto at = IdOffset(Id(groups));
        // The byte is indexed directly below, so the bound has to be checked here: with 4 bytes,
        // _ID 5 gives offset 4 and is left out.
        if (!at || *at >= out.size()) return; // a group the section has no byte for
        // A partition number outside 1..8 has no bit of the group byte.
        ForEachRecord(links, [&](int) { PutRowBit(out[*at], Id(links), true); });
    });
}

// ---- 25 and 26: partitions and groups of each user --------------------------------------------

void DecodeUserFlags(TDM &dm, const QString &prefix, int flags, Bytes reply)
{
    ds::Dataset &users = dm.CDSet_Utenti;
    EditEachRecord(users, [&](int) {
        const auto at = IdOffset(Id(users));
        const std::optional<uint8_t> b = at ? ByteAt(reply, *at) : std::nullopt;
        if (!b) return;
        // Flags are set both ways, so a 0 bit clears its field. With prefix _Pz, byte 0x05 sets
        // _Pz1 and _Pz3 and clears the other six.
        for (int k = 1; k <= flags; ++k)
            users.fieldByName(prefix + QString::number(k)).setBoolean(RowBit(*b, k));
    });
}

void EncodeUserFlags(TDM &dm, const QString &prefix, int flags, std::span<uint8_t> out)
{
    ds::Dataset &users = dm.CDSet_Utenti;
    ForEachRecord(users, [&](int) {
        const auto at = IdOffset(Id(users));
        if (!at) return;
        uint8_t bits = 0;
        for (int k = 1; k <= flags; ++k)
            PutRowBit(bits, k, users.fieldByName(prefix + QString::number(k)).asBoolean());
        PutByte(out, *at, bits);
    });
}

} // namespace

int SectionLength(int step)
{
    switch (step) {
    case 20:
        return 8;
    case 21:
        return 64;
    case 22:
        return 4;
    case 23:
        return 32;
    case 25:
    case 26:
        return 64;
    // A step outside the six has no bytes; Decode and Encode reject it in their own switches.
    default:
        return 0;
    }
}

// Index 0 and any index not listed fall to 8, so a further four-partition model has to be added to
// the cases.
int GroupPartitionCount(int model)
{
    switch (model) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 8:
        return 4;
    default:
        return 8;
    }
}

int PartitionSectionCodec::PartLength(int) const
{
    return SectionLength(step_);
}

// Messages (21, 23) and partitions (22) that a read merely looks up are not listed. The default
// stands for 25 and 26.
std::vector<ds::Dataset *> PartitionSectionCodec::TouchedDatasets(TDM &dm) const
{
    switch (step_) {
    case 20:
    case 21:
        return {&dm.CDSet_Parziali};
    case 22:
        return {&dm.CDSet_Group, &dm.CDSet_Partial};
    case 23:
        return {&dm.CDSet_Group};
    default:
        return {&dm.CDSet_Utenti};
    }
}

QStringList PartitionSectionCodec::NonSurvivingFields() const
{
    if (step_ != 22) return {};
    return {QStringLiteral("CDSet_Partial._Enable"), QStringLiteral("CDSet_Partial._default")};
}

void PartitionSectionCodec::Decode(CodecContext &ctx)
{
    if (ctx.part != 0) throw CodecError("part outside the section");
    const Bytes reply = SubArea(ctx.Reply(), 0, std::size_t(SectionLength(step_)));
    switch (step_) {
    case 20:
        Decode20(ctx.dm, reply);
        break;
    case 21:
        DecodeMessages(ctx.dm, ctx.dm.CDSet_Parziali, reply);
        break;
    case 22:
        // The model comes from the module given at construction, while the rows belong to the
        // context's module.
        Decode22(ctx.dm, dm_.GetSystemType(), reply);
        break;
    case 23:
        DecodeMessages(ctx.dm, ctx.dm.CDSet_Group, reply);
        break;
    case 25:
        DecodeUserFlags(ctx.dm, QStringLiteral("_Pz"), 8, reply);
        break;
    case 26:
        DecodeUserFlags(ctx.dm, QStringLiteral("_Grp"), kGroupFlags, reply);
        break;
    default:
        throw CodecError("no partition section");
    }
}

void PartitionSectionCodec::Encode(CodecContext &ctx, std::span<uint8_t> data)
{
    if (ctx.part != 0) throw CodecError("part outside the section");
    // Must run before the helpers: they skip absent rows, and Encode22 only turns bits on, so
    // leftover bytes would go out as settings.
    Fill(data, 0);
    switch (step_) {
    case 20:
        Encode20(ctx.dm, data);
        break;
    case 21:
        EncodeMessages(ctx.dm.CDSet_Parziali, data);
        break;
    case 22:
        Encode22(ctx.dm, data);
        break;
    case 23:
        EncodeMessages(ctx.dm.CDSet_Group, data);
        break;
    case 25:
        EncodeUserFlags(ctx.dm, QStringLiteral("_Pz"), 8, data);
        break;
    case 26:
        EncodeUserFlags(ctx.dm, QStringLiteral("_Grp"), kGroupFlags, data);
        break;
    default:
        throw CodecError("no partition section");
    }
}

void RegisterPartitionSections(CodecRegistry &registry, const TDM &dm)
{
    // The codecs keep a reference to dm, so it has to outlive the registry that owns them.
    for (int step : {20, 21, 22, 23, 25, 26})
        registry.Register(step, std::make_unique<PartitionSectionCodec>(step, dm));
}

} // namespace lnk::partitions
