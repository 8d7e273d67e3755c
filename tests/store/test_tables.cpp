// The option tables, pick lists and display text tables, checked against the system's own texts.
//
// The expected data below is the text of the tables as the system defines them, kept in its original
// notation (numbered rows, ranges such as "0" to "15", rows of OptionTexts) and expanded here, so a
// typo in a table of the store shows up as a difference in one row.
#include "store/picklists.h"
#include "store/texttables.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace {

// ---- Expected data, as written by the system ---------------------------------------------------

const char *const PickListRows = R"txt(
| `ZoneFunctionList` | 9: "Silenciosa Coacción 24h", "Alarma Instantanea", "Robo", "Seguidor", "Alarma 24h", "Entrada/Salida", "Coaccion / Armado del sistema", "Tecnica", "Falla" | `ZoneFunctionCodeList` |
| `ZoneFunctionCodeList` | 9: "-", "A", "R", "P", "H", "E", "S", "T", "F" | - |
| `ZoneTypeCodeList` | 16: "0" to "15" | - |
| `ZoneTypeList` | 16: "No configurada", "No- EOL Fin de Linea", "Switch Alarm", "Inalámbrica", "1Resistencia-1K", "1Resistencia-2.2K", "1Resistencia-3.3K", "1Resistencia-3.9K", "1Resistencia-4.7K", "1Resistencia-6.8K", "1Resistencia-8.2K", "2Resistencias-4.7K-2.2K", "2Resistencias-6.8K-3.3K", "2Resistencias-2.2K-1K", "2Resistencias-6.8K-6.8K", "3Resistencias-2.2K-1K-4.7K" | `ZoneTypeCodeList` |
| `RadioZoneTypeList` | 2: "No configurada", "Inalámbrica" | - |
| `RadioZoneTypeList2` | 2: "No configurada", "Inalámbrica" | - |
| `SensorTypeList` | 8: empty text, then rows 1, 2, 3, 5, 6, 7 and 9 of `RadioTypeNames`: "HA560", "HB560", "HC560", "HC560T", "HOUTDOOR560", "HF560", "HE560" | - |
| `SirenTypeList` | 3: "Interna", "Externa", "Todo" | `SirenTypeCodeList` |
| `SirenTypeCodeList` | 3: "I", "E", "2" | - |
| `Numbers1To100List` | 100: "1" to "100" | - |
| `Numbers0To240List` | 241: "0" to "240" | - |
| `Numbers0To10List` | 11: "0" to "10" | - |
| `UserPrivilegeList` | 8: "No Configurado", "Mostrar solo el estado del sistema", "Modificar códigos de usuario y teclas de programa", "Master", "Usuarios para Armado y Desarmado", "Panico/Coacción", "Usuario activa salidas", "Código Festivo" | - |
| `OutputFunctionList` | 29: `OptionTexts` rows 51 to 79 | `OutputFunctionCodeList` |
| `OutputFunctionCodeList` | 29: `OptionTexts` rows 22 to 50 | - |
| `OutputConditionList` | 8: `OptionTexts` rows 6 to 13 | `OutputConditionCodeList` |
| `OutputConditionCodeList` | 8: `OptionTexts` rows 14 to 21 | - |
| `PolarityList` | 2: "NORMAL", "INVERTIDO" | `PolarityCodeList` |
| `PolarityCodeList` | 2: "0", "1" | - |
| `ContactTypeList` | 2: "N.C.", "N.O." | `ContactTypeCodeList` |
| `ContactTypeCodeList` | 2: "C", "O" | - |
| `PhoneNotifyList` | 4: `OptionTexts` rows 0 to 3 | - |
| `GsmModuleList` | 3: "OFF", "ZGPRS", "Z3G" | - |
| `RemoteTypeList` | 2: empty text, "HD560" | - |
| `SirenModelList` | 2: empty text, "HJR560" | - |
| `DeviceTypeList` | 8: empty text, "HA560", "HB560", "HC560", "HC560T", "HOUTDOOR560", "HF560", "HE560" | - |
| `KeypadTypeList` | 2: empty text, "HKWR560" | - |
| `Numbers0To240ListB` | 241: "0" to "240" | - |
| `EnableStateList` | 3: `LogEventTexts` rows 0 to 2: "DESHABILITADO", "HABILITADO", "NO ASIGNADO" | - |
| `CmsProtocolList` | 3: "CONTACT ID", "ADEMCO(4+2)", "SIA FSK" | - |
| `Numbers100To999List` | 900: "100" to "999" | - |
| `HexByteList` | 256: "00" to "FF" (two upper-case hexadecimal digits) | - |
| `DialerModeTexts` | 4: `OptionTexts` rows 80 to 83 |
| `LineTamperTypeTexts` | 2: `OptionTexts` rows 4 and 5 |
| `CallDelayTexts` | 10: "0", then "1 Sec." to "9 Sec." |
| `GprsNetworkTexts` | 3: "AUTO", "2G", "3G" |
| `AnswerMachineSkipTexts` | 11: "0" to "10" |
| `WarningTimeTexts` | 6: "0" to "5" |
)txt";

// Each line is a block: first row, last row, then the quoted texts of those rows.
// optionTextsExpected() reads the blocks in the order written and wants each one to start where
// the previous one ended, so a block can't be moved or left out. The seven blocks hold 4 + 2 + 8 +
// 8 + 29 + 29 + 4 = 84 texts.
const char *const OptionTextRows = R"txt(
| 0-3 | "No configurdo", "SMS", "Call", "Call + SMS" |
| 4-5 | "Normalmente cerrado", "Con resistencia de fin de linea" |
| 6-13 | "Solo cuando el sistem este desarmado", "Siempre", "Armado Total", "Al menos una partición", "Partición. 1", "Partición. 2", "Partición. 3", "Partición. 4" |
| 14-21 | "D", "X", "T", "A", "1", "2", "3", "4" |
| 22-50 | "-", "U", "P", "G", "V", "B", "A", "M", "S", "I", "C", "R", "X", "Y", "Z", "D", "O", "T", "L", "E", "F", "H", "N", "Q", "W", "1", "2", "3", "4" |
| 51-79 | "Salida deshabilitada", "Codigo de usuario", "Pilot", "No GSM", "Perdia de VAC", "Bateria baja", "Alarma", "Memoria", "Estado", "Zona", "Sistema armado", "Sistema desarmado", "Sirena interna", "Falla de supervición disp inalambrico", "Bateria baja disp inalambrico", "Chime", "Armado Total", "Temporizador", "Bloqueo del sistema", "Intento de acceso no autorizado", "Memoria Sirena", "Panico/Coacción", "Falla linea telefonica", "Acceso directo", "Multifunction", "Particion 1", "Particion 2", "Particion 3", "Particion 4" |
| 80-83 | "Solo PSTN", "PSTN con Backup GSM", "GSM con Backup PSTN", "Solo GSM" |
)txt";

// This table carries no row numbers, so the order of the quoted texts is the row order.
const char *const StyleNamesText =
    R"txt("Windows", "Light", "Amakrits", "Auric", "Glow", "Luna", "Obsidian", "Silver", "Sky")txt";
const char *const OldRadioTypeNamesText =
    R"txt(0 "----", 1 "HA270", 2 "HB270", 3 "HC270", 4 "HD270", 5 "HE270", 6 "HF270", 7 "VLCD WIRELESS", 8 "HG270", 9 "Unknown device")txt";
// Row 0 uses the words "empty text" instead of a pair of quotes, and numberedRows() has a pattern
// of its own for that form.
const char *const RadioTypeNamesText =
    R"txt(0 empty text, 1 "HA560", 2 "HB560", 3 "HC560", 4 "HD560", 5 "HC560T", 6 "HOUTDOOR560", 7 "HF560", 8 "HJR560", 9 "HE560", 10 "HKWR560")txt";
// The last entry is a range that stands for eight rows. Its row numbers and the numbers in its
// texts must span the same distance, here 31 - 24 = 7 and 8 - 1 = 7.
const char *const SystemEventNamesText =
    R"txt(0 "FALLA VAC", 1 "RESTAURACIÓN VAC", 2 "BATERÍA BAJA", 3 "TEST", 4 "NO GSM", 5 "TAMPER", 6 "RUIDO RX INALÁMBRICO", 7 "SATURACIÓN RX INALAMBRICO", 8 "BATERIA BAJA DISPOSITIVO INALÁMBRICO", 9 "NO SUPERVISIÓN DISPOSITIVO INALAMBRICO", 10 "TAMPER DISPOSITIVO INALÁMBRICO", 11 "ACCESO USUARIO NO AUTORIZADO", 12 "BLOQUEO DEL SISTEMA POR CÓDIGO INVALIDO", 13 "PANICO/COACCIÓN", 14 "FALLA DE LINEA TELEFÓNICA", 15 "RESTAURACIÓN LINEA TELEFÓNICA", 16 "FALLA INTERCONEXIÓN", 17 "FALLA AL ARMAR", 18 "SISTEMA ARMADO", 19 "DESARMADO TOTAL", 20 "DESARMADO PARCIAL", 21 "CREDITO EN EL UMBRAL", 22 "SMS ECHO"; 23 "EVENTO", 24 to 31 "TELEFONO 1" to "TELEFONO 8")txt";
const char *const FptEventNamesText =
    R"txt(0 "FALLA DE VAC", 1 "RESTAURACION VAC", 2 "BATERIA BAJA", 3 "RESTAURACIÓN BATERIA", 4 "TAMPER SISTEMA", 5 "RESTAURACION TAMPER SISTEMA", 6 "ARMADO REMOTO", 7 "DESARMADO REMOTO", 8 "ALARMA DE ROBO", 9 "TEST", 10 "ARMADO POR PRS", 11 "DESARMADO POR PRS", 12 "FALLA AL ARMAR", 13 "ALARMA DE PANICO", 14 "RESTAURACION ALARMA DE PANICO")txt";
// Unnumbered as well: row 0 is Sunday, and the rows follow the order written here.
const char *const WeekDayTextsText =
    R"txt("Domingo", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado")txt";
// Rows 0..3 of LogEventTexts: the three link states, then an empty row.
const char *const LogEventStatesText = R"txt(0 "DESHABILITADO", 1 "HABILITADO", 2 "NO ASIGNADO", 3 "")txt";
// This text starts at row 4. Rows 0 to 3 come from LogEventStatesText and have to be merged in
// before the rows are turned into a list, or rowsFrom() reports a gap. The spellings are compared
// exactly, so an odd one here must be matched by the store and not tidied up on one side alone.
const char *const LogEventTextsText =
    R"txt(4 "Armado"; 5 "Desarmado"; 6 "Alarma"; 7 "Bateria baja"; 8 "Falla de VAC"; 9 "Restauración fall de VAC"; 10 "No GSM"; 11 "Programación"; 12 "Acceso"; 13 "Alarma Pánico"; 14 "Reset llamada"; 15 "Operación por control remoto"; 16 "Tamper sistema"; 17 "Alarma robo"; 18 "Tamper teclado"; 19 "Tamper expansor de zonas"; 20 "Cortocircuito"; 21 "Corte de cable"; 22 "Tamper Teclado RFID"; 23 "Test Alarma"; 24 "Programación de clave por "; 25 "Borrado de clave por "; 26 "Tamper Linea"; 27 "Auto exclusión por falla"; 28 "Falla de teclado"; 29 "Falla teclado RFID"; 30 "Falla expansor de zonas"; 31 "Acceso por DTMF"; 32 "Acceso por  SMS"; 33 "Acceso por teclado RFID"; 34 "Tamper expansor de salidas"; 35 "Tamper expansor inalámbrico"; 36 "Falla expansor de salidas"; 37 "Falla expansor inalámbrico"; 38 "Auto exclusion"; 39 "Armado forzado"; 40 "Acceso técnico por PC"; 41 "Acceso por PC"; 42 "Bloqueo por código erroneo"; 43 "Armado forzado por falla de VAC"; 44 "Armado forzado por batería baja"; 45 "Armado forzado por tamper del sistema"; 46 "Armado forzado por tamper de linea"; 47 "Armado forzado por tamper de periféricos"; 48 "Armado forzado por no GSM"; 49 "Ruido expansor inalámbrico"; 50 "Saturación Expansor Inalámbrico"; 51 "Baja baterís dispositivo inalámbrico"; 52 "Falla supervisión dispositivo inalámbrico"; 53 "Tamper dispositivo inalámbrico"; 54 "Falla dispositivo inalámbrico"; 55 "Temporizador automático"; 56 "Armado remoto"; 57 "Desarmado remoto"; 58 "Código bloqueado"; 59 "Código desbloqueado"; 60 "Intentos de acceso código bloqueado"; 61 "Armado rápido"; 62 "Falla llamada de voz"; 63 "Falla llamda ContactID"; 64 "Panicó Antiagresion"; 65 "Apertura zona tecnologica"; 66 "Activación sirena"; 67 "Restauración sirena"; 68 "Exclusion sirena"; 69 "Reinicio sistema"; 70 "Reset códigos de usuario"; 71 "Reset Configuración"; 72 "Reset Eventos en memoria"; 73 "Perdida linea telefónica"; 74 "Restauración linea telefonica"; 75 "Falla linea telefónica"; 76 "Insercion forzada por ausencia de PSTN"; 77 "Mask"; 78 "Falla teclado"; 79 "Falla expansor de radio"; 80 "Falla"; 81 "Armado forzado con falla de interconexión"; 82 "Código errado en el teclado"; 83 "Invalida clave en el teclado RFID"; 84 "Dejar armar"; 85 "Dejar de armar con falla de VAC"; 86 "Dejar armar con falla de batería"; 87 "Dejar armar con falal de tamer del sistema"; 88 "Dejar armar con falla de tamper de linea"; 89 "Dejar armar con falla de tamper de periféricos"; 90 "Dejar armar con falla GSM"; 91 "dejar armar con falla PSTN"; 92 "Dejar armar con falla de interconexión"; 93 "Dejar armar con falla en las zonasFail arming nor ready zone"; 94 "Armado finalizado"; 95 "Unbypass"; 96 "Exclusion tamper del sistema"; 97 "Exclusion tamper AP"; 98 "Exclusion falla de teclado"; 99 "Exclusion falla expansor de radio"; 100 "Exclusion falla de batería"; 101 "Exclusion falla de VAC"; 102 "Exclusion falla línea telefónica"; 103 "Exclusion falla GSM"; 104 "Acceso por internet"; 105 "Falla expansor IP"; 106 "Manipulación expansor de salida"; 107 "Exclusion manipulación expansor salida"; 108 "Maniputaciónn expansor de zonas"; 109 "Exclusion manipulación expansor zonas"; 110 "Activación rápida"; 111 "Desactivación rápida"; 112 "Falla llamada número telefónico de backup Backup."; 113 "Acceso técnico desde internet"; 114 "Falla Data Network SIM"; 115 "Exclusión falla Data Network SIM"; 116 "Falla al agregr CONTACTID IP"; 117 "Cable de red (LAN) desconectado:"; 118 "Restauración cable de red (LAN):"; 119 "Falla al armar por receptor inal inactivo:"; 120 "Armado forzado receptor inal inactivo:"; 121 "Failed insertion for non Awakening Radio"; 122 "Insulation:"; 123 "User code added:"; 124 "Removed user code:"; 125 "Changing user code:"; 126 "Local Radio Saturation:"; 127 "Maniputation Tag Reader:"; 128 "Esclusion failure Maniputation Tag Reader:"; 129 "GSM Signal recovery:"; 130 "GSM Data network recovery:")txt";
// The remarks in parentheses stand outside the quotes, and no number in them is followed by a
// quoted text, so the row patterns pass over them. A blank inside the quotes belongs to the text,
// as in row 182.
const char *const VocabularyWordsText =
    R"txt(0 "-"; 1 "MASKING"; 2 "IGNICIÓN"; 3 "ON"; 4 "TRABAJANDO"; 5 "AGUA"; 6 "AGRESION"; 7 "ALIMENTACIÓN"; 8 "INUNDACIÓN"; 9 "ALARMA"; 10 "ALTO"; 11 "ADMINISTRACIÓN"; 12 "ENTRANDA"; 13 "ANGULO"; 14 "APERTURA"; 15 "ABIERTO"; 16 "APERTURA"; 17 "AREA"; 18 "STOP"; 19 "ASCENSOR"; 20 "PENTHOUSE"; 21 "ACTIV0" (a zero, not the letter O); 22 "ACTIVACIÓN"; 23 "ARMADO"; 24 "BAÑO"; 25 "BALCON"; 26 "BARRERA"; 27 "INCLINACIÓN"; 28 "BAJO"; 29 "BATERÍA"; 30 "BLOQUEAR"; 31 "CAJA"; 32 "CALDERA"; 33 "SALÓN"; 34 "HABITACION"; 35 "LIBRA"; 36 "PUERTA"; 37 "BODEGA"; 38 "SISTEMA"; 39 "CENTRAL"; 40 "BLOQUEADO"; 41 "CERRADO"; 42 "5"; 43 "COMUNICACIÓN"; 44 "AIRE ACONDICIONADO"; 45 "CONGELADOR"; 46 "CONTACTO"; 47 "PASILLO"; 48 "COCINA"; 49 "AL FRENTE"; 50 "DEPOSITO"; 51 "DERECHA"; 52 "ATRAS"; 53 "APAGADO"; 54 "SILENCIO"; 55 "DESARMADO"; 56 "2"; 57 "ENTRADA"; 58 "ERROR"; 59 "ESTE"; 60 "EXTERNO"; 61 "VENTANA"; 62 "HUMO"; 63 "FUSIBLES"; 64 "GARAJE"; 65 "GAS"; 66 "GENERAL"; 67 "JARDIN"; 68 "DIA"; 69 "GRANDE"; 70 "GRUPO"; 71 "FALLA"; 72 "FALLA"; 73 "ILUMINIACIÓN"; 74 "FUEGO"; 75 "INERCIAL"; 76 "ZONA"; 77 "INSERTADO"; 78 "INTERNO"; 79 "IRRIGACIÓN"; 80 "LABORATORIO"; 81 "LAVANDERIA"; 82 "LINEA"; 83 "LOCAL"; 84 "CLARABOYA"; 85 "ALMACÉN"; 86 "MAGNETICO"; 87 "TAMPER"; 88 "ATICO"; 89 "MASKING"; 90 "MATRIMONIAL"; 91 "MODULO"; 92 "TIENDA"; 93 "NORTE"; 94 "NOCHE"; 95 "DURANTE NOCHE"; 96 "9"; 97 "NUMERO"; 98 "TALLER"; 99 "OK"; 100 "8"; 101 "OESTE"; 102 "MAESTRO"; 103 "GIMNASIO"; 104 "PARQUEADERO"; 105 "PARTICIÓN"; 106 to 113 "PARTICIÓN 1" to "PARTICIÓN 8"; 114 "PISO"; 115 "PERIMETRO"; 116 "PERIODICO"; 117 "PERSIANA"; 118 "PLAN"; 119 "PEQUEÑO"; 120 "REDUCIDO"; 121 "PISCINA"; 122 "BOMBA"; 123 "PUERTA"; 124 "PORTICO"; 125 "PORTON"; 126 "PRINCIPAL"; 127 "PRODUCCIÓN"; 128 "4"; 129 "RADIO"; 130 "ENFRIAMIENTO"; 131 "ROBO"; 132 "RECEPCIÓN"; 133 "RECINTO"; 134 "RESET"; 135 "RED"; 136 "ATRAS"; 137 "COBERTIZO"; 138 "CLOSET"; 139 "RESTAURACIÓN"; 140 "CALEFACCIÓN"; 141 "SALON"; 142 "ESCALERA"; 143 "SECUNDARIO"; 144 "SECRETARIA"; 145 "6"; 146 "SOTANO"; 147 "DETECTOR"; 148 "7"; 149 "IZQUIERDA"; 150 "SIRENA"; 151 "RESCATE"; 152 "ATICO"; 153 "SALA DE ESPERA"; 154 "DESVAN"; 155 "ARRIBA"; 156 "DEBAJO"; 157 "APAGADO"; 158 "APAGAR"; 159 "PARADO"; 160 "SALÓN"; 161 "ESTUDIO"; 162 "SUR"; 163 "SUPERVISION"; 164 "TAMPER"; 165 "SOMBRA"; 166 "TECLADO"; 167 "TABERNA"; 168 "TÉCNICO"; 169 "CAMARA"; 170 "TEMPERATURA"; 171 "CORTINA"; 172 "TIERRA"; 173 "TERRAZA"; 174 "TIERRA"; 175 "TECHO"; 176 "TOTAL"; 177 "3"; 178 "OFICINA"; 179 "1"; 180 "SALIDA"; 181 "RAPIDO"; 182 "COCINA ABIERTA " (with a trailing blank); 183 "RUTURA VIDRIO"; 184 "ARMARIO"; 185 "VOLUMETRICO"; 186 "0")txt";
// These are row numbers of VocabularyWords, not of the message table. The test splits the text at
// a comma plus one blank, so new numbers must keep exactly that separator.
const char *const DefaultMessageLeftOutText =
    R"txt(5, 7, 11, 18, 28, 43, 50, 58, 59, 63, 80, 82, 91, 93, 97, 101, 103, 104, 116, 122, 127, 130, 133, 137, 139, 151, 162, 163, 168, 181)txt";
// The columns are row, text and numeric code. The row numbers only prove that nothing is missing
// or out of order; the text and the code are each compared with a table of the store.
const char *const CidEventRows = R"txt(
| 0 | "SIRENA" | 320 |
| 1 | "INPUT TAMPER" | 137 |
| 2 | "FALLA VAC" | 301 |
| 3 | "BATERÍA BAJA" | 309 |
| 4 | "NO GSM " | 351 |
| 5 | "SISTEMA ON/OFF" | 401 |
| 6 | "REMOTO ON/OFF" | 407 |
| 7 | "TEMPORIZADOR ON/OFF" | 403 |
| 8 | "TEST" | 602 |
| 9 | "RUIDO RF" | 344 |
| 10 | "BATERÍA BAJA DISP INALAMBRICO" | 384 |
| 11 | "NO SUPERVISION DISP INALAMBRICO" | 381 |
| 12 | "TAMPER DISP INALAMBRICO" | 383 |
| 13 | "TAMPER PERIFERICOS" | 341 |
| 14 | "PROGRAMANDO" | 627 |
| 15 | "REINICIO SISTEMA" | 305 |
| 16 | "CODIGO ERRONEO" | 461 |
| 17 | "BYPASS ZONA" | 570 |
| 18 | "COACCIÓN" | 122 |
| 19 | "PANICO" | 120 |
| 20 | "ZONA TECNICA" | 150 |
| 21 | "RESET LOG DE EVENTOS" | 621 |
| 22 | "RESET GENERAL" | 313 |
| 23 | "LINEA TELEFONICA" | 352 |
| 24 | "MASKING" | 138 |
| 25 | "FALLA INTERCONEXIÓN" | 143 |
| 26 | "FALLA ZONA" | 144 |
| 27 | "FALLA AL ARMAR" | 453 |
)txt";

// ---- Reading the notation --------------------------------------------------------------------

QString text(const char *s)
{
    // The source literals are taken as UTF-8, which is what keeps the accented letters of the
    // expected texts intact on their way into a QString.
    return QString::fromUtf8(s);
}

// Returns what stands between each pair of double quotes, in order, and ignores everything outside
// them. An empty pair gives an empty item, and a text can't itself contain a double quote.
QStringList quoted(const QString &s)
{
    QStringList items;
    static const QRegularExpression re(QStringLiteral("\"([^\"]*)\""));
    for (auto it = re.globalMatch(s); it.hasNext();)
        items << it.next().captured(1);
    return items;
}

// Numbered rows: `12 "text"`, `0 empty text`, and ranges `106 to 113 "PARTICIÓN 1" to "PARTICIÓN 8"`
// (the number at the end of the text counts up with the row).
std::map<int, QString> numberedRows(QString s)
{
    // The map sorts by row number, so it doesn't matter that ranges, empty rows and single rows
    // are picked up in three separate passes.
    std::map<int, QString> rows;
    // The text before the number is matched lazily so that the digit group gets the whole trailing
    // number. A greedy match would split a text ending in 10 into "...1" and "0" and count on from
    // 0.
    static const QRegularExpression range(
        QStringLiteral("(\\d+) to (\\d+) \"([^\"]*?)(\\d+)\" to \"([^\"]*?)(\\d+)\""));
    // Each range is cut out of the string once it is expanded, and the search starts again on what
    // is left. Without the cut the loop would find the same range forever, and the single-row
    // pattern below would read the end of the range, 113 "PARTICIÓN 1", as a row of its own.
    for (QRegularExpressionMatch m = range.match(s); m.hasMatch(); m = range.match(s)) {
        const int first = m.captured(1).toInt();
        const int last = m.captured(2).toInt();
        const int n0 = m.captured(4).toInt();
        // The checks in these helpers are EXPECT and not ASSERT because a fatal gtest assertion
        // returns without a value, which compiles only in functions that return void.
        EXPECT_EQ(m.captured(6).toInt() - n0, last - first) << m.captured(0).toStdString();
        // For 106 to 113 with texts from 1 to 8, row 108 gets 1 + 108 - 106 = 3, so "PARTICIÓN 3".
        for (int row = first; row <= last; ++row)
            rows[row] = m.captured(3) + QString::number(n0 + row - first);
        s.replace(m.capturedStart(), m.capturedLength(), QString());
    }
    // An empty row has no quotes, so the single-row pattern would miss it and rowsFrom() would
    // later see a gap.
    static const QRegularExpression empty(QStringLiteral("(\\d+) empty text"));
    for (auto it = empty.globalMatch(s); it.hasNext();)
        rows[it.next().captured(1).toInt()] = QString();
    // Runs last, when the ranges are gone from the string. Separators are not looked at, so commas
    // and semicolons both work between rows.
    static const QRegularExpression one(QStringLiteral("(\\d+) \"([^\"]*)\""));
    for (auto it = one.globalMatch(s); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The lookup comes before the assignment, so it also catches a row already filled by a
        // range or by the empty form. The check doesn't stop the parsing; the later text replaces
        // the earlier one.
        EXPECT_EQ(rows.count(m.captured(1).toInt()), 0u)
            << "row given twice: " << m.captured(1).toStdString();
        rows[m.captured(1).toInt()] = m.captured(2);
    }
    return rows;
}

// Drops the row numbers, so that position 0 of the result is row `first`. That is only right when
// the rows are consecutive, which the loop checks. An empty map gives an empty list without a
// failure here; the callers' count checks catch that.
QStringList rowsFrom(const std::map<int, QString> &rows, int first)
{
    QStringList items;
    int expected = first;
    for (const auto &[row, t] : rows) {
        EXPECT_EQ(row, expected) << "gap in the expected rows";
        // Continues from the row just seen and not from the one expected, so one missing stretch
        // is reported once and not again for every row after it.
        expected = row + 1;
        items << t;
    }
    return items;
}

// Builds the complete expected OptionTexts list from its blocks. It serves both as the expected
// value of OptionTexts itself and as the source from which expandItems() cuts the pick lists that
// refer to those rows.
QStringList optionTextsExpected()
{
    QStringList all;
    // MultilineOption lets ^ and $ match at each line of the table. Without it they would match
    // only at the ends of the whole text, and no block would be found.
    static const QRegularExpression re(QStringLiteral("^\\| (\\d+)-(\\d+) \\| (.*) \\|$"),
                                       QRegularExpression::MultilineOption);
    for (auto it = re.globalMatch(text(OptionTextRows)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The block's first row must equal the number of texts collected so far. The block
        // starting at 22, for example, follows 4 + 2 + 8 + 8 = 22 texts.
        EXPECT_EQ(m.captured(1).toInt(), all.size());
        const QStringList items = quoted(m.captured(3));
        // Both ends of a block count, so 22-50 must hold 50 - 22 + 1 = 29 texts.
        EXPECT_EQ(items.size(), m.captured(2).toInt() - m.captured(1).toInt() + 1);
        all << items;
    }
    return all;
}

// The items of one pick-list row: quoted texts, "a" to "b" ranges (decimal or hexadecimal), rows of
// OptionTexts, and a leading empty text.
QStringList expandItems(const QString &spec)
{
    // The pattern names OptionTexts explicitly. A spec that mentions rows of LogEventTexts or
    // RadioTypeNames doesn't match it and falls through to the quoted texts it spells out.
    static const QRegularExpression optionRows(QStringLiteral("`OptionTexts` rows (\\d+) (to|and) (\\d+)"));
    if (const auto m = optionRows.match(spec); m.hasMatch()) {
        const QStringList all = optionTextsExpected();
        const int a = m.captured(1).toInt();
        const int b = m.captured(3).toInt();
        // With "and" the two numbers are single rows, with "to" they are the ends of a range. Rows
        // 4 and 5 give those two texts, while rows 51 to 79 give mid(51, 29).
        if (m.captured(2) == QLatin1String("and")) return {all.at(a), all.at(b)};
        return all.mid(a, b - a + 1);
    }
    // This form needs its own branch: reading only the quotes would give three items, "0", "1
    // Sec." and "9 Sec.", instead of ten.
    static const QRegularExpression secondsRange(QStringLiteral("^\"0\", then \"1 Sec.\" to \"9 Sec.\"$"));
    if (secondsRange.match(spec).hasMatch()) {
        QStringList items{QStringLiteral("0")};
        for (int i = 1; i <= 9; ++i)
            items << QString::number(i) + QStringLiteral(" Sec.");
        return items;
    }
    // Anchored at both ends, so it accepts only a spec that is nothing but a range of decimal
    // numbers. Lists that merely contain a number, and the range of hexadecimal bytes, are left to
    // the other branches. "100" to "999" expands to 900 items.
    static const QRegularExpression decimalRange(QStringLiteral("^\"(\\d+)\" to \"(\\d+)\"$"));
    if (const auto m = decimalRange.match(spec); m.hasMatch()) {
        QStringList items;
        for (int i = m.captured(1).toInt(); i <= m.captured(2).toInt(); ++i)
            items << QString::number(i);
        return items;
    }
    // The whole phrase is matched literally, remark included, so rewording that row of the table
    // would turn the spec into the two quoted texts "00" and "FF".
    static const QRegularExpression hexRange(
        QStringLiteral("^\"00\" to \"FF\" \\(two upper-case hexadecimal digits\\)$"));
    if (hexRange.match(spec).hasMatch()) {
        QStringList items;
        const char *digits = "0123456789ABCDEF";
        // The quotient by 16 picks the first digit and the remainder the second: 10 gives "0A" and
        // 255 gives "FF".
        for (int i = 0; i < 256; ++i)
            items << QString(QLatin1Char(digits[i / 16])) + QLatin1Char(digits[i % 16]);
        return items;
    }
    // What remains is a plain list of quoted texts, possibly with an empty item in front.
    QStringList items;
    // The leading empty item is written in words, so quoted() can't see it. It has to go in first,
    // or every later text would sit one position too low.
    if (spec.startsWith(QLatin1String("empty text"))) items << QString();
    // "rows ... of `RadioTypeNames`:" and "`LogEventTexts` rows 0 to 2:" introduce the quoted texts.
    items << quoted(spec);
    return items;
}

// One parsed row of PickListRows. The name is the key into listsByName(), through which a test
// reaches the store's list.
struct ExpectedList
{
    QString name;
    // The count as written in the row. It is kept apart from the number of expanded items so that
    // a slip in the expected data can be told from a wrong table in the store.
    int count = 0;
    QStringList items;
    QString paired; // empty when the list has no code list
};

// Turns each matching line of PickListRows into an ExpectedList. A line that doesn't fit the
// pattern is skipped without a message, which is why the test over all lists first checks how many
// were found.
std::vector<ExpectedList> expectedPickLists()
{
    std::vector<ExpectedList> lists;
    // The last column is optional because the rows of the combo tables end after their items. The
    // items are matched lazily; a greedy match would swallow the code list column and leave the
    // pairing empty.
    static const QRegularExpression re(
        QStringLiteral("^\\| `(\\w+)` \\| (\\d+): (.*?) \\|(?: (`\\w+`|-) \\|)?$"),
        QRegularExpression::MultilineOption);
    for (auto it = re.globalMatch(text(PickListRows)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        ExpectedList e;
        e.name = m.captured(1);
        e.count = m.captured(2).toInt();
        e.items = expandItems(m.captured(3));
        // Strips the backquotes from a code list name. A "-" and an absent column both end up as
        // an empty string, meaning no code list.
        e.paired = m.captured(4).startsWith(QLatin1Char('`')) ? m.captured(4).mid(1, m.captured(4).size() - 2)
                                                              : QString();
        lists.push_back(e);
    }
    return lists;
}

const std::map<QString, const PickList &(*)()> &listsByName()
{
    // Maps each name to the function that returns the list, not to the list itself, so the lists
    // are reached only when a test calls the function. VocabularyList, RingbackPauseTexts and
    // SquawkTimeTexts are in this map but have no row in PickListRows. A new entry also changes
    // the count checked in ThirtyThreePickLists.
    static const std::map<QString, const PickList &(*)()> lists{
        {QStringLiteral("ZoneFunctionList"), ZoneFunctionList},
        {QStringLiteral("ZoneFunctionCodeList"), ZoneFunctionCodeList},
        {QStringLiteral("ZoneTypeCodeList"), ZoneTypeCodeList},
        {QStringLiteral("ZoneTypeList"), ZoneTypeList},
        {QStringLiteral("RadioZoneTypeList"), RadioZoneTypeList},
        {QStringLiteral("RadioZoneTypeList2"), RadioZoneTypeList2},
        {QStringLiteral("SensorTypeList"), SensorTypeList},
        {QStringLiteral("SirenTypeList"), SirenTypeList},
        {QStringLiteral("SirenTypeCodeList"), SirenTypeCodeList},
        {QStringLiteral("Numbers1To100List"), Numbers1To100List},
        {QStringLiteral("Numbers0To240List"), Numbers0To240List},
        {QStringLiteral("Numbers0To10List"), Numbers0To10List},
        {QStringLiteral("UserPrivilegeList"), UserPrivilegeList},
        {QStringLiteral("OutputFunctionList"), OutputFunctionList},
        {QStringLiteral("OutputFunctionCodeList"), OutputFunctionCodeList},
        {QStringLiteral("OutputConditionList"), OutputConditionList},
        {QStringLiteral("OutputConditionCodeList"), OutputConditionCodeList},
        {QStringLiteral("PolarityList"), PolarityList},
        {QStringLiteral("PolarityCodeList"), PolarityCodeList},
        {QStringLiteral("ContactTypeList"), ContactTypeList},
        {QStringLiteral("ContactTypeCodeList"), ContactTypeCodeList},
        {QStringLiteral("VocabularyList"), VocabularyList},
        {QStringLiteral("PhoneNotifyList"), PhoneNotifyList},
        {QStringLiteral("GsmModuleList"), GsmModuleList},
        {QStringLiteral("RemoteTypeList"), RemoteTypeList},
        {QStringLiteral("SirenModelList"), SirenModelList},
        {QStringLiteral("DeviceTypeList"), DeviceTypeList},
        {QStringLiteral("KeypadTypeList"), KeypadTypeList},
        {QStringLiteral("Numbers0To240ListB"), Numbers0To240ListB},
        {QStringLiteral("EnableStateList"), EnableStateList},
        {QStringLiteral("CmsProtocolList"), CmsProtocolList},
        {QStringLiteral("Numbers100To999List"), Numbers100To999List},
        {QStringLiteral("HexByteList"), HexByteList},
        {QStringLiteral("DialerModeTexts"), DialerModeTexts},
        {QStringLiteral("LineTamperTypeTexts"), LineTamperTypeTexts},
        {QStringLiteral("RingbackPauseTexts"), RingbackPauseTexts},
        {QStringLiteral("SquawkTimeTexts"), SquawkTimeTexts},
        {QStringLiteral("CallDelayTexts"), CallDelayTexts},
        {QStringLiteral("GprsNetworkTexts"), GprsNetworkTexts},
        {QStringLiteral("AnswerMachineSkipTexts"), AnswerMachineSkipTexts},
        {QStringLiteral("WarningTimeTexts"), WarningTimeTexts},
    };
    // The map is static, so the returned reference stays valid after the call and callers can keep
    // using it.
    return lists;
}

// Compares row by row, so that a failure names the row and shows both texts.
void expectSameRows(const TextList &actual, const QStringList &expected, const QString &name)
{
    // A wrong count is reported but doesn't end the comparison, so the rows that both sides have
    // are still checked and usually show where they drift apart.
    EXPECT_EQ(actual.count(), expected.size()) << name.toStdString();
    // The loop stops at the shorter side, because at() throws beyond the last row and `expected`
    // must not be read past its end. Comparing UTF-8 bytes also makes a null and an empty QString
    // equal.
    for (qsizetype row = 0; row < std::min<qsizetype>(actual.count(), expected.size()); ++row)
        EXPECT_EQ(actual.at(int(row)).toUtf8(), expected[row].toUtf8())
            << name.toStdString() << " row " << row;
}

} // namespace

// ---- Pick lists and option tables ------------------------------------------------------------

TEST(OptionTables, OptionTextsMatchAllRows)
{
    const QStringList expected = optionTextsExpected();
    // Fatal, because a block missing from the expected data would otherwise show up as a wrong
    // count and shifted rows in the store's table.
    ASSERT_EQ(expected.size(), 84);
    expectSameRows(OptionTexts(), expected, QStringLiteral("OptionTexts"));
}

// Checks each written-out list in two steps: the expanded items against the count given in the
// same row, then the store's list against those items. The first step failing points to the
// notation above, the second to the store.
TEST(OptionTables, EveryListMatchesItsTextsAndCount)
{
    const std::vector<ExpectedList> expected = expectedPickLists();
    // 32 fixed pick lists and six combo tables are written out; VocabularyList and the two
    // tenths tables are checked on their own below.
    ASSERT_EQ(expected.size(), 38u);
    for (const ExpectedList &e : expected) {
        SCOPED_TRACE(e.name.toStdString());
        // Must be fatal: at() on the map throws for an unknown name, and this message says more
        // than an exception would.
        ASSERT_EQ(listsByName().count(e.name), 1u);
        EXPECT_EQ(e.items.size(), e.count) << "the expected data itself";
        expectSameRows(listsByName().at(e.name)(), e.items, e.name);
    }
}

// Takes the pairs from the last column of PickListRows and walks each one in both directions, from
// text to code and back, so two lists that are equally long but shifted against each other can't
// pass unnoticed if a lookup depends on position.
TEST(OptionTables, PairedCodeListsHaveOneCodePerText)
{
    // Counts the pairs really visited. If the pairing column were no longer parsed, every row
    // would be skipped and the loop would succeed without having tested anything.
    int pairs = 0;
    for (const ExpectedList &e : expectedPickLists()) {
        if (e.paired.isEmpty()) continue;
        ++pairs;
        const TextList &texts = listsByName().at(e.name)();
        const TextList &codes = listsByName().at(e.paired)();
        EXPECT_EQ(texts.count(), codes.count()) << e.name.toStdString();
        for (int i = 0; i < texts.count(); ++i) {
            // Holds only while the texts within one list are distinct, since a lookup returns the
            // first match. "Armado Total" is in OptionTexts twice, at rows 8 and 67, but the two
            // rows belong to different pick lists.
            EXPECT_EQ(CodeOfText(texts, codes, texts.at(i)), codes.at(i)) << e.name.toStdString() << " " << i;
            // indexOf() ignores letter case, so codes must differ by more than case. The same code
            // may still occur in different code lists, as "A" does.
            EXPECT_EQ(codes.indexOf(codes.at(i)), i) << "codes are distinct: " << e.name.toStdString();
            EXPECT_EQ(TextOfCode(texts, codes, codes.at(i)), texts.at(i)) << e.name.toStdString() << " " << i;
        }
    }
    EXPECT_EQ(pairs, 7); // zone function, zone type, siren, output function and condition, polarity, contact
}

TEST(OptionTables, ThirtyThreePickLists)
{
    // The 33 pick lists are the fixed ones plus VocabularyList; the eight combo tables come on top.
    const QStringList combo{QStringLiteral("DialerModeTexts"),        QStringLiteral("LineTamperTypeTexts"),
                            QStringLiteral("RingbackPauseTexts"),     QStringLiteral("SquawkTimeTexts"),
                            QStringLiteral("CallDelayTexts"),         QStringLiteral("GprsNetworkTexts"),
                            QStringLiteral("AnswerMachineSkipTexts"), QStringLiteral("WarningTimeTexts")};
    // Works on the name map and not on the store, so it notices a list being added to or removed
    // from the map.
    int pickLists = 0;
    for (const auto &[name, list] : listsByName())
        if (!combo.contains(name)) ++pickLists;
    EXPECT_EQ(pickLists, 33);
}

// In both tables the row number is the time in tenths of a second. The samples are chosen around
// the points where the wording changes, so they cover the formatting rules without listing every
// row.
TEST(OptionTables, TenthsTables)
{
    struct Row
    {
        int row;
        const char *text;
    };
    // Rows 1 to 9 are worded in milliseconds, whole seconds have no decimals, and the others use a
    // comma: row 9 is "900 msec.", row 10 is "1 Sec." and row 45 is "4,5 Sec.". Row 0 is a bare
    // "0" without a unit.
    const Row ringback[] = {{0, "0"},         {1, "100 msec."}, {9, "900 msec."},
                            {10, "1 Sec."},   {11, "1,1 Sec."}, {20, "2 Sec."},
                            {45, "4,5 Sec."}, {90, "9 Sec."},   {99, "9,9 Sec."}};
    EXPECT_EQ(RingbackPauseTexts().count(), 100);
    for (const Row &r : ringback)
        EXPECT_EQ(RingbackPauseTexts().at(r.row), text(r.text)) << r.row;
    // Rows 0 to 20, so this table ends at two seconds, while the ringback table runs on to row 99.
    EXPECT_EQ(SquawkTimeTexts().count(), 21);
    // The two tables share their wording, so the same samples serve again. Rows 45, 90 and 99 are
    // skipped because at() would throw for them here.
    for (const Row &r : ringback) {
        if (r.row <= 20) {
            EXPECT_EQ(SquawkTimeTexts().at(r.row), text(r.text)) << r.row;
        }
    }
    EXPECT_EQ(SquawkTimeTexts().at(20), QStringLiteral("2 Sec."));
    EXPECT_EQ(SquawkTimeTexts().at(15), QStringLiteral("1,5 Sec."));
}

// Lookups ignore case but are otherwise exact. The samples cover accented letters, trailing
// blanks, and texts that differ from a stored one by a single letter.
TEST(OptionTables, LookupsIgnoreLetterCase)
{
    struct Case
    {
        // A pointer to the list function, so one array can hold cases for different lists.
        const PickList &(*list)();
        const char *text;
        int position;
    };
    // A position of -1 means not found. "No configurada " fails because of its trailing blank, and
    // "No configurada" isn't in PhoneNotifyList because that list spells its first item "No
    // configurdo". An empty text is found only in a list that has an empty item.
    const Case cases[] = {
        {PolarityList, "normal", 0},
        {PolarityList, "Invertido", 1},
        {ZoneTypeList, "no configurada", 0},
        {ZoneTypeList, "INALÁMBRICA", 3},
        {ZoneTypeList, "inalámbrica", 3},
        {ZoneFunctionList, "SILENCIOSA COACCIÓN 24H", 0},
        {ZoneFunctionCodeList, "a", 1},
        {PhoneNotifyList, "NO CONFIGURDO", 0},
        {OutputConditionCodeList, "x", 1},
        {HexByteList, "0a", 10},
        {DialerModeTexts, "solo gsm", 3},
        {RingbackPauseTexts, "4,5 SEC.", 45},
        // Texts in no list.
        {PolarityList, "normale", -1},
        {ZoneTypeList, "No configurado", -1},
        {ZoneTypeList, "No configurada ", -1},
        {PhoneNotifyList, "No configurada", -1},
        {ZoneFunctionList, "", -1},
        {HexByteList, "100", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.list().indexOf(text(c.text)), c.position) << c.text;
    // The first of two equal texts is found.
    EXPECT_EQ(OptionTexts().indexOf(QStringLiteral("armado total")), 8);
    // The empty text is an item where a list starts with it.
    EXPECT_EQ(DeviceTypeList().indexOf(QString()), 0);
}

// Valid positions run from 0 to count - 1, so a list of 16 accepts 15 and throws for 16. A
// negative position throws too and doesn't count from the end. This contrasts with indexOf(),
// which answers -1 for an unknown text and doesn't throw.
TEST(OptionTables, PositionOutsideTheListIsAnIndexError)
{
    EXPECT_THROW(ZoneTypeList().at(16), std::out_of_range);
    EXPECT_THROW(ZoneTypeList().at(-1), std::out_of_range);
    EXPECT_THROW(HexByteList().at(256), std::out_of_range);
    EXPECT_NO_THROW(ZoneTypeList().at(15));
    EXPECT_THROW(RadioTypeNames().at(11), std::out_of_range);
}

// Spot checks with literal values, independent of the parsed notation. They include the first and
// last rows of the output functions: row 51 pairs with code row 22, "-", and row 79 with code row
// 50, "4".
TEST(OptionTables, CodeTranslation)
{
    EXPECT_EQ(CodeOfText(SirenTypeList(), SirenTypeCodeList(), QStringLiteral("todo")), QStringLiteral("2"));
    EXPECT_EQ(CodeOfText(ZoneFunctionList(), ZoneFunctionCodeList(), QStringLiteral("Robo")),
              QStringLiteral("R"));
    EXPECT_EQ(
        CodeOfText(OutputFunctionList(), OutputFunctionCodeList(), QStringLiteral("Salida deshabilitada")),
        QStringLiteral("-"));
    EXPECT_EQ(CodeOfText(OutputFunctionList(), OutputFunctionCodeList(), QStringLiteral("Particion 4")),
              QStringLiteral("4"));
    EXPECT_EQ(CodeOfText(PolarityList(), PolarityCodeList(), QStringLiteral("INVERTIDO")),
              QStringLiteral("1"));
    EXPECT_EQ(CodeOfText(ContactTypeList(), ContactTypeCodeList(), QStringLiteral("N.O.")),
              QStringLiteral("O"));
    // An unknown text gives nullopt and not an empty string or "-". The distinction matters
    // because "-" is a real code, the one of the first zone function.
    EXPECT_EQ(CodeOfText(ZoneFunctionList(), ZoneFunctionCodeList(), QStringLiteral("Nada")), std::nullopt);

    // A code has meaning only together with its own pair of lists: "X" is "Siempre" among the
    // output conditions but "Sirena interna" among the output functions.
    EXPECT_EQ(TextOfCode(OutputConditionList(), OutputConditionCodeList(), QStringLiteral("X")),
              QStringLiteral("Siempre"));
    EXPECT_EQ(TextOfCode(OutputFunctionList(), OutputFunctionCodeList(), QStringLiteral("P")),
              QStringLiteral("Pilot"));
    EXPECT_EQ(TextOfCode(ZoneTypeList(), ZoneTypeCodeList(), QStringLiteral("15")),
              QStringLiteral("3Resistencias-2.2K-1K-4.7K"));
    EXPECT_EQ(TextOfCode(SirenTypeList(), SirenTypeCodeList(), QStringLiteral("Z")), std::nullopt);
    // Codes are looked up as text among "0" to "15", so "16" is simply not found, where at(16)
    // would throw.
    EXPECT_EQ(TextOfCode(ZoneTypeList(), ZoneTypeCodeList(), QStringLiteral("16")), std::nullopt);
}

TEST(OptionTables, EmptyFirstItemsAndSharedRows)
{
    // In these five lists position 0 is the empty item, so the first real name is at position 1.
    for (const PickList &(*list)() :
         {RemoteTypeList, SirenModelList, DeviceTypeList, KeypadTypeList, SensorTypeList})
        EXPECT_TRUE(list().at(0).isEmpty());
    EXPECT_EQ(RadioTypeNames().at(0), QString());
    // The three states must stay identical to the first rows of the log texts; changing only one
    // of the two breaks this check.
    EXPECT_EQ(EnableStateList().items(), LogEventTexts().items().mid(0, 3));
    // Position 0 is left out because it was checked above. From position 1 on, both lists must
    // name the same devices in the same order.
    EXPECT_EQ(SensorTypeList().items().mid(1), DeviceTypeList().items().mid(1));
    EXPECT_EQ(HexByteList().at(10), QStringLiteral("0A"));
    EXPECT_EQ(HexByteList().at(255), QStringLiteral("FF"));
    EXPECT_EQ(Numbers100To999List().at(0), QStringLiteral("100"));
    // The position is the number minus 100, so 999 is at 899, the last of the 900 items.
    EXPECT_EQ(Numbers100To999List().at(899), QStringLiteral("999"));
}

// VocabularyList is the one list here whose contents change at run time. It is shared by all tests
// in the process, and the test starts by expecting the default words, so it must also put them
// back before it ends.
TEST(OptionTables, VocabularyListIsRefilled)
{
    EXPECT_EQ(VocabularyList().items(), VocabularyWords().items());
    // The reference is taken before the refill on purpose: it shows that code holding on to the
    // list sees the new contents without fetching it again.
    const PickList &list = VocabularyList();
    SetVocabularyList({QStringLiteral("-"), QStringLiteral("PUERTA"), QStringLiteral("Garaje Norte")});
    EXPECT_EQ(list.count(), 3); // the same list object, refilled
    EXPECT_EQ(VocabularyList().indexOf(QStringLiteral("garaje norte")), 2);
    EXPECT_EQ(VocabularyList().indexOf(QStringLiteral("MASKING")), -1);
    // An empty vocabulary is accepted as it is. The defaults come back only through
    // ResetVocabularyList().
    SetVocabularyList({});
    EXPECT_EQ(VocabularyList().count(), 0);
    // Restores the shared list for the tests that run later. The checks above are non-fatal, so a
    // failed one doesn't keep this call from being reached.
    ResetVocabularyList();
    EXPECT_EQ(VocabularyList().count(), 187);
    EXPECT_EQ(VocabularyList().items(), VocabularyWords().items());
}

// ---- Display text tables ---------------------------------------------------------------------

TEST(TextTables, EveryTableMatchesItsRows)
{
    // Pairs a table function of the store with its expanded expected rows and, as a second check
    // on the notation, the number of rows it should have.
    struct Table
    {
        const char *name;
        const TextList &(*table)();
        QStringList expected;
        int count;
    };
    const std::map<int, QString> logStates = numberedRows(text(LogEventStatesText));
    std::map<int, QString> logRows = numberedRows(text(LogEventTextsText));
    // Joins rows 0 to 3 with rows 4 to 130, which makes the 131 rows expected below. The merge
    // must come before rowsFrom(), which then checks that the two parts meet without a gap.
    // insert() leaves existing rows alone, but the two parts don't overlap.
    logRows.insert(logStates.begin(), logStates.end());
    const Table tables[] = {
        {"StyleNames", StyleNames, quoted(text(StyleNamesText)), 9},
        {"OldRadioTypeNames", OldRadioTypeNames, rowsFrom(numberedRows(text(OldRadioTypeNamesText)), 0), 10},
        {"RadioTypeNames", RadioTypeNames, rowsFrom(numberedRows(text(RadioTypeNamesText)), 0), 11},
        {"SystemEventNames", SystemEventNames, rowsFrom(numberedRows(text(SystemEventNamesText)), 0), 32},
        {"FptEventNames", FptEventNames, rowsFrom(numberedRows(text(FptEventNamesText)), 0), 15},
        {"WeekDayTexts", WeekDayTexts, quoted(text(WeekDayTextsText)), 7},
        {"LogEventTexts", LogEventTexts, rowsFrom(logRows, 0), 131},
        {"VocabularyWords", VocabularyWords, rowsFrom(numberedRows(text(VocabularyWordsText)), 0), 187},
    };
    for (const Table &t : tables) {
        SCOPED_TRACE(t.name);
        // Also catches rows that the parser silently skipped at the end of a table, which the gap
        // check in rowsFrom() can't see.
        EXPECT_EQ(t.expected.size(), t.count) << "the expected data itself";
        expectSameRows(t.table(), t.expected, QString::fromLatin1(t.name));
    }
}

// Names and codes are two separate tables in the store, linked only by position, so both are
// filled from the same expected rows.
TEST(TextTables, ContactIdEventsAndCodes)
{
    static const QRegularExpression re(QStringLiteral("^\\| (\\d+) \\| \"([^\"]*)\" \\| (\\d+) \\|$"),
                                       QRegularExpression::MultilineOption);
    QStringList names;
    QList<int> codes;
    for (auto it = re.globalMatch(text(CidEventRows)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The row number must equal the number of names read so far, which shows up a skipped line
        // at the row after it.
        EXPECT_EQ(m.captured(1).toInt(), names.size());
        names << m.captured(2);
        codes << m.captured(3).toInt();
    }
    // A skipped line at the very end isn't noticed by the check in the loop, only by this count.
    ASSERT_EQ(names.size(), 28);
    expectSameRows(CidEventNames(), names, QStringLiteral("CidEventNames"));
    EXPECT_EQ(CidEventCodes(), codes);
}

// Repeats a few easily damaged texts as literals, apart from the notation above. If a trailing or
// double blank were lost both there and in the store, the comparison of the tables would still
// succeed, but this test would not.
TEST(TextTables, TextsKeepTheirBlanksAndSpellings)
{
    EXPECT_EQ(VocabularyWords().at(182), QStringLiteral("COCINA ABIERTA "));
    EXPECT_EQ(VocabularyWords().at(21), QStringLiteral("ACTIV0"));
    EXPECT_EQ(CidEventNames().at(4), QStringLiteral("NO GSM "));
    EXPECT_EQ(LogEventTexts().at(24), QStringLiteral("Programación de clave por "));
    EXPECT_EQ(LogEventTexts().at(25), QStringLiteral("Borrado de clave por "));
    EXPECT_EQ(LogEventTexts().at(32), QStringLiteral("Acceso por  SMS"));
    EXPECT_EQ(LogEventTexts().at(3), QString());
    EXPECT_EQ(SystemEventNames().at(23), QStringLiteral("EVENTO"));
    EXPECT_EQ(SystemEventNames().at(31), QStringLiteral("TELEFONO 8"));
    EXPECT_EQ(VocabularyWords().at(113), QStringLiteral("PARTICIÓN 8"));
    // Accented letters are single precomposed characters (the panel takes one byte per character).
    for (const TextList &(*table)() : {VocabularyWords, LogEventTexts, SystemEventNames, CidEventNames})
        for (const QString &t : table().items())
            for (const QChar c : t)
                EXPECT_LE(c.unicode(), 0xFF) << t.toStdString();
}

// The table has three parts: "-" at row 0, empty rows 1 to 30, and from row 31 on the vocabulary
// words in their usual order with 30 of them left out.
TEST(TextTables, DefaultMessageTexts)
{
    const TextList &m = DefaultMessageTexts();
    // Fatal because the lines below read fixed rows up to 186, where at() would throw on a shorter
    // table.
    ASSERT_EQ(m.count(), 187);
    EXPECT_EQ(m.at(0), QStringLiteral("-"));
    for (int row = 1; row <= 30; ++row)
        EXPECT_TRUE(m.at(row).isEmpty()) << row;
    EXPECT_EQ(m.at(31), QStringLiteral("MASKING"));
    EXPECT_EQ(m.at(32), QStringLiteral("IGNICIÓN"));
    // Words 1 to 4 fill rows 31 to 34. Word 5 is left out, so word 6 moves up to row 35.
    EXPECT_EQ(m.at(35), QStringLiteral("AGRESION"));
    EXPECT_EQ(m.at(186), QStringLiteral("0"));

    QList<int> leftOut;
    for (const QString &n : text(DefaultMessageLeftOutText).split(QStringLiteral(", ")))
        leftOut << n.toInt();
    // One empty row at the front for each word left out keeps the table as long as the vocabulary:
    // 1 + 30 + 156 = 187.
    ASSERT_EQ(leftOut.size(), 30);
    QStringList expected;
    // Starts at 1 because word 0, the "-", is already at row 0. Of the 186 words, 156 remain after
    // the 30 are skipped.
    for (int w = 1; w <= 186; ++w)
        if (!leftOut.contains(w)) expected << VocabularyWords().at(w);
    // Compares everything from row 31 to the end at once, so a missing, extra or reordered word
    // fails here even if the single rows checked above are right.
    EXPECT_EQ(m.items().mid(31), expected);
}
