// Insert caps per panel model, the cascades that delete nested rows first, and deleting a whole
// installation.
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"
#include "storetestutil.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

class StoreFixture : public DataModuleTest
{
  protected:
    // An editor's insert: append, number the row, post. False when the row was refused.
    static bool appendRow(ds::Dataset &d)
    {
        const int before = d.recordCount();
        d.append();
        if (d.state() != ds::DatasetState::Insert) return false;
        d.fieldByName(QStringLiteral("_ID")).setInteger(before + 1);
        d.post();
        return true;
    }
    static void deleteEveryRow(ds::Dataset &d)
    {
        while (!d.isEmpty()) {
            d.first();
            d.remove();
        }
    }
};

// Caps copied from the insert-limit table, worked out for two models.
struct CapRow
{
    const char *dataset;
    int lt560, m2;
};
const CapRow Caps[] = {
    {"CDSet_Ingressi", 2, 4},             // NumZoneCentrale
    {"CDSet_Uscite", 14, 4},              // 3 x NumExpUscite + NumUsciteCentrale
    {"CDSet_Utenti", 64, 32},             // NumUtenti
    {"CDSet_Parziali", 4, 4},             // NumParziali
    {"CDSet_Group", 4, 4},                // NumGruppi
    {"CDSet_Time_Timers", 4, 4},          // NumTimerGiorno
    {"CDSet_Time_Utenti", 64, 32},        // NumUtenti
    {"CDSet_Time_Parziali", 4, 4},        // NumParziali
    {"CDSet_Time_Uscite", 14, 4},         // 3 x NumExpUscite + NumUsciteCentrale
    {"CDSet_Time_Day", 7, 7},             // NumGiorni, after the tables nested in the days
    {"CDSet_Time_Esclusione_Data", 8, 8}, // NumEsclusioni
    {"CDSet_Phone", 8, 8},                // NumTelefoni
    {"CDSet_ExpIngressi", 1, 1},          // NumExpIngressi
    {"CDSet_ExpUscite", 4, 1},            // NumExpUscite
    {"CDSet_Prese", 4, 4},                // NumPrese
    {"CDSet_ExpRadio", 1, 2},             // NumExpRadio
    {"CDSet_ExpGSM", 1, 1},               // NumExpGSM
    {"CDSet_DeviceRadio", 64, 64},        // NumDeviceRadio
    {"CDSet_ContactID", 8, 8},            // NumContactID
    {"CDSet_ContactID_Eventi", 28, 28},   // NumEventiIDC
    {"CDSet_Tastiere", 3, 4},             // NumTastiere
    {"CDSet_Messaggi", 187, 187},         // a constant
    {"CDSet_DeviceRadio560", 120, 120},   // NumDeviceRadio560 (M2 keeps the LT560's value)
};

TEST_F(StoreFixture, InsertsStopAtTheCapacityOfEachTable)
{
    for (const int model : {PanelModelLT560, 1}) {
        dm.AddDataSet(model);
        for (const CapRow &c : Caps) {
            SCOPED_TRACE(std::string(c.dataset) + (model == 1 ? " M2" : " LT560"));
            const int cap = model == 1 ? c.m2 : c.lt560;
            ds::Dataset &d = *dm.dataSetByName(QString::fromLatin1(c.dataset));
            EXPECT_EQ(TDM::insertCap(d.name()), cap);
            deleteEveryRow(d);
            for (int i = 0; i < cap; ++i) {
                EXPECT_TRUE(dm.canInsert(d));
                ASSERT_TRUE(appendRow(d)) << "row " << i + 1;
            }
            EXPECT_FALSE(dm.canInsert(d));
            EXPECT_FALSE(appendRow(d));
            d.insert();
            EXPECT_EQ(d.state(), ds::DatasetState::Browse);
            EXPECT_EQ(d.recordCount(), cap);
        }
    }
}

TEST_F(StoreFixture, NewInstallationsAlreadyFillSomeTablesBeyondTheirCap)
{
    dm.AddDataSet(PanelModelLT560);
    ASSERT_EQ(dm.CDSet_Uscite.recordCount(), 14);
    EXPECT_FALSE(appendRow(dm.CDSet_Uscite)); // a 15th output
    dm.CDSet_Uscite.last();
    dm.CDSet_Uscite.remove();
    EXPECT_TRUE(appendRow(dm.CDSet_Uscite));
    EXPECT_FALSE(appendRow(dm.CDSet_Ingressi)); // 64 zones against 2
    EXPECT_FALSE(appendRow(dm.CDSet_ContactID_Eventi));
    EXPECT_EQ(dm.CDSet_Ingressi.recordCount(), 64);

    dm.AddDataSet(1); // M2: 8 outputs against a cap of 4
    EXPECT_EQ(dm.CDSet_Uscite.recordCount(), 8);
    EXPECT_FALSE(dm.canInsert(dm.CDSet_Uscite));
    EXPECT_FALSE(appendRow(dm.CDSet_Uscite));
    dm.CDSet_Uscite.edit(); // editing an existing row is no insert
    EXPECT_EQ(dm.CDSet_Uscite.state(), ds::DatasetState::Edit);
    dm.CDSet_Uscite.cancel();

    // Installations have no cap; tables without one take any number of rows.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(appendRow(dm.CDSet_Tarnovelle));
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(appendRow(dm.CDSet_Log));
    EXPECT_TRUE(dm.canInsert(dm.CDSet_InLink) || dm.CDSet_Uscite.isEmpty());
}

TEST_F(StoreFixture, CapCountsEveryStoredRowNotOnlyTheVisibleOnes)
{
    dm.AddDataSet(PanelModelLT560);
    ds::Dataset &phones = dm.CDSet_Phone;
    phones.setFilter([](const ds::RecordView &r) { return r.value(QStringLiteral("_ID")).toInt() <= 2; });
    phones.setFiltered(true);
    EXPECT_EQ(phones.recordCount(), 2);
    EXPECT_FALSE(dm.canInsert(phones));
    phones.setFiltered(false);
}

TEST_F(StoreFixture, NoRowCanBeBegunWithoutAnInstallation)
{
    EXPECT_FALSE(dm.canInsert(dm.CDSet_Ingressi));
    EXPECT_FALSE(dm.canInsert(dm.CDSet_Time_Utenti));
    EXPECT_TRUE(dm.canInsert(dm.CDSet_Tarnovelle));
}

// Per-table row counts before and after deleting one row: the deleted table loses one row, each
// nested table exactly the rows under it, every other table nothing.
void expectRemoved(TDM &dm, ds::Dataset &d, int recNo, const std::map<QString, int> &nestedUnder)
{
    d.setRecNo(recNo);
    const auto before = StoredRowsPerTable(dm);
    d.remove();
    const auto after = StoredRowsPerTable(dm);
    for (const auto &[name, count] : before) {
        int lost = name == d.name() ? 1 : 0;
        if (const auto it = nestedUnder.find(name); it != nestedUnder.end()) lost = it->second;
        EXPECT_EQ(after.at(name), count - lost) << d.name().toStdString() << " -> " << name.toStdString();
    }
}

TEST_F(StoreFixture, DeletingARowDeletesExactlyItsNestedRows)
{
    dm.AddDataSet(PanelModelLT560);
    dm.AddDataSet(PanelModelLT560); // a second installation whose rows must stay
    // Link rows under outputs 2 and 3.
    for (int output : {2, 3}) {
        dm.CDSet_Uscite.setRecNo(output);
        for (int i = 1; i <= output; ++i) {
            ASSERT_TRUE(appendRow(dm.CDSet_InLink));
            ASSERT_TRUE(appendRow(dm.CDSet_UserLink));
        }
    }
    expectRemoved(dm, dm.CDSet_Uscite, 2, {{"CDSet_InLink", 2}, {"CDSet_UserLink", 2}});
    dm.CDSet_Uscite.setRecNo(2); // the former output 3 keeps its links
    EXPECT_EQ(dm.CDSet_InLink.recordCount(), 3);
    EXPECT_EQ(dm.CDSet_UserLink.recordCount(), 3);

    expectRemoved(dm, dm.CDSet_Parziali, 1, {{"CDSet_Zone", 2}});
    expectRemoved(dm, dm.CDSet_Group, 4, {{"CDSet_Partial", 4}});
    expectRemoved(dm, dm.CDSet_Prese, 2, {{"CDSet_Leds", 4}});
    dm.CDSet_Time_Day.setRecNo(2);
    expectRemoved(dm, dm.CDSet_Time_Timers, 3,
                  {{"CDSet_Time_Utenti", 64}, {"CDSet_Time_Parziali", 4}, {"CDSet_Time_Uscite", 14}});
    // A day takes its timers and, through them, all their links.
    expectRemoved(dm, dm.CDSet_Time_Day, 2,
                  {{"CDSet_Time_Timers", 3},
                   {"CDSet_Time_Utenti", 3 * 64},
                   {"CDSet_Time_Parziali", 3 * 4},
                   {"CDSet_Time_Uscite", 3 * 14}});
    expectRemoved(dm, dm.CDSet_Time_Day, 1,
                  {{"CDSet_Time_Timers", 4},
                   {"CDSet_Time_Utenti", 4 * 64},
                   {"CDSet_Time_Parziali", 4 * 4},
                   {"CDSet_Time_Uscite", 4 * 14}});
}

TEST_F(StoreFixture, DeletingAnInstallationEmptiesEveryTableOfIt)
{
    dm.AddDataSet(PanelModelLT560);
    const auto one = StoredRowsPerTable(dm);
    dm.AddDataSet(1);
    ASSERT_TRUE(appendRow(dm.CDSet_Log));
    ASSERT_TRUE(appendRow(dm.CDSet_InLink));
    dm.CDSet_Ingressi.edit(); // a pending edit is settled first
    dm.CDSet_Ingressi.fieldByName(QStringLiteral("_Nome")).setString(QStringLiteral("PUERTA"));
    dm.DeleteMasterRecord();
    EXPECT_EQ(StoredRowsPerTable(dm), one);
    EXPECT_EQ(dm.CDSet_Tarnovelle.recordCount(), 1);
    EXPECT_EQ(dm.GetSystemType(), PanelModelLT560); // the neighbouring installation is current
    EXPECT_EQ(dm.CDSet_Ingressi.recordCount(), 64);

    dm.DeleteMasterRecord();
    EXPECT_EQ(StoredRowsInTree(dm), 0);
    for (ds::Dataset *d : dm.dataSets())
        EXPECT_TRUE(d->active()) << d->name().toStdString();
    dm.DeleteMasterRecord(); // nothing left: nothing happens
    dm.AddDataSet(PanelModelLT560);
    EXPECT_EQ(StoredRowsInTree(dm), 3166);
}

} // namespace
