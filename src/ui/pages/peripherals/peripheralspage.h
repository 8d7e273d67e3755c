// Page 3 "PERIFERICOS": the peripherals of the installation, the data section 2 carries to the
// panel. Sub-page "Expansion" (`TabSheet23`): the zone, output, radio, GSM and IP expansion modules
// (`DBGrid12`, `DBGrid13`, `DBGrid14`, `DBGrid41`, `DBGrid42`); sub-page "Teclado/Tec RFID"
// (`TabSheet26`): the keypads with their beeps and programmable keys T1/T2 (`DBGrid18`), the
// key-reader sockets with their beeps (`DBGrid17`), the selected socket's name (`Label50`) and its LED
// rows (`DBCtrlGrid1`).
//
// Hosting: the page's entry in the list of pages places `PageControl_Periferiche` on page 3 and
// builds the page with it; the page fills the sub-pages and stays an invisible child of that page
// control:
//
//   new PeripheralsPage(*host.dataModule(), host.subSheets("PageControl_Periferiche"),
//   &host.comboDispatch());
//
// Without a page control the page builds its own `PageControl_Periferiche` with both sub-pages and
// shows it (tests, screenshots).
//
// The keypad whose position is the model's keypad count (`NumTastiere`) is the panel's own: its key
// cells are crossed out and open no combo, and a click on its enable cell sets it. A key cell offers
// "No configurada", the zones after the on-board ones and the outputs after the on-board ones that
// no key uses yet (blank names left out); its own text is offered too, so that opening the cell
// and leaving it keeps the key. The key columns and the GSM column declare their option editors; the
// grids' option controllers (grid/gridoption.h) run the combos `DBComboBox30` and
// `DBComboBox_Periferiche_ModuloGSM`, and the combo dispatch posts a choice.
#pragma once

#include "ui/dataaware/editors.h"
#include "ui/pages/page.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class ComboChangeDispatch;
class DBGrid;
class InPlaceCombo;
class LedRowsPanel;
class QLabel;
class QTabWidget;
class TDM;
struct GridCell;
struct GridColumn;

class PeripheralsPage : public QWidget, public MainWindowPage
{
    Q_OBJECT
  public:
    // The entry in the list of pages: page 3 with `PageControl_Periferiche` (`TabSheet23`,
    // `TabSheet26`).
    static PageEntry Entry();

    PeripheralsPage(TDM &dm, QTabWidget *pageControl, ComboChangeDispatch *dispatch = nullptr,
                    QWidget *parent = nullptr);
    ~PeripheralsPage() override;

    TDM &dm() const { return m_dm; }
    QTabWidget *pageControl() const { return m_pageControl; }
    DBGrid *zoneExpansionsGrid() const { return m_grids[0]; }   // DBGrid12
    DBGrid *outputExpansionsGrid() const { return m_grids[1]; } // DBGrid13
    DBGrid *radioExpansionsGrid() const { return m_grids[2]; }  // DBGrid14
    DBGrid *gsmGrid() const { return m_grids[3]; }              // DBGrid41
    DBGrid *ipGrid() const { return m_grids[4]; }               // DBGrid42
    DBGrid *keypadsGrid() const { return m_grids[5]; }          // DBGrid18
    DBGrid *socketsGrid() const { return m_grids[6]; }          // DBGrid17
    InPlaceCombo *keyCombo() const { return m_keyCombo; }       // DBComboBox30
    InPlaceCombo *gsmCombo() const { return m_gsmCombo; }       // DBComboBox_Periferiche_ModuloGSM
    QLabel *socketLabel() const { return m_socketLabel; }       // Label50
    LedRowsPanel *ledPanel() const { return m_ledPanel; }       // DBCtrlGrid1

    // The model's keypad count may have changed: the key cells are painted again.
    void installationOpened() override;

    // ---- Lookups
    // Appends the key targets that may still be chosen (GetListM1M2): "No configurada", then the
    // names of zones NumZoneCentrale + 1 .. NumZoneSistema and of outputs NumUsciteCentrale + 1 ..
    // the last that no key uses and that are not blank, read through cursors of their own.
    QStringList &GetListM1M2(QStringList &list) const;
    // The items of a key cell: GetListM1M2 with the cell's own text after "No configurada".
    QStringList KeyItems(const QString &current) const;
    // True when any keypad's _M1 or _M2 is the name exactly (read on a clone).
    bool TestKeyM1M2(const QString &name) const;
    // The panel's own keypad: record number NumTastiere.
    static bool IsLastKeypad(int recNo);

    // ---- Handlers shared by the seven grids
    void DBGridExpDrawColumnCell(GridCell &cell);
    void DBGridExpCellClick(DBGrid &grid, int column);

  private:
    void build(QTabWidget *host);
    QWidget *buildExpansions();
    QWidget *buildKeypads();
    DBGrid *makeGrid(QWidget *parent, const char *name, ds::DataSource &source, bool keypads, bool gsm);
    GridColumn keyColumn(const char *field, const char *title);
    void showSocketName();
    void bindSplitters();

    TDM &m_dm;
    QPointer<QTabWidget> m_pageControl;
    ComboChangeDispatch *m_dispatch = nullptr;
    std::unique_ptr<ComboChangeDispatch> m_ownDispatch;
    DBGrid *m_grids[7] = {};
    InPlaceCombo *m_keyCombo = nullptr;
    InPlaceCombo *m_gsmCombo = nullptr;
    QLabel *m_socketLabel = nullptr;
    LedRowsPanel *m_ledPanel = nullptr;
    DatasetWatch m_socketsWatch;
    DatasetWatch m_keysWatch;
};
