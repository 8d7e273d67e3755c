// The main window's Spanish texts: the table in the code against the expected texts (copied as
// data; runs of blanks, trailing blanks and odd spellings are part of the texts), the texts, items
// and widths the fully built window shows for every control of the table that exists, and the rules
// that need a record or a locale of their own on a small form.
#include "ui/support/shell_fixtures.h"

#include "platform/localeinfo.h"
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"
#include "store/picklists.h"
#include "store/texttables.h"
#include "ui/catalogue/cataloguewindow.h"
#include "ui/dataaware/editors.h"
#include "ui/grid/grid.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/mainwindowtexts.h"
#include "ui/pages/page.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>

#include <optional>

namespace {

// Checks the main window's texts at three levels. The expected rows below, the store's lists and
// the date title become one set of keys, which is compared with the keys of MainWindowTextTable().
// Then the window is built over an opened installation and Shown() reads back what each control
// displays for a table entry. Last, SetMainWindowTexts() runs on a small form whose controls are
// bound to a data module, for the rules that depend on a record's value, on the date separator or
// on column widths. The locale separators are shared by the whole process, so a test that
// overrides them restores them before it ends.
struct Expected
{
    // Selects how the row is looked up and takes part in the key, so one control can have rows of
    // several kinds: DBRadioGroup4 has a caption row, two radio rows and a shown row.
    const char *kind;
    const char *name;
    // Position of the tab, column or item within the control, counted from 0; -1 where the control
    // has a single text. In a shown row it is the expected item index itself, and the text stays
    // empty.
    int index;
    const char *text;
};

// The order of the rows has no effect, and a row given twice counts once, as with the sheet
// TabSheet48, because the rows end up in a set. The radio rows are also counted per group to get
// the expected number of items, so a group needs one row for each of its items, numbered from 0.
const Expected kExpected[] = {
    // menu entries and actions
    {"item", "Anagrafica1", -1, "DATOS"},
    {"item", "Program1", -1, "Configuracion"},
    {"item", "GetAll", -1, "&Obtener todo"},
    {"item", "SendAll", -1, "&Enviar todo"},
    {"item", "GetTabs", -1, "&Obtener Tabs"},
    {"item", "SendTabs", -1, "&Enviar Tabs"},
    {"item", "Connetti1", -1, "Com"},
    {"item", "File1", -1, "File"},
    {"item", "Appearance1", -1, "Appearance"},
    {"item", "Action2", -1, ""},
    {"item", "Action3", -1, ""},
    {"item", "Action11", -1, "FILTRAR POR..."},
    {"item", "Action12", -1, "BORRAR FILTRO"},
    {"item", "Action13", -1, "Acualizar Eventos"},
    {"item", "Action14", -1, "Imprimir.."},
    {"item", "Action15", -1, "Configuracion de impresion..."},
    {"item", "Action16", -1, "Activar/Seleccion"},
    {"item", "Action19", -1, "Mostrar Logs"},
    {"item", "Action22", -1, "Guardar eventos en ur arhivo csv"},
    {"item", "Action9", -1, "Active"},
    {"item", "Action10", -1, "Inactive"},
    // main pages
    {"page", "PageControl", 0, "USUARIOS"},
    {"page", "PageControl", 1, "ZONAS"},
    {"page", "PageControl", 2, "SALIDAS"},
    {"page", "PageControl", 3, "PERIFERICOS"},
    {"page", "PageControl", 4, "TELEFONOS"},
    {"page", "PageControl", 5, "OTROS PARAMETROS"},
    {"page", "PageControl", 6, "PARTICIONES"},
    {"page", "PageControl", 7, "GRUPOS"},
    {"page", "PageControl", 8, "INALAMBRICO"},
    {"page", "PageControl", 9, "EVENTOS DEL SISTEMA"},
    {"page", "PageControl", 10, "CONTACT ID"},
    {"page", "PageControl", 11, "TEMPORIZADORES"},
    {"page", "PageControl", 12, "BLOQUEO DEL ARMADO"},
    {"page", "PageControl", 13, "TEST"},
    {"page", "PageControl", 14, "PSTN"},
    {"page", "PageControl", 15, "EVENTOS"},
    {"page", "PageControl", 16, "CONFIGURACION DE RED"},
    {"page", "PageControl", 17, "EDICION DE TEXTO"},
    {"page", "PageControl", 18, "VECTORES DE PRIORIDAD"},
    // sub-pages
    {"tab", "PageControl_parametri_vari", 0, "TAMPER"},
    {"tab", "PageControl_parametri_vari", 1, "SIRENA"},
    {"tab", "PageControl_parametri_vari", 2, "EN50131"},
    {"tab", "PageControl_parametri_vari", 3, "DIALER"},
    {"tab", "PageControl_parametri_vari", 4, "INALÁBRICO"},
    {"tab", "PageControl_parametri_vari", 5, "FECHA/HORA"},
    {"tab", "PageControl_Ingressi", 0, "DISPOSITIVOS"},
    {"tab", "PageControl_Ingressi", 1, "Mensajes"},
    {"tab", "PageControl_Ingressi", 2, "Funcion/Tipo"},
    {"tab", "PageControl_Ingressi", 3, "Telefonos"},
    {"tab", "PageControl_Uscite", 0, "Mensajes"},
    {"tab", "PageControl_Uscite", 1, "Funcion/Forma de trabajo"},
    {"tab", "PageControl_Uscite", 2, "Enlace Telefonos"},
    {"tab", "PageControl_Uscite", 3, "Asociacion"},
    {"tab", "PageControl_Periferiche", 0, "Expansion"},
    {"tab", "PageControl_Periferiche", 1, "Teclado/Tec RFID"},
    {"tab", "PageControl_FPT", 0, "PARÁMETROS LINEA TELEFONICA"},
    {"tab", "PageControl_FPT", 1, "EVENTOS CID"},
    {"tab", "PageControl_FPT", 2, "CODIGO 4+2"},
    {"tab", "PageControl_FPT", 3, "PARAMETROS DE RED"},
    {"tab", "PageControl_FPT", 4, "PARAMETROS DEL SISTEMA"},
    {"sheet", "TabSheet29", -1, "TELEFONOS"},
    {"sheet", "TabSheet30", -1, "PARAMETROS DE LLAMADA"},
    {"sheet", "TabSheet46", -1, "MANDOS"},
    {"sheet", "TabSheet47", -1, "SIRENA"},
    {"sheet", "TabSheet18", -1, "Teclado"},
    {"sheet", "TabSheet48", -1, "DISPOSITIVOS"},
    // group boxes, labels and check boxes
    {"caption", "GroupBox14", -1, "USUARIOS"},
    {"caption", "GroupBox66", -1, "CODIGO TECNICO"},
    {"caption", "DBRadioGroup1", -1, "LONGITUD DE CODIGO"},
    {"caption", "DBCheckBox126", -1, "SUPERVISION"},
    {"caption", "DBCheckBox124", -1, "SUPERVISION"},
    {"caption", "DBCheckBox128", -1, "SUPERVISION"},
    {"caption", "DBCheckBox130", -1, "SUPERVISION"},
    {"caption", "DBCheckBox138", -1, "SUPERVISION"},
    {"caption", "DBCheckBox139", -1, "SUPERVISION"},
    {"caption", "DBCheckBox141", -1, "SUPERVISION"},
    {"caption", "DBCheckBox127", -1, "TAMPER"},
    {"caption", "DBCheckBox125", -1, "TAMPER"},
    {"caption", "DBCheckBox129", -1, "TAMPER"},
    {"caption", "DBCheckBox131", -1, "TAMPER"},
    {"caption", "DBCheckBox140", -1, "TAMPER"},
    {"caption", "DBCheckBox142", -1, "TAMPER"},
    {"caption", "DBCheckBox104", -1, "MODO TEST"},
    {"caption", "DBCheckBox106", -1, "MODO TEST"},
    {"caption", "DBCheckBox111", -1, "MODO TEST"},
    {"caption", "DBCheckBox112", -1, "doble pulso"},
    {"caption", "DBCheckBox113", -1, "BUZZER"},
    {"caption", "DBRadioGroup16", -1, "SENSIBILIDAD"},
    {"caption", "DBRadioGroup17", -1, "SENSIBILIDAD"},
    {"caption", "GroupBox138", -1, "SENSIBILIDAD"},
    {"caption", "GroupBox71", -1, "CICLOS SWITCH"},
    {"caption", "GroupBox137", -1, "SENSIBILIDAD"},
    {"caption", "DBCheckBox105", -1, "LED"},
    {"caption", "DBCheckBox108", -1, "WAKEUP"},
    {"caption", "DBCheckBox109", -1, "WAKEUP"},
    {"sheet", "TabSheet48", -1, "DISPOSITIVOS"},
    {"caption", "GroupBox61", -1, "ENLACE USUARIOS"},
    {"caption", "GroupBox10", -1, "ENLACE ZONAS"},
    {"caption", "GroupBox73", -1, "SALIDAS"},
    {"caption", "GroupBox18", -1, "EXPANSION DE ZONAS"},
    {"caption", "GroupBox20", -1, "EXPANSIÓN DE SALIDAS"},
    {"caption", "GroupBox58", -1, "EXPANSIÓN INALÁMBRICA"},
    {"caption", "GroupBox19", -1, "TECLADOS"},
    {"caption", "GroupBox21", -1, "TECLADOS RFID"},
    {"caption", "GroupBox63", -1, "MODULO GSM"},
    {"caption", "GroupBox123", -1, "MODULO IP"},
    {"caption", "GroupBox67", -1, "RESET CODIGO DE LLAMADA"},
    {"sheet", "TabSheet29", -1, "TELEFONOS"},
    {"sheet", "TabSheet30", -1, "PARAMETROS DE LLAMADA"},
    {"caption", "GroupBox69", -1, "INTENTOS DE LLAMADA"},
    {"caption", "GroupBox107", -1, "TIEMPO ENTRE INTENTOS DE LLAMADA"},
    {"caption", "GroupBox109", -1, "REPETICIÓN MENSAJE"},
    {"caption", "GroupBox108", -1, "ESPERANDO RESPUESTA"},
    {"caption", "DBCheckBox21", -1, "Partición.1"},
    {"caption", "DBCheckBox22", -1, "Partición.2"},
    {"caption", "DBCheckBox23", -1, "Partición.3"},
    {"caption", "DBCheckBox24", -1, "Partición.4"},
    {"caption", "DBCheckBox25", -1, "Partición.5"},
    {"caption", "DBCheckBox26", -1, "Partición.6"},
    {"caption", "DBCheckBox27", -1, "Partición.7"},
    {"caption", "DBCheckBox28", -1, "Partición.8"},
    {"caption", "DBCheckBox29", -1, "Partición.1"},
    {"caption", "DBCheckBox30", -1, "Partición.2"},
    {"caption", "DBCheckBox31", -1, "Partición.3"},
    {"caption", "DBCheckBox32", -1, "Partición.4"},
    {"caption", "DBCheckBox33", -1, "Partición.5"},
    {"caption", "DBCheckBox41", -1, "Partición.6"},
    {"caption", "DBCheckBox48", -1, "Partición.7"},
    {"caption", "DBCheckBox49", -1, "Partición.8"},
    {"caption", "DBCheckBox114", -1, "Arming/Disarming Visual"},
    {"caption", "DBCheckBox115", -1, "Arming/Disarming Sonido"},
    {"caption", "DBCheckBox116", -1, "Memoria Alarma"},
    {"caption", "DBCheckBox117", -1, "Memoria Alarma"},
    {"caption", "GroupBox140", -1, "Activar"},
    {"caption", "GroupBox141", -1, "SIRENA CABLE"},
    {"caption", "GroupBox142", -1, "SIRENa INALAMBRICA"},
    {"caption", "GroupBox50", -1, "CICLOS DE AUTOEXCLUSION"},
    {"caption", "GroupBox37", -1, "SPEAKERPHONE"},
    {"caption", "GroupBox76", -1, "TAMPER  AP"},
    {"caption", "GroupBox9", -1, "MANTENIMIENTO "},
    {"caption", "GroupBox106", -1, "MOSTRAR ZONA"},
    {"caption", "GroupBox53", -1, "MOSTRAR ESTADO"},
    {"caption", "GroupBox11", -1, "RUIDO RADIO"},
    {"caption", "Label15", -1, "TAMPER SISTEMA"},
    {"caption", "Label8", -1, "HABILITADO"},
    {"caption", "Label20", -1, "TAMPER PERIFERICOS"},
    {"caption", "Label3", -1, "PAUSA DE SIRENA(Sec.)"},
    {"caption", "Label4", -1, "CICLOS DE SIRENA"},
    {"caption", "Label7", -1, "DURACIÓN SIRENA(Sec.)"},
    {"caption", "GroupBox126", -1, "SIRENA EN TECLADO"},
    {"caption", "GroupBox100", -1, "AUTOTEST (h)"},
    {"caption", "GroupBox99", -1, "NÚMERO RINGS"},
    {"caption", "GroupBox98", -1, "RETARDO ENTRE EVENTOS(Sec.)"},
    {"caption", "GroupBox86", -1, "HABILITAR RING"},
    {"caption", "GroupBox94", -1, "ACEPTAR LLAMADAS"},
    {"caption", "GroupBox101", -1, "TIEMPO FALLA VAC(min.)"},
    {"caption", "GroupBox68", -1, "ARMADO RAPIDO"},
    {"caption", "Label44", -1, "HORAS"},
    {"caption", "Label48", -1, "MINUTOS."},
    {"caption", "GroupBox1", -1, "INTERVALO"},
    {"caption", "Label45", -1, "DIAS"},
    {"caption", "Label46", -1, "HORAS"},
    {"caption", "Label47", -1, "MINUTOS"},
    {"caption", "DBCheckBox82", -1, "LEGAL HOURS"},
    {"caption", "GroupBox103", -1, "LOCAL"},
    {"caption", "GroupBox131", -1, "SQUAWK"},
    {"caption", "GroupBox133", -1, "REMOTO"},
    {"caption", "GroupBox136", -1, "RETARDO SQUAWK"},
    {"caption", "DBRadioGroup4", -1, "TIPO DE SEÑAL DE APRENDIZAJE"},
    {"caption", "GroupBox77", -1, "SATURACIÓN RADIO"},
    {"caption", "CheckBox1", -1, "Hora actual"},
    {"caption", "GroupBox43", -1, "PARTICIONES"},
    {"caption", "GroupBox44", -1, "ENLACE ZONAS"},
    {"caption", "GroupBox41", -1, "ZONAS"},
    {"caption", "GroupBox54", -1, "GRUPOS"},
    {"caption", "GroupBox60", -1, "PARTICIONES"},
    {"caption", "GroupBox38", -1, "ENLACE PARTICIONES"},
    {"caption", "DBCheckBox122", -1, "SUPERVISION"},
    {"caption", "DBCheckBox132", -1, "SUPERVISION"},
    {"caption", "DBCheckBox123", -1, "TAMPER"},
    {"caption", "DBCheckBox133", -1, "TAMPER"},
    {"caption", "DBCheckBox134", -1, "SONIDO TIEMPO DE SALIDA"},
    {"caption", "DBCheckBox135", -1, "SONIDO ZONA RETARDADA"},
    {"caption", "DBCheckBox136", -1, "SONIDO TECLADO"},
    {"caption", "DBCheckBox137", -1, "Rfid"},
    {"caption", "DBCheckBox100", -1, "PANICO SILENCIOSO"},
    {"caption", "DBCheckBox101", -1, "PANICO AUDIBLE"},
    {"caption", "GroupBox23", -1, "LED"},
    {"caption", "GroupBox24", -1, "LED"},
    {"caption", "GroupBox28", -1, "LED"},
    {"caption", "GroupBox30", -1, "LED"},
    {"caption", "GroupBox34", -1, "PARTICIONES"},
    {"caption", "GroupBox39", -1, "PARTICIONES"},
    {"caption", "GroupBox40", -1, "PARTICIONES"},
    {"caption", "GroupBox48", -1, "PARTICIONES"},
    {"sheet", "TabSheet46", -1, "MANDOS"},
    {"sheet", "TabSheet47", -1, "SIRENA"},
    {"sheet", "TabSheet18", -1, "Teclado"},
    {"caption", "GroupBox75", -1, "IP-DOMINIO/PUERTO"},
    {"caption", "GroupBox127", -1, "JQV LIFE TEST MONITOR"},
    {"caption", "GroupBox128", -1, "PHONE NUM. (SMS BACKUP)"},
    {"caption", "Label22", -1, "IP:"},
    {"caption", "Label23", -1, "PUERTO:"},
    {"caption", "Label24", -1, "IP:(Backup)"},
    {"caption", "Label25", -1, "PUERTO:(Backup)"},
    {"caption", "Label26", -1, "IP:"},
    {"caption", "Label27", -1, "PUERTO:"},
    {"caption", "Label28", -1, "ID:"},
    {"caption", "Label29", -1, "INTERVALO(Min.):"},
    {"caption", "Label30", -1, "TIEMPO DE SESION(Sec.):"},
    {"caption", "Label31", -1, "N°:"},
    {"caption", "GroupBox104", -1, "PARAMETROS DE LLAMADA"},
    {"caption", "GroupBox111", -1, "AMPLITUD DTMF EN GSM"},
    {"caption", "GroupBox113", -1, "MAX INTENTOS"},
    {"caption", "GroupBox114", -1, "RESTAURACIÓN ZONA"},
    {"caption", "GroupBox129", -1, "RESTAURACIÓN ZONA RETARDADA"},
    {"caption", "GroupBox49", -1, "CMS PARAMETERS"},
    {"caption", "Label32", -1, "ID PARTICION 1"},
    {"caption", "Label33", -1, "ID PARTICION 2"},
    {"caption", "Label34", -1, "ID PARTICION 3"},
    {"caption", "Label35", -1, "ID PARTICION 4"},
    {"caption", "Label36", -1, "ID PARTICION 5"},
    {"caption", "Label37", -1, "ID PARTICION 6"},
    {"caption", "Label38", -1, "ID PARTICION 7"},
    {"caption", "Label39", -1, "ID PARTICION 8"},
    {"caption", "GroupBox22", -1, "(USUARIOS)"},
    {"caption", "GroupBox16", -1, "(ZONAS)"},
    {"caption", "GroupBox25", -1, "(EVENTOS)"},
    {"caption", "GroupBox82", -1, "TEMPORIZADORES"},
    {"caption", "GroupBox83", -1, "DIAS"},
    {"caption", "GroupBox118", -1, "ALERTA TIEMPO"},
    {"caption", "GroupBox90", -1, "FECHA DE EXCLUSIÓN (DD/MM)"},
    {"caption", "GroupBox91", -1, "FALLA DE VAC"},
    {"caption", "GroupBox92", -1, "BATERÍA"},
    {"caption", "GroupBox93", -1, "TAMPER"},
    {"caption", "GroupBox95", -1, "TAMPER LINEA"},
    {"caption", "GroupBox96", -1, "TAMPER PERIFERICO"},
    {"caption", "GroupBox97", -1, "FALLA SEÑAL GSM"},
    {"caption", "GroupBox55", -1, "FALLA LINEA TELEFONICA"},
    {"caption", "GroupBox119", -1, "FALLA DE INTERCONEXION"},
    {"caption", "GroupBox102", -1, "ARMADO BLOQUEADO POR INACTIVIDAD INALÁMBRICA"},
    {"caption", "GroupBox45", -1, "LLAMAD DE VOZ"},
    {"caption", "GroupBox36", -1, "VERIFICA TONO DIAL"},
    {"caption", "GroupBox56", -1, "CONTROL DE LINEA"},
    {"caption", "GroupBox105", -1, "AMPLITUD DTMF EN PSTN"},
    {"caption", "GroupBox46", -1, "ADEMCO CALL"},
    {"caption", "GroupBox47", -1, "VERIFICAR RINGBACK"},
    {"caption", "GroupBox52", -1, "PAUSA RINGBACK"},
    {"caption", "GroupBox80", -1, "SKYP RESPUESTA MAQUINA"},
    {"caption", "Label43", -1, "Esperando marcación"},
    {"caption", "DBCheckBox50", -1, "HABILITAR SERVICIO CLOUD"},
    {"caption", "GroupBox120", -1, "IDENTIFICACIÓN"},
    {"caption", "GroupBox121", -1, "CONFIGURACION LAN"},
    {"caption", "GroupBox122", -1, "CLOUD"},
    {"caption", "GroupBox115", -1, "NOTIFICACION"},
    {"caption", "Label1", -1, "ID USUARIO"},
    {"caption", "Label5", -1, "CONTRASEÑA"},
    {"caption", "Label40", -1, "NOMBRE DEL SISTEMA"},
    {"caption", "Label6", -1, "Direccion IP"},
    {"caption", "Label9", -1, "Mascara de Red"},
    {"caption", "Label10", -1, "Gateway"},
    {"caption", "Label11", -1, "DNS1"},
    {"caption", "Label12", -1, "DNS2"},
    {"caption", "Label13", -1, "DOMINIO"},
    {"caption", "Label14", -1, "URL1"},
    {"caption", "Label16", -1, "URL2"},
    {"caption", "Label17", -1, "URL3"},
    {"caption", "DBCheckBox14", -1, "ARMADO"},
    {"caption", "DBCheckBox15", -1, "USUARIOS"},
    {"caption", "DBCheckBox18", -1, "ALARMAS"},
    {"caption", "GroupBox72", -1, "CONFIGURACION GPRS"},
    {"caption", "Label18", -1, "APN"},
    {"caption", "Label19", -1, "Nombre Usuario"},
    {"caption", "Label21", -1, "Contraseña"},
    {"caption", "Label49", -1, "NETWORK SETUP"},
    {"sheet", "TabSheet28", -1, "EDICION DE TEXTO"},
    {"caption", "GroupBox117", -1, "PRIORIDAD"},
    // grid column titles
    {"title", "DBGrid_Ingressi_Messaggi", 0, "ZONAS"},
    {"title", "DBGrid_Ingressi_Messaggi", 1, "MENSAJE 1"},
    {"title", "DBGrid_Ingressi_Messaggi", 2, "MENSAJE 2"},
    {"title", "DBGrid_Ingressi_Messaggi", 3, "MENSAJE 3"},
    {"title", "DBGrid_Ingressi_Messaggi", 4, "MENSAJE 4"},
    {"title", "DBGrid_Ingressi_Telefoni", 0, "ZONAS"},
    {"title", "DBGrid_Ingressi_Telefoni", 1, "TELEFONO 1"},
    {"title", "DBGrid_Ingressi_Telefoni", 2, "TELEFONO 2"},
    {"title", "DBGrid_Ingressi_Telefoni", 3, "TELEFONO 3"},
    {"title", "DBGrid_Ingressi_Telefoni", 4, "TELEFONO 4"},
    {"title", "DBGrid_Ingressi_Telefoni", 5, "TELEFONO 5"},
    {"title", "DBGrid_Ingressi_Telefoni", 6, "TELEFONO 6"},
    {"title", "DBGrid_Ingressi_Telefoni", 7, "TELEFONO 7"},
    {"title", "DBGrid_Ingressi_Telefoni", 8, "TELEFONO 8"},
    {"title", "DBGrid43", 1, "ETIQUETA"},
    {"title", "DBGrid16", 0, "SALIDAS"},
    {"title", "DBGrid16", 1, "MENSAJE 1"},
    {"title", "DBGrid16", 2, "MENSAJE 2"},
    {"title", "DBGrid16", 3, "MENSAJE 3"},
    {"title", "DBGrid16", 4, "MENSAJE 4"},
    {"title", "DBGrid27", 1, "SALIDAS"},
    {"title", "DBGrid27", 2, "FUNCIONES"},
    {"title", "DBGrid27", 3, "CONDICION DE OPERACION"},
    {"title", "DBGrid27", 4, "LONGITUD DE PULSO"},
    {"title", "DBGrid27", 5, "RETARDO DEL PULSO"},
    {"title", "DBGrid27", 6, "POLARIDAD"},
    {"title", "DBGrid27", 7, "AUTO RESET"},
    {"title", "DBGrid23", 1, "USUARIOS"},
    {"title", "DBGrid24", 1, "ENLACE USUARIOS"},
    {"title", "DBGrid19", 1, "ZONAS"},
    {"title", "DBGrid20", 1, "ENLACE ZONAS"},
    {"title", "DBGrid29", 1, "SALIDAS"},
    {"title", "DBGrid29", 2, "TELEFONO 1"},
    {"title", "DBGrid29", 3, "TELEFONO 2"},
    {"title", "DBGrid29", 4, "TELEFONO 3"},
    {"title", "DBGrid29", 5, "TELEFONO 4"},
    {"title", "DBGrid29", 6, "TELEFONO 5"},
    {"title", "DBGrid29", 7, "TELEFONO 6"},
    {"title", "DBGrid29", 8, "TELEFONO 7"},
    {"title", "DBGrid29", 9, "TELEFONO 8"},
    {"title", "DBGrid12", 1, "ETIQUETA"},
    {"title", "DBGrid12", 2, "HALIBITAR"},
    {"title", "DBGrid13", 1, "ETIQUETA"},
    {"title", "DBGrid13", 2, "HALIBITAR"},
    {"title", "DBGrid14", 1, "ETIQUETA"},
    {"title", "DBGrid14", 2, "HALIBITAR"},
    {"title", "DBGrid18", 1, "ETIQUETA"},
    {"title", "DBGrid18", 2, "HALIBITAR"},
    {"title", "DBGrid18", 3, "SONIDO TECLADO"},
    {"title", "DBGrid18", 4, "SONIDO ZONA RETARDADA"},
    {"title", "DBGrid18", 5, "SONIDO TIEMPO DE SALIDA"},
    {"title", "DBGrid18", 6, "CHIME"},
    {"title", "DBGrid18", 7, "T1"},
    {"title", "DBGrid18", 8, "T2"},
    {"title", "DBGrid17", 1, "ETIQUETA"},
    {"title", "DBGrid17", 2, "HALIBITAR"},
    {"title", "DBGrid17", 3, "SONIDO ZONA RETARDADA"},
    {"title", "DBGrid17", 4, "SONIDO TIEMPO DE SALIDA"},
    {"title", "DBGrid17", 5, "CHIME"},
    {"title", "DBGrid42", 1, "ETIQUETA"},
    {"title", "DBGrid42", 2, "HALIBITAR"},
    {"title", "DBGrid41", 1, "ETIQUETA"},
    {"title", "DBGrid41", 2, "HALIBITAR"},
    {"title", "DBGrid3", 0, "N°"},
    {"title", "DBGrid3", 1, "ETIQUETA"},
    {"title", "DBGrid3", 2, "Prefijo PSTN"},
    {"title", "DBGrid3", 3, "Prefijo GSM"},
    {"title", "DBGrid3", 4, "NUMEROS"},
    {"title", "DBGrid3", 5, "CONFIRMAR RESPUESTA"},
    {"title", "DBGrid3", 6, "ACCESO DIRECTO AL MENÚ"},
    {"title", "DBGrid3", 7, "BORRAR CACHE"},
    {"title", "DBGrid3", 8, "PROGRAMACIÓN TELEFONO."},
    {"title", "DBGrid4", 1, "MENSAJE"},
    {"title", "DBGrid4", 2, "TIEMPO DE SALIDA (Sec.)"},
    {"title", "DBGrid5", 1, "ENLACE ZONAS"},
    {"title", "DBGrid7", 1, "ZONAS"},
    {"title", "DBGrid25", 1, "MENSAJE"},
    {"title", "DBGrid22", 1, "PARTICIONES"},
    {"title", "DBGrid21", 1, "ETIQUETA"},
    {"title", "DBGrid9", 0, ""},
    {"title", "DBGrid9", 1, "NOMBRE"},
    {"title", "DBGrid9", 2, "TIPO"},
    {"title", "DBGrid9", 3, "CODIGO"},
    {"title", "DBGrid47", 0, ""},
    {"title", "DBGrid47", 1, "NOMBRE"},
    {"title", "DBGrid47", 2, "TIPO"},
    {"title", "DBGrid47", 3, "CODIGO"},
    {"title", "DBGrid48", 0, "ZONAS"},
    {"title", "DBGrid48", 1, "ETIQUETA"},
    {"title", "DBGrid48", 2, "NOMBRE"},
    {"title", "DBGrid48", 3, "TIPO"},
    {"title", "DBGrid48", 4, "CODIGO"},
    {"title", "DBGrid48", 5, "ENLACE ZONAS"},
    {"title", "DBGrid48", 6, "ENLACE ZONAS"},
    {"title", "DBGrid49", 0, "PARTICIONES"},
    {"title", "DBGrid49", 1, "SCENARIO#1"},
    {"title", "DBGrid49", 2, "SCENARIO#2"},
    {"title", "DBGrid49", 3, "SCENARIO#3"},
    {"title", "DBGrid49", 4, "SCENARIO#4"},
    {"title", "DBGrid8", 1, "NOMBRE"},
    {"title", "DBGrid8", 2, "TIPO"},
    {"title", "DBGrid8", 3, "CODIGO"},
    {"title", "DBGrid30", 1, "ETIQUETA"},
    {"title", "DBGrid30", 2, "Prefijo PSTN"},
    {"title", "DBGrid30", 3, "Prefijo GSM"},
    {"title", "DBGrid30", 4, "NUMERO"},
    {"title", "DBGrid30", 5, "CODIFY"},
    {"title", "DBGrid31", 1, "EVENTO"},
    {"title", "DBGrid31", 2, "CODIGO CID "},
    {"title", "DBGrid31", 3, "TELEFONO 1"},
    {"title", "DBGrid39", 1, "USUARIO"},
    {"title", "DBGrid39", 2, "ARMADO"},
    {"title", "DBGrid39", 3, "DESARMADO"},
    {"title", "DBGrid2", 1, "ZONA"},
    {"title", "DBGrid2", 2, "ALARMA"},
    {"title", "DBGrid2", 3, "RESTAURACIÓN"},
    {"title", "DBGrid2", 4, "BYPASS"},
    {"title", "DBGrid40", 1, "EVENTO"},
    {"title", "DBGrid40", 2, "CODIGO"},
    {"title", "DBGrid33", 0, "N°"},
    {"title", "DBGrid33", 1, "DIA"},
    {"title", "DBGrid34", 0, "N°"},
    {"title", "DBGrid34", 1, "TEMPORIZADOR"},
    {"title", "DBGrid34", 2, "HORA"},
    {"title", "DBGrid36", 0, "N°"},
    {"title", "DBGrid36", 1, "USUARIO"},
    {"title", "DBGrid36", 2, "ACCIÓN"},
    {"title", "DBGrid37", 0, "N°"},
    {"title", "DBGrid37", 1, "PARTICIONES"},
    {"title", "DBGrid37", 2, "ACCIÓN"},
    {"title", "DBGrid38", 0, "N°"},
    {"title", "DBGrid38", 1, "SALIDAS"},
    {"title", "DBGrid38", 2, "ACCIÓN"},
    {"title", "DBGrid35", 0, "N°"},
    {"title", "DBGrid35", 1, "Exclusion"},
    {"title", "DBGrid35", 2, "FECHA INICIO(DD/MM)"},
    {"title", "DBGrid35", 3, "FECHA FIN(DD/MM)"},
    {"title", "DBGrid6", 1, "NOMBRE DE USUARIOS"},
    {"title", "DBGrid6", 2, "CODIGO"},
    {"title", "DBGrid6", 3, "PRIVILEGIOS"},
    {"title", "DBGrid6", 4, "Partición.1"},
    {"title", "DBGrid6", 5, "Partición.2"},
    {"title", "DBGrid6", 6, "Partición.3"},
    {"title", "DBGrid6", 7, "Partición.4"},
    {"title", "DBGrid6", 8, "Grupo 1"},
    {"title", "DBGrid6", 9, "Grupo 2"},
    {"title", "DBGrid6", 10, "Grupo 3"},
    {"title", "DBGrid6", 11, "Grupo 4"},
    {"title", "DBGrid15", 0, "ZONAS"},
    {"title", "DBGrid15", 1, "ETIQUETA"},
    {"title", "DBGrid15", 2, "FUNCIONES"},
    {"title", "DBGrid15", 3, "TIPO"},
    {"title", "DBGrid15", 4, "TIEMPO ZONA"},
    {"title", "DBGrid15", 5, "PULSO ALARMA"},
    {"title", "DBGrid15", 6, "EXSCLUSION CYCLE"},
    {"title", "DBGrid15", 7, "POLARIDAD"},
    {"title", "DBGrid15", 8, "TEST"},
    {"title", "DBGrid15", 9, "BLOQUEO EXCLUSION"},
    {"title", "DBGrid15", 10, "AUTO EXCLUSION"},
    {"title", "DBGrid15", 11, "BUZZER"},
    {"title", "DBGrid15", 12, "REINCLUSION"},
    {"title", "DBGrid32", 1, "EVENTO"},
    {"title", "DBGrid32", 2, "TELEFONO 1"},
    {"title", "DBGrid32", 3, "TELEFONO 2"},
    {"title", "DBGrid32", 4, "TELEFONO 3"},
    {"title", "DBGrid32", 5, "TELEFONO 4"},
    {"title", "DBGrid32", 6, "TELEFONO 5"},
    {"title", "DBGrid32", 7, "TELEFONO 6"},
    {"title", "DBGrid32", 8, "TELEFONO 7"},
    {"title", "DBGrid32", 9, "TELEFONO 8"},
    {"title", "DBGrid1", 0, " "},
    {"title", "DBGrid1", 1, "N°"},
    {"title", "DBGrid1", 2, "TIPO DE EVENTO"},
    {"title", "DBGrid1", 3, "DESCRIPCIÓN DEL EVENTO"},
    {"title", "DBGrid1", 4, "OBJECTO"},
    {"title", "DBGrid1", 6, "LEIDO"},
    // radio group items, and the item shown until a record is ("shown": its index, no text)
    {"radio", "DBRadioGroup4", 0, "CUALQUIEN SEÑAL"},
    {"radio", "DBRadioGroup4", 1, "SOLO TECLA LEARN"},
    {"shown", "DBRadioGroup4", 0, ""},
    {"radio", "DBRadioGroup16", 0, "ALTA"},
    {"radio", "DBRadioGroup16", 1, "MEDIA"},
    {"radio", "DBRadioGroup16", 2, "BAJA"},
    {"shown", "DBRadioGroup16", 1, ""},
    {"radio", "DBRadioGroup17", 0, "ALTA"},
    {"radio", "DBRadioGroup17", 1, "MEDIA"},
    {"radio", "DBRadioGroup17", 2, "BAJA"},
    {"shown", "DBRadioGroup17", 1, ""},
    {"radio", "DBRadioGroup8", 0, "OFF"},
    {"radio", "DBRadioGroup8", 1, "ON"},
    {"radio", "DBRadioGroup8", 2, "ON/OFF"},
    {"radio", "DBRadioGroup8", 3, "--"},
    {"shown", "DBRadioGroup8", 1, ""},
    {"radio", "DBRadioGroup9", 0, "OFF"},
    {"radio", "DBRadioGroup9", 1, "ON"},
    {"radio", "DBRadioGroup9", 2, "ON/OFF"},
    {"radio", "DBRadioGroup9", 3, "--"},
    {"shown", "DBRadioGroup9", 1, ""},
    {"radio", "DBRadioGroup13", 0, "OFF"},
    {"radio", "DBRadioGroup13", 1, "ON"},
    {"radio", "DBRadioGroup13", 2, "ON/OFF"},
    {"radio", "DBRadioGroup13", 3, "--"},
    {"shown", "DBRadioGroup13", 1, ""},
    {"radio", "DBRadioGroup15", 0, "OFF"},
    {"radio", "DBRadioGroup15", 1, "ON"},
    {"radio", "DBRadioGroup15", 2, "ON/OFF"},
    {"radio", "DBRadioGroup15", 3, "--"},
    {"shown", "DBRadioGroup15", 1, ""},
    {"radio", "DBRadioGroup10", 0, "OFF"},
    {"radio", "DBRadioGroup10", 1, "ON"},
    {"radio", "DBRadioGroup10", 2, "ON/OFF"},
    {"shown", "DBRadioGroup10", 1, ""},
    {"radio", "DBRadioGroup11", 0, "OFF"},
    {"radio", "DBRadioGroup11", 1, "ON"},
    {"radio", "DBRadioGroup11", 2, "ON/OFF"},
    {"shown", "DBRadioGroup11", 1, ""},
    {"radio", "DBRadioGroup12", 0, "OFF"},
    {"radio", "DBRadioGroup12", 1, "ON"},
    {"radio", "DBRadioGroup12", 2, "ON/OFF"},
    {"shown", "DBRadioGroup12", 1, ""},
    {"radio", "DBRadioGroup14", 0, "OFF"},
    {"radio", "DBRadioGroup14", 1, "ON"},
    {"radio", "DBRadioGroup14", 2, "ON/OFF"},
    {"shown", "DBRadioGroup14", 1, ""},
    {"radio", "DBRadioGroup3", 0, "NINGUNO"},
    {"radio", "DBRadioGroup3", 1, "PSTN"},
    {"radio", "DBRadioGroup3", 2, "GSM"},
    {"radio", "DBRadioGroup3", 3, "2G/3G"},
    {"radio", "DBRadioGroup3", 4, "LAN"},
    {"shown", "DBRadioGroup3", 1, ""},
    {"radio", "DBRadioGroup5", 0, "NINGUNO"},
    {"radio", "DBRadioGroup5", 1, "PSTN"},
    {"radio", "DBRadioGroup5", 2, "GSM"},
    {"radio", "DBRadioGroup5", 3, "2G/3G"},
    {"radio", "DBRadioGroup5", 4, "LAN"},
    {"shown", "DBRadioGroup5", 0, ""},
    {"radio", "DBRadioGroup6", 0, "NINGUNO"},
    {"radio", "DBRadioGroup6", 1, "PSTN"},
    {"radio", "DBRadioGroup6", 2, "GSM"},
    {"radio", "DBRadioGroup6", 3, "2G/3G"},
    {"radio", "DBRadioGroup6", 4, "LAN"},
    {"shown", "DBRadioGroup6", 0, ""},
    {"radio", "DBRadioGroup7", 0, "NINGUNO"},
    {"radio", "DBRadioGroup7", 1, "PSTN"},
    {"radio", "DBRadioGroup7", 2, "GSM"},
    {"radio", "DBRadioGroup7", 3, "2G/3G"},
    {"radio", "DBRadioGroup7", 4, "LAN"},
    {"shown", "DBRadioGroup7", 0, ""},
};

// Combos whose items are one of the store's lists (the lists' own texts are checked with the store).
struct ExpectedList
{
    // Object name of the combo. It becomes the name part of the key, and each position in the list
    // becomes the index part.
    const char *combo;
    // The full list in display order. Its size is also the exact item count expected of the combo
    // in the built window.
    QStringList items;
};

// Takes the items from the store at each call instead of repeating their texts here, so a changed
// store list changes the expectation with it. What is checked is which list a combo gets and in
// which order.
std::vector<ExpectedList> ExpectedLists()
{
    // The last row is a window onto a longer list: mid(3, 128) skips three entries, so item n is
    // entry n + 3. Item 0 is entry 3, item 1 is entry 4 and item 127 is entry 130.
    return {
        {"DBComboBox_Ingressi_Funz_Tipo", ZoneFunctionList().items()},
        {"DBComboBox4", DialerModeTexts().items()},
        {"DBComboBox8", DialerModeTexts().items()},
        {"DBComboBox18", LineTamperTypeTexts().items()},
        // item n: the text of event id n
        {"ComboBox1", LogEventTexts().items().mid(3, 128)},
    };
}

// Turns an entry into one string that serves both as its identity in the sets and as the text of a
// failure message. All four parts count, so a right text at a wrong index is a difference.
QString Key(const QString &kind, const QString &name, int index, const QString &text)
{
    // Gives for instance: title DBGrid3[1] "ETIQUETA". The quotes make trailing blanks visible, as
    // in "MANTENIMIENTO ". The text goes in last, so a percent sign followed by a digit inside it
    // could not be taken for a place marker by a later arg().
    return QStringLiteral("%1 %2[%3] \"%4\"").arg(kind, name).arg(index).arg(text);
}

// The date column's title joins the locale's date separator.
QString DateTitle()
{
    // Reads the separator at the moment of the call: with "/" the result is FECHA/HORA, with "."
    // it is FECHA.HORA. The result is therefore only comparable with a table read under the same
    // separator.
    return QStringLiteral("FECHA") + GetDateSeparator() + QStringLiteral("HORA");
}

// Builds the expected side of the comparison from three sources: the fixed rows, the one title
// that depends on the locale, and one combo key per item of each store list.
QSet<QString> ExpectedKeys()
{
    QSet<QString> keys;
    // The text must be decoded as UTF-8; read as Latin-1, each accented letter would become two
    // characters and its key would match nothing.
    for (const Expected &e : kExpected)
        keys.insert(
            Key(QString::fromUtf8(e.kind), QString::fromUtf8(e.name), e.index, QString::fromUtf8(e.text)));
    // Column 5 of DBGrid1 has no row in kExpected, where the titles go from index 4 to 6, because
    // its text is not a constant.
    keys.insert(Key(QStringLiteral("title"), QStringLiteral("DBGrid1"), 5, DateTitle()));
    for (const ExpectedList &l : ExpectedLists())
        for (int i = 0; i < l.items.size(); ++i)
            keys.insert(Key(QStringLiteral("combo"), QString::fromLatin1(l.combo), i, l.items.at(i)));
    return keys;
}

// A QSet has no defined iteration order, so the keys are sorted to give a failure message that
// reads the same from run to run and groups the entries by kind and then by name.
QStringList Sorted(const QSet<QString> &set)
{
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

// What the built window shows for one entry; nullopt when the control does not exist.
std::optional<QString> Shown(QWidget *form, const MainWindowText &t)
{
    // A menu entry that opens a submenu is a QMenu, whose text is its title; a plain entry is a
    // QAction. The table does not tell the two apart, so both are tried under the same name.
    if (t.kind == QLatin1String("item")) {
        if (auto *m = form->findChild<QMenu *>(t.name)) return m->title();
        if (auto *a = form->findChild<QAction *>(t.name)) return a->text();
        return std::nullopt;
    }
    // Both kinds name the tab widget and give a tab position, for the main pages and for the
    // sub-pages alike. A position beyond the last tab counts as a control that does not exist, not
    // as a wrong text.
    if (t.kind == QLatin1String("page") || t.kind == QLatin1String("tab")) {
        auto *tabs = form->findChild<QTabWidget *>(t.name);
        if (!tabs || t.index >= tabs->count()) return std::nullopt;
        return tabs->tabText(t.index);
    }
    // Here the name is that of the sheet, not of the tab widget, so the position has to be found
    // from the sheet itself.
    if (t.kind == QLatin1String("sheet")) {
        QWidget *sheet = form->findChild<QWidget *>(t.name);
        if (!sheet) return std::nullopt;
        // QTabWidget keeps its pages inside an internal stacked widget, so the sheet's direct
        // parent is not the tab widget and the chain of parents has to be climbed. The nearest tab
        // widget wins, which matters where a page control is nested in a page of another one.
        for (QWidget *p = sheet->parentWidget(); p; p = p->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(p)) return tabs->tabText(tabs->indexOf(sheet));
        return std::nullopt;
    }
    if (t.kind == QLatin1String("radio")) {
        auto *group = form->findChild<DBRadioGroup *>(t.name);
        if (!group) return std::nullopt;
        // Unlike a tab position, an index past the end is reported: the group exists, so a short
        // item list is an error. "(no item)" differs from the table's text and therefore shows up
        // among the wrong ones.
        return t.index < group->items().size() ? group->items().at(t.index) : QStringLiteral("(no item)");
    }
    // The item shown first gives way to the record's value once a record is shown: checked apart.
    if (t.kind == QLatin1String("shown")) return std::nullopt;
    if (t.kind == QLatin1String("combo")) {
        // The search starts at the main page control and not at the form, so a combo with the same
        // name elsewhere in the window cannot be taken for the one on the pages.
        QWidget *pages = form->findChild<QWidget *>(QStringLiteral("PageControl"));
        auto *combo = pages ? pages->findChild<QComboBox *>(t.name) : nullptr;
        if (!combo) return std::nullopt;
        return t.index < combo->count() ? combo->itemText(t.index) : QStringLiteral("(no item)");
    }
    if (t.kind == QLatin1String("title")) {
        auto *grid = form->findChild<DBGrid *>(t.name);
        // A grid with fewer columns than the index is treated as not having that title. This check
        // also has to come before columnDef() and columnTitle() are called with the index.
        if (!grid || t.index >= grid->columnDefCount()) return std::nullopt;
        // A title computed at run time (a phone's or a partition's name) replaces the table's.
        if (grid->columnDef(t.index).dynamicTitle) return std::nullopt;
        return grid->columnTitle(t.index);
    }
    // The remaining case is the caption. The table does not say what class the control has, so the
    // name is looked up as a plain widget and its class decides which text is read.
    QWidget *w = form->findChild<QWidget *>(t.name);
    if (!w) return std::nullopt;
    if (auto *g = qobject_cast<QGroupBox *>(w)) return g->title();
    if (auto *l = qobject_cast<QLabel *>(w)) return l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(w)) return b->text();
    // For widgets of other classes that declare a title property. It is asked for first because
    // property() with an unknown name gives an invalid value, which would turn into an empty text
    // and be reported as wrong instead of being skipped.
    if (w->metaObject()->indexOfProperty("title") >= 0) return w->property("title").toString();
    return std::nullopt;
}

// For the tests that need the whole program with its main window. The two tests differ only in
// what they do with the window that OpenWindow() returns.
class MainWindowTextsTest : public ProgramTest
{
  protected:
    // The main window over a new installation opened from the catalogue.
    TForm6 *OpenWindow()
    {
        // The catalogue is written and the settings are pointed to it before the login, so the
        // catalogue window that is used next works on this test's own file and not on one left by
        // something else.
        PointSettingsTo(WriteCatalogue(QDir(directory).filePath(QStringLiteral("texts.cds")), 1));
        LoggedIn();
        auto *ok = Program().CatalogueWindow()->findChild<QPushButton *>(QStringLiteral("Button_Ok"));
        // Returns null instead of asserting, since a fatal gtest assertion can only be used in a
        // function returning void. Each caller asserts on the result before using it.
        if (!ok) return nullptr;
        ok->click();
        // The click is followed by Settle() before the main window is asked for, so that the work
        // started by the click is done by then. The window belongs to the program; the tests do
        // not delete it.
        Settle();
        return Program().MainWindow();
    }
};

} // namespace

// Compares the two sets in both directions, since either difference alone would let something
// through: the first finds texts that were lost, the second finds texts that were added. A text
// that was altered appears in both messages, once with its expected form and once with the form in
// the table.
TEST(MainWindowTextTable, HoldsExactlyTheExpectedTexts)
{
    QSet<QString> inCode;
    for (const MainWindowText &t : MainWindowTextTable())
        inCode.insert(Key(t.kind, t.name, t.index, t.text));
    const QSet<QString> expected = ExpectedKeys();
    EXPECT_TRUE((expected - inCode).isEmpty())
        << "expected but not in the table:\n  " << Sorted(expected - inCode).join("\n  ").toStdString();
    EXPECT_TRUE((inCode - expected).isEmpty())
        << "in the table but not expected:\n  " << Sorted(inCode - expected).join("\n  ").toStdString();
}

// Shows that the table picks up the separator in force when it is asked for, and does not keep a
// title joined earlier.
TEST(MainWindowTextTable, EventLogDateTitleJoinsTheDateSeparator)
{
    // Both separators are saved because the override sets the two together; the time separator is
    // passed back unchanged.
    const QString time = GetTimeSeparator(), date = GetDateSeparator();
    OverrideLocaleSeparators(time, QStringLiteral("."));
    // Without this flag the test would pass with nothing checked if the row for column 5
    // disappeared from the table.
    bool found = false;
    for (const MainWindowText &t : MainWindowTextTable()) {
        if (t.name == QLatin1String("DBGrid1") && t.index == 5) {
            // EXPECT and not ASSERT: a failure must not leave the function before the separators
            // are restored below, or later tests in the process would run with "." as the date
            // separator.
            EXPECT_EQ(t.text, QStringLiteral("FECHA.HORA"));
            found = true;
        }
    }
    OverrideLocaleSeparators(time, date);
    EXPECT_TRUE(found);
}

// Goes through the table entry by entry and collects the differences, so one run reports every
// wrong text and not just the first. The checks after the loop cover what the entries cannot:
// surplus items, the alignment of the event list and the column widths.
TEST_F(MainWindowTextsTest, TheBuiltWindowShowsTheTableTexts)
{
    TForm6 *form = OpenWindow();
    ASSERT_NE(form, nullptr);

    QStringList wrong;
    // Counts the entries that were really compared. As entries without a control are skipped, a
    // window in which nothing is found would otherwise pass.
    int checked = 0;
    for (const MainWindowText &t : MainWindowTextTable()) {
        const std::optional<QString> shown = Shown(form, t);
        if (!shown) continue; // not built yet: the names test keeps the list of those
        ++checked;
        // Exact comparison, blanks and ampersands included. The message gives the key, which holds
        // the expected text, followed by the text on display.
        if (*shown != t.text)
            wrong << QStringLiteral("%1 shows \"%2\"").arg(Key(t.kind, t.name, t.index, t.text), *shown);
    }
    // A lower bound and not the exact number, so that it does not have to follow each control
    // added; it only has to rule out a run that skipped nearly everything.
    EXPECT_GT(checked, 200);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join("\n  ").toStdString();

    // No item beyond the table's: every list and radio group holds exactly its items.
    for (const ExpectedList &l : ExpectedLists()) {
        // Shown() only asks for the indexes in the table, so an extra item at the end of a combo
        // is visible in the count alone. Combos that do not exist are passed over, as above.
        if (auto *combo = form->findChild<QComboBox *>(QString::fromLatin1(l.combo))) {
            EXPECT_EQ(combo->count(), l.items.size()) << l.combo;
        }
    }
    // Expected number of items per group, derived from the rows: DBRadioGroup4 gets 2 and
    // DBRadioGroup3 gets 5. The shown rows have a kind of their own and are not counted.
    QMap<QString, int> radioItems;
    for (const Expected &e : kExpected)
        if (QLatin1String(e.kind) == QLatin1String("radio")) ++radioItems[QString::fromLatin1(e.name)];
    for (auto it = radioItems.cbegin(); it != radioItems.cend(); ++it) {
        if (auto *group = form->findChild<DBRadioGroup *>(it.key())) {
            EXPECT_EQ(group->items().size(), it.value()) << it.key().toStdString();
        }
    }

    // The event texts by event id.
    auto *events = form->findChild<QWidget *>(QStringLiteral("PageControl"))
                       ->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    ASSERT_NE(events, nullptr);
    // Fatal, so that the texts below are only read from a list of the right length; a wrong length
    // would make their positions meaningless.
    ASSERT_EQ(events->count(), 128);
    // These three literals fix the alignment of the list. The comparison above takes its
    // expectation from the store's own list, so an entry inserted near the start of that list
    // would shift both sides alike and go unnoticed. Event id 0 has no text, hence the empty first
    // item.
    EXPECT_EQ(events->itemText(0), QString());
    EXPECT_EQ(events->itemText(1), QStringLiteral("Armado"));
    EXPECT_EQ(events->itemText(127), QStringLiteral("GSM Data network recovery:"));

    // The timers grid's exclusion-period columns: 4 pixels per character of their titles, the design
    // width that the grid's spreading rule widens.
    if (auto *timers = form->findChild<DBGrid *>(QStringLiteral("DBGrid34"))) {
        // The loop reads columns 3 to 10, so at least eleven have to exist before columnDef() is
        // called on them.
        ASSERT_GE(timers->columnDefCount(), 11);
        for (int column = 3; column <= 10; ++column) {
            // The expectation uses the title the grid has now, because these eight titles have no
            // rows in the table. A title of 8 characters gives 4 * 8 = 32 pixels.
            const int width = 4 * int(timers->columnTitle(column).size());
            // The design width is kept as the column's minimum and must match exactly. The actual
            // width may be larger, as the grid spreads spare room over its columns, so it is only
            // checked from below.
            EXPECT_EQ(timers->columnDef(column).minWidth, width) << column;
            EXPECT_GE(timers->columnWidth(column), width) << column;
        }
    }
}

// A picture of every page and every sub-page with its texts, for a person to look at.
TEST_F(MainWindowTextsTest, ScreenshotOfEveryPage)
{
    // The only checks here are that each picture can be saved and that there are enough of them;
    // whether the texts fit and look right is left to the eye.
    TForm6 *form = OpenWindow();
    ASSERT_NE(form, nullptr);
    QTabWidget *pages = form->PageControl();
    int saved = 0;
    for (int page = 0; page < pages->count(); ++page) {
        // A hidden tab is not something the user can reach, so it gets no picture. The same rule
        // holds for the sub-pages further down.
        if (!pages->isTabVisible(page)) continue;
        // The page must be the current one before a picture of the form is taken, as a tab widget
        // shows only its current page.
        pages->setCurrentIndex(page);
        // The page number is padded to two digits, so the files sort in page order: page 3 gives
        // texts_03, and its sub-page 1 gives texts_03_1.
        const QString name = QStringLiteral("texts_%1").arg(page, 2, 10, QLatin1Char('0'));
        // The nested page controls the pages place on this page, each sub-page in turn.
        QList<QTabWidget *> nested;
        // Each page entry can describe sub-sheets for several main pages, so all entries are
        // searched for those placed on this page. The lookup by name may give null, and such a
        // control is left out.
        for (const PageEntry &entry : MainWindowPages())
            for (const SubSheets &spec : entry.subSheets)
                if (spec.page == page)
                    if (QTabWidget *t = form->NestedPageControl(spec.pageControl)) nested << t;
        // Tells whether at least one sub-page was saved. A page whose nested controls have no
        // visible tab must still get its own picture.
        bool any = false;
        for (QTabWidget *t : nested) {
            for (int sub = 0; sub < t->count(); ++sub) {
                if (!t->isTabVisible(sub)) continue;
                // Changes the sub-page within the page already selected; the picture is of the
                // whole form, so the outer tab and the inner one are both seen.
                t->setCurrentIndex(sub);
                EXPECT_TRUE(SaveScreenshot(form, name + QStringLiteral("_%1").arg(sub), QSize(1078, 710)))
                    << t->objectName().toStdString() << " " << sub;
                ++saved;
                any = true;
            }
        }
        // A page without visible sub-pages gets a single picture, without the sub-page suffix in
        // its name. For the others this picture would only repeat the last sub-page.
        if (!any) {
            EXPECT_TRUE(SaveScreenshot(form, name, QSize(1078, 710))) << page;
            ++saved;
        }
    }
    // Guards against a run in which most tabs are hidden or the page loop ends early, which would
    // otherwise succeed with hardly a picture.
    EXPECT_GE(saved, 18);
}

namespace {

// A form with the controls the texts reach beyond captions, without the rest of the main window.
class TextsOnAFormTest : public ::testing::Test
{
  protected:
    // Prepares the data module first and then an empty page. The factory defaults are handed over
    // before AddDataSet() so that they are in place when the data of an LT560 panel is added. The
    // tests then add only the controls they need.
    void SetUp() override
    {
        // The directory is asserted first because the factory defaults are constructed on its
        // path.
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<FactoryDefaults>(dir.path());
        dm.setFactoryDefaults(defaults.get());
        dm.AddDataSet(PanelModelLT560);
        pages = new QTabWidget(&form);
        // The same name as the main page control of the window, since controls of the pages are
        // looked for by their object names below it.
        pages->setObjectName(QStringLiteral("PageControl"));
        sheet = new QWidget;
        // addTab() takes the sheet over, so it is deleted together with the form, as is every
        // control created on it. The tab starts without a text.
        pages->addTab(sheet, QString());
    }

    // Creates a control of the given class on the sheet under the name by which the texts find it.
    // The class needs a constructor that takes the parent widget. The sheet owns the result, so
    // the caller keeps the pointer only for its checks.
    template <class W> W *Add(const char *name)
    {
        auto *w = new W(sheet);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }

    // Makes a grid without data whose columns can be told apart by their titles. The titles matter
    // to the test of the widths, which are computed from their length.
    DBGrid *Grid(const char *name, const QStringList &titles)
    {
        auto *g = Add<DBGrid>(name);
        std::vector<GridColumn> columns;
        // Each column starts at 50 pixels, a width that none of the fitted titles in these tests
        // produces, so a column left alone can be told from a fitted one.
        for (const QString &t : titles)
            columns.push_back(GridColumn{.fieldName = t, .title = t, .width = 50});
        g->setColumns(std::move(columns));
        return g;
    }

    // The order of these members matters, since they are destroyed from last to first: the form
    // with its bound controls goes before the data module, the data module before the factory
    // defaults it holds a pointer to, and those before the directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<FactoryDefaults> defaults;
    TDM dm;
    QWidget form;
    // These two only point into the tree of the form, which owns both widgets.
    QTabWidget *pages = nullptr;
    QWidget *sheet = nullptr;
};

} // namespace

TEST_F(TextsOnAFormTest, RadioGroupsShowTheirFirstItemOnlyUntilARecordIsShown)
{
    // Groups without a data source, each with the index from its shown row. They have no record to
    // follow, so the index from the table has to remain.
    std::vector<std::pair<DBRadioGroup *, int>> unbound;
    for (const Expected &e : kExpected)
        if (QLatin1String(e.kind) == QLatin1String("shown") &&
            QLatin1String(e.name) != QLatin1String("DBRadioGroup6"))
            unbound.emplace_back(Add<DBRadioGroup>(e.name), e.index);
    // Fifteen groups have a shown row and DBRadioGroup6 is kept apart for the bound case, which
    // leaves 14. The index is not always 0: DBRadioGroup4, 5 and 7 show item 0, the other eleven
    // show item 1.
    ASSERT_EQ(unbound.size(), 14u);
    auto *bound = Add<DBRadioGroup>("DBRadioGroup6");
    // The group is bound before it has any items, so the record's value is there first and has to
    // be matched with the items once the texts are set.
    bound->setDataSource(&dm.DataSource_Tarnovelle);
    bound->setDataField(QStringLiteral("_Net_Priority3"));
    dm.CDSet_Tarnovelle.edit();
    // The value 4 is the last item, LAN, and differs from the 0 in this group's shown row. The
    // result therefore tells whether the record or the table decided.
    dm.CDSet_Tarnovelle.fieldByName(QStringLiteral("_Net_Priority3")).setValue(4);
    dm.CDSet_Tarnovelle.post();

    // The one call under test: it fills in the items and chooses the one to show, for bound and
    // unbound groups alike.
    SetMainWindowTexts(&form);
    for (const auto &[group, shown] : unbound)
        EXPECT_EQ(group->itemIndex(), shown) << group->objectName().toStdString();
    EXPECT_EQ(bound->items(), (QStringList{"NINGUNO", "PSTN", "GSM", "2G/3G", "LAN"}));
    // The record wins over the table's initial item: still 4 after the texts were set, not 0.
    EXPECT_EQ(bound->itemIndex(), 4);
    // Item i stores i.
    bound->findChildren<QRadioButton *>().at(2)->click();
    // The other direction, from control to record: clicking the third button, GSM, at index 2 puts
    // 2 in the field in place of 4. The number stored is the item's position, so changing the
    // order of the items would change the meaning of stored records.
    EXPECT_EQ(dm.CDSet_Tarnovelle.fieldByName(QStringLiteral("_Net_Priority3")).asInteger(), 2);
}

TEST_F(TextsOnAFormTest, TheLineTamperComboShowsTheRecordsTextOnlyWhenItIsAnItem)
{
    // One content of the field and the combo index it must lead to. This field holds the text
    // itself, not a position as the radio groups do, so showing it means finding it among the
    // items.
    struct Case
    {
        QVariant value;
        int shown;
    };
    // Covers two texts from the list, one that is not in it and a field without a value. Item 1
    // comes before item 0, so a combo that simply fell back to its first item would fail at once.
    // The last two cases must leave nothing selected, which is index -1.
    const Case cases[] = {
        {LineTamperTypeTexts().at(1), 1},
        {LineTamperTypeTexts().at(0), 0},
        {QStringLiteral("Abierto a medias"), -1},
        {QVariant(), -1},
    };
    for (const Case &c : cases) {
        // The value is posted before the combo exists, so the combo meets a finished record, as it
        // does when an installation is opened.
        dm.CDSet_ParVari.edit();
        dm.CDSet_ParVari.fieldByName(QStringLiteral("_TipoTamperLinea")).setValue(c.value);
        dm.CDSet_ParVari.post();
        // A fresh form for each case, so that no selection carries over from the one before. It is
        // destroyed at the end of the round together with its combo, while the data module lives
        // on in the fixture.
        QWidget local;
        auto *tabs = new QTabWidget(&local);
        tabs->setObjectName(QStringLiteral("PageControl"));
        auto *combo = new DBComboBox(tabs);
        combo->setObjectName(QStringLiteral("DBComboBox18"));
        // The binding precedes the texts, so the combo is bound while its list is still empty. The
        // right selection can only appear if it is worked out again from the record after the
        // items are filled in.
        combo->setDataSource(&dm.DataSource_ParVari);
        combo->setDataField(QStringLiteral("_TipoTamperLinea"));
        SetMainWindowTexts(&local);
        // Checked in every case: an unknown text in the record must not be added to the list as an
        // item of its own.
        EXPECT_EQ(combo->items(), LineTamperTypeTexts().items());
        EXPECT_EQ(combo->currentIndex(), c.shown) << c.value.toString().toStdString();
    }
}

TEST_F(TextsOnAFormTest, EventListDateTitleAndTimerPeriodWidths)
{
    auto *events = Add<QComboBox>("ComboBox1");
    // Two items to be replaced. If the texts were appended instead, the count below would be 130
    // and not 128.
    events->addItems({"x", "y"});
    QStringList logTitles;
    for (int i = 0; i < 7; ++i)
        logTitles << QStringLiteral("c%1").arg(i);
    // Seven columns, so the date column at index 5 exists and is not the last one.
    DBGrid *log = Grid("DBGrid1", logTitles);
    // Columns 0 to 2 are ordinary ones and the eight periods follow as columns 3 to 10, the same
    // arrangement as in the built window.
    QStringList timerTitles{"a", "b", "c"};
    for (int k = 1; k <= 8; ++k)
        timerTitles << QStringLiteral("PERIODO%1").arg(k);
    // Replaces PERIODO3 by a title of another length, so the widths cannot all come out alike and
    // the dependence on each title is visible.
    timerTitles[5] = QStringLiteral("VACACIONES DE VERANO");
    DBGrid *timers = Grid("DBGrid34", timerTitles);

    const QString time = GetTimeSeparator(), date = GetDateSeparator();
    // The separator is only overridden around the call that sets the texts. The title is still
    // FECHA.HORA after the restore, so it is joined when it is set and not each time it is read.
    OverrideLocaleSeparators(time, QStringLiteral("."));
    SetMainWindowTexts(&form);
    OverrideLocaleSeparators(time, date);

    EXPECT_EQ(log->columnTitle(5), QStringLiteral("FECHA.HORA"));
    EXPECT_EQ(events->count(), 128);
    EXPECT_EQ(events->itemText(1), QStringLiteral("Armado"));
    EXPECT_EQ(events->itemText(127), QStringLiteral("GSM Data network recovery:"));

    EXPECT_EQ(timers->columnTitle(2), QStringLiteral("HORA"));
    // Column 2 gets the title HORA but keeps its 50 pixels. If the rule reached this column too,
    // it would be 4 * 4 = 16.
    EXPECT_EQ(timers->columnWidth(2), 50);
    // PERIODO1 has 8 characters, so 4 * 8 = 32; VACACIONES DE VERANO has 20, spaces included, so
    // 80. Columns 3 and 10 are the two ends of the range, which shows that both belong to it.
    EXPECT_EQ(timers->columnWidth(3), 32);
    EXPECT_EQ(timers->columnWidth(5), 80);
    EXPECT_EQ(timers->columnWidth(10), 32);
    // The timers page retitles a column from its period's name, then fits the widths again.
    timers->setColumnTitle(4, QStringLiteral("NAVIDAD"));
    // Has to be called after the retitling, as it computes from the titles in place at that
    // moment.
    FitExclusionColumnWidths(*timers);
    // NAVIDAD has 7 characters, so 4 * 7 = 28, less than the 32 of the title before it. The column
    // can shrink, and for that its minimum has to come down as well.
    EXPECT_EQ(timers->columnWidth(4), 28);
    EXPECT_EQ(timers->columnDef(4).minWidth, 28);
    // Fitting again changes nothing for a column whose title stayed the same, so the call can be
    // repeated after each retitling.
    EXPECT_EQ(timers->columnWidth(5), 80);
}
