/*
 * Builds the tree of datasets and their data sources, wires them together and answers lookups by
 * component name. The constructor hands each nested dataset its master and link field, then sets
 * the log's order, fills the name indexes, binds caps and rules, and opens the root last.
 * registerComponents stores addresses of the module's own members in two lists and three hashes,
 * and the name lookups do nothing but read those hashes. The panel model methods pass a name or an
 * index on to the capacity functions and keep no result in the module.
 */
#include "store/datamodule.h"

#include "store/capacities.h"
#include "store/factorydefaults.h"

// Constructing a TDM does not touch this pointer: it stays null until the creator assigns it, and
// the destructor takes it back to null.
TDM *DM = nullptr;

// Each nested dataset gets its component name, its field definitions, its master by reference and
// the field of the master that holds its rows. The deepest chain runs from CDSet_Time_Uscite
// through _TUscite to CDSet_Time_Timers, through _TTimers to CDSet_Time_Day and through _TimeDay
// to CDSet_Tarnovelle. Members are built in the order the class declares them, whatever the order
// here, so a new dataset must be declared after its master and a new data source after its
// dataset. Link names often differ from dataset names (CDSet_Log uses _Eventi, CDSet_Prese uses
// _Socket), so neither can be derived from the other.
TDM::TDM()
    : CDSet_Tarnovelle(QStringLiteral("CDSet_Tarnovelle"), DatasetFields(QStringLiteral("CDSet_Tarnovelle"))),
      CDSet_Ingressi(QStringLiteral("CDSet_Ingressi"), DatasetFields(QStringLiteral("CDSet_Ingressi")),
                     CDSet_Tarnovelle, QStringLiteral("_Ingressi")),
      CDSet_Adattamento(QStringLiteral("CDSet_Adattamento"),
                        DatasetFields(QStringLiteral("CDSet_Adattamento")), CDSet_Tarnovelle,
                        QStringLiteral("_IngAdattamento")),
      CDSet_Uscite(QStringLiteral("CDSet_Uscite"), DatasetFields(QStringLiteral("CDSet_Uscite")),
                   CDSet_Tarnovelle, QStringLiteral("_Uscite")),
      CDSet_InLink(QStringLiteral("CDSet_InLink"), DatasetFields(QStringLiteral("CDSet_InLink")),
                   CDSet_Uscite, QStringLiteral("_Uscita_Ingresso")),
      CDSet_UserLink(QStringLiteral("CDSet_UserLink"), DatasetFields(QStringLiteral("CDSet_UserLink")),
                     CDSet_Uscite, QStringLiteral("_Uscita_Utente")),
      CDSet_Utenti(QStringLiteral("CDSet_Utenti"), DatasetFields(QStringLiteral("CDSet_Utenti")),
                   CDSet_Tarnovelle, QStringLiteral("_Utenti")),
      CDSet_Parziali(QStringLiteral("CDSet_Parziali"), DatasetFields(QStringLiteral("CDSet_Parziali")),
                     CDSet_Tarnovelle, QStringLiteral("_Parziali")),
      CDSet_Zone(QStringLiteral("CDSet_Zone"), DatasetFields(QStringLiteral("CDSet_Zone")), CDSet_Parziali,
                 QStringLiteral("_Zone")),
      CDSet_Group(QStringLiteral("CDSet_Group"), DatasetFields(QStringLiteral("CDSet_Group")),
                  CDSet_Tarnovelle, QStringLiteral("_Gruppi")),
      CDSet_Partial(QStringLiteral("CDSet_Partial"), DatasetFields(QStringLiteral("CDSet_Partial")),
                    CDSet_Group, QStringLiteral("_Parzial")),
      CDSet_Programmi(QStringLiteral("CDSet_Programmi"), DatasetFields(QStringLiteral("CDSet_Programmi")),
                      CDSet_Tarnovelle, QStringLiteral("_Programmi")),
      CDSet_Tastiere(QStringLiteral("CDSet_Tastiere"), DatasetFields(QStringLiteral("CDSet_Tastiere")),
                     CDSet_Tarnovelle, QStringLiteral("_Keyboard")),
      CDSet_Prese(QStringLiteral("CDSet_Prese"), DatasetFields(QStringLiteral("CDSet_Prese")),
                  CDSet_Tarnovelle, QStringLiteral("_Socket")),
      CDSet_Leds(QStringLiteral("CDSet_Leds"), DatasetFields(QStringLiteral("CDSet_Leds")), CDSet_Prese,
                 QStringLiteral("_Leds")),
      CDSet_ExpIngressi(QStringLiteral("CDSet_ExpIngressi"),
                        DatasetFields(QStringLiteral("CDSet_ExpIngressi")), CDSet_Tarnovelle,
                        QStringLiteral("_Expin")),
      CDSet_ExpUscite(QStringLiteral("CDSet_ExpUscite"), DatasetFields(QStringLiteral("CDSet_ExpUscite")),
                      CDSet_Tarnovelle, QStringLiteral("_ExpOut")),
      CDSet_ExpRadio(QStringLiteral("CDSet_ExpRadio"), DatasetFields(QStringLiteral("CDSet_ExpRadio")),
                     CDSet_Tarnovelle, QStringLiteral("_ExpRadio")),
      CDSet_ExpGSM(QStringLiteral("CDSet_ExpGSM"), DatasetFields(QStringLiteral("CDSet_ExpGSM")),
                   CDSet_Tarnovelle, QStringLiteral("_ExpGSM")),
      CDSet_ExpIP(QStringLiteral("CDSet_ExpIP"), DatasetFields(QStringLiteral("CDSet_ExpIP")),
                  CDSet_Tarnovelle, QStringLiteral("_ExpIP")),
      CDSet_DeviceRadio(QStringLiteral("CDSet_DeviceRadio"),
                        DatasetFields(QStringLiteral("CDSet_DeviceRadio")), CDSet_Tarnovelle,
                        QStringLiteral("_RadioDevice")),
      CDSet_ZoneRadio(QStringLiteral("CDSet_ZoneRadio"), DatasetFields(QStringLiteral("CDSet_ZoneRadio")),
                      CDSet_Tarnovelle, QStringLiteral("_ZoneRadio")),
      CDSet_DeviceRadio560(QStringLiteral("CDSet_DeviceRadio560"),
                           DatasetFields(QStringLiteral("CDSet_DeviceRadio560")), CDSet_Tarnovelle,
                           QStringLiteral("_RadioDevice560")),
      CDSet_Scenary(QStringLiteral("CDSet_Scenary"), DatasetFields(QStringLiteral("CDSet_Scenary")),
                    CDSet_DeviceRadio560, QStringLiteral("_Keyboard_Scenary")),
      CDSet_Phone(QStringLiteral("CDSet_Phone"), DatasetFields(QStringLiteral("CDSet_Phone")),
                  CDSet_Tarnovelle, QStringLiteral("_Phone")),
      CDSet_ContactID(QStringLiteral("CDSet_ContactID"), DatasetFields(QStringLiteral("CDSet_ContactID")),
                      CDSet_Tarnovelle, QStringLiteral("_ContactID")),
      CDSet_ContactID_Eventi(QStringLiteral("CDSet_ContactID_Eventi"),
                             DatasetFields(QStringLiteral("CDSet_ContactID_Eventi")), CDSet_Tarnovelle,
                             QStringLiteral("_ContactID_Event")),
      CDSet_Eventi_Sistema(QStringLiteral("CDSet_Eventi_Sistema"),
                           DatasetFields(QStringLiteral("CDSet_Eventi_Sistema")), CDSet_Tarnovelle,
                           QStringLiteral("_EventiSistema")),
      CDSet_FPT(QStringLiteral("CDSet_FPT"), DatasetFields(QStringLiteral("CDSet_FPT")), CDSet_Tarnovelle,
                QStringLiteral("_FPT")),
      CDSet_Messaggi(QStringLiteral("CDSet_Messaggi"), DatasetFields(QStringLiteral("CDSet_Messaggi")),
                     CDSet_Tarnovelle, QStringLiteral("_Messaggi")),
      CDSet_Time_Day(QStringLiteral("CDSet_Time_Day"), DatasetFields(QStringLiteral("CDSet_Time_Day")),
                     CDSet_Tarnovelle, QStringLiteral("_TimeDay")),
      CDSet_Time_Timers(QStringLiteral("CDSet_Time_Timers"),
                        DatasetFields(QStringLiteral("CDSet_Time_Timers")), CDSet_Time_Day,
                        QStringLiteral("_TTimers")),
      CDSet_Time_Uscite(QStringLiteral("CDSet_Time_Uscite"),
                        DatasetFields(QStringLiteral("CDSet_Time_Uscite")), CDSet_Time_Timers,
                        QStringLiteral("_TUscite")),
      CDSet_Time_Parziali(QStringLiteral("CDSet_Time_Parziali"),
                          DatasetFields(QStringLiteral("CDSet_Time_Parziali")), CDSet_Time_Timers,
                          QStringLiteral("_TParziali")),
      CDSet_Time_Utenti(QStringLiteral("CDSet_Time_Utenti"),
                        DatasetFields(QStringLiteral("CDSet_Time_Utenti")), CDSet_Time_Timers,
                        QStringLiteral("_TUtenti")),
      CDSet_Time_Esclusione_Data(QStringLiteral("CDSet_Time_Esclusione_Data"),
                                 DatasetFields(QStringLiteral("CDSet_Time_Esclusione_Data")),
                                 CDSet_Tarnovelle, QStringLiteral("_Time_EscData")),
      CDSet_Timer(QStringLiteral("CDSet_Timer"), DatasetFields(QStringLiteral("CDSet_Timer")),
                  CDSet_Tarnovelle, QStringLiteral("_Timer")),
      CDSet_TimerProg(QStringLiteral("CDSet_TimerProg"), DatasetFields(QStringLiteral("CDSet_TimerProg")),
                      CDSet_Tarnovelle, QStringLiteral("_TimerProg")),
      CDSet_ParVari(QStringLiteral("CDSet_ParVari"), DatasetFields(QStringLiteral("CDSet_ParVari")),
                    CDSet_Tarnovelle, QStringLiteral("_ParametriVari")),
      CDSet_Log(QStringLiteral("CDSet_Log"), DatasetFields(QStringLiteral("CDSet_Log")), CDSet_Tarnovelle,
                QStringLiteral("_Eventi")),
      DataSource_Tarnovelle(QStringLiteral("DataSource_Tarnovelle"), &CDSet_Tarnovelle),
      DataSource_Ingressi(QStringLiteral("DataSource_Ingressi"), &CDSet_Ingressi),
      DataSource_Adattamento(QStringLiteral("DataSource_Adattamento"), &CDSet_Adattamento),
      DataSource_Uscite(QStringLiteral("DataSource_Uscite"), &CDSet_Uscite),
      DataSource_InLink(QStringLiteral("DataSource_InLink"), &CDSet_InLink),
      DataSource_UserLink(QStringLiteral("DataSource_UserLink"), &CDSet_UserLink),
      DataSource_Utenti(QStringLiteral("DataSource_Utenti"), &CDSet_Utenti),
      DataSource_Parziali(QStringLiteral("DataSource_Parziali"), &CDSet_Parziali),
      DataSource_Zone(QStringLiteral("DataSource_Zone"), &CDSet_Zone),
      DataSource_Group(QStringLiteral("DataSource_Group"), &CDSet_Group),
      DataSource_Partial(QStringLiteral("DataSource_Partial"), &CDSet_Partial),
      DataSource_Programmi(QStringLiteral("DataSource_Programmi"), &CDSet_Programmi),
      DataSource_Tastiere(QStringLiteral("DataSource_Tastiere"), &CDSet_Tastiere),
      DataSource_Prese(QStringLiteral("DataSource_Prese"), &CDSet_Prese),
      DataSource_Leds(QStringLiteral("DataSource_Leds"), &CDSet_Leds),
      DataSource_ExpIngressi(QStringLiteral("DataSource_ExpIngressi"), &CDSet_ExpIngressi),
      DataSource_ExpUscite(QStringLiteral("DataSource_ExpUscite"), &CDSet_ExpUscite),
      DataSource_ExpRadio(QStringLiteral("DataSource_ExpRadio"), &CDSet_ExpRadio),
      DataSource_ExpGSM(QStringLiteral("DataSource_ExpGSM"), &CDSet_ExpGSM),
      DataSource_ExpIP(QStringLiteral("DataSource_ExpIP"), &CDSet_ExpIP),
      DataSource_RadioDevice(QStringLiteral("DataSource_RadioDevice"), &CDSet_DeviceRadio),
      DataSource_ZoneRadio(QStringLiteral("DataSource_ZoneRadio"), &CDSet_ZoneRadio),
      DataSource_RadioDevice560(QStringLiteral("DataSource_RadioDevice560"), &CDSet_DeviceRadio560),
      DataSource_Scenary(QStringLiteral("DataSource_Scenary"), &CDSet_Scenary),
      DataSource_Phone(QStringLiteral("DataSource_Phone"), &CDSet_Phone),
      DataSource_ContactID(QStringLiteral("DataSource_ContactID"), &CDSet_ContactID),
      DataSource_ContactID_Eventi(QStringLiteral("DataSource_ContactID_Eventi"), &CDSet_ContactID_Eventi),
      DataSource_Eventi_Sistema(QStringLiteral("DataSource_Eventi_Sistema"), &CDSet_Eventi_Sistema),
      DataSource_FPT(QStringLiteral("DataSource_FPT"), &CDSet_FPT),
      DataSource_Messaggi(QStringLiteral("DataSource_Messaggi"), &CDSet_Messaggi),
      DataSource_Time_Day(QStringLiteral("DataSource_Time_Day"), &CDSet_Time_Day),
      DataSource_Time_Timers(QStringLiteral("DataSource_Time_Timers"), &CDSet_Time_Timers),
      DataSource_Time_Uscite(QStringLiteral("DataSource_Time_Uscite"), &CDSet_Time_Uscite),
      DataSource_Time_Parziali(QStringLiteral("DataSource_Time_Parziali"), &CDSet_Time_Parziali),
      DataSource_Time_Utenti(QStringLiteral("DataSource_Time_Utenti"), &CDSet_Time_Utenti),
      DataSource_Time_Esclusione_Data(QStringLiteral("DataSource_Time_Esclusione_Data"),
                                      &CDSet_Time_Esclusione_Data),
      DataSource_ParVari(QStringLiteral("DataSource_ParVari"), &CDSet_ParVari),
      DataSource_Log(QStringLiteral("DataSource_Log"), &CDSet_Log)
{
    // The log is the one dataset whose order is set here. It is done ahead of openAll, so the
    // order already holds when the log is first opened.
    CDSet_Log.setIndexFieldNames(QStringLiteral("_DataOra1"));
    // The name indexes are empty until this call, and a lookup by name before it would give
    // nullptr for every name.
    registerComponents();
    // Caps and change rules are bound while the root has not yet been opened, so they are in place
    // before the module is handed to its creator.
    bindInsertCaps();
    bindRules();
    // Opening comes last because it makes the tree usable: order, indexes and handlers are settled
    // by then. An exception from here leaves no TDM behind, and the members already built are
    // destroyed without the destructor body running.
    openAll();
}

// The members are destroyed after this body, in reverse order of declaration: the data sources go
// before the datasets they point to, and details go before their masters.
TDM::~TDM()
{
    // Only the module that DM points to clears it. When a second module is built and destroyed
    // while DM holds the first, DM keeps pointing to the first.
    if (DM == this) DM = nullptr;
}

// Fills the lists and then derives the three hashes from them, so a component missing from a list
// cannot be found by name either. A new dataset or data source member therefore needs an entry
// here as well as its initializer. The stored pointers are addresses of members, valid exactly as
// long as this object, which is one reason a TDM must not be copied.
void TDM::registerComponents()
{
    // This is the order dataSets() hands out: 40 entries, with each master ahead of its details.
    // Code that walks the list can count on having met CDSet_Time_Day before CDSet_Time_Timers,
    // and that before its three link tables. Keep it in step with the declarations when a dataset
    // is added.
    m_dataSets = {
        &CDSet_Tarnovelle,
        &CDSet_Ingressi,
        &CDSet_Adattamento,
        &CDSet_Uscite,
        &CDSet_InLink,
        &CDSet_UserLink,
        &CDSet_Utenti,
        &CDSet_Parziali,
        &CDSet_Zone,
        &CDSet_Group,
        &CDSet_Partial,
        &CDSet_Programmi,
        &CDSet_Tastiere,
        &CDSet_Prese,
        &CDSet_Leds,
        &CDSet_ExpIngressi,
        &CDSet_ExpUscite,
        &CDSet_ExpRadio,
        &CDSet_ExpGSM,
        &CDSet_ExpIP,
        &CDSet_DeviceRadio,
        &CDSet_ZoneRadio,
        &CDSet_DeviceRadio560,
        &CDSet_Scenary,
        &CDSet_Phone,
        &CDSet_ContactID,
        &CDSet_ContactID_Eventi,
        &CDSet_Eventi_Sistema,
        &CDSet_FPT,
        &CDSet_Messaggi,
        &CDSet_Time_Day,
        &CDSet_Time_Timers,
        &CDSet_Time_Uscite,
        &CDSet_Time_Parziali,
        &CDSet_Time_Utenti,
        &CDSet_Time_Esclusione_Data,
        &CDSet_Timer,
        &CDSet_TimerProg,
        &CDSet_ParVari,
        &CDSet_Log,
    };
    // Follows the order of the datasets but has 38 entries, because CDSet_Timer and
    // CDSet_TimerProg have no data source. The two lists must not be walked by a common index:
    // from CDSet_ParVari on, positions differ by two. Names do not always match either, as
    // DataSource_RadioDevice serves CDSet_DeviceRadio.
    m_dataSources = {
        &DataSource_Tarnovelle,
        &DataSource_Ingressi,
        &DataSource_Adattamento,
        &DataSource_Uscite,
        &DataSource_InLink,
        &DataSource_UserLink,
        &DataSource_Utenti,
        &DataSource_Parziali,
        &DataSource_Zone,
        &DataSource_Group,
        &DataSource_Partial,
        &DataSource_Programmi,
        &DataSource_Tastiere,
        &DataSource_Prese,
        &DataSource_Leds,
        &DataSource_ExpIngressi,
        &DataSource_ExpUscite,
        &DataSource_ExpRadio,
        &DataSource_ExpGSM,
        &DataSource_ExpIP,
        &DataSource_RadioDevice,
        &DataSource_ZoneRadio,
        &DataSource_RadioDevice560,
        &DataSource_Scenary,
        &DataSource_Phone,
        &DataSource_ContactID,
        &DataSource_ContactID_Eventi,
        &DataSource_Eventi_Sistema,
        &DataSource_FPT,
        &DataSource_Messaggi,
        &DataSource_Time_Day,
        &DataSource_Time_Timers,
        &DataSource_Time_Uscite,
        &DataSource_Time_Parziali,
        &DataSource_Time_Utenti,
        &DataSource_Time_Esclusione_Data,
        &DataSource_ParVari,
        &DataSource_Log,
    };
    // One pass fills both the dataset index and the field index, using the names the components
    // themselves report, so no name has to be spelled again here.
    for (ds::Dataset *d : m_dataSets) {
        // QHash::insert replaces the value of an existing key, so two datasets with one name would
        // leave only the later one reachable. Names must be unique across the module, and the same
        // goes for the fields and data sources below.
        m_dataSetByName.insert(d->name(), d);
        // Fields are keyed by the object name from their definition, not by the bare field name.
        // The prefix keeps tables apart: a _Nome field exists for zones, users and outputs, but
        // CDSet_Uscite_Nome names one of them. The address of the field is stored, so the index
        // relies on a dataset keeping its field objects in place while it lives.
        for (int i = 0; i < d->fieldCount(); ++i)
            m_fieldByObjectName.insert(d->fieldDef(i).objectName, &d->field(i));
    }
    // The data sources have a hash of their own, so a name is looked up among components of one
    // kind and the result needs no cast.
    for (ds::DataSource *s : m_dataSources)
        m_dataSourceByName.insert(s->name(), s);
}

void TDM::openAll()
{
    // One call is enough, as the nested datasets were tied to their masters in the constructor and
    // follow the root.
    CDSet_Tarnovelle.open();
}

// The hash compares names exactly, including case. An unknown name is no error here: the caller
// gets nullptr and must test it before use.
ds::Dataset *TDM::dataSetByName(const QString &name) const
{
    return m_dataSetByName.value(name, nullptr);
}

// Takes the name of the data source, not of its dataset: CDSet_Log finds nothing here,
// DataSource_Log does.
ds::DataSource *TDM::dataSourceByName(const QString &name) const
{
    return m_dataSourceByName.value(name, nullptr);
}

// The pointer belongs to the field and not to a row, so a caller may keep it while the cursor
// moves. What it reads is the row on which the module's own cursor stands at that moment.
ds::Field *TDM::fieldObject(const QString &objectName) const
{
    return m_fieldByObjectName.value(objectName, nullptr);
}

// The model name is read from the current record at each call and nothing is cached, so the answer
// changes as soon as the cursor stands on an installation of another model.
int TDM::GetSystemType() const
{
    return SystemTypeOf(CDSet_Tarnovelle.value(QStringLiteral("_TipoCentrale")).toString());
}

// Needs no installation and no module, so a model can be checked before a record for it exists.
// Both overloads use the same mapping, so equal names give equal indexes.
int TDM::GetSystemType(const QString &modelName)
{
    return SystemTypeOf(modelName);
}

// Being static, this changes no member of a module: the selected column is shared by all modules
// of the program. Index 0 leaves the previous selection in force, so after 3 and then 0 the
// capacities are still those of model 3.
void TDM::SelectSystem(int modelIndex)
{
    SelectCapacities(modelIndex);
}
