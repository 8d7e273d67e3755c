// The page interface of the main window.
//
// A page is the code behind one or more tab sheets of the main window's page control (the zones page
// fills page 1, the parameter pages fill pages 5, 12, 14, 16 and 18). It is one folder under
// src/ui/pages and one entry in the list of pages (pagelist.cpp):
//
//   PageEntry ZonesPage::Entry()   // pages it answers for, the sub-sheets it places, how it is built
//
// The main window makes the tab sheets, then every entry's sub-sheets (a nested page control with its
// named sub-pages, highlighted as the installer moves between them), then builds each page through
// the entry's `make` with a `PageHost`: the narrow part of the main window a page may use. The page
// is owned by the window through Qt parenting (make it a child of a sheet or of `host.pageRoot()`).
//
// The window then calls the page: `shown` when one of its pages becomes current, `subPageChanged`
// when the installer moves between its sub-sheets, `installationOpened` when the catalogue window
// opens an installation (what the page shows or hides for the panel model), and `addLinks` /
// `removeLinks` for the link commands Action2 / Action3 while one of its pages is current.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <vector>

class ComboChangeDispatch;
class QAction;
class QTabWidget;
class QWidget;
class TDM;

// What a page may use of the main window.
class PageHost
{
  public:
    virtual ~PageHost() = default;

    // The data module; null in a window built without one (no page is built then).
    virtual TDM *dataModule() const = 0;
    // The page control (every tab sheet and sub-sheet lies below it) and a tab sheet by page index.
    virtual QWidget *pageRoot() const = 0;
    virtual QWidget *tabSheet(int pageIndex) const = 0;
    // A tab sheet or sub-sheet by name, and a nested page control by name; null when there is none.
    virtual QWidget *sheet(const QString &name) const = 0;
    virtual QTabWidget *subSheets(const QString &pageControl) const = 0;
    // The shared change handlers of the combo boxes.
    virtual ComboChangeDispatch &comboDispatch() const = 0;
    // The page control's current page index.
    virtual int currentPage() const = 0;
    // Shows or hides the tab of a page.
    virtual void setPageVisible(int pageIndex, bool visible) = 0;
    // The link commands Action2 (add) and Action3 (remove).
    virtual void setAddLinksEnabled(bool enabled) = 0;
    virtual void setRemoveLinksEnabled(bool enabled) = 0;
    // One of the main window's actions by component name ("Action13"); null when it has none.
    virtual QAction *action(const QString &name) const
    {
        (void)name;
        return nullptr;
    }
    // True while a transfer runs on the link (`IsBusy`).
    virtual bool linkBusy() const { return false; }
};

class MainWindowPage
{
  public:
    virtual ~MainWindowPage() = default;

    // One of the page's tab sheets became the current page.
    virtual void shown(int pageIndex) { (void)pageIndex; }
    // The installer moved to sub-page `index` of one of the page's nested page controls.
    virtual void subPageChanged(QTabWidget *pageControl, int index)
    {
        (void)pageControl;
        (void)index;
    }
    // An installation was opened from the catalogue window. The capacities of its panel model are set
    // right after the pages have adapted (as the catalogue window orders it).
    virtual void installationOpened() {}
    // Action2 / Action3 while one of the page's tab sheets is current.
    virtual void addLinks() {}
    virtual void removeLinks() {}
};

// A nested page control a page places on one of its tab sheets.
struct SubSheets
{
    int page = -1;              // the tab sheet it goes on (page index)
    QString pageControl;        // its component name
    QStringList sheets;         // the component names of its sub-pages, in order
    bool highlightFirst = true; // sub-page 0 is current and highlighted from the start
    QList<int> hiddenAtStart;   // sub-pages whose tabs stay hidden until shown
};

struct PageEntry
{
    QString name;                     // the page's folder, for messages
    QList<int> pages;                 // the tab sheets (page indexes) the page answers for
    std::vector<SubSheets> subSheets; // the nested page controls it places
    // Builds the page; called only when the host has a data module. Null: nothing to build.
    std::function<MainWindowPage *(PageHost &)> make;
};

// What an opened installation does to a control found by name below the page root: shown, hidden,
// enabled, disabled, grid columns shown (args: the columns) or a sub-page's tab shown (args[0]).
// Pages that reach controls by name keep them in such a list, so the names test can resolve them.
struct Adaptation
{
    enum Op { Show, Hide, Enable, Disable, ShowColumns, ShowSubPage };
    QString name;
    Op op = Show;
    QList<int> args = {};
};
// Applies the list below `root`; gives the names it found nowhere.
QStringList ApplyAdaptations(QWidget *root, const std::vector<Adaptation> &list);

// The pages of the main window, in the order they are built (pagelist.cpp).
const std::vector<PageEntry> &MainWindowPages();

// The component names of the main window's 19 tab sheets, by page index.
const QStringList &TabSheetNames();
// A tab sheet or sub-sheet: a widget of that name with a QVBoxLayout for the page's content.
QWidget *MakeSheet(const QString &name);
// Adds the tab sheets to a page control, in page order (captions are assigned elsewhere).
void AddTabSheets(QTabWidget *pageControl);
// Places an entry's nested page control on its tab sheet (found under `pageRoot`), sub-pages made and
// the start state applied; null when the tab sheet is missing. Moving between its sub-pages moves the
// highlight.
QTabWidget *AddSubSheets(QWidget *pageRoot, const SubSheets &spec);

// One sub-page of a page: the sheet's component name and what the page puts on it.
struct SubPageContent
{
    const char *sheet;
    QWidget *content;
};
// Puts a page's sub-pages in place and gives the page control that holds them. With the main window's
// nested page control (`host`) each content goes on its sheet there (a sheet the host lacks is added),
// and `page` itself hides: it only coordinates. Without one (a page built alone) `page` makes its own
// page control named `ownName`, a sheet per content, in the order given. Captions come with the main
// window's texts.
QTabWidget *PlaceSubPages(QWidget &page, QTabWidget *host, const QString &ownName,
                          std::initializer_list<SubPageContent> places);
