/*
 * Builds two sub-pages of grids bound to the peripheral datasets and turns clicks on their check
 * cells into posted field changes. Grids come from makeGrid, which sends painting and clicks to
 * two shared handlers; these tell the grids apart by comparing pointers with the slots of m_grids.
 * Key and GSM cells take another route: option editors supply the items, and two in-place combos
 * pass the choice to the combo dispatch. The constructor relies on an order: the dispatch must
 * exist before build(), and build() must have filled m_grids and the socket label before the
 * splitters are bound and the label is written.
 */
#include "ui/pages/peripherals/peripheralspage.h"

#include "link/sections/peripherals.h"
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/picklists.h"
#include "ui/dataaware/combodispatch.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"
#include "ui/grid/gridops.h"
#include "ui/grid/gridoption.h"
#include "ui/pages/peripherals/ledrowspanel.h"

#include <QGroupBox>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// First item of a key list. KeyItems counts on it being at index 0 when it inserts the cell's own
// text at index 1.
const QString kNoTarget = QStringLiteral("No configurada");

bool isKeyField(const QString &field)
{
    return field == QLatin1String("_M1") || field == QLatin1String("_M2");
}

// Matches by prefix, so it covers _Sound1.._Sound4 of the keypads and _Sound1.._Sound3 of the
// sockets alike.
bool isSoundField(const QString &field)
{
    return field.startsWith(QLatin1String("_Sound"));
}

// The Boolean columns the shared click handler toggles.
bool isCheckField(const QString &field)
{
    // A field that fails this test is ignored by the click handler, so a new check column needs a
    // name that passes here; its column kind alone only gets it painted.
    return field == QLatin1String("_Enable") || isSoundField(field) ||
           field.startsWith(QLatin1String("_Led"));
}

// The zero-margin layout is part of the contract: both builders reach it through w->layout() to
// add their outer splitter. The widget has no parent until PlaceSubPages receives it.
QWidget *sheetContent()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    return w;
}

// Captions come with the main window's texts.
QGroupBox *group(QWidget *parent, const char *name, QWidget *content = nullptr)
{
    // Adding the content to the layout makes the box its parent, which is why the builders can
    // create their grids with a null parent. A null content leaves an empty box.
    auto *g = new QGroupBox(parent);
    g->setObjectName(QString::fromLatin1(name));
    auto *l = new QVBoxLayout(g);
    l->setContentsMargins(4, 4, 4, 4);
    if (content) l->addWidget(content);
    return g;
}

QSplitter *splitter(Qt::Orientation o, const char *name, QWidget *parent = nullptr)
{
    // The object name is functional: bindSplitters finds the splitter by it. With collapsing off,
    // a drag cannot shrink a pane to nothing.
    auto *s = new QSplitter(o, parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setChildrenCollapsible(false);
    return s;
}

bool active(const ds::Dataset &d)
{
    return d.active();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

PeripheralsPage::PeripheralsPage(TDM &dm, QTabWidget *pageControl, ComboChangeDispatch *dispatch,
                                 QWidget *parent)
    : QWidget(parent ? parent : pageControl), m_dm(dm), m_dispatch(dispatch)
{
    setObjectName(QStringLiteral("PeripheralsPage"));
    // Without a dispatch from the caller the page owns one. This has to come before build(), which
    // hands m_dispatch to bindChange and to the option controllers.
    if (!m_dispatch) {
        m_ownDispatch = std::make_unique<ComboChangeDispatch>();
        m_dispatch = m_ownDispatch.get();
    }
    build(pageControl);
    bindSplitters();
    // The callback writes to m_socketLabel, so the watch starts only after build() has created it.
    // The direct call that follows fills the label without waiting for a dataset event.
    m_socketsWatch.watch(&dm.CDSet_Prese, [this](const ds::DatasetEvent &) { showSocketName(); });
    showSocketName();
}

PeripheralsPage::~PeripheralsPage() = default;

// The name PageControl_Periferiche must be the same in subSheets, in the make function and in
// build(), and the two sheet names must match those given to PlaceSubPages. The make function
// dereferences the data module, so the host must have one by then.
PageEntry PeripheralsPage::Entry()
{
    PageEntry e;
    e.name = QStringLiteral("peripherals");
    e.pages = {3};
    e.subSheets = {{3,
                    QStringLiteral("PageControl_Periferiche"),
                    {QStringLiteral("TabSheet23"), QStringLiteral("TabSheet26")}}};
    e.make = [](PageHost &host) -> MainWindowPage * {
        return new PeripheralsPage(*host.dataModule(),
                                   host.subSheets(QStringLiteral("PageControl_Periferiche")),
                                   &host.comboDispatch());
    };
    return e;
}

// Both combos are hidden first, since one left open would still show items made for the previous
// installation. Repainting then applies the current NumTastiere, which decides the row whose key
// cells are blocked.
void PeripheralsPage::installationOpened()
{
    m_keyCombo->hide();
    m_gsmCombo->hide();
    for (DBGrid *g : m_grids)
        g->refreshGrid();
    showSocketName();
}

// Each splitter, while it is dragged, spreads the columns of the grids on either side.
void PeripheralsPage::bindSplitters()
{
    // The numbers are positions in m_grids, so renumbering the grids in the builders means
    // changing this table too. For example, Splitter3 divides the keypads (5) from the sockets
    // (6), and dragging it refits both.
    const struct
    {
        const char *splitter;
        std::initializer_list<int> grids; // indexes into m_grids
    } refits[] = {
        {"Splitter1", {6}},          {"Splitter3", {6, 5}},    {"Splitter5", {0, 1}},
        {"Splitter6", {0, 1, 2, 3}}, {"Splitter7", {2, 3, 4}}, {"Splitter16", {2, 3, 4}},
    };
    // The splitters are looked up below the page control when there is one, because the sub-pages
    // are placed there and not below this widget. A name that is not found is skipped.
    QWidget *root = m_pageControl ? static_cast<QWidget *>(m_pageControl.data()) : this;
    for (const auto &r : refits) {
        auto *s = root->findChild<QSplitter *>(QString::fromLatin1(r.splitter));
        if (!s) continue;
        // The grid pointers are copied into the lambda by value: r and this vector are gone by the
        // time a splitter is dragged. Only pointers already stored in m_grids are picked up, hence
        // the call after build().
        std::vector<DBGrid *> grids;
        for (int g : r.grids)
            grids.push_back(m_grids[g]);
        connect(s, &QSplitter::splitterMoved, this, [grids] {
            for (DBGrid *g : grids)
                FixDBGridColumnsWidth(g);
        });
    }
}

// Both sheets are built completely before they are placed. m_pageControl is set only here, so code
// run by the two builders cannot use it yet.
void PeripheralsPage::build(QTabWidget *host)
{
    QWidget *expansions = buildExpansions();
    QWidget *keypads = buildKeypads();
    m_pageControl = PlaceSubPages(*this, host, QStringLiteral("PageControl_Periferiche"),
                                  {{"TabSheet23", expansions}, {"TabSheet26", keypads}});
}

// Picks one of four column sets. The keypads flag is tested first, the sockets are recognised by
// the address of their data source, then comes the gsm flag, and the other expansion grids get
// number, name and enable. Column order matters for the GSM grid, where the painter frames cells
// from column 2 on, which is the module column.
DBGrid *PeripheralsPage::makeGrid(QWidget *parent, const char *name, ds::DataSource &source, bool keypads,
                                  bool gsm)
{
    auto *g = new DBGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setDataSource(&source);
    if (keypads) {
        g->setColumns({MakeColumn("_ID", "N°", 30, GridColumnKind::Text, true), MakeColumn("_Nome", "", 120),
                       MakeColumn("_Enable", "", 72, GridColumnKind::Check),
                       MakeColumn("_Sound1", "", 110, GridColumnKind::Check),
                       MakeColumn("_Sound2", "", 150, GridColumnKind::Check),
                       MakeColumn("_Sound3", "", 160, GridColumnKind::Check),
                       MakeColumn("_Sound4", "", 56, GridColumnKind::Check), keyColumn("_M1", ""),
                       keyColumn("_M2", "")});
    } else if (&source == &m_dm.DataSource_Prese) {
        g->setColumns({MakeColumn("_ID", "N°", 30, GridColumnKind::Text, true), MakeColumn("_Nome", "", 120),
                       MakeColumn("_Enable", "", 72, GridColumnKind::Check),
                       MakeColumn("_Sound1", "", 150, GridColumnKind::Check),
                       MakeColumn("_Sound2", "", 160, GridColumnKind::Check),
                       MakeColumn("_Sound3", "", 56, GridColumnKind::Check)});
    } else if (gsm) {
        // The module's choice goes to the current row (the combo dispatch posts it).
        GridColumn module = MakeColumn("_GSM_NetworkType", "", 100, GridColumnKind::Option);
        // The items function asks GsmModuleList() each time it is called, so no copy of the list
        // is kept in the column.
        module.option = std::make_shared<GridOptionEditor>();
        module.option->items = [](const GridRow &) { return GsmModuleList().items(); };
        g->setColumns(
            {MakeColumn("_ID", "N°", 30, GridColumnKind::Text, true), MakeColumn("_Nome", "", 120), module});
    } else {
        g->setColumns({MakeColumn("_ID", "N°", 30, GridColumnKind::Text, true), MakeColumn("_Nome", "", 120),
                       MakeColumn("_Enable", "", 72, GridColumnKind::Check)});
    }
    g->setRowNumbering(true);
    g->setAllowInsert(false);
    // The page's click handler decides every toggle (enable and beeps depend on each other).
    g->setToggleChecks(false);
    // Both handlers are members of the page, so the cell or the grid is passed along and one pair
    // serves every grid made here.
    g->setCellPainter([this](GridCell &c) { DBGridExpDrawColumnCell(c); });
    connect(g, &DBGrid::cellClicked, this, [this, g](int col) { DBGridExpCellClick(*g, col); });
    return g;
}

// A key column: its cell offers the key targets and its own text; the panel's own keypad opens no
// combo. The choice goes to the current keypad (the combo dispatch posts it).
GridColumn PeripheralsPage::keyColumn(const char *field, const char *title)
{
    // The items are computed from the row at hand when they are asked for, so they reflect the
    // keys assigned at that moment. Both columns share this code, and the captured name decides
    // whether the row's _M1 or _M2 text is offered as its own.
    GridColumn c = MakeColumn(field, title, 130, GridColumnKind::Option);
    c.option = std::make_shared<GridOptionEditor>();
    const QString name = QString::fromLatin1(field);
    c.option->items = [this, name](const GridRow &r) { return KeyItems(r.text(name)); };
    c.option->enabled = [](const GridRow &r) { return !IsLastKeypad(r.recNo()); };
    return c;
}

// Lays out two rows: zones and outputs above, then radio beside a nested splitter with GSM and IP.
// The addWidget calls set the order within each splitter, so top must be added to rows before
// bottom.
QWidget *PeripheralsPage::buildExpansions()
{
    QWidget *w = sheetContent();
    w->setObjectName(QStringLiteral("Panel_Periferiche_Expansion"));
    QSplitter *rows = splitter(Qt::Vertical, "Splitter6", w);
    w->layout()->addWidget(rows);

    QSplitter *top = splitter(Qt::Horizontal, "Splitter5", rows);
    m_grids[0] = makeGrid(nullptr, "DBGrid12", m_dm.DataSource_ExpIngressi, false, false);
    m_grids[1] = makeGrid(nullptr, "DBGrid13", m_dm.DataSource_ExpUscite, false, false);
    top->addWidget(group(top, "GroupBox18", m_grids[0]));
    top->addWidget(group(top, "GroupBox20", m_grids[1]));

    QSplitter *bottom = splitter(Qt::Horizontal, "Splitter7", rows);
    m_grids[2] = makeGrid(nullptr, "DBGrid14", m_dm.DataSource_ExpRadio, false, false);
    bottom->addWidget(group(bottom, "GroupBox58", m_grids[2]));
    QSplitter *modules = splitter(Qt::Horizontal, "Splitter16", bottom);
    m_grids[3] = makeGrid(nullptr, "DBGrid41", m_dm.DataSource_ExpGSM, false, true);
    m_grids[4] = makeGrid(nullptr, "DBGrid42", m_dm.DataSource_ExpIP, false, false);
    modules->addWidget(group(modules, "GroupBox63", m_grids[3]));
    modules->addWidget(group(modules, "GroupBox123", m_grids[4]));
    bottom->addWidget(modules);
    rows->addWidget(top);
    rows->addWidget(bottom);

    // The combo is a child of the grid's viewport, so it lies over the cells and shares their
    // coordinates. The GSM grid must therefore exist before it.
    m_gsmCombo = new InPlaceCombo({.dropDown = true, .mouseLeave = true}, m_grids[3]->viewport());
    m_gsmCombo->setObjectName(QStringLiteral("DBComboBox_Periferiche_ModuloGSM"));
    m_dispatch->bindChange(m_gsmCombo, m_grids[3]);
    new GridOptionController(*m_grids[3], m_gsmCombo, m_dispatch);
    return w;
}

// Puts the keypads above and the sockets below, with the socket name and the LED panel to the
// right of the sockets grid. The slots 5 and 6 filled here are the ones keypadsGrid() and
// socketsGrid() return, on which the shared handlers base their decisions.
QWidget *PeripheralsPage::buildKeypads()
{
    QWidget *w = sheetContent();
    w->setObjectName(QStringLiteral("Panel_Periferiche_Tastiere"));
    QSplitter *rows = splitter(Qt::Vertical, "Splitter3", w);
    w->layout()->addWidget(rows);

    m_grids[5] = makeGrid(nullptr, "DBGrid18", m_dm.DataSource_Tastiere, true, false);
    rows->addWidget(group(rows, "GroupBox19", m_grids[5]));

    QSplitter *sockets = splitter(Qt::Horizontal, "Splitter1", rows);
    m_grids[6] = makeGrid(nullptr, "DBGrid17", m_dm.DataSource_Prese, false, false);
    sockets->addWidget(group(sockets, "GroupBox21", m_grids[6]));
    auto *leds = new QWidget(sockets);
    leds->setObjectName(QStringLiteral("Panel_Periferiche_Leds"));
    auto *ll = new QVBoxLayout(leds);
    ll->setContentsMargins(4, 4, 4, 4);
    m_socketLabel = new QLabel(leds);
    m_socketLabel->setObjectName(QStringLiteral("Label50"));
    // The label shows a name from the dataset; plain text keeps markup-like characters in it from
    // being interpreted.
    m_socketLabel->setTextFormat(Qt::PlainText);
    QFont f = m_socketLabel->font();
    f.setBold(true);
    m_socketLabel->setFont(f);
    ll->addWidget(m_socketLabel);
    m_ledPanel = new LedRowsPanel(m_dm.CDSet_Leds, leds);
    ll->addWidget(m_ledPanel, 1);
    sockets->addWidget(leds);
    // Extra width is shared 3 to 2 between the sockets grid and the LED side: of 100 spare pixels,
    // 60 go to the grid and 40 to the LEDs.
    sockets->setStretchFactor(0, 3);
    sockets->setStretchFactor(1, 2);
    rows->addWidget(sockets);

    m_keyCombo = new InPlaceCombo({.dropDown = true, .mouseLeave = true}, m_grids[5]->viewport());
    m_keyCombo->setObjectName(QStringLiteral("DBComboBox30"));
    m_dispatch->bindChange(m_keyCombo, m_grids[5]);
    new GridOptionController(*m_grids[5], m_keyCombo, m_dispatch);
    return w;
}

// ---------------------------------------------------------------------------------------------
// Lookups

bool PeripheralsPage::IsLastKeypad(int recNo)
{
    // Record numbers count from 1, so with a NumTastiere of 8 it is record 8 that matches, not 7.
    // Painting, the option editor and the click handler all ask here, which keeps them in
    // agreement about the blocked row.
    return recNo == NumTastiere;
}

// Scans the keypads from the first to the last and stops at the first match. The comparison is
// exact, so case and spaces count. A closed dataset reports no name as used.
bool PeripheralsPage::TestKeyM1M2(const QString &name) const
{
    ds::Dataset &keys = m_dm.CDSet_Tastiere;
    if (!keys.active()) return false;
    std::unique_ptr<ds::Dataset> c = keys.clone(false);
    for (c->first(); !c->eof(); c->next()) {
        if (c->fieldByName(QStringLiteral("_M1")).asString() == name ||
            c->fieldByName(QStringLiteral("_M2")).asString() == name)
            return true;
    }
    return false;
}

// Appends without clearing, so a caller wanting only the targets passes an empty list. Zones come
// before outputs, and a name present in both is offered once, from the zones.
QStringList &PeripheralsPage::GetListM1M2(QStringList &list) const
{
    list << kNoTarget;
    // Positions from..to of a dataset whose names no key uses yet; a blank name names nothing a key
    // could send, and a name offered already would send the first target of that name.
    const auto offer = [&](ds::Dataset &d, int from, int to) {
        if (!d.active()) return;
        std::unique_ptr<ds::Dataset> c = d.clone(false);
        // The upper bound is cut to the rows that exist. With a range of 9 to 40 and a dataset of
        // 12 rows, only positions 9 to 12 are read; with 8 rows the loop does not run.
        to = std::min(to, c->recordCount());
        for (int n = std::max(from, 1); n <= to; ++n) {
            c->setRecNo(n);
            const QString name = c->fieldByName(QStringLiteral("_Nome")).asString();
            // The cheap tests come first because TestKeyM1M2 clones and scans the keypads for each
            // name it is given. Testing for blanks first also keeps an empty name from being
            // compared with keys that hold no text.
            if (name.trimmed().isEmpty() || list.contains(name) || TestKeyM1M2(name)) continue;
            if (lnk::peripherals::GetValM1M2(m_dm, name) == 0) continue; // past what a key code names
            list << name;
        }
    };
    offer(m_dm.CDSet_Ingressi, NumZoneCentrale + 1, NumZoneSistema);
    offer(m_dm.CDSet_Uscite, NumUsciteCentrale + 1,
          m_dm.CDSet_Uscite.active() ? m_dm.CDSet_Uscite.recordCount() : 0);
    return list;
}

// Index 1 is always valid for the insert because GetListM1M2 has put the "No configurada" text at
// index 0. A key's own target is in use by that very key and so is left out of the list, which is
// why it is put back here.
QStringList PeripheralsPage::KeyItems(const QString &current) const
{
    QStringList items;
    GetListM1M2(items);
    // The key's own text, whatever it names (a text a read left that names no row any more goes out
    // as code 0 as before), so that leaving the cell without a choice writes nothing new.
    if (!current.trimmed().isEmpty() && !items.contains(current)) items.insert(1, current);
    return items;
}

// ---------------------------------------------------------------------------------------------
// Painting

void PeripheralsPage::DBGridExpDrawColumnCell(GridCell &cell)
{
    // The colouring comes first and the frames and boxes are drawn after it, so the calls cannot
    // be swapped without the background covering them.
    ColoraGriglia(cell);
    ds::Dataset *d = cell.grid->dataSet();
    const bool open = d && active(*d);
    const QString field = cell.fieldName();
    if (cell.grid == keypadsGrid() && isKeyField(field)) {
        DrawFramedCell(cell, cell.text);
        // The panel's own keypad: blocked, with the no-entry pointer over it.
        if (IsLastKeypad(cell.recNo())) DrawUnavailableCell(cell, false);
    }
    // Without this test a grid with no records would show check boxes for rows that do not exist.
    if (open && !d->isEmpty() && cell.col->kind == GridColumnKind::Check) DrawCheckBoxes(cell, true);
    if (cell.grid == gsmGrid() && cell.column >= 2) DrawFramedCell(cell, cell.text);
}

// Reads the current socket record, so it has to run again whenever that record may have changed:
// from the socket watch and when an installation is opened. A closed or empty dataset clears the
// label, so an old name does not linger.
void PeripheralsPage::showSocketName()
{
    ds::Dataset &s = m_dm.CDSet_Prese;
    if (!s.active() || s.isEmpty()) {
        m_socketLabel->clear();
        return;
    }
    m_socketLabel->setText(s.fieldByName(QStringLiteral("_Nome")).asString());
}

// ---------------------------------------------------------------------------------------------
// Clicks

void PeripheralsPage::DBGridExpCellClick(DBGrid &grid, int column)
{
    ds::Dataset *d = grid.dataSet();
    if (!d || !active(*d) || d->isEmpty()) return;
    const QString field = grid.fieldNameOf(column);
    const bool keypads = &grid == keypadsGrid();
    const bool sockets = &grid == socketsGrid();

    if (isCheckField(field)) {
        // The position is taken before the first post and used for both the last-keypad test and
        // the _ID written later.
        const int recNo = d->recNo();
        const bool lastKeypad = keypads && IsLastKeypad(recNo);
        // Must match the _Sound columns of each grid: the loop below would otherwise miss a beep
        // or ask for a field that is not meant for that dataset.
        const int beeps = keypads ? 4 : 3;
        const auto boolean = [&](const QString &name) { return d->fieldByName(name).asBoolean(); };
        try {
            if (keypads || sockets) {
                // A beep switches the row on; switching a row off switches its beeps off.
                if (isSoundField(field) && !boolean(QStringLiteral("_Sound1"))) {
                    d->edit();
                    d->fieldByName(QStringLiteral("_Enable")).setBoolean(true);
                    if (!PostWhenEditing(d)) return;
                }
                // _Enable still holds its old value here, so true means this click is about to
                // switch the row off. On an enabled keypad 2, _Sound1.._Sound4 are cleared and
                // posted first, then _Enable is turned to false below. The panel's own keypad is
                // left out because its _Enable stays set, so its beeps must survive the click.
                if (field == QLatin1String("_Enable") && boolean(field) && !lastKeypad) {
                    d->edit();
                    for (int j = 1; j <= beeps; ++j)
                        d->fieldByName(QStringLiteral("_Sound%1").arg(j)).setBoolean(false);
                    if (!PostWhenEditing(d)) return;
                }
            }
            // Lives until the end of the try block, so it covers the edit and the post and is gone
            // before refreshGrid repaints the grid.
            ControlsDisabled quiet(d);
            d->edit();
            if (lastKeypad && field == QLatin1String("_Enable"))
                d->fieldByName(field).setBoolean(true); // the panel's own keypad is always present
            else
                d->fieldByName(field).setBoolean(!boolean(field));
            // Each toggle also writes the row's position into _ID, so a stored row carries its own
            // number.
            d->fieldByName(QStringLiteral("_ID")).setInteger(recNo);
            PostWhenEditing(d);
        } catch (const ds::DatasetError &e) {
            // Drops the edit that is still open before the message appears, so the dataset is not
            // left in edit mode with a half-made change.
            d->cancel();
            ShowDatasetError(this, e);
        }
        grid.refreshGrid();
        return;
    }

    // The key and GSM cells: the grids' option controllers show their combos.
}
