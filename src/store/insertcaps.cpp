// Insert caps and delete cascades of the data module, and deleting a whole installation.
#include "dataset/rows.h"
#include "store/capacities.h"
#include "store/datamodule.h"

namespace {

// Rows stored under the master's current record (all of them: a filter or range of the cursor
// does not make room for more).
int storedRowCount(const ds::Dataset &d)
{
    const ds::RowSet *rows = d.rowSet();
    // Without a row set the count is 0, but canInsert has turned that case away before it asks for
    // the count.
    return rows ? int(rows->rows.size()) : 0;
}

// Each output expansion counts for three outputs on top of the panel's own: 5 expansions and 6
// panel outputs would give 3 * 5 + 6 = 21.
int outputCap()
{
    return 3 * NumExpUscite + NumUsciteCentrale;
}

} // namespace

// Finds the cap by the dataset's exact name, so a renamed dataset would silently become uncapped.
// The capacities are read at each call and nothing is remembered here.
std::optional<int> TDM::insertCap(const QString &name)
{
    if (name == QLatin1String("CDSet_Ingressi")) return NumZoneCentrale;
    if (name == QLatin1String("CDSet_Uscite")) return outputCap();
    if (name == QLatin1String("CDSet_Utenti")) return NumUtenti;
    if (name == QLatin1String("CDSet_Parziali")) return NumParziali;
    if (name == QLatin1String("CDSet_Group")) return NumGruppi;
    if (name == QLatin1String("CDSet_Time_Day")) return NumGiorni;
    if (name == QLatin1String("CDSet_Time_Timers")) return NumTimerGiorno;
    if (name == QLatin1String("CDSet_Time_Utenti")) return NumUtenti;
    if (name == QLatin1String("CDSet_Time_Parziali")) return NumParziali;
    if (name == QLatin1String("CDSet_Time_Uscite")) return outputCap();
    if (name == QLatin1String("CDSet_Time_Esclusione_Data")) return NumEsclusioni;
    if (name == QLatin1String("CDSet_Phone")) return NumTelefoni;
    if (name == QLatin1String("CDSet_ExpIngressi")) return NumExpIngressi;
    if (name == QLatin1String("CDSet_ExpUscite")) return NumExpUscite;
    if (name == QLatin1String("CDSet_Prese")) return NumPrese;
    if (name == QLatin1String("CDSet_ExpRadio")) return NumExpRadio;
    if (name == QLatin1String("CDSet_ExpGSM")) return NumExpGSM;
    if (name == QLatin1String("CDSet_DeviceRadio")) return NumDeviceRadio;
    if (name == QLatin1String("CDSet_ContactID")) return NumContactID;
    // AddDataSet fills this table with NumEventiIDC + NumIngressi rows, so a freshly filled table
    // with zones already stands above this cap and takes no further insert.
    if (name == QLatin1String("CDSet_ContactID_Eventi")) return NumEventiIDC;
    if (name == QLatin1String("CDSet_Tastiere")) return NumTastiere;
    if (name == QLatin1String("CDSet_Messaggi"))
        return 187; // the panel's message slots, whatever NumMessaggi says
    if (name == QLatin1String("CDSet_DeviceRadio560")) return NumDeviceRadio560;
    return std::nullopt; // CDSet_Tarnovelle and every table without a cap
}

// A closed dataset, or one without a row set under its master, refuses first. The comparison is
// strict: with a cap of 8, seven stored rows still allow the eighth and eight rows refuse the
// next. A table without a cap passes whatever its size.
bool TDM::canInsert(const ds::Dataset &dataSet) const
{
    if (!dataSet.active() || !dataSet.rowSet()) return false;
    const std::optional<int> cap = insertCap(dataSet.name());
    return !cap || storedRowCount(dataSet) < *cap;
}

bool TDM::BeforeInsert(ds::Dataset &dataSet)
{
    // While AddDataSet runs, its Filling object keeps this counter above zero and the caps are
    // off; the fill needs that because it writes more Contact ID event rows than the cap allows.
    if (m_filling > 0) return true;
    return canInsert(dataSet);
}

// Connects the datasets to the checks and cascades of this class. CDSet_Tarnovelle has no cap but
// is listed as well, so that its inserts still pass the test for an open table with a row set.
void TDM::bindInsertCaps()
{
    ds::Dataset *const capped[] = {
        &CDSet_Tarnovelle,       &CDSet_Ingressi,       &CDSet_Uscite,      &CDSet_Utenti,
        &CDSet_Parziali,         &CDSet_Group,          &CDSet_Tastiere,    &CDSet_Prese,
        &CDSet_ExpIngressi,      &CDSet_ExpUscite,      &CDSet_ExpRadio,    &CDSet_ExpGSM,
        &CDSet_DeviceRadio,      &CDSet_DeviceRadio560, &CDSet_Phone,       &CDSet_ContactID,
        &CDSet_ContactID_Eventi, &CDSet_Messaggi,       &CDSet_Time_Day,    &CDSet_Time_Timers,
        &CDSet_Time_Uscite,      &CDSet_Time_Parziali,  &CDSet_Time_Utenti, &CDSet_Time_Esclusione_Data,
    };
    // The hook receives the dataset it is called for, so one lambda serves the whole list and
    // captures only the module, which must still exist when a hook runs.
    for (ds::Dataset *d : capped)
        d->beforeInsert = [this](ds::Dataset &target) { return BeforeInsert(target); };

    // These tables have nested rows to empty before their own row goes. CDSet_DeviceRadio560 gets
    // no such hook here, which is why DeleteMasterRecord empties its scenario rows by hand.
    CDSet_Uscite.beforeDelete = [this](ds::Dataset &d) { CDSet_UsciteBeforeDelete(d); };
    CDSet_Parziali.beforeDelete = [this](ds::Dataset &d) { CDSet_ParzialiBeforeDelete(d); };
    CDSet_Group.beforeDelete = [this](ds::Dataset &d) { CDSet_GroupBeforeDelete(d); };
    CDSet_Prese.beforeDelete = [this](ds::Dataset &d) { CDSet_PreseBeforeDelete(d); };
    CDSet_Time_Day.beforeDelete = [this](ds::Dataset &d) { CDSet_Time_DayBeforeDelete(d); };
    CDSet_Time_Timers.beforeDelete = [this](ds::Dataset &d) { CDSet_Time_TimersBeforeDelete(d); };
}

// Deletes every row the dataset shows under its master's current record; each delete runs the
// dataset's own cascade.
void TDM::deleteAllRows(ds::Dataset &d)
{
    // A nested table that is not open is passed over, so a cascade does not fail on it.
    if (!d.active()) return;
    d.checkBrowseMode();
    // The loop ends when the dataset shows no more rows, so it relies on remove() taking one away
    // each time. Going back to first() every round avoids depending on where the cursor stands
    // after a delete.
    while (!d.isEmpty()) {
        d.first();
        d.remove();
    }
}

// The cascades: the nested datasets follow the row being deleted, so emptying them removes exactly
// that row's nested rows.
void TDM::CDSet_UsciteBeforeDelete(ds::Dataset &)
{
    deleteAllRows(CDSet_InLink);
    deleteAllRows(CDSet_UserLink);
}

void TDM::CDSet_ParzialiBeforeDelete(ds::Dataset &)
{
    deleteAllRows(CDSet_Zone);
}

void TDM::CDSet_GroupBeforeDelete(ds::Dataset &)
{
    deleteAllRows(CDSet_Partial);
}

void TDM::CDSet_PreseBeforeDelete(ds::Dataset &)
{
    deleteAllRows(CDSet_Leds);
}

void TDM::CDSet_Time_DayBeforeDelete(ds::Dataset &)
{
    deleteAllRows(CDSet_Time_Timers); // each timer takes its links with it
}

// The links hang under the current timer, so they have to go while that timer still exists and is
// current.
void TDM::CDSet_Time_TimersBeforeDelete(ds::Dataset &)
{
    deleteAllRows(CDSet_Time_Utenti);
    deleteAllRows(CDSet_Time_Parziali);
    deleteAllRows(CDSet_Time_Uscite);
}

// Empties the nested tables of the current installation and removes its record last. The nested
// datasets follow the current master record, so removing that first would turn them to another
// installation's rows.
void TDM::DeleteMasterRecord()
{
    if (!CDSet_Tarnovelle.active() || CDSet_Tarnovelle.isEmpty()) return;
    ds::Dataset *const tables[] = {
        &CDSet_Parziali,
        &CDSet_Group,
        &CDSet_Ingressi,
        &CDSet_Adattamento,
        &CDSet_Uscite,
        &CDSet_Utenti,
        &CDSet_Programmi,
        &CDSet_ExpRadio,
        &CDSet_Timer,
        &CDSet_TimerProg,
        &CDSet_ParVari,
        &CDSet_Phone,
        &CDSet_ExpIngressi,
        &CDSet_ExpUscite,
        &CDSet_ExpGSM,
        &CDSet_Tastiere,
        &CDSet_Prese,
        &CDSet_Log,
        &CDSet_DeviceRadio,
        &CDSet_DeviceRadio560,
        &CDSet_ZoneRadio,
        &CDSet_ContactID,
        &CDSet_ContactID_Eventi,
        &CDSet_Eventi_Sistema,
        &CDSet_Time_Day,
        &CDSet_Time_Esclusione_Data,
        &CDSet_FPT,
        &CDSet_ExpIP,
        &CDSet_Messaggi,
    };
    for (ds::Dataset *t : tables) {
        if (t == &CDSet_DeviceRadio560) {
            // Scenario rows first, then the device, one device at a time.
            t->checkBrowseMode();
            while (!t->isEmpty()) {
                t->first();
                // CDSet_Scenary shows the rows of the device that first() has just made current.
                deleteAllRows(CDSet_Scenary);
                t->remove();
            }
            continue;
        }
        deleteAllRows(*t);
    }
    CDSet_Tarnovelle.checkBrowseMode();
    // The test at the top was made before the deletes and before checkBrowseMode, so it is
    // repeated here before a record is removed.
    if (!CDSet_Tarnovelle.isEmpty()) CDSet_Tarnovelle.remove();
}
