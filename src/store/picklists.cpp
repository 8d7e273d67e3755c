/*
 * Serves the fixed texts and codes that option fields choose from. Each list function hands out a
 * reference to one static object, built on the first call from literals, from a slice of a larger
 * table picked by row number, or from a counting loop. A text list and its code list are tied
 * together by position alone, and CodeOfText and TextOfCode rely on that to go from one to the
 * other. The vocabulary is the only state that changes after it is built: SetVocabularyList and
 * ResetVocabularyList write the same object that VocabularyList returns.
 */
#include "store/picklists.h"

namespace {

// "first" .. "last" as decimal texts.
QStringList numbers(int first, int last)
{
    QStringList items;
    // Both ends are included, so numbers(0, 15) gives 16 items. The texts are not padded, and a
    // last below first gives an empty list.
    for (int i = first; i <= last; ++i)
        items << QString::number(i);
    return items;
}

// Rows first..last of OptionTexts.
QStringList optionRows(int first, int last)
{
    // The + 1 makes the last row part of the slice: rows 51 to 79 are 79 - 51 + 1 = 29 items, and
    // row 51 lands at position 0. mid() cuts a range that runs past the end short without an
    // error, so a wrong row number shows up only as missing or shifted items.
    return OptionTexts().items().mid(first, last - first + 1);
}

// Takes a count, not a last value: tenths(21) covers 0 to 20 tenths and ends with "2 Sec.". The
// position of an item is its duration in tenths.
QStringList tenths(int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << TenthsText(i);
    return items;
}

// Single owner of the changeable word list. It returns a non-const reference for the two functions
// that refill it, while callers outside get it as const through VocabularyList.
TextList &vocabulary()
{
    // mid() copies at most the first 187 words, so later refills leave the VocabularyWords table
    // itself untouched. ResetVocabularyList repeats this expression, and the two counts must stay
    // equal.
    static TextList list{VocabularyWords().items().mid(0, 187)};
    return list;
}

} // namespace

// Row numbers are the contract here: the optionRows calls below name their rows as plain numbers.
// Inserting or removing a row shifts every slice behind it, so those calls have to be adjusted
// together with the table.
const TextList &OptionTexts()
{
    // Some texts occur in more than one block, such as "A" in rows 17 and 28 or "Armado Total" in
    // rows 8 and 67. A text is therefore looked up in the slice it belongs to, not in the whole
    // table. Since fields store these texts, a changed spelling no longer matches values stored
    // before.
    static const TextList table{{
        QStringLiteral("No configurdo"),                         // 0
        QStringLiteral("SMS"),                                   // 1
        QStringLiteral("Call"),                                  // 2
        QStringLiteral("Call + SMS"),                            // 3
        QStringLiteral("Normalmente cerrado"),                   // 4
        QStringLiteral("Con resistencia de fin de linea"),       // 5
        QStringLiteral("Solo cuando el sistem este desarmado"),  // 6
        QStringLiteral("Siempre"),                               // 7
        QStringLiteral("Armado Total"),                          // 8
        QStringLiteral("Al menos una partición"),                // 9
        QStringLiteral("Partición. 1"),                          // 10
        QStringLiteral("Partición. 2"),                          // 11
        QStringLiteral("Partición. 3"),                          // 12
        QStringLiteral("Partición. 4"),                          // 13
        QStringLiteral("D"),                                     // 14
        QStringLiteral("X"),                                     // 15
        QStringLiteral("T"),                                     // 16
        QStringLiteral("A"),                                     // 17
        QStringLiteral("1"),                                     // 18
        QStringLiteral("2"),                                     // 19
        QStringLiteral("3"),                                     // 20
        QStringLiteral("4"),                                     // 21
        QStringLiteral("-"),                                     // 22
        QStringLiteral("U"),                                     // 23
        QStringLiteral("P"),                                     // 24
        QStringLiteral("G"),                                     // 25
        QStringLiteral("V"),                                     // 26
        QStringLiteral("B"),                                     // 27
        QStringLiteral("A"),                                     // 28
        QStringLiteral("M"),                                     // 29
        QStringLiteral("S"),                                     // 30
        QStringLiteral("I"),                                     // 31
        QStringLiteral("C"),                                     // 32
        QStringLiteral("R"),                                     // 33
        QStringLiteral("X"),                                     // 34
        QStringLiteral("Y"),                                     // 35
        QStringLiteral("Z"),                                     // 36
        QStringLiteral("D"),                                     // 37
        QStringLiteral("O"),                                     // 38
        QStringLiteral("T"),                                     // 39
        QStringLiteral("L"),                                     // 40
        QStringLiteral("E"),                                     // 41
        QStringLiteral("F"),                                     // 42
        QStringLiteral("H"),                                     // 43
        QStringLiteral("N"),                                     // 44
        QStringLiteral("Q"),                                     // 45
        QStringLiteral("W"),                                     // 46
        QStringLiteral("1"),                                     // 47
        QStringLiteral("2"),                                     // 48
        QStringLiteral("3"),                                     // 49
        QStringLiteral("4"),                                     // 50
        QStringLiteral("Salida deshabilitada"),                  // 51
        QStringLiteral("Codigo de usuario"),                     // 52
        QStringLiteral("Pilot"),                                 // 53
        QStringLiteral("No GSM"),                                // 54
        QStringLiteral("Perdia de VAC"),                         // 55
        QStringLiteral("Bateria baja"),                          // 56
        QStringLiteral("Alarma"),                                // 57
        QStringLiteral("Memoria"),                               // 58
        QStringLiteral("Estado"),                                // 59
        QStringLiteral("Zona"),                                  // 60
        QStringLiteral("Sistema armado"),                        // 61
        QStringLiteral("Sistema desarmado"),                     // 62
        QStringLiteral("Sirena interna"),                        // 63
        QStringLiteral("Falla de supervición disp inalambrico"), // 64
        QStringLiteral("Bateria baja disp inalambrico"),         // 65
        QStringLiteral("Chime"),                                 // 66
        QStringLiteral("Armado Total"),                          // 67
        QStringLiteral("Temporizador"),                          // 68
        QStringLiteral("Bloqueo del sistema"),                   // 69
        QStringLiteral("Intento de acceso no autorizado"),       // 70
        QStringLiteral("Memoria Sirena"),                        // 71
        QStringLiteral("Panico/Coacción"),                       // 72
        QStringLiteral("Falla linea telefonica"),                // 73
        QStringLiteral("Acceso directo"),                        // 74
        QStringLiteral("Multifunction"),                         // 75
        QStringLiteral("Particion 1"),                           // 76
        QStringLiteral("Particion 2"),                           // 77
        QStringLiteral("Particion 3"),                           // 78
        QStringLiteral("Particion 4"),                           // 79
        QStringLiteral("Solo PSTN"),                             // 80
        QStringLiteral("PSTN con Backup GSM"),                   // 81
        QStringLiteral("GSM con Backup PSTN"),                   // 82
        QStringLiteral("Solo GSM"),                              // 83
    }};
    return table;
}

// Must keep the same length and order as ZoneFunctionCodeList, because the two are matched by
// position.
const PickList &ZoneFunctionList()
{
    static const PickList list{{
        QStringLiteral("Silenciosa Coacción 24h"),
        QStringLiteral("Alarma Instantanea"),
        QStringLiteral("Robo"),
        QStringLiteral("Seguidor"),
        QStringLiteral("Alarma 24h"),
        QStringLiteral("Entrada/Salida"),
        QStringLiteral("Coaccion / Armado del sistema"),
        QStringLiteral("Tecnica"),
        QStringLiteral("Falla"),
    }};
    return list;
}

const PickList &ZoneFunctionCodeList()
{
    // The letters are not all initials of the texts: "P" at position 3 belongs to "Seguidor" and
    // "H" at position 4 to "Alarma 24h". Reordering one list without the other changes what a
    // stored code means.
    static const PickList list{{
        QStringLiteral("-"),
        QStringLiteral("A"),
        QStringLiteral("R"),
        QStringLiteral("P"),
        QStringLiteral("H"),
        QStringLiteral("E"),
        QStringLiteral("S"),
        QStringLiteral("T"),
        QStringLiteral("F"),
    }};
    return list;
}

const PickList &ZoneTypeCodeList()
{
    // The 16 codes "0" to "15" equal the positions in ZoneTypeList. A 17th zone type needs the
    // upper bound raised too, otherwise CodeOfText returns nothing for it.
    static const PickList list{numbers(0, 15)};
    return list;
}

const PickList &ZoneTypeList()
{
    static const PickList list{{
        QStringLiteral("No configurada"),
        QStringLiteral("No- EOL Fin de Linea"),
        QStringLiteral("Switch Alarm"),
        QStringLiteral("Inalámbrica"),
        QStringLiteral("1Resistencia-1K"),
        QStringLiteral("1Resistencia-2.2K"),
        QStringLiteral("1Resistencia-3.3K"),
        QStringLiteral("1Resistencia-3.9K"),
        QStringLiteral("1Resistencia-4.7K"),
        QStringLiteral("1Resistencia-6.8K"),
        QStringLiteral("1Resistencia-8.2K"),
        QStringLiteral("2Resistencias-4.7K-2.2K"),
        QStringLiteral("2Resistencias-6.8K-3.3K"),
        QStringLiteral("2Resistencias-2.2K-1K"),
        QStringLiteral("2Resistencias-6.8K-6.8K"),
        QStringLiteral("3Resistencias-2.2K-1K-4.7K"),
    }};
    return list;
}

// "Inalámbrica" is position 1 here but position 3 in ZoneTypeList, so a position taken from one
// list must not be used in the other.
const PickList &RadioZoneTypeList()
{
    static const PickList list{{QStringLiteral("No configurada"), QStringLiteral("Inalámbrica")}};
    return list;
}

// Same texts as RadioZoneTypeList but a separate object, so a change to one does not reach the
// other.
const PickList &RadioZoneTypeList2()
{
    static const PickList list{{QStringLiteral("No configurada"), QStringLiteral("Inalámbrica")}};
    return list;
}

// The empty text, then the seven sensor rows of RadioTypeNames.
const PickList &SensorTypeList()
{
    static const PickList list = [] {
        // The braces create a list holding one item, not an empty list. That item takes position 0
        // and moves the sensor names to positions 1 to 7.
        QStringList items{QString()};
        // Rows 4 and 8 are left out, so position and row number drift apart: position 4 is row 5,
        // and position 7 is row 9. at() throws for a row outside the table; the static then stays
        // unbuilt, and the next call tries again.
        for (int row : {1, 2, 3, 5, 6, 7, 9})
            items << RadioTypeNames().at(row);
        return PickList(items);
    }();
    return list;
}

const PickList &SirenTypeList()
{
    static const PickList list{
        {QStringLiteral("Interna"), QStringLiteral("Externa"), QStringLiteral("Todo")}};
    return list;
}

const PickList &SirenTypeCodeList()
{
    static const PickList list{{QStringLiteral("I"), QStringLiteral("E"), QStringLiteral("2")}};
    return list;
}

const PickList &Numbers1To100List()
{
    // Starts at 1, so a position is one less than the number shown: "1" is at 0 and "100" at 99.
    static const PickList list{numbers(1, 100)};
    return list;
}

const PickList &Numbers0To240List()
{
    // Starts at 0, so position and number agree across all 241 items.
    static const PickList list{numbers(0, 240)};
    return list;
}

const PickList &Numbers0To10List()
{
    static const PickList list{numbers(0, 10)};
    return list;
}

// No code list is paired with this one here, so the order carries the meaning: "Master" is
// position 3. New entries belong at the end to keep the existing positions.
const PickList &UserPrivilegeList()
{
    static const PickList list{{
        QStringLiteral("No Configurado"),
        QStringLiteral("Mostrar solo el estado del sistema"),
        QStringLiteral("Modificar códigos de usuario y teclas de programa"),
        QStringLiteral("Master"),
        QStringLiteral("Usuarios para Armado y Desarmado"),
        QStringLiteral("Panico/Coacción"),
        QStringLiteral("Usuario activa salidas"),
        QStringLiteral("Código Festivo"),
    }};
    return list;
}

const PickList &OutputFunctionList()
{
    // 29 rows that line up with the 29 codes of rows 22 to 50. A function's code sits 29 rows
    // above its text: "Alarma" in row 57 pairs with "A" in row 28.
    static const PickList list{optionRows(51, 79)};
    return list;
}

const PickList &OutputFunctionCodeList()
{
    // No code repeats within this slice, so each one leads back to a single function in
    // TextOfCode.
    static const PickList list{optionRows(22, 50)};
    return list;
}

const PickList &OutputConditionList()
{
    // Eight rows matched by rows 14 to 21, with the code eight rows below its text: "Siempre" in
    // row 7 pairs with "X" in row 15.
    static const PickList list{optionRows(6, 13)};
    return list;
}

const PickList &OutputConditionCodeList()
{
    // Stops at row 21 because row 22 starts the output function codes, which reuse letters such as
    // "D" and "T" for other meanings.
    static const PickList list{optionRows(14, 21)};
    return list;
}

const PickList &PolarityList()
{
    static const PickList list{{QStringLiteral("NORMAL"), QStringLiteral("INVERTIDO")}};
    return list;
}

const PickList &PolarityCodeList()
{
    // The codes are the positions written as text, so "INVERTIDO" gives "1" by either route.
    static const PickList list{{QStringLiteral("0"), QStringLiteral("1")}};
    return list;
}

const PickList &ContactTypeList()
{
    static const PickList list{{QStringLiteral("N.C."), QStringLiteral("N.O.")}};
    return list;
}

const PickList &ContactTypeCodeList()
{
    static const PickList list{{QStringLiteral("C"), QStringLiteral("O")}};
    return list;
}

// The reference stays valid across refills, but its contents change. A position or item count
// remembered from before a refill may no longer fit.
const PickList &VocabularyList()
{
    return vocabulary();
}

void SetVocabularyList(const QStringList &words)
{
    // The number of words is not checked here, so the list can become shorter or longer than its
    // starting 187. If this is the first use, the starting words are built and then replaced at
    // once.
    vocabulary().assign(words);
}

void ResetVocabularyList()
{
    // Reads the words again from VocabularyWords, so the result does not depend on what earlier
    // refills put into the list.
    vocabulary().assign(VocabularyWords().items().mid(0, 187));
}

const PickList &PhoneNotifyList()
{
    // The slice begins at row 0, so position and row number are the same: "Call + SMS" is 3 in
    // both.
    static const PickList list{optionRows(0, 3)};
    return list;
}

const PickList &GsmModuleList()
{
    static const PickList list{{QStringLiteral("OFF"), QStringLiteral("ZGPRS"), QStringLiteral("Z3G")}};
    return list;
}

const PickList &RemoteTypeList()
{
    // The leading entry holds position 0, which puts the model name at position 1. SirenModelList
    // and KeypadTypeList are laid out the same way.
    static const PickList list{{QString(), QStringLiteral("HD560")}};
    return list;
}

const PickList &SirenModelList()
{
    static const PickList list{{QString(), QStringLiteral("HJR560")}};
    return list;
}

const PickList &DeviceTypeList()
{
    // The named models occupy positions 1 to 7 behind the leading entry; removing that entry would
    // lower each of their positions by one.
    static const PickList list{{
        QString(),
        QStringLiteral("HA560"),
        QStringLiteral("HB560"),
        QStringLiteral("HC560"),
        QStringLiteral("HC560T"),
        QStringLiteral("HOUTDOOR560"),
        QStringLiteral("HF560"),
        QStringLiteral("HE560"),
    }};
    return list;
}

const PickList &KeypadTypeList()
{
    static const PickList list{{QString(), QStringLiteral("HKWR560")}};
    return list;
}

// Holds the same texts as Numbers0To240List in an object of its own.
const PickList &Numbers0To240ListB()
{
    static const PickList list{numbers(0, 240)};
    return list;
}

const PickList &EnableStateList()
{
    // Copies the first three rows of LogEventTexts, so a change to the start of that table also
    // changes the choices offered here.
    static const PickList list{LogEventTexts().items().mid(0, 3)};
    return list;
}

const PickList &CmsProtocolList()
{
    static const PickList list{
        {QStringLiteral("CONTACT ID"), QStringLiteral("ADEMCO(4+2)"), QStringLiteral("SIA FSK")}};
    return list;
}

const PickList &Numbers100To999List()
{
    // 900 items whose position is the number minus 100: "250" is at position 150.
    static const PickList list{numbers(100, 999)};
    return list;
}

const PickList &HexByteList()
{
    static const PickList list = [] {
        QStringList items;
        // The position is the byte value. Width 2 with the fill character '0' keeps each text at
        // two digits, and toUpper() is needed because arg() writes hex letters in lower case: 10
        // becomes "0a", then "0A", and 255 becomes "FF".
        for (int i = 0; i < 256; ++i)
            items << QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
        return PickList(items);
    }();
    return list;
}

const PickList &DialerModeTexts()
{
    // Position 0 is row 80, so position 2 is "GSM con Backup PSTN" from row 82.
    static const PickList list{optionRows(80, 83)};
    return list;
}

const PickList &LineTamperTypeTexts()
{
    static const PickList list{optionRows(4, 5)};
    return list;
}

const PickList &RingbackPauseTexts()
{
    // Covers 0 to 99 tenths. Position 25 reads "2,5 Sec." and the last item is "9,9 Sec.".
    static const PickList list{tenths(100)};
    return list;
}

const PickList &SquawkTimeTexts()
{
    static const PickList list{tenths(21)};
    return list;
}

const PickList &CallDelayTexts()
{
    static const PickList list = [] {
        // Zero is added by hand because it carries no unit; the loop then adds "1 Sec." to "9
        // Sec.", which keeps each position equal to its seconds.
        QStringList items{QStringLiteral("0")};
        for (int i = 1; i <= 9; ++i)
            items << QStringLiteral("%1 Sec.").arg(i);
        return PickList(items);
    }();
    return list;
}

const PickList &GprsNetworkTexts()
{
    static const PickList list{{QStringLiteral("AUTO"), QStringLiteral("2G"), QStringLiteral("3G")}};
    return list;
}

const PickList &AnswerMachineSkipTexts()
{
    // Equal in content to Numbers0To10List but built separately, so this range can change alone.
    static const PickList list{numbers(0, 10)};
    return list;
}

const PickList &WarningTimeTexts()
{
    static const PickList list{numbers(0, 5)};
    return list;
}

QString TenthsText(int tenths)
{
    // Negative values also end up here, so the divisions below only see values of 10 or more.
    if (tenths <= 0) return QStringLiteral("0");
    // Appending "00" to the digit multiplies by 100 in the text: 7 tenths become "700 msec.".
    if (tenths < 10) return QString::number(tenths) + QStringLiteral("00 msec.");
    // Integer division and remainder avoid rounding: 45 gives 4 and 5, hence "4,5 Sec.", while 20
    // gives 2 and 0, hence "2 Sec.". The comma is fixed and does not follow the system locale, so
    // the text stays the same on every machine.
    QString text = QString::number(tenths / 10);
    if (tenths % 10 != 0) text += QLatin1Char(',') + QString::number(tenths % 10);
    return text + QStringLiteral(" Sec.");
}

std::optional<QString> CodeOfText(const PickList &texts, const PickList &codes, const QString &text)
{
    const int i = texts.indexOf(text);
    // Covers two cases: a text that is not in the list (-1), and a code list shorter than its text
    // list. The second check must come before at(), which would throw there instead of returning
    // nothing.
    if (i < 0 || i >= codes.count()) return std::nullopt;
    return codes.at(i);
}

std::optional<QString> TextOfCode(const PickList &texts, const PickList &codes, const QString &code)
{
    // The same walk in the other direction: with the zone function lists, "H" is found at position
    // 4 and gives "Alarma 24h". It works as an inverse only while no code appears twice in the
    // list.
    const int i = codes.indexOf(code);
    if (i < 0 || i >= texts.count()) return std::nullopt;
    return texts.at(i);
}
