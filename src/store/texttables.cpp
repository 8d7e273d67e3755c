/*
 * Fixed text tables that turn small row numbers into Spanish or English display texts, plus two
 * lookups that name an input of a radio device. Each table is built once, on the first call of its
 * function, and handed out by const reference, so the row order is the only key and texts must
 * keep their positions. One table is derived from another, and the code list runs in step with the
 * event names by row. The input lookups pick a small table by device type and then index it,
 * answering an unknown pair with an empty string, while direct access through TextList throws.
 */
#include "store/texttables.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

// Returns a reference into the list's own storage, not a copy. For the static tables below it
// stays valid until program exit; for a TextList that is itself a temporary it would dangle once
// that list is gone.
const QString &TextList::at(int row) const
{
    // The row is checked here because operator[] of a Qt list checks its index by assertion at
    // most, and release builds drop that. Example: VocabularyWords() has 187 rows, so at(187)
    // throws with "text list row 187 outside 0..186". An empty list rejects every row, and its
    // message then reads "outside 0..-1".
    if (row < 0 || row >= count())
        throw std::out_of_range("text list row " + std::to_string(row) + " outside 0.." +
                                std::to_string(count() - 1));
    return m_items[row];
}

// The reverse of at(): finds the row of a text. Case is ignored, but accents and spaces count, so
// in VocabularyWords() "salón" gives row 33 while "salon" gives row 141.
int TextList::indexOf(const QString &text) const
{
    // Scanning upwards makes the first of several equal texts win. "APERTURA" stands at rows 14
    // and 16 of VocabularyWords(), so a search gives 14, and turning row 16 into text and back
    // does not return to 16.
    for (int i = 0; i < count(); ++i)
        if (m_items[i].compare(text, Qt::CaseInsensitive) == 0) return i;
    // No match is reported as -1, which at() rejects with an exception, so test the result before
    // using it as a row.
    return -1;
}

// Names of the visual styles; the row is the style's number, from 0 to 8.
const TextList &StyleNames()
{
    // A function-local static is constructed on the first call, and the language makes that
    // construction thread-safe. It also lets one table use another while being built, without
    // depending on the order in which globals are initialised. The other tables here rely on the
    // same pattern.
    static const TextList table{{
        QStringLiteral("Windows"),  // 0
        QStringLiteral("Light"),    // 1
        QStringLiteral("Amakrits"), // 2
        QStringLiteral("Auric"),    // 3
        QStringLiteral("Glow"),     // 4
        QStringLiteral("Luna"),     // 5
        QStringLiteral("Obsidian"), // 6
        QStringLiteral("Silver"),   // 7
        QStringLiteral("Sky"),      // 8
    }};
    return table;
}

// Device names of the 270 series by type number. Row 0 is a dash placeholder and row 9 a text for
// an unknown device, so the real names are rows 1 to 8.
const TextList &OldRadioTypeNames()
{
    // The order is not alphabetical throughout: "VLCD WIRELESS" at row 7 sits between HF270 and
    // HG270. A row therefore can't be worked out from the letter in the name.
    static const TextList table{{
        QStringLiteral("----"),           // 0
        QStringLiteral("HA270"),          // 1
        QStringLiteral("HB270"),          // 2
        QStringLiteral("HC270"),          // 3
        QStringLiteral("HD270"),          // 4
        QStringLiteral("HE270"),          // 5
        QStringLiteral("HF270"),          // 6
        QStringLiteral("VLCD WIRELESS"),  // 7
        QStringLiteral("HG270"),          // 8
        QStringLiteral("Unknown device"), // 9
    }};
    return table;
}

// Device names of the 560 series. The numbering is separate from OldRadioTypeNames(): HE560 is row
// 9 here while HE270 is row 5 there, so a type number has to be read with the table of its own
// series.
const TextList &RadioTypeNames()
{
    static const TextList table{{
        QStringLiteral(""),            // 0
        QStringLiteral("HA560"),       // 1
        QStringLiteral("HB560"),       // 2
        QStringLiteral("HC560"),       // 3
        QStringLiteral("HD560"),       // 4
        QStringLiteral("HC560T"),      // 5
        QStringLiteral("HOUTDOOR560"), // 6
        QStringLiteral("HF560"),       // 7
        QStringLiteral("HJR560"),      // 8
        QStringLiteral("HE560"),       // 9
        QStringLiteral("HKWR560"),     // 10
    }};
    return table;
}

// System event names, rows 0 to 31. The three event tables number their rows independently: "TEST"
// is row 3 here, row 8 in CidEventNames() and row 9 in FptEventNames(). A row taken from one of
// them must not be used in another.
const TextList &SystemEventNames()
{
    // The last eight rows are the telephone entries, with telephone n at row 23 + n: "TELEFONO 3"
    // is row 26. Inserting an event before them would shift that offset.
    static const TextList table{{
        QStringLiteral("FALLA VAC"),                               // 0
        QStringLiteral("RESTAURACIÓN VAC"),                        // 1
        QStringLiteral("BATERÍA BAJA"),                            // 2
        QStringLiteral("TEST"),                                    // 3
        QStringLiteral("NO GSM"),                                  // 4
        QStringLiteral("TAMPER"),                                  // 5
        QStringLiteral("RUIDO RX INALÁMBRICO"),                    // 6
        QStringLiteral("SATURACIÓN RX INALAMBRICO"),               // 7
        QStringLiteral("BATERIA BAJA DISPOSITIVO INALÁMBRICO"),    // 8
        QStringLiteral("NO SUPERVISIÓN DISPOSITIVO INALAMBRICO"),  // 9
        QStringLiteral("TAMPER DISPOSITIVO INALÁMBRICO"),          // 10
        QStringLiteral("ACCESO USUARIO NO AUTORIZADO"),            // 11
        QStringLiteral("BLOQUEO DEL SISTEMA POR CÓDIGO INVALIDO"), // 12
        QStringLiteral("PANICO/COACCIÓN"),                         // 13
        QStringLiteral("FALLA DE LINEA TELEFÓNICA"),               // 14
        QStringLiteral("RESTAURACIÓN LINEA TELEFÓNICA"),           // 15
        QStringLiteral("FALLA INTERCONEXIÓN"),                     // 16
        QStringLiteral("FALLA AL ARMAR"),                          // 17
        QStringLiteral("SISTEMA ARMADO"),                          // 18
        QStringLiteral("DESARMADO TOTAL"),                         // 19
        QStringLiteral("DESARMADO PARCIAL"),                       // 20
        QStringLiteral("CREDITO EN EL UMBRAL"),                    // 21
        QStringLiteral("SMS ECHO"),                                // 22
        QStringLiteral("EVENTO"),                                  // 23
        QStringLiteral("TELEFONO 1"),                              // 24
        QStringLiteral("TELEFONO 2"),                              // 25
        QStringLiteral("TELEFONO 3"),                              // 26
        QStringLiteral("TELEFONO 4"),                              // 27
        QStringLiteral("TELEFONO 5"),                              // 28
        QStringLiteral("TELEFONO 6"),                              // 29
        QStringLiteral("TELEFONO 7"),                              // 30
        QStringLiteral("TELEFONO 8"),                              // 31
    }};
    return table;
}

// Names of the Contact ID events. Row n belongs with entry n of CidEventCodes(), and both have 28
// entries, 0 to 27. A row added, removed or moved here needs the same change there, since nothing
// in the code compares the two.
const TextList &CidEventNames()
{
    static const TextList table{{
        QStringLiteral("SIRENA"),                          // 0
        QStringLiteral("INPUT TAMPER"),                    // 1
        QStringLiteral("FALLA VAC"),                       // 2
        QStringLiteral("BATERÍA BAJA"),                    // 3
        QStringLiteral("NO GSM "),                         // 4
        QStringLiteral("SISTEMA ON/OFF"),                  // 5
        QStringLiteral("REMOTO ON/OFF"),                   // 6
        QStringLiteral("TEMPORIZADOR ON/OFF"),             // 7
        QStringLiteral("TEST"),                            // 8
        QStringLiteral("RUIDO RF"),                        // 9
        QStringLiteral("BATERÍA BAJA DISP INALAMBRICO"),   // 10
        QStringLiteral("NO SUPERVISION DISP INALAMBRICO"), // 11
        QStringLiteral("TAMPER DISP INALAMBRICO"),         // 12
        QStringLiteral("TAMPER PERIFERICOS"),              // 13
        QStringLiteral("PROGRAMANDO"),                     // 14
        QStringLiteral("REINICIO SISTEMA"),                // 15
        QStringLiteral("CODIGO ERRONEO"),                  // 16
        QStringLiteral("BYPASS ZONA"),                     // 17
        QStringLiteral("COACCIÓN"),                        // 18
        QStringLiteral("PANICO"),                          // 19
        QStringLiteral("ZONA TECNICA"),                    // 20
        QStringLiteral("RESET LOG DE EVENTOS"),            // 21
        QStringLiteral("RESET GENERAL"),                   // 22
        QStringLiteral("LINEA TELEFONICA"),                // 23
        QStringLiteral("MASKING"),                         // 24
        QStringLiteral("FALLA INTERCONEXIÓN"),             // 25
        QStringLiteral("FALLA ZONA"),                      // 26
        QStringLiteral("FALLA AL ARMAR"),                  // 27
    }};
    return table;
}

// A third, shorter event list with 15 rows. Many events are followed directly by their
// counterpart: mains failure and restore are rows 0 and 1, remote arming and disarming rows 6 and
// 7. Alarms without a restore, such as row 8, break the pattern, so parity of the row says
// nothing.
const TextList &FptEventNames()
{
    // Accents differ from the other event tables: "BATERIA BAJA" here has none, while
    // SystemEventNames() and CidEventNames() write "BATERÍA BAJA". As indexOf() tells these apart,
    // a text from one table may not be found in another.
    static const TextList table{{
        QStringLiteral("FALLA DE VAC"),                  // 0
        QStringLiteral("RESTAURACION VAC"),              // 1
        QStringLiteral("BATERIA BAJA"),                  // 2
        QStringLiteral("RESTAURACIÓN BATERIA"),          // 3
        QStringLiteral("TAMPER SISTEMA"),                // 4
        QStringLiteral("RESTAURACION TAMPER SISTEMA"),   // 5
        QStringLiteral("ARMADO REMOTO"),                 // 6
        QStringLiteral("DESARMADO REMOTO"),              // 7
        QStringLiteral("ALARMA DE ROBO"),                // 8
        QStringLiteral("TEST"),                          // 9
        QStringLiteral("ARMADO POR PRS"),                // 10
        QStringLiteral("DESARMADO POR PRS"),             // 11
        QStringLiteral("FALLA AL ARMAR"),                // 12
        QStringLiteral("ALARMA DE PANICO"),              // 13
        QStringLiteral("RESTAURACION ALARMA DE PANICO"), // 14
    }};
    return table;
}

// Weekday names with Sunday as row 0, the same numbering as tm_wday in the C library. Qt's
// QDate::dayOfWeek() counts Monday as 1 and Sunday as 7, so its value must be taken modulo 7
// first: 7 % 7 = 0 gives "Domingo", and 1 gives "Lunes".
const TextList &WeekDayTexts()
{
    // All seven days must be present and in this order, as the row is the day number itself.
    // Saturday is the last valid row, 6, and a day value of 7 makes at() throw.
    static const TextList table{{
        QStringLiteral("Domingo"),   // 0
        QStringLiteral("Lunes"),     // 1
        QStringLiteral("Martes"),    // 2
        QStringLiteral("Miercoles"), // 3
        QStringLiteral("Jueves"),    // 4
        QStringLiteral("Viernes"),   // 5
        QStringLiteral("Sabado"),    // 6
    }};
    return table;
}

// Texts for the event log, rows 0 to 130. The first three rows are states (disabled, enabled, not
// assigned) and not events; the events start at row 4 with "Armado". New texts can only be
// appended, because inserting one would give every later number a different meaning.
const TextList &LogEventTexts()
{
    // Some texts are built to be continued: rows 24 and 25 end in a space after "por", and rows
    // such as 117 and 123 end in a colon. Trimming the space would join whatever is appended
    // directly to the last word.
    static const TextList table{{
        QStringLiteral("DESHABILITADO"),                                                // 0
        QStringLiteral("HABILITADO"),                                                   // 1
        QStringLiteral("NO ASIGNADO"),                                                  // 2
        QStringLiteral(""),                                                             // 3
        QStringLiteral("Armado"),                                                       // 4
        QStringLiteral("Desarmado"),                                                    // 5
        QStringLiteral("Alarma"),                                                       // 6
        QStringLiteral("Bateria baja"),                                                 // 7
        QStringLiteral("Falla de VAC"),                                                 // 8
        QStringLiteral("Restauración fall de VAC"),                                     // 9
        QStringLiteral("No GSM"),                                                       // 10
        QStringLiteral("Programación"),                                                 // 11
        QStringLiteral("Acceso"),                                                       // 12
        QStringLiteral("Alarma Pánico"),                                                // 13
        QStringLiteral("Reset llamada"),                                                // 14
        QStringLiteral("Operación por control remoto"),                                 // 15
        QStringLiteral("Tamper sistema"),                                               // 16
        QStringLiteral("Alarma robo"),                                                  // 17
        QStringLiteral("Tamper teclado"),                                               // 18
        QStringLiteral("Tamper expansor de zonas"),                                     // 19
        QStringLiteral("Cortocircuito"),                                                // 20
        QStringLiteral("Corte de cable"),                                               // 21
        QStringLiteral("Tamper Teclado RFID"),                                          // 22
        QStringLiteral("Test Alarma"),                                                  // 23
        QStringLiteral("Programación de clave por "),                                   // 24
        QStringLiteral("Borrado de clave por "),                                        // 25
        QStringLiteral("Tamper Linea"),                                                 // 26
        QStringLiteral("Auto exclusión por falla"),                                     // 27
        QStringLiteral("Falla de teclado"),                                             // 28
        QStringLiteral("Falla teclado RFID"),                                           // 29
        QStringLiteral("Falla expansor de zonas"),                                      // 30
        QStringLiteral("Acceso por DTMF"),                                              // 31
        QStringLiteral("Acceso por  SMS"),                                              // 32
        QStringLiteral("Acceso por teclado RFID"),                                      // 33
        QStringLiteral("Tamper expansor de salidas"),                                   // 34
        QStringLiteral("Tamper expansor inalámbrico"),                                  // 35
        QStringLiteral("Falla expansor de salidas"),                                    // 36
        QStringLiteral("Falla expansor inalámbrico"),                                   // 37
        QStringLiteral("Auto exclusion"),                                               // 38
        QStringLiteral("Armado forzado"),                                               // 39
        QStringLiteral("Acceso técnico por PC"),                                        // 40
        QStringLiteral("Acceso por PC"),                                                // 41
        QStringLiteral("Bloqueo por código erroneo"),                                   // 42
        QStringLiteral("Armado forzado por falla de VAC"),                              // 43
        QStringLiteral("Armado forzado por batería baja"),                              // 44
        QStringLiteral("Armado forzado por tamper del sistema"),                        // 45
        QStringLiteral("Armado forzado por tamper de linea"),                           // 46
        QStringLiteral("Armado forzado por tamper de periféricos"),                     // 47
        QStringLiteral("Armado forzado por no GSM"),                                    // 48
        QStringLiteral("Ruido expansor inalámbrico"),                                   // 49
        QStringLiteral("Saturación Expansor Inalámbrico"),                              // 50
        QStringLiteral("Baja baterís dispositivo inalámbrico"),                         // 51
        QStringLiteral("Falla supervisión dispositivo inalámbrico"),                    // 52
        QStringLiteral("Tamper dispositivo inalámbrico"),                               // 53
        QStringLiteral("Falla dispositivo inalámbrico"),                                // 54
        QStringLiteral("Temporizador automático"),                                      // 55
        QStringLiteral("Armado remoto"),                                                // 56
        QStringLiteral("Desarmado remoto"),                                             // 57
        QStringLiteral("Código bloqueado"),                                             // 58
        QStringLiteral("Código desbloqueado"),                                          // 59
        QStringLiteral("Intentos de acceso código bloqueado"),                          // 60
        QStringLiteral("Armado rápido"),                                                // 61
        QStringLiteral("Falla llamada de voz"),                                         // 62
        QStringLiteral("Falla llamda ContactID"),                                       // 63
        QStringLiteral("Panicó Antiagresion"),                                          // 64
        QStringLiteral("Apertura zona tecnologica"),                                    // 65
        QStringLiteral("Activación sirena"),                                            // 66
        QStringLiteral("Restauración sirena"),                                          // 67
        QStringLiteral("Exclusion sirena"),                                             // 68
        QStringLiteral("Reinicio sistema"),                                             // 69
        QStringLiteral("Reset códigos de usuario"),                                     // 70
        QStringLiteral("Reset Configuración"),                                          // 71
        QStringLiteral("Reset Eventos en memoria"),                                     // 72
        QStringLiteral("Perdida linea telefónica"),                                     // 73
        QStringLiteral("Restauración linea telefonica"),                                // 74
        QStringLiteral("Falla linea telefónica"),                                       // 75
        QStringLiteral("Insercion forzada por ausencia de PSTN"),                       // 76
        QStringLiteral("Mask"),                                                         // 77
        QStringLiteral("Falla teclado"),                                                // 78
        QStringLiteral("Falla expansor de radio"),                                      // 79
        QStringLiteral("Falla"),                                                        // 80
        QStringLiteral("Armado forzado con falla de interconexión"),                    // 81
        QStringLiteral("Código errado en el teclado"),                                  // 82
        QStringLiteral("Invalida clave en el teclado RFID"),                            // 83
        QStringLiteral("Dejar armar"),                                                  // 84
        QStringLiteral("Dejar de armar con falla de VAC"),                              // 85
        QStringLiteral("Dejar armar con falla de batería"),                             // 86
        QStringLiteral("Dejar armar con falal de tamer del sistema"),                   // 87
        QStringLiteral("Dejar armar con falla de tamper de linea"),                     // 88
        QStringLiteral("Dejar armar con falla de tamper de periféricos"),               // 89
        QStringLiteral("Dejar armar con falla GSM"),                                    // 90
        QStringLiteral("dejar armar con falla PSTN"),                                   // 91
        QStringLiteral("Dejar armar con falla de interconexión"),                       // 92
        QStringLiteral("Dejar armar con falla en las zonasFail arming nor ready zone"), // 93
        QStringLiteral("Armado finalizado"),                                            // 94
        QStringLiteral("Unbypass"),                                                     // 95
        QStringLiteral("Exclusion tamper del sistema"),                                 // 96
        QStringLiteral("Exclusion tamper AP"),                                          // 97
        QStringLiteral("Exclusion falla de teclado"),                                   // 98
        QStringLiteral("Exclusion falla expansor de radio"),                            // 99
        QStringLiteral("Exclusion falla de batería"),                                   // 100
        QStringLiteral("Exclusion falla de VAC"),                                       // 101
        QStringLiteral("Exclusion falla línea telefónica"),                             // 102
        QStringLiteral("Exclusion falla GSM"),                                          // 103
        QStringLiteral("Acceso por internet"),                                          // 104
        QStringLiteral("Falla expansor IP"),                                            // 105
        QStringLiteral("Manipulación expansor de salida"),                              // 106
        QStringLiteral("Exclusion manipulación expansor salida"),                       // 107
        QStringLiteral("Maniputaciónn expansor de zonas"),                              // 108
        QStringLiteral("Exclusion manipulación expansor zonas"),                        // 109
        QStringLiteral("Activación rápida"),                                            // 110
        QStringLiteral("Desactivación rápida"),                                         // 111
        QStringLiteral("Falla llamada número telefónico de backup Backup."),            // 112
        QStringLiteral("Acceso técnico desde internet"),                                // 113
        QStringLiteral("Falla Data Network SIM"),                                       // 114
        QStringLiteral("Exclusión falla Data Network SIM"),                             // 115
        QStringLiteral("Falla al agregr CONTACTID IP"),                                 // 116
        QStringLiteral("Cable de red (LAN) desconectado:"),                             // 117
        QStringLiteral("Restauración cable de red (LAN):"),                             // 118
        QStringLiteral("Falla al armar por receptor inal inactivo:"),                   // 119
        QStringLiteral("Armado forzado receptor inal inactivo:"),                       // 120
        QStringLiteral("Failed insertion for non Awakening Radio"),                     // 121
        QStringLiteral("Insulation:"),                                                  // 122
        QStringLiteral("User code added:"),                                             // 123
        QStringLiteral("Removed user code:"),                                           // 124
        QStringLiteral("Changing user code:"),                                          // 125
        QStringLiteral("Local Radio Saturation:"),                                      // 126
        QStringLiteral("Maniputation Tag Reader:"),                                     // 127
        QStringLiteral("Esclusion failure Maniputation Tag Reader:"),                   // 128
        QStringLiteral("GSM Signal recovery:"),                                         // 129
        QStringLiteral("GSM Data network recovery:"),                                   // 130
    }};
    return table;
}

// The word list from which message texts are taken, rows 0 to 186. Row numbers matter twice: as
// the number of a word, and in DefaultMessageTexts(), which leaves out words by row. Inserting or
// moving a word makes that function drop the wrong ones.
const TextList &VocabularyWords()
{
    // The words follow no sorted order in this language, and digits are scattered: "1" is row 179,
    // "2" row 56 and "0" row 186, so a digit can't be turned into a row by arithmetic. The
    // numbered partitions do form a run, with partition n at row 105 + n. Several words occur
    // twice, for example "PUERTA" at 36 and 123, and both rows are needed to keep the later
    // numbers in place.
    static const TextList table{{
        QStringLiteral("-"),                  // 0
        QStringLiteral("MASKING"),            // 1
        QStringLiteral("IGNICIÓN"),           // 2
        QStringLiteral("ON"),                 // 3
        QStringLiteral("TRABAJANDO"),         // 4
        QStringLiteral("AGUA"),               // 5
        QStringLiteral("AGRESION"),           // 6
        QStringLiteral("ALIMENTACIÓN"),       // 7
        QStringLiteral("INUNDACIÓN"),         // 8
        QStringLiteral("ALARMA"),             // 9
        QStringLiteral("ALTO"),               // 10
        QStringLiteral("ADMINISTRACIÓN"),     // 11
        QStringLiteral("ENTRANDA"),           // 12
        QStringLiteral("ANGULO"),             // 13
        QStringLiteral("APERTURA"),           // 14
        QStringLiteral("ABIERTO"),            // 15
        QStringLiteral("APERTURA"),           // 16
        QStringLiteral("AREA"),               // 17
        QStringLiteral("STOP"),               // 18
        QStringLiteral("ASCENSOR"),           // 19
        QStringLiteral("PENTHOUSE"),          // 20
        QStringLiteral("ACTIV0"),             // 21
        QStringLiteral("ACTIVACIÓN"),         // 22
        QStringLiteral("ARMADO"),             // 23
        QStringLiteral("BAÑO"),               // 24
        QStringLiteral("BALCON"),             // 25
        QStringLiteral("BARRERA"),            // 26
        QStringLiteral("INCLINACIÓN"),        // 27
        QStringLiteral("BAJO"),               // 28
        QStringLiteral("BATERÍA"),            // 29
        QStringLiteral("BLOQUEAR"),           // 30
        QStringLiteral("CAJA"),               // 31
        QStringLiteral("CALDERA"),            // 32
        QStringLiteral("SALÓN"),              // 33
        QStringLiteral("HABITACION"),         // 34
        QStringLiteral("LIBRA"),              // 35
        QStringLiteral("PUERTA"),             // 36
        QStringLiteral("BODEGA"),             // 37
        QStringLiteral("SISTEMA"),            // 38
        QStringLiteral("CENTRAL"),            // 39
        QStringLiteral("BLOQUEADO"),          // 40
        QStringLiteral("CERRADO"),            // 41
        QStringLiteral("5"),                  // 42
        QStringLiteral("COMUNICACIÓN"),       // 43
        QStringLiteral("AIRE ACONDICIONADO"), // 44
        QStringLiteral("CONGELADOR"),         // 45
        QStringLiteral("CONTACTO"),           // 46
        QStringLiteral("PASILLO"),            // 47
        QStringLiteral("COCINA"),             // 48
        QStringLiteral("AL FRENTE"),          // 49
        QStringLiteral("DEPOSITO"),           // 50
        QStringLiteral("DERECHA"),            // 51
        QStringLiteral("ATRAS"),              // 52
        QStringLiteral("APAGADO"),            // 53
        QStringLiteral("SILENCIO"),           // 54
        QStringLiteral("DESARMADO"),          // 55
        QStringLiteral("2"),                  // 56
        QStringLiteral("ENTRADA"),            // 57
        QStringLiteral("ERROR"),              // 58
        QStringLiteral("ESTE"),               // 59
        QStringLiteral("EXTERNO"),            // 60
        QStringLiteral("VENTANA"),            // 61
        QStringLiteral("HUMO"),               // 62
        QStringLiteral("FUSIBLES"),           // 63
        QStringLiteral("GARAJE"),             // 64
        QStringLiteral("GAS"),                // 65
        QStringLiteral("GENERAL"),            // 66
        QStringLiteral("JARDIN"),             // 67
        QStringLiteral("DIA"),                // 68
        QStringLiteral("GRANDE"),             // 69
        QStringLiteral("GRUPO"),              // 70
        QStringLiteral("FALLA"),              // 71
        QStringLiteral("FALLA"),              // 72
        QStringLiteral("ILUMINIACIÓN"),       // 73
        QStringLiteral("FUEGO"),              // 74
        QStringLiteral("INERCIAL"),           // 75
        QStringLiteral("ZONA"),               // 76
        QStringLiteral("INSERTADO"),          // 77
        QStringLiteral("INTERNO"),            // 78
        QStringLiteral("IRRIGACIÓN"),         // 79
        QStringLiteral("LABORATORIO"),        // 80
        QStringLiteral("LAVANDERIA"),         // 81
        QStringLiteral("LINEA"),              // 82
        QStringLiteral("LOCAL"),              // 83
        QStringLiteral("CLARABOYA"),          // 84
        QStringLiteral("ALMACÉN"),            // 85
        QStringLiteral("MAGNETICO"),          // 86
        QStringLiteral("TAMPER"),             // 87
        QStringLiteral("ATICO"),              // 88
        QStringLiteral("MASKING"),            // 89
        QStringLiteral("MATRIMONIAL"),        // 90
        QStringLiteral("MODULO"),             // 91
        QStringLiteral("TIENDA"),             // 92
        QStringLiteral("NORTE"),              // 93
        QStringLiteral("NOCHE"),              // 94
        QStringLiteral("DURANTE NOCHE"),      // 95
        QStringLiteral("9"),                  // 96
        QStringLiteral("NUMERO"),             // 97
        QStringLiteral("TALLER"),             // 98
        QStringLiteral("OK"),                 // 99
        QStringLiteral("8"),                  // 100
        QStringLiteral("OESTE"),              // 101
        QStringLiteral("MAESTRO"),            // 102
        QStringLiteral("GIMNASIO"),           // 103
        QStringLiteral("PARQUEADERO"),        // 104
        QStringLiteral("PARTICIÓN"),          // 105
        QStringLiteral("PARTICIÓN 1"),        // 106
        QStringLiteral("PARTICIÓN 2"),        // 107
        QStringLiteral("PARTICIÓN 3"),        // 108
        QStringLiteral("PARTICIÓN 4"),        // 109
        QStringLiteral("PARTICIÓN 5"),        // 110
        QStringLiteral("PARTICIÓN 6"),        // 111
        QStringLiteral("PARTICIÓN 7"),        // 112
        QStringLiteral("PARTICIÓN 8"),        // 113
        QStringLiteral("PISO"),               // 114
        QStringLiteral("PERIMETRO"),          // 115
        QStringLiteral("PERIODICO"),          // 116
        QStringLiteral("PERSIANA"),           // 117
        QStringLiteral("PLAN"),               // 118
        QStringLiteral("PEQUEÑO"),            // 119
        QStringLiteral("REDUCIDO"),           // 120
        QStringLiteral("PISCINA"),            // 121
        QStringLiteral("BOMBA"),              // 122
        QStringLiteral("PUERTA"),             // 123
        QStringLiteral("PORTICO"),            // 124
        QStringLiteral("PORTON"),             // 125
        QStringLiteral("PRINCIPAL"),          // 126
        QStringLiteral("PRODUCCIÓN"),         // 127
        QStringLiteral("4"),                  // 128
        QStringLiteral("RADIO"),              // 129
        QStringLiteral("ENFRIAMIENTO"),       // 130
        QStringLiteral("ROBO"),               // 131
        QStringLiteral("RECEPCIÓN"),          // 132
        QStringLiteral("RECINTO"),            // 133
        QStringLiteral("RESET"),              // 134
        QStringLiteral("RED"),                // 135
        QStringLiteral("ATRAS"),              // 136
        QStringLiteral("COBERTIZO"),          // 137
        QStringLiteral("CLOSET"),             // 138
        QStringLiteral("RESTAURACIÓN"),       // 139
        QStringLiteral("CALEFACCIÓN"),        // 140
        QStringLiteral("SALON"),              // 141
        QStringLiteral("ESCALERA"),           // 142
        QStringLiteral("SECUNDARIO"),         // 143
        QStringLiteral("SECRETARIA"),         // 144
        QStringLiteral("6"),                  // 145
        QStringLiteral("SOTANO"),             // 146
        QStringLiteral("DETECTOR"),           // 147
        QStringLiteral("7"),                  // 148
        QStringLiteral("IZQUIERDA"),          // 149
        QStringLiteral("SIRENA"),             // 150
        QStringLiteral("RESCATE"),            // 151
        QStringLiteral("ATICO"),              // 152
        QStringLiteral("SALA DE ESPERA"),     // 153
        QStringLiteral("DESVAN"),             // 154
        QStringLiteral("ARRIBA"),             // 155
        QStringLiteral("DEBAJO"),             // 156
        QStringLiteral("APAGADO"),            // 157
        QStringLiteral("APAGAR"),             // 158
        QStringLiteral("PARADO"),             // 159
        QStringLiteral("SALÓN"),              // 160
        QStringLiteral("ESTUDIO"),            // 161
        QStringLiteral("SUR"),                // 162
        QStringLiteral("SUPERVISION"),        // 163
        QStringLiteral("TAMPER"),             // 164
        QStringLiteral("SOMBRA"),             // 165
        QStringLiteral("TECLADO"),            // 166
        QStringLiteral("TABERNA"),            // 167
        QStringLiteral("TÉCNICO"),            // 168
        QStringLiteral("CAMARA"),             // 169
        QStringLiteral("TEMPERATURA"),        // 170
        QStringLiteral("CORTINA"),            // 171
        QStringLiteral("TIERRA"),             // 172
        QStringLiteral("TERRAZA"),            // 173
        QStringLiteral("TIERRA"),             // 174
        QStringLiteral("TECHO"),              // 175
        QStringLiteral("TOTAL"),              // 176
        QStringLiteral("3"),                  // 177
        QStringLiteral("OFICINA"),            // 178
        QStringLiteral("1"),                  // 179
        QStringLiteral("SALIDA"),             // 180
        QStringLiteral("RAPIDO"),             // 181
        QStringLiteral("COCINA ABIERTA "),    // 182
        QStringLiteral("RUTURA VIDRIO"),      // 183
        QStringLiteral("ARMARIO"),            // 184
        QStringLiteral("VOLUMETRICO"),        // 185
        QStringLiteral("0"),                  // 186
    }};
    return table;
}

// Contact ID event codes by row, paired with CidEventNames(): row 2, "FALLA VAC", has code 301,
// and row 8, "TEST", has 602. This is a plain QList and not a TextList, so a bad row does not
// raise the out_of_range exception of TextList::at(); check the range before indexing.
const QList<int> &CidEventCodes()
{
    // The codes are not sorted, so a binary search would fail and a code has to be found by
    // scanning. No code occurs twice, so that search gives one definite row: 301 leads to row 2
    // only.
    static const QList<int> codes{
        320, // 0
        137, // 1
        301, // 2
        309, // 3
        351, // 4
        401, // 5
        407, // 6
        403, // 7
        602, // 8
        344, // 9
        384, // 10
        381, // 11
        383, // 12
        341, // 13
        627, // 14
        305, // 15
        461, // 16
        570, // 17
        122, // 18
        120, // 19
        150, // 20
        621, // 21
        313, // 22
        352, // 23
        138, // 24
        143, // 25
        144, // 26
        453, // 27
    };
    // The reference is to the one shared list, which is const, so callers can keep it but need
    // their own copy to change a code.
    return codes;
}

// Row 0 "-", rows 1..30 empty, then the vocabulary words 1..186 in order without the rows below.
const TextList &DefaultMessageTexts()
{
    // The lambda fills a list step by step and runs once, when the static is initialised. Its
    // first call to VocabularyWords() builds that table if nobody has used it yet; the dependency
    // runs one way, so the two initialisations can't wait on each other. The result has 1 + 30 +
    // (186 - 30) = 187 rows, as many as the vocabulary itself.
    static const TextList table = [] {
        // Vocabulary rows, not message rows, that get no default message. The 30 entries are
        // distinct and lie within 1 to 186, which is what makes the table come out at 187 rows;
        // removing one entry here adds a row and moves the later messages down by one.
        static constexpr int left_out[] = {5,   7,   11,  18,  28,  43,  50,  58,  59,  63,
                                           80,  82,  91,  93,  97,  101, 103, 104, 116, 122,
                                           127, 130, 133, 137, 139, 151, 162, 163, 168, 181};
        // The position in this list becomes the message number, so the three appending steps below
        // must stay in this order.
        QStringList rows;
        // Message 0 is taken from the vocabulary, so both tables share the same "-" for row 0.
        rows << VocabularyWords().at(0);
        // These blanks keep messages 1 to 30 without a default text while still occupying their
        // numbers. After the loop the list holds 31 rows, so the first vocabulary word, "MASKING",
        // lands at row 31.
        for (int i = 1; i <= 30; ++i)
            rows << QString();
        // Starts at 1 because word 0 is already in place. A kept word w ends up at row 30 + w
        // minus the number of left-out rows below w. Word 6, "AGRESION", has one such row below it
        // (5) and gets 30 + 6 - 1 = 35. Word 182 has all 30 below it, so words 182 to 186 land on
        // rows equal to their own numbers. A message row is therefore not a vocabulary row in
        // general.
        for (int w = 1; w < VocabularyWords().count(); ++w)
            if (std::find(std::begin(left_out), std::end(left_out), w) == std::end(left_out))
                rows << VocabularyWords().at(w);
        // The QStringList becomes a TextList only when complete, so the static table is never seen
        // half filled.
        return TextList(rows);
    }();
    return table;
}

// ---- Input names of the radio device types ----------------------------------------------------

#define TEXT_TABLE(name, ...)                                                                                \
    const TextList &name()                                                                                   \
    {                                                                                                        \
        static const TextList table{QStringList{__VA_ARGS__}};                                               \
        return table;                                                                                        \
    }

// The order of the arguments is the input number, counted from 0: input 2 of this table is "Switch
// Alarm". The order need not follow the wording: in RemoteKeyInputNames() input 0 is "Tecla 2" and
// input 3 is "Tecla 1". Wrapping the arguments in a QStringList lets the macro take one name or
// several, and the #undef after the last table keeps it out of the rest of the code.
TEXT_TABLE(ReedContactSwitchInputNames, QStringLiteral("Reed"), QStringLiteral("Contacto"),
           QStringLiteral("Switch Alarm"))
TEXT_TABLE(ReedContactInputNames, QStringLiteral("Reed"), QStringLiteral("Contacto"))
TEXT_TABLE(PirInputNames, QStringLiteral("PIR"))
TEXT_TABLE(PirContactInputNames, QStringLiteral("PIR"), QStringLiteral("Contacto"))
TEXT_TABLE(RemoteKeyInputNames, QStringLiteral("Tecla 2"), QStringLiteral("Tecla 3"),
           QStringLiteral("Desarmado"), QStringLiteral("Tecla 1"), QStringLiteral("Armado Total"))
TEXT_TABLE(SmokeInputNames, QStringLiteral("Detector de Humo"))
TEXT_TABLE(OldVibrationReedInputNames, QStringLiteral("Inertial/vibration"), QStringLiteral("Reed"))
TEXT_TABLE(OldKeypadKeyInputNames, QStringLiteral("Tecla 2"), QStringLiteral("Tecla 3"),
           QStringLiteral("Desarmado"), QStringLiteral("Tecla 1"), QStringLiteral("Armado Total"))
TEXT_TABLE(OldPirInputNames, QStringLiteral("PIR"))
TEXT_TABLE(VibrationContactInputNames, QStringLiteral("Inertial/vibration"), QStringLiteral("Contacto"))

#undef TEXT_TABLE

namespace {

// Shared last step of both lookups below. It answers a missing table or an input the device
// doesn't have with an empty string, where calling at() directly would throw.
QString InputNameOf(const TextList *table, int input)
{
    // The null test has to come first, as the last condition reads the table. For a table of one
    // name such as PirInputNames(), input 0 passes, and inputs -1 and 1 both give the empty
    // string.
    if (!table || input < 0 || input >= table->count()) return QString();
    // The name is returned by value, so the caller holds its own QString and not a reference into
    // the table.
    return table->at(input);
}

} // namespace

// Names an input of a 270 series device in two steps: the type selects a table, then InputNameOf()
// reads the input's row. Type 4 with input 3 gives "Tecla 1"; type 4 with input 5, one past the
// end, gives an empty string. The caller can't tell from that result whether the type or the input
// was unknown.
QString GetNameAssociateInput(int deviceType, int input)
{
    // Stays null for a type without a case, which InputNameOf() accepts. A pointer is used because
    // a reference could not be left unset or assigned to another table; it remains valid because
    // the tables are static.
    const TextList *table = nullptr;
    // Only the table of the chosen type is touched, so the others are not built until some device
    // needs them.
    switch (deviceType) {
    case 1:
        table = &ReedContactSwitchInputNames();
        break;
    case 2:
        table = &ReedContactInputNames();
        break;
    case 3:
        table = &PirInputNames();
        break;
    case 4:
        table = &RemoteKeyInputNames();
        break;
    // Type 5 has a single input here, so input 1 gives an empty string. In
    // GetNameAssociateInput560() the same pair, type 5 and input 1, gives "Contacto".
    case 5:
        table = &SmokeInputNames();
        break;
    case 6:
        table = &OldVibrationReedInputNames();
        break;
    // The names equal those of type 4 but come from a table of their own, so a change to the
    // remote key names does not reach this type.
    case 7:
        table = &OldKeypadKeyInputNames();
        break;
    // Same content as type 3, also held separately; to rename the input for both types, both
    // tables must be edited.
    case 8:
        table = &OldPirInputNames();
        break;
    // Types outside 1 to 8, negative ones included, leave the table null. Of the rows of
    // OldRadioTypeNames(), that covers the placeholder 0 and the unknown device 9.
    default:
        break;
    }
    return InputNameOf(table, input);
}

// The counterpart for the 560 series. Types 1 to 4 use the same tables as in
// GetNameAssociateInput(), so editing one of those changes both series. From type 5 on the numbers
// mean different devices, and the wrong function returns a plausible but false name: type 7 with
// input 0 is "Inertial/vibration" here and "Tecla 2" there.
QString GetNameAssociateInput560(int deviceType, int input)
{
    const TextList *table = nullptr;
    switch (deviceType) {
    case 1:
        table = &ReedContactSwitchInputNames();
        break;
    case 2:
        table = &ReedContactInputNames();
        break;
    case 3:
        table = &PirInputNames();
        break;
    case 4:
        table = &RemoteKeyInputNames();
        break;
    // Types 5 and 6 share one table on purpose of the fall-through: input 0 is "PIR" and input 1
    // "Contacto" for both. Names that should differ between them need a separate case and table.
    case 5:
    case 6:
        table = &PirContactInputNames();
        break;
    // Input 1 is "Contacto" here, while the vibration table of the older series, used for its type
    // 6, calls input 1 "Reed". That is why the two are separate tables.
    case 7:
        table = &VibrationContactInputNames();
        break;
    // The smoke table is reached by type 9 here and by type 5 in GetNameAssociateInput(), in step
    // with HE560 at row 9 of RadioTypeNames() and HE270 at row 5 of OldRadioTypeNames().
    case 9:
        table = &SmokeInputNames();
        break;
    // Types 8 and 10 have a row in RadioTypeNames() but no case here, so each of their inputs gets
    // an empty name, the same answer as for a number outside that table. A type added to
    // RadioTypeNames() needs its own case to get input names.
    default:
        break;
    }
    // The range check is left to InputNameOf(), so the cases above need not know how many inputs
    // their table has.
    return InputNameOf(table, input);
}
