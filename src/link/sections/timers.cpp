/*
 * Translates the week timer tables to and from the byte layouts of six link sections. The codec
 * picks a function by its step; that function moves the day and timer cursors, then reads or
 * writes the rows now current at offsets computed from day, timer and row number. Cursor position
 * is the shared state, so a day must be made current before its timers and a timer before its
 * links. Decoding leaves a row alone when its byte is missing or unusable, while encoding writes
 * over a buffer already filled with zeros.
 */
#include "link/sections/timers.h"

#include "dataset/dataset.h"
#include "link/converters.h"
#include "link/sections/sectioncodes.h"
#include "store/datamodule.h"
#include "store/picklists.h"

#include <algorithm>
#include <memory>

namespace lnk::timers {

namespace {

using Bytes = std::span<const uint8_t>;

ds::Field &F(ds::Dataset &d, const char *name)
{
    return d.fieldByName(QString::fromLatin1(name));
}

// Rows 1 .. min(RecordCount, cap) of a dataset, each made current in turn: fn(n).
template <class Fn> void ForRows(ds::Dataset &d, int cap, Fn &&fn)
{
    // An inactive table counts as having no rows, so callers need no check of their own.
    if (!d.active()) return;
    const int count = std::min(d.recordCount(), cap);
    for (int n = 1; n <= count; ++n) {
        // A row that cannot be reached ends the whole walk, not just this step.
        if (!GoToRecord(d, n)) return;
        fn(n);
    }
}

// Every timer t (1 .. timerCap) of every day d (1..7): the day and timer rows made current, fn(d, t).
template <class Fn> void ForDayTimers(TDM &dm, int timerCap, Fn &&fn)
{
    // The timer walk runs inside the day walk because the timer rows belong to the current day;
    // their count is therefore read afresh for each day.
    ForRows(dm.CDSet_Time_Day, kDays,
            [&](int d) { ForRows(dm.CDSet_Time_Timers, timerCap, [&](int t) { fn(d, t); }); });
}

// ---- 42: the time of each timer --------------------------------------------------------------

std::size_t TimeOffset(int day, int timer)
{
    // Each timer takes 14 bytes, two for each of 7 days. Day 3 of timer 2 starts at 14 + 4 = 18,
    // and day 7 of timer 4 at 42 + 12 = 54, which fills the 56 bytes exactly.
    return std::size_t(14 * (timer - 1) + 2 * (day - 1));
}

void Decode42(TDM &dm, int part, Bytes reply)
{
    if (part != 0) return; // part 1 carries nothing
    ds::Dataset &timers = dm.CDSet_Time_Timers;
    ForDayTimers(dm, kCarriedTimers, [&](int d, int t) {
        const auto h = ByteAt(reply, TimeOffset(d, t));
        const auto m = ByteAt(reply, TimeOffset(d, t) + 1);
        // Both bytes are checked before the row enters edit mode. The return leaves only this
        // timer out; the walk goes on with the next one.
        if (!h || !m || *h >= 24 || *m >= 60) return; // no time: the row keeps its own
        timers.edit();
        F(timers, "_Ora").setString(TimeText(*h, *m));
        PostIfEditing(timers);
    });
}

void Encode42(TDM &dm, int part, std::span<uint8_t> out)
{
    if (part != 0) return; // part 1 goes out as zeros
    ds::Dataset &timers = dm.CDSet_Time_Timers;
    ForDayTimers(dm, kCarriedTimers, [&](int d, int t) {
        const QString time = F(timers, "_Ora").asString();
        if (time.size() != 5) return; // not a whole time: 00 00
        PutByte(out, TimeOffset(d, t), Low8(TextPiece(time, 0)));
        PutByte(out, TimeOffset(d, t) + 1, Low8(TextPiece(time, 1)));
    });
}

// ---- 43 to 45: the links of each timer -------------------------------------------------------

void SetLink(ds::Dataset &links, std::optional<uint8_t> code)
{
    // A reply that ends early leaves the remaining links as they were instead of marking them
    // unassigned.
    if (!code) return;
    links.edit();
    F(links, "_OnOff").setString(LinkText(*code));
    PostIfEditing(links);
}

// Each part is one day, with eight partition bytes per timer. Part 2 is day 3, and there timer 2
// with partition 3 sits at 8 * 1 + 2 = 10.
void Decode43(TDM &dm, int part, Bytes reply)
{
    ds::Dataset &links = dm.CDSet_Time_Parziali;
    if (!GoToRecord(dm.CDSet_Time_Day, part + 1)) return;
    ForRows(dm.CDSet_Time_Timers, kTimersPerDay, [&](int t) {
        ForRows(links, 8, [&](int k) { SetLink(links, ByteAt(reply, std::size_t(8 * (t - 1) + (k - 1)))); });
    });
}

void Encode43(TDM &dm, int part, std::span<uint8_t> out)
{
    ds::Dataset &links = dm.CDSet_Time_Parziali;
    if (!GoToRecord(dm.CDSet_Time_Day, part + 1)) return;
    ForRows(dm.CDSet_Time_Timers, kTimersPerDay, [&](int t) {
        ForRows(links, 8, [&](int k) {
            PutByte(out, std::size_t(8 * (t - 1) + (k - 1)), LinkCode(F(links, "_OnOff").asString()));
        });
    });
}

// The day and timer of a carried part of 44 and 45 made current; false when the part carries
// nothing or the rows do not exist.
bool GoToPartTimer(TDM &dm, int part)
{
    // The order of the tests matters: the day is moved first because that decides which timer rows
    // exist, and a part that carries nothing moves no cursor at all.
    const DayTimer dt = PartDayTimer(part);
    return dt.carried && GoToRecord(dm.CDSet_Time_Day, dt.day) && GoToRecord(dm.CDSet_Time_Timers, dt.timer);
}

void Decode44(TDM &dm, int part, Bytes reply)
{
    ds::Dataset &links = dm.CDSet_Time_Utenti;
    if (!GoToPartTimer(dm, part)) return;
    // Users are matched by row position, row n to byte n - 1, unlike the outputs of section 45,
    // which are matched by _ID.
    ForRows(links, 64, [&](int n) { SetLink(links, ByteAt(reply, std::size_t(n - 1))); });
}

void Encode44(TDM &dm, int part, std::span<uint8_t> out)
{
    ds::Dataset &links = dm.CDSet_Time_Utenti;
    if (!GoToPartTimer(dm, part)) return;
    ForRows(links, 64,
            [&](int n) { PutByte(out, std::size_t(n - 1), LinkCode(F(links, "_OnOff").asString())); });
}

// The byte of an output link row: _ID - 1 for _ID 1..17, nothing otherwise.
std::optional<std::size_t> OutputOffset(ds::Dataset &links)
{
    // Working from _ID keeps each output on its own byte even when rows are missing or in another
    // order: _ID 5 is byte 4 wherever its row stands.
    const int id = F(links, "_ID").asInteger();
    if (id < 1 || id > kOutputLinks) return std::nullopt;
    return std::size_t(id - 1);
}

void Decode45(TDM &dm, int part, Bytes reply)
{
    ds::Dataset &links = dm.CDSet_Time_Uscite;
    if (!GoToPartTimer(dm, part)) return;
    ForEachRecord(links, [&](int) {
        if (const auto at = OutputOffset(links)) SetLink(links, ByteAt(reply, *at));
    });
}

void Encode45(TDM &dm, int part, std::span<uint8_t> out)
{
    ds::Dataset &links = dm.CDSet_Time_Uscite;
    // This test must come before the fill, or a part that carries nothing would go out as 0x2D
    // bytes instead of zeros.
    if (!PartDayTimer(part).carried) return; // 17 zeros
    Fill(out, 0x2D);                         // outputs without a row read as not assigned
    // When the day or timer row does not exist, the part still goes out, with every output not
    // assigned.
    if (!GoToPartTimer(dm, part)) return;
    ForEachRecord(links, [&](int) {
        if (const auto at = OutputOffset(links)) PutByte(out, *at, LinkCode(F(links, "_OnOff").asString()));
    });
}

// ---- 46: holiday ranges and the warning time -------------------------------------------------

void Decode46(TDM &dm, Bytes reply)
{
    ds::Dataset &ranges = dm.CDSet_Time_Esclusione_Data;
    ForRows(ranges, kHolidayRanges, [&](int r) {
        // Four bytes per range, two for each date: range 3 uses bytes 8 to 11, the first pair for
        // _Data1 and the second for _Data2.
        const std::size_t at = std::size_t(4 * (r - 1));
        uint8_t b[4];
        for (int i = 0; i < 4; ++i) {
            const auto v = ByteAt(reply, at + std::size_t(i));
            if (!v || *v >= 100) return; // a date the field cannot hold: the range stays
            // The bytes are gathered first and the row edited only once all four have passed, so a
            // range never ends up with one new date and one old.
            b[i] = *v;
        }
        ranges.edit();
        F(ranges, "_Data1").setString(DateText(b[0], b[1]));
        F(ranges, "_Data2").setString(DateText(b[2], b[3]));
        PostIfEditing(ranges);
    });
    ds::Dataset &installation = dm.CDSet_Tarnovelle;
    // Byte 32 comes straight after the 8 * 4 bytes of ranges. It is handled apart from them, so
    // rejected dates do not stop the warning time from being stored.
    const auto warning = ByteAt(reply, kWarningByte);
    if (!warning || !installation.active() || installation.isEmpty()) return;
    installation.edit();
    F(installation, "_Timer_TempoPreavviso").setInteger(*warning);
    PostIfEditing(installation);
}

void PutDate(std::span<uint8_t> out, std::size_t at, const QString &date)
{
    // Throwing gives up the encoding of the section, so a range with an empty or cut date is not
    // sent as zeros.
    if (date.size() < 5) throw CodecError("holiday date shorter than five characters");
    PutByte(out, at, Low8(TextPiece(date, 0)));
    PutByte(out, at + 1, Low8(TextPiece(date, 1)));
}

void Encode46(TDM &dm, std::span<uint8_t> out)
{
    ds::Dataset &ranges = dm.CDSet_Time_Esclusione_Data;
    ForRows(ranges, kHolidayRanges, [&](int r) {
        const std::size_t at = std::size_t(4 * (r - 1));
        PutDate(out, at, F(ranges, "_Data1").asString());
        PutDate(out, at + 2, F(ranges, "_Data2").asString());
    });
    ds::Dataset &installation = dm.CDSet_Tarnovelle;
    // Without an installation row the byte keeps the zero it was filled with.
    if (installation.active() && !installation.isEmpty())
        PutByte(out, kWarningByte, Low8(F(installation, "_Timer_TempoPreavviso").asInteger()));
}

// ---- 47: holiday ranges of each timer --------------------------------------------------------

std::size_t ExclusionOffset(int day, int timer)
{
    // One byte for each timer and day, days running fastest: day 2 of timer 3 is 14 + 1 = 15, and
    // day 7 of timer 8 is 55, the last of the 56.
    return std::size_t(7 * (timer - 1) + (day - 1));
}

void Decode47(TDM &dm, Bytes reply)
{
    ds::Dataset &timers = dm.CDSet_Time_Timers;
    ForDayTimers(dm, kTimersPerDay, [&](int d, int t) {
        const auto bits = ByteAt(reply, ExclusionOffset(d, t));
        if (!bits) return;
        timers.edit();
        // One byte holds all the range flags of this timer; the encoder builds it again from the
        // fields with the same name prefix.
        SetFlagsFromByte(timers, QStringLiteral("_DataEsclusione"), *bits);
        PostIfEditing(timers);
    });
}

void Encode47(TDM &dm, std::span<uint8_t> out)
{
    ds::Dataset &timers = dm.CDSet_Time_Timers;
    ForDayTimers(dm, kTimersPerDay, [&](int d, int t) {
        PutByte(out, ExclusionOffset(d, t), FlagsByte(timers, QStringLiteral("_DataEsclusione")));
    });
}

} // namespace

uint8_t LinkCode(const QString &onOff)
{
    // Text that is not in the list gives index -1 and so falls to the default, together with the
    // third item.
    switch (EnableStateList().indexOf(onOff)) {
    case 0:
        return 0x30;
    case 1:
        return 0x31;
    default:
        return 0x2D;
    }
}

QString LinkText(uint8_t code)
{
    // Unknown bytes do not survive a round trip: 0x7F becomes the third item, which LinkCode sends
    // back as 0x2D.
    const int item = code == 0x30 ? 0 : code == 0x31 ? 1 : 2;
    return EnableStateList().at(item);
}

// Eight parts go to each day although only the first four carry a timer. Part 10 is day 10 / 8 + 1
// = 2 and timer 10 % 8 + 1 = 3; part 12 gives timer 5, so carried is false.
DayTimer PartDayTimer(int part)
{
    const int day = part / 8 + 1;
    const int timer = part % 8 + 1;
    return {day, timer, part >= 0 && day <= kDays && timer <= kCarriedTimers};
}

// Section 43 has one part per day, while 44 and 45 have 7 * 8 = 56, counting the parts that carry
// nothing.
int TimerSectionCodec::PartCount() const
{
    switch (step_) {
    case 42:
        return 2;
    case 43:
        return 7;
    case 44:
    case 45:
        return 56;
    default:
        return 1;
    }
}

int TimerSectionCodec::PartLength(int) const
{
    switch (step_) {
    case 42:
    case 47:
        return 56;
    case 45:
        return 17;
    default:
        return 64;
    }
}

std::vector<ds::Dataset *> TimerSectionCodec::TouchedDatasets(TDM &dm) const
{
    if (step_ == 46) return {&dm.CDSet_Tarnovelle, &dm.CDSet_Time_Esclusione_Data};
    // Moving a day or a timer brings every link table below it to its first row: all of them are
    // put back, masters first.
    return {&dm.CDSet_Time_Day, &dm.CDSet_Time_Timers, &dm.CDSet_Time_Parziali, &dm.CDSet_Time_Utenti,
            &dm.CDSet_Time_Uscite};
}

void TimerSectionCodec::Decode(CodecContext &ctx)
{
    // Cutting the reply to the part length keeps surplus bytes from being read as further rows.
    const Bytes reply = SubArea(ctx.Reply(), 0, std::size_t(PartLength(ctx.part)));
    switch (step_) {
    case 42:
        Decode42(ctx.dm, ctx.part, reply);
        break;
    case 43:
        Decode43(ctx.dm, ctx.part, reply);
        break;
    case 44:
        Decode44(ctx.dm, ctx.part, reply);
        break;
    case 45:
        Decode45(ctx.dm, ctx.part, reply);
        break;
    case 46:
        Decode46(ctx.dm, reply);
        break;
    case 47:
        Decode47(ctx.dm, reply);
        break;
    default:
        throw CodecError("no timer section");
    }
}

void TimerSectionCodec::Encode(CodecContext &ctx, std::span<uint8_t> data)
{
    // Must run before the encoders, which write only the rows they find and rely on zeros
    // elsewhere.
    Fill(data, 0);
    switch (step_) {
    case 42:
        Encode42(ctx.dm, ctx.part, data);
        break;
    case 43:
        Encode43(ctx.dm, ctx.part, data);
        break;
    case 44:
        Encode44(ctx.dm, ctx.part, data);
        break;
    case 45:
        Encode45(ctx.dm, ctx.part, data);
        break;
    case 46:
        Encode46(ctx.dm, data);
        break;
    case 47:
        Encode47(ctx.dm, data);
        break;
    default:
        throw CodecError("no timer section");
    }
}

void RegisterTimerSections(CodecRegistry &registry)
{
    // Each step gets its own codec object, owned by the registry; the step it was built with
    // selects its sizes and its layout.
    for (int step = 42; step <= 47; ++step)
        registry.Register(step, std::make_unique<TimerSectionCodec>(step));
}

} // namespace lnk::timers
