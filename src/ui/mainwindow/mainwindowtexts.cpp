/*
 * Gives the main window's menus, tabs, controls, grids and lists their texts. Static tables pair
 * object names with texts, and SetMainWindowTexts walks them and looks the widgets up by name, so
 * a name that matches nothing is passed over. Titles that depend on the locale and items that come
 * from the store's lists are fetched at the time of the call. MainWindowTextTable and
 * MainWindowTextNames read the same tables without touching a widget, so an entry added to a table
 * reaches all three. The exclusion-period widths are computed from column titles and therefore
 * come last.
 */
#include "ui/mainwindow/mainwindowtexts.h"

#include "platform/localeinfo.h"
#include "store/picklists.h"
#include "store/texttables.h"
#include "ui/dataaware/editors.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridops.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QWidget>

namespace {

// A text for one object, whatever its kind; the table an entry stands in decides which kind of
// object is searched for.
struct NamedText
{
    // The objectName, in plain ASCII and compared exactly, including upper and lower case.
    const char *name;
    // UTF-8, to be converted with Text(); an empty string clears the caption, as for Action2 and
    // Action3.
    const char *text;
};

// Menu entries and actions (an "&" precedes the access-key letter).
const NamedText kActionTexts[] = {
    {"Anagrafica1", "DATOS"},
    {"GetAll", "&Obtener todo"},
    {"SendAll", "&Enviar todo"},
    {"GetTabs", "&Obtener Tabs"},
    {"SendTabs", "&Enviar Tabs"},
    {"Action2", ""},
    {"Action3", ""},
    {"Action11", "FILTRAR POR..."},
    {"Action12", "BORRAR FILTRO"},
    {"Action13", "Acualizar Eventos"},
    {"Action14", "Imprimir.."},
    {"Action15", "Configuracion de impresion..."},
    {"Action16", "Activar/Seleccion"},
    {"Action19", "Mostrar Logs"},
    {"Action22", "Guardar eventos en ur arhivo csv"},
    {"Action9", "Active"},
    {"Action10", "Inactive"},
};

// Menus of the menu bar.
const NamedText kMenuTexts[] = {
    {"Program1", "Configuracion"},
    {"Connetti1", "Com"},
    {"File1", "File"},
    {"Appearance1", "Appearance"},
};

// The tab captions of one nested page control.
struct SubPages
{
    const char *pageControl;
    // The position is the tab index, so a sub-page that is moved or inserted needs its caption
    // moved as well.
    std::initializer_list<const char *> captions;
};

// PageControl_telefoni and PageControl2 are not listed here; their sub-pages get their captions by
// sheet name from kNamedSheets.
const SubPages kSubPages[] = {
    {"PageControl_parametri_vari", {"TAMPER", "SIRENA", "EN50131", "DIALER", "INALÁBRICO", "FECHA/HORA"}},
    {"PageControl_Ingressi", {"DISPOSITIVOS", "Mensajes", "Funcion/Tipo", "Telefonos"}},
    {"PageControl_Uscite", {"Mensajes", "Funcion/Forma de trabajo", "Enlace Telefonos", "Asociacion"}},
    {"PageControl_Periferiche", {"Expansion", "Teclado/Tec RFID"}},
    {"PageControl_FPT",
     {"PARÁMETROS LINEA TELEFONICA", "EVENTOS CID", "CODIGO 4+2", "PARAMETROS DE RED",
      "PARAMETROS DEL SISTEMA"}},
};

// Sub-pages named directly (their page control's tab takes the text).
const NamedText kNamedSheets[] = {
    {"TabSheet29", "TELEFONOS"},        {"TabSheet30", "PARAMETROS DE LLAMADA"},
    {"TabSheet46", "MANDOS"},           {"TabSheet47", "SIRENA"},
    {"TabSheet18", "Teclado"},          {"TabSheet48", "DISPOSITIVOS"},
    {"TabSheet28", "EDICION DE TEXTO"},
};

// Captions of group boxes, labels and check boxes, in the order they are assigned (a control named
// twice keeps the last text).
const NamedText kControlTexts[] = {
    // USUARIOS
    {"GroupBox14", "USUARIOS"},
    {"GroupBox66", "CODIGO TECNICO"},
    {"DBRadioGroup1", "LONGITUD DE CODIGO"},
    // ZONAS
    {"DBCheckBox126", "SUPERVISION"},
    {"DBCheckBox124", "SUPERVISION"},
    {"DBCheckBox128", "SUPERVISION"},
    {"DBCheckBox130", "SUPERVISION"},
    {"DBCheckBox138", "SUPERVISION"},
    {"DBCheckBox139", "SUPERVISION"},
    {"DBCheckBox141", "SUPERVISION"},
    {"DBCheckBox127", "TAMPER"},
    {"DBCheckBox125", "TAMPER"},
    {"DBCheckBox129", "TAMPER"},
    {"DBCheckBox131", "TAMPER"},
    {"DBCheckBox140", "TAMPER"},
    {"DBCheckBox142", "TAMPER"},
    {"DBCheckBox104", "MODO TEST"},
    {"DBCheckBox106", "MODO TEST"},
    {"DBCheckBox111", "MODO TEST"},
    {"DBCheckBox112", "doble pulso"},
    {"DBCheckBox113", "BUZZER"},
    {"DBRadioGroup16", "SENSIBILIDAD"},
    {"DBRadioGroup17", "SENSIBILIDAD"},
    {"GroupBox138", "SENSIBILIDAD"},
    {"GroupBox71", "CICLOS SWITCH"},
    {"GroupBox137", "SENSIBILIDAD"},
    {"DBCheckBox105", "LED"},
    {"DBCheckBox108", "WAKEUP"},
    {"DBCheckBox109", "WAKEUP"},
    // SALIDAS
    {"GroupBox61", "ENLACE USUARIOS"},
    {"GroupBox10", "ENLACE ZONAS"},
    {"GroupBox73", "SALIDAS"},
    // PERIFERICOS
    {"GroupBox18", "EXPANSION DE ZONAS"},
    {"GroupBox20", "EXPANSIÓN DE SALIDAS"},
    {"GroupBox58", "EXPANSIÓN INALÁMBRICA"},
    {"GroupBox19", "TECLADOS"},
    {"GroupBox21", "TECLADOS RFID"},
    {"GroupBox63", "MODULO GSM"},
    {"GroupBox123", "MODULO IP"},
    // TELEFONOS
    {"GroupBox67", "RESET CODIGO DE LLAMADA"},
    {"GroupBox69", "INTENTOS DE LLAMADA"},
    {"GroupBox107", "TIEMPO ENTRE INTENTOS DE LLAMADA"},
    {"GroupBox109", "REPETICIÓN MENSAJE"},
    {"GroupBox108", "ESPERANDO RESPUESTA"},
    // OTROS PARAMETROS
    {"DBCheckBox21", "Partición.1"},
    {"DBCheckBox22", "Partición.2"},
    {"DBCheckBox23", "Partición.3"},
    {"DBCheckBox24", "Partición.4"},
    {"DBCheckBox25", "Partición.5"},
    {"DBCheckBox26", "Partición.6"},
    {"DBCheckBox27", "Partición.7"},
    {"DBCheckBox28", "Partición.8"},
    {"DBCheckBox29", "Partición.1"},
    {"DBCheckBox30", "Partición.2"},
    {"DBCheckBox31", "Partición.3"},
    {"DBCheckBox32", "Partición.4"},
    {"DBCheckBox33", "Partición.5"},
    {"DBCheckBox41", "Partición.6"},
    {"DBCheckBox48", "Partición.7"},
    {"DBCheckBox49", "Partición.8"},
    {"DBCheckBox114", "Arming/Disarming Visual"},
    {"DBCheckBox115", "Arming/Disarming Sonido"},
    {"DBCheckBox116", "Memoria Alarma"},
    {"DBCheckBox117", "Memoria Alarma"},
    {"GroupBox140", "Activar"},
    {"GroupBox141", "SIRENA CABLE"},
    {"GroupBox142", "SIRENa INALAMBRICA"},
    {"GroupBox50", "CICLOS DE AUTOEXCLUSION"},
    {"GroupBox37", "SPEAKERPHONE"},
    {"GroupBox76", "TAMPER  AP"},
    {"GroupBox9", "MANTENIMIENTO "},
    {"GroupBox106", "MOSTRAR ZONA"},
    {"GroupBox53", "MOSTRAR ESTADO"},
    {"GroupBox11", "RUIDO RADIO"},
    {"Label15", "TAMPER SISTEMA"},
    {"Label8", "HABILITADO"},
    {"Label20", "TAMPER PERIFERICOS"},
    {"Label3", "PAUSA DE SIRENA(Sec.)"},
    {"Label4", "CICLOS DE SIRENA"},
    {"Label7", "DURACIÓN SIRENA(Sec.)"},
    {"GroupBox126", "SIRENA EN TECLADO"},
    {"GroupBox100", "AUTOTEST (h)"},
    {"GroupBox99", "NÚMERO RINGS"},
    {"GroupBox98", "RETARDO ENTRE EVENTOS(Sec.)"},
    {"GroupBox86", "HABILITAR RING"},
    {"GroupBox94", "ACEPTAR LLAMADAS"},
    {"GroupBox101", "TIEMPO FALLA VAC(min.)"},
    {"GroupBox68", "ARMADO RAPIDO"},
    {"Label44", "HORAS"},
    {"Label48", "MINUTOS."},
    {"GroupBox1", "INTERVALO"},
    {"Label45", "DIAS"},
    {"Label46", "HORAS"},
    {"Label47", "MINUTOS"},
    {"DBCheckBox82", "LEGAL HOURS"},
    {"GroupBox103", "LOCAL"},
    {"GroupBox131", "SQUAWK"},
    {"GroupBox133", "REMOTO"},
    {"GroupBox136", "RETARDO SQUAWK"},
    {"DBRadioGroup4", "TIPO DE SEÑAL DE APRENDIZAJE"},
    {"GroupBox77", "SATURACIÓN RADIO"},
    {"CheckBox1", "Hora actual"},
    // PARTICIONES
    {"GroupBox43", "PARTICIONES"},
    {"GroupBox44", "ENLACE ZONAS"},
    {"GroupBox41", "ZONAS"},
    // GRUPOS
    {"GroupBox54", "GRUPOS"},
    {"GroupBox60", "PARTICIONES"},
    {"GroupBox38", "ENLACE PARTICIONES"},
    // INALAMBRICO
    {"DBCheckBox122", "SUPERVISION"},
    {"DBCheckBox132", "SUPERVISION"},
    {"DBCheckBox123", "TAMPER"},
    {"DBCheckBox133", "TAMPER"},
    {"DBCheckBox134", "SONIDO TIEMPO DE SALIDA"},
    {"DBCheckBox135", "SONIDO ZONA RETARDADA"},
    {"DBCheckBox136", "SONIDO TECLADO"},
    {"DBCheckBox137", "Rfid"},
    {"DBCheckBox100", "PANICO SILENCIOSO"},
    {"DBCheckBox101", "PANICO AUDIBLE"},
    {"GroupBox23", "LED"},
    {"GroupBox24", "LED"},
    {"GroupBox28", "LED"},
    {"GroupBox30", "LED"},
    {"GroupBox34", "PARTICIONES"},
    {"GroupBox39", "PARTICIONES"},
    {"GroupBox40", "PARTICIONES"},
    {"GroupBox48", "PARTICIONES"},
    // CONTACT ID
    {"GroupBox75", "IP-DOMINIO/PUERTO"},
    {"GroupBox127", "JQV LIFE TEST MONITOR"},
    {"GroupBox128", "PHONE NUM. (SMS BACKUP)"},
    {"Label22", "IP:"},
    {"Label23", "PUERTO:"},
    {"Label24", "IP:(Backup)"},
    {"Label25", "PUERTO:(Backup)"},
    {"Label26", "IP:"},
    {"Label27", "PUERTO:"},
    {"Label28", "ID:"},
    {"Label29", "INTERVALO(Min.):"},
    {"Label30", "TIEMPO DE SESION(Sec.):"},
    {"Label31", "N°:"},
    {"GroupBox104", "PARAMETROS DE LLAMADA"},
    {"GroupBox111", "AMPLITUD DTMF EN GSM"},
    {"GroupBox113", "MAX INTENTOS"},
    {"GroupBox114", "RESTAURACIÓN ZONA"},
    {"GroupBox129", "RESTAURACIÓN ZONA RETARDADA"},
    {"GroupBox49", "CMS PARAMETERS"},
    {"Label32", "ID PARTICION 1"},
    {"Label33", "ID PARTICION 2"},
    {"Label34", "ID PARTICION 3"},
    {"Label35", "ID PARTICION 4"},
    {"Label36", "ID PARTICION 5"},
    {"Label37", "ID PARTICION 6"},
    {"Label38", "ID PARTICION 7"},
    {"Label39", "ID PARTICION 8"},
    {"GroupBox22", "(USUARIOS)"},
    {"GroupBox16", "(ZONAS)"},
    {"GroupBox25", "(EVENTOS)"},
    // TEMPORIZADORES
    {"GroupBox82", "TEMPORIZADORES"},
    {"GroupBox83", "DIAS"},
    {"GroupBox118", "ALERTA TIEMPO"},
    {"GroupBox90", "FECHA DE EXCLUSIÓN (DD/MM)"},
    // BLOQUEO DEL ARMADO
    {"GroupBox91", "FALLA DE VAC"},
    {"GroupBox92", "BATERÍA"},
    {"GroupBox93", "TAMPER"},
    {"GroupBox95", "TAMPER LINEA"},
    {"GroupBox96", "TAMPER PERIFERICO"},
    {"GroupBox97", "FALLA SEÑAL GSM"},
    {"GroupBox55", "FALLA LINEA TELEFONICA"},
    {"GroupBox119", "FALLA DE INTERCONEXION"},
    {"GroupBox102", "ARMADO BLOQUEADO POR INACTIVIDAD INALÁMBRICA"},
    // PSTN
    {"GroupBox45", "LLAMAD DE VOZ"},
    {"GroupBox36", "VERIFICA TONO DIAL"},
    {"GroupBox56", "CONTROL DE LINEA"},
    {"GroupBox105", "AMPLITUD DTMF EN PSTN"},
    {"GroupBox46", "ADEMCO CALL"},
    {"GroupBox47", "VERIFICAR RINGBACK"},
    {"GroupBox52", "PAUSA RINGBACK"},
    {"GroupBox80", "SKYP RESPUESTA MAQUINA"},
    {"Label43", "Esperando marcación"},
    // CONFIGURACION DE RED
    {"DBCheckBox50", "HABILITAR SERVICIO CLOUD"},
    {"GroupBox120", "IDENTIFICACIÓN"},
    {"GroupBox121", "CONFIGURACION LAN"},
    {"GroupBox122", "CLOUD"},
    {"GroupBox115", "NOTIFICACION"},
    {"Label1", "ID USUARIO"},
    {"Label5", "CONTRASEÑA"},
    {"Label40", "NOMBRE DEL SISTEMA"},
    {"Label6", "Direccion IP"},
    {"Label9", "Mascara de Red"},
    {"Label10", "Gateway"},
    {"Label11", "DNS1"},
    {"Label12", "DNS2"},
    {"Label13", "DOMINIO"},
    {"Label14", "URL1"},
    {"Label16", "URL2"},
    {"Label17", "URL3"},
    {"DBCheckBox14", "ARMADO"},
    {"DBCheckBox15", "USUARIOS"},
    {"DBCheckBox18", "ALARMAS"},
    {"GroupBox72", "CONFIGURACION GPRS"},
    {"Label18", "APN"},
    {"Label19", "Nombre Usuario"},
    {"Label21", "Contraseña"},
    {"Label49", "NETWORK SETUP"},
    // VECTORES DE PRIORIDAD
    {"GroupBox117", "PRIORIDAD"},
};

// One column title; a grid has as many entries as it has titles to set.
struct GridTitle
{
    const char *grid;
    // Counted from 0. Several grids start at 1 here, which leaves the title of their first column
    // as the page gave it.
    int column;
    const char *title;
};

// Grid column titles by grid and column index (columns not listed keep the title the page gave).
// The system events grid takes its titles from the system event names, and the event-log date
// column joins the locale's date separator; both are set in SetMainWindowTexts.
const GridTitle kGridTitles[] = {
    {"DBGrid_Ingressi_Messaggi", 0, "ZONAS"},
    {"DBGrid_Ingressi_Messaggi", 1, "MENSAJE 1"},
    {"DBGrid_Ingressi_Messaggi", 2, "MENSAJE 2"},
    {"DBGrid_Ingressi_Messaggi", 3, "MENSAJE 3"},
    {"DBGrid_Ingressi_Messaggi", 4, "MENSAJE 4"},
    {"DBGrid_Ingressi_Telefoni", 0, "ZONAS"},
    {"DBGrid_Ingressi_Telefoni", 1, "TELEFONO 1"},
    {"DBGrid_Ingressi_Telefoni", 2, "TELEFONO 2"},
    {"DBGrid_Ingressi_Telefoni", 3, "TELEFONO 3"},
    {"DBGrid_Ingressi_Telefoni", 4, "TELEFONO 4"},
    {"DBGrid_Ingressi_Telefoni", 5, "TELEFONO 5"},
    {"DBGrid_Ingressi_Telefoni", 6, "TELEFONO 6"},
    {"DBGrid_Ingressi_Telefoni", 7, "TELEFONO 7"},
    {"DBGrid_Ingressi_Telefoni", 8, "TELEFONO 8"},
    {"DBGrid43", 1, "ETIQUETA"},
    {"DBGrid16", 0, "SALIDAS"},
    {"DBGrid16", 1, "MENSAJE 1"},
    {"DBGrid16", 2, "MENSAJE 2"},
    {"DBGrid16", 3, "MENSAJE 3"},
    {"DBGrid16", 4, "MENSAJE 4"},
    {"DBGrid27", 1, "SALIDAS"},
    {"DBGrid27", 2, "FUNCIONES"},
    {"DBGrid27", 3, "CONDICION DE OPERACION"},
    {"DBGrid27", 4, "LONGITUD DE PULSO"},
    {"DBGrid27", 5, "RETARDO DEL PULSO"},
    {"DBGrid27", 6, "POLARIDAD"},
    {"DBGrid27", 7, "AUTO RESET"},
    {"DBGrid23", 1, "USUARIOS"},
    {"DBGrid24", 1, "ENLACE USUARIOS"},
    {"DBGrid19", 1, "ZONAS"},
    {"DBGrid20", 1, "ENLACE ZONAS"},
    {"DBGrid29", 1, "SALIDAS"},
    {"DBGrid29", 2, "TELEFONO 1"},
    {"DBGrid29", 3, "TELEFONO 2"},
    {"DBGrid29", 4, "TELEFONO 3"},
    {"DBGrid29", 5, "TELEFONO 4"},
    {"DBGrid29", 6, "TELEFONO 5"},
    {"DBGrid29", 7, "TELEFONO 6"},
    {"DBGrid29", 8, "TELEFONO 7"},
    {"DBGrid29", 9, "TELEFONO 8"},
    {"DBGrid12", 1, "ETIQUETA"},
    {"DBGrid12", 2, "HALIBITAR"},
    {"DBGrid13", 1, "ETIQUETA"},
    {"DBGrid13", 2, "HALIBITAR"},
    {"DBGrid14", 1, "ETIQUETA"},
    {"DBGrid14", 2, "HALIBITAR"},
    {"DBGrid18", 1, "ETIQUETA"},
    {"DBGrid18", 2, "HALIBITAR"},
    {"DBGrid18", 3, "SONIDO TECLADO"},
    {"DBGrid18", 4, "SONIDO ZONA RETARDADA"},
    {"DBGrid18", 5, "SONIDO TIEMPO DE SALIDA"},
    {"DBGrid18", 6, "CHIME"},
    {"DBGrid18", 7, "T1"},
    {"DBGrid18", 8, "T2"},
    {"DBGrid17", 1, "ETIQUETA"},
    {"DBGrid17", 2, "HALIBITAR"},
    {"DBGrid17", 3, "SONIDO ZONA RETARDADA"},
    {"DBGrid17", 4, "SONIDO TIEMPO DE SALIDA"},
    {"DBGrid17", 5, "CHIME"},
    {"DBGrid42", 1, "ETIQUETA"},
    {"DBGrid42", 2, "HALIBITAR"},
    {"DBGrid41", 1, "ETIQUETA"},
    {"DBGrid41", 2, "HALIBITAR"},
    {"DBGrid3", 0, "N°"},
    {"DBGrid3", 1, "ETIQUETA"},
    {"DBGrid3", 2, "Prefijo PSTN"},
    {"DBGrid3", 3, "Prefijo GSM"},
    {"DBGrid3", 4, "NUMEROS"},
    {"DBGrid3", 5, "CONFIRMAR RESPUESTA"},
    {"DBGrid3", 6, "ACCESO DIRECTO AL MENÚ"},
    {"DBGrid3", 7, "BORRAR CACHE"},
    {"DBGrid3", 8, "PROGRAMACIÓN TELEFONO."},
    {"DBGrid4", 1, "MENSAJE"},
    {"DBGrid4", 2, "TIEMPO DE SALIDA (Sec.)"},
    {"DBGrid5", 1, "ENLACE ZONAS"},
    {"DBGrid7", 1, "ZONAS"},
    {"DBGrid25", 1, "MENSAJE"},
    {"DBGrid22", 1, "PARTICIONES"},
    {"DBGrid21", 1, "ETIQUETA"},
    {"DBGrid9", 0, ""},
    {"DBGrid9", 1, "NOMBRE"},
    {"DBGrid9", 2, "TIPO"},
    {"DBGrid9", 3, "CODIGO"},
    {"DBGrid47", 0, ""},
    {"DBGrid47", 1, "NOMBRE"},
    {"DBGrid47", 2, "TIPO"},
    {"DBGrid47", 3, "CODIGO"},
    {"DBGrid48", 0, "ZONAS"},
    {"DBGrid48", 1, "ETIQUETA"},
    {"DBGrid48", 2, "NOMBRE"},
    {"DBGrid48", 3, "TIPO"},
    {"DBGrid48", 4, "CODIGO"},
    {"DBGrid48", 5, "ENLACE ZONAS"},
    {"DBGrid48", 6, "ENLACE ZONAS"},
    {"DBGrid49", 0, "PARTICIONES"},
    {"DBGrid49", 1, "SCENARIO#1"},
    {"DBGrid49", 2, "SCENARIO#2"},
    {"DBGrid49", 3, "SCENARIO#3"},
    {"DBGrid49", 4, "SCENARIO#4"},
    {"DBGrid8", 1, "NOMBRE"},
    {"DBGrid8", 2, "TIPO"},
    {"DBGrid8", 3, "CODIGO"},
    {"DBGrid30", 1, "ETIQUETA"},
    {"DBGrid30", 2, "Prefijo PSTN"},
    {"DBGrid30", 3, "Prefijo GSM"},
    {"DBGrid30", 4, "NUMERO"},
    {"DBGrid30", 5, "CODIFY"},
    {"DBGrid31", 1, "EVENTO"},
    {"DBGrid31", 2, "CODIGO CID "},
    {"DBGrid31", 3, "TELEFONO 1"},
    {"DBGrid39", 1, "USUARIO"},
    {"DBGrid39", 2, "ARMADO"},
    {"DBGrid39", 3, "DESARMADO"},
    {"DBGrid2", 1, "ZONA"},
    {"DBGrid2", 2, "ALARMA"},
    {"DBGrid2", 3, "RESTAURACIÓN"},
    {"DBGrid2", 4, "BYPASS"},
    {"DBGrid40", 1, "EVENTO"},
    {"DBGrid40", 2, "CODIGO"},
    {"DBGrid33", 0, "N°"},
    {"DBGrid33", 1, "DIA"},
    {"DBGrid34", 0, "N°"},
    {"DBGrid34", 1, "TEMPORIZADOR"},
    {"DBGrid34", 2, "HORA"},
    {"DBGrid36", 0, "N°"},
    {"DBGrid36", 1, "USUARIO"},
    {"DBGrid36", 2, "ACCIÓN"},
    {"DBGrid37", 0, "N°"},
    {"DBGrid37", 1, "PARTICIONES"},
    {"DBGrid37", 2, "ACCIÓN"},
    {"DBGrid38", 0, "N°"},
    {"DBGrid38", 1, "SALIDAS"},
    {"DBGrid38", 2, "ACCIÓN"},
    {"DBGrid35", 0, "N°"},
    {"DBGrid35", 1, "Exclusion"},
    {"DBGrid35", 2, "FECHA INICIO(DD/MM)"},
    {"DBGrid35", 3, "FECHA FIN(DD/MM)"},
    {"DBGrid6", 1, "NOMBRE DE USUARIOS"},
    {"DBGrid6", 2, "CODIGO"},
    {"DBGrid6", 3, "PRIVILEGIOS"},
    {"DBGrid6", 4, "Partición.1"},
    {"DBGrid6", 5, "Partición.2"},
    {"DBGrid6", 6, "Partición.3"},
    {"DBGrid6", 7, "Partición.4"},
    {"DBGrid6", 8, "Grupo 1"},
    {"DBGrid6", 9, "Grupo 2"},
    {"DBGrid6", 10, "Grupo 3"},
    {"DBGrid6", 11, "Grupo 4"},
    {"DBGrid15", 0, "ZONAS"},
    {"DBGrid15", 1, "ETIQUETA"},
    {"DBGrid15", 2, "FUNCIONES"},
    {"DBGrid15", 3, "TIPO"},
    {"DBGrid15", 4, "TIEMPO ZONA"},
    {"DBGrid15", 5, "PULSO ALARMA"},
    {"DBGrid15", 6, "EXSCLUSION CYCLE"},
    {"DBGrid15", 7, "POLARIDAD"},
    {"DBGrid15", 8, "TEST"},
    {"DBGrid15", 9, "BLOQUEO EXCLUSION"},
    {"DBGrid15", 10, "AUTO EXCLUSION"},
    {"DBGrid15", 11, "BUZZER"},
    {"DBGrid15", 12, "REINCLUSION"},
    {"DBGrid1", 0, " "},
    {"DBGrid1", 1, "N°"},
    {"DBGrid1", 2, "TIPO DE EVENTO"},
    {"DBGrid1", 3, "DESCRIPCIÓN DEL EVENTO"},
    {"DBGrid1", 4, "OBJECTO"},
    {"DBGrid1", 6, "LEIDO"},
};

// Run-time items of the data-bound radio groups (the field stores the item's position) and the item
// shown until a record is displayed.
struct RadioItems
{
    // The objectName of the radio group; each group with that name is filled.
    const char *group;
    std::initializer_list<const char *> items;
    // An index into items, counted from 0, and not a value to be stored.
    int shownFirst;
};

// The lists below are named because several groups share them. A RadioItems entry copies only the
// reference to the strings, so these lists must live as long as the table and stand before it.
const std::initializer_list<const char *> kLearnItems = {"CUALQUIEN SEÑAL", "SOLO TECLA LEARN"};
// Records hold the position, so ALTA is 0, MEDIA is 1 and BAJA is 2. Reordering the items would
// change the meaning of stored records.
const std::initializer_list<const char *> kSensitivityItems = {"ALTA", "MEDIA", "BAJA"};
// The first three positions match kProgramItems, so 0 to 2 mean the same in both lists; only this
// one has a position 3.
const std::initializer_list<const char *> kOutputItems = {"OFF", "ON", "ON/OFF", "--"};
const std::initializer_list<const char *> kProgramItems = {"OFF", "ON", "ON/OFF"};
// Shared by four groups, so a new item appears in all of them and belongs at the end to keep the
// stored positions valid.
const std::initializer_list<const char *> kPriorityItems = {"NINGUNO", "PSTN", "GSM", "2G/3G", "LAN"};

// The last number is the item shown without a record: 1 shows MEDIA for the sensitivity groups and
// ON for the output groups. Of the four priority groups, DBRadioGroup3 starts at PSTN and the
// others at NINGUNO.
const RadioItems kRadioItems[] = {
    {"DBRadioGroup4", kLearnItems, 0},        {"DBRadioGroup16", kSensitivityItems, 1},
    {"DBRadioGroup17", kSensitivityItems, 1}, {"DBRadioGroup8", kOutputItems, 1},
    {"DBRadioGroup9", kOutputItems, 1},       {"DBRadioGroup13", kOutputItems, 1},
    {"DBRadioGroup15", kOutputItems, 1},      {"DBRadioGroup10", kProgramItems, 1},
    {"DBRadioGroup11", kProgramItems, 1},     {"DBRadioGroup12", kProgramItems, 1},
    {"DBRadioGroup14", kProgramItems, 1},     {"DBRadioGroup3", kPriorityItems, 1},
    {"DBRadioGroup5", kPriorityItems, 0},     {"DBRadioGroup6", kPriorityItems, 0},
    {"DBRadioGroup7", kPriorityItems, 0},
};

// Combo boxes whose items are a pick list or an option table of the store.
struct ComboItems
{
    // The objectName of the combo box. SetMainWindowTexts looks for a DBComboBox, so a plain combo
    // box of that name is not filled.
    const char *combo;
    // A function and not the list itself: the list is fetched when the texts are applied, so this
    // table does not need the store's lists while static data is being set up.
    const PickList &(*list)();
};

// DBComboBox4 and DBComboBox8 offer the same list; each gets its own copy of the items.
const ComboItems kComboItems[] = {
    {"DBComboBox_Ingressi_Funz_Tipo", &ZoneFunctionList},
    {"DBComboBox4", &DialerModeTexts},
    {"DBComboBox8", &DialerModeTexts},
    {"DBComboBox18", &LineTamperTypeTexts},
};

// The event-log page's hidden list of event texts: item n is the text of event id n.
constexpr const char *kEventTextList = "ComboBox1";
QStringList EventTextItems()
{
    // Skips the first three entries of the log texts and takes at most 128: event id 0 is entry 3
    // and event id 127 is entry 130. A shorter list gives fewer items and no error.
    return LogEventTexts().items().mid(3, 128);
}

// The timers grid and its eight exclusion-period columns.
constexpr const char *kTimersGrid = "DBGrid34";
// The first and last column are both included, so 3 to 10 makes eight columns. kGridTitles names
// only columns 0 to 2 of this grid, so the period columns keep the titles their page gave them.
constexpr int kFirstPeriodColumn = 3;
constexpr int kLastPeriodColumn = 10;
// In pixels; a fixed factor that does not depend on the font.
constexpr int kPixelsPerTitleCharacter = 4;

QString Text(const char *utf8)
{
    // The literals hold accented letters in UTF-8. Read as Latin-1, the "Á" of "INALÁMBRICO" would
    // come out as two wrong characters; only the ASCII object names may go through fromLatin1.
    return QString::fromUtf8(utf8);
}

// The caption of a control found by name: group boxes take a title, labels and buttons a text.
void SetCaption(QWidget *form, const QString &name, const QString &text)
{
    // Takes each widget of that name at any depth, so two controls with the same name both get the
    // text.
    const QList<QWidget *> found = form->findChildren<QWidget *>(name);
    for (QWidget *w : found) {
        // The first matching kind decides. The last test serves other widget classes that declare
        // a title property; it is checked beforehand because setProperty on an undeclared name
        // would only add a dynamic property and show nothing.
        if (auto *group = qobject_cast<QGroupBox *>(w))
            group->setTitle(text);
        else if (auto *label = qobject_cast<QLabel *>(w))
            label->setText(text);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            button->setText(text);
        else if (w->metaObject()->indexOfProperty("title") >= 0)
            w->setProperty("title", text);
    }
}

// The caption of a tab sheet: the tab of its page control.
void SetSheetCaption(QWidget *form, const QString &name, const QString &text)
{
    for (QWidget *sheet : form->findChildren<QWidget *>(name)) {
        // The direct parent of a sheet is the stack inside the tab widget and not the tab widget
        // itself, so the search climbs until it meets one.
        for (QWidget *p = sheet->parentWidget(); p; p = p->parentWidget()) {
            if (auto *tabs = qobject_cast<QTabWidget *>(p)) {
                // The index is -1 when the widget found is not itself a page but lies deeper
                // inside one; the tab then keeps its text.
                const int index = tabs->indexOf(sheet);
                if (index >= 0) tabs->setTabText(index, text);
                // Stops at the nearest tab widget. Climbing on from a nested sub-page would lead
                // to the main page control, whose tab is not meant.
                break;
            }
        }
    }
}

// The titles of the system events grid (columns 1 to 9) and the event-log date column.
QList<MainWindowText> RunTimeTitles()
{
    QList<MainWindowText> titles;
    // The names come from the store's list, so the grid heads and the event names cannot drift
    // apart.
    const TextList &events = SystemEventNames();
    // Column 1 takes entry 23 and column 9 takes entry 31 of the event names; column 0 is left
    // alone.
    for (int column = 1; column <= 9; ++column)
        titles.append({QStringLiteral("title"), QStringLiteral("DBGrid32"), column, events.at(22 + column)});
    // With "/" as the date separator the title reads "FECHA/HORA". Column 5 is left out of
    // kGridTitles for this reason.
    titles.append({QStringLiteral("title"), QStringLiteral("DBGrid1"), 5,
                   QStringLiteral("FECHA") + GetDateSeparator() + QStringLiteral("HORA")});
    return titles;
}

QStringList Texts(std::initializer_list<const char *> texts)
{
    // Keeps the order, on which the stored item positions depend.
    QStringList list;
    for (const char *t : texts)
        list << Text(t);
    return list;
}

// Items first; the listed item is shown only while the group shows no record (a record's value
// stays shown).
void SetRadioItems(QWidget *form, const RadioItems &r)
{
    for (DBRadioGroup *group : form->findChildren<DBRadioGroup *>(QString::fromLatin1(r.group))) {
        // The items must be there before an index is set, since the index refers to them.
        group->setItems(Texts(r.items));
        ds::Dataset *d = group->dataSet();
        // A record counts as shown only when the group has an open data set with at least one row
        // and its field exists there. If one of these fails, no stored value can be displayed and
        // the default item is used.
        const bool recordShown =
            d && d->active() && !d->isEmpty() && d->findField(group->dataField()) != nullptr;
        if (!recordShown) group->setItemIndex(r.shownFirst);
    }
}

// The event-log page's list (a list of that name in another window is not the main window's).
QComboBox *EventTextList(QWidget *form)
{
    // Returns null when the window has no page control or the page has not been built, for
    // instance without a data module; the caller then leaves the list out.
    QWidget *pages = form->findChild<QWidget *>(QStringLiteral("PageControl"));
    return pages ? pages->findChild<QComboBox *>(QString::fromLatin1(kEventTextList)) : nullptr;
}

} // namespace

// Flattens the tables into rows of kind, object name, index and text. The index is -1 for kinds
// that have no position, and the rows come in table order.
QList<MainWindowText> MainWindowTextTable()
{
    QList<MainWindowText> table;
    for (const NamedText &t : kActionTexts)
        table.append({QStringLiteral("item"), QString::fromLatin1(t.name), -1, Text(t.text)});
    for (const NamedText &t : kMenuTexts)
        table.append({QStringLiteral("item"), QString::fromLatin1(t.name), -1, Text(t.text)});
    const QStringList &captions = MainPageCaptions();
    // The index of a "page" row is the page index.
    for (int i = 0; i < captions.size(); ++i)
        table.append({QStringLiteral("page"), QStringLiteral("PageControl"), i, captions.at(i)});
    for (const SubPages &s : kSubPages) {
        // Counting starts again for each page control: PageControl_Periferiche gives index 0
        // "Expansion" and index 1 "Teclado/Tec RFID".
        int i = 0;
        for (const char *caption : s.captions)
            table.append({QStringLiteral("tab"), QString::fromLatin1(s.pageControl), i++, Text(caption)});
    }
    for (const NamedText &t : kNamedSheets)
        table.append({QStringLiteral("sheet"), QString::fromLatin1(t.name), -1, Text(t.text)});
    for (const NamedText &t : kControlTexts)
        table.append({QStringLiteral("caption"), QString::fromLatin1(t.name), -1, Text(t.text)});
    for (const GridTitle &t : kGridTitles)
        table.append({QStringLiteral("title"), QString::fromLatin1(t.grid), t.column, Text(t.title)});
    // Adds ten rows, nine for DBGrid32 and one for DBGrid1. They depend on the store and the
    // locale, so their texts may differ between systems.
    table.append(RunTimeTitles());
    for (const RadioItems &r : kRadioItems) {
        // DBRadioGroup16 gives three "radio" rows with index 0 to 2, then a "shown" row with index
        // 1 and an empty text: for that kind the index is the information.
        int i = 0;
        for (const char *item : r.items)
            table.append({QStringLiteral("radio"), QString::fromLatin1(r.group), i++, Text(item)});
        table.append({QStringLiteral("shown"), QString::fromLatin1(r.group), r.shownFirst, QString()});
    }
    for (const ComboItems &c : kComboItems) {
        // Fetched once for each combo, so the count and the items in the loop belong to the same
        // list.
        const QStringList items = c.list().items();
        for (int i = 0; i < items.size(); ++i)
            table.append({QStringLiteral("combo"), QString::fromLatin1(c.combo), i, items.at(i)});
    }
    // The event texts use the kind "combo" too, although their combo box is not in kComboItems and
    // is searched for below the page control only.
    const QStringList events = EventTextItems();
    for (int i = 0; i < events.size(); ++i)
        table.append({QStringLiteral("combo"), QString::fromLatin1(kEventTextList), i, events.at(i)});
    return table;
}

// The position of a caption is its page index, so the order must follow the tab sheets: entry 13
// is the test page and entry 16 the network page.
const QStringList &MainPageCaptions()
{
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const QStringList captions{
        QStringLiteral("USUARIOS"),
        QStringLiteral("ZONAS"),
        QStringLiteral("SALIDAS"),
        QStringLiteral("PERIFERICOS"),
        QStringLiteral("TELEFONOS"),
        QStringLiteral("OTROS PARAMETROS"),
        QStringLiteral("PARTICIONES"),
        QStringLiteral("GRUPOS"),
        QStringLiteral("INALAMBRICO"),
        QStringLiteral("EVENTOS DEL SISTEMA"),
        QStringLiteral("CONTACT ID"),
        QStringLiteral("TEMPORIZADORES"),
        QStringLiteral("BLOQUEO DEL ARMADO"),
        QStringLiteral("TEST"),
        QStringLiteral("PSTN"),
        QStringLiteral("EVENTOS"),
        QStringLiteral("CONFIGURACION DE RED"),
        QStringLiteral("EDICION DE TEXTO"),
        QStringLiteral("VECTORES DE PRIORIDAD"),
    };
    return captions;
}

// Collects the object names the tables refer to, each one once, without looking at a window.
QStringList MainWindowTextNames()
{
    QStringList names;
    for (const NamedText &t : kActionTexts)
        names << QString::fromLatin1(t.name);
    for (const NamedText &t : kMenuTexts)
        names << QString::fromLatin1(t.name);
    for (const SubPages &p : kSubPages)
        names << QString::fromLatin1(p.pageControl);
    for (const NamedText &t : kNamedSheets)
        names << QString::fromLatin1(t.name);
    for (const NamedText &t : kControlTexts)
        names << QString::fromLatin1(t.name);
    for (const GridTitle &t : kGridTitles)
        names << QString::fromLatin1(t.grid);
    // Added by hand because its titles come from RunTimeTitles and not from kGridTitles. DBGrid1,
    // the other grid there, is already in that table.
    names << QStringLiteral("DBGrid32");
    for (const RadioItems &r : kRadioItems)
        names << QString::fromLatin1(r.group);
    for (const ComboItems &c : kComboItems)
        names << QString::fromLatin1(c.combo);
    // These two names stand in constants outside the tables looped over for combo boxes.
    names << QString::fromLatin1(kEventTextList) << QString::fromLatin1(kTimersGrid);
    // A grid comes up once for each titled column, so DBGrid9 is in the list four times before
    // this. The first occurrence stays, which keeps the table order.
    names.removeDuplicates();
    return names;
}

// Has to run after the pages are built, because only widgets that exist at the time are found. It
// may run again, but each run writes the plain captions, so a " *" set by TabUpDateRequest is
// lost.
void SetMainWindowTexts(QWidget *form)
{
    if (!form) return;
    // 1. and 2. Menu entries and action captions.
    for (const NamedText &t : kActionTexts)
        for (QAction *a : form->findChildren<QAction *>(QString::fromLatin1(t.name)))
            a->setText(Text(t.text));
    for (const NamedText &t : kMenuTexts)
        for (QMenu *m : form->findChildren<QMenu *>(QString::fromLatin1(t.name)))
            m->setTitle(Text(t.text));

    // 3. Main page captions.
    if (auto *pages = form->findChild<QTabWidget *>(QStringLiteral("PageControl"))) {
        // The loop is bounded by both counts, so a page control with fewer tabs than captions
        // takes just the first ones.
        const QStringList &captions = MainPageCaptions();
        for (int i = 0; i < pages->count() && i < captions.size(); ++i)
            pages->setTabText(i, captions.at(i));
    }

    // 4. Sub-page captions.
    for (const SubPages &s : kSubPages) {
        auto *tabs = form->findChild<QTabWidget *>(QString::fromLatin1(s.pageControl));
        if (!tabs) continue;
        int i = 0;
        for (const char *caption : s.captions) {
            // Captions beyond the last tab are passed over, so a page control with fewer sub-pages
            // does no harm.
            if (i < tabs->count()) tabs->setTabText(i, Text(caption));
            ++i;
        }
    }
    // Found by the sheet and not by position, so these captions follow their sheet when tabs are
    // reordered.
    for (const NamedText &t : kNamedSheets)
        SetSheetCaption(form, QString::fromLatin1(t.name), Text(t.text));

    // 6. Group boxes, labels and check boxes.
    for (const NamedText &t : kControlTexts)
        SetCaption(form, QString::fromLatin1(t.name), Text(t.text));

    // 5. Grid column titles (columns the grid does not have are skipped).
    auto setTitle = [form](const QString &grid, int column, const QString &title) {
        // The upper bound is taken from each grid found, so grids of the same name may differ in
        // their number of columns.
        for (DBGrid *g : form->findChildren<DBGrid *>(grid))
            if (column >= 0 && column < g->columnDefCount()) g->setColumnTitle(column, title);
    };
    // The two title sources never name the same column, so neither overwrites the other.
    for (const GridTitle &t : kGridTitles)
        setTitle(QString::fromLatin1(t.grid), t.column, Text(t.title));
    // In these rows the name is the grid and the index is the column.
    for (const MainWindowText &t : RunTimeTitles())
        setTitle(t.name, t.index, t.text);

    // 7. Radio group items and the item shown first.
    for (const RadioItems &r : kRadioItems)
        SetRadioItems(form, r);

    // 8. Combo items (a data-bound combo then shows the record's text when it is one of them).
    for (const ComboItems &c : kComboItems)
        for (DBComboBox *combo : form->findChildren<DBComboBox *>(QString::fromLatin1(c.combo)))
            combo->setItems(c.list().items());

    // 10. The event texts by event id.
    if (QComboBox *events = EventTextList(form)) {
        // addItems appends, so without clearing a second run would list the texts twice and break
        // the match of item and event id. The current choice is lost with it.
        events->clear();
        events->addItems(EventTextItems());
    }

    // 11. The exclusion-period columns of the timers grid.
    for (DBGrid *timers : form->findChildren<DBGrid *>(QString::fromLatin1(kTimersGrid)))
        FitExclusionColumnWidths(*timers);
}

// Needs the final titles, since the widths are measured on them; a title changed later needs
// another call. A grid with fewer columns has only the existing ones fitted.
void FitExclusionColumnWidths(DBGrid &timers)
{
    // The width is the columns' design width: the grid spreads its spare width over its columns and
    // comes back to it when it narrows.
    for (int column = kFirstPeriodColumn; column <= kLastPeriodColumn && column < timers.columnDefCount();
         ++column) {
        // A title of 12 characters gives 48 pixels, and an empty title gives 0.
        const int width = kPixelsPerTitleCharacter * int(timers.columnTitle(column).size());
        timers.columnDef(column).minWidth = width;
        timers.setColumnWidth(column, width);
    }
    // Only a visible grid is spread at once; a hidden one keeps the widths just set until
    // RefitPageGrids goes over the window's grids.
    if (timers.isVisible()) FixDBGridColumnsWidth(&timers);
}
