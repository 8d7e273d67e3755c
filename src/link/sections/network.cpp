/*
 * Translates between the master record, CDSet_Tarnovelle, and the 64-byte parts of the network
 * sections. One codec object serves one step and keeps nothing but the step number; constant
 * tables say which field sits where. Decode and Encode test the layouts in the same order: the
 * text table first, then step 51 part 4, then step 53 part 0, then the one-byte integers of a
 * step's first part. Both use the same tables, so moving a field there moves it for reads and
 * writes together. Parts don't depend on each other, and each read part is posted by itself.
 */
#include "link/sections/network.h"

#include "link/converters.h"
#include "link/sections/sectioncodes.h"
#include "store/datamodule.h"
#include "store/picklists.h"

#include <stdexcept>

namespace lnk::network {

namespace {

using Bytes = std::span<const uint8_t>;

// How a text field travels in its part.
enum class TextCoding {
    SkipZeros, // step 51: every nonzero byte of the slot, in order
    UpToZero,  // steps 53..55: up to the first 0x00
};

// The pair of step and part is the lookup key. The width bounds what a read takes from the reply;
// a write is cut by the size of the part instead.
struct TextPart
{
    int step;
    int part;
    const char *field;
    std::size_t width;
};

// Each pair of step and part stands here once, since the search returns the first match. Step 51
// part 4 and part 0 of the later steps are absent because they hold no single text and have
// layouts of their own.
constexpr TextPart kTextParts[] = {
    {kNetworkStep, 0, "_Net_PSW", 16},
    {kNetworkStep, 1, "_Net_UserName", 16},
    {kNetworkStep, 2, "_Net_CloudName", 64},
    {kNetworkStep, 3, "_Net_URL1", 64},
    {kNetworkStep, 5, "_NomeSistema", 16},
    {kNetworkStep, 6, "_Net_Token", 6},
    {kGprsStep, 1, "_Net_GPRS_UserName", 16},
    {kGprsStep, 2, "_Net_GPRS_PSW", 16},
    {kGprsStep, 3, "_Net_GPRS_APN", 41},
    {kMonitorStep, 1, "_Net_GPRS_MonitorAddress", 48},
    {kMonitorStep, 2, "_Net_GPRS_MonitorPort", 5},
    {kMonitorStep, 3, "_Net_GPRS_Monitor_ID", 8},
    {kReportingStep, 1, "_Net_GPRS_RemoteAddress1", 48},
    {kReportingStep, 2, "_Net_GPRS_RemoteAddress2", 48},
    {kReportingStep, 3, "_Net_GPRS_RemotePort1", 5},
    {kReportingStep, 4, "_Net_GPRS_RemotePort2", 5},
    {kReportingStep, 5, "_Net_GPRS_SMS", 16},
};

// Step 51 part 4: five addresses at bytes 0, 4, .. 16, then five switches from byte 20.
constexpr const char *kAddresses[] = {"_Net_LocalIPAddress", "_Net_LocalSubAddress", "_Net_LocalGwAddress",
                                      "_Net_DNS1", "_Net_DNS2"};
// The position in the array is the position on the wire: switch i travels at byte 20 + i, so
// _Net_Cloud_Enable is byte 24. Reordering the names changes the layout.
constexpr const char *kSwitches[] = {"_Net_DHCP", "_Net_Notify_Utenti", "_NET_Notify_Ins",
                                     "_Net_Notify_Allarmi", "_Net_Cloud_Enable"};
// Five addresses of four bytes take bytes 0 to 19, which puts the first switch at 20.
constexpr std::size_t kSwitchesAt = 20;

// One-byte integers of the first part of 54, 55 and 56, from byte 0.
constexpr const char *kMonitorBytes[] = {"_Net_GPRS_Monitor_Timeout"};
// Here too the index is the byte offset, so _Net_GPRS_IP2Proto is byte 3 of the part.
constexpr const char *kReportingBytes[] = {"_Net_GPRS_Session_Timeout", "_Net_ADEMCO_Codifica",
                                           "_Net_GPRS_IP1Proto", "_Net_GPRS_IP2Proto"};
constexpr const char *kPriorityBytes[] = {"_Net_Priority1", "_Net_Priority2", "_Net_Priority3",
                                          "_Net_Priority4"};

// A null result is no error: it tells the caller that the part is not a single text and that the
// other layouts are to be tried.
const TextPart *FindTextPart(int step, int part)
{
    for (const TextPart &t : kTextParts)
        if (t.step == step && t.part == part) return &t;
    return nullptr;
}

// Gives arrays of different lengths one common type, so that ByteFields can return any of them.
// The span owns nothing; it stays valid because the arrays are constants at namespace scope.
template <std::size_t N> std::span<const char *const> Names(const char *const (&names)[N])
{
    return {names, N};
}

// Steps 51 and 53 get an empty span, since their mixed parts are handled by separate branches in
// Decode and Encode.
std::span<const char *const> ByteFields(int step)
{
    switch (step) {
    case kMonitorStep:
        return Names(kMonitorBytes);
    case kReportingStep:
        return Names(kReportingBytes);
    case kPriorityStep:
        return Names(kPriorityBytes);
    default:
        return {};
    }
}

ds::Field &Field(ds::Dataset &master, const char *name)
{
    return master.fieldByName(QString::fromLatin1(name));
}

// The text's low bytes and one 0x00 from offset 0, at most one byte short of the part so that the
// terminator always fits.
void PutText(std::span<uint8_t> data, const QString &text)
{
    // With an empty part, size() - 1 would wrap around and the text would no longer be cut to fit.
    if (data.empty()) return;
    StrtoArray(data, text.left(qsizetype(data.size() - 1)));
}

// Sets the fields of one part of a read on the master record: `set` runs in edit state and the
// record is posted after it. A master without its record takes nothing.
template <class Fn> void EditMaster(ds::Dataset &master, Fn &&set)
{
    if (!master.active() || master.recordCount() < 1) return;
    master.edit();
    set();
    // The state is asked again because `set` is the caller's code: post() is called just when the
    // record is still being edited or inserted.
    if (master.state() == ds::DatasetState::Edit || master.state() == ds::DatasetState::Insert) master.post();
}

} // namespace

// The step is not checked here. A step outside the five gets a part count of 0, so Decode and
// Encode then throw for every part number.
NetworkSectionCodec::NetworkSectionCodec(int step) : step_(step) {}

// These counts are the bounds that Decode and Encode test, so they must cover the highest part in
// the tables: step 51 has parts 0 to 6, hence 7.
int NetworkSectionCodec::PartCount() const
{
    switch (step_) {
    case kNetworkStep:
        return 7;
    case kGprsStep:
    case kMonitorStep:
        return 4;
    case kReportingStep:
        return 6;
    case kPriorityStep:
        return 1;
    default:
        return 0;
    }
}

std::vector<ds::Dataset *> NetworkSectionCodec::TouchedDatasets(TDM &dm) const
{
    return {&dm.CDSet_Tarnovelle};
}

// The mask is set as a whole, not for the length of the text, and the direction makes no
// difference to the answer.
TraceMask NetworkSectionCodec::SecretData(int part, bool received) const
{
    (void)received;
    const bool secret =
        (step_ == kNetworkStep && (part == 0 || part == 6)) || (step_ == kGprsStep && part == 2);
    TraceMask mask;
    if (secret) mask.set();
    return mask;
}

// Each entry is written as dataset, dot, field. Steps not named here report nothing.
QStringList NetworkSectionCodec::NonSurvivingFields() const
{
    switch (step_) {
    case kNetworkStep:
        // A full 64-byte slot comes back one character shorter: the terminator takes the last byte.
        return {QStringLiteral("CDSet_Tarnovelle._Net_CloudName"),
                QStringLiteral("CDSet_Tarnovelle._Net_URL1")};
    case kGprsStep:
        // A network mode byte in no list reads as "", which goes out as "AUTO".
        return {QStringLiteral("CDSet_Tarnovelle._Net_GPRS_SetNetwork")};
    default:
        return {};
    }
}

void NetworkSectionCodec::Decode(CodecContext &ctx)
{
    // The range is checked before the record is touched, so a wrong part number changes no field.
    if (ctx.part < 0 || ctx.part >= PartCount()) throw CodecError("part outside the section");
    ds::Dataset &master = ctx.dm.CDSet_Tarnovelle;
    const Bytes in = ctx.Reply();

    if (const TextPart *t = FindTextPart(step_, ctx.part)) {
        // The two codings differ when a zero lies inside the text: the bytes 41 00 42 read as "AB"
        // in step 51 but as "A" in steps 53 to 55.
        const QString text =
            step_ == kNetworkStep ? SlotTextSkippingZeros(in, 0, t->width) : BytesToString(in, t->width);
        EditMaster(master, [&] { Field(master, t->field).setString(text); });
        return;
    }
    if (step_ == kNetworkStep && ctx.part == 4) {
        EditMaster(master, [&] {
            for (std::size_t i = 0; i < std::size(kAddresses); ++i)
                Field(master, kAddresses[i]).setString(Ip4Text(in, 4 * i));
            // A byte the reply does not have counts as 0 and switches the field off; any nonzero
            // byte switches it on.
            for (std::size_t i = 0; i < std::size(kSwitches); ++i)
                Field(master, kSwitches[i]).setBoolean(ByteAt(in, kSwitchesAt + i).value_or(0) != 0);
        });
        return;
    }
    if (step_ == kGprsStep && ctx.part == 0) {
        EditMaster(master, [&] {
            Field(master, "_Net_GPRS_Enable").setBoolean(ByteAt(in, 0).value_or(0) != 0);
            // A missing mode byte is replaced by 0xFF, not by 0, because 0 would select the first
            // network mode of the list.
            Field(master, "_Net_GPRS_SetNetwork")
                .setString(IndexText(GprsNetworkTexts(), ByteAt(in, 1).value_or(0xFF)).value_or(QString()));
        });
        return;
    }
    const auto bytes = ByteFields(step_);
    // What still arrives here is part 0 of steps 54 to 56; the other parts have returned above.
    // Missing bytes set their fields to 0.
    if (ctx.part == 0 && !bytes.empty()) {
        EditMaster(master, [&] {
            for (std::size_t i = 0; i < bytes.size(); ++i)
                Field(master, bytes[i]).setInteger(ByteAt(in, i).value_or(0));
        });
    }
}

void NetworkSectionCodec::Encode(CodecContext &ctx, std::span<uint8_t> data)
{
    if (ctx.part < 0 || ctx.part >= PartCount()) throw CodecError("part outside the section");
    ds::Dataset &master = ctx.dm.CDSet_Tarnovelle;
    // Clearing comes first, so bytes without a field go out as 0x00 and a master without a record
    // sends a part of zeros instead of failing.
    Fill(data, 0x00);
    if (!master.active() || master.recordCount() < 1) return;

    if (const TextPart *t = FindTextPart(step_, ctx.part)) {
        PutText(data, Field(master, t->field).asString());
        return;
    }
    if (step_ == kNetworkStep && ctx.part == 4) {
        // Address i starts at byte 4 x i, so _Net_DNS1 (i = 3) takes bytes 12 to 15. On a failure
        // the earlier addresses are already in `data`, which is then only partly filled.
        for (std::size_t i = 0; i < std::size(kAddresses); ++i)
            if (!PutIp4(data, 4 * i, Field(master, kAddresses[i]).asString()))
                throw CodecError("address outside the part");
        for (std::size_t i = 0; i < std::size(kSwitches); ++i)
            PutByte(data, kSwitchesAt + i, BoolByte(Field(master, kSwitches[i]).asBoolean()));
        return;
    }
    if (step_ == kGprsStep && ctx.part == 0) {
        PutByte(data, 0, BoolByte(Field(master, "_Net_GPRS_Enable").asBoolean()));
        // A mode in no list goes out as the list's first, "AUTO".
        PutByte(data, 1, IndexCode(GprsNetworkTexts(), Field(master, "_Net_GPRS_SetNetwork").asString(), 0));
        return;
    }
    const auto bytes = ByteFields(step_);
    // The loop mirrors the one in Decode: field i to byte i. Low8 brings the integer down to the
    // single byte it has on the wire.
    if (ctx.part == 0)
        for (std::size_t i = 0; i < bytes.size(); ++i)
            PutByte(data, i, Low8(Field(master, bytes[i]).asInteger()));
}

void RegisterNetworkSections(CodecRegistry &registry)
{
    // Each step gets its own object, because the step given to the constructor is all that tells
    // one codec from another.
    for (int step : {kNetworkStep, kGprsStep, kMonitorStep, kReportingStep, kPriorityStep})
        registry.Register(step, std::make_unique<NetworkSectionCodec>(step));
}

} // namespace lnk::network
