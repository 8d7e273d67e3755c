// The timer sections (42 to 47) and the message list (52) over the panel emulator: the bytes a
// write sends, the fields a read stores, the part to (day, timer) mapping, the link codes, the
// holiday dates with the locale separator, and every level's cursor put back after each step.
#include "test_users_fixture.h"

#include "link/sections/messages.h"
#include "link/sections/timers.h"
#include "platform/localeinfo.h"
#include "store/capacities.h"
#include "store/picklists.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace lnk;

namespace {

// Checks each section from both sides: a write test fills the datasets, logs in one step and part
// with the write flag set and inspects the data the panel received, while a read test loads a part
// image into the panel first and then looks at the fields. The datasets hang on one another
// through their cursors, a timer row under the current day and a link row under the current day
// and timer, so the helpers place the outer levels before they touch an inner one. MessageList
// reuses the fixture for the message list, where a read stores its texts only once the last part
// has arrived.
const QString kOff = QStringLiteral("DESHABILITADO");
const QString kOn = QStringLiteral("HABILITADO");
// Travels as 0x2D, while kOff travels as 0x30 and kOn as 0x31. A text outside these three is sent
// as 0x2D too, and an unknown byte reads back as this text.
const QString kNone = QStringLiteral("NO ASIGNADO");

// Fixes the separators, so that expected texts such as "08:30" and "05/12" do not depend on the
// locale of the machine. The cursor helpers leave the datasets where they moved them, so a test
// that cares about positions must set them itself.
class TimerSections : public usertest::SectionLink
{
  protected:
    void SetUp() override
    {
        // The first text separates hours from minutes, the second day from month. They are in
        // force before Start builds the installation.
        OverrideLocaleSeparators(QStringLiteral(":"), QStringLiteral("/"));
        Start(PanelModelLT560);
    }
    // Null texts take the place of whatever a test left behind; HolidayDatesAndWarningTime, for
    // one, ends with "." between day and month.
    void TearDown() override { OverrideLocaleSeparators(QString(), QString()); }

    // The day in position d and its timer in position t made current.
    void At(int d, int t)
    {
        // The day goes first because the timer position counts within the current day; in the
        // other order t would be applied to the timers of the day that was current before.
        dm.CDSet_Time_Day.setRecNo(d);
        dm.CDSet_Time_Timers.setRecNo(t);
    }
    QString Time(int d, int t)
    {
        At(d, t);
        return dm.CDSet_Time_Timers.fieldByName("_Ora").asString();
    }
    // Stores the text as it stands, malformed ones included, which lets
    // TimesWrittenFromFiveCharacterTexts plant "09:4".
    void SetTime(int d, int t, const QString &time)
    {
        At(d, t);
        dm.CDSet_Time_Timers.edit();
        dm.CDSet_Time_Timers.fieldByName("_Ora").setString(time);
        dm.CDSet_Time_Timers.post();
    }
    // The _OnOff of link row n of timer t of day d.
    QString Link(ds::Dataset &links, int d, int t, int n)
    {
        // The row number n counts within the timer that At has just made current, so the same n
        // names another link after a change of day or timer.
        At(d, t);
        links.setRecNo(n);
        return links.fieldByName("_OnOff").asString();
    }
    void SetLink(ds::Dataset &links, int d, int t, int n, const QString &onOff)
    {
        At(d, t);
        SetRow(links, n, {{"_OnOff", onOff}});
    }
    std::vector<uint8_t> Write(int step, int part)
    {
        // LOGINADMIN is the result of a successful exchange. EXPECT is used because the fatal
        // ASSERT macros cannot stand in a function that returns a value; after a failure the test
        // goes on with whatever write request came last.
        EXPECT_EQ(link.codec().LogIn(step, uint8_t(part), true), TError::LOGINADMIN) << step << "/" << part;
        return LastWriteData();
    }
    TError Read(int step, int part, const std::vector<uint8_t> &image)
    {
        // The image has to be in the panel before the login, which fetches it. The result goes
        // back to the caller, so that the caller can stop the test with ASSERT.
        panel.SetPart(step, part, image);
        return link.codec().LogIn(step, uint8_t(part), false);
    }
    // The record numbers of every level the timer sections walk.
    std::vector<int> Positions()
    {
        // Listed from the outer level to the inner ones, so that two snapshots can be compared as
        // a whole and a failure prints which level moved.
        return {dm.CDSet_Time_Day.recNo(),      dm.CDSet_Time_Timers.recNo(),
                dm.CDSet_Time_Parziali.recNo(), dm.CDSet_Time_Utenti.recNo(),
                dm.CDSet_Time_Uscite.recNo(),   dm.CDSet_Time_Esclusione_Data.recNo()};
    }
};

} // namespace

TEST_F(TimerSections, RegistersTheGeometryOfEachSection)
{
    const struct
    {
        // The sizes follow from the layouts: step 43 has one part for each of 7 days, steps 44 and
        // 45 have 7 days of 8 timers, which gives 56 parts, and step 52 has 47 parts of four
        // 16-byte slots, which gives 188 slots.
        int step, parts, length;
    } table[] = {{42, 2, 56}, {43, 7, 64}, {44, 56, 64}, {45, 56, 17},
                 {46, 1, 64}, {47, 1, 56}, {52, 47, 64}};
    for (const auto &row : table) {
        SectionCodec *codec = link.Registry().Find(row.step);
        // Fatal, because the next lines dereference the codec.
        ASSERT_NE(codec, nullptr) << row.step;
        EXPECT_EQ(codec->PartCount(), row.parts) << row.step;
        EXPECT_EQ(codec->PartLength(0), row.length) << row.step;
    }
}

TEST_F(TimerSections, TimesReadOnlyWhenValid)
{
    // The first two times must survive the read, since their bytes will be out of range; the third
    // must be replaced, which shows that a valid neighbour is still stored.
    SetTime(1, 2, "11:11");
    SetTime(3, 4, "12:12");
    SetTime(2, 1, "13:13");
    std::vector<uint8_t> image(56, 0);
    // Hour and minute are plain binary, two bytes for each day and 14 for each timer: the pair of
    // day d and timer t starts at 14 * (t - 1) + 2 * (d - 1). Day 3 timer 4 is therefore at 42 + 4
    // = 46.
    image[0] = 0x08, image[1] = 0x1E;                 // day 1 timer 1: 08:30
    image[14] = 0x18, image[15] = 0x00;               // day 1 timer 2: hour 24
    image[14 * 3 + 4] = 0x05, image[14 * 3 + 5] = 60; // day 3 timer 4: minute 60
    image[2] = 0x17, image[3] = 0x3B;                 // day 2 timer 1: 23:59
    ASSERT_EQ(Read(42, 0, image), TError::LOGINADMIN);
    EXPECT_EQ(Time(1, 1), "08:30");
    EXPECT_EQ(Time(1, 2), "11:11");
    EXPECT_EQ(Time(3, 4), "12:12");
    EXPECT_EQ(Time(2, 1), "23:59");

    // Part 1 stores nothing.
    SetTime(1, 1, "01:02");
    // Bytes of 0x05 would be the valid time 05:05, so only a part that is ignored as a whole
    // leaves 01:02 in place.
    ASSERT_EQ(Read(42, 1, std::vector<uint8_t>(56, 0x05)), TError::LOGINADMIN);
    EXPECT_EQ(Time(1, 1), "01:02");

    // An injected separator.
    OverrideLocaleSeparators(QStringLiteral("."), QStringLiteral("-"));
    // The same image is read again: the separator is looked up when the text is built, so 8 and 30
    // now give "08.30".
    ASSERT_EQ(Read(42, 0, image), TError::LOGINADMIN);
    EXPECT_EQ(Time(1, 1), "08.30");
}

TEST_F(TimerSections, TimesWrittenFromFiveCharacterTexts)
{
    SetTime(1, 1, "08:30");
    // The last pair of the used layout: 14 * 3 + 2 * 6 = 54.
    SetTime(7, 4, "23:05");
    SetTime(2, 3, "09:4"); // four characters
    const std::vector<uint8_t> part0 = Write(42, 0);
    ASSERT_EQ(part0.size(), 56u);
    // Binary and not decimal-coded: the 30 minutes go out as 0x1E, not as 0x30.
    EXPECT_EQ(part0[0], 8);
    EXPECT_EQ(part0[1], 30);
    EXPECT_EQ(part0[14 * 3 + 12], 23);
    EXPECT_EQ(part0[14 * 3 + 13], 5);
    // "09:4" is not sent as 9 and 4. A text of another length than five gives two zero bytes, here
    // at 14 * 2 + 2 = 30 for day 2 timer 3.
    EXPECT_EQ(part0[14 * 2 + 2], 0);
    EXPECT_EQ(part0[14 * 2 + 3], 0);
    EXPECT_EQ(Write(42, 1), std::vector<uint8_t>(56, 0));
}

TEST_F(TimerSections, PartitionLinkCodes)
{
    // Each timer has 8 bytes and partition n sits at n - 1, so timer 2 partition 4 is byte 8 + 3
    // and timer 4 partition 3 is byte 24 + 2.
    SetLink(dm.CDSet_Time_Parziali, 3, 1, 1, kOff);
    SetLink(dm.CDSet_Time_Parziali, 3, 1, 2, kOn);
    SetLink(dm.CDSet_Time_Parziali, 3, 2, 4, kNone);
    SetLink(dm.CDSet_Time_Parziali, 3, 4, 3, "NINGUNO"); // in no list
    const std::vector<uint8_t> out = Write(43, 2);       // part 2 = day 3
    ASSERT_EQ(out.size(), 64u);
    EXPECT_EQ(out[0], 0x30);
    EXPECT_EQ(out[1], 0x31);
    EXPECT_EQ(out[8 + 3], 0x2D);
    // A place without a partition is 0x00, which keeps it apart from the 0x2D of a partition that
    // exists but is not assigned.
    EXPECT_EQ(out[8 + 4], 0x00); // no fifth partition on this model
    EXPECT_EQ(out[24 + 2], 0x2D);

    std::vector<uint8_t> image(64, 0x2D);
    // 0x41 is none of the three codes; it must read as kNone and not disturb the links around it.
    image[0] = 0x31, image[1] = 0x30, image[8] = 0x41, image[24 + 3] = 0x31;
    ASSERT_EQ(Read(43, 4, image), TError::LOGINADMIN); // day 5
    EXPECT_EQ(Link(dm.CDSet_Time_Parziali, 5, 1, 1), kOn);
    EXPECT_EQ(Link(dm.CDSet_Time_Parziali, 5, 1, 2), kOff);
    EXPECT_EQ(Link(dm.CDSet_Time_Parziali, 5, 2, 1), kNone);
    EXPECT_EQ(Link(dm.CDSet_Time_Parziali, 5, 4, 4), kOn);
    // Day 3 was filled for the write above. A read that stored into the wrong day would have
    // turned this link into kOff or kNone.
    EXPECT_EQ(Link(dm.CDSet_Time_Parziali, 3, 1, 2), kOn); // another day untouched
}

TEST_F(TimerSections, UserAndOutputPartsMapToDayAndTimer)
{
    const struct
    {
        // The part number is 8 * (day - 1) + (timer - 1): part 51 is 8 * 6 + 3, so day 7 timer 4.
        // Only timers 1 to 4 are carried; the parts of timers 5 to 8 exist in the numbering but
        // hold no links.
        int part, day, timer;
        bool carried;
    } table[] = {{0, 1, 1, true}, {3, 1, 4, true},  {4, 1, 5, false},  {7, 1, 8, false},
                 {8, 2, 1, true}, {51, 7, 4, true}, {52, 7, 5, false}, {55, 7, 8, false}};
    for (const auto &row : table) {
        const timers::DayTimer dt = timers::PartDayTimer(row.part);
        EXPECT_EQ(dt.day, row.day) << row.part;
        EXPECT_EQ(dt.timer, row.timer) << row.part;
        EXPECT_EQ(dt.carried, row.carried) << row.part;
    }

    // Part 8 is day 2, timer 1; part 4 (timer 5) carries nothing.
    SetLink(dm.CDSet_Time_Utenti, 2, 1, 3, kOn);
    std::vector<uint8_t> out = Write(44, 8);
    ASSERT_EQ(out.size(), 64u);
    EXPECT_EQ(out[2], 0x31);
    EXPECT_EQ(out[0], 0x2D); // the new installation's "NO ASIGNADO"
    // A part that is not carried is still sent at full length, and filled with 0 instead of the
    // 0x2D of an unassigned link.
    EXPECT_EQ(Write(44, 4), std::vector<uint8_t>(64, 0));

    ASSERT_EQ(Read(44, 9, std::vector<uint8_t>(64, 0x30)), TError::LOGINADMIN); // day 2 timer 2
    EXPECT_EQ(Link(dm.CDSet_Time_Utenti, 2, 2, 1), kOff);
    // The last user is checked as well, so that a loop ending one row early is noticed.
    EXPECT_EQ(Link(dm.CDSet_Time_Utenti, 2, 2, NumUtenti), kOff);
    EXPECT_EQ(Link(dm.CDSet_Time_Utenti, 2, 1, 1), kNone);
    // Part 12 is 8 + 4, so timer 5. The read succeeds and stores nothing; if its 0x31 bytes landed
    // on timer 1, the link of user 1 would turn to kOn.
    ASSERT_EQ(Read(44, 12, std::vector<uint8_t>(64, 0x31)), TError::LOGINADMIN); // day 2 timer 5
    EXPECT_EQ(Link(dm.CDSet_Time_Utenti, 2, 1, 1), kNone);
}

TEST_F(TimerSections, OutputLinksGoByIdWithUnassignedFill)
{
    // Day 1 timer 1: only outputs 1..15 have a row, output 3 enabled.
    At(1, 1);
    // Trim removes rows of the current timer only, which is why At comes first. Outputs 16 and 17
    // then have no row, and their bytes 15 and 16 must come out as 0x2D instead of being left at
    // 0.
    usertest::SectionLink::Trim(dm.CDSet_Time_Uscite, 15);
    SetLink(dm.CDSet_Time_Uscite, 1, 1, 3, kOn);
    SetLink(dm.CDSet_Time_Uscite, 1, 1, 1, kOff);
    std::vector<uint8_t> out = Write(45, 0);
    ASSERT_EQ(out.size(), 17u);
    EXPECT_EQ(out[0], 0x30);
    EXPECT_EQ(out[2], 0x31);
    EXPECT_EQ(out[15], 0x2D);
    EXPECT_EQ(out[16], 0x2D);
    // Part 5 is day 1 timer 6, which is not carried, so its 17 bytes are 0 and not 0x2D.
    EXPECT_EQ(Write(45, 5), std::vector<uint8_t>(17, 0));

    // Read by _ID: the row with _ID 5 moved to the first position still takes byte 4.
    At(1, 2);
    // By position this row would take byte 0, which is 0x30 and gives kOff; by _ID it takes byte
    // 4, the only 0x31 in the image.
    SetRow(dm.CDSet_Time_Uscite, 1, {{"_ID", 5}});
    std::vector<uint8_t> image(17, 0x30);
    image[4] = 0x31;
    ASSERT_EQ(Read(45, 1, image), TError::LOGINADMIN);
    At(1, 2);
    // Without this flag the loop would pass silently if no row had _ID 5 after the read.
    bool seen = false;
    for (dm.CDSet_Time_Uscite.first(); !dm.CDSet_Time_Uscite.eof(); dm.CDSet_Time_Uscite.next()) {
        if (dm.CDSet_Time_Uscite.fieldByName("_ID").asInteger() != 5) continue;
        EXPECT_EQ(dm.CDSet_Time_Uscite.fieldByName("_OnOff").asString(), kOn);
        seen = true;
    }
    EXPECT_TRUE(seen);
}

TEST_F(TimerSections, HolidayDatesAndWarningTime)
{
    ds::Dataset &ranges = dm.CDSet_Time_Esclusione_Data;
    std::vector<uint8_t> image(64, 0);
    // A range takes four bytes: day and month of _Data1, then day and month of _Data2. 05 0C 1F 0C
    // is 05/12 to 31/12. Eight ranges fill bytes 0 to 31, and byte 32 holds the warning time.
    image[0] = 0x05, image[1] = 0x0C, image[2] = 0x1F, image[3] = 0x0C;
    image[4] = 100, image[5] = 1, image[6] = 2, image[7] = 3; // a byte of 100: range 2 stays
    image[28] = 0x01, image[29] = 0x02, image[30] = 0x09, image[31] = 0x0A;
    image[32] = 45;
    SetRow(ranges, 2, {{"_Data1", "11/11"}, {"_Data2", "12/11"}});
    ASSERT_EQ(Read(46, 0, image), TError::LOGINADMIN);
    EXPECT_EQ(Value(ranges, 1, "_Data1").toString(), "05/12");
    EXPECT_EQ(Value(ranges, 1, "_Data2").toString(), "31/12");
    EXPECT_EQ(Value(ranges, 2, "_Data1").toString(), "11/11");
    // The bytes for _Data2 were 2 and 3, a possible date, but a range is taken or refused as a
    // whole, so this text stays too.
    EXPECT_EQ(Value(ranges, 2, "_Data2").toString(), "12/11");
    EXPECT_EQ(Value(ranges, 8, "_Data1").toString(), "01/02");
    EXPECT_EQ(Value(ranges, 8, "_Data2").toString(), "09/10");
    EXPECT_EQ(dm.CDSet_Tarnovelle.fieldByName("_Timer_TempoPreavviso").asInteger(), 45);

    // Range 2 goes out from its stored texts as 11 11 12 11; the refused bytes of the image do not
    // come back.
    const std::vector<uint8_t> out = Write(46, 0);
    ASSERT_EQ(out.size(), 64u);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 8),
              (std::vector<uint8_t>{5, 12, 31, 12, 11, 11, 12, 11}));
    EXPECT_EQ(out[32], 45);
    EXPECT_EQ(out[33], 0);

    // Another separator reads and writes the same bytes.
    OverrideLocaleSeparators(QStringLiteral(":"), QStringLiteral("."));
    ASSERT_EQ(Read(46, 0, image), TError::LOGINADMIN);
    EXPECT_EQ(Value(ranges, 1, "_Data1").toString(), "05.12");
    // Range 2 is refused again and keeps the "/" texts it got before the change, so equal bytes
    // also require that a text with another separator than the current one can still be written.
    EXPECT_EQ(Write(46, 0), out);
}

TEST_F(TimerSections, ExclusionBitsOfEveryTimer)
{
    std::vector<uint8_t> image(56, 0);
    // One byte for each timer and day, at 7 * (t - 1) + (d - 1), and bit k - 1 stands for
    // _DataEsclusione k: 0x03 sets the fields 1 and 2, 0x80 only field 8.
    image[7] = 0x03;         // timer 2 of day 1
    image[7 * 3 + 6] = 0x80; // timer 4 of day 7
    ASSERT_EQ(Read(47, 0, image), TError::LOGINADMIN);
    At(1, 2);
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(dm.CDSet_Time_Timers.fieldByName(QStringLiteral("_DataEsclusione%1").arg(k)).asBoolean(),
                  k <= 2)
            << k;
    At(7, 4);
    EXPECT_TRUE(dm.CDSet_Time_Timers.fieldByName("_DataEsclusione8").asBoolean());
    EXPECT_FALSE(dm.CDSet_Time_Timers.fieldByName("_DataEsclusione1").asBoolean());
    // Writing straight after the read must rebuild the image exactly, which also checks that the
    // timers not looked at above have no bit set.
    EXPECT_EQ(Write(47, 0), image);
}

TEST_F(TimerSections, EveryLevelKeepsItsRowAfterEachStepAlsoAfterAFailure)
{
    const int steps[] = {42, 43, 44, 45, 46, 47};
    for (int step : steps) {
        for (bool write : {false, true}) {
            for (bool fail : {false, true}) {
                // Outer levels first, since the inner positions count within the day and timer
                // chosen here. The later numbers would mean nothing if the day moved after them.
                dm.CDSet_Time_Day.setRecNo(4);
                dm.CDSet_Time_Timers.setRecNo(3);
                dm.CDSet_Time_Parziali.setRecNo(2);
                dm.CDSet_Time_Utenti.setRecNo(5);
                dm.CDSet_Time_Uscite.setRecNo(6);
                dm.CDSet_Time_Esclusione_Data.setRecNo(7);
                const std::vector<int> before = Positions();
                // A failing exchange may leave the codec by another path than a good one, and the
                // positions must be put back on that path too.
                if (fail) panel.Inject({.kind = emu::FaultKind::Status, .step = step, .count = 1});
                // Part 9 is day 2 timer 2 for steps 44 and 45, and part 1 is day 2 for step 43.
                // Neither matches the current day 4 and timer 3, so a section that works by moving
                // the cursors really has to put them back.
                const int part = step == 44 || step == 45 ? 9 : step == 43 ? 1 : 0;
                const TError result = link.codec().LogIn(step, uint8_t(part), write);
                // Cleared in each round, so that a fault that was not used up cannot hit the next
                // step.
                panel.ClearFaults();
                if (!fail) {
                    EXPECT_EQ(result, TError::LOGINADMIN) << step << write;
                }
                EXPECT_EQ(Positions(), before) << step << " write " << write << " fail " << fail;
            }
        }
    }
}

// ---- Message list ------------------------------------------------------------------------------

namespace {

// Slot m of the image is in part m / 4 at byte 16 * (m % 4): message 186 is in part 46 at byte 32.
// The helpers that look up a message go by its _ID, not by its row.
class MessageList : public TimerSections
{
  protected:
    // The 47 parts of an image whose slot m holds `texts[m]`.
    void LoadImage(const std::map<int, std::vector<uint8_t>> &image)
    {
        for (int p = 0; p < messages::kParts; ++p) {
            std::vector<uint8_t> part(64, 0);
            for (int k = 0; k < 4; ++k) {
                const auto it = image.find(4 * p + k);
                // A text may have at most 16 bytes, as nothing cuts it here: a longer one would
                // run into the next slot or, for k = 3, past the end of the part.
                if (it != image.end()) std::copy(it->second.begin(), it->second.end(), part.begin() + 16 * k);
            }
            panel.SetPart(messages::kStep, p, part);
        }
    }
    static std::vector<uint8_t> Ascii(const char *text) { return {text, text + std::strlen(text)}; }
    TError ReadAll()
    {
        // The parts go in ascending order because the last one triggers the storing. The first
        // failure ends the loop, so nothing is stored after it.
        for (int p = 0; p < messages::kParts; ++p) {
            const TError e = link.codec().LogIn(messages::kStep, uint8_t(p), false);
            if (e != TError::LOGINADMIN) return e;
        }
        return TError::LOGINADMIN;
    }
    // The text of message number m, through a cursor of its own.
    QString Word(int m)
    {
        // The clone has its own row and its own index, so looking up a word does not disturb the
        // order or the row that TheShownOrderAndRowStay checks on the dataset itself.
        auto c = dm.CDSet_Messaggi.clone(false);
        c->setIndexFieldNames("_ID");
        for (c->first(); !c->eof(); c->next())
            if (c->fieldByName("_ID").asInteger() == m) return c->fieldByName("_Messaggio").asString();
        // Tells a missing record from one with an empty text, which gives "".
        return QStringLiteral("<none>");
    }
    // Does nothing when no record has the number m, so a test must use numbers that exist.
    void SetWord(int m, const QString &text)
    {
        auto c = dm.CDSet_Messaggi.clone(false);
        c->setIndexFieldNames("_ID");
        for (c->first(); !c->eof(); c->next()) {
            if (c->fieldByName("_ID").asInteger() != m) continue;
            c->edit();
            c->fieldByName("_Messaggio").setString(text);
            c->post();
            return;
        }
    }
};

} // namespace

TEST_F(MessageList, ReadRenumbersAndStoresAfterTheLastPart)
{
    // Ids with gaps: the records are renumbered 0, 1, ... in _ID order.
    {
        auto c = dm.CDSet_Messaggi.clone(false);
        c->setIndexFieldNames("_ID");
        std::vector<ds::RecordId> order;
        // The bookmarks are collected before any edit: _ID is the index key, and changing it
        // during the walk would move records under the cursor.
        for (c->first(); !c->eof(); c->next())
            order.push_back(c->bookmark());
        for (std::size_t i = 0; i < order.size(); ++i) {
            c->gotoBookmark(order[i]);
            c->edit();
            // Gives 10, 13, 16 and so on. No record has number 0 until the renumbering, which is
            // what the Word(0) check after the partial read relies on.
            c->fieldByName("_ID").setInteger(int(i) * 3 + 10);
            c->post();
        }
    }
    // A zero byte ends a text: slot 1 gives "AB" and drops the 0x43 behind it, and slot 2 is empty
    // despite its 0x44. Slot 5 uses all 16 bytes and has no zero.
    LoadImage({{0, Ascii("CERO")},
               {1, {0x41, 0x42, 0x00, 0x43}},
               {2, {0x00, 0x44}},
               {5, Ascii("SIXTEEN_LETTERS!")},
               {186, Ascii("ULTIMO")},
               {187, Ascii("NADA")}});
    // A read that stops before the last part changes nothing.
    for (int p = 0; p < 10; ++p)
        ASSERT_EQ(link.codec().LogIn(messages::kStep, uint8_t(p), false), TError::LOGINADMIN);
    EXPECT_EQ(Word(0), "<none>");

    ASSERT_EQ(ReadAll(), TError::LOGINADMIN);
    EXPECT_EQ(Word(0), "CERO");
    EXPECT_EQ(Word(1), "AB");
    EXPECT_EQ(Word(2), "");
    EXPECT_EQ(Word(5), "SIXTEEN_LETTERS!");
    EXPECT_EQ(Word(186), "ULTIMO");
    // The image has 188 slots but the list one message fewer, so the text in slot 187 must not
    // create a record.
    EXPECT_EQ(Word(187), "<none>");
    EXPECT_EQ(dm.CDSet_Messaggi.recordCount(), NumMessaggi);
    EXPECT_TRUE(link.State().MessageListSynced);
    // The vocabulary of the message combos follows, message m at position m.
    ASSERT_EQ(VocabularyList().count(), NumMessaggi);
    EXPECT_EQ(VocabularyList().at(1), "AB");
    EXPECT_EQ(VocabularyList().at(186), "ULTIMO");
}

TEST_F(MessageList, AZoneMessageWordFollowsTheRead)
{
    dm.CDSet_Ingressi.setRecNo(1);
    dm.CDSet_Ingressi.edit();
    // _IMsg2 holds the number of the message and _Msg2 a copy of its text. The copy has to be
    // refreshed when the read changes message 40.
    dm.CDSet_Ingressi.fieldByName("_IMsg2").setInteger(40);
    dm.CDSet_Ingressi.fieldByName("_Msg2").setString(Word(40));
    dm.CDSet_Ingressi.post();
    std::map<int, std::vector<uint8_t>> image;
    for (int m = 0; m < 187; ++m)
        image[m] = Ascii(Word(m).toLatin1().constData());
    image[40] = Ascii("PUERTA NORTE");
    LoadImage(image);
    ASSERT_EQ(ReadAll(), TError::LOGINADMIN);
    dm.CDSet_Ingressi.setRecNo(1);
    EXPECT_EQ(dm.CDSet_Ingressi.fieldByName("_Msg2").asString(), "PUERTA NORTE");
    EXPECT_TRUE(link.State().MessageListSynced);
}

// Storing the list reaches the message words of zones, outputs, partitions and groups: their views
// get one reset for the whole list, not one for every message (a page showing them would stall).
TEST_F(MessageList, AReadResetsTheViewsOfTheTablesItReachesOnce)
{
    std::map<int, std::vector<uint8_t>> image;
    for (int m = 0; m < 187; ++m)
        image[m] = Ascii(QStringLiteral("MENSAJE %1").arg(m).toLatin1().constData());
    LoadImage(image);
    std::map<QString, int> resets;
    std::vector<std::pair<ds::Dataset *, int>> tokens;
    for (ds::Dataset *d :
         {&dm.CDSet_Messaggi, &dm.CDSet_Ingressi, &dm.CDSet_Uscite, &dm.CDSet_Parziali, &dm.CDSet_Group})
        tokens.emplace_back(d, d->subscribe([&resets, name = d->name()](const ds::DatasetEvent &e) {
            if (e.kind == ds::DatasetEventKind::Reset) ++resets[name];
        }));
    ASSERT_EQ(ReadAll(), TError::LOGINADMIN);
    // The callbacks hold a reference to the local map, so they must be removed before it goes out
    // of scope.
    for (const auto &[d, token] : tokens)
        d->unsubscribe(token);
    EXPECT_EQ(Word(186), "MENSAJE 186");
    // One reset for each message would give 187, well above the 47 allowed here. A dataset that
    // sent no reset is not in the map and passes.
    for (const auto &[name, count] : resets)
        EXPECT_LE(count, messages::kParts) << name.toStdString(); // at most one per step
}

TEST_F(MessageList, WriteSendsTextsWithoutTerminatorAndZeroSlots)
{
    SetWord(0, "-");
    SetWord(1, "SIXTEEN_LETTERS!");
    SetWord(2, "AB");
    SetWord(184, "X");
    SetWord(186, "Z");
    std::vector<uint8_t> part0 = Write(messages::kStep, 0);
    ASSERT_EQ(part0.size(), 64u);
    EXPECT_EQ(part0[0], '-');
    EXPECT_EQ(part0[1], 0);
    // Sixteen letters fill the slot completely, so the next text follows at once with no zero
    // between them.
    EXPECT_EQ(std::vector<uint8_t>(part0.begin() + 16, part0.begin() + 32), Ascii("SIXTEEN_LETTERS!"));
    EXPECT_EQ(part0[32], 'A');
    EXPECT_EQ(part0[34], 0);
    const std::vector<uint8_t> last = Write(messages::kStep, 46);
    EXPECT_EQ(last[0], 'X');
    EXPECT_EQ(last[32], 'Z');
    // Slot 187 is the spare one behind the last message and must go out as zeros.
    EXPECT_EQ(std::vector<uint8_t>(last.begin() + 48, last.end()), std::vector<uint8_t>(16, 0));

    // 180 records: image 180 .. 187 are zero, the last text never repeated.
    Trim(dm.CDSet_Messaggi, 180);
    SetWord(179, "FIN");
    const std::vector<uint8_t> p44 = Write(messages::kStep, 44); // image 176..179
    // Message 179 is 4 * 44 + 3, so it starts at byte 48, the last text before the zeros.
    EXPECT_EQ(p44[48], 'F');
    EXPECT_EQ(Write(messages::kStep, 45), std::vector<uint8_t>(64, 0));
    EXPECT_EQ(Write(messages::kStep, 46), std::vector<uint8_t>(64, 0));
}

TEST_F(MessageList, SyncedAfterAWriteWhoseExchangeFailed)
{
    // Cleared first, so that the true below can only come from the write. The flag therefore says
    // that a write was tried, not that the panel holds the list.
    link.State().MessageListSynced = false;
    panel.Inject({.kind = emu::FaultKind::Status, .step = messages::kStep, .count = -1});
    EXPECT_NE(link.codec().LogIn(messages::kStep, 3, true), TError::LOGINADMIN);
    EXPECT_TRUE(link.State().MessageListSynced);
}

TEST_F(MessageList, TheShownOrderAndRowStay)
{
    dm.CDSet_Messaggi.setIndexFieldNames("_Messaggio");
    dm.CDSet_Messaggi.setRecNo(20);
    // A bookmark and not a row number: it names the record itself, so the test notices if another
    // record ends up in the same position.
    const ds::RecordId shown = dm.CDSet_Messaggi.bookmark();
    std::map<int, std::vector<uint8_t>> image;
    for (int m = 0; m < 187; ++m)
        image[m] = Ascii(Word(m).toLatin1().constData());
    // The image repeats the present words, so the sort by _Messaggio has no reason to move a
    // record and a changed row can only come from the read.
    LoadImage(image);
    ASSERT_EQ(ReadAll(), TError::LOGINADMIN);
    EXPECT_EQ(dm.CDSet_Messaggi.indexFieldNames(), "_Messaggio");
    EXPECT_EQ(dm.CDSet_Messaggi.bookmark(), shown);
    EXPECT_EQ(Write(messages::kStep, 0).size(), 64u);
    EXPECT_EQ(dm.CDSet_Messaggi.bookmark(), shown);
}
