// The field tables of the 40 datasets, in stored order (the catalogue keeps this order).
#include "store/datamodule.h"

#include <functional>
#include <map>

using ds::FieldDef;
using ds::FieldKind;

namespace {

// Builds one dataset's field list. Every call appends fields; mask(), defaultExpr(), range() and
// object() change the field appended last (or, after a numbered run, every field of the run).
class Fields
{
  public:
    // The dataset name is kept only to build default object names in push(). Nothing compares it
    // with the key in fieldTables(), so a new table must spell its name the same way in both
    // places.
    explicit Fields(const char *dataset) : m_dataset(QString::fromLatin1(dataset)) {}

    // Kinds without a length of their own leave the size at 0, the default of add().
    Fields &integer(const char *name) { return add(name, FieldKind::Integer); }
    Fields &text(const char *name, int size) { return add(name, FieldKind::Text, size); }
    Fields &ansi(const char *name, int size) { return add(name, FieldKind::AnsiText, size); }
    Fields &boolean(const char *name) { return add(name, FieldKind::Boolean); }
    Fields &date(const char *name) { return add(name, FieldKind::Date); }
    Fields &time(const char *name) { return add(name, FieldKind::Time); }
    Fields &dateTime(const char *name) { return add(name, FieldKind::DateTime); }
    Fields &memo(const char *name) { return add(name, FieldKind::Memo); }
    // The field name given here appears again as the link of the child's row in DatasetTree(), and
    // `dataset` is that row's name. A rename has to be made in both places, as nothing here checks
    // one against the other.
    Fields &nested(const char *name, const char *dataset)
    {
        add(name, FieldKind::Nested);
        m_fields.back().nestedDataset = QString::fromLatin1(dataset);
        return *this;
    }

    // Numbered runs: prefix + from .. prefix + to (a descending run when from > to).
    Fields &integers(const char *prefix, int from, int to)
    {
        return run(prefix, from, to, FieldKind::Integer);
    }
    // The width comes last, after the two bounds: texts("_Ev", 6, 16, 30) makes the eleven fields
    // _Ev6 to _Ev16, each 30 wide.
    Fields &texts(const char *prefix, int from, int to, int size)
    {
        return run(prefix, from, to, FieldKind::Text, size);
    }
    Fields &booleans(const char *prefix, int from, int to)
    {
        return run(prefix, from, to, FieldKind::Boolean);
    }

    // Covers everything appended by the latest add() or run(), so a mask after texts("_IDImp", 1,
    // 4, 4) lands on all four fields. Fields appended earlier keep what they have.
    Fields &mask(const QString &editMask)
    {
        for (size_t i = m_lastFrom; i < m_fields.size(); ++i)
            m_fields[i].editMask = editMask;
        return *this;
    }
    // Changes the last field alone; directly after a numbered run that is only the run's final
    // member, unlike mask(). At least one field must already be there, since back() on an empty
    // vector is undefined. The value is kept as expression text, not as a number.
    Fields &defaultExpr(const char *expression)
    {
        m_fields.back().defaultExpression = QString::fromLatin1(expression);
        return *this;
    }
    // Both bounds belong to the last field alone, under the same condition as defaultExpr(). They
    // are stored in the definition; no value is checked here.
    Fields &range(qint64 minValue, qint64 maxValue)
    {
        m_fields.back().minValue = minValue;
        m_fields.back().maxValue = maxValue;
        return *this;
    }
    // Replaces the object name that push() derived, for a field whose object name does not follow
    // the dataset-plus-field pattern. The field name itself, by which the rules look fields up,
    // stays as it was.
    Fields &object(const char *objectName)
    {
        m_fields.back().objectName = QString::fromLatin1(objectName);
        return *this;
    }

    // Moves the list out, so this is the last call on a builder; afterwards it holds no fields.
    std::vector<FieldDef> take() { return std::move(m_fields); }

  private:
    // Appends one field and makes it the whole target of a following mask().
    Fields &add(const char *name, FieldKind kind, int size = 0)
    {
        // Must be read before push(), while the size is still the index of the field about to be
        // added.
        m_lastFrom = m_fields.size();
        push(QString::fromUtf8(name), kind, size);
        return *this;
    }
    // Appends the numbered fields in the direction given, both ends included. The direction
    // matters because the order of the calls is the stored order: 8 to 1 yields suffix 8 first and
    // 1 last, and equal bounds yield a single field.
    Fields &run(const char *prefix, int from, int to, FieldKind kind, int size = 0)
    {
        // The index of the run's first field, so that mask() reaches all of its members.
        m_lastFrom = m_fields.size();
        const int step = from <= to ? 1 : -1;
        // The loop has no condition of its own: the test comes after the push, which includes `to`
        // and works for rising and falling runs alike. The step always leads towards `to`, so the
        // exact comparison is met.
        for (int i = from;; i += step) {
            push(QString::fromUtf8(prefix) + QString::number(i), kind, size);
            if (i == to) break;
        }
        return *this;
    }
    // The single place where a definition is created. Mask, default, range and nested dataset keep
    // the initial values of FieldDef until a later call in the chain sets them.
    void push(const QString &name, FieldKind kind, int size)
    {
        FieldDef def;
        def.name = name;
        def.kind = kind;
        def.size = size;
        // Field names start with an underscore, so plain joining gives names such as
        // CDSet_Ingressi_Nome without a separator being added.
        def.objectName = m_dataset + name;
        m_fields.push_back(std::move(def));
    }

    QString m_dataset;
    std::vector<FieldDef> m_fields;
    // Index in m_fields where the latest add() or run() began; mask() works from here to the end.
    size_t m_lastFrom = 0;
};

// Edit masks shared by several fields.
const QString CodeMask = QStringLiteral("999999;1;_");             // six optional digits
// Sixteen positions in all, which is the width of the fields that use it (_Net_GPRS_SMS and the
// _Tel of two tables).
const QString PhoneMask = QStringLiteral("!#999999999999999;1;_"); // digit or sign, fifteen digits
// Five digits, as wide as the _Net_GPRS port fields; the largest TCP or UDP port, 65535, just
// fits. The mask limits the number of digits, not the value.
const QString PortMask = QStringLiteral("99999;1;_");
// The last part is a space where the other shared masks have an underscore.
const QString IpMask = QStringLiteral("!999.999.999.999;1; ");
const QString AccountMask = QStringLiteral(">aaaa;1;_");
const QString PrefixPstnMask = QStringLiteral("!#;1;_");
const QString PrefixGsmMask = QStringLiteral("!#99;1;_");
// Gives the shape only. The limits come from AcceptedPulseTime(), which runs on every change of
// _PulseDuration and _PulseDelay: "18:05:70" becomes "17:05:59". Its eight characters are three
// pairs and two separators, the width of both fields.
const QString PulseMask = QStringLiteral("!99:99:99;1;_");

// The root record: the tables directly below it hang on the nested fields listed here, and their
// names are the links in DatasetTree(). Some names differ from the dataset they lead to, such as
// _Keyboard for CDSet_Tastiere and _Socket for CDSet_Prese. The Contact ID run goes down from 8 to
// 1, and the mask after it applies to all eight fields. _PswReset and _PswInstallatore are read by
// the user code rule, which compares them with _Codice as text.
std::vector<FieldDef> tarnovelle()
{
    Fields f("CDSet_Tarnovelle");
    f.integer("_ID")
        .nested("_Ingressi", "CDSet_Ingressi")
        .nested("_Uscite", "CDSet_Uscite")
        .nested("_Utenti", "CDSet_Utenti")
        .nested("_Programmi", "CDSet_Programmi")
        .nested("_Gruppi", "CDSet_Group")
        .nested("_Eventi", "CDSet_Log")
        .nested("_Timer", "CDSet_Timer")
        .nested("_ContactID", "CDSet_ContactID")
        .nested("_ContactID_Event", "CDSet_ContactID_Eventi")
        .nested("_TimerProg", "CDSet_TimerProg")
        .nested("_Phone", "CDSet_Phone")
        .nested("_Expin", "CDSet_ExpIngressi")
        .nested("_ExpOut", "CDSet_ExpUscite")
        .nested("_ExpRadio", "CDSet_ExpRadio")
        .nested("_ExpGSM", "CDSet_ExpGSM")
        .nested("_ExpIP", "CDSet_ExpIP")
        .nested("_Keyboard", "CDSet_Tastiere")
        .nested("_Socket", "CDSet_Prese")
        .memo("_IndirizzoCliente")
        .memo("_Nota")
        .nested("_ParametriVari", "CDSet_ParVari")
        .nested("_Parziali", "CDSet_Parziali")
        .nested("_RadioDevice", "CDSet_DeviceRadio")
        .object("CDSet_Tarnovelle_DeviceRadio")
        .nested("_RadioDevice560", "CDSet_DeviceRadio560")
        .nested("_ZoneRadio", "CDSet_ZoneRadio")
        .nested("_EventiSistema", "CDSet_Eventi_Sistema")
        .nested("_TimeDay", "CDSet_Time_Day")
        .nested("_Time_EscData", "CDSet_Time_Esclusione_Data")
        .nested("_FPT", "CDSet_FPT")
        .nested("_Messaggi", "CDSet_Messaggi")
        .nested("_IngAdattamento", "CDSet_Adattamento")
        .integer("_TempoUscita")
        .integer("_Timer_TempoPreavviso")
        .integer("_Versione")
        .integer("_IDCentrale")
        .text("_TipoCentrale", 30)
        .text("_PswReset", 6)
        .mask(CodeMask)
        .text("_PswInstallatore", 6)
        .mask(CodeMask)
        .text("_PswTeleGestione", 6)
        .mask(CodeMask)
        .text("_TelTelegestione", 30)
        .mask(QStringLiteral("!(+99) 999999999999;0;_"))
        .text("_NomeSistema", 16)
        .text("_NomeCliente", 30)
        .boolean("_ConnectSW")
        .boolean("_PSTN_Notify")
        .texts("_ContactID_IDImp", 8, 1, 4)
        .mask(AccountMask)
        .boolean("_PSTN_LineControl")
        .text("_PSTN_VoicePriority", 64)
        .text("_PSTN_ContactIdPriority", 64)
        .boolean("_PSTN_CtrlRingB")
        .text("_PSTN_PauseRingB", 32)
        .boolean("_PSTN_DialtoneControl")
        .integer("_PSTN_SkypSegretery")
        .integer("_PSTN_AmpDTMF")
        .text("_PSTN_CallDelay", 16)
        .text("_Net_LocalIPAddress", 64)
        .mask(IpMask)
        .text("_Net_LocalSubAddress", 64)
        .mask(IpMask)
        .text("_Net_LocalGwAddress", 64)
        .mask(IpMask)
        .text("_Net_DNS1", 64)
        .mask(IpMask)
        .text("_Net_DNS2", 64)
        .mask(IpMask)
        .text("_Net_CloudName", 128)
        .boolean("_Net_Cloud_Enable")
        .texts("_Net_URL", 1, 3, 128)
        .boolean("_Net_DHCP")
        .text("_Net_UserName", 16)
        .text("_Net_PSW", 16)
        .text("_Net_IDCode", 128)
        .boolean("_NET_Notify_Ins")
        .boolean("_Net_Notify_Utenti")
        .boolean("_Net_Notify_Allarmi")
        .text("_Net_GPRS_UserName", 16)
        .text("_Net_GPRS_PSW", 16)
        .text("_Net_GPRS_APN", 41)
        .boolean("_Net_GPRS_Enable")
        .text("_Net_GPRS_RemoteAddress1", 48)
        .text("_Net_GPRS_RemotePort1", 5)
        .mask(PortMask)
        .text("_Net_GPRS_RemoteAddress2", 48)
        .text("_Net_GPRS_RemotePort2", 5)
        .mask(PortMask)
        .text("_Net_GPRS_SMS", 16)
        .mask(PhoneMask)
        .integer("_Net_GPRS_Session_Timeout")
        .text("_Net_GPRS_MonitorAddress", 48)
        .text("_Net_GPRS_MonitorPort", 5)
        .mask(PortMask)
        .integer("_Net_GPRS_Monitor_Timeout")
        .text("_Net_GPRS_Monitor_ID", 8)
        .integer("_Net_GPRS_IP1Proto")
        .integer("_Net_GPRS_IP2Proto")
        .text("_Net_GPRS_SetNetwork", 16)
        .integers("_Net_Priority", 1, 4)
        .integer("_Net_ADEMCO_Codifica")
        .ansi("_Net_Token", 6);
    return f.take();
}

// The change rules depend on several names here. _Nome and _Msg1 to _Msg5 are bound to the rule
// that refreshes the Contact ID event, and _TipoIngresso to the one that unlinks radio devices.
// _IMsg k holds the number of the message whose text is copied into _Msg k, for k from 1 to 4; the
// fifth pair is outside that copying. _LinkUser is likewise a copy, of the name of the user
// numbered in _LinkUserID.
std::vector<FieldDef> ingressi()
{
    Fields f("CDSet_Ingressi");
    f.integer("_ID")
        .text("_Nome", 30)
        .texts("_Msg", 1, 5, 30)
        .text("_TipoIngresso", 64)
        .text("_TipoNc", 16)
        .boolean("_M1Key")
        .boolean("_M2Key")
        .integer("_TimeInIngresso")
        .integer("_TimeIn")
        .text("_FuncIngresso", 64)
        .boolean("_OnOff")
        .boolean("_Reinclusion")
        .integer("_AndOr")
        .boolean("_AutoEx")
        .boolean("_BloccoEx")
        .integer("_InadZona")
        .integer("_ImpulsiIngresso")
        .integer("_CicliEsclusione")
        .integer("_Impulsi")
        .text("_AttSir", 30)
        .text("_AttSirIngresso", 64)
        .boolean("_BuzzTast")
        .boolean("_Test")
        .integer("_LinkOutID")
        .text("_LinkOutName", 30)
        .boolean("_LinkOut")
        .text("_LinkUser", 64)
        .integer("_LinkUserID")
        .integer("_AssTel")
        .range(1, 8)
        .texts("_TipoChiamataTel", 1, 8, 64)
        .booleans("_Pz", 1, 8)
        .boolean("_EnablePzX")
        .integers("_IMsg", 1, 5)
        .text("_FPT_AllZona", 2)
        .text("_FPT_RipAllZona", 2)
        .text("_FPT_CodEscZona", 2);
    return f.take();
}

// One of the tables that hang directly on the root, through _IngAdattamento.
std::vector<FieldDef> adattamento()
{
    Fields f("CDSet_Adattamento");
    f.integer("_ID").text("_Nome", 64).integer("_Adattamento").text("_View", 64);
    return f.take();
}

// The message texts stand in the order 1, 3, 2, 4, 5 and the phone flags end with 8 before 7. That
// is the stored order, so these must not be sorted or merged into one run. Code that finds the
// fields by name is not affected. _EnableAssociaTelx is set by the rule on _FunzioneUscita and is
// overwritten whenever that function changes.
std::vector<FieldDef> uscite()
{
    Fields f("CDSet_Uscite");
    f.integer("_ID")
        .text("_Nome", 30)
        .text("_Msg1", 16)
        .text("_Msg3", 16)
        .text("_Msg2", 16)
        .text("_Msg4", 16)
        .text("_Msg5", 30)
        .text("_FunzioneUscita", 64)
        .text("_Polarita", 64)
        .boolean("_AutoReset")
        .text("_UtenteAssociato", 30)
        .text("_CondFunzionamento", 64)
        .boolean("_M1Key")
        .boolean("_M2Key")
        .integer("_Enable")
        .booleans("_AssociaTel", 1, 6)
        .boolean("_AssociaTel8")
        .boolean("_AssociaTel7")
        .boolean("_EnableAssociaTelx")
        .nested("_Uscita_Ingresso", "CDSet_InLink")
        .nested("_Uscita_Utente", "CDSet_UserLink")
        .text("_PulseDuration", 8)
        .mask(PulseMask)
        .text("_PulseDelay", 8)
        .mask(PulseMask)
        .integers("_IMsg", 1, 5);
    return f.take();
}

// Belongs to one output through _Uscita_Ingresso, so the rows seen change as the outputs' cursor
// moves.
std::vector<FieldDef> inLink()
{
    Fields f("CDSet_InLink");
    f.integer("_ID").text("_Nome", 128).boolean("_Enable");
    return f.take();
}

// Here _ID is a user's number: the rule on user names looks it up in the links of each output and
// rewrites _Nome. The 30 characters leave room for a user name, which has at most 16.
std::vector<FieldDef> userLink()
{
    Fields f("CDSet_UserLink");
    f.integer("_ID").text("_Nome", 30).boolean("_Enable");
    return f.take();
}

// _Codice and _Nome both carry change rules. The rule on _Codice tells the edited user from the
// others by comparing _ID with the record position, so it counts on user n standing in record n.
// _Codice has the same width and mask as the installation's codes, with which it is compared.
std::vector<FieldDef> utenti()
{
    Fields f("CDSet_Utenti");
    f.integer("_ID")
        .text("_Nome", 16)
        .mask(QStringLiteral(">CCCCCCCCCCCCCCCC;1;_"))
        .boolean("_Enable")
        .text("_TipolUtenti", 60)
        .text("_Codice", 6)
        .mask(CodeMask)
        .integer("_Uscite")
        .integer("_ParzialeTot")
        .object("CDSet_UtentiParzialeTot")
        .booleans("_Pz", 1, 8)
        .booleans("_Grp", 1, 8)
        .text("_FPT_Ins", 2)
        .text("_FPT_Dis", 2);
    return f.take();
}

// The message rule walks this table together with zones, outputs and groups, and looks up _Msg1 to
// _Msg4 and _IMsg1 to _IMsg4 in each of them. All eight names must stay in all four tables. A
// default of 30 is given to _TempoUscita here, while the root's field of the same name has none.
std::vector<FieldDef> parziali()
{
    Fields f("CDSet_Parziali");
    f.integer("_ID")
        .text("_Nome", 30)
        .boolean("_Enable")
        .nested("_Zone", "CDSet_Zone")
        .integer("_TempoUscita")
        .defaultExpr("30")
        .texts("_Msg", 1, 5, 16)
        .integers("_IMsg", 1, 5);
    return f.take();
}

// The flag is spelled _Enabled here, while the other tables with such a flag call it _Enable; code
// shared between tables has to allow for that.
std::vector<FieldDef> zone()
{
    Fields f("CDSet_Zone");
    f.integer("_ID").text("_Nome", 128).boolean("_Enabled");
    return f.take();
}

// Has four messages where zones, outputs and partitions have five, so a loop shared by these
// tables can go no further than 4. The nested field is _Parzial, but its object name is set to
// CDSet_Group_Partial.
std::vector<FieldDef> group()
{
    Fields f("CDSet_Group");
    f.integer("_ID")
        .text("_Nome", 30)
        .boolean("_Enable")
        .nested("_Parzial", "CDSet_Partial")
        .object("CDSet_Group_Partial")
        .texts("_Msg", 1, 4, 30)
        .integers("_IMsg", 1, 4);
    return f.take();
}

// Rows of one group, reached through _Parzial. CDSet_Time_Parziali and CDSet_Parziali are separate
// tables with their own fields.
std::vector<FieldDef> partial()
{
    Fields f("CDSet_Partial");
    f.integer("_ID").text("_Nome", 30).boolean("_Enable").integer("_default");
    return f.take();
}

// A flat table: both _ZoneParziale and _ZoneSlave are plain integers, not nested datasets.
std::vector<FieldDef> programmi()
{
    Fields f("CDSet_Programmi");
    f.integer("_ID").text("_Nome", 30).integer("_ZoneParziale").integer("_ZoneSlave");
    return f.take();
}

// Four _Sound flags, against three in CDSet_Prese, so a loop over them cannot be shared without a
// limit for each table.
std::vector<FieldDef> tastiere()
{
    Fields f("CDSet_Tastiere");
    f.integer("_ID")
        .text("_Nome", 30)
        .boolean("_Enable")
        .booleans("_Sound", 1, 4)
        .text("_M1", 64)
        .text("_M2", 64)
        .integer("_IdxM1")
        .integer("_IdxM2");
    return f.take();
}

// _Leds makes this table a master: the rows of CDSet_Leds belong to the current record here.
std::vector<FieldDef> prese()
{
    Fields f("CDSet_Prese");
    f.integer("_ID")
        .text("_Nome", 30)
        .boolean("_Enable")
        .booleans("_Sound", 1, 3)
        .nested("_Leds", "CDSet_Leds");
    return f.take();
}

// Its own _Nome and _Enable are separate from those of the master record in CDSet_Prese.
std::vector<FieldDef> leds()
{
    Fields f("CDSet_Leds");
    f.integer("_ID").text("_Nome", 30).boolean("_Enable").booleans("_Led", 1, 5);
    return f.take();
}

// Shared field list of the expansion tables that have nothing beyond number, name and switch. A
// field added here appears in all of them, so a table that needs more gets its own function, as
// CDSet_ExpGSM does. In CDSet_ExpIngressi a change of _Enable starts the rule that resets unknown
// zone types in the first 24 zones.
std::vector<FieldDef> module(const char *dataset, int nameSize)
{
    Fields f(dataset);
    f.integer("_ID").text("_Nome", nameSize).boolean("_Enable");
    return f.take();
}

// Apart from module() because of the extra network type and the wider name, 64 instead of 30.
std::vector<FieldDef> expGsm()
{
    Fields f("CDSet_ExpGSM");
    f.integer("_ID").text("_Nome", 64).boolean("_Enable").text("_GSM_NetworkType", 16);
    return f.take();
}

// _In k and _Input k form a pair: the number of the linked zone and its label. When zone 7 is
// renamed, each _Input k whose _In k is 7 takes the new name. That code loops over k from 1 to 5
// and serves CDSet_DeviceRadio560 too, so both tables need both full runs. The _InAssociato fields
// are not touched by it.
std::vector<FieldDef> deviceRadio()
{
    Fields f("CDSet_DeviceRadio");
    f.integer("_ID")
        .text("_Nome", 16)
        .text("_ExpNum", 30)
        .text("_NomeDevice", 30)
        .integer("_Tipo")
        .integer("_IngressiCount")
        .integers("_InAssociato", 1, 5)
        .integer("_Segnale")
        .integer("_Batt")
        .integer("_Supervisione")
        .integer("_SegnaleIstantaneo")
        .integers("_Spare", 1, 4)
        .texts("_Input", 1, 5, 64)
        .integers("_In", 1, 5);
    return f.take();
}

// Not the table that the zone type rule changes, although the name of the method behind that rule
// mentions it; that method works on CDSet_DeviceRadio560.
std::vector<FieldDef> zoneRadio()
{
    Fields f("CDSet_ZoneRadio");
    f.integer("_ID").text("_Nome", 64).boolean("_Enable");
    return f.take();
}

// Uses the same _In and _Input pairs as CDSet_DeviceRadio but follows another event: when a zone's
// type changes, each pair that names the zone gets 0 and an empty label. Renaming a zone leaves
// this table alone. The _RemCrt_T1P to _RemCrt_T4P runs are four sets of eight flags, named
// _RemCrt_T1P1 to _RemCrt_T4P8.
std::vector<FieldDef> deviceRadio560()
{
    Fields f("CDSet_DeviceRadio560");
    f.integer("_ID")
        .integer("_N")
        .ansi("_NomeZona", 64)
        .text("_Nome", 16)
        .mask(QStringLiteral(">AAAAAAAAAAAAAAAA;1;_"))
        .text("_ExpNum", 30)
        .text("_NomeDevice", 30)
        .integer("_Tipo")
        .text("_ID_Radio", 10)
        .mask(QStringLiteral(">AAAAAAAAAA;1;_"))
        .integer("_Batt")
        .integer("_Segnale")
        .integers("_InAssociato", 1, 5)
        .texts("_Input", 1, 5, 64)
        .integers("_In", 1, 5)
        .integer("_RemCrt_User")
        .integer("_RemCrt_Sensibility")
        .boolean("_RemCrt_Led")
        .boolean("_RemCrt_WakeUp")
        .integer("_RemCrt_Switch")
        .boolean("_RemCrt_PanicOn")
        .boolean("_RemCrt_PanicOff")
        .boolean("_RemCrt_TestMode")
        .boolean("_RemCrt_Buzzer")
        .boolean("_RemCrt_DoubleImp")
        .booleans("_RemCrt_T1P", 1, 8)
        .booleans("_RemCrt_T2P", 1, 8)
        .booleans("_RemCrt_T3P", 1, 8)
        .booleans("_RemCrt_T4P", 1, 8)
        .integers("_RemCrt_OutT", 1, 4)
        .integers("_RemCrt_ONOFF_OUT", 1, 4)
        .integers("_RemCrt_ONOFF_PRG", 1, 4)
        .booleans("_RemCrt_T1_Led", 1, 4)
        .booleans("_RemCrt_T2_Led", 1, 4)
        .booleans("_RemCrt_T3_Led", 1, 4)
        .booleans("_RemCrt_T4_Led", 1, 4)
        .boolean("_RemCrt_Supervision")
        .boolean("_RemCrt_Tamper")
        .boolean("_RemCrt_Sound_Exit")
        .boolean("_RemCrt_Sound_Input")
        .boolean("_RemCrt_Sound_Key")
        .boolean("_RemCrt_Sound_Rfid")
        .nested("_Keyboard_Scenary", "CDSet_Scenary");
    return f.take();
}

// Rows of one record of CDSet_DeviceRadio560; the five flags are named _Scenary1 to _Scenary5,
// after the table.
std::vector<FieldDef> scenary()
{
    Fields f("CDSet_Scenary");
    f.integer("_ID").text("_Nome", 30).boolean("_Enable").booleans("_Scenary", 1, 5);
    return f.take();
}

// The texts run 1, 2, 3, 5, 4 and then 6 to 16; the swap of 5 and 4 is part of the stored order,
// which is why there is not one run from 1 to 16. Each range() belongs to the integer just before
// it: 1 to 8 for _ID and 1 to 3 for _TipoChiamata.
std::vector<FieldDef> phone()
{
    Fields f("CDSet_Phone");
    f.integer("_ID")
        .range(1, 8)
        .text("_Nome", 16)
        .text("_PrefixPSTN", 16)
        .mask(PrefixPstnMask)
        .text("_PrefixGSM", 16)
        .mask(PrefixGsmMask)
        .text("_Tel", 16)
        .mask(PhoneMask)
        .integer("_TipoChiamata")
        .range(1, 3)
        .boolean("_ConfermaRisposta")
        .object("CDSet_Phone_ConfermaChiamata")
        .boolean("_AccessoDiretto")
        .boolean("_ResetAutomatico")
        .boolean("_TelProg")
        .texts("_Ev", 1, 3, 30)
        .text("_Ev5", 30)
        .text("_Ev4", 30)
        .texts("_Ev", 6, 16, 30);
    return f.take();
}

// The account run is split around _IDImp5, the one of the eight without a mask. As mask() covers a
// whole run, a single run from 1 to 8 would give it one.
std::vector<FieldDef> contactId()
{
    Fields f("CDSet_ContactID");
    f.integer("_ID")
        .text("_Nome", 30)
        .text("_PrefixPSTN", 16)
        .mask(PrefixPstnMask)
        .text("_PrefixGSM", 16)
        .mask(PrefixGsmMask)
        .text("_Tel", 16)
        .mask(PhoneMask)
        .texts("_IDImp", 1, 4, 4)
        .mask(AccountMask)
        .text("_IDImp5", 4)
        .texts("_IDImp", 6, 8, 4)
        .mask(AccountMask)
        .boolean("_FPT_Enable")
        .text("_FPT_Cod", 32);
    return f.take();
}

// The rule on zone names finds its row by position, not by _ID: zone z is record z + 28, so zone 1
// is record 29 and zone 10 is record 38. Rows must not be inserted, removed or sorted ahead of the
// zones. _Nome of those rows is rebuilt from the zone's name and its first four message texts,
// which replaces what was there.
std::vector<FieldDef> contactIdEventi()
{
    Fields f("CDSet_ContactID_Eventi");
    f.integer("_ID").text("_Nome", 72).booleans("_Tel", 1, 8).text("_CodiceIDC", 3);
    return f.take();
}

// _Tel1 to _Tel8 are texts here but booleans in CDSet_ContactID_Eventi, so code cannot treat the
// two event tables alike.
std::vector<FieldDef> eventiSistema()
{
    Fields f("CDSet_Eventi_Sistema");
    f.integer("_ID")
        .text("_Nome", 64)
        .texts("_Tel", 1, 8, 30)
        .boolean("_SpareBol")
        .text("_SpareStr", 30)
        .integer("_SpareInt");
    return f.take();
}

// The code is text of two characters, so leading zeros are kept: "07" and "7" are different
// values.
std::vector<FieldDef> fpt()
{
    Fields f("CDSet_FPT");
    f.integer("_ID").text("_Nome", 64).text("_Code", 2);
    return f.take();
}

// The source of the message copies: a change of _Messaggio is written to each _Msg k whose _IMsg k
// equals this _ID. Its 16 characters are also the width of _Msg1 to _Msg4 in outputs and
// partitions, so a wider message needs wider fields there; zones and groups have 30.
std::vector<FieldDef> messaggi()
{
    Fields f("CDSet_Messaggi");
    f.integer("_ID")
        .text("_Nome", 64)
        .boolean("_Enable")
        .text("_Messaggio", 16)
        .mask(QStringLiteral("CCCCCCCCCCCCCCCC;1;_"));
    return f.take();
}

// The top of the timer branch, which is the deepest: the day holds timers, and each timer holds
// its own outputs, partitions and users.
std::vector<FieldDef> timeDay()
{
    Fields f("CDSet_Time_Day");
    f.integer("_ID").text("_Nome", 30).nested("_TTimers", "CDSet_Time_Timers").boolean("_Spare");
    return f.take();
}

// _Ora is text of the form hh:mm, corrected on each change: "24:10" becomes "23:10", and a text
// shorter than five characters, such as "9:30", becomes all zeros. The three nested tables show
// the rows of the current timer, which itself follows the current day.
std::vector<FieldDef> timeTimers()
{
    Fields f("CDSet_Time_Timers");
    f.integer("_ID")
        .text("_Nome", 30)
        .text("_Ora", 5)
        .mask(QStringLiteral("!90:00;1;_"))
        .booleans("_DataEsclusione", 1, 8)
        .nested("_TUscite", "CDSet_Time_Uscite")
        .nested("_TParziali", "CDSet_Time_Parziali")
        .nested("_TUtenti", "CDSet_Time_Utenti");
    return f.take();
}

// _OnOff is text here, although CDSet_Ingressi has a boolean of that name.
std::vector<FieldDef> timeUscite()
{
    Fields f("CDSet_Time_Uscite");
    f.integer("_ID").text("_Nome", 128).boolean("_Enable").text("_OnOff", 30).integer("_Spare");
    return f.take();
}

// Like CDSet_Time_Uscite but with a name of 30 characters instead of 128.
std::vector<FieldDef> timeParziali()
{
    Fields f("CDSet_Time_Parziali");
    f.integer("_ID").text("_Nome", 30).boolean("_Enable").text("_OnOff", 30).integer("_Spare");
    return f.take();
}

// _Enable stands before _Nome, the other way round from the two sibling tables; this is the stored
// order, so the three lists cannot be folded into one.
std::vector<FieldDef> timeUtenti()
{
    Fields f("CDSet_Time_Utenti");
    f.integer("_ID").boolean("_Enable").text("_Nome", 30).text("_OnOff", 30).integer("_Spare");
    return f.take();
}

// _Data1 and _Data2 are day and month as text, without a year, while _Data is a real date. Only
// the two texts have a change rule, which limits each part by itself: in "07/19" the day stays and
// the month becomes 12, giving "07/12".
std::vector<FieldDef> timeEsclusioneData()
{
    Fields f("CDSet_Time_Esclusione_Data");
    f.integer("_ID")
        .text("_Nome", 16)
        .date("_Data")
        .text("_Data1", 5)
        .mask(QStringLiteral("!00/00;1;_"))
        .text("_Data2", 5)
        .mask(QStringLiteral("!00/00;1;_"));
    return f.take();
}

// Has no data source in DatasetTree(), and the same goes for CDSet_TimerProg.
std::vector<FieldDef> timer()
{
    Fields f("CDSet_Timer");
    f.integer("_ID")
        .date("_Inserimento")
        .date("_Disinserimento")
        .integer("_Utenti_ins")
        .integer("_Utenti_dis");
    return f.take();
}

// _Ora is of the Date kind here. Elsewhere the same name is a Time (CDSet_ParVari), a
// five-character text (CDSet_Time_Timers) or an integer (CDSet_Log), so code that reads it must
// know its table.
std::vector<FieldDef> timerProg()
{
    Fields f("CDSet_TimerProg");
    f.integer("_ID").date("_Data").date("_Ora").integer("_Azione");
    return f.take();
}

// Defaults are set only where defaultExpr() follows a field, and range() holds for _PausaSirena
// alone (0 to 255). Names are looked up as they are spelled, including _TampeCentrale and
// _LifeTesMin, so a corrected spelling here would have to be made wherever the field is used.
std::vector<FieldDef> parVari()
{
    Fields f("CDSet_ParVari");
    f.integer("_ID")
        .integer("_PausaSirena")
        .defaultExpr("45")
        .range(0, 255)
        .integer("_TempoIngresso")
        .defaultExpr("30")
        .integer("_TempoSirena")
        .defaultExpr("45")
        .integer("_CicliSirena")
        .defaultExpr("5")
        .boolean("_TampeCentrale")
        .boolean("_TamperLinea")
        // Widened from 30: the option text "Con resistencia de fin de linea" has 31 characters.
        .text("_TipoTamperLinea", 64)
        .boolean("_TamperPeriferiche")
        .integer("_TestInVita")
        .defaultExpr("12")
        .integer("_SquilliRisposta")
        .defaultExpr("3")
        .integer("_DelayEventi")
        .defaultExpr("5")
        .boolean("_AccettaChiamate")
        .boolean("_SquilloPassante")
        .integer("_TimeNo220")
        .defaultExpr("10")
        .integer("_CicliAutoesc")
        .defaultExpr("5")
        .date("_Data")
        .mask(QStringLiteral("!99 >L<LL \\1\\900;1;_"))
        .time("_Ora")
        .mask(QStringLiteral("!90:00:00;1;_"))
        .boolean("_Ora_legale")
        .boolean("_InserimentoRapido")
        .boolean("_VivaVoce")
        .integer("_NumTentativiChiamate")
        .integer("_TempoTentativiChiamate")
        .integer("_RipetizioneMessaggio")
        .integer("_AttesaRisposta")
        .integer("_IDC_AmpImpulso")
        .integer("_IDC_NumTentativi")
        .integer("_IDC_Attesa_Risposta")
        .boolean("_IDC_RipristinoZone")
        .boolean("_IDC_RitardoRipristino")
        .boolean("_EN50131")
        .integer("_TipoApprendimento")
        .boolean("_SaturazioneRadio")
        .boolean("_VisualizzaStatoImp")
        .boolean("_VisualizzaZone")
        .boolean("_DisturboRadio")
        .boolean("_BLKNO220")
        .boolean("_BLKbatteria")
        .boolean("_BLKGSM")
        .boolean("_BLKTamper")
        .boolean("_BLKTamperLinea")
        .boolean("_BLKTamperPeriferica")
        .boolean("_BLKPSTN")
        .boolean("_BLKGuastoInterconnessione")
        .boolean("_BLKNORadioActiv")
        .boolean("_Manutenzione")
        .boolean("_SirenaInTastiera")
        .integer("_RicaricaBatteria")
        .integer("_Lunghezza_codici")
        .text("_Sqk_Time", 64)
        .booleans("_Sqk_Local_Pz", 1, 8)
        .booleans("_Sqk_Remote_Pz", 1, 8)
        .integer("_LifeTestHourStart")
        .integer("_LifeTestMinStart")
        .integer("_LifeTestDay")
        .integer("_LifeTestHour")
        .integer("_LifeTesMin")
        .boolean("_InsVisivo")
        .boolean("_InsSonoro")
        .boolean("_MemVisiva")
        .boolean("_MemSonora");
    return f.take();
}

// Several names exist with and without a final 1 and are separate fields of different kinds: _Ora
// is an integer and _Ora1 a time, _Arg an integer and _Arg1 a text. The last field already has Log
// in its name, so the derived object name would be CDSet_Log_Log_ColorRowDate; object() sets the
// shorter one.
std::vector<FieldDef> log()
{
    Fields f("CDSet_Log");
    f.integer("_ID")
        .integer("_IDEvento")
        .integer("_Arg")
        .integer("_Ora")
        .integer("_Min")
        .integer("_Giorno")
        .integer("_Mese")
        .integer("_Anno")
        .boolean("_Reading")
        .integer("_Sec")
        .integer("_Categoria")
        .text("_Spare1", 30)
        .text("_Spare2", 30)
        .text("_Categoria1", 34) // holds the 34-character end-of-memory text
        .text("_IDEvento1", 60)
        .text("_Arg1", 60)
        .date("_Data1")
        .time("_Ora1")
        .text("_Reading1", 30)
        .dateTime("_DataOra1")
        .integer("_ColorEvent")
        .boolean("_Log_ColorRowDate")
        .object("CDSet_Log_ColorRowDate");
    return f.take();
}

using FieldTable = std::function<std::vector<FieldDef>()>;

// Maps a dataset name to the function that builds its fields. The map is sorted by name and serves
// lookups only; the order of the datasets comes from DatasetTree(). A new dataset needs an entry
// in both.
const std::map<QString, FieldTable> &fieldTables()
{
    // std::function lets plain functions stand beside lambdas, which are needed where module() has
    // to be given its dataset name and name width.
    static const std::map<QString, FieldTable> tables{
        {QStringLiteral("CDSet_Tarnovelle"), tarnovelle},
        {QStringLiteral("CDSet_Ingressi"), ingressi},
        {QStringLiteral("CDSet_Adattamento"), adattamento},
        {QStringLiteral("CDSet_Uscite"), uscite},
        {QStringLiteral("CDSet_InLink"), inLink},
        {QStringLiteral("CDSet_UserLink"), userLink},
        {QStringLiteral("CDSet_Utenti"), utenti},
        {QStringLiteral("CDSet_Parziali"), parziali},
        {QStringLiteral("CDSet_Zone"), zone},
        {QStringLiteral("CDSet_Group"), group},
        {QStringLiteral("CDSet_Partial"), partial},
        {QStringLiteral("CDSet_Programmi"), programmi},
        {QStringLiteral("CDSet_Tastiere"), tastiere},
        {QStringLiteral("CDSet_Prese"), prese},
        {QStringLiteral("CDSet_Leds"), leds},
        {QStringLiteral("CDSet_ExpIngressi"), [] { return module("CDSet_ExpIngressi", 30); }},
        {QStringLiteral("CDSet_ExpUscite"), [] { return module("CDSet_ExpUscite", 30); }},
        {QStringLiteral("CDSet_ExpRadio"), [] { return module("CDSet_ExpRadio", 30); }},
        {QStringLiteral("CDSet_ExpGSM"), expGsm},
        {QStringLiteral("CDSet_ExpIP"), [] { return module("CDSet_ExpIP", 30); }},
        {QStringLiteral("CDSet_DeviceRadio"), deviceRadio},
        {QStringLiteral("CDSet_ZoneRadio"), zoneRadio},
        {QStringLiteral("CDSet_DeviceRadio560"), deviceRadio560},
        {QStringLiteral("CDSet_Scenary"), scenary},
        {QStringLiteral("CDSet_Phone"), phone},
        {QStringLiteral("CDSet_ContactID"), contactId},
        {QStringLiteral("CDSet_ContactID_Eventi"), contactIdEventi},
        {QStringLiteral("CDSet_Eventi_Sistema"), eventiSistema},
        {QStringLiteral("CDSet_FPT"), fpt},
        {QStringLiteral("CDSet_Messaggi"), messaggi},
        {QStringLiteral("CDSet_Time_Day"), timeDay},
        {QStringLiteral("CDSet_Time_Timers"), timeTimers},
        {QStringLiteral("CDSet_Time_Uscite"), timeUscite},
        {QStringLiteral("CDSet_Time_Parziali"), timeParziali},
        {QStringLiteral("CDSet_Time_Utenti"), timeUtenti},
        {QStringLiteral("CDSet_Time_Esclusione_Data"), timeEsclusioneData},
        {QStringLiteral("CDSet_Timer"), timer},
        {QStringLiteral("CDSet_TimerProg"), timerProg},
        {QStringLiteral("CDSet_ParVari"), parVari},
        {QStringLiteral("CDSet_Log"), log},
    };
    return tables;
}

} // namespace

// The tree of datasets: name, master, the master's nested field that holds the rows, and data
// source. Each master stands before its details, so a caller that goes through the list in order
// meets the parent first; new rows should keep to that. An empty master marks the root, and an
// empty source means that none is named.
const std::vector<DatasetInfo> &DatasetTree()
{
    // Filled on the first call and then shared, so the returned reference stays valid while the
    // program runs.
    static const std::vector<DatasetInfo> tree = [] {
        struct Raw
        {
            // The rows below are filled by position, so the order of these four members must match
            // the columns.
            const char *name, *master, *link, *source;
        };
        const Raw raw[] = {
            {"CDSet_Tarnovelle", "", "", "DataSource_Tarnovelle"},
            {"CDSet_Ingressi", "CDSet_Tarnovelle", "_Ingressi", "DataSource_Ingressi"},
            {"CDSet_Adattamento", "CDSet_Tarnovelle", "_IngAdattamento", "DataSource_Adattamento"},
            {"CDSet_Uscite", "CDSet_Tarnovelle", "_Uscite", "DataSource_Uscite"},
            {"CDSet_InLink", "CDSet_Uscite", "_Uscita_Ingresso", "DataSource_InLink"},
            {"CDSet_UserLink", "CDSet_Uscite", "_Uscita_Utente", "DataSource_UserLink"},
            {"CDSet_Utenti", "CDSet_Tarnovelle", "_Utenti", "DataSource_Utenti"},
            {"CDSet_Parziali", "CDSet_Tarnovelle", "_Parziali", "DataSource_Parziali"},
            {"CDSet_Zone", "CDSet_Parziali", "_Zone", "DataSource_Zone"},
            {"CDSet_Group", "CDSet_Tarnovelle", "_Gruppi", "DataSource_Group"},
            {"CDSet_Partial", "CDSet_Group", "_Parzial", "DataSource_Partial"},
            {"CDSet_Programmi", "CDSet_Tarnovelle", "_Programmi", "DataSource_Programmi"},
            {"CDSet_Tastiere", "CDSet_Tarnovelle", "_Keyboard", "DataSource_Tastiere"},
            {"CDSet_Prese", "CDSet_Tarnovelle", "_Socket", "DataSource_Prese"},
            {"CDSet_Leds", "CDSet_Prese", "_Leds", "DataSource_Leds"},
            {"CDSet_ExpIngressi", "CDSet_Tarnovelle", "_Expin", "DataSource_ExpIngressi"},
            {"CDSet_ExpUscite", "CDSet_Tarnovelle", "_ExpOut", "DataSource_ExpUscite"},
            {"CDSet_ExpRadio", "CDSet_Tarnovelle", "_ExpRadio", "DataSource_ExpRadio"},
            {"CDSet_ExpGSM", "CDSet_Tarnovelle", "_ExpGSM", "DataSource_ExpGSM"},
            {"CDSet_ExpIP", "CDSet_Tarnovelle", "_ExpIP", "DataSource_ExpIP"},
            {"CDSet_DeviceRadio", "CDSet_Tarnovelle", "_RadioDevice", "DataSource_RadioDevice"},
            {"CDSet_ZoneRadio", "CDSet_Tarnovelle", "_ZoneRadio", "DataSource_ZoneRadio"},
            {"CDSet_DeviceRadio560", "CDSet_Tarnovelle", "_RadioDevice560", "DataSource_RadioDevice560"},
            {"CDSet_Scenary", "CDSet_DeviceRadio560", "_Keyboard_Scenary", "DataSource_Scenary"},
            {"CDSet_Phone", "CDSet_Tarnovelle", "_Phone", "DataSource_Phone"},
            {"CDSet_ContactID", "CDSet_Tarnovelle", "_ContactID", "DataSource_ContactID"},
            {"CDSet_ContactID_Eventi", "CDSet_Tarnovelle", "_ContactID_Event", "DataSource_ContactID_Eventi"},
            {"CDSet_Eventi_Sistema", "CDSet_Tarnovelle", "_EventiSistema", "DataSource_Eventi_Sistema"},
            {"CDSet_FPT", "CDSet_Tarnovelle", "_FPT", "DataSource_FPT"},
            {"CDSet_Messaggi", "CDSet_Tarnovelle", "_Messaggi", "DataSource_Messaggi"},
            {"CDSet_Time_Day", "CDSet_Tarnovelle", "_TimeDay", "DataSource_Time_Day"},
            {"CDSet_Time_Timers", "CDSet_Time_Day", "_TTimers", "DataSource_Time_Timers"},
            {"CDSet_Time_Uscite", "CDSet_Time_Timers", "_TUscite", "DataSource_Time_Uscite"},
            {"CDSet_Time_Parziali", "CDSet_Time_Timers", "_TParziali", "DataSource_Time_Parziali"},
            {"CDSet_Time_Utenti", "CDSet_Time_Timers", "_TUtenti", "DataSource_Time_Utenti"},
            {"CDSet_Time_Esclusione_Data", "CDSet_Tarnovelle", "_Time_EscData",
             "DataSource_Time_Esclusione_Data"},
            {"CDSet_Timer", "CDSet_Tarnovelle", "_Timer", ""},
            {"CDSet_TimerProg", "CDSet_Tarnovelle", "_TimerProg", ""},
            {"CDSet_ParVari", "CDSet_Tarnovelle", "_ParametriVari", "DataSource_ParVari"},
            {"CDSet_Log", "CDSet_Tarnovelle", "_Eventi", "DataSource_Log"},
        };
        std::vector<DatasetInfo> out;
        for (const Raw &r : raw) {
            // The values reach DatasetInfo by position as well: name, master, link, source. All
            // four are strings, so the compiler would not notice two of them being exchanged.
            out.push_back({QString::fromLatin1(r.name), QString::fromLatin1(r.master),
                           QString::fromLatin1(r.link), QString::fromLatin1(r.source)});
        }
        return out;
    }();
    return tree;
}

// Builds a new list on each call, so the caller owns the result and may change it freely. Names
// are matched exactly, including upper and lower case.
std::vector<ds::FieldDef> DatasetFields(const QString &datasetName)
{
    // The map is made on first use, but the shared edit masks are namespace constants set up at
    // program start. Static initialisers in other source files must therefore not call this
    // function, as the masks might not exist yet.
    const auto &tables = fieldTables();
    const auto it = tables.find(datasetName);
    // An unknown name raises an error instead of giving an empty list, so a misspelt dataset
    // cannot pass for one without fields.
    if (it == tables.end()) throw ds::DatasetError(QStringLiteral("Unknown dataset '%1'").arg(datasetName));
    return it->second();
}
