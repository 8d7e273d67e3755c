// The data module: the configuration tree of every installation as 40 datasets.
//
// CDSet_Tarnovelle holds one record per installation; the 39 nested datasets always show the rows of
// their master's current record, up to four levels deep (installation, day, timer, timer link).
// Every dataset is ordered by _ID, the event log CDSet_Log by _DataOra1. Controls bind through the
// DataSource_... members; handlers that serve several controls find datasets, data sources and field
// objects by component name.
//
// TDM is headless (no widget) and cheap to build: a test simply constructs one. The program's single
// instance is DM, set by whoever creates the module.
//
//   TDM dm;  DM = &dm;
//   dm.AddDataSet(PanelModelLT560);                 // a new installation, current and posted
//   dm.CDSet_Ingressi.first();                      // its zones
//   dm.fieldObject("CDSet_Uscite_Nome")->asString();
//
// Store behaviour bound at construction: insert caps of 24 datasets (a row beyond the cap is refused
// silently, except while the store fills a new installation; canInsert asks first), delete cascades
// of 6 datasets, and the change rules of the fields listed below. Messages and the link's state go through
// StoreHooks (storehooks.h).
#pragma once

#include "dataset/dataset.h"
#include "store/storehooks.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The structure of the tree: every dataset with its master, its link field (the nested-table field
// of the master) and its data source (empty for the two datasets without one), in tree order.
struct DatasetInfo
{
    QString name;
    QString master;     // empty for the root
    QString linkField;  // empty for the root
    QString dataSource; // empty when the dataset has no data source
};
const std::vector<DatasetInfo> &DatasetTree();

// The field definitions of a dataset, in stored order (raises ds::DatasetError for an unknown name).
std::vector<ds::FieldDef> DatasetFields(const QString &datasetName);

class FactoryDefaults;

class TDM
{
  public:
    TDM();
    ~TDM();
    TDM(const TDM &) = delete;
    TDM &operator=(const TDM &) = delete;

    // ---- Datasets, masters before their details (declaration order is construction order).
    ds::Dataset CDSet_Tarnovelle;
    ds::Dataset CDSet_Ingressi;
    ds::Dataset CDSet_Adattamento;
    ds::Dataset CDSet_Uscite;
    ds::Dataset CDSet_InLink;
    ds::Dataset CDSet_UserLink;
    ds::Dataset CDSet_Utenti;
    ds::Dataset CDSet_Parziali;
    ds::Dataset CDSet_Zone;
    ds::Dataset CDSet_Group;
    ds::Dataset CDSet_Partial;
    ds::Dataset CDSet_Programmi;
    ds::Dataset CDSet_Tastiere;
    ds::Dataset CDSet_Prese;
    ds::Dataset CDSet_Leds;
    ds::Dataset CDSet_ExpIngressi;
    ds::Dataset CDSet_ExpUscite;
    ds::Dataset CDSet_ExpRadio;
    ds::Dataset CDSet_ExpGSM;
    ds::Dataset CDSet_ExpIP;
    ds::Dataset CDSet_DeviceRadio;
    ds::Dataset CDSet_ZoneRadio;
    ds::Dataset CDSet_DeviceRadio560;
    ds::Dataset CDSet_Scenary;
    ds::Dataset CDSet_Phone;
    ds::Dataset CDSet_ContactID;
    ds::Dataset CDSet_ContactID_Eventi;
    ds::Dataset CDSet_Eventi_Sistema;
    ds::Dataset CDSet_FPT;
    ds::Dataset CDSet_Messaggi;
    ds::Dataset CDSet_Time_Day;
    ds::Dataset CDSet_Time_Timers;
    ds::Dataset CDSet_Time_Uscite;
    ds::Dataset CDSet_Time_Parziali;
    ds::Dataset CDSet_Time_Utenti;
    ds::Dataset CDSet_Time_Esclusione_Data;
    ds::Dataset CDSet_Timer;
    ds::Dataset CDSet_TimerProg;
    ds::Dataset CDSet_ParVari;
    ds::Dataset CDSet_Log;

    // ---- Data sources (CDSet_Timer and CDSet_TimerProg have none).
    ds::DataSource DataSource_Tarnovelle;
    ds::DataSource DataSource_Ingressi;
    ds::DataSource DataSource_Adattamento;
    ds::DataSource DataSource_Uscite;
    ds::DataSource DataSource_InLink;
    ds::DataSource DataSource_UserLink;
    ds::DataSource DataSource_Utenti;
    ds::DataSource DataSource_Parziali;
    ds::DataSource DataSource_Zone;
    ds::DataSource DataSource_Group;
    ds::DataSource DataSource_Partial;
    ds::DataSource DataSource_Programmi;
    ds::DataSource DataSource_Tastiere;
    ds::DataSource DataSource_Prese;
    ds::DataSource DataSource_Leds;
    ds::DataSource DataSource_ExpIngressi;
    ds::DataSource DataSource_ExpUscite;
    ds::DataSource DataSource_ExpRadio;
    ds::DataSource DataSource_ExpGSM;
    ds::DataSource DataSource_ExpIP;
    ds::DataSource DataSource_RadioDevice;
    ds::DataSource DataSource_ZoneRadio;
    ds::DataSource DataSource_RadioDevice560;
    ds::DataSource DataSource_Scenary;
    ds::DataSource DataSource_Phone;
    ds::DataSource DataSource_ContactID;
    ds::DataSource DataSource_ContactID_Eventi;
    ds::DataSource DataSource_Eventi_Sistema;
    ds::DataSource DataSource_FPT;
    ds::DataSource DataSource_Messaggi;
    ds::DataSource DataSource_Time_Day;
    ds::DataSource DataSource_Time_Timers;
    ds::DataSource DataSource_Time_Uscite;
    ds::DataSource DataSource_Time_Parziali;
    ds::DataSource DataSource_Time_Utenti;
    ds::DataSource DataSource_Time_Esclusione_Data;
    ds::DataSource DataSource_ParVari;
    ds::DataSource DataSource_Log;

    // ---- Lookups by component name (exact names; nullptr when unknown).
    ds::Dataset *dataSetByName(const QString &name) const;
    ds::DataSource *dataSourceByName(const QString &name) const;
    // A field object ("CDSet_Uscite_Nome", "CDSet_Tarnovelle_DeviceRadio"): the field of the
    // module's own cursor of that dataset.
    ds::Field *fieldObject(const QString &objectName) const;
    const std::vector<ds::Dataset *> &dataSets() const { return m_dataSets; } // tree order
    const std::vector<ds::DataSource *> &dataSources() const { return m_dataSources; }

    // Opens the root and with it every nested dataset (the constructor does it once).
    void openAll();

    // ---- Panel model and capacities
    // Model index 0..8 of the current installation's _TipoCentrale (exact comparison).
    int GetSystemType() const;
    static int GetSystemType(const QString &modelName);
    // Sets the 29 capacities to the column of modelIndex; an index outside 1..8 changes nothing.
    static void SelectSystem(int modelIndex);

    // ---- New installation
    // Appends an installation of model TipoCentrale (0..8) with every default row of a fresh panel;
    // afterwards it is the current, posted record and the main nested tables stand on their first
    // rows. The capacities are those of the model from then on (model 0 keeps the previous ones).
    void AddDataSet(int TipoCentrale);
    // Writes the default options into the current record of CDSet_DeviceRadio560, which must be in
    // insert or edit state; neither opens nor posts it.
    void DefaultOpzioniRadio560();
    // The shipped codes and secrets of a new installation (not owned). Without one, the factory
    // defaults file of the program directory is read when the first installation is created.
    void setFactoryDefaults(const FactoryDefaults *defaults) { m_defaults = defaults; }
    // The factory defaults in use (the ones set above, else the program directory's file).
    const FactoryDefaults &factoryDefaults();

    // ---- Insert caps (24 datasets) and delete cascades (6 datasets)
    // The before-insert handler: false refuses the new row silently. Rows the store creates while it
    // fills a new installation are never refused.
    bool BeforeInsert(ds::Dataset &dataSet);
    // Whether a row may be begun in dataSet now (a grid asks before it opens a new row). False also
    // when a nested dataset's master has no current record.
    bool canInsert(const ds::Dataset &dataSet) const;
    // The row cap of a dataset for the current model; nothing for a table without a cap.
    static std::optional<int> insertCap(const QString &dataSetName);

    void CDSet_UsciteBeforeDelete(ds::Dataset &dataSet);
    void CDSet_ParzialiBeforeDelete(ds::Dataset &dataSet);
    void CDSet_GroupBeforeDelete(ds::Dataset &dataSet);
    void CDSet_PreseBeforeDelete(ds::Dataset &dataSet);
    void CDSet_Time_DayBeforeDelete(ds::Dataset &dataSet);
    void CDSet_Time_TimersBeforeDelete(ds::Dataset &dataSet);

    // Deletes the current installation with every row of its tables; the cursor moves to the
    // neighbouring installation, if any. Does nothing when the catalogue is empty.
    void DeleteMasterRecord();

    // ---- Change rules, bound to their fields. The argument is the changed field, whose dataset's
    // current row is the one that changed.
    void CDSet_Ingressi_NomeChange(ds::Field &sender);             // _Nome, _Msg1.._Msg5 of zones
    void CDSet_Ingressi_TipoIngressoChange(ds::Field &sender);     // _TipoIngresso of zones
    void CDSet_Messaggi_MessaggioChange(ds::Field &sender);        // _Messaggio of messages
    void CDSet_ExpIngressi_EnableChange(ds::Field &sender);        // _Enable of zone expansions
    void CDSet_Time_Esclusione_Data_DataChange(ds::Field &sender); // _Data1, _Data2 of periods
    void CDSet_Time_Timers_OraChange(ds::Field &sender);           // _Ora of timers
    void CDSet_Uscite_PulseChange(ds::Field &sender);              // _PulseDuration, _PulseDelay
    void CDSet_Uscite_FunzioneUscitaChange(ds::Field &sender);     // _FunzioneUscita of outputs
    void CDSet_Utenti_CodiceChange(ds::Field &sender);             // _Codice of users
    void CDSet_Utenti_NomeChange(ds::Field &sender);               // _Nome of users
    // Unlinks a zone from every radio device of the panel series (inputs 1..5).
    void AggiornaListaIngressi_nella_tabella_CDSet_ZoneRadio(int zoneId);

    // ---- Hooks towards the windows and the link (not owned; nullptr: no messages, never busy).
    void setHooks(StoreHooks *hooks) { m_hooks = hooks; }
    StoreHooks *hooks() const { return m_hooks; }

  private:
    void registerComponents();
    void bindInsertCaps();
    void bindRules();
    void deleteAllRows(ds::Dataset &dataSet);

    StoreHooks *m_hooks = nullptr;
    const FactoryDefaults *m_defaults = nullptr;
    std::unique_ptr<FactoryDefaults> m_ownDefaults;
    int m_filling = 0; // > 0 while the store fills a new installation
    std::vector<ds::Field *> m_radioOptionFields;
    std::vector<ds::Dataset *> m_dataSets;
    std::vector<ds::DataSource *> m_dataSources;
    QHash<QString, ds::Dataset *> m_dataSetByName;
    QHash<QString, ds::DataSource *> m_dataSourceByName;
    QHash<QString, ds::Field *> m_fieldByObjectName;
};

// The program's data module; set by whoever creates it (the program or a test).
extern TDM *DM;
