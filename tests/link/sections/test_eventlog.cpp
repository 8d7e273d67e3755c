// The rebuild of the event log from the event buffer: the records table (dates, categories, the
// end of the memory, the day bands) and the object texts, with no looked-up cursor moved.
#include "dataset/dataset.h"
#include "emulator/eventlogimage.h"
#include "link/sections/eventlog.h"
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace lnk;
using emu::EventRecord;

namespace {

// Each test gets a fresh LT560 data module and feeds it memory images built from literal records.
// Rebuild can run several times on the same module, so a later call starts with the rows, filter
// and cursor the earlier one left behind.
class EventLogRebuild : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<FactoryDefaults>(dir.path());
        dm.setFactoryDefaults(defaults.get());
        dm.AddDataSet(PanelModelLT560);
    }

    void Rebuild(const std::vector<EventRecord> &records)
    {
        const std::vector<uint8_t> image = emu::EventLogImage(records);
        eventlog::RebuildLog(dm, image);
    }

    // Leaves d standing on recNo, counted from 1, so a test that cares about a cursor has to place
    // it after its last Set.
    void Set(ds::Dataset &d, int recNo, const char *field, const QVariant &value)
    {
        d.setRecNo(recNo);
        d.edit();
        d.fieldByName(QString::fromLatin1(field)).setValue(value);
        d.post();
    }

    // Field values of the log's rows in its order.
    QStringList Column(const char *field)
    {
        QStringList values;
        // Walking a clone keeps the cursor of CDSet_Log where the rebuild put it; the day-band
        // test relies on that when it asks for recNo after two calls.
        auto cursor = dm.CDSet_Log.clone(true);
        for (cursor->first(); !cursor->eof(); cursor->next())
            values << cursor->fieldByName(QString::fromLatin1(field)).asString();
        return values;
    }

    // Members are destroyed in reverse order: dm goes first, while the defaults it points to still
    // exist, and the directory goes last. With dm declared above defaults, it would hold a
    // dangling pointer during teardown.
    QTemporaryDir dir;
    std::unique_ptr<FactoryDefaults> defaults;
    TDM dm;
};

// A valid record of 14 March 2024 at 10:30:05.
EventRecord At(uint8_t id, uint8_t arg, uint8_t flags = 0x01, uint8_t day = 14)
{
    // Field order is id, argument, hour, minute, day, month, two-digit year, second, flags. The
    // second stands after the year, which matters in the tests that write records as bare lists.
    return {id, arg, 10, 30, day, 3, 24, 5, flags};
}

} // namespace

TEST_F(EventLogRebuild, AnEmptyMemoryGivesOneEndOfMemoryRow)
{
    Rebuild({});
    ds::Dataset &log = dm.CDSet_Log;
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_EQ(log.fieldByName("_IDEvento1").asString(), eventlog::kEndOfMemoryText);
    EXPECT_EQ(log.fieldByName("_Arg1").asString(), eventlog::kEndOfMemoryText);
    EXPECT_EQ(log.fieldByName("_Categoria1").asString(),
              QStringLiteral("----------- END MEMORY -----------"));
    EXPECT_EQ(log.fieldByName("_Reading1").asString(), QStringLiteral("---"));
    // The row stands for no event, so its date is null and not some default, while _ID still
    // starts at 0.
    EXPECT_TRUE(log.fieldByName("_DataOra1").value().isNull());
    EXPECT_EQ(log.fieldByName("_ID").asInteger(), 0);
}

TEST_F(EventLogRebuild, RecordTable)
{
    const QDateTime when(QDate(2024, 3, 14), QTime(10, 30, 5));
    struct Case
    {
        const char *name;
        EventRecord record;
        const char *category;
        const char *reading;
        const char *event;
        QDateTime dateTime;
        int sec;
        int categoryValue;
    };
    // The flags byte carries two things: bit 7 marks an unread event and the lower seven bits are
    // the category, so 0x83 is NO LEIDO with category 3. At midnight _DataOra1 shows 00:00:01
    // although _Sec stays 0. An id above 127 gives the end-of-memory text for event and category
    // and a category value of 0, even with 2 in its flags, yet the row keeps its date and raw id.
    const std::vector<Case> cases{
        {"armed", At(1, 0), "ARMDO / DESARMADO", "---", "Armado", when, 5, 1},
        {"unread fault", At(4, 0, 0x83), "FALLAS", "NO LEIDO", "Bateria baja", when, 5, 3},
        {"alarm", At(3, 0, 0x02), "ALARMAS", "---", "Alarma", when, 5, 2},
        {"identification", At(127, 0, 0x04), "IDENTIFICACION", "---", "GSM Data network recovery:", when, 5,
         4},
        {"unknown category", At(5, 0, 0x7F), "CATEGORIA NO CONOCIDA", "---", "Falla de VAC", when, 5, 127},
        {"midnight",
         {2, 0, 0, 0, 14, 3, 24, 0, 0x01},
         "ARMDO / DESARMADO",
         "---",
         "Desarmado",
         QDateTime(QDate(2024, 3, 14), QTime(0, 0, 1)),
         0,
         1},
        {"id above 127", At(200, 4, 0x82), "----------- END MEMORY -----------", "NO LEIDO",
         "----------- END MEMORY -----------", when, 5, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The event, then a second one so that the first is not the log's only row.
        Rebuild({c.record, At(1, 0)});
        ds::Dataset &log = dm.CDSet_Log;
        ASSERT_EQ(log.recordCount(), 2);
        ASSERT_TRUE(log.locate("_ID", 0));
        EXPECT_EQ(log.fieldByName("_Categoria1").asString(), QString::fromUtf8(c.category));
        EXPECT_EQ(log.fieldByName("_Reading1").asString(), QString::fromUtf8(c.reading));
        EXPECT_EQ(log.fieldByName("_IDEvento1").asString(), QString::fromUtf8(c.event));
        EXPECT_EQ(log.fieldByName("_DataOra1").value().toDateTime(), c.dateTime);
        EXPECT_EQ(log.fieldByName("_Sec").asInteger(), c.sec);
        EXPECT_EQ(log.fieldByName("_Categoria").asInteger(), c.categoryValue);
        EXPECT_EQ(log.fieldByName("_Reading").asBoolean(), (c.record.flags & 0x80) != 0);
        EXPECT_EQ(log.fieldByName("_IDEvento").asInteger(), c.record.id);
        EXPECT_EQ(log.fieldByName("_Arg").asInteger(), c.record.arg);
        EXPECT_EQ(log.fieldByName("_Ora").asInteger(), c.record.hour);
        EXPECT_EQ(log.fieldByName("_Giorno").asInteger(), c.record.day);
        EXPECT_EQ(log.fieldByName("_Mese").asInteger(), c.record.month);
        EXPECT_EQ(log.fieldByName("_Anno").asInteger(), c.record.year);
    }
}

// The first record whose date cannot be encoded ends the log and is left out.
TEST_F(EventLogRebuild, AnInvalidDateEndsTheLog)
{
    // Each bad record sits at index 2 with a good one after it. Getting rows 0 and 1 alone shows
    // that the bad record is dropped and also that reading stops there instead of skipping on to
    // index 3.
    const std::vector<std::pair<const char *, EventRecord>> cases{
        {"31 April", {1, 0, 10, 0, 31, 4, 24, 0, 1}},  {"29 February 2023", {1, 0, 10, 0, 29, 2, 23, 0, 1}},
        {"hour 24", {1, 0, 24, 0, 1, 1, 24, 0, 1}},    {"minute 60", {1, 0, 10, 60, 1, 1, 24, 0, 1}},
        {"second 60", {1, 0, 10, 0, 1, 1, 24, 60, 1}}, {"month 0", {1, 0, 10, 0, 1, 0, 24, 0, 1}},
        {"month 13", {1, 0, 10, 0, 1, 13, 24, 0, 1}},  {"day 0", {1, 0, 10, 0, 0, 1, 24, 0, 1}},
    };
    for (const auto &[name, bad] : cases) {
        SCOPED_TRACE(name);
        Rebuild({At(1, 0), At(2, 0), bad, At(3, 1)});
        EXPECT_EQ(Column("_ID"), (QStringList{"0", "1"}));
    }
    // 29 February of a leap year is a date.
    Rebuild({At(1, 0), {1, 0, 10, 0, 29, 2, 24, 0, 1}, At(3, 1)});
    EXPECT_EQ(dm.CDSet_Log.recordCount(), 3);
}

TEST_F(EventLogRebuild, DayBandsAndTheLogsOwnOrder)
{
    Rebuild({At(1, 0, 1, 14), {2, 0, 9, 0, 14, 3, 24, 0, 1}, At(3, 1, 1, 15), At(1, 0, 1, 16)});
    // Ordered by date and time: record 1 (09:00) before record 0 (10:30).
    EXPECT_EQ(Column("_ID"), (QStringList{"1", "0", "2", "3"}));
    // The band starts at True and flips when the day differs from the row above: days 14, 14, 15,
    // 16 give True, True, False, True.
    EXPECT_EQ(Column("_Log_ColorRowDate"), (QStringList{"True", "True", "False", "True"}));
    EXPECT_EQ(dm.CDSet_Log.recNo(), 1);
}

TEST_F(EventLogRebuild, AWholeMemoryGives1001Rows)
{
    // 1001 records are 143 blocks of seven. All share one date and time, so the checks must not
    // depend on how equal rows are ordered.
    std::vector<EventRecord> all(1001, At(1, 0));
    Rebuild(all);
    EXPECT_EQ(dm.CDSet_Log.recordCount(), 1001);
    auto ids = Column("_ID");
    // The ids come back as text, where "1000" would sort before "2"; comparing them as numbers
    // makes front and back the true ends of the range.
    std::sort(ids.begin(), ids.end(),
              [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    EXPECT_EQ(ids.front(), "0");
    EXPECT_EQ(ids.back(), "1000");
}

TEST_F(EventLogRebuild, ARebuildReplacesAFilteredLogWhole)
{
    Rebuild({At(1, 0), At(2, 0), At(3, 1)});
    // The filter shows only event 2, and the next record has id 4, which it would hide. The
    // rebuild therefore has to drop the filter and also remove the rows it hid, or events 1 and 3
    // would reappear beside 4.
    dm.CDSet_Log.setFilter([](const ds::RecordView &r) { return r.value("_IDEvento").toInt() == 2; });
    dm.CDSet_Log.setFiltered(true);
    Rebuild({At(4, 0)});
    EXPECT_FALSE(dm.CDSet_Log.filtered());
    EXPECT_EQ(Column("_IDEvento"), (QStringList{"4"}));
}

TEST_F(EventLogRebuild, ObjectTexts)
{
    Set(dm.CDSet_Parziali, 1, "_Nome", "Casa");
    Set(dm.CDSet_Parziali, 1, "_Msg1", "PLANTA");
    Set(dm.CDSet_Ingressi, 2, "_Nome", "Puerta");
    for (const char *m : {"_Msg1", "_Msg2", "_Msg3", "_Msg4"})
        Set(dm.CDSet_Ingressi, 2, m, QString::fromLatin1(m).mid(1));
    Set(dm.CDSet_Uscite, 1, "_Nome", "Sirena");
    for (const char *m : {"_Msg1", "_Msg2", "_Msg3", "_Msg4"})
        Set(dm.CDSet_Uscite, 1, m, "S");
    Set(dm.CDSet_Utenti, 3, "_Nome", "Ana");
    Set(dm.CDSet_Tastiere, 1, "_Nome", "Teclado 1");
    Set(dm.CDSet_ExpIngressi, 1, "_Nome", "ExpIn 1");
    Set(dm.CDSet_Prese, 1, "_Nome", "Lector 1");
    Set(dm.CDSet_ExpUscite, 1, "_Nome", "ExpOut 1");
    Set(dm.CDSet_ExpRadio, 1, "_Nome", "Radio 1");
    Set(dm.CDSet_Phone, 1, "_Nome", "Juan");
    Set(dm.CDSet_Phone, 1, "_Tel", "555");
    dm.CDSet_Tarnovelle.edit();
    dm.CDSet_Tarnovelle.fieldByName("_Net_GPRS_RemoteAddress1").setString("uno.example");
    dm.CDSet_Tarnovelle.fieldByName("_Net_GPRS_RemoteAddress2").setString("dos.example");
    dm.CDSet_Tarnovelle.post();

    // Radio devices: the older table has fewer rows than the 560 table.
    ds::Dataset &old = dm.CDSet_DeviceRadio;
    ds::Dataset &new560 = dm.CDSet_DeviceRadio560;
    // Both counts are taken before the filter goes on the 560 table, and the radio cases are built
    // from them, so the test does not fix the size of either table.
    const int oldRows = old.recordCount();
    const int newRows = new560.recordCount();
    ASSERT_GT(newRows, 0);
    if (oldRows > 0) Set(old, 1, "_Nome", "Viejo");
    Set(new560, 1, "_Nome", "Nuevo");
    if (newRows > oldRows) Set(new560, newRows, "_Nome", "Ultimo");
    const int farRow = std::max(oldRows, newRows) + 1;

    // Positions and filters the lookups must leave as they are.
    dm.CDSet_Ingressi.setRecNo(5);
    dm.CDSet_Utenti.setRecNo(2);
    new560.setFilter([](const ds::RecordView &r) { return r.value("_ID").toInt() > 1; });
    new560.setFiltered(true);
    const int new560Pos = new560.recNo();

    struct Case
    {
        const char *name;
        int id, arg;
        QString text;
    };
    // Zone, user and device arguments count rows from 1, but the partition event counts from 0, so
    // its argument 0 means row 1. An argument that names no row gives an empty text, while an
    // event without an object, or a third GPRS address, gives three dashes.
    std::vector<Case> cases{
        {"partition a + 1", 1, 0, "Casa (PLANTA)"},
        {"zone", 3, 2, "Puerta (Msg1 Msg2 Msg3 Msg4)"},
        {"zone 0", 3, 0, ""},
        {"zone beyond the rows", 3, 255, ""},
        {"output", 53, 1, "Sirena (S S S S)"},
        {"user", 9, 3, "Ana"},
        {"keypad", 15, 1, "Teclado 1"},
        {"keypad 0", 15, 0, ""},
        {"input expansion", 16, 1, "ExpIn 1"},
        {"key reader", 19, 1, "Lector 1"},
        {"output expansion", 31, 1, "ExpOut 1"},
        {"radio expansion", 32, 1, "Radio 1"},
        {"phone", 59, 1, "Juan 555"},
        {"gprs 1", 113, 1, "uno.example"},
        {"gprs 2", 113, 2, "dos.example"},
        {"gprs 3", 113, 3, "---"},
        {"no object", 4, 7, "---"},
        {"radio beyond both tables", 48, uint8_t(farRow), ""},
    };
    // A radio text is the older table's name, a space and the 560 table's name. Without an older
    // row the first half is empty but the space stays, hence the leading blank in " Nuevo" and "
    // Ultimo".
    if (oldRows > 0)
        cases.push_back({"radio in both tables (560 filter off)", 48, 1, "Viejo Nuevo"});
    else
        cases.push_back({"radio in the 560 table only", 48, 1, " Nuevo"});
    if (newRows > oldRows) cases.push_back({"radio in the 560 table only", 49, newRows, " Ultimo"});

    std::vector<EventRecord> records;
    // One event per case makes the case index the _ID of its row, which is how the loop below
    // finds it whatever the row order.
    for (const Case &c : cases)
        records.push_back(At(uint8_t(c.id), uint8_t(c.arg)));
    Rebuild(records);
    ds::Dataset &log = dm.CDSet_Log;
    ASSERT_EQ(log.recordCount(), int(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(log.locate("_ID", int(i)));
        EXPECT_EQ(log.fieldByName("_Arg1").asString(), cases[i].text);
    }
    // The cases looked up zone row 2 and user row 3, so a lookup that moved the tables' own
    // cursors without restoring them would show here.
    EXPECT_EQ(dm.CDSet_Ingressi.recNo(), 5);
    EXPECT_EQ(dm.CDSet_Utenti.recNo(), 2);
    EXPECT_TRUE(new560.filtered());
    EXPECT_EQ(new560.recNo(), new560Pos);
}
