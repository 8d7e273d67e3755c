// A new installation: the rows of every table for the model, the literal defaults of each table, the
// values the change rules leave behind during the fill, and the shipped codes as settings.
#include "dataset/rows.h"
#include "platform/localeinfo.h"
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"
#include "store/picklists.h"
#include "store/texttables.h"
#include "storetestutil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <map>

namespace {

using Values = std::vector<std::pair<const char *, QVariant>>;
// An invalid QVariant, used in the lists for a field that was never given a value. It differs from
// QString(), which is a valid, empty text: _Nome of an output is expected as QString(), _Tel of a
// phone as Null.
const QVariant Null;

// Fixture for the fill of a new installation. A test calls AddDataSet and then compares rows with
// lists of field names and values. expectValues checks the row the cursor stands on;
// expectEveryRow walks a table and calls it for each row. Nested tables show the rows under their
// current master row, so a test moves the master first and then checks the detail.
class NewInstallation : public PanelSeparatorsTest
{
  protected:
    // The hooks are attached before a test calls AddDataSet, so warnings and invalidations raised
    // during the fill are recorded from its first row on.
    void SetUp() override
    {
        PanelSeparatorsTest::SetUp();
        dm.setHooks(&hooks);
    }

    // Checks the given fields of the current row of d.
    static void expectValues(ds::Dataset &d, const Values &values)
    {
        for (const auto &[field, want] : values) {
            const QVariant got = d.fieldByName(QString::fromLatin1(field)).value();
            // Null demands that the field has no value at all. A stored 0, false or empty text is
            // a value and fails here, which keeps "written as false" and "never written" apart.
            if (!want.isValid())
                EXPECT_FALSE(got.isValid())
                    << d.name().toStdString() << "." << field << " = " << got.toString().toStdString();
            else
                EXPECT_EQ(got, want) << d.name().toStdString() << "." << field << " record " << d.recNo();
        }
    }
    // Checks the fields of every row of d; `perRow` adds the fields that depend on the record number.
    static void expectEveryRow(ds::Dataset &d, const Values &same,
                               const std::function<Values(int)> &perRow = {})
    {
        // Counts the rows and doubles as the expected _ID, which must run 1, 2, 3 and so on in
        // cursor order. Tables that number from 0 need a loop of their own. An empty table passes
        // without a check, so the row counts are tested separately.
        int i = 0;
        for (d.first(); !d.eof(); d.next()) {
            ++i;
            EXPECT_EQ(d.fieldByName(QStringLiteral("_ID")).asInteger(), i) << d.name().toStdString();
            expectValues(d, same);
            // An empty std::function converts to false, so callers whose rows are all alike can
            // leave perRow out.
            if (perRow) expectValues(d, perRow(i));
        }
        // The cursor goes back to the first row, as the loop ends past the last one and nested
        // tables follow their master's cursor.
        d.first();
    }
};

TEST_F(NewInstallation, LT560RowsOfEveryTable)
{
    dm.AddDataSet(PanelModelLT560);
    // The sum of the table below. Most of it is timer links: 28 timers x (64 users + 4 partitions
    // + 14 outputs) = 2296 of the 3166 rows.
    EXPECT_EQ(StoredRowsInTree(dm), 3166);
    std::map<QString, int> perTable = StoredRowsPerTable(dm);

    // Stored rows under all masters together, not the rows visible at one cursor position. Nested
    // tables are therefore products: 4 sockets x 4 = 16 in CDSet_Leds, 4 x 2 = 8 in CDSet_Zone, 4
    // x 4 = 16 in CDSet_Partial, 8 keypad slots x 4 = 32 in CDSet_Scenary. CDSet_ContactID_Eventi
    // is 28 named events + 64 zones = 92.
    const std::map<QString, int> expected{
        {"CDSet_Tarnovelle", 1},
        {"CDSet_Ingressi", 64},
        {"CDSet_Uscite", 14},
        {"CDSet_Utenti", 64},
        {"CDSet_Phone", 8},
        {"CDSet_ExpIngressi", 1},
        {"CDSet_ExpUscite", 4},
        {"CDSet_ExpRadio", 1},
        {"CDSet_ExpGSM", 1},
        {"CDSet_ExpIP", 1},
        {"CDSet_Tastiere", 3},
        {"CDSet_Prese", 4},
        {"CDSet_Leds", 16},
        {"CDSet_Parziali", 4},
        {"CDSet_Zone", 8},
        {"CDSet_Programmi", 4},
        {"CDSet_Group", 4},
        {"CDSet_Partial", 16},
        {"CDSet_ParVari", 1},
        {"CDSet_Timer", 1},
        {"CDSet_TimerProg", 1},
        {"CDSet_ZoneRadio", 65},
        {"CDSet_DeviceRadio560", 120},
        {"CDSet_Scenary", 32},
        {"CDSet_DeviceRadio", 64},
        {"CDSet_ContactID", 8},
        {"CDSet_ContactID_Eventi", 92},
        {"CDSet_Time_Day", 7},
        {"CDSet_Time_Timers", 28},
        {"CDSet_Time_Utenti", 28 * 64},
        {"CDSet_Time_Parziali", 28 * 4},
        {"CDSet_Time_Uscite", 28 * 14},
        {"CDSet_Time_Esclusione_Data", 8},
        {"CDSet_Eventi_Sistema", 23},
        {"CDSet_FPT", 15},
        {"CDSet_Messaggi", 187},
    };
    // The loop goes over the module's tables and not over the list, so a table that is not listed,
    // such as CDSet_Log, must be empty. A new table that the fill writes to has to be added above.
    for (ds::Dataset *d : dm.dataSets()) {
        const auto it = expected.find(d->name());
        // operator[] gives 0 for a name that the count does not contain, which is why perTable is
        // not const.
        EXPECT_EQ(perTable[d->name()], it == expected.end() ? 0 : it->second) << d->name().toStdString();
    }
    // Nested counts per master row.
    for (dm.CDSet_Prese.first(); !dm.CDSet_Prese.eof(); dm.CDSet_Prese.next())
        EXPECT_EQ(dm.CDSet_Leds.recordCount(), 4);
    // recordCount of a nested table counts the rows under the current master row. The totals above
    // could be right with rows hung under the wrong master; this walk shows that they are spread
    // evenly.
    for (dm.CDSet_Parziali.first(); !dm.CDSet_Parziali.eof(); dm.CDSet_Parziali.next())
        EXPECT_EQ(dm.CDSet_Zone.recordCount(), 2);
    for (dm.CDSet_Group.first(); !dm.CDSet_Group.eof(); dm.CDSet_Group.next())
        EXPECT_EQ(dm.CDSet_Partial.recordCount(), 4);
    // Two levels of nesting: moving the day changes the timers, moving the timer changes its three
    // link tables. 7 days x 4 timers give the 28 timers counted above.
    for (dm.CDSet_Time_Day.first(); !dm.CDSet_Time_Day.eof(); dm.CDSet_Time_Day.next()) {
        EXPECT_EQ(dm.CDSet_Time_Timers.recordCount(), 4);
        for (dm.CDSet_Time_Timers.first(); !dm.CDSet_Time_Timers.eof(); dm.CDSet_Time_Timers.next()) {
            EXPECT_EQ(dm.CDSet_Time_Utenti.recordCount(), 64);
            EXPECT_EQ(dm.CDSet_Time_Parziali.recordCount(), 4);
            EXPECT_EQ(dm.CDSet_Time_Uscite.recordCount(), 14);
        }
    }
}

TEST_F(NewInstallation, InstallationRecordDefaults)
{
    dm.AddDataSet(PanelModelLT560);
    ds::Dataset &t = dm.CDSet_Tarnovelle;
    // Browse shows that the fill has posted the record and left no insert or edit pending.
    EXPECT_EQ(t.state(), ds::DatasetState::Browse);
    EXPECT_EQ(t.recordCount(), 1);
    // The values are typed as the fields hold them: _PSTN_CallDelay is the text "0", while
    // _PSTN_SkypSegretery is the number 0. The Null entries at the end make sure that the fill
    // leaves those fields alone.
    expectValues(t, {
                        {"_ID", 1},
                        {"_NomeCliente", QStringLiteral("Unamed")},
                        {"_PswTeleGestione", QStringLiteral("305916")},
                        {"_PswInstallatore", QStringLiteral("528374")},
                        {"_PswReset", QStringLiteral("461730")},
                        {"_TipoCentrale", QStringLiteral("MODEL LT560")},
                        {"_IDCentrale", 8},
                        {"_PSTN_Notify", true},
                        {"_PSTN_DialtoneControl", true},
                        {"_PSTN_LineControl", true},
                        {"_PSTN_CtrlRingB", true},
                        {"_PSTN_VoicePriority", QStringLiteral("Solo PSTN")},
                        {"_PSTN_ContactIdPriority", QStringLiteral("Solo PSTN")},
                        {"_PSTN_PauseRingB", QStringLiteral("4,5 Sec.")},
                        {"_PSTN_SkypSegretery", 0},
                        {"_PSTN_CallDelay", QStringLiteral("0")},
                        {"_Timer_TempoPreavviso", 0},
                        {"_PSTN_AmpDTMF", 50},
                        {"_ContactID_IDImp1", QStringLiteral("8052")},
                        {"_ContactID_IDImp2", QStringLiteral("8052")},
                        {"_ContactID_IDImp3", QStringLiteral("8052")},
                        {"_ContactID_IDImp4", QStringLiteral("8052")},
                        {"_ContactID_IDImp5", QStringLiteral("8052")},
                        {"_ContactID_IDImp6", QStringLiteral("8052")},
                        {"_ContactID_IDImp7", QStringLiteral("8052")},
                        {"_ContactID_IDImp8", QStringLiteral("8052")},
                        {"_NET_Notify_Ins", false},
                        {"_Net_Notify_Utenti", false},
                        {"_Net_Notify_Allarmi", true},
                        {"_Net_DHCP", true},
                        {"_Net_LocalIPAddress", QStringLiteral("192.168.1.10")},
                        {"_Net_LocalSubAddress", QStringLiteral("255.255.255.0")},
                        {"_Net_LocalGwAddress", QStringLiteral("192.168.1.1")},
                        {"_Net_DNS1", QStringLiteral("192.168.1.1")},
                        {"_Net_DNS2", QStringLiteral("208.67.222.222")},
                        {"_Net_Cloud_Enable", false},
                        {"_Net_URL1", QStringLiteral("ws/central?centralID=")},
                        {"_Net_URL2", QStringLiteral("none")},
                        {"_Net_UserName", QStringLiteral("administrator")},
                        {"_Net_PSW", QStringLiteral("vexon")},
                        {"_Net_GPRS_Enable", false},
                        {"_Net_GPRS_APN", QStringLiteral("apn")},
                        {"_Net_GPRS_UserName", QStringLiteral("user name")},
                        {"_Net_GPRS_PSW", QStringLiteral("quilbert")},
                        {"_Net_Priority1", 1},
                        {"_Net_Priority2", 0},
                        {"_Net_Priority3", 0},
                        {"_Net_Priority4", 0},
                        {"_Net_GPRS_Session_Timeout", 60},
                        {"_Net_GPRS_Monitor_Timeout", 0},
                        {"_Net_ADEMCO_Codifica", 0},
                        {"_Net_GPRS_IP1Proto", 0},
                        {"_Net_GPRS_IP2Proto", 0},
                        // not set
                        {"_TempoUscita", Null},
                        {"_Versione", Null},
                        {"_NomeSistema", Null},
                        {"_Net_IDCode", Null},
                        {"_Net_URL3", Null},
                        {"_Net_Token", Null},
                    });
    // The cloud endpoint is a setting that stays empty until the installer gives a host.
    EXPECT_EQ(t.fieldByName(QStringLiteral("_Net_CloudName")).asString(), defaults->CloudName());
    // The model is read back from the installation that is current after the fill, which here is
    // the new one.
    EXPECT_EQ(dm.GetSystemType(), PanelModelLT560);
    // A capacity shared by the whole program, not a field of the installation. The fill for the
    // LT560 leaves it at 120, and a later fill can inherit it.
    EXPECT_EQ(NumDeviceRadio560, 120);
    // The fill runs through the same change rules as an editor's input, and with these defaults
    // none of them may raise a warning.
    EXPECT_TRUE(hooks.warnings.isEmpty());
}

TEST_F(NewInstallation, ZonesOutputsUsersAndPhoneBook)
{
    dm.AddDataSet(PanelModelLT560);
    // Of a numbered series the first and the last field stand for the rest, as with _Pz1 and _Pz8.
    // _Msg5 and _IMsg5 are Null because the defaults stop at the fourth message.
    expectEveryRow(dm.CDSet_Ingressi,
                   {
                       {"_Msg1", QStringLiteral("-")},
                       {"_Msg2", QStringLiteral("-")},
                       {"_Msg3", QStringLiteral("-")},
                       {"_Msg4", QStringLiteral("-")},
                       {"_Msg5", Null},
                       {"_IMsg1", 0},
                       {"_IMsg2", 0},
                       {"_IMsg3", 0},
                       {"_IMsg4", 0},
                       {"_IMsg5", Null},
                       {"_TipoNc", QStringLiteral("N.C.")},
                       {"_FuncIngresso", QStringLiteral("Silenciosa Coacción 24h")},
                       {"_TipoIngresso", QStringLiteral("No configurada")},
                       {"_TipoChiamataTel1", QStringLiteral("No configurdo")},
                       {"_TipoChiamataTel8", QStringLiteral("No configurdo")},
                       {"_TimeInIngresso", 30},
                       {"_AttSirIngresso", QStringLiteral("Todo")},
                       {"_ImpulsiIngresso", 1},
                       {"_CicliEsclusione", 3},
                       {"_InadZona", 0},
                       {"_Test", false},
                       {"_BuzzTast", false},
                       {"_AutoEx", false},
                       {"_EnablePzX", false},
                       {"_Pz1", false},
                       {"_Pz8", false},
                       {"_LinkUser", QStringLiteral("USUARIO N°1")},
                       {"_LinkUserID", 1},
                       {"_FPT_AllZona", QStringLiteral("00")},
                       {"_FPT_RipAllZona", QStringLiteral("00")},
                       {"_FPT_CodEscZona", QStringLiteral("00")},
                       {"_AssTel", Null},
                       {"_M1Key", Null},
                   },
                   [](int i) {
                       // A zone's name is its bare number, from "1" to "64".
                       return Values{{"_Nome", QString::number(i)}};
                   });
    // The empty _Nome is a written value, unlike the untouched _Msg5. The two pulse times are
    // texts built with the time separator, so their form depends on the locale settings in force
    // during the fill.
    expectEveryRow(dm.CDSet_Uscite,
                   {
                       {"_Nome", QString()},
                       {"_Msg1", QStringLiteral("-")},
                       {"_Msg4", QStringLiteral("-")},
                       {"_IMsg3", 0},
                       {"_Msg5", Null},
                       {"_FunzioneUscita", QStringLiteral("Salida deshabilitada")},
                       {"_CondFunzionamento", QStringLiteral("Solo cuando el sistem este desarmado")},
                       {"_AutoReset", false},
                       {"_Polarita", QStringLiteral("NORMAL")},
                       {"_PulseDuration", QStringLiteral("00:00:00")},
                       {"_PulseDelay", QStringLiteral("00:00:00")},
                       {"_AssociaTel1", false},
                       {"_AssociaTel7", false},
                       {"_AssociaTel8", false},
                       // written by the output function rule during the fill
                       {"_EnableAssociaTelx", false},
                   });
    // The two FPT codes are alike for all users; the rest depends on whether the row is the first
    // one.
    expectEveryRow(dm.CDSet_Utenti, {{"_FPT_Ins", QStringLiteral("00")}, {"_FPT_Dis", QStringLiteral("00")}},
                   [](int i) {
                       Values v{{"_Nome", QStringLiteral("USUARIO N°%1").arg(i)}};
                       if (i == 1) {
                           // The first user is the master and gets a working code. Partitions 1 to
                           // 4 are switched on and 5 to 8 are written as false, whereas the group
                           // flags stop at 4, so _Grp5 has no value.
                           v.insert(v.end(), {{"_Codice", QStringLiteral("842063")},
                                              {"_TipolUtenti", QStringLiteral("Master")},
                                              {"_Pz1", true},
                                              {"_Pz4", true},
                                              {"_Pz5", false},
                                              {"_Pz8", false},
                                              {"_Grp1", true},
                                              {"_Grp4", true},
                                              {"_Grp5", Null}});
                       } else {
                           // The other users get dashes as their code, and their partition and
                           // group flags are not written at all: Null, not false.
                           v.insert(v.end(), {{"_Codice", QStringLiteral("------")},
                                              {"_TipolUtenti", QStringLiteral("No Configurado")},
                                              {"_Pz1", Null},
                                              {"_Grp1", Null}});
                       }
                       return v;
                   });
    // Fixes the last row by a literal name. expectEveryRow would accept a shorter table, but then
    // the last name would not end in 64.
    dm.CDSet_Utenti.last();
    EXPECT_EQ(dm.CDSet_Utenti.fieldByName(QStringLiteral("_Nome")).asString(),
              QStringLiteral("USUARIO N°64"));
    // _Ev1 to _Ev8 are filled with the text for "not configured", while _Ev9 to _Ev16 and the
    // number itself stay without a value.
    expectEveryRow(dm.CDSet_Phone,
                   {{"_Ev1", QStringLiteral("No configurdo")},
                    {"_Ev4", QStringLiteral("No configurdo")},
                    {"_Ev5", QStringLiteral("No configurdo")},
                    {"_Ev8", QStringLiteral("No configurdo")},
                    {"_Ev9", Null},
                    {"_Ev16", Null},
                    {"_Tel", Null}},
                   [](int i) {
                       return Values{{"_Nome", QStringLiteral("TELEFONOS %1").arg(i)}};
                   });
    // This model gets no adaptation rows; model 0, tested further down, gets 8.
    EXPECT_EQ(dm.CDSet_Adattamento.recordCount(), 0);
}

TEST_F(NewInstallation, ModulesKeypadsSocketsPartitionsAndGroups)
{
    dm.AddDataSet(PanelModelLT560);
    expectEveryRow(dm.CDSet_ExpIngressi, {}, [](int i) {
        return Values{{"_Nome", QStringLiteral("Expansion %1").arg(i)}};
    });
    // _Enable has no value here, while the GSM and IP modules below have false written to it.
    expectEveryRow(dm.CDSet_ExpUscite, {{"_Enable", Null}}, [](int i) {
        return Values{{"_Nome", QStringLiteral("Expansion %1").arg(i)}};
    });
    expectEveryRow(dm.CDSet_ExpRadio, {{"_Nome", QStringLiteral("Expansion Inalambrica 1")}});
    expectEveryRow(dm.CDSet_ExpGSM, {{"_Nome", QStringLiteral("Módulo GSM 1")},
                                     {"_Enable", false},
                                     {"_GSM_NetworkType", QStringLiteral("OFF")}});
    expectEveryRow(dm.CDSet_ExpIP, {{"_Nome", QStringLiteral("Módulo IP 1")}, {"_Enable", false}});
    // The LT560 has three keypads and the third is the local one. It alone starts enabled and with
    // its sounds on; for the other two _Enable is written as false and the sounds are left without
    // a value.
    expectEveryRow(dm.CDSet_Tastiere,
                   {{"_M1", QStringLiteral("No configurada")}, {"_M2", QStringLiteral("No configurada")}},
                   [](int i) {
                       if (i == 3)
                           return Values{{"_Nome", QStringLiteral("Teclado LOCAL")},
                                         {"_Enable", true},
                                         {"_Sound1", true},
                                         {"_Sound4", true}};
                       return Values{{"_Nome", QStringLiteral("Teclado %1").arg(i)},
                                     {"_Enable", false},
                                     {"_Sound1", Null}};
                   });
    expectEveryRow(dm.CDSet_Prese, {}, [](int i) {
        return Values{{"_Nome", QStringLiteral("Tec RFID %1").arg(i)}};
    });
    // The inner check moves only the cursor of CDSet_Leds, so the walk over the sockets goes on
    // undisturbed. _ID and name start again under each socket: 1 to 4, four times over, and not 1
    // to 16.
    for (dm.CDSet_Prese.first(); !dm.CDSet_Prese.eof(); dm.CDSet_Prese.next()) {
        expectEveryRow(dm.CDSet_Leds, {{"_Led1", false}, {"_Led5", false}, {"_Enable", Null}}, [](int j) {
            return Values{{"_Nome", QStringLiteral("PARCIAL %1").arg(j)}};
        });
    }
    // A partition gets one message, so _Msg2 and _IMsg2 have no value, unlike a zone, which gets
    // four.
    expectEveryRow(dm.CDSet_Parziali,
                   {{"_Msg1", QStringLiteral("-")},
                    {"_IMsg1", 0},
                    {"_TempoUscita", 30},
                    {"_Msg2", Null},
                    {"_IMsg2", Null}},
                   [](int i) {
                       return Values{{"_Nome", QStringLiteral("PARCIAL %1").arg(i)}};
                   });
    // The two rows under each partition are named "1" and "2", starting again with every
    // partition.
    for (dm.CDSet_Parziali.first(); !dm.CDSet_Parziali.eof(); dm.CDSet_Parziali.next())
        expectEveryRow(dm.CDSet_Zone, {{"_Enabled", Null}}, [](int j) {
            return Values{{"_Nome", QString::number(j)}};
        });
    expectEveryRow(dm.CDSet_Programmi, {}, [](int i) {
        return Values{{"_Nome", QStringLiteral("Part. %1").arg(i)}};
    });
    expectEveryRow(dm.CDSet_Group, {{"_Msg1", QStringLiteral("-")}, {"_IMsg1", 0}, {"_Msg2", Null}},
                   [](int i) {
                       return Values{{"_Nome", QStringLiteral("Grupo %1").arg(i)}};
                   });
    // Each group holds a row for each of the 4 partitions, named like the partitions themselves.
    for (dm.CDSet_Group.first(); !dm.CDSet_Group.eof(); dm.CDSet_Group.next())
        expectEveryRow(dm.CDSet_Partial, {}, [](int j) {
            return Values{{"_Nome", QStringLiteral("PARCIAL %1").arg(j)}};
        });
}

TEST_F(NewInstallation, MiscellaneousParametersAndSingleRecords)
{
    dm.AddDataSet(PanelModelLT560);
    // One record per installation, so no perRow is needed and its _ID must be 1. _Sqk_Time is a
    // text although it reads as a number. _TempoIngresso shows 30 without being written by the
    // fill, so a change to that field's default expression changes this result.
    expectEveryRow(dm.CDSet_ParVari, {
                                         {"_NumTentativiChiamate", 3},
                                         {"_TempoTentativiChiamate", 15},
                                         {"_RipetizioneMessaggio", 2},
                                         {"_AttesaRisposta", 50},
                                         {"_TampeCentrale", true},
                                         {"_TamperPeriferiche", true},
                                         {"_TamperLinea", true},
                                         {"_TipoTamperLinea", QStringLiteral("Normalmente cerrado")},
                                         {"_VivaVoce", true},
                                         {"_EN50131", false},
                                         {"_InserimentoRapido", false},
                                         {"_IDC_RipristinoZone", false},
                                         {"_BLKPSTN", false},
                                         {"_BLKNO220", false},
                                         {"_BLKbatteria", false},
                                         {"_BLKGSM", false},
                                         {"_BLKTamper", false},
                                         {"_BLKTamperLinea", false},
                                         {"_BLKTamperPeriferica", false},
                                         {"_BLKGuastoInterconnessione", false},
                                         {"_BLKNORadioActiv", false},
                                         {"_SirenaInTastiera", false},
                                         {"_Manutenzione", false},
                                         {"_VisualizzaStatoImp", true},
                                         {"_VisualizzaZone", true},
                                         {"_CicliAutoesc", 5},
                                         {"_PausaSirena", 15},
                                         {"_CicliSirena", 0},
                                         {"_TempoSirena", 45},
                                         {"_TestInVita", 0},
                                         {"_SquilliRisposta", 3},
                                         {"_DelayEventi", 5},
                                         {"_SquilloPassante", false},
                                         {"_AccettaChiamate", true},
                                         {"_TimeNo220", 0},
                                         {"_TipoApprendimento", 1},
                                         {"_SaturazioneRadio", false},
                                         {"_DisturboRadio", false},
                                         {"_IDC_Attesa_Risposta", 15},
                                         {"_IDC_NumTentativi", 3},
                                         {"_IDC_AmpImpulso", 40},
                                         {"_IDC_RitardoRipristino", false},
                                         {"_Lunghezza_codici", 0},
                                         {"_RicaricaBatteria", 0},
                                         {"_Sqk_Time", QStringLiteral("0")},
                                         {"_Sqk_Local_Pz1", false},
                                         {"_Sqk_Local_Pz8", false},
                                         {"_Sqk_Remote_Pz1", false},
                                         {"_Sqk_Remote_Pz8", false},
                                         {"_Ora_legale", false},
                                         {"_LifeTestMinStart", 0},
                                         {"_LifeTestHourStart", 0},
                                         {"_LifeTesMin", 0},
                                         {"_LifeTestDay", 0},
                                         {"_LifeTestHour", 0},
                                         {"_InsVisivo", false},
                                         {"_InsSonoro", false},
                                         {"_MemVisiva", false},
                                         {"_MemSonora", false},
                                         // not set: the field's default expression, or nothing
                                         {"_TempoIngresso", 30},
                                         {"_Data", Null},
                                         {"_Ora", Null},
                                     });
    // Both tables get a bare record: the row exists, but the fields checked here are without a
    // value.
    expectEveryRow(dm.CDSet_Timer, {{"_Inserimento", Null}, {"_Utenti_ins", Null}});
    expectEveryRow(dm.CDSet_TimerProg, {{"_Data", Null}, {"_Azione", Null}});
    // _ID starts at 0 in this table, so expectEveryRow does not fit. Starting at -1 and counting
    // up before the comparison gives 0 for the first row.
    int i = -1;
    for (dm.CDSet_ZoneRadio.first(); !dm.CDSet_ZoneRadio.eof(); dm.CDSet_ZoneRadio.next()) {
        expectValues(dm.CDSet_ZoneRadio, {{"_ID", ++i}, {"_Nome", QString()}, {"_Enable", Null}});
    }
    // The last _ID is 64, which makes 65 rows: 0 to 64.
    EXPECT_EQ(i, 64);
}

TEST_F(NewInstallation, RadioDevicesOfBothSeries)
{
    dm.AddDataSet(PanelModelLT560);
    // Shared by all 120 slots, whatever kind of device a slot is for. Some patterns are uneven on
    // purpose of the test: button 3 lights LEDs 1 and 4 but not 2 and 3, programs 1 and 3 are 1
    // while 2 and 4 are 0, and buttons 1 and 2 act on partitions 1 to 4, button 3 on 1 and 2,
    // button 4 on none of those checked. _In1 has no value, but _Input1 is a written empty text.
    const Values options{
        {"_ID_Radio", QStringLiteral("0000000000")},
        {"_RemCrt_User", 1},
        {"_RemCrt_Led", true},
        {"_RemCrt_WakeUp", false},
        {"_RemCrt_Switch", 5},
        {"_RemCrt_Sensibility", 0},
        {"_RemCrt_PanicOn", false},
        {"_RemCrt_PanicOff", false},
        {"_RemCrt_TestMode", true},
        {"_RemCrt_T1_Led1", true},
        {"_RemCrt_T1_Led4", true},
        {"_RemCrt_T2_Led1", true},
        {"_RemCrt_T2_Led4", true},
        {"_RemCrt_T3_Led1", true},
        {"_RemCrt_T3_Led4", true},
        {"_RemCrt_T3_Led2", false},
        {"_RemCrt_T3_Led3", false},
        {"_RemCrt_T4_Led1", false},
        {"_RemCrt_T4_Led4", false},
        {"_RemCrt_OutT1", 1},
        {"_RemCrt_OutT4", 1},
        {"_RemCrt_ONOFF_OUT1", 3},
        {"_RemCrt_ONOFF_OUT4", 3},
        {"_RemCrt_ONOFF_PRG1", 1},
        {"_RemCrt_ONOFF_PRG3", 1},
        {"_RemCrt_ONOFF_PRG2", 0},
        {"_RemCrt_ONOFF_PRG4", 0},
        {"_RemCrt_T1P1", true},
        {"_RemCrt_T1P4", true},
        {"_RemCrt_T2P1", true},
        {"_RemCrt_T2P4", true},
        {"_RemCrt_T1P5", false},
        {"_RemCrt_T1P8", false},
        {"_RemCrt_T2P5", false},
        {"_RemCrt_T2P8", false},
        {"_RemCrt_T3P1", true},
        {"_RemCrt_T3P2", true},
        {"_RemCrt_T3P3", false},
        {"_RemCrt_T3P8", false},
        {"_RemCrt_T4P1", false},
        {"_RemCrt_T4P8", false},
        {"_Segnale", 14},
        {"_Batt", 14},
        {"_In1", Null},
        {"_In5", Null},
        {"_Input1", QString()},
        {"_Input5", QString()},
        {"_RemCrt_Buzzer", false},
        {"_RemCrt_DoubleImp", false},
        {"_RemCrt_Supervision", false},
        {"_RemCrt_Tamper", true},
        {"_RemCrt_Sound_Exit", true},
        {"_RemCrt_Sound_Input", true},
        {"_RemCrt_Sound_Key", true},
        {"_RemCrt_Sound_Rfid", true},
        {"_Nome", Null},
        {"_Tipo", Null},
        {"_NomeDevice", Null},
    };
    // (first record, last record, first _N) of each block of the panel-series slots.
    const int blocks[][3] = {{1, 20, 1},   {21, 24, 1}, {25, 56, 1},   {57, 60, 1},
                             {61, 80, 21}, {81, 84, 5}, {85, 116, 33}, {117, 120, 5}};
    // Spreads the blocks into one _N per record: first _N + record - first record. Record 61 gives
    // 21 + 61 - 61 = 21 and record 80 gives 40, so the second expansion goes on counting where the
    // first one stopped at 20. Each expansion has 20 + 4 + 32 + 4 = 60 slots.
    std::map<int, int> numberOf;
    for (const auto &b : blocks)
        for (int r = b[0]; r <= b[1]; ++r)
            numberOf[r] = b[2] + r - b[0];
    // at() throws for a record outside the blocks, so a 121st slot cannot pass quietly. The
    // expansion changes after record 60, halfway through the 120 slots.
    expectEveryRow(dm.CDSet_DeviceRadio560, options, [&](int i) {
        return Values{{"_N", numberOf.at(i)}, {"_ExpNum", QStringLiteral("Exp. N° %1").arg(i <= 60 ? 1 : 2)}};
    });
    for (dm.CDSet_DeviceRadio560.first(); !dm.CDSet_DeviceRadio560.eof(); dm.CDSet_DeviceRadio560.next()) {
        const int id = dm.CDSet_DeviceRadio560.fieldByName(QStringLiteral("_ID")).asInteger();
        // The last block of each expansion holds the keypads: records 57 to 60 and 117 to 120.
        // These 8 slots have nested rows, 4 each, which gives the 32 rows of CDSet_Scenary; the
        // others must have none.
        const bool keypad = (id >= 57 && id <= 60) || id >= 117;
        EXPECT_EQ(dm.CDSet_Scenary.recordCount(), keypad ? 4 : 0) << id;
        if (keypad) {
            // The rows are numbered afresh under each keypad, one per partition. The fill writes
            // false to the flags up to the fourth and leaves _Scenary5 without a value.
            expectEveryRow(dm.CDSet_Scenary,
                           {{"_Scenary1", false}, {"_Scenary4", false}, {"_Scenary5", Null}}, [](int j) {
                               return Values{{"_Nome", QStringLiteral("PARCIAL %1").arg(j)}};
                           });
        }
    }
    // The other series has 64 slots in two halves: records 1 to 32 belong to expansion 1 and 33 to
    // 64 to expansion 2.
    expectEveryRow(dm.CDSet_DeviceRadio, {{"_Tipo", 0}, {"_Nome", QStringLiteral("----")}, {"_In1", Null}},
                   [](int i) {
                       return Values{{"_ExpNum", QStringLiteral("Exp. N° %1").arg(i <= 32 ? 1 : 2)}};
                   });
}

TEST_F(NewInstallation, PanelSeriesSlotsOfTheOtherModelsStopAt112)
{
    // These models have 112 slots, 56 per expansion instead of the LT560's 60, so the block limits
    // of the previous test do not apply here.
    dm.AddDataSet(2); // MODEL M6
    ds::Dataset &d = dm.CDSet_DeviceRadio560;
    // Fatal on failure, because the record numbers used below make sense only with 112 rows.
    ASSERT_EQ(d.recordCount(), 112);
    // Records 56 and 57 are the two sides of the border between the expansions; on the LT560 both
    // would belong to the first one.
    d.setRecNo(56);
    EXPECT_EQ(d.fieldByName(QStringLiteral("_ExpNum")).asString(), QStringLiteral("Exp. N° 1"));
    d.setRecNo(57);
    EXPECT_EQ(d.fieldByName(QStringLiteral("_ExpNum")).asString(), QStringLiteral("Exp. N° 2"));
    EXPECT_EQ(dm.CDSet_Scenary.recordCount(), 4); // a keypad: 4 partitions on the M6
    // The last slot is not a keypad here, so it has no nested rows, whereas the LT560's last four
    // slots have them.
    d.last();
    EXPECT_EQ(d.fieldByName(QStringLiteral("_N")).asInteger(), 60);
    EXPECT_EQ(dm.CDSet_Scenary.recordCount(), 0);

    // An M2 installation made right after an LT560 keeps the LT560's 120 slots.
    dm.AddDataSet(PanelModelLT560);
    // The order matters: the M2 fill does not set the number of slots, so it takes over the 120
    // that the LT560 fill has just left in the shared capacity.
    dm.AddDataSet(1);
    EXPECT_EQ(dm.CDSet_DeviceRadio560.recordCount(), 120);
    EXPECT_EQ(dm.CDSet_Uscite.recordCount(), 8);
    // The third installation in the same module. The new _ID is the number of installations
    // already there plus one: 2 + 1 = 3.
    EXPECT_EQ(dm.CDSet_Tarnovelle.fieldByName(QStringLiteral("_ID")).asInteger(), 3);
}

TEST_F(NewInstallation, ReportingTimersPeriodsEventsAndMessages)
{
    dm.AddDataSet(PanelModelLT560);
    // Telephones and backups alternate. Odd rows give (i + 1) / 2 and even rows i / 2, so rows 1
    // and 2 are telephone 1 and its backup, and rows 7 and 8 are telephone 4 and its backup.
    expectEveryRow(dm.CDSet_ContactID, {}, [](int i) {
        return Values{{"_Nome", i % 2 ? QStringLiteral("TELEFONO%1").arg((i + 1) / 2)
                                      : QStringLiteral("BACKUP TELEFONO%1").arg(i / 2)}};
    });
    // Two parts in one table: rows 1 to 28 take name and code from the lists at i - 1, and rows 29
    // to 92 stand for zones 1 to 64 and share one code.
    expectEveryRow(dm.CDSet_ContactID_Eventi, {{"_Tel1", Null}, {"_Tel8", Null}}, [](int i) {
        if (i <= 28)
            return Values{{"_Nome", CidEventNames().at(i - 1)},
                          {"_CodiceIDC", QString::number(CidEventCodes().at(i - 1))}};
        return Values{{"_Nome", QStringLiteral("%1 (-,-,-,-)").arg(i - 28)},
                      {"_CodiceIDC", QStringLiteral("130")}};
    });
    // A literal cross-check of the offset: row 40 - 28 = zone 12.
    dm.CDSet_ContactID_Eventi.setRecNo(40);
    EXPECT_EQ(dm.CDSet_ContactID_Eventi.fieldByName(QStringLiteral("_Nome")).asString(),
              QStringLiteral("12 (-,-,-,-)"));

    // The lists count from 0 and the rows from 1, hence d - 1.
    expectEveryRow(dm.CDSet_Time_Day, {}, [](int d) { return Values{{"_Nome", WeekDayTexts().at(d - 1)}}; });
    dm.CDSet_Time_Day.first();
    // Fixes the start of the week: row 1 is Sunday. Without a literal, a shifted list would agree
    // with rows filled from that same list.
    EXPECT_EQ(dm.CDSet_Time_Day.fieldByName(QStringLiteral("_Nome")).asString(), QStringLiteral("Domingo"));
    for (dm.CDSet_Time_Day.first(); !dm.CDSet_Time_Day.eof(); dm.CDSet_Time_Day.next()) {
        // Timer numbers start again each day, so the names run from 1 to 4 seven times.
        expectEveryRow(dm.CDSet_Time_Timers, {{"_Ora", QStringLiteral("00:00")}, {"_DataEsclusione1", Null}},
                       [](int t) {
                           return Values{{"_Nome", QStringLiteral("TEMPORIZADOR N°%1").arg(t)}};
                       });
        for (dm.CDSet_Time_Timers.first(); !dm.CDSet_Time_Timers.eof(); dm.CDSet_Time_Timers.next()) {
            // Pairs each link table with the table its rows are copied from.
            const std::pair<ds::Dataset *, ds::Dataset *> links[] = {
                {&dm.CDSet_Time_Utenti, &dm.CDSet_Utenti},
                {&dm.CDSet_Time_Parziali, &dm.CDSet_Parziali},
                {&dm.CDSet_Time_Uscite, &dm.CDSet_Uscite}};
            for (const auto &[link, source] : links) {
                // The loop below tests eof on the link table alone and moves both cursors
                // together, so unequal counts must stop the test before it.
                ASSERT_EQ(link->recordCount(), source->recordCount());
                for (link->first(), source->first(); !link->eof(); link->next(), source->next()) {
                    // _ID and _Nome are compared with the source row and not with literals, so the
                    // link must carry what the source table holds. A fill that built the links
                    // before the source rows had their names would fail here.
                    expectValues(*link, {{"_ID", source->fieldByName(QStringLiteral("_ID")).value()},
                                         {"_Nome", source->fieldByName(QStringLiteral("_Nome")).value()},
                                         {"_OnOff", QStringLiteral("NO ASIGNADO")},
                                         {"_Enable", Null}});
                }
            }
        }
    }
    // The day and month texts are built with the date separator, so they depend on the locale
    // settings like the times do.
    expectEveryRow(dm.CDSet_Time_Esclusione_Data,
                   {{"_Data1", QStringLiteral("00/00")}, {"_Data2", QStringLiteral("00/00")}}, [](int i) {
                       return Values{{"_Nome", QStringLiteral("PERIODO%1").arg(i)}};
                   });
    // All 23 system events of this model take their names from the list in order, and a call type
    // is written for the first and the eighth telephone.
    expectEveryRow(dm.CDSet_Eventi_Sistema,
                   {{"_Tel1", QStringLiteral("No configurdo")}, {"_Tel8", QStringLiteral("No configurdo")}},
                   [](int i) {
                       return Values{{"_Nome", SystemEventNames().at(i - 1)}};
                   });
    expectEveryRow(dm.CDSet_FPT, {{"_Code", QStringLiteral("00")}}, [](int i) {
        return Values{{"_Nome", FptEventNames().at(i - 1)}};
    });

    // Message numbers start at 0, so m is both the expected _ID and the index into
    // DefaultMessageTexts; the pre-increment makes the first row 0.
    int m = -1;
    for (dm.CDSet_Messaggi.first(); !dm.CDSet_Messaggi.eof(); dm.CDSet_Messaggi.next()) {
        ++m;
        // The field holds 16 characters: longer words ("AIRE ACONDICIONADO") are cut.
        const QString text = m >= 1 && m <= 30 ? QStringLiteral(" ") : DefaultMessageTexts().at(m).left(16);
        // Messages 1 to 30 are expected as a single space and not as their listed text. Message 0
        // and those from 31 on hold the listed text up to 16 characters: "AIRE ACONDICIONADO" has
        // 18 and becomes "AIRE ACONDICIONA".
        expectValues(dm.CDSet_Messaggi,
                     {{"_ID", m}, {"_Messaggio", text}, {"_Nome", Null}, {"_Enable", Null}});
    }
    // Number 186 for the last message means 187 rows, as in the table of counts.
    EXPECT_EQ(m, 186);
    // Message 0 is the dash, which agrees with the "-" and the index 0 that zones, partitions and
    // groups start with in _Msg1 and _IMsg1.
    EXPECT_EQ(DefaultMessageTexts().at(0), QStringLiteral("-"));
    // The message texts went through the message rule: the list counts as not sent.
    EXPECT_GT(hooks.invalidations, 0);
}

TEST_F(NewInstallation, CursorsStandOnFirstRowsOfTheNewInstallation)
{
    dm.AddDataSet(PanelModelLT560);
    // Moves a cursor off the first row before the second fill. Otherwise record 1 could simply be
    // where the cursor had stayed.
    dm.CDSet_Ingressi.last();
    dm.AddDataSet(PanelModelLT560);
    EXPECT_EQ(dm.CDSet_Tarnovelle.fieldByName(QStringLiteral("_ID")).asInteger(), 2);
    // The new installation is current, not the first one, so the detail tables checked below show
    // its rows.
    EXPECT_EQ(dm.CDSet_Tarnovelle.recNo(), 2);
    // Covers tables directly under the installation and one nested deeper, CDSet_Zone. Record 1
    // with state Browse means that an editor opened now starts at the top with nothing pending.
    for (ds::Dataset *d : {&dm.CDSet_Ingressi, &dm.CDSet_Uscite, &dm.CDSet_Utenti, &dm.CDSet_Phone,
                           &dm.CDSet_ExpIngressi, &dm.CDSet_ExpUscite, &dm.CDSet_Tastiere, &dm.CDSet_Prese,
                           &dm.CDSet_Parziali, &dm.CDSet_Zone, &dm.CDSet_Group, &dm.CDSet_ContactID,
                           &dm.CDSet_ContactID_Eventi, &dm.CDSet_Time_Day, &dm.CDSet_DeviceRadio}) {
        EXPECT_EQ(d->recNo(), 1) << d->name().toStdString();
        EXPECT_EQ(d->state(), ds::DatasetState::Browse) << d->name().toStdString();
    }
    // Each installation has its own rows.
    dm.CDSet_Tarnovelle.first();
    // Back on the first installation, 64 zones are visible and not 128: the second fill added its
    // rows under its own master only.
    EXPECT_EQ(dm.CDSet_Ingressi.recordCount(), 64);
}

TEST_F(NewInstallation, ModelZeroKeepsTheCapacitiesAndAnIdMayRepeat)
{
    // Model 0 has no name and sets no capacities, so it must come first here: after another model
    // it would be filled with that model's numbers.
    dm.AddDataSet(0);
    EXPECT_EQ(dm.CDSet_Tarnovelle.fieldByName(QStringLiteral("_TipoCentrale")).asString(), QString());
    EXPECT_EQ(dm.GetSystemType(), 0);
    // Start capacities: 17 outputs, 8 adaptation rows, 23 + 64 Contact ID events, 16 system events.
    EXPECT_EQ(dm.CDSet_Uscite.recordCount(), 17);
    // The adaptation table is filled for model 0 but stays empty on the LT560, so its row defaults
    // are checked here.
    EXPECT_EQ(dm.CDSet_Adattamento.recordCount(), 8);
    expectEveryRow(dm.CDSet_Adattamento, {{"_Adattamento", 0}, {"_View", Null}}, [](int i) {
        return Values{{"_Nome", QStringLiteral("ZONA %1").arg(i)}};
    });
    // With 23 named events instead of 28, the zone rows begin at record 24, which must therefore
    // carry zone 1. This shows that the offset follows the capacity and is not a fixed 28.
    EXPECT_EQ(dm.CDSet_ContactID_Eventi.recordCount(), 23 + 64);
    dm.CDSet_ContactID_Eventi.setRecNo(24);
    EXPECT_EQ(dm.CDSet_ContactID_Eventi.fieldByName(QStringLiteral("_Nome")).asString(),
              QStringLiteral("1 (-,-,-,-)"));
    EXPECT_EQ(dm.CDSet_Eventi_Sistema.recordCount(), 16);

    // Two installations, the first deleted: the next one takes _ID 2 again.
    dm.AddDataSet(PanelModelLT560);
    // A fill leaves the new installation current and DeleteMasterRecord deletes the current one,
    // so the cursor has to go back to delete the first.
    dm.CDSet_Tarnovelle.first();
    dm.DeleteMasterRecord();
    dm.AddDataSet(PanelModelLT560);
    // Collected in cursor order. After the deletion one installation with _ID 2 remains, and the
    // next gets 1 + 1 = 2 as well, so code must not rely on _ID to tell installations apart.
    QList<int> ids;
    for (dm.CDSet_Tarnovelle.first(); !dm.CDSet_Tarnovelle.eof(); dm.CDSet_Tarnovelle.next())
        ids << dm.CDSet_Tarnovelle.fieldByName(QStringLiteral("_ID")).asInteger();
    // The inner parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ(ids, (QList<int>{2, 2}));
}

TEST_F(NewInstallation, ShippedCodesAreSettings)
{
    // Written to the folder and name where FactoryDefaults looks; Truncate drops whatever the file
    // held before.
    QFile file(dir.filePath(FactoryDefaults::FileName()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Only three keys are given, so the test can tell values from the file from those that fall
    // back. The keys are not the field names: they lack the leading underscore, and the user's
    // code has a key of its own.
    file.write("[Defaults]\nPswInstallatore=111111\nCodiceUtente1=222222\nNet_GPRS_PSW=otra\n");
    file.close();
    // Built after close(), when the text has been flushed and can be read from the file.
    const FactoryDefaults own(dir.path());
    // The module is handed an address, so own must outlive the fill, and the call must come before
    // AddDataSet to have an effect on it.
    dm.setFactoryDefaults(&own);
    dm.AddDataSet(PanelModelLT560);
    EXPECT_EQ(dm.CDSet_Tarnovelle.fieldByName(QStringLiteral("_PswInstallatore")).asString(),
              QStringLiteral("111111"));
    // This key is not in the file, so the shipped value applies. One key set by the user must not
    // switch off the defaults of the others.
    EXPECT_EQ(dm.CDSet_Tarnovelle.fieldByName(QStringLiteral("_PswReset")).asString(),
              QStringLiteral("461730"));
    EXPECT_EQ(dm.CDSet_Tarnovelle.fieldByName(QStringLiteral("_Net_GPRS_PSW")).asString(),
              QStringLiteral("otra"));
    // The code from the file belongs to the first user, the master; the other users have dashes.
    dm.CDSet_Utenti.first();
    EXPECT_EQ(dm.CDSet_Utenti.fieldByName(QStringLiteral("_Codice")).asString(), QStringLiteral("222222"));
}

TEST_F(NewInstallation, TimeAndDateTextsUseTheLocaleSeparators)
{
    // Set before the fill, because the texts are built and stored at that moment. The first
    // argument is the time separator and the second the date separator, as the results below show.
    OverrideLocaleSeparators(QStringLiteral("."), QStringLiteral("-"));
    dm.AddDataSet(PanelModelLT560);
    dm.CDSet_Uscite.first();
    EXPECT_EQ(dm.CDSet_Uscite.fieldByName(QStringLiteral("_PulseDuration")).asString(),
              QStringLiteral("00.00.00"));
    // An hour and minute text has one separator where a pulse time has two, so both lengths are
    // checked.
    EXPECT_EQ(dm.CDSet_Time_Timers.fieldByName(QStringLiteral("_Ora")).asString(), QStringLiteral("00.00"));
    // The date takes the other separator, which would show if the two were mixed up.
    EXPECT_EQ(dm.CDSet_Time_Esclusione_Data.fieldByName(QStringLiteral("_Data2")).asString(),
              QStringLiteral("00-00"));
}

} // namespace
