/*
 * Builds the Contact ID page out of database grids placed on the host's sub-sheets, while the page
 * widget itself stays hidden. Entry tells the host which sheets to provide and how to make the
 * page; the constructor then fills them with the receivers, the events, the three code grids and
 * the separate editors. Each grid gets one in-place combo for its option columns, tied to it
 * through the host's combo dispatch and a GridOptionController. Row rules based on record numbers
 * drive both editing and painting, so the two agree. Opening an installation later reveals what
 * starts out hidden.
 */
#include "ui/pages/contactid/contactidpage.h"

#include "store/datamodule.h"
#include "store/picklists.h"
#include "ui/dataaware/combodispatch.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"
#include "ui/grid/gridops.h"
#include "ui/grid/gridoption.h"
#include "ui/pages/contactid/contactideditors.h"

#include <QGroupBox>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The constructor asks the host for this tab sheet and Entry registers the page under the same
// number, so both must use this constant.
constexpr int kPage = 10;
// The painters recognise a column by comparing its field name with these constants, so a column
// must be declared with the constant its painter tests.
const QString Nome = QStringLiteral("_Nome");
const QString Tel = QStringLiteral("_Tel");
const QString PrefixPstn = QStringLiteral("_PrefixPSTN");
const QString PrefixGsm = QStringLiteral("_PrefixGSM");
const QString Protocol = QStringLiteral("_FPT_Cod");
const QString EventCode = QStringLiteral("_CodiceIDC");
// The receiver grid's prefix columns, shown once an installation is opened.
constexpr int kPrefixColumns[] = {2, 3};

// The `_ID` column of every grid of the page (the texts table titles the others).
GridColumn NumberColumn()
{
    // Has to stay the first column: the page's painters return at column 0 after the base
    // colouring and add nothing to it.
    return GridColumn{
        .fieldName = QStringLiteral("_ID"), .title = QStringLiteral("N°"), .width = 34, .readOnly = true};
}

// An option column edited by the grid's in-place combo, offering `items`, only where `available`.
GridColumn OptionColumn(const QString &field, int width, const QStringList &items,
                        std::function<bool(const GridRow &)> available = {})
{
    // The condition is needed twice, for the editor and for the cell. It is copied into the editor
    // first and only then moved into the column; the other way round the editor would get an
    // emptied function. The item list is captured by value and is the same for each row.
    auto option = std::make_shared<GridOptionEditor>();
    option->items = [items](const GridRow &) { return items; };
    option->enabled = available;
    return GridColumn{.fieldName = field,
                      .width = width,
                      .kind = GridColumnKind::Option,
                      .cellEnabled = std::move(available),
                      .option = std::move(option)};
}

// The page's in-place combos write only on a choice: leaving one with its list closed just hides it.
InPlaceCombo *MakeCombo(DBGrid *grid, const char *name, const QStringList &items, bool fitList)
{
    // The viewport is the parent, so the combo is positioned in cell coordinates and destroyed
    // with the grid.
    auto *combo = new InPlaceCombo({.dropDown = fitList, .mouseLeave = false}, grid->viewport());
    combo->setObjectName(QString::fromLatin1(name));
    combo->setItems(items);
    combo->hide();
    // Moving the mouse into the open list also leaves the combo, hence the check that the list is
    // closed before hiding.
    QObject::connect(combo, &DBComboBox::mouseLeft, combo, [combo] {
        if (combo->isVisible() && !combo->droppedDown()) combo->hide();
    });
    return combo;
}

QWidget *Area(QWidget *sheet, QWidget *fallback)
{
    // Gives the builders a parent widget even when the host has no such sheet.
    return sheet ? sheet : fallback;
}

void AddTo(QWidget *sheet, QWidget *content, int stretch = 0)
{
    // Only a box layout can take the stretch; another kind of layout gets the widget without it.
    // On a sheet with no layout the content stays a child but is not placed.
    if (!sheet) return;
    if (auto *box = qobject_cast<QBoxLayout *>(sheet->layout()))
        box->addWidget(content, stretch);
    else if (sheet->layout())
        sheet->layout()->addWidget(content);
}

} // namespace

bool ContactIdPage::HasProtocol(int recNo)
{
    // Odd record numbers have a protocol: 1, 3 and 5 do, 2 and 4 do not. Record 0 gives false.
    return recNo % 2 == 1;
}

bool ContactIdPage::HasProtocol(const GridRow &row)
{
    return HasProtocol(row.recNo());
}

bool ContactIdPage::EventAvailable(int recNo)
{
    // Shuts out records 1, 5 and 22 to 24; the neighbours 21 and 25 are available.
    return recNo != 1 && recNo != 5 && (recNo < 22 || recNo > 24);
}

bool ContactIdPage::EventAvailable(const GridRow &row)
{
    return EventAvailable(row.recNo());
}

ContactIdPage::ContactIdPage(TDM &dm, PageHost &host) : QWidget(host.tabSheet(kPage)), m_dm(dm), m_host(host)
{
    setObjectName(QStringLiteral("ContactIdPage"));
    hide(); // the page's widgets live on its sub-sheets
    QWidget *lineSheet = host.sheet(QStringLiteral("TabSheet33"));
    buildReceivers(host, Area(lineSheet, this));
    buildEvents(host, Area(host.sheet(QStringLiteral("TabSheet_FPT_Eventi")), this));
    buildCodes(host, Area(host.sheet(QStringLiteral("TabSheet_FPT_4piu2")), this));
    // Comes after buildReceivers because both add to the layout of TabSheet33: the grid must be in
    // first for the call parameters to end up below it. The editors object belongs to the line
    // sheet it is given.
    m_editors = new ContactIdEditors(dm, Area(lineSheet, this),
                                     Area(host.sheet(QStringLiteral("TabSheet_FPT_Sistema")), this));
}

ContactIdPage::~ContactIdPage() = default;

PageEntry ContactIdPage::Entry()
{
    PageEntry e;
    e.name = QStringLiteral("contactid");
    e.pages = {kPage};
    e.subSheets = {{kPage,
                    QStringLiteral("PageControl_FPT"),
                    {QStringLiteral("TabSheet33"), QStringLiteral("TabSheet_FPT_Eventi"),
                     QStringLiteral("TabSheet_FPT_4piu2"), QStringLiteral("TabSheet_FPT_Rete"),
                     QStringLiteral("TabSheet_FPT_Sistema")},
                    true,
                    {1}}};
    // The data module is dereferenced unchecked, so the host must have one by the time it makes
    // the page. The constructor parents the page to the host's tab sheet, which then owns it.
    e.make = [](PageHost &host) -> MainWindowPage * { return new ContactIdPage(*host.dataModule(), host); };
    return e;
}

void ContactIdPage::installationOpened()
{
    // The prefix columns are shown before the widths are fitted, so that they get their share of
    // the grid's width.
    for (int c : kPrefixColumns)
        m_receivers->setColumnHidden(c, false);
    FixDBGridColumnsWidth(m_receivers);
    // Position 1 in Entry's list of sheets is TabSheet_FPT_Eventi, so reordering that list changes
    // which tab is revealed here. A missing tab widget is tolerated.
    if (QTabWidget *tabs = m_host.subSheets(QStringLiteral("PageControl_FPT")))
        if (tabs->count() > 1) tabs->setTabVisible(1, true);
    m_editors->installationOpened();
}

void ContactIdPage::subPageChanged(QTabWidget *, int)
{
    m_receivers->viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Receivers

void ContactIdPage::buildReceivers(PageHost &host, QWidget *sheet)
{
    m_receivers = new DBGrid(sheet);
    m_receivers->setObjectName(QStringLiteral("DBGrid30"));
    m_receivers->setDataSource(&m_dm.DataSource_ContactID);
    const auto hasProtocol = [](const GridRow &r) { return HasProtocol(r); };
    // kPrefixColumns addresses the two prefix columns by position, 2 and 3. Inserting or moving a
    // column before them means changing that array too.
    std::vector<GridColumn> cols = {
        NumberColumn(),
        {.fieldName = Nome, .width = 160},
        // The number and prefixes take what the panel keeps: digits, and "+" in the number.
        {.fieldName = PrefixPstn, .width = 90, .allowedChars = QStringLiteral("[0-9]")},
        {.fieldName = PrefixGsm, .width = 90, .allowedChars = QStringLiteral("[0-9]")},
        {.fieldName = Tel, .width = 150, .allowedChars = QStringLiteral("[0-9+]")},
        OptionColumn(Protocol, 130, CmsProtocolList().items(), hasProtocol),
    };
    m_receivers->setColumns(std::move(cols));
    m_receivers->setRowNumbering(true);
    m_receivers->setAllowInsert(false);
    // The protocol is left out because its cells are changed through the combo, not by typing.
    m_receivers->setEditingColumns({Nome, Tel, PrefixPstn, PrefixGsm});
    m_receivers->setCellPainter([this](GridCell &c) { paintReceivers(c); });
    for (int c : kPrefixColumns)
        m_receivers->setColumnHidden(c, true);
    AddTo(sheet, m_receivers, 1);

    m_protocolCombo = MakeCombo(m_receivers, "DBComboBox_Codifica_IDC", CmsProtocolList().items(), true);
    connect(m_protocolCombo, &DBComboBox::exited, m_protocolCombo,
            [this] { DBComboBox_Codifica_IDCExit(*m_protocolCombo); });
    host.comboDispatch().bindChange(m_protocolCombo, m_receivers);
    new GridOptionController(*m_receivers, m_protocolCombo, &host.comboDispatch());
}

void ContactIdPage::paintReceivers(GridCell &cell)
{
    ColoraGriglia(cell);
    if (cell.column == 0 || !m_dm.CDSet_ContactID.active()) return;
    const QString field = cell.fieldName();
    if (field == Protocol || field == Tel || field == PrefixPstn || field == PrefixGsm)
        DrawFramedCell(cell, cell.text);
    // Drawn last so that it covers the frame just painted: row 2 ends up unavailable, row 3 keeps
    // its framed protocol.
    if (field == Protocol && !HasProtocol(cell.recNo())) DrawUnavailableCell(cell, false);
}

// ---------------------------------------------------------------------------------------------
// Contact ID events

void ContactIdPage::buildEvents(PageHost &host, QWidget *sheet)
{
    m_events = new DBGrid(sheet);
    m_events->setObjectName(QStringLiteral("DBGrid31"));
    m_events->setDataSource(&m_dm.DataSource_ContactID_Eventi);
    const auto available = [](const GridRow &r) { return EventAvailable(r); };
    // One predicate guards the name, the code and the check box, and paintEvents tests the same
    // rule, so a row that looks unavailable cannot be edited in these columns.
    std::vector<GridColumn> cols = {
        NumberColumn(),
        {.fieldName = Nome, .width = 380, .cellEnabled = available, .rowEditable = available},
        OptionColumn(EventCode, 100, Numbers100To999List().items(), available),
        {.fieldName = QStringLiteral("_Tel1"),
         .width = 100,
         .kind = GridColumnKind::Check,
         .cellEnabled = available},
    };
    m_events->setColumns(std::move(cols));
    m_events->setMultiSelect(true);
    m_events->setRowNumbering(true);
    m_events->setAllowInsert(false);
    m_events->setCellPainter([this](GridCell &c) { paintEvents(c); });
    AddTo(sheet, m_events, 1);

    m_eventCodeCombo = MakeCombo(m_events, "DBComboBox45", Numbers100To999List().items(), false);
    host.comboDispatch().bindChange(m_eventCodeCombo, m_events);
    new GridOptionController(*m_events, m_eventCodeCombo, &host.comboDispatch());
}

void ContactIdPage::paintEvents(GridCell &cell)
{
    ColoraGriglia(cell);
    if (cell.column == 0 || !m_dm.CDSet_ContactID_Eventi.active()) return;
    // Returning here keeps frames and check boxes off an unavailable row, whose cells from column
    // 1 on are all drawn this way.
    if (!EventAvailable(cell.recNo())) {
        DrawUnavailableCell(cell, true);
        return;
    }
    if (cell.fieldName() == EventCode)
        DrawFramedCell(cell, cell.text);
    else if (cell.col->kind == GridColumnKind::Check)
        DrawCheckBoxes(cell, true);
}

// ---------------------------------------------------------------------------------------------
// 4+2 codes

DBGrid *ContactIdPage::codesGrid(QWidget *parent, const char *name, ds::DataSource *source, int nameWidth,
                                 std::initializer_list<const char *> codeFields, const char *comboName,
                                 InPlaceCombo *&combo)
{
    auto *grid = new DBGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setDataSource(source);
    std::vector<GridColumn> cols = {NumberColumn(), {.fieldName = Nome, .width = nameWidth}};
    // The code columns start at index 2, which paintCodes relies on to tell them from the number
    // and the name. They carry no condition, unlike the option columns of the other grids.
    for (const char *field : codeFields)
        cols.push_back(OptionColumn(QString::fromLatin1(field), 70, HexByteList().items()));
    grid->setColumns(std::move(cols));
    grid->setMultiSelect(true);
    grid->setAllowInsert(false);
    grid->setCellEditing(false); // names are edited on their own pages
    grid->setCellPainter([this](GridCell &c) { paintCodes(c); });
    connect(grid, &DBGrid::cellClicked, this, [this, grid] { codesClicked(grid); });

    // `combo` refers to the caller's member, so this assignment is what codesClicked later reads.
    combo = MakeCombo(grid, comboName, HexByteList().items(), false);
    m_host.comboDispatch().bindIDCChange(combo, grid);
    new GridOptionController(*grid, combo, &m_host.comboDispatch());
    return grid;
}

void ContactIdPage::buildCodes(PageHost &, QWidget *sheet)
{
    // `make` receives the new group box as the grid's parent, and its result is stored in the
    // member behind `grid`, which paintCodes and codesClicked use to tell the grids apart.
    const auto group = [](QWidget *parent, const char *name, DBGrid *&grid, auto make) {
        auto *g = new QGroupBox(parent);
        g->setObjectName(QString::fromLatin1(name));
        auto *l = new QVBoxLayout(g);
        l->setContentsMargins(4, 4, 4, 4);
        grid = make(g);
        l->addWidget(grid);
        return g;
    };
    auto *outer = new QSplitter(Qt::Horizontal, sheet);
    outer->setObjectName(QStringLiteral("Splitter8"));
    outer->addWidget(group(outer, "GroupBox22", m_userCodes, [this](QWidget *p) {
        return codesGrid(p, "DBGrid39", &m_dm.DataSource_Utenti, 120, {"_FPT_Ins", "_FPT_Dis"},
                         "DBComboBox_FTP_UTENTI", m_userCodeCombo);
    }));
    auto *inner = new QSplitter(Qt::Horizontal, outer);
    inner->setObjectName(QStringLiteral("Splitter12"));
    inner->addWidget(group(inner, "GroupBox16", m_zoneCodes, [this](QWidget *p) {
        return codesGrid(p, "DBGrid2", &m_dm.DataSource_Ingressi, 140,
                         {"_FPT_AllZona", "_FPT_RipAllZona", "_FPT_CodEscZona"}, "DBComboBox_FTP_INGRESSI",
                         m_zoneCodeCombo);
    }));
    inner->addWidget(group(inner, "GroupBox25", m_eventCodes, [this](QWidget *p) {
        return codesGrid(p, "DBGrid40", &m_dm.DataSource_FPT, 150, {"_Code"}, "DBComboBox_FTP_EVENTI",
                         m_fptEventCombo);
    }));
    outer->addWidget(inner);
    // The space goes by the width of the grids' columns.
    outer->setSizes({300, 660});
    // The column widths come to 34 + 120 + 2 * 70 = 294 for users, 34 + 140 + 3 * 70 = 384 for
    // zones and 34 + 150 + 70 = 254 for events. The last two are rounded to 400 and 260, whose sum
    // is the 660 given to the inner splitter.
    inner->setSizes({400, 260});
    // While a splitter is dragged the three grids spread their columns over their new widths.
    for (QSplitter *s : {outer, inner})
        connect(s, &QSplitter::splitterMoved, this, [this] {
            // Dragging the outer splitter resizes the inner one as well, so either signal refits
            // all three grids.
            for (DBGrid *g : {m_userCodes, m_zoneCodes, m_eventCodes})
                FixDBGridColumnsWidth(g);
        });
    AddTo(sheet, outer, 1);
}

void ContactIdPage::paintCodes(GridCell &cell)
{
    ColoraGriglia(cell);
    if (cell.column == 0 || !cell.grid || !cell.grid->dataSet() || !cell.grid->dataSet()->active()) return;
    if (cell.column >= 2) {
        // The bold font has to be set before the cell is drawn.
        cell.font.setBold(true);
        DrawFramedCell(cell, cell.text);
        return;
    }
    if (cell.grid == m_zoneCodes && cell.fieldName() == Nome) {
        // A zone shows as its message words.
        QStringList words;
        // Empty words are joined too: "Front", "door" and two empty ones give "Front door"
        // followed by two spaces.
        for (int k = 1; k <= 4; ++k)
            words << cell.record.text(QStringLiteral("_Msg%1").arg(k));
        // The fill wipes the name the base colouring may have drawn, and the inset of one pixel
        // leaves the cell's edges alone.
        const QRect r = cell.rect.adjusted(1, 1, -1, -1);
        cell.fill(r);
        cell.textOut(r, 1, 0, words.join(QLatin1Char(' ')));
    }
}

void ContactIdPage::codesClicked(DBGrid *grid)
{
    const std::pair<DBGrid *, InPlaceCombo *> combos[] = {
        {m_userCodes, m_userCodeCombo}, {m_zoneCodes, m_zoneCodeCombo}, {m_eventCodes, m_fptEventCombo}};
    // The clicked grid's own combo is left alone, since that click may be what opened it; a combo
    // still showing in another grid is put away.
    for (const auto &[g, combo] : combos)
        if (g != grid && combo->isVisible()) combo->hide();
}
