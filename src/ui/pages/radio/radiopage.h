// Page 8 "INALAMBRICO": the panel's own radio devices (`CDSet_DeviceRadio560`) that are no sensors,
// on the sub-pages of `PageControl2`: "MANDOS" (`TabSheet46`, remote controls, `DBGrid9`), "SIRENA"
// (`TabSheet47`, sirens, `DBGrid47`) and "Teclado" (`TabSheet18`, keypads, `DBGrid8`). The three grids
// show the one dataset through the filter of the sub-page shown (radioslots.h); the splitter
// `Splitter20` puts the option area `GroupBox17` beside them, whose caption names the current slot and
// whose panel follows the slot's type (radiopanels.h).
//
// Hosting: the page's entry places `PageControl2` on page 8 and builds the page with it:
//
//   new RadioPage(*host.dataModule(), host.subSheets("PageControl2"), &host.comboDispatch());
//
// Grid columns: `_N` (read-only), `_Nome`, `_NomeDevice` (the type, chosen in the grid's type combo
// `DBComboBoxWireless560_Telecomandi`, `_Sirene` or `_Tastiere`), `_ID_Radio`. The name and the
// identifier are edited in place only on a slot with a type (stored in upper case, as their fields'
// masks have them); the identifier takes hex digits only, the name letters, digits and "-". A type chosen
// goes through the combo dispatch, which posts it and runs SelectWireless560 here for these kinds (a sensor's
// choice goes to the handler the zones page set, if any).
#pragma once

#include "ui/dataaware/editors.h"
#include "ui/pages/page.h"
#include "ui/pages/radio/radioslots.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class ComboChangeDispatch;
class DBGrid;
class InPlaceCombo;
class QGroupBox;
class QSplitter;
class QTabWidget;
class RadioPanelStack;
class TDM;
struct GridCell;

class RadioPage : public QWidget, public MainWindowPage
{
    Q_OBJECT
  public:
    static PageEntry Entry();
    // The adaptation of an opened installation: partitions 5..8 of the remote keys hidden.
    static const std::vector<Adaptation> &OpenedAdaptations();

    RadioPage(TDM &dm, QTabWidget *pageControl, ComboChangeDispatch *dispatch = nullptr,
              QWidget *parent = nullptr);
    ~RadioPage() override;

    void shown(int pageIndex) override;
    void subPageChanged(QTabWidget *pageControl, int index) override;
    void installationOpened() override;

    TDM &dm() const { return m_dm; }
    QTabWidget *pageControl() const { return m_pageControl; }
    DBGrid *remotesGrid() const { return m_grids[0]; }   // DBGrid9
    DBGrid *sirensGrid() const { return m_grids[1]; }    // DBGrid47
    DBGrid *keypadsGrid() const { return m_grids[2]; }   // DBGrid8
    DBGrid *scenarioGrid() const { return m_scenarios; } // DBGrid49
    InPlaceCombo *typeCombo(int subPage) const { return m_combos[subPage]; }
    QGroupBox *optionArea() const { return m_optionArea; } // GroupBox17
    RadioPanelStack *panels() const { return m_panels; }
    // The kind the sub-page shows (0 remotes, 1 sirens, 2 keypads).
    static RadioKind KindOfSubPage(int index);

    // The sub-page's filter on the radio dataset (TabSheet_FILTER_TELECOMANDI/SIREN/TASTIERE_Show).
    void ApplySubPageFilter(int index);
    // A type was chosen in a type combo of this page, its record posted (SelectWireless560).
    void SelectWireless560(ds::Field &field);
    // The current slot's panel in front and its name in the option area's caption.
    void ShowCurrentSlot();

    // The shared painter of the three grids (DBGridWireless560ColumnCell).
    void DBGridWireless560ColumnCell(GridCell &cell);

  private:
    void build(QTabWidget *pageControl);
    DBGrid *makeGrid(const char *name, const char *combo, int subPage);

    TDM &m_dm;
    QPointer<QTabWidget> m_pageControl;
    ComboChangeDispatch *m_dispatch = nullptr;
    std::unique_ptr<ComboChangeDispatch> m_ownDispatch;
    DBGrid *m_grids[3] = {};
    InPlaceCombo *m_combos[3] = {};
    DBGrid *m_scenarios = nullptr;
    QGroupBox *m_optionArea = nullptr;
    RadioPanelStack *m_panels = nullptr;
    QSplitter *m_splitter = nullptr;
    DatasetWatch m_radioWatch;
};
