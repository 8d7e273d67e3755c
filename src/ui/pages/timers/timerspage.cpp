/*
 * Builds the timers page: days, the warning time, the timers with their exclusion flags, the
 * exclusion periods, and three grids with the users, partitions and outputs of a timer. The names
 * of the periods become the titles of the flag columns, kept up to date by a dataset watch, by
 * painting and when an installation is opened. The link grids show names that live in other
 * tables, so their painters look them up by record number and watches repaint them when those
 * tables change. Painting also sets the links box title, so it has effects beyond the cell being
 * drawn.
 */
#include "ui/pages/timers/timerspage.h"

#include "ui/mainwindow/mainwindowtexts.h"

#include "store/datamodule.h"
#include "store/picklists.h"
#include "ui/dataaware/combodispatch.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"
#include "ui/grid/gridops.h"
#include "ui/grid/gridoption.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

#include <optional>

namespace {

constexpr int kTimersPage = 11;
// Bounds the flag columns, the period rows that may title them and the numbers accepted from a
// field name.
constexpr int kPeriods = 8;

const QString Id = QStringLiteral("_ID");
const QString Nome = QStringLiteral("_Nome");
const QString Ora = QStringLiteral("_Ora");
const QString OnOff = QStringLiteral("_OnOff");

// The period number (1..8) of an exclusion flag field, 0 for any other field.
int ExclusionNumber(const QString &field)
{
    // The prefix is matched in any letter case and is 15 characters long, which is where the
    // number is read from below.
    if (!field.startsWith(QLatin1String("_DataEsclusione"), Qt::CaseInsensitive)) return 0;
    bool ok = false;
    const int k = field.mid(15).toInt(&ok);
    // "_DataEsclusione3" gives 3; the bare prefix fails to convert and "_DataEsclusione9" is out
    // of range, so both give 0, the answer for "not a flag".
    return ok && k >= 1 && k <= kPeriods ? k : 0;
}

bool HasRecords(const ds::Dataset *d)
{
    return d && d->active() && !d->isEmpty();
}

QGroupBox *Box(const char *name, QWidget *content)
{
    // Created without a parent: the splitter or layout that the caller adds the box to takes
    // ownership of it, as the box's layout does with the content.
    auto *box = new QGroupBox;
    box->setObjectName(QString::fromLatin1(name));
    auto *l = new QVBoxLayout(box);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(content);
    return box;
}

void Spread(QSplitter *splitter, std::vector<DBGrid *> grids)
{
    // The list of grids is copied into the connection, and the splitter as context ends the
    // connection when it is destroyed.
    QObject::connect(splitter, &QSplitter::splitterMoved, splitter, [grids] {
        for (DBGrid *g : grids)
            FixDBGridColumnsWidth(g);
    });
}

} // namespace

// The host is kept as a pointer for shown(), so it must outlive the page.
TimersPage::TimersPage(TDM &dm, PageHost &host) : QWidget(host.tabSheet(kTimersPage)), m_dm(dm), m_host(&host)
{
    setObjectName(QStringLiteral("TimersPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Must come before the watches below, because their callbacks use the grids made here.
    layout->addWidget(build(host));

    // Every change of a period (a name typed, a read, an installation opened) retitles the flag columns.
    m_periodsWatch.watch(&dm.CDSet_Time_Esclusione_Data, [this](const ds::DatasetEvent &e) {
        // A change of state alone, such as entering edit mode, renames nothing, so the work of
        // reading all periods is spared.
        if (e.kind == ds::DatasetEventKind::StateChanged) return;
        TitleExclusionColumns(*m_timers, m_dm.CDSet_Time_Esclusione_Data);
    });
    // The link rows show the names and words of the users, partitions and outputs they refer to.
    m_usersWatch.watch(&dm.CDSet_Utenti, [this](const ds::DatasetEvent &) { m_users->refreshGrid(); });
    m_partitionsWatch.watch(&dm.CDSet_Parziali,
                            [this](const ds::DatasetEvent &) { m_partitions->refreshGrid(); });
    m_outputsWatch.watch(&dm.CDSet_Uscite, [this](const ds::DatasetEvent &) { m_outputs->refreshGrid(); });

    if (QWidget *sheet = host.tabSheet(kTimersPage); sheet && sheet->layout())
        sheet->layout()->addWidget(this);
}

TimersPage::~TimersPage() = default;

PageEntry TimersPage::Entry()
{
    PageEntry e;
    e.name = QStringLiteral("timers");
    e.pages = {kTimersPage};
    // The data module is dereferenced here, so the host must have one before the page is made.
    e.make = [](PageHost &host) -> MainWindowPage * { return new TimersPage(*host.dataModule(), host); };
    return e;
}

QString TimersPage::DefaultExclusionTitle(int k)
{
    return QStringLiteral("PERIODO%1").arg(k);
}

void TimersPage::TitleExclusionColumns(DBGrid &timers, ds::Dataset &periods)
{
    // With the periods closed the columns keep the titles they have.
    if (!periods.active()) return;
    // Read through a clone so that walking the periods does not move the current record in the
    // periods grid.
    std::unique_ptr<ds::Dataset> c = periods.clone(false);
    bool retitled = false;
    // With fewer than eight periods the remaining columns keep their titles: with five records,
    // columns 6 to 8 are not touched.
    for (int k = 1; k <= kPeriods && k <= c->recordCount(); ++k) {
        const int column = timers.columnOfField(QStringLiteral("_DataEsclusione%1").arg(k));
        if (column < 0) continue;
        c->setRecNo(k);
        const QString name = c->fieldByName(Nome).asString();
        // Equal titles are skipped and do not count as a change, so an edit that renames no period
        // leaves the column widths alone.
        if (timers.columnDef(column).title == name) continue;
        timers.setColumnTitle(column, name);
        retitled = true;
    }
    // The period columns are as wide as their titles say (4 pixels a character).
    if (retitled) FitExclusionColumnWidths(timers);
}

// ---------------------------------------------------------------------------------------------
// Construction

DBGrid *TimersPage::linkGrid(const char *name, ds::DataSource *source, const char *comboName,
                             InPlaceCombo *&combo, PageHost &host)
{
    // No parent yet; the splitter that build() adds the grid to becomes its owner.
    auto *g = new DBGrid;
    g->setObjectName(QString::fromLatin1(name));
    g->setDataSource(source);
    auto option = std::make_shared<GridOptionEditor>();
    // The same list fills the combo below; the two must stay the same so that a cell and the combo
    // offer equal choices.
    option->items = [](const GridRow &) { return EnableStateList().items(); };
    // The name cell shows another table's text: it is not edited here.
    g->setColumns({
        GridColumn{.fieldName = Id, .width = 34, .readOnly = true},
        GridColumn{.fieldName = Nome, .width = 170, .readOnly = true},
        GridColumn{.fieldName = OnOff, .width = 110, .kind = GridColumnKind::Option, .option = option},
    });
    g->setMultiSelect(true);
    g->setRowNumbering(true);
    g->setAllowInsert(false);

    // The choice is posted and goes to the selected rows through the combo dispatch.
    combo = new InPlaceCombo({.dropDown = true, .mouseLeave = true}, g->viewport());
    combo->setObjectName(QString::fromLatin1(comboName));
    combo->setItems(EnableStateList().items());
    combo->hide();
    host.comboDispatch().bindChange(combo, g);
    new GridOptionController(*g, combo, &host.comboDispatch());
    return g;
}

QWidget *TimersPage::build(PageHost &host)
{
    // Days
    m_days = new DBGrid;
    m_days->setObjectName(QStringLiteral("DBGrid33"));
    m_days->setDataSource(&m_dm.DataSource_Time_Day);
    m_days->setColumns({GridColumn{.fieldName = Id, .width = 34, .readOnly = true},
                        GridColumn{.fieldName = Nome, .width = 110}});
    m_days->setRowSelect(true);
    m_days->setAllowInsert(false);
    connect(m_days, &DBGrid::cellClicked, this, &TimersPage::DBGridTimerCellClick);

    // The warning time of the installation.
    m_warningTime = new DBComboBox;
    m_warningTime->setObjectName(QStringLiteral("DBComboBox28"));
    m_warningTime->setDataSource(&m_dm.DataSource_Tarnovelle);
    m_warningTime->setDataField(QStringLiteral("_Timer_TempoPreavviso"));
    m_warningTime->setItems(WarningTimeTexts().items());
    connect(m_warningTime, &DBComboBox::droppingDown, m_warningTime,
            [this] { ComboBox_AutoWidth(*m_warningTime); });
    // Posts as soon as a time is chosen, so the installation's record is not left in edit mode.
    connect(m_warningTime, &DBComboBox::changed, m_warningTime,
            [this] { PostWhenEditing(m_warningTime->dataSet()); });

    // Timers of the day
    m_timers = new DBGrid;
    m_timers->setObjectName(QStringLiteral("DBGrid34"));
    m_timers->setDataSource(&m_dm.DataSource_Time_Timers);
    std::vector<GridColumn> timerColumns = {
        GridColumn{.fieldName = Id, .width = 34},
        GridColumn{.fieldName = Nome, .width = 150},
        GridColumn{.fieldName = Ora, .width = 52},
    };
    // The columns start out with default titles, at 4 pixels a character: "PERIODO1" has 8
    // characters and gets 32 pixels. TitleExclusionColumns replaces the titles once the periods
    // can be read.
    for (int k = 1; k <= kPeriods; ++k)
        timerColumns.push_back(GridColumn{.fieldName = QStringLiteral("_DataEsclusione%1").arg(k),
                                          .title = DefaultExclusionTitle(k),
                                          .width = 4 * int(DefaultExclusionTitle(k).size()),
                                          .kind = GridColumnKind::Check});
    m_timers->setColumns(std::move(timerColumns));
    m_timers->setRowNumbering(true);
    m_timers->setEditingColumns({Ora});
    m_timers->setAllowInsert(false);
    m_timers->setCellPainter([this](GridCell &c) { paintTimers(c); });
    // A flag click inverts the flag of the current timer only (the grid toggles, nothing is
    // selected), then every click posts.
    connect(m_timers, &DBGrid::cellClicked, this, &TimersPage::DBGrid34CellClick);
    connect(m_timers, &DBGrid::titleClicked, this, &TimersPage::DBGrid34TitleClick);

    // Exclusion periods
    m_periods = new DBGrid;
    m_periods->setObjectName(QStringLiteral("DBGrid35"));
    m_periods->setDataSource(&m_dm.DataSource_Time_Esclusione_Data);
    m_periods->setColumns({GridColumn{.fieldName = Id, .width = 34, .readOnly = true},
                           GridColumn{.fieldName = Nome, .width = 130},
                           GridColumn{.fieldName = QStringLiteral("_Data1"), .width = 140},
                           GridColumn{.fieldName = QStringLiteral("_Data2"), .width = 130}});
    m_periods->setRowNumbering(true);
    m_periods->setAllowInsert(false);
    // This painter writes to the timers grid as well, so that grid has to exist before the periods
    // are painted.
    m_periods->setCellPainter([this](GridCell &c) { paintPeriods(c); });

    // What the current timer does
    m_users =
        linkGrid("DBGrid36", &m_dm.DataSource_Time_Utenti, "DBComboBox_Time_Utenti", m_usersCombo, host);
    m_partitions = linkGrid("DBGrid37", &m_dm.DataSource_Time_Parziali, "DBComboBox_Time_Parziali",
                            m_partitionsCombo, host);
    m_outputs =
        linkGrid("DBGrid38", &m_dm.DataSource_Time_Uscite, "DBComboBox_Time_Uscite", m_outputsCombo, host);
    // The three link grids share paintLinks and differ only in the lookup they pass. It takes a
    // row number and gives the text to show, or no value when the other table has no such record.
    m_users->setCellPainter([this](GridCell &c) {
        paintLinks(c, [this](int n) -> std::optional<QString> {
            // No value leaves the cell as it is already drawn, whereas a record with an empty name
            // gives an empty text and blanks the cell.
            if (m_dm.CDSet_Utenti.recordCount() < n) return std::nullopt;
            return Get_Name_Table(m_dm.CDSet_Utenti, Nome, n);
        });
    });
    m_partitions->setCellPainter([this](GridCell &c) {
        paintLinks(c, [this](int n) -> std::optional<QString> {
            if (m_dm.CDSet_Parziali.recordCount() < n) return std::nullopt;
            // Partitions are shown by their first message word, not by a `_Nome` field as the
            // users are.
            return Get_Name_Table(m_dm.CDSet_Parziali, QStringLiteral("_Msg1"), n);
        });
    });
    m_outputs->setCellPainter([this](GridCell &c) {
        paintLinks(c, [this](int n) -> std::optional<QString> {
            if (m_dm.CDSet_Uscite.recordCount() < n) return std::nullopt;
            QStringList words;
            // An output is named by four words, read one field at a time from the same record and
            // joined with blanks in the order 1 to 4.
            for (int k = 1; k <= 4; ++k)
                words << Get_Name_Table(m_dm.CDSet_Uscite, QStringLiteral("_Msg%1").arg(k), n);
            return words.join(QLatin1Char(' '));
        });
    });

    // Layout: days and warning time | timers | periods above; the links of the timer below.
    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(Box("GroupBox83", m_days), 1);
    leftLayout->addWidget(Box("GroupBox118", m_warningTime));

    auto *top = new QSplitter(Qt::Horizontal);
    top->setObjectName(QStringLiteral("Splitter25"));
    top->addWidget(left);
    // Kept in a member because a click on a day rewrites this box's title.
    m_timersBox = Box("GroupBox84", m_timers);
    top->addWidget(m_timersBox);
    top->addWidget(Box("GroupBox90", m_periods));
    // Index 1 is the timers box and index 2 the periods box: the timers get twice the periods'
    // factor, and the days at index 0 are given none. Inserting a widget before them would shift
    // these indexes.
    top->setStretchFactor(1, 2);
    top->setStretchFactor(2, 1);
    Spread(top, {m_timers, m_periods});

    auto *links = new QSplitter(Qt::Horizontal);
    links->setObjectName(QStringLiteral("Splitter18"));
    links->addWidget(m_users);
    auto *linksRight = new QSplitter(Qt::Horizontal, links);
    linksRight->setObjectName(QStringLiteral("Splitter23"));
    linksRight->addWidget(m_partitions);
    linksRight->addWidget(m_outputs);
    links->addWidget(linksRight);
    // Moving this handle also resizes the nested splitter on the right, so all three grids need
    // their widths fitted again.
    Spread(links, {m_users, m_partitions, m_outputs});
    Spread(linksRight, {m_users, m_partitions, m_outputs});
    // Kept in a member because paintTimers titles it with the current timer.
    m_linksBox = Box("GroupBox85", links);

    auto *outer = new QSplitter(Qt::Vertical);
    outer->setObjectName(QStringLiteral("Splitter24"));
    outer->addWidget(top);
    outer->addWidget(m_linksBox);
    Spread(outer, {m_users, m_partitions, m_outputs});

    return Box("GroupBox82", outer);
}

// ---------------------------------------------------------------------------------------------
// Painting

void TimersPage::paintTimers(GridCell &cell)
{
    ColoraGriglia(cell);
    ds::Dataset *d = m_timers->dataSet();
    if (!d || !d->active()) return;
    const QString field = cell.fieldName();
    if (field == Ora) DrawFramedCell(cell, cell.text);
    // A flag without a value converts to false and is drawn without the cross.
    if (ExclusionNumber(field) > 0) DrawPushedCross(cell, cell.value.toBool());
    // The links box is titled with the timer being worked on.
    if (cell.selectedState) {
        const QString name = cell.record.text(Nome);
        // Painting runs for many cells, so the title is set only when it differs; otherwise each
        // repaint would set it again.
        if (m_linksBox->title() != name) m_linksBox->setTitle(name);
    }
}

void TimersPage::paintPeriods(GridCell &cell)
{
    ColoraGriglia(cell);
    // The number column has only the colouring and gets no frame.
    if (cell.column == 0) return;
    DrawFramedCell(cell, cell.text);
    // A period's name titles the timers' flag column of the same number.
    const int n = cell.recNo();
    // Row 3 titles `_DataEsclusione3`; rows past 8 have no flag column. The check for records
    // keeps the blank cell of an empty grid from wiping a title.
    if (cell.fieldName() == Nome && n >= 1 && n <= kPeriods && HasRecords(m_periods->dataSet())) {
        const int column = m_timers->columnOfField(QStringLiteral("_DataEsclusione%1").arg(n));
        // The comparison stops repeated painting from setting the same title over and over.
        if (column >= 0 && m_timers->columnDef(column).title != cell.text)
            m_timers->setColumnTitle(column, cell.text);
    }
}

void TimersPage::paintLinks(GridCell &cell, const std::function<std::optional<QString>(int)> &source)
{
    ColoraGriglia(cell);
    // Taken from the cell, not from a member, because three grids use this painter.
    ds::Dataset *d = cell.grid->dataSet();
    if (!d || !d->active()) return;
    const QString field = cell.fieldName();
    // The frame marks the choice cell, and an empty table has no choice to mark.
    if (field == OnOff && !d->isEmpty()) DrawFramedCell(cell, cell.text);
    if (field != Nome) return;
    // Row n shows the object of record number n (read on a cursor of its own).
    if (const std::optional<QString> text = source(cell.recNo())) {
        // Clears what was drawn before, so the looked-up text does not land on top of it.
        cell.fill();
        cell.textOut(0, 0, *text);
    }
}

// ---------------------------------------------------------------------------------------------
// Clicks

void TimersPage::DBGridTimerCellClick(int)
{
    // The names of the selected days, each after a "-"; the grid selects no rows, so this clears the
    // caption.
    QString text;
    ds::Dataset &days = m_dm.CDSet_Time_Day;
    if (days.active() && m_days->selectedCount() > 0) {
        // Bookmarks are followed on a clone, which leaves the current day where it is. A bookmark
        // that is not found adds nothing; two selected days named A and B would give "-A-B".
        std::unique_ptr<ds::Dataset> c = days.clone(false);
        for (ds::RecordId id : m_days->selectedRows())
            if (c->gotoBookmark(id)) text += QLatin1Char('-') + c->fieldByName(Nome).asString();
    }
    m_timersBox->setTitle(text);
}

void TimersPage::DBGrid34CellClick(int)
{
    // The flag was inverted by the grid; the edit (a flag or a time) is posted.
    PostWhenEditing(m_timers->dataSet());
}

void TimersPage::DBGrid34TitleClick(int)
{
    // A title click here fits the column widths again and does not sort the timers.
    FixDBGridColumnsWidth(m_timers);
}

// ---------------------------------------------------------------------------------------------
// Page calls

void TimersPage::shown(int)
{
    // No link commands on this page.
    m_host->setAddLinksEnabled(false);
    // Set each time the page is shown, since these commands belong to the host and not to this
    // page.
    m_host->setRemoveLinksEnabled(false);
}

void TimersPage::installationOpened()
{
    // May run in addition to the watch on the periods; a second pass finds equal titles and
    // changes nothing.
    TitleExclusionColumns(*m_timers, m_dm.CDSet_Time_Esclusione_Data);
}
