/*
 * Shows the radio slots of one dataset in three grids, one per sub-page, beside an option area
 * with the panel for the current slot's type. A change of sub-page sets the dataset's filter by
 * kind, and that one filter decides what the three grids see. Cell moves, clicks, dataset events
 * and a type chosen in a combo end in ShowCurrentSlot, which picks the panel from _Tipo and writes
 * the caption. build has to run before the dataset is watched, because ShowCurrentSlot uses the
 * panels and the caption box made there.
 */
#include "ui/pages/radio/radiopage.h"

#include "store/datamodule.h"
#include "store/picklists.h"
#include "ui/dataaware/combodispatch.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"
#include "ui/grid/gridops.h"
#include "ui/grid/gridoption.h"
#include "ui/pages/radio/radiopanels.h"

#include <QGroupBox>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The position in this array is the sub-page index: typeListOf, KindOfSubPage, m_grids and
// m_combos count in the same order, so a new order here has to be followed there.
const char *const kSheets[] = {"TabSheet46", "TabSheet47", "TabSheet18"};

const PickList &typeListOf(int subPage)
{
    switch (subPage) {
    case 0:
        return RemoteTypeList();
    case 1:
        return SirenModelList();
    default:
        return KeypadTypeList();
    }
}

// Sensors fail this test, and so does RadioKind::None, so the shared type hook passes both on to
// the earlier handler.
bool pageKind(RadioKind kind)
{
    return kind == RadioKind::Remote || kind == RadioKind::Siren || kind == RadioKind::Keypad;
}

int typeOf(const GridRow &r)
{
    return r.integer(QStringLiteral("_Tipo"));
}

// The identifier of a slot whose type is unknown or missing is not the installer's to type.
bool idEditable(const GridRow &r)
{
    const int type = typeOf(r);
    return type >= 1 && type <= 10;
}

// The type cell: a button face with a right arrow at its right end, the text at 5, 2.
void drawTypeCell(GridCell &cell)
{
    const QRect r = cell.rect.adjusted(1, 1, -1, -1);
    cell.fill(r);
    const int side = std::min(r.height(), 16);
    // QRect::right() is the last pixel inside, hence the + 1. In a cell 90 wide starting at 0, r
    // covers 1..88 and a 16 pixel arrow field covers 73..88, which leaves 72 pixels for the text.
    const QRect arrow(r.right() - side + 1, r.top(), side, r.height());
    cell.painter->fillRect(arrow, GridColors::ButtonFace);
    QStyleOption opt;
    opt.initFrom(cell.grid);
    opt.rect = arrow.adjusted(3, 3, -3, -3);
    opt.palette.setColor(QPalette::ButtonText, Qt::black);
    cell.grid->style()->drawPrimitive(QStyle::PE_IndicatorArrowRight, &opt, cell.painter, cell.grid);
    cell.pen = Qt::black;
    // r starts one pixel inside the cell, so 1 is taken off each offset to land at 5, 2 of the
    // cell itself.
    cell.textOut(QRect(r.left(), r.top(), r.width() - side, r.height()), 5 - 1, 2 - 1, cell.text);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

PageEntry RadioPage::Entry()
{
    // These names and numbers are matched elsewhere: shown() compares with page 8, and build looks
    // the three sheets up by the names in kSheets.
    PageEntry e;
    e.name = QStringLiteral("radio");
    e.pages = {8};
    e.subSheets = {
        {8,
         QStringLiteral("PageControl2"),
         {QStringLiteral("TabSheet46"), QStringLiteral("TabSheet47"), QStringLiteral("TabSheet18")},
         false}};
    e.make = [](PageHost &host) -> MainWindowPage * {
        return new RadioPage(*host.dataModule(), host.subSheets(QStringLiteral("PageControl2")),
                             &host.comboDispatch());
    };
    return e;
}

const std::vector<Adaptation> &RadioPage::OpenedAdaptations()
{
    // Built on the first call and shared afterwards. The four names are those remoteKey gives to
    // the boxes of partitions 5..8, one for each key.
    static const std::vector<Adaptation> list = [] {
        std::vector<Adaptation> l;
        for (int k = 1; k <= 4; ++k)
            l.push_back({QStringLiteral("GroupBoxParzWireless%1").arg(k), Adaptation::Hide});
        return l;
    }();
    return list;
}

// Without a parent the page becomes a child of the tab widget it was given and is destroyed with
// it.
RadioPage::RadioPage(TDM &dm, QTabWidget *pageControl, ComboChangeDispatch *dispatch, QWidget *parent)
    : QWidget(parent ? parent : pageControl), m_dm(dm), m_dispatch(dispatch)
{
    setObjectName(QStringLiteral("RadioPage"));
    if (!m_dispatch) {
        m_ownDispatch = std::make_unique<ComboChangeDispatch>();
        m_dispatch = m_ownDispatch.get();
    }
    // The type combos of the four radio grids share one hook: the kinds of this page are handled
    // here, a sensor's choice by whatever handler was there before (the zones page's).
    QPointer<RadioPage> self(this);
    std::function<void(ds::Field &)> previous = m_dispatch->selectWireless560;
    // The kind comes from the record's _ID, not from its type, so it is known even for a slot that
    // had no type before. A dataset without _ID counts as None and goes to the earlier handler.
    // The dispatch can outlive the page, hence the guarded pointer. A handler assigned after this
    // one has to chain in the same way, or the types of this page are no longer handled here.
    m_dispatch->selectWireless560 = [self, previous](ds::Field &field) {
        ds::Field *id = field.dataset().findField(QStringLiteral("_ID"));
        const RadioKind kind = id ? RadioKindOfId(id->asInteger()) : RadioKind::None;
        if (self && pageKind(kind))
            self->SelectWireless560(field);
        else if (previous)
            previous(field);
    };
    build(pageControl);
    m_radioWatch.watch(&dm.CDSet_DeviceRadio560, [this](const ds::DatasetEvent &e) {
        // A change of state alone, such as going into edit, leaves the current slot and its type
        // as they were. Other events can move the slot or change its name or type, so panel and
        // caption are set again.
        if (e.kind != ds::DatasetEventKind::StateChanged) ShowCurrentSlot();
    });
    ShowCurrentSlot();
}

// Defined here because the header only forward-declares ComboChangeDispatch, and the unique_ptr
// needs the complete type to delete it.
RadioPage::~RadioPage() = default;

void RadioPage::build(QTabWidget *pageControl)
{
    bool own = false;
    if (!pageControl) {
        own = true;
        pageControl = new QTabWidget;
        pageControl->setObjectName(QStringLiteral("PageControl2"));
        for (const char *sheet : kSheets)
            pageControl->addTab(MakeSheet(QString::fromLatin1(sheet)), QString());
    }
    m_pageControl = pageControl;

    static const char *const grids[] = {"DBGrid9", "DBGrid47", "DBGrid8"};
    static const char *const combos[] = {"DBComboBoxWireless560_Telecomandi", "DBComboBoxWireless560_Sirene",
                                         "DBComboBoxWireless560_Tastiere"};
    for (int i = 0; i < 3; ++i) {
        m_grids[i] = makeGrid(grids[i], combos[i], i);
        QWidget *sheet = pageControl->findChild<QWidget *>(QString::fromLatin1(kSheets[i]));
        if (!sheet) {
            sheet = MakeSheet(QString::fromLatin1(kSheets[i]));
            pageControl->addTab(sheet, QString());
        }
        if (!sheet->layout()) new QVBoxLayout(sheet);
        sheet->layout()->addWidget(m_grids[i]);
    }

    m_optionArea = new QGroupBox;
    m_optionArea->setObjectName(QStringLiteral("GroupBox17"));
    auto *ol = new QVBoxLayout(m_optionArea);
    ol->setContentsMargins(4, 4, 4, 4);
    // The panels scroll when the window is too small for the largest of them.
    auto *scroll = new QScrollArea(m_optionArea);
    scroll->setObjectName(QStringLiteral("ScrollBox_Wireless560_Options"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_panels = new RadioPanelStack;
    m_panels->setObjectName(QStringLiteral("Panel_Wireless560_Options"));
    m_scenarios = BuildRadioPanels(m_dm, *m_panels);
    scroll->setWidget(m_panels);
    ol->addWidget(scroll);

    // The grids and the option area side by side, on the page's own tab sheet.
    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setObjectName(QStringLiteral("Splitter20"));
    m_splitter->setChildrenCollapsible(false);
    QWidget *sheet = own ? nullptr : pageControl->parentWidget();
    if (sheet && sheet->layout()) {
        // The replacement must come before the splitter takes the tab widget, since replaceWidget
        // finds it by its place in the sheet's layout. The layout item it returns belongs to the
        // caller, hence the delete.
        if (QLayoutItem *item = sheet->layout()->replaceWidget(pageControl, m_splitter)) delete item;
    } else {
        auto *l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(m_splitter);
    }
    m_splitter->addWidget(pageControl);
    m_splitter->addWidget(m_optionArea);
    // With factors 0 and 1, extra window width goes to the option area and the grids keep theirs.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // The four columns come to 30 + 110 + 90 + 90 = 320, so 340 leaves 20 pixels to spare.
    m_splitter->setSizes({340, 740}); // the grids' columns, and the rest for the panels
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        for (DBGrid *g : {m_grids[2], m_grids[0], m_scenarios, m_grids[1]})
            FixDBGridColumnsWidth(g);
    });

    if (!own) {
        // The page itself only coordinates; its contents live on the host's sheets.
        setFixedSize(0, 0);
        hide();
    }
}

DBGrid *RadioPage::makeGrid(const char *name, const char *combo, int subPage)
{
    auto *g = new DBGrid;
    g->setObjectName(QString::fromLatin1(name));
    g->setDataSource(&m_dm.DataSource_RadioDevice560);

    // Titles come with the main window's texts (column 0 of the keypads keeps this one).
    GridColumn number = MakeColumn("_N", "N°", 30);
    number.readOnly = true;
    GridColumn nome = MakeColumn("_Nome", "", 110);
    // Looser than the rule for the identifier: a slot of type 12 can be renamed but its identifier
    // stays locked, while type 0 locks both.
    nome.rowEditable = [](const GridRow &r) { return typeOf(r) != 0; };
    // Letters and digits as before, and "-", so that a generated "HD560-3" stays editable.
    nome.allowedChars = QStringLiteral("[A-Za-z0-9-]");
    GridColumn type = MakeColumn("_NomeDevice", "", 90);
    type.kind = GridColumnKind::Option;
    type.option = std::make_shared<GridOptionEditor>();
    const PickList &list = typeListOf(subPage);
    // The lambda keeps a reference to the pick list itself, which therefore has to live as long as
    // the grid. The current text goes in at index 1, behind the list's first entry, so the list
    // must not be empty.
    type.option->items = [&list](const GridRow &r) {
        // The slot's own text too, so that leaving the combo without a choice keeps it.
        QStringList items = list.items();
        const QString current = r.text(QStringLiteral("_NomeDevice"));
        if (!current.isEmpty() && !items.contains(current)) items.insert(1, current);
        return items;
    };
    GridColumn id = MakeColumn("_ID_Radio", "", 90);
    id.rowEditable = idEditable;
    id.allowedChars = QStringLiteral("[0-9A-Fa-f]");
    g->setColumns({number, nome, type, id});
    g->setEditingColumns({QStringLiteral("_Nome"), QStringLiteral("_ID_Radio")});
    // The slots are fixed records whose _ID decides their kind, so the grid offers no new rows.
    g->setAllowInsert(false);
    g->setCellPainter([this](GridCell &c) { DBGridWireless560ColumnCell(c); });

    m_combos[subPage] = new InPlaceCombo({.dropDown = true, .mouseLeave = true}, g->viewport());
    m_combos[subPage]->setObjectName(QString::fromLatin1(combo));
    m_dispatch->bindChange(m_combos[subPage], g);
    new GridOptionController(*g, m_combos[subPage], m_dispatch);
    connect(g, &DBGrid::currentCellChanged, this, [this] { ShowCurrentSlot(); });
    // A click on the cell that is already current moves nothing, yet it has to bring the slot's
    // panel back after subPageChanged has put the blank one in front.
    connect(g, &DBGrid::cellClicked, this, [this] { ShowCurrentSlot(); });
    return g;
}

// ---------------------------------------------------------------------------------------------
// Sub-pages and filters

RadioKind RadioPage::KindOfSubPage(int index)
{
    switch (index) {
    case 0:
        return RadioKind::Remote;
    case 1:
        return RadioKind::Siren;
    case 2:
        return RadioKind::Keypad;
    default:
        return RadioKind::None;
    }
}

void RadioPage::ApplySubPageFilter(int index)
{
    // A combo left open would stand over a row that the new filter replaces with another slot.
    for (InPlaceCombo *c : m_combos)
        c->hide();
    SetRadioFilter(m_dm.CDSet_DeviceRadio560, KindOfSubPage(index));
}

void RadioPage::shown(int pageIndex)
{
    if (pageIndex == 8 && m_pageControl) ApplySubPageFilter(m_pageControl->currentIndex());
}

void RadioPage::subPageChanged(QTabWidget *pageControl, int index)
{
    // Changes of other page controls arrive here too and must not touch the radio filter.
    if (pageControl != m_pageControl) return;
    ApplySubPageFilter(index);
    // Comes after the filter, whose dataset events can run ShowCurrentSlot and raise a slot's
    // panel over the blank one.
    if (QWidget *blank = m_panels->raisePanel(QStringLiteral("Panel_Blank"))) blank->update();
}

void RadioPage::installationOpened()
{
    ApplyAdaptations(m_optionArea, OpenedAdaptations());
    for (InPlaceCombo *c : m_combos)
        c->hide();
    for (DBGrid *g : m_grids)
        g->refreshGrid();
    ShowCurrentSlot();
}

// ---------------------------------------------------------------------------------------------
// The slot's type and its panel

void RadioPage::SelectWireless560(ds::Field &field)
{
    // The type has to be applied first, because ShowCurrentSlot reads _Tipo back from the record
    // to choose the panel.
    ApplyRadioType(m_dm, field.asString());
    ShowCurrentSlot();
}

void RadioPage::ShowCurrentSlot()
{
    ds::Dataset &d = m_dm.CDSet_DeviceRadio560;
    // With no record there is no field to read, so the blank panel and an empty caption stand in.
    if (!d.active() || d.isEmpty()) {
        m_panels->raisePanel(QStringLiteral("Panel_Blank"));
        m_optionArea->setTitle(QString());
        return;
    }
    // A name the stack does not know brings up Panel_Blank, so the panel returned can differ from
    // the one asked for.
    QWidget *front = m_panels->raisePanel(RadioPanelName(d.fieldByName(QStringLiteral("_Tipo")).asInteger()));
    if (front && front->objectName() == QLatin1String("Panel_Blank"))
        if (auto *blank = front->findChild<QWidget *>(QStringLiteral("Blank"))) blank->update();
    // Name and number are joined by two spaces: a slot named "HD560-3" with _ID 3 gives "HD560-3
    // 3".
    m_optionArea->setTitle(d.fieldByName(QStringLiteral("_Nome")).asString() + QStringLiteral("  ") +
                           d.fieldByName(QStringLiteral("_ID")).asString());
}

// ---------------------------------------------------------------------------------------------
// Painting

void RadioPage::DBGridWireless560ColumnCell(GridCell &cell)
{
    // The common colouring comes first, and the columns below draw over it; _N keeps it unchanged.
    ColoraGriglia(cell);
    const QString field = cell.fieldName();
    if (field == QLatin1String("_Nome")) {
        DrawFramedCell(cell, cell.text);
    } else if (field == QLatin1String("_NomeDevice")) {
        drawTypeCell(cell);
    } else if (field == QLatin1String("_ID_Radio")) {
        const int type = typeOf(cell.record);
        // The brush is set before the cell is drawn as unavailable, so types above 10 can be told
        // from empty slots of type 0. Both are types idEditable refuses.
        if (type > 10) cell.brush = QColor(Qt::blue);
        if (type == 0 || type > 10) DrawUnavailableCell(cell, false);
    }
}
