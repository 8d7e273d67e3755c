// The data module's structure checked against the record formats written out as text: every
// dataset's master, link field, order and data source; every field's name, kind, size, mask, default,
// range and object name; the capacity table; the tree at work (master-detail at four levels).
#include "store/capacities.h"
#include "store/datamodule.h"
#include "storetestutil.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <map>

namespace {

using ds::FieldKind;

// ---------------------------------------------------------------------------------------------
// The record formats, one block per dataset ("name field-count"), one line per field or numbered run
// of fields: name | kind | attributes (mask, object name, default expression, range, nested table).
const char *const RecordFormats = R"(
CDSet_Tarnovelle 102
  _ID | Integer
  _Ingressi | Nested table | nested=CDSet_Ingressi
  _Uscite | Nested table | nested=CDSet_Uscite
  _Utenti | Nested table | nested=CDSet_Utenti
  _Programmi | Nested table | nested=CDSet_Programmi
  _Gruppi | Nested table | nested=CDSet_Group
  _Eventi | Nested table | nested=CDSet_Log
  _Timer | Nested table | nested=CDSet_Timer
  _ContactID | Nested table | nested=CDSet_ContactID
  _ContactID_Event | Nested table | nested=CDSet_ContactID_Eventi
  _TimerProg | Nested table | nested=CDSet_TimerProg
  _Phone | Nested table | nested=CDSet_Phone
  _Expin | Nested table | nested=CDSet_ExpIngressi
  _ExpOut | Nested table | nested=CDSet_ExpUscite
  _ExpRadio | Nested table | nested=CDSet_ExpRadio
  _ExpGSM | Nested table | nested=CDSet_ExpGSM
  _ExpIP | Nested table | nested=CDSet_ExpIP
  _Keyboard | Nested table | nested=CDSet_Tastiere
  _Socket | Nested table | nested=CDSet_Prese
  _IndirizzoCliente | Memo
  _Nota | Memo
  _ParametriVari | Nested table | nested=CDSet_ParVari
  _Parziali | Nested table | nested=CDSet_Parziali
  _RadioDevice | Nested table | object=CDSet_Tarnovelle_DeviceRadio | nested=CDSet_DeviceRadio
  _RadioDevice560 | Nested table | nested=CDSet_DeviceRadio560
  _ZoneRadio | Nested table | nested=CDSet_ZoneRadio
  _EventiSistema | Nested table | nested=CDSet_Eventi_Sistema
  _TimeDay | Nested table | nested=CDSet_Time_Day
  _Time_EscData | Nested table | nested=CDSet_Time_Esclusione_Data
  _FPT | Nested table | nested=CDSet_FPT
  _Messaggi | Nested table | nested=CDSet_Messaggi
  _IngAdattamento | Nested table | nested=CDSet_Adattamento
  _TempoUscita | Integer
  _Timer_TempoPreavviso | Integer
  _Versione | Integer
  _IDCentrale | Integer
  _TipoCentrale | Text (30)
  _PswReset | Text (6) | mask="999999;1;_"
  _PswInstallatore | Text (6) | mask="999999;1;_"
  _PswTeleGestione | Text (6) | mask="999999;1;_"
  _TelTelegestione | Text (30) | mask="!(+99) 999999999999;0;_"
  _NomeSistema | Text (16)
  _NomeCliente | Text (30)
  _ConnectSW | Boolean
  _PSTN_Notify | Boolean
  _ContactID_IDImp8 .. _ContactID_IDImp1 | Text (4) | mask=">aaaa;1;_"
  _PSTN_LineControl | Boolean
  _PSTN_VoicePriority | Text (64)
  _PSTN_ContactIdPriority | Text (64)
  _PSTN_CtrlRingB | Boolean
  _PSTN_PauseRingB | Text (32)
  _PSTN_DialtoneControl | Boolean
  _PSTN_SkypSegretery | Integer
  _PSTN_AmpDTMF | Integer
  _PSTN_CallDelay | Text (16)
  _Net_LocalIPAddress | Text (64) | mask="!999.999.999.999;1; "
  _Net_LocalSubAddress | Text (64) | mask="!999.999.999.999;1; "
  _Net_LocalGwAddress | Text (64) | mask="!999.999.999.999;1; "
  _Net_DNS1 | Text (64) | mask="!999.999.999.999;1; "
  _Net_DNS2 | Text (64) | mask="!999.999.999.999;1; "
  _Net_CloudName | Text (128)
  _Net_Cloud_Enable | Boolean
  _Net_URL1 .. _Net_URL3 | Text (128)
  _Net_DHCP | Boolean
  _Net_UserName | Text (16)
  _Net_PSW | Text (16)
  _Net_IDCode | Text (128)
  _NET_Notify_Ins | Boolean
  _Net_Notify_Utenti | Boolean
  _Net_Notify_Allarmi | Boolean
  _Net_GPRS_UserName | Text (16)
  _Net_GPRS_PSW | Text (16)
  _Net_GPRS_APN | Text (41)
  _Net_GPRS_Enable | Boolean
  _Net_GPRS_RemoteAddress1 | Text (48)
  _Net_GPRS_RemotePort1 | Text (5) | mask="99999;1;_"
  _Net_GPRS_RemoteAddress2 | Text (48)
  _Net_GPRS_RemotePort2 | Text (5) | mask="99999;1;_"
  _Net_GPRS_SMS | Text (16) | mask="!#999999999999999;1;_"
  _Net_GPRS_Session_Timeout | Integer
  _Net_GPRS_MonitorAddress | Text (48)
  _Net_GPRS_MonitorPort | Text (5) | mask="99999;1;_"
  _Net_GPRS_Monitor_Timeout | Integer
  _Net_GPRS_Monitor_ID | Text (8)
  _Net_GPRS_IP1Proto | Integer
  _Net_GPRS_IP2Proto | Integer
  _Net_GPRS_SetNetwork | Text (16)
  _Net_Priority1 .. _Net_Priority4 | Integer
  _Net_ADEMCO_Codifica | Integer
  _Net_Token | ANSI text (6)
CDSet_Ingressi 58
  _ID | Integer
  _Nome | Text (30)
  _Msg1 .. _Msg5 | Text (30)
  _TipoIngresso | Text (64)
  _TipoNc | Text (16)
  _M1Key | Boolean
  _M2Key | Boolean
  _TimeInIngresso | Integer
  _TimeIn | Integer
  _FuncIngresso | Text (64)
  _OnOff | Boolean
  _Reinclusion | Boolean
  _AndOr | Integer
  _AutoEx | Boolean
  _BloccoEx | Boolean
  _InadZona | Integer
  _ImpulsiIngresso | Integer
  _CicliEsclusione | Integer
  _Impulsi | Integer
  _AttSir | Text (30)
  _AttSirIngresso | Text (64)
  _BuzzTast | Boolean
  _Test | Boolean
  _LinkOutID | Integer
  _LinkOutName | Text (30)
  _LinkOut | Boolean
  _LinkUser | Text (64)
  _LinkUserID | Integer
  _AssTel | Integer | range=1..8
  _TipoChiamataTel1 .. _TipoChiamataTel8 | Text (64)
  _Pz1 .. _Pz8 | Boolean
  _EnablePzX | Boolean
  _IMsg1 .. _IMsg5 | Integer
  _FPT_AllZona | Text (2)
  _FPT_RipAllZona | Text (2)
  _FPT_CodEscZona | Text (2)
CDSet_Adattamento 4
  _ID | Integer
  _Nome | Text (64)
  _Adattamento | Integer
  _View | Text (64)
CDSet_Uscite 33
  _ID | Integer
  _Nome | Text (30)
  _Msg1 | Text (16)
  _Msg3 | Text (16)
  _Msg2 | Text (16)
  _Msg4 | Text (16)
  _Msg5 | Text (30)
  _FunzioneUscita | Text (64)
  _Polarita | Text (64)
  _AutoReset | Boolean
  _UtenteAssociato | Text (30)
  _CondFunzionamento | Text (64)
  _M1Key | Boolean
  _M2Key | Boolean
  _Enable | Integer
  _AssociaTel1 .. _AssociaTel6 | Boolean
  _AssociaTel8 | Boolean
  _AssociaTel7 | Boolean
  _EnableAssociaTelx | Boolean
  _Uscita_Ingresso | Nested table | nested=CDSet_InLink
  _Uscita_Utente | Nested table | nested=CDSet_UserLink
  _PulseDuration | Text (8) | mask="!99:99:99;1;_"
  _PulseDelay | Text (8) | mask="!99:99:99;1;_"
  _IMsg1 .. _IMsg5 | Integer
CDSet_InLink 3
  _ID | Integer
  _Nome | Text (128)
  _Enable | Boolean
CDSet_UserLink 3
  _ID | Integer
  _Nome | Text (30)
  _Enable | Boolean
CDSet_Utenti 25
  _ID | Integer
  _Nome | Text (16) | mask=">CCCCCCCCCCCCCCCC;1;_"
  _Enable | Boolean
  _TipolUtenti | Text (60)
  _Codice | Text (6) | mask="999999;1;_"
  _Uscite | Integer
  _ParzialeTot | Integer | object=CDSet_UtentiParzialeTot
  _Pz1 .. _Pz8 | Boolean
  _Grp1 .. _Grp8 | Boolean
  _FPT_Ins | Text (2)
  _FPT_Dis | Text (2)
CDSet_Parziali 15
  _ID | Integer
  _Nome | Text (30)
  _Enable | Boolean
  _Zone | Nested table | nested=CDSet_Zone
  _TempoUscita | Integer | default=30
  _Msg1 .. _Msg5 | Text (16)
  _IMsg1 .. _IMsg5 | Integer
CDSet_Zone 3
  _ID | Integer
  _Nome | Text (128)
  _Enabled | Boolean
CDSet_Group 12
  _ID | Integer
  _Nome | Text (30)
  _Enable | Boolean
  _Parzial | Nested table | object=CDSet_Group_Partial | nested=CDSet_Partial
  _Msg1 .. _Msg4 | Text (30)
  _IMsg1 .. _IMsg4 | Integer
CDSet_Partial 4
  _ID | Integer
  _Nome | Text (30)
  _Enable | Boolean
  _default | Integer
CDSet_Programmi 4
  _ID | Integer
  _Nome | Text (30)
  _ZoneParziale | Integer
  _ZoneSlave | Integer
CDSet_Tastiere 11
  _ID | Integer
  _Nome | Text (30)
  _Enable | Boolean
  _Sound1 .. _Sound4 | Boolean
  _M1 | Text (64)
  _M2 | Text (64)
  _IdxM1 | Integer
  _IdxM2 | Integer
CDSet_Prese 7
  _ID | Integer
  _Nome | Text (30)
  _Enable | Boolean
  _Sound1 .. _Sound3 | Boolean
  _Leds | Nested table | nested=CDSet_Leds
CDSet_Leds 8
  _ID | Integer
  _Nome | Text (30)
  _Enable | Boolean
  _Led1 .. _Led5 | Boolean
CDSet_ExpIngressi 3
  _ID | Integer
  _Nome | Text (30)
  _Enable | Boolean
CDSet_ExpUscite 3
  _ID | Integer
  _Nome | Text (30)
  _Enable | Boolean
CDSet_ExpRadio 3
  _ID | Integer
  _Nome | Text (30)
  _Enable | Boolean
CDSet_ExpGSM 4
  _ID | Integer
  _Nome | Text (64)
  _Enable | Boolean
  _GSM_NetworkType | Text (16)
CDSet_ExpIP 3
  _ID | Integer
  _Nome | Text (30)
  _Enable | Boolean
CDSet_DeviceRadio 29
  _ID | Integer
  _Nome | Text (16)
  _ExpNum | Text (30)
  _NomeDevice | Text (30)
  _Tipo | Integer
  _IngressiCount | Integer
  _InAssociato1 .. _InAssociato5 | Integer
  _Segnale | Integer
  _Batt | Integer
  _Supervisione | Integer
  _SegnaleIstantaneo | Integer
  _Spare1 .. _Spare4 | Integer
  _Input1 .. _Input5 | Text (64)
  _In1 .. _In5 | Integer
CDSet_ZoneRadio 3
  _ID | Integer
  _Nome | Text (64)
  _Enable | Boolean
CDSet_DeviceRadio560 102
  _ID | Integer
  _N | Integer
  _NomeZona | ANSI text (64)
  _Nome | Text (16) | mask=">AAAAAAAAAAAAAAAA;1;_"
  _ExpNum | Text (30)
  _NomeDevice | Text (30)
  _Tipo | Integer
  _ID_Radio | Text (10) | mask=">AAAAAAAAAA;1;_"
  _Batt | Integer
  _Segnale | Integer
  _InAssociato1 .. _InAssociato5 | Integer
  _Input1 .. _Input5 | Text (64)
  _In1 .. _In5 | Integer
  _RemCrt_User | Integer
  _RemCrt_Sensibility | Integer
  _RemCrt_Led | Boolean
  _RemCrt_WakeUp | Boolean
  _RemCrt_Switch | Integer
  _RemCrt_PanicOn | Boolean
  _RemCrt_PanicOff | Boolean
  _RemCrt_TestMode | Boolean
  _RemCrt_Buzzer | Boolean
  _RemCrt_DoubleImp | Boolean
  _RemCrt_T1P1 .. _RemCrt_T1P8 | Boolean
  _RemCrt_T2P1 .. _RemCrt_T2P8 | Boolean
  _RemCrt_T3P1 .. _RemCrt_T3P8 | Boolean
  _RemCrt_T4P1 .. _RemCrt_T4P8 | Boolean
  _RemCrt_OutT1 .. _RemCrt_OutT4 | Integer
  _RemCrt_ONOFF_OUT1 .. _RemCrt_ONOFF_OUT4 | Integer
  _RemCrt_ONOFF_PRG1 .. _RemCrt_ONOFF_PRG4 | Integer
  _RemCrt_T1_Led1 .. _RemCrt_T1_Led4 | Boolean
  _RemCrt_T2_Led1 .. _RemCrt_T2_Led4 | Boolean
  _RemCrt_T3_Led1 .. _RemCrt_T3_Led4 | Boolean
  _RemCrt_T4_Led1 .. _RemCrt_T4_Led4 | Boolean
  _RemCrt_Supervision | Boolean
  _RemCrt_Tamper | Boolean
  _RemCrt_Sound_Exit | Boolean
  _RemCrt_Sound_Input | Boolean
  _RemCrt_Sound_Key | Boolean
  _RemCrt_Sound_Rfid | Boolean
  _Keyboard_Scenary | Nested table | nested=CDSet_Scenary
CDSet_Scenary 8
  _ID | Integer
  _Nome | Text (30)
  _Enable | Boolean
  _Scenary1 .. _Scenary5 | Boolean
CDSet_Phone 26
  _ID | Integer | range=1..8
  _Nome | Text (16)
  _PrefixPSTN | Text (16) | mask="!#;1;_"
  _PrefixGSM | Text (16) | mask="!#99;1;_"
  _Tel | Text (16) | mask="!#999999999999999;1;_"
  _TipoChiamata | Integer | range=1..3
  _ConfermaRisposta | Boolean | object=CDSet_Phone_ConfermaChiamata
  _AccessoDiretto | Boolean
  _ResetAutomatico | Boolean
  _TelProg | Boolean
  _Ev1 .. _Ev3 | Text (30)
  _Ev5 | Text (30)
  _Ev4 | Text (30)
  _Ev6 .. _Ev16 | Text (30)
CDSet_ContactID 15
  _ID | Integer
  _Nome | Text (30)
  _PrefixPSTN | Text (16) | mask="!#;1;_"
  _PrefixGSM | Text (16) | mask="!#99;1;_"
  _Tel | Text (16) | mask="!#999999999999999;1;_"
  _IDImp1 .. _IDImp4 | Text (4) | mask=">aaaa;1;_"
  _IDImp5 | Text (4)
  _IDImp6 .. _IDImp8 | Text (4) | mask=">aaaa;1;_"
  _FPT_Enable | Boolean
  _FPT_Cod | Text (32)
CDSet_ContactID_Eventi 11
  _ID | Integer
  _Nome | Text (72)
  _Tel1 .. _Tel8 | Boolean
  _CodiceIDC | Text (3)
CDSet_Eventi_Sistema 13
  _ID | Integer
  _Nome | Text (64)
  _Tel1 .. _Tel8 | Text (30)
  _SpareBol | Boolean
  _SpareStr | Text (30)
  _SpareInt | Integer
CDSet_FPT 3
  _ID | Integer
  _Nome | Text (64)
  _Code | Text (2)
CDSet_Messaggi 4
  _ID | Integer
  _Nome | Text (64)
  _Enable | Boolean
  _Messaggio | Text (16) | mask="CCCCCCCCCCCCCCCC;1;_"
CDSet_Time_Day 4
  _ID | Integer
  _Nome | Text (30)
  _TTimers | Nested table | nested=CDSet_Time_Timers
  _Spare | Boolean
CDSet_Time_Timers 14
  _ID | Integer
  _Nome | Text (30)
  _Ora | Text (5) | mask="!90:00;1;_"
  _DataEsclusione1 .. _DataEsclusione8 | Boolean
  _TUscite | Nested table | nested=CDSet_Time_Uscite
  _TParziali | Nested table | nested=CDSet_Time_Parziali
  _TUtenti | Nested table | nested=CDSet_Time_Utenti
CDSet_Time_Uscite 5
  _ID | Integer
  _Nome | Text (128)
  _Enable | Boolean
  _OnOff | Text (30)
  _Spare | Integer
CDSet_Time_Parziali 5
  _ID | Integer
  _Nome | Text (30)
  _Enable | Boolean
  _OnOff | Text (30)
  _Spare | Integer
CDSet_Time_Utenti 5
  _ID | Integer
  _Enable | Boolean
  _Nome | Text (30)
  _OnOff | Text (30)
  _Spare | Integer
CDSet_Time_Esclusione_Data 5
  _ID | Integer
  _Nome | Text (16)
  _Data | Date
  _Data1 | Text (5) | mask="!00/00;1;_"
  _Data2 | Text (5) | mask="!00/00;1;_"
CDSet_Timer 5
  _ID | Integer
  _Inserimento | Date
  _Disinserimento | Date
  _Utenti_ins | Integer
  _Utenti_dis | Integer
CDSet_TimerProg 4
  _ID | Integer
  _Data | Date
  _Ora | Date
  _Azione | Integer
CDSet_ParVari 75
  _ID | Integer
  _PausaSirena | Integer | default=45 | range=0..255
  _TempoIngresso | Integer | default=30
  _TempoSirena | Integer | default=45
  _CicliSirena | Integer | default=5
  _TampeCentrale | Boolean
  _TamperLinea | Boolean
  _TipoTamperLinea | Text (30)
  _TamperPeriferiche | Boolean
  _TestInVita | Integer | default=12
  _SquilliRisposta | Integer | default=3
  _DelayEventi | Integer | default=5
  _AccettaChiamate | Boolean
  _SquilloPassante | Boolean
  _TimeNo220 | Integer | default=10
  _CicliAutoesc | Integer | default=5
  _Data | Date | mask="!99 >L<LL \1\900;1;_"
  _Ora | Time | mask="!90:00:00;1;_"
  _Ora_legale | Boolean
  _InserimentoRapido | Boolean
  _VivaVoce | Boolean
  _NumTentativiChiamate | Integer
  _TempoTentativiChiamate | Integer
  _RipetizioneMessaggio | Integer
  _AttesaRisposta | Integer
  _IDC_AmpImpulso | Integer
  _IDC_NumTentativi | Integer
  _IDC_Attesa_Risposta | Integer
  _IDC_RipristinoZone | Boolean
  _IDC_RitardoRipristino | Boolean
  _EN50131 | Boolean
  _TipoApprendimento | Integer
  _SaturazioneRadio | Boolean
  _VisualizzaStatoImp | Boolean
  _VisualizzaZone | Boolean
  _DisturboRadio | Boolean
  _BLKNO220 | Boolean
  _BLKbatteria | Boolean
  _BLKGSM | Boolean
  _BLKTamper | Boolean
  _BLKTamperLinea | Boolean
  _BLKTamperPeriferica | Boolean
  _BLKPSTN | Boolean
  _BLKGuastoInterconnessione | Boolean
  _BLKNORadioActiv | Boolean
  _Manutenzione | Boolean
  _SirenaInTastiera | Boolean
  _RicaricaBatteria | Integer
  _Lunghezza_codici | Integer
  _Sqk_Time | Text (64)
  _Sqk_Local_Pz1 .. _Sqk_Local_Pz8 | Boolean
  _Sqk_Remote_Pz1 .. _Sqk_Remote_Pz8 | Boolean
  _LifeTestHourStart | Integer
  _LifeTestMinStart | Integer
  _LifeTestDay | Integer
  _LifeTestHour | Integer
  _LifeTesMin | Integer
  _InsVisivo | Boolean
  _InsSonoro | Boolean
  _MemVisiva | Boolean
  _MemSonora | Boolean
CDSet_Log 22
  _ID | Integer
  _IDEvento | Integer
  _Arg | Integer
  _Ora | Integer
  _Min | Integer
  _Giorno | Integer
  _Mese | Integer
  _Anno | Integer
  _Reading | Boolean
  _Sec | Integer
  _Categoria | Integer
  _Spare1 | Text (30)
  _Spare2 | Text (30)
  _Categoria1 | Text (34)
  _IDEvento1 | Text (60)
  _Arg1 | Text (60)
  _Data1 | Date
  _Ora1 | Time
  _Reading1 | Text (30)
  _DataOra1 | Date-time
  _ColorEvent | Integer
  _Log_ColorRowDate | Boolean | object=CDSet_Log_ColorRowDate
)";

// One expected field as written in the record formats. A numbered run such as "_Pz1 .. _Pz8" is
// expanded first, so eight of these come from that single line.
struct ExpectedField
{
    QString name;
    FieldKind kind;
    // Stays 0 for kinds written without a size in brackets, and the module's field is then
    // expected to report 0 as well.
    int size = 0;
    // An empty string means the attribute was not written. For mask, default and nested table the
    // module must then be empty too, while an empty object name stands for dataset name plus field
    // name.
    QString mask, object, defaultExpr, nested;
    // Left unset when there is no range attribute, which differs from a bound of 0: _PausaSirena
    // really has a lower limit of 0, most integer fields have no limit.
    std::optional<qint64> minValue, maxValue;
};

// One block of the record formats. The count from the heading is kept apart from the parsed fields
// so that the text can be checked against itself before it is used to judge the module.
struct ExpectedDataset
{
    QString name;
    int declaredCount = 0;
    std::vector<ExpectedField> fields;
};

// Turns the kind cell into a kind and a size: "Text (30)" gives Text and 30, "Integer" gives
// Integer and 0. The sized form is tried first, then the table of plain kinds.
std::pair<FieldKind, int> parseKind(const QString &text)
{
    // Anchored at both ends, so the whole cell has to match. A text kind written without its size
    // fails here, is not in the plain table either, and so is reported as unknown.
    static const QRegularExpression sized(QStringLiteral(R"(^(Text|ANSI text) \((\d+)\)$)"));
    const auto m = sized.match(text);
    if (m.hasMatch())
        return {m.captured(1) == QLatin1String("Text") ? FieldKind::Text : FieldKind::AnsiText,
                m.captured(2).toInt()};
    // Kinds that carry no size. A new kind used in the record formats has to be added here or in
    // the sized pattern above.
    static const std::map<QString, FieldKind> plain{
        {QStringLiteral("Integer"), FieldKind::Integer},     {QStringLiteral("Boolean"), FieldKind::Boolean},
        {QStringLiteral("Date"), FieldKind::Date},           {QStringLiteral("Time"), FieldKind::Time},
        {QStringLiteral("Date-time"), FieldKind::DateTime},  {QStringLiteral("Memo"), FieldKind::Memo},
        {QStringLiteral("Nested table"), FieldKind::Nested},
    };
    const auto it = plain.find(text);
    // A fatal ASSERT cannot be used in a function that returns a value, so the failure is only
    // recorded. Parsing then goes on with Integer as a stand-by kind.
    if (it == plain.end()) ADD_FAILURE() << "unknown kind " << text.toStdString();
    return {it == plain.end() ? FieldKind::Integer : it->second, 0};
}

// "_Pz1 .. _Pz8" and "_ContactID_IDImp8 .. _ContactID_IDImp1" stand for numbered runs.
QStringList expandNames(const QString &spec)
{
    // The prefix matches as little as it can while digits and " .. " must follow it. "_Ev16"
    // therefore splits into "_Ev" and 16, not "_Ev1" and 6, and "_RemCrt_T1P1" into "_RemCrt_T1P"
    // and 1.
    static const QRegularExpression run(QStringLiteral(R"(^(\w*?)(\d+) \.\. (\w*?)(\d+)$)"));
    const auto m = run.match(spec);
    // A plain name comes back as a list of one, even when it ends in a digit, as "_Data1" does,
    // because the pattern needs the " .. " part.
    if (!m.hasMatch()) return {spec};
    // Both ends of a run must share their prefix. The names below are built from the first one, so
    // a mistyped second prefix would otherwise go unnoticed.
    EXPECT_EQ(m.captured(1), m.captured(3)) << spec.toStdString();
    const int from = m.captured(2).toInt(), to = m.captured(4).toInt();
    QStringList names;
    // Counts up or down depending on the ends, since stored order matters to the comparison: 8 to
    // 1 yields 8, 7, down to 1. The loop has no condition of its own and leaves through the break.
    for (int i = from;; i += from <= to ? 1 : -1) {
        names << m.captured(1) + QString::number(i);
        // Tested after the name is added, so both ends belong to the run and a run with equal ends
        // gives exactly one name.
        if (i == to) break;
    }
    return names;
}

// Reads the record formats line by line into blocks. A line without indentation opens a dataset
// and each indented line adds its fields to the block opened last, so a heading has to come before
// its fields.
std::vector<ExpectedDataset> parseFormats()
{
    std::vector<ExpectedDataset> out;
    for (const QString &line : QString::fromUtf8(RecordFormats).split(QLatin1Char('\n'))) {
        // The raw string starts and ends with a line break, which leaves empty pieces at both ends
        // of the split.
        if (line.trimmed().isEmpty()) continue;
        // Indentation alone tells a field line from a heading, so the leading spaces in the text
        // carry meaning.
        if (!line.startsWith(QLatin1Char(' '))) {
            // "CDSet_InLink 3" gives the name and the declared count 3. The field list starts
            // empty and is filled by the lines that follow.
            const QStringList head = line.split(QLatin1Char(' '));
            out.push_back({head[0], head[1].toInt(), {}});
            continue;
        }
        const QStringList cells = line.trimmed().split(QStringLiteral(" | "));
        const auto [kind, size] = parseKind(cells[1]);
        // Collects what the line says about its fields, with the name still empty. The names are
        // filled in at the end, once per member of the run.
        ExpectedField proto{{}, kind, size};
        // Cells 0 and 1 are the names and the kind. Whatever follows is an optional attribute
        // recognised by its prefix, so the order of attributes does not matter.
        for (int i = 2; i < cells.size(); ++i) {
            const QString &a = cells[i];
            // Takes everything after the first equals sign, so a value containing another one
            // would stay whole.
            const QString value = a.section(QLatin1Char('='), 1);
            // The mask is the only quoted attribute. Dropping the first and last character removes
            // the quotes and keeps leading or trailing spaces that belong to the mask.
            if (a.startsWith(QLatin1String("mask=")))
                proto.mask = value.mid(1, value.size() - 2); // quoted
            else if (a.startsWith(QLatin1String("object=")))
                proto.object = value;
            else if (a.startsWith(QLatin1String("default=")))
                proto.defaultExpr = value;
            else if (a.startsWith(QLatin1String("nested=")))
                proto.nested = value;
            else if (a.startsWith(QLatin1String("range="))) {
                // "1..8" is cut at the two dots: part 0 gives the lower bound 1, part 1 the upper
                // bound 8. Both bounds are inclusive, as the range test further down shows.
                proto.minValue = value.section(QStringLiteral(".."), 0, 0).toLongLong();
                proto.maxValue = value.section(QStringLiteral(".."), 1, 1).toLongLong();
            } else
                ADD_FAILURE() << "unknown attribute " << a.toStdString();
        }
        // Each name of a run gets its own copy of the attributes. A member that differs needs its
        // own line, which is why _IDImp5, having no mask, interrupts the run of _IDImp fields.
        for (const QString &name : expandNames(cells[0])) {
            ExpectedField f = proto;
            f.name = name;
            out.back().fields.push_back(f);
        }
    }
    return out;
}

// Deliberate differences from the record formats above.
int widenedSize(const QString &dataset, const QString &field)
{
    // "Con resistencia de fin de linea", an option text of this field, has 31 characters.
    if (dataset == QLatin1String("CDSet_ParVari") && field == QLatin1String("_TipoTamperLinea")) return 64;
    // Means that the size in the record format applies; the caller takes only a positive result as
    // a replacement.
    return -1;
}

// Compares the module with the parsed text position by position, so a field that exists but sits
// in the wrong place fails just as a missing one does.
TEST(Schema, EveryDatasetHasTheFieldsOfItsRecordFormatInStoredOrder)
{
    // Construction alone has to set up the datasets and their fields; nothing is opened or loaded
    // before they are read.
    TDM dm;
    const auto formats = parseFormats();
    // Stops here if the parser finds too few or too many blocks. Without this, an empty result
    // would let the loop below pass without checking anything.
    ASSERT_EQ(formats.size(), 40u);
    int fieldsSeen = 0;
    for (const ExpectedDataset &e : formats) {
        SCOPED_TRACE(e.name.toStdString());
        // Checks the text against its own heading first, so a line lost or added in the record
        // formats is not blamed on the module.
        ASSERT_EQ(int(e.fields.size()), e.declaredCount) << "the written-out format disagrees with its count";
        ds::Dataset *d = dm.dataSetByName(e.name);
        // Fatal, because the pointer is used on the next line.
        ASSERT_NE(d, nullptr);
        // Also fatal: with both counts equal to the declared one, the loop index stays within the
        // expected fields as well as the dataset's.
        ASSERT_EQ(d->fieldCount(), e.declaredCount);
        for (int i = 0; i < d->fieldCount(); ++i) {
            const ds::FieldDef &def = d->fieldDef(i);
            const ExpectedField &x = e.fields[size_t(i)];
            // Added to the dataset's trace, so a failed comparison names both the dataset and the
            // field.
            SCOPED_TRACE(x.name.toStdString());
            EXPECT_EQ(def.name, x.name);
            EXPECT_EQ(def.kind, x.kind);
            // For _TipoTamperLinea this gives 64 in place of the written 30. For other fields it
            // gives -1 and the written size is compared.
            const int widened = widenedSize(e.name, x.name);
            EXPECT_EQ(def.size, widened > 0 ? widened : x.size);
            EXPECT_EQ(def.editMask, x.mask);
            // The usual object name joins the two names: CDSet_Uscite and _Nome make
            // CDSet_Uscite_Nome. Only the five fields with an object attribute in the record
            // formats depart from this.
            EXPECT_EQ(def.objectName, x.object.isEmpty() ? e.name + x.name : x.object);
            // Defaults are compared as text, so _TempoUscita must hold the string "30". That they
            // turn into numbers in a new row is tested separately.
            EXPECT_EQ(def.defaultExpression, x.defaultExpr);
            EXPECT_EQ(def.minValue, x.minValue);
            EXPECT_EQ(def.maxValue, x.maxValue);
            EXPECT_EQ(def.nestedDataset, x.nested);
            ++fieldsSeen;
        }
        // Each table keeps its identifier in the first column. This holds for the event log too,
        // although that table is not ordered by it.
        EXPECT_EQ(d->fieldDef(0).name, QStringLiteral("_ID"));
    }
    // The sum of the 40 declared counts. It catches a change made consistently in a heading and
    // its field lines, so adding a field on purpose means changing this number too.
    EXPECT_EQ(fieldsSeen, 666);
}

// ---------------------------------------------------------------------------------------------
// The tree: dataset, master, link field, index, data source.
struct TreeRow
{
    // Absent parts are empty strings, not null pointers: the root has no master and no link field,
    // and two datasets have no data source. The test looks at the first character to tell.
    const char *name, *master, *link, *index, *dataSource;
};
// Row order is part of the check, since row i is compared with entry i of the module's dataset
// list and of DatasetTree(). Each master stands above its details. Data source names are spelled
// out because some cannot be derived: CDSet_DeviceRadio goes with DataSource_RadioDevice.
const TreeRow Tree[] = {
    {"CDSet_Tarnovelle", "", "", "_ID", "DataSource_Tarnovelle"},
    {"CDSet_Ingressi", "CDSet_Tarnovelle", "_Ingressi", "_ID", "DataSource_Ingressi"},
    {"CDSet_Adattamento", "CDSet_Tarnovelle", "_IngAdattamento", "_ID", "DataSource_Adattamento"},
    {"CDSet_Uscite", "CDSet_Tarnovelle", "_Uscite", "_ID", "DataSource_Uscite"},
    {"CDSet_InLink", "CDSet_Uscite", "_Uscita_Ingresso", "_ID", "DataSource_InLink"},
    {"CDSet_UserLink", "CDSet_Uscite", "_Uscita_Utente", "_ID", "DataSource_UserLink"},
    {"CDSet_Utenti", "CDSet_Tarnovelle", "_Utenti", "_ID", "DataSource_Utenti"},
    {"CDSet_Parziali", "CDSet_Tarnovelle", "_Parziali", "_ID", "DataSource_Parziali"},
    {"CDSet_Zone", "CDSet_Parziali", "_Zone", "_ID", "DataSource_Zone"},
    {"CDSet_Group", "CDSet_Tarnovelle", "_Gruppi", "_ID", "DataSource_Group"},
    {"CDSet_Partial", "CDSet_Group", "_Parzial", "_ID", "DataSource_Partial"},
    {"CDSet_Programmi", "CDSet_Tarnovelle", "_Programmi", "_ID", "DataSource_Programmi"},
    {"CDSet_Tastiere", "CDSet_Tarnovelle", "_Keyboard", "_ID", "DataSource_Tastiere"},
    {"CDSet_Prese", "CDSet_Tarnovelle", "_Socket", "_ID", "DataSource_Prese"},
    {"CDSet_Leds", "CDSet_Prese", "_Leds", "_ID", "DataSource_Leds"},
    {"CDSet_ExpIngressi", "CDSet_Tarnovelle", "_Expin", "_ID", "DataSource_ExpIngressi"},
    {"CDSet_ExpUscite", "CDSet_Tarnovelle", "_ExpOut", "_ID", "DataSource_ExpUscite"},
    {"CDSet_ExpRadio", "CDSet_Tarnovelle", "_ExpRadio", "_ID", "DataSource_ExpRadio"},
    {"CDSet_ExpGSM", "CDSet_Tarnovelle", "_ExpGSM", "_ID", "DataSource_ExpGSM"},
    {"CDSet_ExpIP", "CDSet_Tarnovelle", "_ExpIP", "_ID", "DataSource_ExpIP"},
    {"CDSet_DeviceRadio", "CDSet_Tarnovelle", "_RadioDevice", "_ID", "DataSource_RadioDevice"},
    {"CDSet_ZoneRadio", "CDSet_Tarnovelle", "_ZoneRadio", "_ID", "DataSource_ZoneRadio"},
    {"CDSet_DeviceRadio560", "CDSet_Tarnovelle", "_RadioDevice560", "_ID", "DataSource_RadioDevice560"},
    {"CDSet_Scenary", "CDSet_DeviceRadio560", "_Keyboard_Scenary", "_ID", "DataSource_Scenary"},
    {"CDSet_Phone", "CDSet_Tarnovelle", "_Phone", "_ID", "DataSource_Phone"},
    {"CDSet_ContactID", "CDSet_Tarnovelle", "_ContactID", "_ID", "DataSource_ContactID"},
    {"CDSet_ContactID_Eventi", "CDSet_Tarnovelle", "_ContactID_Event", "_ID", "DataSource_ContactID_Eventi"},
    {"CDSet_Eventi_Sistema", "CDSet_Tarnovelle", "_EventiSistema", "_ID", "DataSource_Eventi_Sistema"},
    {"CDSet_FPT", "CDSet_Tarnovelle", "_FPT", "_ID", "DataSource_FPT"},
    {"CDSet_Messaggi", "CDSet_Tarnovelle", "_Messaggi", "_ID", "DataSource_Messaggi"},
    {"CDSet_Time_Day", "CDSet_Tarnovelle", "_TimeDay", "_ID", "DataSource_Time_Day"},
    {"CDSet_Time_Timers", "CDSet_Time_Day", "_TTimers", "_ID", "DataSource_Time_Timers"},
    {"CDSet_Time_Uscite", "CDSet_Time_Timers", "_TUscite", "_ID", "DataSource_Time_Uscite"},
    {"CDSet_Time_Parziali", "CDSet_Time_Timers", "_TParziali", "_ID", "DataSource_Time_Parziali"},
    {"CDSet_Time_Utenti", "CDSet_Time_Timers", "_TUtenti", "_ID", "DataSource_Time_Utenti"},
    {"CDSet_Time_Esclusione_Data", "CDSet_Tarnovelle", "_Time_EscData", "_ID",
     "DataSource_Time_Esclusione_Data"},
    {"CDSet_Timer", "CDSet_Tarnovelle", "_Timer", "_ID", ""},
    {"CDSet_TimerProg", "CDSet_Tarnovelle", "_TimerProg", "_ID", ""},
    {"CDSet_ParVari", "CDSet_Tarnovelle", "_ParametriVari", "_ID", "DataSource_ParVari"},
    {"CDSet_Log", "CDSet_Tarnovelle", "_Eventi", "_DataOra1", "DataSource_Log"},
};

// Checks the same tree in two forms, the live objects of a TDM and the descriptions from
// DatasetTree(), against one table, so that the two cannot drift apart.
TEST(Schema, TreeOfDatasetsWithMastersLinkFieldsOrderAndDataSources)
{
    TDM dm;
    // Both sizes are asserted before the loop because it uses one index for the table, the dataset
    // list and DatasetTree().
    ASSERT_EQ(dm.dataSets().size(), std::size(Tree));
    ASSERT_EQ(DatasetTree().size(), std::size(Tree));
    int sources = 0;
    for (size_t i = 0; i < std::size(Tree); ++i) {
        const TreeRow &t = Tree[i];
        SCOPED_TRACE(t.name);
        ds::Dataset *d = dm.dataSetByName(QString::fromLatin1(t.name));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->name(), QString::fromLatin1(t.name));
        // Compares pointers: looking a dataset up by name and by position must reach the very same
        // object.
        EXPECT_EQ(dm.dataSets()[i], d);
        // Datasets are open as soon as the module exists, even though no row has been added yet.
        EXPECT_TRUE(d->active());
        EXPECT_EQ(d->indexFieldNames(), QString::fromLatin1(t.index));
        // An empty master name marks the root, CDSet_Tarnovelle, which must have no master at all.
        if (*t.master == 0) {
            EXPECT_EQ(d->master(), nullptr);
        } else {
            ASSERT_NE(d->master(), nullptr);
            EXPECT_EQ(d->master()->name(), QString::fromLatin1(t.master));
            // The link is followed from the master's side: the field at the link index has to be a
            // nested table that names this dataset in return. For CDSet_InLink that is
            // _Uscita_Ingresso in CDSet_Uscite.
            const ds::FieldDef &link = d->master()->fieldDef(d->linkFieldIndex());
            EXPECT_EQ(link.name, QString::fromLatin1(t.link));
            EXPECT_EQ(link.kind, FieldKind::Nested);
            EXPECT_EQ(link.nestedDataset, d->name());
        }
        const DatasetInfo &info = DatasetTree()[i];
        EXPECT_EQ(info.name, QString::fromLatin1(t.name));
        EXPECT_EQ(info.master, QString::fromLatin1(t.master));
        EXPECT_EQ(info.linkField, QString::fromLatin1(t.link));
        EXPECT_EQ(info.dataSource, QString::fromLatin1(t.dataSource));
        // Rows with an empty name are skipped. These are CDSet_Timer and CDSet_TimerProg, which
        // leaves 38 of the 40 datasets with a source.
        if (*t.dataSource) {
            ++sources;
            ds::DataSource *s = dm.dataSourceByName(QString::fromLatin1(t.dataSource));
            ASSERT_NE(s, nullptr);
            // The data source must point at the dataset object found above, not merely at one with
            // the same name.
            EXPECT_EQ(s->dataSet(), d);
        }
    }
    EXPECT_EQ(sources, 38);
    // Equal to the number counted from the table, so the module holds no data source that the
    // table does not mention.
    EXPECT_EQ(int(dm.dataSources().size()), 38);
    // A lookup by an unknown name yields null instead of throwing.
    EXPECT_EQ(dm.dataSetByName(QStringLiteral("CDSet_Nothing")), nullptr);
    // CDSet_Timer exists but has no data source, so the name one would expect for it must find
    // nothing.
    EXPECT_EQ(dm.dataSourceByName(QStringLiteral("DataSource_Timer")), nullptr);
}

// The other tests reach datasets by name. This one starts from the public members and makes sure
// each carries its own name, which would show two members swapped during set-up.
TEST(Schema, MembersAreTheDatasetsAndDataSourcesOfTheirNames)
{
    TDM dm;
    // Pointers to members let one loop visit the module's fields. They hold no object and are
    // applied to dm below.
    const std::pair<ds::Dataset TDM::*, const char *> sets[] = {
        {&TDM::CDSet_Tarnovelle, "CDSet_Tarnovelle"},
        {&TDM::CDSet_Ingressi, "CDSet_Ingressi"},
        {&TDM::CDSet_Adattamento, "CDSet_Adattamento"},
        {&TDM::CDSet_Uscite, "CDSet_Uscite"},
        {&TDM::CDSet_InLink, "CDSet_InLink"},
        {&TDM::CDSet_UserLink, "CDSet_UserLink"},
        {&TDM::CDSet_Utenti, "CDSet_Utenti"},
        {&TDM::CDSet_Parziali, "CDSet_Parziali"},
        {&TDM::CDSet_Zone, "CDSet_Zone"},
        {&TDM::CDSet_Group, "CDSet_Group"},
        {&TDM::CDSet_Partial, "CDSet_Partial"},
        {&TDM::CDSet_Programmi, "CDSet_Programmi"},
        {&TDM::CDSet_Tastiere, "CDSet_Tastiere"},
        {&TDM::CDSet_Prese, "CDSet_Prese"},
        {&TDM::CDSet_Leds, "CDSet_Leds"},
        {&TDM::CDSet_ExpIngressi, "CDSet_ExpIngressi"},
        {&TDM::CDSet_ExpUscite, "CDSet_ExpUscite"},
        {&TDM::CDSet_ExpRadio, "CDSet_ExpRadio"},
        {&TDM::CDSet_ExpGSM, "CDSet_ExpGSM"},
        {&TDM::CDSet_ExpIP, "CDSet_ExpIP"},
        {&TDM::CDSet_DeviceRadio, "CDSet_DeviceRadio"},
        {&TDM::CDSet_ZoneRadio, "CDSet_ZoneRadio"},
        {&TDM::CDSet_DeviceRadio560, "CDSet_DeviceRadio560"},
        {&TDM::CDSet_Scenary, "CDSet_Scenary"},
        {&TDM::CDSet_Phone, "CDSet_Phone"},
        {&TDM::CDSet_ContactID, "CDSet_ContactID"},
        {&TDM::CDSet_ContactID_Eventi, "CDSet_ContactID_Eventi"},
        {&TDM::CDSet_Eventi_Sistema, "CDSet_Eventi_Sistema"},
        {&TDM::CDSet_FPT, "CDSet_FPT"},
        {&TDM::CDSet_Messaggi, "CDSet_Messaggi"},
        {&TDM::CDSet_Time_Day, "CDSet_Time_Day"},
        {&TDM::CDSet_Time_Timers, "CDSet_Time_Timers"},
        {&TDM::CDSet_Time_Uscite, "CDSet_Time_Uscite"},
        {&TDM::CDSet_Time_Parziali, "CDSet_Time_Parziali"},
        {&TDM::CDSet_Time_Utenti, "CDSet_Time_Utenti"},
        {&TDM::CDSet_Time_Esclusione_Data, "CDSet_Time_Esclusione_Data"},
        {&TDM::CDSet_Timer, "CDSet_Timer"},
        {&TDM::CDSet_TimerProg, "CDSet_TimerProg"},
        {&TDM::CDSet_ParVari, "CDSet_ParVari"},
        {&TDM::CDSet_Log, "CDSet_Log"},
    };
    for (const auto &[member, name] : sets)
        EXPECT_EQ((dm.*member).name(), QString::fromLatin1(name));
    // A sample, not the full list. The two radio entries are the ones whose source and dataset
    // names put their words in a different order.
    const std::pair<ds::DataSource TDM::*, ds::Dataset TDM::*> sources[] = {
        {&TDM::DataSource_RadioDevice, &TDM::CDSet_DeviceRadio},
        {&TDM::DataSource_RadioDevice560, &TDM::CDSet_DeviceRadio560},
        {&TDM::DataSource_Time_Utenti, &TDM::CDSet_Time_Utenti},
        {&TDM::DataSource_Log, &TDM::CDSet_Log},
    };
    // Compares addresses, so the source has to be bound to the member of this same module
    // instance.
    for (const auto &[source, set] : sources)
        EXPECT_EQ((dm.*source).dataSet(), &(dm.*set)) << (dm.*source).name().toStdString();
}

// Looks fields up by object name across the whole module. The result must be the same Field object
// that the dataset itself returns for the field name.
TEST(Schema, FieldObjectsAreNamedDatasetPlusFieldWithFiveExceptions)
{
    TDM dm;
    // Two ordinary cases of the naming rule, one in a first-level table and one at the deepest
    // level of the tree.
    EXPECT_EQ(dm.fieldObject(QStringLiteral("CDSet_Uscite_Nome")),
              &dm.CDSet_Uscite.fieldByName(QStringLiteral("_Nome")));
    EXPECT_EQ(dm.fieldObject(QStringLiteral("CDSet_Time_Utenti_OnOff")),
              &dm.CDSet_Time_Utenti.fieldByName(QStringLiteral("_OnOff")));
    // Object name, owning dataset and field name. These are the same five that carry an object
    // attribute in the record formats, so the two places have to be changed together.
    const std::tuple<const char *, ds::Dataset TDM::*, const char *> exceptions[] = {
        {"CDSet_Tarnovelle_DeviceRadio", &TDM::CDSet_Tarnovelle, "_RadioDevice"},
        {"CDSet_Log_ColorRowDate", &TDM::CDSet_Log, "_Log_ColorRowDate"},
        {"CDSet_UtentiParzialeTot", &TDM::CDSet_Utenti, "_ParzialeTot"},
        {"CDSet_Phone_ConfermaChiamata", &TDM::CDSet_Phone, "_ConfermaRisposta"},
        {"CDSet_Group_Partial", &TDM::CDSet_Group, "_Parzial"},
    };
    for (const auto &[object, set, field] : exceptions) {
        SCOPED_TRACE(object);
        EXPECT_EQ(dm.fieldObject(QString::fromLatin1(object)),
                  &(dm.*set).fieldByName(QString::fromLatin1(field)));
        // The name built by the usual rule must not work as a second name for these fields:
        // CDSet_UtentiParzialeTot is found, CDSet_Utenti_ParzialeTot gives null.
        EXPECT_EQ(dm.fieldObject((dm.*set).name() + QString::fromLatin1(field)), nullptr);
    }
}

// Shows the two ways a field treats input that does not fit: a number outside its range throws and
// leaves the old value, while text that is too long is shortened without an error.
TEST(Schema, RangesRefuseValuesOutsideThemAndTextIsCutToItsField)
{
    TDM dm;
    // The datasets used below are details of the installation, so a posted installation row comes
    // first to give their new rows a parent.
    dm.CDSet_Tarnovelle.append();
    dm.CDSet_Tarnovelle.post();
    struct Case
    {
        ds::Dataset TDM::*set;
        const char *field;
        // Both limits are themselves allowed values; the first refused ones lie one below and one
        // above.
        int low, high;
    };
    const Case cases[] = {
        {&TDM::CDSet_Ingressi, "_AssTel", 1, 8},
        {&TDM::CDSet_Phone, "_ID", 1, 8},
        {&TDM::CDSet_Phone, "_TipoChiamata", 1, 3},
        {&TDM::CDSet_ParVari, "_PausaSirena", 0, 255},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        ds::Dataset &d = dm.*c.set;
        d.append();
        ds::Field &f = d.fieldByName(QString::fromLatin1(c.field));
        // Setting either limit must not throw. For _AssTel that is 1 and then 8, after which 0 and
        // 9 are refused. The upper limit is set last on purpose, as the check after the refusals
        // relies on it.
        f.setInteger(c.low);
        f.setInteger(c.high);
        EXPECT_THROW(f.setInteger(c.low - 1), ds::DatasetError);
        EXPECT_THROW(f.setInteger(c.high + 1), ds::DatasetError);
        // A refused value must leave the field as it was, so the upper limit set before the two
        // exceptions is still there.
        EXPECT_EQ(f.asInteger(), c.high);
        // Drops the unfinished row, so the second CDSet_Phone case starts from a new row and
        // nothing is stored.
        d.cancel();
    }
    dm.CDSet_Utenti.append();
    // Seventeen letters for a field of 16 characters: the last one, Q, is cut off and no exception
    // is thrown.
    dm.CDSet_Utenti.fieldByName(QStringLiteral("_Nome")).setString(QStringLiteral("ABCDEFGHIJKLMNOPQ"));
    EXPECT_EQ(dm.CDSet_Utenti.fieldByName(QStringLiteral("_Nome")).asString(),
              QStringLiteral("ABCDEFGHIJKLMNOP"));
    dm.CDSet_Utenti.cancel();
    dm.CDSet_ParVari.append();
    ds::Field &tamper = dm.CDSet_ParVari.fieldByName(QStringLiteral("_TipoTamperLinea"));
    // With the 30 characters of the record format the final "a" of this 31-character option would
    // be lost, and the stored text would no longer equal the option. The widened size keeps it
    // whole.
    tamper.setString(QStringLiteral("Con resistencia de fin de linea"));
    EXPECT_EQ(tamper.asString(), QStringLiteral("Con resistencia de fin de linea"));
    // Default expressions reach new rows.
    EXPECT_EQ(dm.CDSet_ParVari.fieldByName(QStringLiteral("_TempoIngresso")).asInteger(), 30);
    // The value 12 is there although the row has only been appended and not posted, so defaults
    // are filled in when a row is begun.
    EXPECT_EQ(dm.CDSet_ParVari.fieldByName(QStringLiteral("_TestInVita")).asInteger(), 12);
    dm.CDSet_ParVari.cancel();
}

// ---------------------------------------------------------------------------------------------
// Models and capacities

constexpr int NotSet = -1;
// Ties one global capacity to its expected values, so that loops can check the whole set. NotSet
// in a model's column means that selecting this model leaves the global as it is, whatever it held
// before.
struct CapacityRow
{
    const char *name;
    // The address, not a copy, so each check reads what the global holds at that moment, after a
    // reset or a model change.
    int *value;
    // The value after ResetCapacities(), before a model is chosen. It need not match any model:
    // NumEventiIDC starts at 23 and each model sets it to 28.
    int start;
    // Models are numbered from 1, so model n is found at index n - 1.
    int perModel[8]; // M2, M6, M6PLUS, R-215, R-627, R-659, R-659GPRS, LT560
};
// A 0 here is a real capacity, as for NumExpGSM with R-659GPRS, and must be set. Only NotSet
// leaves a value alone, and it occurs once, for NumDeviceRadio560 with M2.
const CapacityRow CapacityTable[] = {
    {"NumUtenti", &NumUtenti, 64, {32, 32, 64, 32, 32, 64, 64, 64}},
    {"NumZoneCentrale", &NumZoneCentrale, 8, {4, 8, 8, 4, 8, 8, 8, 2}},
    {"NumUsciteCentrale", &NumUsciteCentrale, 5, {1, 2, 2, 5, 5, 5, 2, 2}},
    {"NumIngressi", &NumIngressi, 64, {64, 64, 64, 64, 64, 64, 64, 64}},
    {"NumZoneSistema", &NumZoneSistema, 64, {16, 32, 64, 16, 32, 64, 64, 10}},
    {"NumAdattamento", &NumAdattamento, 8, {4, 8, 8, 4, 8, 8, 8, 0}},
    {"NumUscite", &NumUscite, 17, {8, 8, 17, 8, 8, 17, 14, 14}},
    {"NumTelefoni", &NumTelefoni, 8, {8, 8, 8, 8, 8, 8, 8, 8}},
    {"NumExpIngressi", &NumExpIngressi, 7, {1, 2, 7, 1, 2, 7, 7, 1}},
    {"NumExpUscite", &NumExpUscite, 4, {1, 2, 4, 1, 1, 4, 4, 4}},
    {"NumExpRadio", &NumExpRadio, 2, {2, 2, 2, 2, 2, 2, 1, 1}},
    {"NumExpGSM", &NumExpGSM, 1, {1, 1, 1, 1, 1, 1, 0, 1}},
    {"NumExpIP", &NumExpIP, 1, {1, 1, 1, 1, 1, 1, 0, 1}},
    {"NumTastiere", &NumTastiere, 8, {4, 4, 8, 4, 4, 8, 8, 3}},
    {"NumPrese", &NumPrese, 8, {4, 4, 8, 4, 4, 8, 8, 4}},
    {"NumLedPrese", &NumLedPrese, 8, {4, 4, 8, 4, 4, 8, 8, 4}},
    {"NumParziali", &NumParziali, 8, {4, 4, 8, 4, 4, 8, 8, 4}},
    {"NumProgrammi", &NumProgrammi, 8, {4, 4, 8, 4, 4, 8, 8, 4}},
    {"NumGruppi", &NumGruppi, 4, {4, 4, 4, 4, 4, 4, 4, 4}},
    {"NumDeviceRadio", &NumDeviceRadio, 64, {64, 64, 64, 64, 64, 64, 64, 64}},
    {"NumDeviceRadio560", &NumDeviceRadio560, 112, {NotSet, 112, 112, 112, 112, 112, 112, 120}},
    {"NumContactID", &NumContactID, 8, {8, 8, 8, 8, 8, 8, 8, 8}},
    {"NumEventiIDC", &NumEventiIDC, 23, {28, 28, 28, 28, 28, 28, 28, 28}},
    {"NumEventiSistema", &NumEventiSistema, 16, {23, 23, 23, 23, 23, 23, 23, 23}},
    {"NumGiorni", &NumGiorni, 7, {7, 7, 7, 7, 7, 7, 7, 7}},
    {"NumTimerGiorno", &NumTimerGiorno, 8, {4, 4, 8, 4, 4, 8, 8, 4}},
    {"NumEsclusioni", &NumEsclusioni, 8, {8, 8, 8, 8, 8, 8, 8, 8}},
    {"NumFPT", &NumFPT, 15, {15, 15, 15, 15, 15, 15, 15, 15}},
    {"NumMessaggi", &NumMessaggi, 187, {187, 187, 187, 187, 187, 187, 187, 187}},
};

// The capacities are globals shared by the whole test process, so each test using them starts from
// the start values and puts them back afterwards.
class Capacities : public ::testing::Test
{
  protected:
    void SetUp() override { ResetCapacities(); }
    // Runs even when a test stops at a fatal assertion, so a chosen model does not leak into tests
    // that do not use this fixture.
    void TearDown() override { ResetCapacities(); }
};

// Checks the start values first, then each model on its own against its column of the table.
TEST_F(Capacities, EveryModelSetsItsColumnAndTheStartValuesHoldUntilThen)
{
    // A new capacity has to be added to the table with its start value and eight model values, and
    // this count raised with it.
    ASSERT_EQ(std::size(CapacityTable), 29u);
    for (const CapacityRow &c : CapacityTable)
        EXPECT_EQ(*c.value, c.start) << c.name;
    for (int model = 1; model <= 8; ++model) {
        // Without the reset, a value left by the previous model could hide one that the current
        // model fails to set. It also makes the start value the right expectation for NotSet.
        ResetCapacities();
        TDM::SelectSystem(model);
        for (const CapacityRow &c : CapacityTable) {
            // For M2 and NumDeviceRadio560 this expects the start value 112; elsewhere the
            // column's own number.
            const int want = c.perModel[model - 1] == NotSet ? c.start : c.perModel[model - 1];
            EXPECT_EQ(*c.value, want) << c.name << " for model " << model;
        }
    }
}

// Selects models one after another without a reset between them, the one situation in which a
// capacity left alone by a model becomes visible.
TEST_F(Capacities, IndexesOutsideTheModelsChangeNothingAndM2KeepsTheRadioSlots)
{
    TDM::SelectSystem(PanelModelLT560);
    EXPECT_EQ(NumDeviceRadio560, 120);
    TDM::SelectSystem(1);
    // M2 does not touch this capacity, so the 120 from LT560 remains, not the start value 112. The
    // next line shows that the change of model did take effect, as NumUtenti goes from 64 to 32.
    EXPECT_EQ(NumDeviceRadio560, 120);
    EXPECT_EQ(NumUtenti, 32);
    // 0 and 9 lie directly beside the valid numbers 1 to 8, and -1 covers negatives. None of them
    // may throw, reset or change a capacity.
    for (int index : {0, 9, -1}) {
        TDM::SelectSystem(index);
        for (const CapacityRow &c : CapacityTable) {
            // The expected state is still that of M2 chosen after LT560, hence its column with 120
            // in the place of NotSet.
            const int want = c.perModel[0] == NotSet ? 120 : c.perModel[0];
            EXPECT_EQ(*c.value, want) << c.name << " after index " << index;
        }
    }
}

// Covers the way from a model name to its number, first for plain strings and then for the model
// stored in an installation row.
TEST_F(Capacities, ModelNamesAndTheModelOfAnInstallation)
{
    // The position in this list is the model number used by SelectSystem(). The empty entry at 0
    // stands for no model, so entries cannot be reordered without changing those numbers.
    const QStringList names{QString(),     "MODEL M2",    "MODEL M6",        "MODEL M6PLUS", "MODEL R-215",
                            "MODEL R-627", "MODEL R-659", "MODEL R-659GPRS", "MODEL LT560"};
    EXPECT_EQ(PanelModelNames(), names);
    // A shorter list for which positions are not model numbers: LT560 stands at 1 here but is
    // model 8.
    EXPECT_EQ(SupportedPanelModels(), (QStringList{QString(), "MODEL LT560"}));
    // Each name must lead back to its own position, including the empty name, which gives 0.
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(TDM::GetSystemType(names[i]), i);
    // The name must match exactly. Different case, a space before or after, or a part of a name
    // all count as unknown and give 0.
    for (const char *other : {"model lt560", "MODEL LT560 ", " MODEL LT560", "LT560", "MODEL"})
        EXPECT_EQ(TDM::GetSystemType(QString::fromLatin1(other)), 0) << other;

    TDM dm;
    EXPECT_EQ(dm.GetSystemType(), 0); // no installation at all
    // Four installations: two known models, one with no model, and one that differs from a known
    // name only in its case.
    for (const char *model : {"MODEL R-659GPRS", "", "MODEL LT560", "Model LT560"}) {
        dm.CDSet_Tarnovelle.append();
        dm.CDSet_Tarnovelle.fieldByName(QStringLiteral("_TipoCentrale"))
            .setString(QString::fromLatin1(model));
        dm.CDSet_Tarnovelle.post();
    }
    // Expected numbers in the order in which the rows were added: R-659GPRS is 7, the empty text
    // 0, LT560 8, and the wrongly cased name 0.
    const int expected[] = {7, 0, 8, 0};
    int i = 0;
    // Called without a name, GetSystemType() answers for the current installation, so its result
    // changes as the cursor moves. The rows have no _ID set and are expected in the order they
    // were added.
    for (dm.CDSet_Tarnovelle.first(); !dm.CDSet_Tarnovelle.eof(); dm.CDSet_Tarnovelle.next())
        EXPECT_EQ(dm.GetSystemType(), expected[i++]);
    // Merely reading a catalogue selects no model.
    for (const CapacityRow &c : CapacityTable)
        EXPECT_EQ(*c.value, c.start) << c.name;
}

// ---------------------------------------------------------------------------------------------
// The tree at work

void addRow(ds::Dataset &d, int id, const QString &name)
{
    // The row goes into the table of whichever master row is current, so callers have to place the
    // masters first.
    d.append();
    d.fieldByName(QStringLiteral("_ID")).setInteger(id);
    // Not each table has a _Nome field; CDSet_TimerProg, for one, does not. In such a table only
    // the identifier is set.
    if (ds::Field *f = d.findField(QStringLiteral("_Nome"))) f->setString(name);
    d.post();
}

// Lists the _Nome texts in index order, seeing only the rows that belong to the current master
// row. It moves the dataset's cursor, so calling it on a master also switches its details.
QStringList names(ds::Dataset &d)
{
    QStringList out;
    for (d.first(); !d.eof(); d.next())
        out << d.fieldByName(QStringLiteral("_Nome")).asString();
    // Leaves the cursor on the first row instead of past the end, so detail tables have a master
    // row again.
    d.first();
    return out;
}

// Builds two installations of equal shape and checks that choosing one switches the days, the
// timers and the three tables below a timer together.
TEST(Schema, MovingTheInstallationSwitchesEveryLevelDownToTheTimerLinks)
{
    TDM dm;
    // The texts carry their full path, such as "B-d2t1-u1", while the identifiers repeat. A row
    // shown under the wrong parent is therefore recognised by its text.
    for (const QString &inst : {QStringLiteral("A"), QStringLiteral("B")}) {
        dm.CDSet_Tarnovelle.append();
        dm.CDSet_Tarnovelle.fieldByName(QStringLiteral("_NomeCliente")).setString(inst);
        dm.CDSet_Tarnovelle.post();
        addRow(dm.CDSet_Ingressi, 1, inst + "-zone");
        for (int day = 1; day <= 2; ++day) {
            // The day just posted stays current, so the timers added next belong to it. The same
            // holds one level down, which is why the loops must run from the outside in.
            addRow(dm.CDSet_Time_Day, day, inst + "-day" + QString::number(day));
            for (int timer = 1; timer <= 2; ++timer) {
                const QString t = inst + "-d" + QString::number(day) + "t" + QString::number(timer);
                // Timer identifiers start again at 1 under each day, so _ID is unique only within
                // its parent row.
                addRow(dm.CDSet_Time_Timers, timer, t);
                addRow(dm.CDSet_Time_Utenti, 1, t + "-u1");
                addRow(dm.CDSet_Time_Utenti, 2, t + "-u2");
                addRow(dm.CDSet_Time_Uscite, 1, t + "-o1");
                addRow(dm.CDSet_Time_Parziali, 1, t + "-p1");
            }
        }
    }
    // Returns to A at the end to show that visiting B neither changed nor mixed up the rows of A.
    for (const QString &inst : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")}) {
        SCOPED_TRACE(inst.toStdString());
        // Fatal, because the checks that follow would make no sense with the wrong installation
        // current.
        ASSERT_TRUE(dm.CDSet_Tarnovelle.locate(QStringLiteral("_NomeCliente"), inst));
        EXPECT_EQ(names(dm.CDSet_Ingressi), QStringList{inst + "-zone"});
        // Two and not four: the count covers the days of the current installation only.
        EXPECT_EQ(dm.CDSet_Time_Day.recordCount(), 2);
        // Positions the levels from the top down, since moving to another day replaces the timers
        // beneath it. Day 1 and timer 1 lead to the texts with "d1t1".
        dm.CDSet_Time_Day.first();
        dm.CDSet_Time_Timers.first();
        EXPECT_EQ(names(dm.CDSet_Time_Utenti), (QStringList{inst + "-d1t1-u1", inst + "-d1t1-u2"}));
        EXPECT_EQ(names(dm.CDSet_Time_Uscite), QStringList{inst + "-d1t1-o1"});
        EXPECT_EQ(names(dm.CDSet_Time_Parziali), QStringList{inst + "-d1t1-p1"});
        // Moves to day 2 and then to its last timer. Only these two cursors are moved, and the
        // links below must follow to "d2t2" by themselves.
        dm.CDSet_Time_Day.next();
        dm.CDSet_Time_Timers.last();
        EXPECT_EQ(names(dm.CDSet_Time_Utenti), (QStringList{inst + "-d2t2-u1", inst + "-d2t2-u2"}));
    }
}

// Adds rows to two tables in an order that differs from the expected one, so a dataset that merely
// kept insertion order would fail in both.
TEST(Schema, EventLogIsOrderedByDateAndTimeOtherTablesById)
{
    TDM dm;
    dm.CDSet_Tarnovelle.append();
    dm.CDSet_Tarnovelle.post();
    // Entry 2 is the oldest, in an earlier year. Entries 1 and 3 share a date and differ only in
    // time, so ordering by date alone would not be enough.
    const std::pair<int, QDateTime> entries[] = {
        {1, QDateTime(QDate(2024, 3, 5), QTime(10, 0))},
        {2, QDateTime(QDate(2023, 12, 31), QTime(23, 59))},
        {3, QDateTime(QDate(2024, 3, 5), QTime(9, 30))},
    };
    for (const auto &[id, when] : entries) {
        dm.CDSet_Log.append();
        dm.CDSet_Log.fieldByName(QStringLiteral("_ID")).setInteger(id);
        // The field the log is ordered by. The separate day, month, year and time fields are left
        // empty and play no part in the order.
        dm.CDSet_Log.fieldByName(QStringLiteral("_DataOra1")).setDateTime(when);
        dm.CDSet_Log.post();
        // Adds the phones as 3, 2, 1, the reverse of the expected order, with the identifier as
        // the name. The values stay within the range 1 to 8 that this _ID allows.
        addRow(dm.CDSet_Phone, 4 - id, QString::number(4 - id));
    }
    QList<int> ids;
    for (dm.CDSet_Log.first(); !dm.CDSet_Log.eof(); dm.CDSet_Log.next())
        ids << dm.CDSet_Log.fieldByName(QStringLiteral("_ID")).asInteger();
    // 2 from December 2023 comes first, then 3 at 9:30 and 1 at 10:00 on the same day in March
    // 2024.
    EXPECT_EQ(ids, (QList<int>{2, 3, 1}));
    EXPECT_EQ(names(dm.CDSet_Phone), (QStringList{"1", "2", "3"}));
}

} // namespace
