/*
 * Translates between the zone datasets of the data module and the fixed byte images of sections 3
 * to 12. EncodeZonePart and DecodeZonePart look the step up in ZoneSectionTable, check the part
 * index and then call the step's pair of functions from HandlersOf. Each write function first
 * fills its output with filler and then overwrites the places of the records that exist, so the
 * fill has to stay first. Reads change the datasets record by record, posting one before moving to
 * the next. The only shared state is the constant section table; everything else lives in the data
 * module passed in.
 */
#include "link/sections/zones.h"

#include "link/sections/sectioncodes.h"
#include "store/datamodule.h"
#include "store/picklists.h"

#include <memory>
#include <utility>

namespace lnk::zones {

namespace {

using Bytes = std::span<const uint8_t>;

const QString Ingressi = QStringLiteral("CDSet_Ingressi");

constexpr uint8_t kDash = 0x2D;      // '-'
constexpr uint8_t kSirenBoth = 0x32; // '2'
// Notification kind per phone: the panel's letter of each PhoneNotifyList item.
constexpr const char *kPhoneLetters = "-SVT";
constexpr int kPhones = 8;
constexpr int kMessages = 4;
constexpr int kSlot = 8; // bytes per zone in sections 7 and 8, zones per part

// Offsets of section 11.
constexpr std::size_t kGroupBloccoEx = 0;
constexpr std::size_t kGroupTest = 8;
constexpr std::size_t kGroupBuzzTast = 16;
constexpr std::size_t kGroupAutoEx = 24;
// From this group on the offsets lie past byte 31, the end of the short form, so a write carries
// them only when FullModel is true.
constexpr std::size_t kGroupTipoNc = 32;
constexpr std::size_t kGroupReinclusion = 40;
// Bytes 48 to 63 of a 64-byte part leave room for sixteen adaptation rows, one byte each.
constexpr std::size_t kAdaptation = 48;
constexpr std::size_t kGroupBytes = 8;
constexpr int kShortOptionsLength = 32;

// Chooses between the two written forms of section 11: model indexes 1 to 8 get 64 bytes, while 0
// or 9 gets 32. WritePartLength and Encode11 both ask here, so the buffer size and the groups put
// into it cannot disagree.
bool FullModel(const TDM &dm)
{
    const int model = dm.GetSystemType();
    return model >= 1 && model <= 8;
}

QString Str(ds::Dataset &d, const QString &field)
{
    return d.fieldByName(field).asString();
}
int Int(ds::Dataset &d, const QString &field)
{
    return d.fieldByName(field).asInteger();
}
bool Bool(ds::Dataset &d, const QString &field)
{
    return d.fieldByName(field).asBoolean();
}

// Builds the name of a numbered field: "_IMsg" and 3 give "_IMsg3". The fields count from 1 while
// the loops count from 0, so callers pass the index plus one.
QString Numbered(const char *prefix, int n)
{
    return QLatin1String(prefix) + QString::number(n);
}

// The records whose _ID lies in part x 8 + 1 .. part x 8 + 8, in record order, each called with its
// position among them: the eight zones of one part of sections 7 and 8, the eight outputs of one
// part of section 6.
template <class Fn> void ForEachRecordOfPart(ds::Dataset &d, int part, Fn &&fn)
{
    // Part 0 covers _ID 1 to 8, part 2 covers _ID 17 to 24.
    const int low = part * kSlot + 1;
    ForEachRecordInIdRange(d, low, low + kSlot - 1, kSlot, std::forward<Fn>(fn));
}

// ---- Writes ----------------------------------------------------------------------------------

void EncodeOneBytePerZone(ds::Dataset &zones, std::span<uint8_t> out, uint8_t (*value)(ds::Dataset &))
{
    // Records are counted from 1 and bytes from 0. `value` receives the whole dataset and reads
    // the record it currently stands on, so it must not move to another one.
    ForEachRecord(zones, [&](int z) { PutByte(out, std::size_t(z - 1), value(zones)); });
}

// The byte is the position of the zone's text in ZoneTypeList, not a letter, which is why the
// fallback is 0 while places without a zone keep the dash.
void Encode3(TDM &dm, int, std::span<uint8_t> out)
{
    Fill(out, kDash);
    EncodeOneBytePerZone(dm.CDSet_Ingressi, out, [](ds::Dataset &z) {
        return IndexCode(ZoneTypeList(), Str(z, QStringLiteral("_TipoIngresso")), 0);
    });
}

// The same dash serves as filler and as fallback code, so a zone with an unlisted function looks
// the same to the panel as a place without a zone.
void Encode4(TDM &dm, int, std::span<uint8_t> out)
{
    Fill(out, kDash);
    EncodeOneBytePerZone(dm.CDSet_Ingressi, out, [](ds::Dataset &z) {
        return LetterCode(ZoneFunctionList(), ZoneFunctionCodeList(), Str(z, QStringLiteral("_FuncIngresso")),
                          kDash);
    });
}

// Part 0 packs the partition flags of a zone into one byte, part 1 carries the number of its
// linked user. Zone z sits at byte z - 1 in both parts.
void Encode5(TDM &dm, int part, std::span<uint8_t> out)
{
    Fill(out, 0);
    if (part == 0)
        EncodeOneBytePerZone(dm.CDSet_Ingressi, out,
                             [](ds::Dataset &z) { return FlagsByte(z, QStringLiteral("_Pz")); });
    else
        EncodeOneBytePerZone(dm.CDSet_Ingressi, out,
                             [](ds::Dataset &z) { return Low8(Int(z, QStringLiteral("_LinkUserID"))); });
}

// Part p carries the slots of the outputs whose _ID lies in p x 8 + 1 .. p x 8 + 8, the i-th of them
// at bytes (i - 1) x 8 .. (i - 1) x 8 + 7; a link to zone z sets bit (z - 1) mod 8 of the slot's byte
// (z - 1) div 8. Links to zones outside 1..64 have no bit.
void Encode6(TDM &dm, int part, std::span<uint8_t> out)
{
    Fill(out, 0);
    ds::Dataset &outputs = dm.CDSet_Uscite;
    ds::Dataset &links = dm.CDSet_InLink;
    ForEachRecordOfPart(outputs, part, [&](int i) {
        const std::span<uint8_t> slot = SubArea(out, std::size_t(i) * kSlot, kSlot);
        // Counts on the links dataset showing only the rows of the output that CDSet_Uscite
        // currently stands on; Decode6 relies on the same when it empties and refills it.
        ForEachRecord(links, [&](int) {
            // The _ID of a link is the zone number. For the second output of a part (i = 1) a link
            // to zone 10 gives bit index 9, so bit 1 of byte 9 of the part is set.
            const int zone = Int(links, QStringLiteral("_ID"));
            if (zone >= 1 && zone <= kSlot * kSlot) PutGroupBit(slot, zone - 1, true);
        });
    });
}

// One letter per zone and phone. Zone 19 is the third record of part 2 (i = 2), so its kind for
// phone 4 (n = 3) goes to byte 2 x 8 + 3 = 19 of that part.
void Encode7(TDM &dm, int part, std::span<uint8_t> out)
{
    Fill(out, kDash);
    ds::Dataset &zones = dm.CDSet_Ingressi;
    ForEachRecordOfPart(zones, part, [&](int i) {
        for (int n = 0; n < kPhones; ++n) {
            const QString kind = Str(zones, Numbered("_TipoChiamataTel", n + 1));
            PutByte(out, std::size_t(i * kSlot + n),
                    FixedLetterCode(PhoneNotifyList(), kPhoneLetters, kind, kDash));
        }
    });
}

// The eight bytes of a zone hold four message references, two bytes apart: for the second zone of
// a part, message 4 starts at byte 8 + 6 = 14.
void Encode8(TDM &dm, int part, std::span<uint8_t> out)
{
    Fill(out, 0);
    ds::Dataset &zones = dm.CDSet_Ingressi;
    ForEachRecordOfPart(zones, part, [&](int i) {
        for (int k = 0; k < kMessages; ++k)
            PutMessageRef(out, std::size_t(i * kSlot + 2 * k), Int(zones, Numbered("_IMsg", k + 1)));
    });
}

// Places without a zone and zones whose siren text is not in the list both go out as '2', not as a
// dash or zero.
void Encode9(TDM &dm, int, std::span<uint8_t> out)
{
    Fill(out, kSirenBoth);
    EncodeOneBytePerZone(dm.CDSet_Ingressi, out, [](ds::Dataset &z) {
        return LetterCode(SirenTypeList(), SirenTypeCodeList(), Str(z, QStringLiteral("_AttSirIngresso")),
                          kSirenBoth);
    });
}

// Part 0 carries the entry times and part 1 the exclusion cycles. One byte is all a zone gets, so
// a value above 255 loses its high bits: 300 is written as 44.
void Encode10(TDM &dm, int part, std::span<uint8_t> out)
{
    Fill(out, 0);
    if (part == 0)
        EncodeOneBytePerZone(dm.CDSet_Ingressi, out,
                             [](ds::Dataset &z) { return Low8(Int(z, QStringLiteral("_TimeInIngresso"))); });
    else
        EncodeOneBytePerZone(dm.CDSet_Ingressi, out,
                             [](ds::Dataset &z) { return Low8(Int(z, QStringLiteral("_CicliEsclusione"))); });
}

// Each option has its own eight-byte group with one bit per zone, so one pass over the zones fills
// all groups side by side. The adaptation values come from another dataset and need their own
// pass.
void Encode11(TDM &dm, int, std::span<uint8_t> out)
{
    Fill(out, 0);
    const bool full = FullModel(dm);
    ds::Dataset &zones = dm.CDSet_Ingressi;
    auto group = [&](std::size_t offset) { return SubArea(out, offset, kGroupBytes); };
    ForEachRecord(zones, [&](int z) {
        const int bit = z - 1;
        // The same bit index is used in every group: zone 10 has index 9, which is bit 1 of the
        // group's byte 1, so its _Test flag lands in byte 8 + 1 = 9 of the part.
        PutGroupBit(group(kGroupBloccoEx), bit, Bool(zones, QStringLiteral("_BloccoEx")));
        PutGroupBit(group(kGroupTest), bit, Bool(zones, QStringLiteral("_Test")));
        PutGroupBit(group(kGroupBuzzTast), bit, Bool(zones, QStringLiteral("_BuzzTast")));
        PutGroupBit(group(kGroupAutoEx), bit, Bool(zones, QStringLiteral("_AutoEx")));
        if (full) {
            // Only the second item of ContactTypeList sets the bit. The first item and a text that
            // is not in the list (indexOf gives -1) both leave it clear.
            const bool open = ContactTypeList().indexOf(Str(zones, QStringLiteral("_TipoNc"))) == 1;
            PutGroupBit(group(kGroupTipoNc), bit, open);
            PutGroupBit(group(kGroupReinclusion), bit, Bool(zones, QStringLiteral("_Reinclusion")));
        }
    });
    if (!full) return; // the short form carries the first four groups only
    ds::Dataset &adaptation = dm.CDSet_Adattamento;
    ForEachRecord(adaptation, [&](int w) {
        // Tens, truncated toward zero, low 8 bits.
        PutByte(out, kAdaptation + std::size_t(w - 1),
                Low8(Int(adaptation, QStringLiteral("_Adattamento")) / 10));
    });
}

void Encode12(TDM &dm, int, std::span<uint8_t> out)
{
    Fill(out, 0);
    // Has to follow the zero fill, which would wipe it. Of the places without a zone, the first 32
    // thus carry a pulse count of 1 and the rest 0.
    FillRange(out, 0, 32, 1);
    EncodeOneBytePerZone(dm.CDSet_Ingressi, out,
                         [](ds::Dataset &z) { return Low8(Int(z, QStringLiteral("_ImpulsiIngresso"))); });
}

// ---- Reads -----------------------------------------------------------------------------------

// Zone by zone: record z takes byte z - 1 when the reply holds it; a zone without its byte is left
// as it is.
template <class Fn> void DecodeOneBytePerZone(ds::Dataset &zones, Bytes in, Fn &&apply)
{
    const int count = std::min<int>(zones.recordCount(), int(in.size()));
    for (int z = 1; z <= count; ++z) {
        zones.setRecNo(z);
        zones.edit();
        apply(zones, in[std::size_t(z - 1)]);
        // Posted before the next setRecNo, so each zone is complete before the dataset moves on.
        PostIfEditing(zones);
    }
}

void Decode3(TDM &dm, int, Bytes in)
{
    DecodeOneBytePerZone(dm.CDSet_Ingressi, in, [](ds::Dataset &z, uint8_t v) {
        // The code list's count bounds the wiring type; anything above is "not configured".
        const int code = v < ZoneTypeCodeList().count() ? v : 0;
        SetIndexOption(z.fieldByName(QStringLiteral("_TipoIngresso")), ZoneTypeList(), code);
    });
}

// The reverse of Encode4: the letter is looked up in the code list and the matching text of
// ZoneFunctionList goes into the field.
void Decode4(TDM &dm, int, Bytes in)
{
    DecodeOneBytePerZone(dm.CDSet_Ingressi, in, [](ds::Dataset &z, uint8_t v) {
        SetLetterOption(z.fieldByName(QStringLiteral("_FuncIngresso")), ZoneFunctionList(),
                        ZoneFunctionCodeList(), v);
    });
}

// Works on the joined image of both parts, so the part index is not needed: zone 5 finds its
// partition flags at byte 4 and its linked user at byte 64 + 4 = 68.
void Decode5(TDM &dm, int, Bytes in)
{
    // Read once before the loop; user n is the n-th name in this list.
    const QStringList users = NamesInOrder(dm.CDSet_Utenti);
    ds::Dataset &zones = dm.CDSet_Ingressi;
    const Bytes partitions = SubArea(in, 0, kZonePartLength);
    const Bytes linkedUsers = SubArea(in, kZonePartLength, kZonePartLength);
    const int count = zones.recordCount();
    for (int z = 1; z <= count; ++z) {
        const std::optional<uint8_t> bits = ByteAt(partitions, std::size_t(z - 1));
        const std::optional<uint8_t> user = ByteAt(linkedUsers, std::size_t(z - 1));
        // Both areas are indexed by the same rising zone number, so once neither holds a byte, no
        // later zone can have one either.
        if (!bits && !user) break;
        zones.setRecNo(z);
        zones.edit();
        if (bits) SetFlagsFromByte(zones, QStringLiteral("_Pz"), *bits);
        // The number counts from 1 and the list from 0, so user 1 is users.at(0). The lower bound
        // keeps the index from going negative and the size check keeps it inside the list.
        if (user && *user >= 1 && *user <= 64 && *user <= users.size()) {
            zones.fieldByName(QStringLiteral("_LinkUser")).setString(users.at(*user - 1));
            zones.fieldByName(QStringLiteral("_LinkUserID")).setInteger(*user);
        }
        PostIfEditing(zones);
    }
}

// Zone by zone over eight-byte slots of the joined image: zone z is the slot at (z - 1) x 8; a zone
// whose slot is not wholly in the image is left as it is.
template <class Fn> void DecodeSlotPerZone(ds::Dataset &zones, Bytes in, Fn &&apply)
{
    // The integer division counts whole slots only: 20 bytes hold two zones, and the remaining
    // four bytes are ignored.
    const int count = std::min<int>(zones.recordCount(), int(in.size() / kSlot));
    for (int z = 1; z <= count; ++z) {
        zones.setRecNo(z);
        zones.edit();
        apply(zones, in.subspan(std::size_t(z - 1) * kSlot, kSlot));
        PostIfEditing(zones);
    }
}

// Every output loses its zone links; then each output takes a link for every set bit of the slot of
// its _ID (output k at (k - 1) x 8 of the joined image), to zones that exist. An output whose _ID
// has no slot in the image ends with no links.
void Decode6(TDM &dm, int, Bytes in)
{
    const std::vector<std::pair<int, QString>> zoneRows = IdNameRows(dm.CDSet_Ingressi);
    ds::Dataset &outputs = dm.CDSet_Uscite;
    ds::Dataset &links = dm.CDSet_InLink;
    ForEachRecord(outputs, [&](int) {
        links.checkBrowseMode();
        // Each removal shortens the dataset, so the loop keeps taking the first row until none is
        // left instead of stepping through a shrinking set.
        while (!links.isEmpty()) {
            links.first();
            links.remove();
        }
    });
    ForEachRecord(outputs, [&](int) {
        const int id = Int(outputs, QStringLiteral("_ID"));
        // An _ID of 0 would make id - 1 negative, and its conversion to size_t a huge offset.
        if (id < 1) return;
        const Bytes slot = SubArea(in, std::size_t(id - 1) * kSlot, kSlot);
        if (slot.size() < std::size_t(kSlot)) return;
        for (int z = 1; z <= kSlot * kSlot; ++z) {
            // A bit maps back to a zone as in Encode6: bit 2 of slot byte 1 is index 10, zone 11.
            // The size check drops bits of zones that have no record, before zoneRows is indexed
            // with them.
            if (!GroupBit(slot, z - 1).value_or(false) || z > int(zoneRows.size())) continue;
            links.append();
            links.fieldByName(QStringLiteral("_ID")).setInteger(zoneRows[std::size_t(z - 1)].first);
            links.fieldByName(QStringLiteral("_Nome")).setString(zoneRows[std::size_t(z - 1)].second);
            links.post();
        }
    });
}

void Decode7(TDM &dm, int, Bytes in)
{
    DecodeSlotPerZone(dm.CDSet_Ingressi, in, [](ds::Dataset &z, Bytes slot) {
        for (int n = 0; n < kPhones; ++n) {
            // The letter's position in kPhoneLetters selects the list item, so 'V' gives the third
            // one. A byte that matches no letter falls back to the first item rather than leaving
            // the old text.
            const QString text = FixedLetterText(PhoneNotifyList(), kPhoneLetters, slot[std::size_t(n)])
                                     .value_or(PhoneNotifyList().at(0));
            z.fieldByName(Numbered("_TipoChiamataTel", n + 1)).setString(text);
        }
    });
}

// Gathers the message texts once for all zones, since every reference read must update both the
// number field (_IMsg) and the text field (_Msg) of its place.
void Decode8(TDM &dm, int, Bytes in)
{
    const MessageTexts messages(dm.CDSet_Messaggi);
    DecodeSlotPerZone(dm.CDSet_Ingressi, in, [&](ds::Dataset &z, Bytes slot) {
        for (int k = 0; k < kMessages; ++k) {
            // Without a value from MessageRefAt, both fields of this message keep what they had.
            if (const std::optional<int> m = MessageRefAt(slot, std::size_t(2 * k)))
                messages.apply(z, Numbered("_IMsg", k + 1), Numbered("_Msg", k + 1), *m);
        }
    });
}

void Decode9(TDM &dm, int, Bytes in)
{
    DecodeOneBytePerZone(dm.CDSet_Ingressi, in, [](ds::Dataset &z, uint8_t v) {
        SetLetterOption(z.fieldByName(QStringLiteral("_AttSirIngresso")), SirenTypeList(),
                        SirenTypeCodeList(), v);
    });
}

// The parts are decoded one by one as they arrive, so `in` holds just this part and zone z is at
// byte z - 1 for either field.
void Decode10(TDM &dm, int part, Bytes in)
{
    const QString field = part == 0 ? QStringLiteral("_TimeInIngresso") : QStringLiteral("_CicliEsclusione");
    DecodeOneBytePerZone(dm.CDSet_Ingressi, in,
                         [&](ds::Dataset &z, uint8_t v) { z.fieldByName(field).setInteger(v); });
}

void Decode11(TDM &dm, int, Bytes in)
{
    const bool full = FullModel(dm);
    ds::Dataset &zones = dm.CDSet_Ingressi;
    auto group = [&](std::size_t offset) { return SubArea(in, offset, kGroupBytes); };
    // A bit the reply does not hold is kept apart from a clear bit: the first leaves the field
    // alone, the second sets it to false.
    auto setBit = [&](const QString &field, std::size_t offset, int bit) {
        if (const std::optional<bool> on = GroupBit(group(offset), bit))
            zones.fieldByName(field).setBoolean(*on);
    };
    const int count = zones.recordCount();
    for (int z = 1; z <= count; ++z) {
        const int bit = z - 1;
        zones.setRecNo(z);
        zones.edit();
        setBit(QStringLiteral("_BloccoEx"), kGroupBloccoEx, bit);
        setBit(QStringLiteral("_Test"), kGroupTest, bit);
        setBit(QStringLiteral("_BuzzTast"), kGroupBuzzTast, bit);
        setBit(QStringLiteral("_AutoEx"), kGroupAutoEx, bit);
        if (full) {
            if (const std::optional<bool> open = GroupBit(group(kGroupTipoNc), bit))
                zones.fieldByName(QStringLiteral("_TipoNc")).setString(ContactTypeList().at(*open ? 1 : 0));
        }
        setBit(QStringLiteral("_Reinclusion"), kGroupReinclusion, bit);
        PostIfEditing(zones);
    }
    ds::Dataset &adaptation = dm.CDSet_Adattamento;
    const int rows = adaptation.recordCount();
    for (int w = 1; w <= rows; ++w) {
        const std::optional<uint8_t> v = ByteAt(in, kAdaptation + std::size_t(w - 1));
        // The rows lie one after another, so the first missing byte ends the area; a 32-byte reply
        // stops here at once and changes no adaptation.
        if (!v) break;
        adaptation.setRecNo(w);
        adaptation.edit();
        // The byte is signed and counts tens, so the units dropped by Encode11 do not come back:
        // 37 is written as 3 and read as 30.
        adaptation.fieldByName(QStringLiteral("_Adattamento")).setInteger(SignedByte(*v) * 10);
        PostIfEditing(adaptation);
    }
}

void Decode12(TDM &dm, int, Bytes in)
{
    DecodeOneBytePerZone(dm.CDSet_Ingressi, in, [](ds::Dataset &z, uint8_t v) {
        z.fieldByName(QStringLiteral("_ImpulsiIngresso")).setInteger(v);
    });
}

// The write and read functions of one section, with a common signature so that they can be chosen
// by step; those that do not depend on the part leave that parameter unnamed.
struct Handlers
{
    void (*encode)(TDM &, int, std::span<uint8_t>);
    void (*decode)(TDM &, int, Bytes);
};

// Must know every step listed in ZoneSectionTable. The callers check only the table before calling
// through the pointer, so a step added there but not here would call a null function.
Handlers HandlersOf(int step)
{
    switch (step) {
    case 3:
        return {Encode3, Decode3};
    case 4:
        return {Encode4, Decode4};
    case 5:
        return {Encode5, Decode5};
    case 6:
        return {Encode6, Decode6};
    case 7:
        return {Encode7, Decode7};
    case 8:
        return {Encode8, Decode8};
    case 9:
        return {Encode9, Decode9};
    case 10:
        return {Encode10, Decode10};
    case 11:
        return {Encode11, Decode11};
    case 12:
        return {Encode12, Decode12};
    default:
        return {nullptr, nullptr};
    }
}

} // namespace

// Built on the first call and then kept unchanged for the rest of the program. ZoneSectionCodec
// holds references to its elements, so the vector must never be rebuilt or resized.
const std::vector<ZoneSection> &ZoneSectionTable()
{
    static const std::vector<ZoneSection> sections = [] {
        const QStringList zones{Ingressi};
        const QStringList outputLinks{QStringLiteral("CDSet_Uscite"), QStringLiteral("CDSet_InLink"),
                                      Ingressi};
        return std::vector<ZoneSection>{
            {3, 1, kZonePartLength, false, kDash, zones},
            {4, 1, kZonePartLength, false, kDash, zones},
            {5, 2, kZonePartLength, true, 0x00, {Ingressi, QStringLiteral("CDSet_Utenti")}},
            {6, 3, kZonePartLength, true, 0x00, outputLinks},
            {7, 8, kZonePartLength, true, kDash, zones},
            {8, 8, kZonePartLength, true, 0x00, {Ingressi, QStringLiteral("CDSet_Messaggi")}},
            {9, 1, kZonePartLength, false, kSirenBoth, zones},
            {10, 2, kZonePartLength, false, 0x00, zones},
            {11, 1, kZonePartLength, false, 0x00, {Ingressi, QStringLiteral("CDSet_Adattamento")}},
            {12, 1, kZonePartLength, false, 0x01, zones},
        };
    }();
    return sections;
}

const ZoneSection *FindZoneSection(int step)
{
    for (const ZoneSection &s : ZoneSectionTable()) {
        if (s.step == step) return &s;
    }
    return nullptr;
}

// A result of 0 doubles as the "no such part" answer that both EncodeZonePart functions test: step
// 5 has parts 0 and 1, so part 2 gives 0.
int WritePartLength(const TDM &dm, int step, int part)
{
    const ZoneSection *section = FindZoneSection(step);
    if (!section || part < 0 || part >= section->parts) return 0;
    if (step == 11 && !FullModel(dm)) return kShortOptionsLength;
    return section->partLength;
}

// A non-zero length proves that the step is in the table and the part in range, which the call
// through HandlersOf needs.
bool EncodeZonePart(TDM &dm, int step, int part, std::span<uint8_t> out)
{
    if (WritePartLength(dm, step, part) == 0) return false;
    HandlersOf(step).encode(dm, part, out);
    return true;
}

std::vector<uint8_t> EncodeZonePart(TDM &dm, int step, int part)
{
    const int length = WritePartLength(dm, step, part);
    if (length == 0) return {};
    std::vector<uint8_t> out(std::size_t(length), 0);
    // The result can be ignored because the length test above has already accepted the step and
    // part.
    EncodeZonePart(dm, step, part, out);
    return out;
}

void DecodeZonePart(TDM &dm, int step, int part, std::span<const uint8_t> bytes)
{
    const ZoneSection *section = FindZoneSection(step);
    if (!section || part < 0 || part >= section->parts) return;
    // The gathered layouts address the joined image, so decoding before the last part would take
    // bytes that have not arrived yet for real values.
    if (section->gathered && part != section->parts - 1) return;
    HandlersOf(step).decode(dm, part, bytes);
}

} // namespace lnk::zones
