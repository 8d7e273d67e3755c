// Page 2 "SALIDAS": the output records `CDSet_Uscite` on the four sub-pages of `PageControl_Uscite`:
// "Mensajes" (`DBGrid16`, four spoken message words per output, in-place `DBComboBox7`), "Funcion/
// Forma de trabajo" (`DBGrid27`: function, operating condition, pulse duration and delay, polarity,
// automatic reset; in-place `DBComboBox3`, in-cell editing on the pulse columns only), "Enlace
// Telefonos" (`DBGrid29`: the phone book entries each output calls) and "Asociacion" (`DBGrid45`, the
// outputs, beside the zones or the users bound to the current output by its function: `GroupBox10`
// with `DBGrid19` / `DBGrid20` for the function of code "I", `GroupBox61` with `DBGrid23` / `DBGrid24`
// for the codes "U" and "W").
//
// Hosting: the page's entry places `PageControl_Uscite` on page 2 and builds the page with it; the
// page fills the sub-pages `TabSheet_Uscite_Messaggi`, `TabSheet_Uscite_Funzione`,
// `TabSheet_Uscite_Telefoni`, `TabSheet_Uscite_Associazione` and stays an invisible child of that page
// control. Without a page control it builds its own and shows it.
//
// Link commands: a click on a source grid (`DBGrid19`, `DBGrid23`) or a link grid (`DBGrid20`,
// `DBGrid24`) toggles the row in that grid's selection; Action2 (add) follows the source grid of the
// visible group, Action3 (remove) its link grid. The states are recomputed whenever the page is shown,
// a group shows or hides, or the current output changes (which clears the link selections). The tool
// bars `ActionToolBar6` and `ActionToolBar8` carry the same two commands.
#pragma once

#include "ui/dataaware/editors.h"
#include "ui/pages/page.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class ComboChangeDispatch;
class DBGrid;
class InPlaceCombo;
class QGroupBox;
class QSplitter;
class QTabWidget;
class QToolBar;
class TDM;
struct GridCell;

class OutputsPage : public QWidget, public MainWindowPage
{
    Q_OBJECT
  public:
    OutputsPage(TDM &dm, QTabWidget *pageControl, ComboChangeDispatch *dispatch = nullptr,
                PageHost *host = nullptr, QWidget *parent = nullptr);
    ~OutputsPage() override;

    // The page's entry in the list of pages.
    static PageEntry Entry();

    void shown(int pageIndex) override;
    void addLinks() override;    // Action2
    void removeLinks() override; // Action3

    TDM &dm() const { return m_dm; }
    QTabWidget *pageControl() const { return m_pageControl; }
    DBGrid *messagesGrid() const { return m_messagesGrid; }   // DBGrid16
    DBGrid *functionsGrid() const { return m_functionsGrid; } // DBGrid27
    DBGrid *phonesGrid() const { return m_phonesGrid; }       // DBGrid29
    DBGrid *outputsGrid() const { return m_outputsGrid; }     // DBGrid45
    DBGrid *zonesGrid() const { return m_zonesGrid; }         // DBGrid19
    DBGrid *zoneLinksGrid() const { return m_zoneLinksGrid; } // DBGrid20
    DBGrid *usersGrid() const { return m_usersGrid; }         // DBGrid23
    DBGrid *userLinksGrid() const { return m_userLinksGrid; } // DBGrid24
    InPlaceCombo *messageCombo() const { return m_messageCombo; }
    InPlaceCombo *optionCombo() const { return m_optionCombo; }
    QGroupBox *zonesGroup() const { return m_zonesGroup; } // GroupBox10
    QGroupBox *usersGroup() const { return m_usersGroup; } // GroupBox61
    // The states the page last gave the link commands.
    bool addLinksEnabled() const { return m_addEnabled; }
    bool removeLinksEnabled() const { return m_removeEnabled; }

    // The association groups follow the current output's function.
    enum class Association { None, Zones, Users };
    Association association() const;

    // ---- Lookups of the page
    // The function code ("I", "P", ...) of an output function text; empty for a text in no list.
    static QString FunctionCode(const QString &function);
    // Phone links are allowed for the functions of code "P" and "W": the one rule for painting,
    // clicks and multi-row changes of the phone link cells.
    static bool PhoneLinksAllowed(const QString &function);
    // The four message words of output record n, joined by single blanks.
    QString messageWords(int recNo) const;
    // The picture index (`ImageList2`) of the name cell of output n of the function grid.
    int namePicture(int recNo, const QString &name) const;

    // ---- Handlers
    void DBGridUsciteCellClick(DBGrid &grid, int column);
    // DBGridSelMouseDown: a press on one of the association grids.
    void DBGridSelMouseDown(DBGrid &grid, Qt::MouseButton button);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void build(QTabWidget *hostPageControl);
    QWidget *buildMessages();
    QWidget *buildFunctions();
    QWidget *buildPhones();
    QWidget *buildAssociation();
    QGroupBox *buildLinkGroup(const char *name, const char *toolBar, const char *splitter, DBGrid *&source,
                              DBGrid *&links);
    void paintOutputs(DBGrid &grid, GridCell &cell);
    void paintLinkGrid(DBGrid &grid, GridCell &cell);
    void outputFocus(DBGrid &grid, int row, int column);
    void updateAssociation();
    void setCaptions();
    void currentOutputChanged();
    void setLinkCommands(bool add, bool remove);
    void recomputeLinkCommands();
    DBGrid *visibleSource() const;
    DBGrid *visibleLinks() const;
    QString zoneText(int recNo) const;

    TDM &m_dm;
    PageHost *m_host = nullptr;
    QPointer<QTabWidget> m_pageControl;
    ComboChangeDispatch *m_dispatch = nullptr;
    std::unique_ptr<ComboChangeDispatch> m_ownDispatch;
    DBGrid *m_messagesGrid = nullptr;
    DBGrid *m_functionsGrid = nullptr;
    DBGrid *m_phonesGrid = nullptr;
    DBGrid *m_outputsGrid = nullptr;
    DBGrid *m_zonesGrid = nullptr;
    DBGrid *m_zoneLinksGrid = nullptr;
    DBGrid *m_usersGrid = nullptr;
    DBGrid *m_userLinksGrid = nullptr;
    InPlaceCombo *m_messageCombo = nullptr;
    InPlaceCombo *m_optionCombo = nullptr;
    QGroupBox *m_zonesGroup = nullptr;
    QGroupBox *m_usersGroup = nullptr;
    QGroupBox *m_associationGroup = nullptr; // GroupBox26
    QGroupBox *m_phonesGroup = nullptr;      // GroupBox64
    QToolBar *m_zoneTools = nullptr;
    QToolBar *m_userTools = nullptr;
    bool m_addEnabled = false;
    bool m_removeEnabled = false;
    ds::RecordId m_lastOutput = ds::NoRecord;
    DatasetWatch m_outputsWatch;
    DatasetWatch m_phoneBookWatch;
};
