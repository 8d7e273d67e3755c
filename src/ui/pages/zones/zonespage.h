// Page 1 "ZONAS": the zone records `CDSet_Ingressi` on the sub-pages "Mensajes" (four spoken message
// words per zone), "Funcion/Tipo" (function, wiring type and behaviour, with the wiring picture of the
// current zone) and "Telefonos" (how each zone calls each phone book entry); sub-page 0
// "DISPOSITIVOS" (`TabSheet48`) holds the radio sensors beside their zones (radiosensors.h). Showing
// the page or that sub-page puts the sensor filter on the radio slots.
//
// Hosting: the page's entry in the list of pages places `PageControl_Ingressi` on page 1 and builds
// the page with it; the page fills the sub-pages `TabSheet48`, `TabSheet_Ingressi_Messaggi`,
// `TabSheet_Ingressi_Funzione`, `TabSheet_Ingressi_Telefoni` (their layouts) and stays itself an
// invisible child of that page control:
//
//   new ZonesPage(*host.dataModule(), host.subSheets("PageControl_Ingressi"), &host.comboDispatch());
//
// Without a page control the page builds its own `PageControl_Ingressi` with the four sub-pages and
// shows it (tests, screenshots). Components keep their names: `DBGrid_Ingressi_Messaggi`, `DBGrid15`,
// `DBGrid_Ingressi_Telefoni`, the in-place combos `DBComboBox1`, `DBComboBox_Ingressi_Funz_Tipo`,
// `DBComboBox_Ingressi_Telefoni`, the wiring group `GroupBox70` (hidden until an installation is
// opened) with `Image3` and the labels `Label_Z`, `Label_Z1`, `Label_Z2`, `Label_Z3`, the splitter
// `Splitter2`.
#pragma once

#include "store/picklists.h"
#include "ui/dataaware/editors.h"
#include "ui/pages/page.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class ComboChangeDispatch;
class DBGrid;
class GridOptionController;
class InPlaceCombo;
class QGroupBox;
class QLabel;
class QScrollArea;
class QSplitter;
class QTabWidget;
class RadioSensors;
class TDM;
struct GridCell;

class ZonesPage : public QWidget, public MainWindowPage
{
    Q_OBJECT
  public:
    ZonesPage(TDM &dm, QTabWidget *pageControl, ComboChangeDispatch *dispatch = nullptr,
              QWidget *parent = nullptr);
    ~ZonesPage() override;

    // The page's entry in the list of pages.
    static PageEntry Entry();
    // An opened installation shows the wiring group, the splitter and the time and buzzer columns.
    void installationOpened() override;
    void shown(int pageIndex) override;
    void subPageChanged(QTabWidget *pageControl, int index) override;

    TDM &dm() const { return m_dm; }
    QTabWidget *pageControl() const { return m_pageControl; }
    DBGrid *messagesGrid() const { return m_messagesGrid; }
    DBGrid *functionsGrid() const { return m_functionsGrid; }
    DBGrid *phonesGrid() const { return m_phonesGrid; }
    InPlaceCombo *messageCombo() const { return m_messageCombo; }
    InPlaceCombo *functionCombo() const { return m_functionCombo; }
    InPlaceCombo *phoneCombo() const { return m_phoneCombo; }
    QGroupBox *wiringGroup() const { return m_wiringGroup; }
    QLabel *wiringImage() const { return m_image; }
    RadioSensors *radioSensors() const { return m_sensors; }
    ComboChangeDispatch &dispatch() const { return *m_dispatch; }

    // The radio device that takes a zone (0: none) and the text naming it with its bound inputs.
    // They default to the panel-series radio slots seen through the sensor filter; the radio pages
    // may put their own in place.
    std::function<int(int zone)> deviceOfZone;
    std::function<QString(int device, int zone)> deviceText;

    // ---- Lookups of the page
    // The wiring types a zone may take: on the LT560 `ZoneTypeList` for zones 1..10 and
    // `RadioZoneTypeList` above; none for any other model.
    const PickList *SelectList(int zone) const;
    // At least one input expansion is enabled (read on a clone).
    bool ExpInActive() const;
    // Record number of the first keypad whose `_M1` or `_M2` is the text; 0 when none.
    int GetM1M2Key(const QString &nome) const;
    // Position in `list` of the `_TipoIngresso` text of record `numRec`; -1 when absent.
    static int ReturnTypeRecord(ds::Dataset &data, const PickList &list, int numRec);
    // The items the type combo offers for a zone: SelectList, or only the zone's current type.
    QStringList TypeItems(int zone, const QString &currentType) const;
    // The wiring label text of zone n: "Z" + n with an enabled expansion, else the board terminal.
    QString ZoneLabel(int n) const;

    // ---- Handlers
    void DBGridIngressiCellClick(int column);
    void DBGrid_Messaggi_Ingressi_CellClick(int column);
    void DBGrid_Ingressi_Telefoni_CellClick(int column);
    void DBComboBox_Messaggi_Ingressi_Change();
    void DBComboBox_Ingressi_Telefoni_Change();

    // The wiring picture, the group caption and the labels of the current zone.
    void UpdateWiring();
    // The picture type shown (-1: none yet).
    int WiringType() const { return m_wiringType; }

  private:
    void build(QTabWidget *hostPageControl);
    QWidget *buildMessages();
    QWidget *buildFunctions();
    QWidget *buildPhones();
    void paintFunctions(GridCell &cell);
    void paintMessages(GridCell &cell);
    void paintPhones(GridCell &cell);
    QString messageWords(int recNo) const;
    QPixmap nameCellPicture(int n, const QString &type, const QString &name) const;
    bool isOptionColumn(const QString &field) const;

    TDM &m_dm;
    QPointer<QTabWidget> m_pageControl;
    RadioSensors *m_sensors = nullptr;
    ComboChangeDispatch *m_dispatch = nullptr;
    std::unique_ptr<ComboChangeDispatch> m_ownDispatch;
    DBGrid *m_messagesGrid = nullptr;
    DBGrid *m_functionsGrid = nullptr;
    DBGrid *m_phonesGrid = nullptr;
    InPlaceCombo *m_messageCombo = nullptr;
    InPlaceCombo *m_functionCombo = nullptr;
    InPlaceCombo *m_phoneCombo = nullptr;
    GridOptionController *m_messageOptions = nullptr;
    GridOptionController *m_functionOptions = nullptr;
    GridOptionController *m_phoneOptions = nullptr;
    QGroupBox *m_wiringGroup = nullptr;
    QScrollArea *m_scrollBox = nullptr;
    QLabel *m_image = nullptr;
    QLabel *m_labels[4] = {};
    QSplitter *m_splitter = nullptr;
    int m_wiringType = -1;
    DatasetWatch m_zonesWatch;
    DatasetWatch m_phonesWatch;
    DatasetWatch m_messagesWatch;
};

// The default radio queries over `CDSet_DeviceRadio560` (read on a clone through the sensor filter:
// record number = sensor number = zone number).
//   Get_Zone_Associated: the first sensor whose `_In2` or `_In3` is the zone; 0 when none.
//   Get_Validate_type_Enable_DeviceRadio560: sensor `zone` when its `_Tipo` is not 0, else
//     Get_Zone_Associated (a zone beyond the sensors has no own sensor).
//   Get_Name_and_association_zone_RadioDevice560: `_Nome` + " " of sensor `zona`, then " " + `_Input`k
//     for each `_In`k (k = 1..3) equal to `associated`; empty outside 1..count.
// Record number of the first keypad (`CDSet_Tastiere`, read on a clone) whose key `_M1` or `_M2` is
// the name; 0 when none or for an empty name. The zones and outputs pages mark such rows.
int GetM1M2Key(ds::Dataset &keys, const QString &nome);

int Get_Zone_Associated(ds::Dataset &radio, int zona);
int Get_Validate_type_Enable_DeviceRadio560(ds::Dataset &radio, int zona);
QString Get_Name_and_association_zone_RadioDevice560(ds::Dataset &radio, int zona, int associated);
// A clone of the radio slots showing the sensors only (`_ID` 25..56 and 85..116).
std::unique_ptr<ds::Dataset> RadioSensorsView(ds::Dataset &radio);
