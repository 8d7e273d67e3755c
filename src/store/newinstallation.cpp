// A new installation: one installation record and every nested table filled as a fresh panel of the
// chosen model. Later tables copy names from earlier ones and the change rules run while fields are
// set, so the order of the steps matters.
#include "dataset/rows.h"
#include "platform/localeinfo.h"
#include "store/capacities.h"
#include "store/controlsoff.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"
#include "store/picklists.h"
#include "store/texttables.h"

#include <QVariant>

namespace {

QString num(int i)
{
    return QString::number(i);
}

// One row being filled: append(), then field writes, then post().
class NewRow
{
  public:
    // Puts the dataset into insert state and writes the id before the other fields. A nested row
    // goes under the current record of its master, so that record must already be the right one.
    // Nothing is stored until post() is called; the destructor does not do it.
    NewRow(ds::Dataset &d, int id) : m_d(d)
    {
        m_d.append();
        integer("_ID", id);
    }
    // The setters return the row itself so that calls can be chained. A temporary NewRow lives
    // until the end of the whole statement, which keeps the chain valid up to its post().
    NewRow &text(const char *field, const QString &value) { return set(field, QVariant(value)); }
    NewRow &integer(const char *field, int value) { return set(field, QVariant(value)); }
    NewRow &boolean(const char *field, bool value) { return set(field, QVariant(value)); }
    NewRow &texts(const char *prefix, int from, int to, const QString &value)
    {
        return run(prefix, from, to, QVariant(value));
    }
    NewRow &integers(const char *prefix, int from, int to, int value)
    {
        return run(prefix, from, to, QVariant(value));
    }
    NewRow &booleans(const char *prefix, int from, int to, bool value)
    {
        return run(prefix, from, to, QVariant(value));
    }
    void post() { m_d.post(); }

  private:
    NewRow &set(const char *field, const QVariant &value)
    {
        m_d.fieldByName(QString::fromLatin1(field)).setValue(value);
        return *this;
    }
    // Both ends are included and the number is joined to the prefix: "_Msg" from 1 to 4 writes
    // _Msg1, _Msg2, _Msg3 and _Msg4.
    NewRow &run(const char *prefix, int from, int to, const QVariant &value)
    {
        for (int i = from; i <= to; ++i)
            m_d.fieldByName(QString::fromLatin1(prefix) + num(i)).setValue(value);
        return *this;
    }
    ds::Dataset &m_d;
};

// The _Nome of record `recNo` (1-based, in _ID order) of a table of the current installation, read
// through a second cursor; empty when there is no such record.
QString nameOfRecord(ds::Dataset &table, int recNo)
{
    // The clone has its own position. Moving the table itself would also move the nested datasets
    // that follow it, in the middle of a fill.
    auto cursor = table.clone();
    // A number past the last record is an ordinary case here, since the callers count up to a
    // capacity that need not equal the rows of the table they read.
    if (recNo < 1 || recNo > cursor->recordCount()) return {};
    cursor->setRecNo(recNo);
    return cursor->fieldByName(QStringLiteral("_Nome")).asString();
}

// Counts the rows of the row set itself, so a filter on the cursor does not change the result.
int storedRows(const ds::Dataset &d)
{
    const ds::RowSet *rows = d.rowSet();
    return rows ? int(rows->rows.size()) : 0;
}

// Device number within its block of the panel-series radio slots.
int deviceNumber(int record)
{
    // The slots form two halves of 60 with the same pattern of 20, 4, 32 and 4, and the second
    // half carries on the numbering of the first. Record 61 gives 21, record 81 gives 5, record 85
    // gives 33 and record 117 gives 5.
    if (record <= 20) return record;       // remote controls 1..20
    if (record <= 24) return record - 20;  // sirens 1..4
    if (record <= 56) return record - 24;  // sensors 1..32
    if (record <= 60) return record - 56;  // keypads 1..4
    if (record <= 80) return record - 40;  // remote controls 21..40
    if (record <= 84) return record - 76;  // sirens 5..8
    if (record <= 116) return record - 52; // sensors 33..64
    return record - 112;                   // keypads 5..8
}

// The ranges must stay equal to the two keypad blocks of deviceNumber, because they decide which
// devices receive scenario rows.
bool isKeypadRecord(int record)
{
    return (record >= 57 && record <= 60) || (record >= 117 && record <= 120);
}

// The first half of the slots belongs to receiver 1 and the second half to receiver 2. With 120
// slots the divisor is 61, so record 60 gives 0 + 1 = 1, while 61 and 120 give 1 + 1 = 2. Dividing
// by 60 instead would already put record 60 on receiver 2 and record 120 on a third one.
QString receiverLabel(int record, int slotCount)
{
    return QStringLiteral("Exp. N° ") + num(record / (slotCount / 2 + 1) + 1);
}

// Marks a fill as running for as long as the object lives, which makes TDM::BeforeInsert let rows
// in without looking at the caps. The destructor also runs when an exception leaves the fill, so
// the caps come back in that case too. A counter instead of a flag allows fills to be nested.
class Filling
{
  public:
    explicit Filling(int &counter) : m_counter(counter) { ++m_counter; }
    ~Filling() { --m_counter; }
    // A copy would lower the counter a second time without having raised it.
    Filling(const Filling &) = delete;
    Filling &operator=(const Filling &) = delete;

  private:
    int &m_counter;
};

} // namespace

// Defaults handed to the module come first. Otherwise a set for the program directory is made at
// the first call and kept; making it reads the INI file there and may add missing keys to it.
const FactoryDefaults &TDM::factoryDefaults()
{
    if (m_defaults) return *m_defaults;
    if (!m_ownDefaults) m_ownDefaults = std::make_unique<FactoryDefaults>();
    return *m_ownDefaults;
}

// Writes the standard options into the current record of CDSet_DeviceRadio560. The record must
// already be in insert or edit state, and posting it is left to the caller.
void TDM::DefaultOpzioniRadio560()
{
    using Option = std::pair<QString, QVariant>;
    // The list is built at the first call and shared by later ones, so its values must not depend
    // on the installation or the panel model.
    static const std::vector<Option> options = [] {
        std::vector<Option> o;
        const auto one = [&o](const char *field, const QVariant &value) {
            o.emplace_back(QString::fromLatin1(field), value);
        };
        const auto run = [&o](const char *prefix, int from, int to, const QVariant &value) {
            for (int i = from; i <= to; ++i)
                o.emplace_back(QString::fromLatin1(prefix) + num(i), value);
        };
        one("_ID_Radio", QString(10, QLatin1Char('0')));
        one("_RemCrt_User", 1);
        one("_RemCrt_Led", true);
        one("_RemCrt_WakeUp", false);
        one("_RemCrt_Switch", 5);
        one("_RemCrt_Sensibility", 0);
        one("_RemCrt_PanicOn", false);
        one("_RemCrt_PanicOff", false);
        one("_RemCrt_TestMode", true);
        run("_RemCrt_T1_Led", 1, 4, true);
        run("_RemCrt_T2_Led", 1, 4, true);
        one("_RemCrt_T3_Led1", true);
        one("_RemCrt_T3_Led4", true);
        one("_RemCrt_T3_Led2", false);
        one("_RemCrt_T3_Led3", false);
        run("_RemCrt_T4_Led", 1, 4, false);
        run("_RemCrt_OutT", 1, 4, 1);
        run("_RemCrt_ONOFF_OUT", 1, 4, 3);
        one("_RemCrt_ONOFF_PRG1", 1);
        one("_RemCrt_ONOFF_PRG3", 1);
        one("_RemCrt_ONOFF_PRG2", 0);
        one("_RemCrt_ONOFF_PRG4", 0);
        run("_RemCrt_T1P", 1, 4, true);
        run("_RemCrt_T2P", 1, 4, true);
        run("_RemCrt_T1P", 5, 8, false);
        run("_RemCrt_T2P", 5, 8, false);
        run("_RemCrt_T3P", 1, 2, true);
        run("_RemCrt_T3P", 3, 8, false);
        run("_RemCrt_T4P", 1, 8, false);
        one("_Segnale", 14);
        one("_Batt", 14);
        // QVariant() carries no value at all, which is different from 0 and from the empty text
        // given to _Input1 to _Input5 on the next line.
        run("_In", 1, 5, QVariant());
        run("_Input", 1, 5, QString());
        one("_RemCrt_Buzzer", false);
        one("_RemCrt_DoubleImp", false);
        one("_RemCrt_Supervision", false);
        one("_RemCrt_Tamper", true);
        one("_RemCrt_Sound_Exit", true);
        one("_RemCrt_Sound_Input", true);
        one("_RemCrt_Sound_Key", true);
        one("_RemCrt_Sound_Rfid", true);
        return o;
    }();
    // The module's own field objects of the dataset, looked up once.
    if (m_radioOptionFields.empty()) {
        // The pointers are kept in the order of the options, so the same index finds both the
        // field and its value. Keeping them saves some dozens of lookups by name for each radio
        // device of a new installation. They hold only as long as the dataset keeps these field
        // objects.
        for (const Option &option : options)
            m_radioOptionFields.push_back(&CDSet_DeviceRadio560.fieldByName(option.first));
    }
    // Relies on both lists having the same length, which holds because the pointers were collected
    // from this very list.
    for (size_t i = 0; i < options.size(); ++i)
        m_radioOptionFields[i]->setValue(options[i].second);
}

// Appends an installation beside those already stored and fills its nested tables. Throughout the
// steps a master row is posted before its nested rows are appended, and it stays current while
// they are added. The counts come from the capacities of the chosen model, so they are not valid
// before SelectSystem has run.
void TDM::AddDataSet(int TipoCentrale)
{
    // Must stand before the first insert. Without it the Contact ID events would stop at their cap
    // and the rows for the zones would be refused.
    const Filling filling(m_filling);
    const FactoryDefaults &defaults = factoryDefaults();
    const QString T = GetTimeSeparator();
    const QString D = GetDateSeparator();
    const QString noWord = VocabularyWords().at(0);      // "-"
    const QString notNotified = PhoneNotifyList().at(0); // "No configurdo"
    // The separators come from the locale settings. With ":" this gives "00:00", and the pulse
    // text below becomes "00:00:00".
    const QString zeroTime = QStringLiteral("00") + T + QStringLiteral("00");
    const QString zeroPulse = zeroTime + T + QStringLiteral("00");

    // 1. The installation record.
    {
        // The count is taken before the new row is appended: with two installations stored, the
        // new one gets id 3.
        const int id = storedRows(CDSet_Tarnovelle) + 1;
        // A model number outside the list leaves the model name empty. The number itself is still
        // stored in _IDCentrale and passed on to SelectSystem.
        const bool known = TipoCentrale >= 0 && TipoCentrale < PanelModelNames().size();
        // Most choices are taken from the pick lists by position, so reordering a list changes the
        // defaults. The pause text is entry 45, which needs a list of at least 46 entries. Where
        // the field holds a number, the text of the list is converted with toInt(), which gives 0
        // for a text that is not a plain number.
        NewRow(CDSet_Tarnovelle, id)
            .text("_NomeCliente", QStringLiteral("Unamed"))
            .text("_PswTeleGestione", defaults.RemoteManagementCode())
            .text("_PswInstallatore", defaults.InstallerCode())
            .text("_PswReset", defaults.ResetCode())
            .text("_TipoCentrale", known ? PanelModelNames().at(TipoCentrale) : QString())
            .integer("_IDCentrale", TipoCentrale)
            .boolean("_PSTN_Notify", true)
            .boolean("_PSTN_DialtoneControl", true)
            .boolean("_PSTN_LineControl", true)
            .boolean("_PSTN_CtrlRingB", true)
            .text("_PSTN_VoicePriority", DialerModeTexts().at(0))
            .text("_PSTN_ContactIdPriority", DialerModeTexts().at(0))
            .text("_PSTN_PauseRingB", RingbackPauseTexts().at(45))
            .integer("_PSTN_SkypSegretery", AnswerMachineSkipTexts().at(0).toInt())
            .text("_PSTN_CallDelay", CallDelayTexts().at(0))
            .integer("_Timer_TempoPreavviso", WarningTimeTexts().at(0).toInt())
            .integer("_PSTN_AmpDTMF", 50)
            .texts("_ContactID_IDImp", 1, 8, QStringLiteral("8052"))
            .boolean("_NET_Notify_Ins", false)
            .boolean("_Net_Notify_Utenti", false)
            .boolean("_Net_Notify_Allarmi", true)
            .boolean("_Net_DHCP", true)
            .text("_Net_LocalIPAddress", QStringLiteral("192.168.1.10"))
            .text("_Net_LocalSubAddress", QStringLiteral("255.255.255.0"))
            .text("_Net_LocalGwAddress", QStringLiteral("192.168.1.1"))
            .text("_Net_DNS1", QStringLiteral("192.168.1.1"))
            .text("_Net_DNS2", QStringLiteral("208.67.222.222"))
            .boolean("_Net_Cloud_Enable", false)
            .text("_Net_CloudName", defaults.CloudName())
            .text("_Net_URL1", QStringLiteral("ws/central?centralID="))
            .text("_Net_URL2", QStringLiteral("none"))
            .text("_Net_UserName", QStringLiteral("administrator"))
            .text("_Net_PSW", defaults.NetworkSecret())
            .boolean("_Net_GPRS_Enable", false)
            .text("_Net_GPRS_APN", QStringLiteral("apn"))
            .text("_Net_GPRS_UserName", QStringLiteral("user name"))
            .text("_Net_GPRS_PSW", defaults.GprsSecret())
            .integer("_Net_Priority1", 1)
            .integers("_Net_Priority", 2, 4, 0)
            .integer("_Net_GPRS_Session_Timeout", 60)
            .integer("_Net_GPRS_Monitor_Timeout", 0)
            .integer("_Net_ADEMCO_Codifica", 0)
            .integer("_Net_GPRS_IP1Proto", 0)
            .integer("_Net_GPRS_IP2Proto", 0)
            .post();
    }

    // 2. The model's capacities size everything below.
    SelectSystem(TipoCentrale);

    // 3. Zones.
    for (int i = 1; i <= NumIngressi; ++i) {
        // The zones come early because the partitions and the Contact ID events copy their names
        // later. The name is just the number. The user link is written out as text since the users
        // do not exist yet; it has to match the name that step 6 gives to user 1. The siren type
        // is the third entry of its list, while the other lists give their first.
        NewRow(CDSet_Ingressi, i)
            .text("_Nome", num(i))
            .texts("_Msg", 1, 4, noWord)
            .integers("_IMsg", 1, 4, 0)
            .text("_TipoNc", ContactTypeList().at(0))
            .text("_FuncIngresso", ZoneFunctionList().at(0))
            .text("_TipoIngresso", ZoneTypeList().at(0))
            .texts("_TipoChiamataTel", 1, 8, notNotified)
            .integer("_TimeInIngresso", 30)
            .text("_AttSirIngresso", SirenTypeList().at(2))
            .integer("_ImpulsiIngresso", 1)
            .integer("_CicliEsclusione", 3)
            .integer("_InadZona", 0)
            .boolean("_Test", false)
            .boolean("_BuzzTast", false)
            .boolean("_AutoEx", false)
            .boolean("_EnablePzX", false)
            .booleans("_Pz", 1, 8, false)
            .text("_LinkUser", QStringLiteral("USUARIO N°1"))
            .integer("_LinkUserID", 1)
            .text("_FPT_AllZona", QStringLiteral("00"))
            .text("_FPT_RipAllZona", QStringLiteral("00"))
            .text("_FPT_CodEscZona", QStringLiteral("00"))
            .post();
    }

    // 4. Zone adaptation.
    for (int i = 1; i <= NumAdattamento; ++i)
        NewRow(CDSet_Adattamento, i)
            .text("_Nome", QStringLiteral("ZONA ") + num(i))
            .integer("_Adattamento", 0)
            .post();

    // 5. Outputs.
    for (int i = 1; i <= NumUscite; ++i) {
        // The name stays empty, and the timer links of step 21 copy it that way. Both pulse times
        // start as zero in hours, minutes and seconds form.
        NewRow(CDSet_Uscite, i)
            .text("_Nome", QString())
            .texts("_Msg", 1, 4, noWord)
            .integers("_IMsg", 1, 4, 0)
            .text("_FunzioneUscita", OutputFunctionList().at(0))
            .text("_CondFunzionamento", OutputConditionList().at(0))
            .boolean("_AutoReset", false)
            .text("_Polarita", PolarityList().at(0))
            .text("_PulseDuration", zeroPulse)
            .text("_PulseDelay", zeroPulse)
            .booleans("_AssociaTel", 1, 8, false)
            .post();
    }

    // 6. Users, with the screen updates of their table suspended.
    {
        // The inner block ends the suspension as soon as the users are filled, before the other
        // tables follow.
        const ControlsOff usersOff(CDSet_Utenti);
        for (int i = 1; i <= NumUtenti; ++i) {
            // The row is kept in a variable, because the fields written depend on the user number
            // and the post has to wait for both branches.
            NewRow row(CDSet_Utenti, i);
            row.text("_Nome", QStringLiteral("USUARIO N°") + num(i))
                .text("_FPT_Ins", QStringLiteral("00"))
                .text("_FPT_Dis", QStringLiteral("00"));
            if (i == 1) {
                // Only user 1 starts with a working code, the partitions and groups 1 to 4, and
                // the fourth entry of the privilege list. Partitions 5 to 8 are set to false
                // explicitly.
                row.text("_Codice", defaults.FirstUserCode())
                    .booleans("_Pz", 1, 4, true)
                    .booleans("_Pz", 5, 8, false)
                    .text("_TipolUtenti", UserPrivilegeList().at(3))
                    .booleans("_Grp", 1, 4, true);
            } else {
                // Six dashes stand in place of a six-digit code. The partition and group fields of
                // these users are not written at all.
                row.text("_Codice", QStringLiteral("------")).text("_TipolUtenti", UserPrivilegeList().at(0));
            }
            row.post();
        }
    }

    // 7. Phone book.
    for (int i = 1; i <= NumTelefoni; ++i)
        NewRow(CDSet_Phone, i)
            .text("_Nome", QStringLiteral("TELEFONOS ") + num(i))
            .texts("_Ev", 1, 8, notNotified)
            .post();

    // 8. Expansion modules.
    for (int i = 1; i <= NumExpIngressi; ++i)
        NewRow(CDSet_ExpIngressi, i).text("_Nome", QStringLiteral("Expansion ") + num(i)).post();
    for (int i = 1; i <= NumExpUscite; ++i)
        NewRow(CDSet_ExpUscite, i).text("_Nome", QStringLiteral("Expansion ") + num(i)).post();
    for (int i = 1; i <= NumExpRadio; ++i)
        NewRow(CDSet_ExpRadio, i).text("_Nome", QStringLiteral("Expansion Inalambrica ") + num(i)).post();
    for (int i = 1; i <= NumExpGSM; ++i) {
        // The network type is the plain text "OFF", which goes with the module being disabled.
        NewRow(CDSet_ExpGSM, i)
            .text("_Nome", QStringLiteral("Módulo GSM ") + num(i))
            .boolean("_Enable", false)
            .text("_GSM_NetworkType", QStringLiteral("OFF"))
            .post();
    }
    for (int i = 1; i <= NumExpIP; ++i)
        NewRow(CDSet_ExpIP, i)
            .text("_Nome", QStringLiteral("Módulo IP ") + num(i))
            .boolean("_Enable", false)
            .post();

    // 9. Keypads; the third is the panel's own.
    for (int i = 1; i <= NumTastiere; ++i) {
        NewRow row(CDSet_Tastiere, i);
        row.text("_Nome", QStringLiteral("Teclado ") + num(i))
            .text("_M1", QStringLiteral("No configurada"))
            .text("_M2", QStringLiteral("No configurada"));
        // The general name has already been written to this row; the second write replaces it
        // before the post, so only "Teclado LOCAL" is stored. This keypad is also the one that
        // starts enabled and with its four sounds on.
        if (i == 3)
            row.text("_Nome", QStringLiteral("Teclado LOCAL"))
                .boolean("_Enable", true)
                .booleans("_Sound", 1, 4, true);
        else
            row.boolean("_Enable", false);
        row.post();
    }

    // 10. Key-reader sockets, then the LED rows of every socket.
    for (int i = 1; i <= NumPrese; ++i)
        NewRow(CDSet_Prese, i).text("_Nome", QStringLiteral("Tec RFID ") + num(i)).post();
    // The LED rows go under whichever socket is current, so the sockets are visited one after
    // another. They are all posted by now, and appending to CDSet_Leds leaves the socket cursor
    // where it is.
    for (CDSet_Prese.first(); !CDSet_Prese.eof(); CDSet_Prese.next()) {
        for (int j = 1; j <= NumLedPrese; ++j)
            NewRow(CDSet_Leds, j)
                .text("_Nome", QStringLiteral("PARCIAL ") + num(j))
                .booleans("_Led", 1, 5, false)
                .post();
    }

    // 11. Partitions, each with its zone rows.
    for (int i = 1; i <= NumParziali; ++i) {
        // The post has to come before the zone rows: it leaves the new partition current, and the
        // inner loop appends beneath it.
        NewRow(CDSet_Parziali, i)
            .text("_Nome", QStringLiteral("PARCIAL ") + num(i))
            .text("_Msg1", noWord)
            .integer("_IMsg1", 0)
            .integer("_TempoUscita", 30)
            .post();
        // Runs to NumZoneCentrale, while step 3 created NumIngressi zones. When the first number
        // is larger, the rows past the last zone get an empty name from nameOfRecord.
        for (int j = 1; j <= NumZoneCentrale; ++j)
            NewRow(CDSet_Zone, j).text("_Nome", nameOfRecord(CDSet_Ingressi, j)).post();
    }

    // 12. Programme rows.
    for (int i = 1; i <= NumProgrammi; ++i)
        NewRow(CDSet_Programmi, i).text("_Nome", QStringLiteral("Part. ") + num(i)).post();

    // 13. Groups, each with its partition rows.
    for (int i = 1; i <= NumGruppi; ++i) {
        NewRow(CDSet_Group, i)
            .text("_Nome", QStringLiteral("Grupo ") + num(i))
            .text("_Msg1", noWord)
            .integer("_IMsg1", 0)
            .post();
        // The count is NumProgrammi but the names come from CDSet_Parziali, so this step must
        // follow step 11. A row beyond the last partition is still created, with an empty name.
        for (int j = 1; j <= NumProgrammi; ++j)
            NewRow(CDSet_Partial, j).text("_Nome", nameOfRecord(CDSet_Parziali, j)).post();
    }

    // 14. Miscellaneous parameters.
    NewRow(CDSet_ParVari, 1)
        .integer("_NumTentativiChiamate", 3)
        .integer("_TempoTentativiChiamate", 15)
        .integer("_RipetizioneMessaggio", 2)
        .integer("_AttesaRisposta", 50)
        .boolean("_TampeCentrale", true)
        .boolean("_TamperPeriferiche", true)
        .boolean("_TamperLinea", true)
        .text("_TipoTamperLinea", LineTamperTypeTexts().at(0))
        .boolean("_VivaVoce", true)
        .boolean("_EN50131", false)
        .boolean("_InserimentoRapido", false)
        .boolean("_IDC_RipristinoZone", false)
        .boolean("_BLKPSTN", false)
        .boolean("_BLKNO220", false)
        .boolean("_BLKbatteria", false)
        .boolean("_BLKGSM", false)
        .boolean("_BLKTamper", false)
        .boolean("_BLKTamperLinea", false)
        .boolean("_BLKTamperPeriferica", false)
        .boolean("_BLKGuastoInterconnessione", false)
        .boolean("_BLKNORadioActiv", false)
        .boolean("_SirenaInTastiera", false)
        .boolean("_Manutenzione", false)
        .boolean("_VisualizzaStatoImp", true)
        .boolean("_VisualizzaZone", true)
        .integer("_CicliAutoesc", 5)
        .integer("_PausaSirena", 15)
        .integer("_CicliSirena", 0)
        .integer("_TempoSirena", 45)
        .integer("_TestInVita", 0)
        .integer("_SquilliRisposta", 3)
        .integer("_DelayEventi", 5)
        .boolean("_SquilloPassante", false)
        .boolean("_AccettaChiamate", true)
        .integer("_TimeNo220", 0)
        .integer("_TipoApprendimento", 1)
        .boolean("_SaturazioneRadio", false)
        .boolean("_DisturboRadio", false)
        .integer("_IDC_Attesa_Risposta", 15)
        .integer("_IDC_NumTentativi", 3)
        .integer("_IDC_AmpImpulso", 40)
        .boolean("_IDC_RitardoRipristino", false)
        .integer("_Lunghezza_codici", 0)
        .integer("_RicaricaBatteria", 0)
        .text("_Sqk_Time", SquawkTimeTexts().at(0))
        .booleans("_Sqk_Local_Pz", 1, 8, false)
        .booleans("_Sqk_Remote_Pz", 1, 8, false)
        .boolean("_Ora_legale", false)
        .integer("_LifeTestMinStart", 0)
        .integer("_LifeTestHourStart", 0)
        .integer("_LifeTesMin", 0)
        .integer("_LifeTestDay", 0)
        .integer("_LifeTestHour", 0)
        .boolean("_InsVisivo", false)
        .boolean("_InsSonoro", false)
        .boolean("_MemVisiva", false)
        .boolean("_MemSonora", false)
        .post();

    // 15. Timer record and timer programme record.
    NewRow(CDSet_Timer, 1).post();
    // Like the timer record, this single row receives nothing but its _ID.
    NewRow(CDSet_TimerProg, 1).post();

    // 16. Radio zone list, from row 0.
    for (int i = 0; i <= NumDeviceRadio; ++i)
        NewRow(CDSet_ZoneRadio, i).text("_Nome", QString()).post();

    // 17. Radio devices of the panel series, with the scenario rows of the keypads.
    for (int i = 1; i <= NumDeviceRadio560; ++i) {
        // Appends the device and keeps it unposted while two different writers fill it.
        NewRow row(CDSet_DeviceRadio560, i);
        // With 120 slots, device 61 gets number 21 and the label "Exp. N° 2".
        row.integer("_N", deviceNumber(i)).text("_ExpNum", receiverLabel(i, NumDeviceRadio560));
        // Writes through the dataset into the record that row has opened, so the call must stay
        // between the append and the post.
        DefaultOpzioniRadio560();
        row.post();
        // Scenario rows are nested under the device, so they wait until it is posted. With 120
        // devices these are records 57 to 60 and 117 to 120, each with one row per partition.
        if (isKeypadRecord(i)) {
            for (int j = 1; j <= NumParziali; ++j) {
                NewRow(CDSet_Scenary, j)
                    .text("_Nome", QStringLiteral("PARCIAL ") + num(j))
                    .booleans("_Scenary", 1, 4, false)
                    .post();
            }
        }
    }

    // 18. Radio devices of the older series.
    for (int i = 1; i <= NumDeviceRadio; ++i) {
        // The receiver label is worked out as for the panel series, but over the slot count of
        // this table, so the change from receiver 1 to 2 comes at its own middle.
        NewRow(CDSet_DeviceRadio, i)
            .integer("_Tipo", 0)
            .text("_Nome", OldRadioTypeNames().at(0))
            .text("_ExpNum", receiverLabel(i, NumDeviceRadio))
            .post();
    }
    // Step 26 does not include this table in its list, so it is put on its first row here.
    CDSet_DeviceRadio.first();

    // 19. Contact ID receivers: main number, backup, ...
    for (int i = 1; i <= NumContactID; ++i) {
        NewRow row(CDSet_ContactID, i);
        // Odd rows are main numbers and even rows their backups: row 3 gives (3 + 1) / 2 = 2,
        // "TELEFONO2", and row 4 gives 4 / 2 = 2, "BACKUP TELEFONO2". Rows after the eighth keep
        // only their _ID.
        if (i <= 8) {
            row.text("_Nome", i % 2 == 1 ? QStringLiteral("TELEFONO") + num((i + 1) / 2)
                                         : QStringLiteral("BACKUP TELEFONO") + num(i / 2));
        }
        row.post();
    }

    // 20. Contact ID events: the system events, then one per zone.
    {
        // A separate cursor walks the zones in step with the event rows, so CDSet_Ingressi itself
        // does not move.
        auto zones = CDSet_Ingressi.clone();
        zones->first();
        // With 40 system events and 8 zones, rows 1 to 40 are the system events and rows 41 to 48
        // belong to zones 1 to 8.
        for (int i = 1; i <= NumEventiIDC + NumIngressi; ++i) {
            NewRow row(CDSet_ContactID_Eventi, i);
            if (i <= NumEventiIDC) {
                // Only the length of the name list is tested, so the list of codes must be at
                // least as long. A row past the end of the names is still stored, without name or
                // code.
                if (i - 1 < CidEventNames().count())
                    row.text("_Nome", CidEventNames().at(i - 1))
                        .text("_CodiceIDC", num(CidEventCodes().at(i - 1)));
            } else if (!zones->eof()) {
                const auto z = [&zones](const char *field) {
                    return zones->fieldByName(QString::fromLatin1(field)).asString();
                };
                // Joins the zone's name and its four message words. A fresh zone 1 has "-" in all
                // four and gives "1 (-,-,-,-)". The text is a copy made now; this code does not
                // tie it to later changes of the zone.
                row.text("_Nome", z("_Nome") + QStringLiteral(" (") + z("_Msg1") + QStringLiteral(",") +
                                      z("_Msg2") + QStringLiteral(",") + z("_Msg3") + QStringLiteral(",") +
                                      z("_Msg4") + QStringLiteral(")"))
                    .text("_CodiceIDC", QStringLiteral("130"));
                // Moves on only after a zone has been used, which keeps the n-th zone on the n-th
                // row after the system events.
                zones->next();
            }
            row.post();
        }
    }

    // 21. Days, their timers, and each timer's user, partition and output links.
    {
        const QString unassigned = EnableStateList().at(2); // "NO ASIGNADO"
        // The three source tables are read through clones made once and used again for every
        // timer. Walking the tables themselves would move their cursors and whatever follows them.
        auto users = CDSet_Utenti.clone();
        auto partitions = CDSet_Parziali.clone();
        auto outputs = CDSet_Uscite.clone();
        // Adds one link row per source record under the current timer. The row takes over the _ID
        // of the source, so a link can be matched to its user, partition or output by number
        // instead of by position.
        const auto links = [&unassigned](ds::Dataset &target, ds::Dataset &source) {
            // The previous timer left the source at its end, so going back to the first record is
            // what gives the next timer any rows.
            for (source.first(); !source.eof(); source.next()) {
                NewRow(target, source.fieldByName(QStringLiteral("_ID")).asInteger())
                    .text("_Nome", source.fieldByName(QStringLiteral("_Nome")).asString())
                    .text("_OnOff", unassigned)
                    .post();
            }
        };
        // This step multiplies quickly: 7 days with 4 timers each and 50 users, partitions and
        // outputs together make 7 * 4 * 50 = 1400 link rows. Anything added to the inner loops is
        // paid for that many times.
        for (int d = 1; d <= NumGiorni; ++d) {
            // A day without a text in the list gets an empty name, but its row and timers are
            // still made.
            NewRow(CDSet_Time_Day, d)
                .text("_Nome", d - 1 < WeekDayTexts().count() ? WeekDayTexts().at(d - 1) : QString())
                .post();
            for (int t = 1; t <= NumTimerGiorno; ++t) {
                // The timer must be posted and current before the three calls below, because the
                // links are nested under it.
                NewRow(CDSet_Time_Timers, t)
                    .text("_Nome", QStringLiteral("TEMPORIZADOR N°") + num(t))
                    .text("_Ora", zeroTime)
                    .post();
                links(CDSet_Time_Utenti, *users);
                links(CDSet_Time_Parziali, *partitions);
                links(CDSet_Time_Uscite, *outputs);
            }
        }
    }

    // 22. Exclusion periods.
    const QString zeroDate = QStringLiteral("00") + D + QStringLiteral("00");
    // With "/" as the separator both dates read "00/00", which is a filler text and not a day of
    // the calendar.
    for (int i = 1; i <= NumEsclusioni; ++i) {
        NewRow(CDSet_Time_Esclusione_Data, i)
            .text("_Nome", QStringLiteral("PERIODO") + num(i))
            .text("_Data1", zeroDate)
            .text("_Data2", zeroDate)
            .post();
    }

    // 23. System events.
    for (int i = 1; i <= NumEventiSistema; ++i) {
        NewRow row(CDSet_Eventi_Sistema, i);
        // Rows beyond the list of names are stored without one, so the number of rows follows the
        // capacity and not the list.
        if (i - 1 < SystemEventNames().count()) row.text("_Nome", SystemEventNames().at(i - 1));
        row.texts("_Tel", 1, 8, notNotified).post();
    }

    // 24. 4+2 event codes.
    for (int i = 1; i <= NumFPT; ++i) {
        NewRow row(CDSet_FPT, i);
        if (i - 1 < FptEventNames().count()) row.text("_Nome", FptEventNames().at(i - 1));
        // Every event starts with the code "00", whether or not the list had a name for it.
        row.text("_Code", QStringLiteral("00")).post();
    }

    // 25. Message list, from message 0 ("-"); 1..30 are free slots.
    for (int m = 0; m < NumMessaggi; ++m) {
        // Message 0 keeps its text from the list, 1 to 30 are blank, and 31 onwards take the list
        // entry with the same number. Past the end of the list the text is blank again. Blank
        // means one space here, not an empty text.
        const QString text = (m >= 1 && m <= 30) || m >= DefaultMessageTexts().count()
                                 ? QStringLiteral(" ")
                                 : DefaultMessageTexts().at(m);
        // The _ID is the message number itself and starts at 0, so message 5 is the sixth row.
        NewRow(CDSet_Messaggi, m).text("_Messaggio", text).post();
    }

    // 26. The main tables stand on their first rows.
    ds::Dataset *const tables[] = {
        &CDSet_Ingressi,         &CDSet_Uscite,    &CDSet_Utenti,   &CDSet_Phone,
        &CDSet_ExpIngressi,      &CDSet_ExpUscite, &CDSet_Tastiere, &CDSet_Prese,
        &CDSet_Parziali,         &CDSet_Zone,      &CDSet_Group,    &CDSet_ContactID,
        &CDSet_ContactID_Eventi, &CDSet_Time_Day,
    };
    // CDSet_Parziali is moved before CDSet_Zone, so the zone rows are positioned under the first
    // partition and not under the last one filled.
    for (ds::Dataset *t : tables)
        t->first();
    // The record was posted in step 1, but it may have been put back into edit state since then.
    // Posting it here ends the fill without a pending change on the installation; in any other
    // state there is nothing to post.
    if (CDSet_Tarnovelle.state() == ds::DatasetState::Edit ||
        CDSet_Tarnovelle.state() == ds::DatasetState::Insert)
        CDSet_Tarnovelle.post();
}
