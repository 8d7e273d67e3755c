/*
 * Holds the fixed data that steers a transfer: which steps a command code runs, how many parts a
 * step has, and which text closes it. The runner copies a script into the link state and walks
 * through it, looks up the table entry for each configuration step, and asks for the closing text
 * when it reaches an end step. The functions keep no state of their own; the test scripts are read
 * from the LinkState passed in. Script, table and section codecs are tied together by the step
 * number alone, so a change to one has to be matched in the others.
 */
#include "link/scripts.h"

#include <array>

namespace lnk {

namespace {

// The script for reading or writing everything: 58 entries, made of 0 and 1, the ranges 2..36,
// 42..49 and 51..62, and the closing 63. Steps 37..41 are left out, and so is 50, the event log,
// which has a command code of its own.
std::vector<uint8_t> Everything()
{
    std::vector<uint8_t> s{0, 1};
    for (int i = 2; i <= 36; ++i)
        s.push_back(static_cast<uint8_t>(i));
    for (int i = 42; i <= 49; ++i)
        s.push_back(static_cast<uint8_t>(i));
    for (int i = 51; i <= 62; ++i)
        s.push_back(static_cast<uint8_t>(i));
    s.push_back(63);
    return s;
}

// A row does not carry its step number; its position gives it, as step minus 2. Inserting or
// removing a row would shift the meaning of all rows after it.
struct Row
{
    // The runner asks for parts 0 to parts - 1, so this has to agree with the codec of the step.
    // Step 34 has 9 here, and its codec rejects part 9 with an error.
    int parts;
    // The part number is appended directly, so the blanks at the end are what separates it from
    // the text.
    const char16_t *label;
};

// Steps 2..62.
const std::array<Row, 61> kSteps = {{
    {2, u"Configuración: Perifericos part:  "},
    {1, u"Configuración: Tipos de zonas part:  "},
    {1, u"Configuración: Función zonas part:  "},
    {2, u"Configuración: Zonas Part Parcial:  "},
    {3, u"Configuración: Enlace Salidas Part:  "},
    {8, u"Configuración: Asociar Telefono part:  "},
    {8, u"Configuración: Mensaje Zonas Part:  "},
    {1, u"Configuración: Sirena part:  "},
    {2, u"Configuración: Tiemp entrada part:  "},
    {1, u"Configuración: Autoexclusion Buzzer Test part:  "},
    {1, u"Configuración: Pulso Alarma part:  "},
    {1, u"Configuración: Funcion Salidas part:  "},
    {1, u"Configuración: Duración Pulso de Salida part::  "},
    {1, u"Configuración: Condic Función. Salidas part::  "},
    {1, u"Configuración: Enlace telefono salidas part::  "},
    {3, u"Configuración: Mensaje Salidas Part:  "},
    {3, u"Configuración: Enlace de usarios salidas part:  "},
    {1, u"Configuración: Enlace de zonas a salidas part:  "},
    {1, u"Configuración: Tiempo parcia de salida part:  "},
    {1, u"Configuración: Mensaje Parcial part:  "},
    {1, u"Configuración: Enlace Parcial part:  "},
    {1, u"Configuración: Mensaje Grupo part:  "},
    {16, u"Configuración: Nombre Usuario part:  "},
    {1, u"Configuración: Enlace usuario parcial part:  "},
    {1, u"Configuración: Enlace Grupos parcial part:  "},
    {1, u"Configuración: Privlegios de usuario part:  "},
    {11, u"Configuración: Codigo de usuario part:  "},
    {1, u"Configuración: Parametros varios part:  "},
    {3, u"Configuración: Numeros telefónicospart:  "},
    {1, u"Configuración: Opción números part:  "},
    {3, u"Configuración: Eventos del sistema part:  "},
    {3, u"Configuración: ContacID Números telefónicos part:  "},
    {9, u"Configuración: ContactID Parámetros part:  "},
    {3, u"Configuración: ContactID código eventos part:  "},
    {2, u"Configuración: Enlace número eventos part:  "},
    {16, u"Configuración: Nombre dispositivo radio part:  "},
    {1, u"Configuración: Tipo dispositivo radio part:  "},
    {1, u"Configuración: Nivel dispositivo rario part:  "},
    {8, u"Configuración: Dispositivo radio asociado part:  "},
    {1, u"Configuración: Supervisión Dispositivo Radio part:  "},
    {2, u"Configuración: Bandas Temporizador part:  "},
    {7, u"Configuración: Enlace temporizadores parciales part:  "},
    {56, u"Configuración: Enlace temporizadors usuarios part:  "},
    {56, u"Configuración: Enlace temporizadores salidas part:  "},
    {1, u"Configuración: Temporizador dia fiestico part:  "},
    {1, u"Configuración: Enlace temporizador dia festivo part:  "},
    {1, u"Configuración: PSTN part:  "},
    {7, u"Configuración: Contact ID (4+2) part:  "},
    {143, u"Log Eventos Part:  "},
    {7, u"Configuración: Parametros de red  part:  "},
    {47, u"Configuración: Lista de mensajes  part:  "},
    {4, u"Configuración: Parametros GPRS part:  "},
    {4, u"Configuración: Parametros CMS part:  "},
    {6, u"Configuración: Parametros CMS NET part:  "},
    {1, u"Configuration: Prioridad comunicación part:  "},
    {30, u"Configuration: Dispositivo Radio 560 Nombre part:  "},
    {2, u"Configuration: Dispositivo Radio 560 Tipo part:  "},
    {2, u"Configuration: Dispositivo Radio 560 Nivel part:  "},
    {15, u"Configuration: Dispositivo Radio 560 Enlace part:  "},
    {30, u"Configuration: Dispositivo Radio 560 ID part:  "},
    {76, u"Configuration: Dispositivo Radio 560 Parametros part:  "},
}};

} // namespace

// Returns a fresh vector, which the runner may overwrite in slot 0 without harm to later
// transfers. The page scripts open with the login and the live-status step, which also checks the
// panel type, and close with 63. The direction is not part of a script; it comes from the caller's
// rw flag.
std::optional<std::vector<uint8_t>> TransferScript(int code, const LinkState &state)
{
    switch (code) {
    case 0:
        return std::vector<uint8_t>{0, 1, 24, 25, 26, 27, 28, 63};
    case 1:
        return std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 40, 57, 58, 59, 60, 61, 62, 63};
    case 2:
        return std::vector<uint8_t>{0, 1, 2, 6, 13, 14, 15, 16, 17, 18, 63};
    case 3:
        return std::vector<uint8_t>{0, 1, 2, 63};
    case 4:
        return std::vector<uint8_t>{0, 1, 30, 31, 63};
    case 5:
        return std::vector<uint8_t>{0, 1, 29, 63};
    case 6:
        return std::vector<uint8_t>{0, 1, 19, 20, 21, 63};
    case 7:
        return std::vector<uint8_t>{0, 1, 22, 23, 63};
    case 8:
        return std::vector<uint8_t>{0, 1, 3, 57, 58, 59, 60, 61, 62, 63};
    case 9:
        return std::vector<uint8_t>{0, 1, 32, 63};
    case 10:
        // Steps 48 and 49 are listed whatever the model is; the runner passes over them when the
        // model is not 1..8.
        return std::vector<uint8_t>{0, 1, 33, 34, 35, 36, 48, 49, 54, 55, 63};
    case 11:
        return std::vector<uint8_t>{0, 1, 42, 43, 44, 45, 46, 47, 63};
    case 12:
        return std::vector<uint8_t>{0, 1, 29, 63};
    case 14:
        return std::vector<uint8_t>{0, 1, 48, 63};
    case 16:
        return std::vector<uint8_t>{0, 1, 51, 53, 63};
    case 17:
        return std::vector<uint8_t>{0, 1, 52, 63};
    case 18:
        return std::vector<uint8_t>{0, 1, 56, 63};
    case 19:
        return std::vector<uint8_t>{0, 1, 53, 54, 55, 63};
    // There is no login step, so slot 0 is the live-status step itself. The runner goes back to
    // slot 0 to repeat the polling, which depends on this order.
    case kCmdLiveStatus:
        return std::vector<uint8_t>{1, 63};
    // The first tick already meets 63, so the command does nothing but the closing work.
    case kCmdStop:
        return std::vector<uint8_t>{63, 63};
    // In the write direction the runner skips step 50, which leaves the two opening steps and the
    // end.
    case kCmdEventLog:
        return std::vector<uint8_t>{0, 1, 50, 63};
    case kCmdReadAll:
    case kCmdWriteAll:
        return Everything();
    // The test scripts are copied out of the link state, where RunTestStep has just put the wanted
    // step into slot 1.
    case kCmdTestRead:
        return std::vector<uint8_t>(state.TempRecvScript.begin(), state.TempRecvScript.end());
    case kCmdTestWrite:
        return std::vector<uint8_t>(state.TempSendScript.begin(), state.TempSendScript.end());
    // Codes such as 13 and 15 have no script. The caller then keeps the one it already holds.
    default:
        return std::nullopt;
    }
}

// Turns a step into its row: step 34 reads kSteps[32] and gives 9 parts with end step 254, while
// step 54 reads kSteps[52] and gives 4 parts with end step 255.
std::optional<StepInfo> StepTable(int step)
{
    // The range has to be tested before the subtraction, since step 0 would turn into -2 and, as
    // an unsigned index, point far outside the array.
    if (step < 2 || step > 62) return std::nullopt;
    const Row &row = kSteps[static_cast<std::size_t>(step - 2)];
    return StepInfo{row.parts, QString::fromUtf16(row.label),
                    (step >= 52 && step <= 56) ? kEndBadPacket : kEndTimeout};
}

// The cloud flag matters for 253 alone, where the advice depends on the transport. A number that
// is no end step gives an empty text.
QString EndStepText(int endStep, bool cloud)
{
    switch (endStep) {
    case kStepEnd:
        return QStringLiteral("Operación exitosa");
    case kEndUserAtKeypad:
        return QStringLiteral("Advertenica Usuario de teclado");
    case kEndInvalidData:
        return QStringLiteral("Dato invalido");
    case kEndRemoteDisabled:
        return QStringLiteral(
            "Advertencia la administración no está habilitada\r\no el código de instalado está "
            "deshabilitado");
    // Reached when the retry budget is used up, and also from several login failures.
    case kEndNoAnswer:
        if (cloud)
            return QStringLiteral(
                "El sistema no responde !!!\r\nPor favor intente de nuevo ...\r\nSi el problema "
                "persiste, Verifique que el panel de control esté conectado a la red\r\nVerifique "
                "si está conectado al servicio cloud");
        return QStringLiteral(
            "La central no responde !!!\r\n1) Verifique la conexión serial.\r\n2) Aumente el valor "
            "de tiempo de espera si es necesario.\r\n3) Habilite la administración remota en la "
            "central.\r\n4) Asegurese que sean liberados desde el menú panel de control.");
    // This text also closes a transfer that the user declined at the question about a different
    // panel, and one whose script held an unknown step number.
    case kEndTimeout:
        return QStringLiteral("El panel no responde!!!\r\nTiempo de espera de conexión.");
    case kEndBadPacket:
        return QStringLiteral("Paquete de datos invalido ....");
    default:
        return {};
    }
}

} // namespace lnk
