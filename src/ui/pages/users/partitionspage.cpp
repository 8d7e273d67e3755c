/*
 * Links zones to partitions and partitions to groups on two tab sheets laid out alike: owners,
 * then candidates, then the current owner's links. Grid selections switch the add and remove
 * commands through updateActions, which asks m_currentPage which pair of grids counts. Dataset
 * watches run partitionMoved and groupMoved, which can clear selections, and refresh the link
 * titles. Both pages share the one m_linkOwnerId. Combo choices leave through the combo dispatch.
 * The grids must be built before the watches are set, because the watch callbacks use them.
 */
#include "ui/pages/users/partitionspage.h"

#include "link/sections/messages.h"
#include "store/datamodule.h"
#include "store/picklists.h"
#include "ui/dataaware/combodispatch.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"
#include "ui/grid/gridops.h"
#include "ui/grid/gridoption.h"

#include <QGroupBox>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const QString Msg1 = QStringLiteral("_Msg1");
const QString Nome = QStringLiteral("_Nome");
const QString TempoUscita = QStringLiteral("_TempoUscita");

// Page numbers as the host counts them: Entry fetches the tab sheets with them, and updateActions,
// addLinks and removeLinks compare them with m_currentPage().
constexpr int kPartitionsPage = 6;
constexpr int kGroupsPage = 7;

// Selected rows of the source grids are green, those of the link grids red.
const QColor SourceSelected{0, 128, 0};
const QColor LinkSelected{255, 0, 0};

// Captions and titles the main window's texts give are left to them.
QGroupBox *groupWith(QWidget *parent, const char *name, QWidget *content)
{
    auto *g = new QGroupBox(parent);
    g->setObjectName(QString::fromLatin1(name));
    auto *l = new QVBoxLayout(g);
    l->setContentsMargins(2, 2, 2, 2);
    // The box becomes the parent of content and so deletes it; the grids arrive here without a
    // parent of their own.
    content->setParent(g);
    l->addWidget(content);
    return g;
}

DBGrid *linkGrid(const char *name, ds::DataSource *source, std::vector<GridColumn> columns)
{
    auto *g = new DBGrid;
    g->setObjectName(QString::fromLatin1(name));
    g->setDataSource(source);
    g->setColumns(std::move(columns));
    g->setGridReadOnly(true);
    g->setAllowInsert(false);
    g->setMultiSelect(true);
    g->setToggleSelect(true); // a click or Space adds or drops a row
    return g;
}

// The record of `dataset` at record number n, read on a cursor of its own; false when there is none.
template <class Fn> bool WithRecord(ds::Dataset &dataset, int n, Fn &&fn)
{
    // Record numbers start at 1: with 8 records, 0 and 9 return false and 8 runs fn. This test
    // spares a clone for a number out of range; the count is tested again on the clone because
    // setRecNo acts there. The clone is destroyed on return, so fn must not keep its reference.
    if (!dataset.active() || n < 1 || n > dataset.recordCount()) return false;
    std::unique_ptr<ds::Dataset> c = dataset.clone(false);
    if (!c->active() || n > c->recordCount()) return false;
    c->setRecNo(n);
    fn(*c);
    return true;
}

// The title of a link column: the owner's name and its message word.
QString OwnerTitle(ds::Dataset &owner, const QString &fallback)
{
    // A closed or empty owner table has no record to read, so the caller's title is used. A name
    // "A" with the word "B" gives "A (B)".
    if (!owner.active() || owner.isEmpty()) return fallback;
    return owner.fieldByName(Nome).asString() + QStringLiteral(" (") + owner.fieldByName(Msg1).asString() +
           QStringLiteral(")");
}

void Spread(QSplitter *splitter, std::vector<DBGrid *> grids)
{
    // The grid pointers are copied into the lambda because the parameter ends with this call. The
    // splitter is also the context object, so the connection goes when it is destroyed.
    QObject::connect(splitter, &QSplitter::splitterMoved, splitter, [grids] {
        for (DBGrid *g : grids)
            FixDBGridColumnsWidth(g);
    });
}

} // namespace

PartitionsPage::PartitionsPage(TDM &dm, QWidget *partitionsSheet, QWidget *groupsSheet,
                               ComboChangeDispatch *dispatch, std::function<void(bool)> setAddEnabled,
                               std::function<void(bool)> setRemoveEnabled, std::function<int()> currentPage)
    : QObject(partitionsSheet), m_dm(dm), m_dispatch(dispatch), m_setAddEnabled(std::move(setAddEnabled)),
      m_setRemoveEnabled(std::move(setRemoveEnabled)), m_currentPage(std::move(currentPage))
{
    setObjectName(QStringLiteral("PartitionsPage"));
    QWidget *partitions = buildPartitions();
    QWidget *groups = buildGroups();
    if (partitionsSheet && partitionsSheet->layout()) {
        partitions->setParent(partitionsSheet);
        partitionsSheet->layout()->addWidget(partitions);
    }
    if (groupsSheet && groupsSheet->layout()) {
        groups->setParent(groupsSheet);
        groupsSheet->layout()->addWidget(groups);
    }

    // Every move of the current partition or group, whatever makes it, runs the owner guard.
    const auto moves = [](const ds::DatasetEvent &e) {
        // A Reset counts as a move because a different record may be current after it.
        return e.kind == ds::DatasetEventKind::Scrolled || e.kind == ds::DatasetEventKind::Reset;
    };
    m_partitionsWatch.watch(&dm.CDSet_Parziali, [this, moves](const ds::DatasetEvent &e) {
        if (moves(e)) partitionMoved();
        // Titles are refreshed on every event and not just on moves: OwnerTitle shows _Nome and
        // _Msg1, which an edit changes without a scroll.
        m_partitionZones->refreshTitles();
    });
    m_groupsWatch.watch(&dm.CDSet_Group, [this, moves](const ds::DatasetEvent &e) {
        if (moves(e)) groupMoved();
        m_groupPartitions->refreshTitles();
    });
    // Zone names and words show in the link rows of every partition.
    m_zonesWatch.watch(&dm.CDSet_Ingressi,
                       [this](const ds::DatasetEvent &) { m_partitionZones->refreshGrid(); });
}

PartitionsPage::~PartitionsPage() = default;

PageEntry PartitionsPage::Entry()
{
    PageEntry e;
    e.name = QStringLiteral("partitions");
    e.pages = {kPartitionsPage, kGroupsPage};
    e.make = [](PageHost &host) -> MainWindowPage * {
        // The callbacks keep a pointer to the host, so the host has to outlive the page. The
        // current page is asked for at each use instead of being stored here.
        PageHost *h = &host;
        return new PartitionsPage(
            *host.dataModule(), host.tabSheet(kPartitionsPage), host.tabSheet(kGroupsPage),
            &host.comboDispatch(), [h](bool on) { h->setAddLinksEnabled(on); },
            [h](bool on) { h->setRemoveLinksEnabled(on); }, [h] { return h->currentPage(); });
    };
    return e;
}

QWidget *PartitionsPage::buildPartitions()
{
    m_partitions = new DBGrid;
    m_partitions->setObjectName(QStringLiteral("DBGrid4"));
    m_partitions->setDataSource(&m_dm.DataSource_Parziali);
    std::vector<GridColumn> partitionColumns = {
        MakeColumn(QStringLiteral("_ID"), QStringLiteral("N°"), 40, GridColumnKind::Text, true),
        MakeColumn(Msg1, QString(), 130, GridColumnKind::Option),
        MakeColumn(TempoUscita, QString(), 160, GridColumnKind::Option)};
    partitionColumns[1].option = messageOption(0);
    partitionColumns[2].option = std::make_shared<GridOptionEditor>();
    partitionColumns[2].option->items = [](const GridRow &) { return Numbers0To240ListB().items(); };
    // Combo 1 is m_exitTimeCombo, added to the option controller after the message combo, which is
    // number 0. These numbers and the order of adding must agree, or a column opens the wrong
    // list.
    partitionColumns[2].option->combo = 1;
    m_partitions->setColumns(std::move(partitionColumns));
    m_partitions->setAllowInsert(false);
    m_partitions->setCellPainter([this](GridCell &c) { paintPartitions(c); });

    m_zones =
        linkGrid("DBGrid5", &m_dm.DataSource_Ingressi,
                 {MakeColumn(QStringLiteral("_ID"), QStringLiteral("N°"), 40, GridColumnKind::Text, true),
                  MakeColumn(Nome, QString(), 260, GridColumnKind::Text, true)});
    m_zones->setCellPainter([this](GridCell &c) { paintZones(c, false); });

    m_partitionZones =
        linkGrid("DBGrid7", &m_dm.DataSource_Zone,
                 {MakeColumn(QStringLiteral("_ID"), QStringLiteral("N°"), 40, GridColumnKind::Text, true),
                  MakeColumn(Nome, QString(), 260, GridColumnKind::Text, true)});
    // The link rows are titled by the partition they belong to.
    m_partitionZones->columnDef(1).dynamicTitle = [this] {
        // The fallback is read when the title is asked for, because the column starts with an
        // empty title and gets its text later.
        return OwnerTitle(m_dm.CDSet_Parziali, m_partitionZones->columnDef(1).title);
    };
    m_partitionZones->setCellPainter([this](GridCell &c) { paintZones(c, true); });

    auto *outer = new QSplitter(Qt::Horizontal);
    outer->setObjectName(QStringLiteral("Splitter11"));
    outer->addWidget(groupWith(outer, "GroupBox43", m_partitions));
    auto *inner = new QSplitter(Qt::Horizontal, outer);
    inner->setObjectName(QStringLiteral("Splitter10"));
    inner->addWidget(groupWith(inner, "GroupBox44", m_zones));
    inner->addWidget(groupWith(inner, "GroupBox41", m_partitionZones));
    outer->addWidget(inner);
    // The outer handle resizes the first box and the whole inner splitter, so three grids need new
    // column widths; the inner handle affects the last two.
    Spread(outer, {m_partitions, m_zones, m_partitionZones});
    Spread(inner, {m_zones, m_partitionZones});

    // The combos' choices are written, numbered and posted by the combo dispatch.
    m_partitionMessageCombo =
        new InPlaceCombo({.dropDown = true, .mouseLeave = true}, m_partitions->viewport());
    m_partitionMessageCombo->setObjectName(QStringLiteral("DBComboBox5"));
    // The combos are children of the grid's viewport, so they share its coordinates with the
    // cells, and stay hidden until the option controller places them.
    m_partitionMessageCombo->hide();
    m_dispatch->bindChange(m_partitionMessageCombo);
    m_exitTimeCombo = new InPlaceCombo({.dropDown = true, .mouseLeave = true}, m_partitions->viewport());
    m_exitTimeCombo->setObjectName(QStringLiteral("DBComboBox24"));
    m_exitTimeCombo->hide();
    m_dispatch->bindChange(m_exitTimeCombo);
    auto *partitionOptions = new GridOptionController(*m_partitions, m_partitionMessageCombo, m_dispatch);
    partitionOptions->addCombo(m_exitTimeCombo);

    connect(m_partitions, &DBGrid::cellClicked, this, &PartitionsPage::DBGrid4CellClick);
    // The link commands follow the selections however they change (click, key, command, owner move).
    connect(m_zones, &DBGrid::selectedRowsChanged, this, [this] { DBGrid5CellClick(1); });
    // The column number passed is a dummy: the handler ignores it and looks at the grid's
    // selection.
    connect(m_partitionZones, &DBGrid::selectedRowsChanged, this, [this] { DBGrid7CellClick(1); });
    return outer;
}

// Built like buildPartitions, but m_groupSource shows DataSource_Parziali, which m_partitions uses
// too. Moving the current row there moves the current partition, so the watch on CDSet_Parziali
// runs partitionMoved while the groups page is open, and that can clear the zone selections of the
// other page.
QWidget *PartitionsPage::buildGroups()
{
    m_groups = new DBGrid;
    m_groups->setObjectName(QStringLiteral("DBGrid25"));
    m_groups->setDataSource(&m_dm.DataSource_Group);
    std::vector<GridColumn> groupColumns = {
        MakeColumn(QStringLiteral("_ID"), QStringLiteral("N°"), 40, GridColumnKind::Text, true),
        MakeColumn(Msg1, QString(), 200, GridColumnKind::Option)};
    groupColumns[1].option = messageOption(0);
    m_groups->setColumns(std::move(groupColumns));
    m_groups->setAllowInsert(false);
    m_groups->setRowNumbering(true);
    m_groups->setCellPainter([this](GridCell &c) { paintGroups(c); });

    m_groupSource =
        linkGrid("DBGrid22", &m_dm.DataSource_Parziali,
                 {MakeColumn(QStringLiteral("_ID"), QStringLiteral("N°"), 40, GridColumnKind::Text, true),
                  MakeColumn(Nome, QString(), 220, GridColumnKind::Text, true)});
    m_groupSource->setCellPainter([this](GridCell &c) { paintGroupLinks(c, false); });

    m_groupPartitions =
        linkGrid("DBGrid21", &m_dm.DataSource_Partial,
                 {MakeColumn(QStringLiteral("_ID"), QStringLiteral("N°"), 40, GridColumnKind::Text, true),
                  MakeColumn(Nome, QString(), 220, GridColumnKind::Text, true)});
    m_groupPartitions->columnDef(1).dynamicTitle = [this] {
        return OwnerTitle(m_dm.CDSet_Group, m_groupPartitions->columnDef(1).title);
    };
    m_groupPartitions->setCellPainter([this](GridCell &c) { paintGroupLinks(c, true); });

    auto *outer = new QSplitter(Qt::Horizontal);
    outer->setObjectName(QStringLiteral("Splitter14"));
    outer->addWidget(groupWith(outer, "GroupBox54", m_groups));
    auto *inner = new QSplitter(Qt::Horizontal, outer);
    inner->setObjectName(QStringLiteral("Splitter15"));
    inner->addWidget(groupWith(inner, "GroupBox60", m_groupSource));
    inner->addWidget(groupWith(inner, "GroupBox38", m_groupPartitions));
    outer->addWidget(inner);
    Spread(outer, {m_groups, m_groupSource, m_groupPartitions});
    Spread(inner, {m_groupSource, m_groupPartitions});

    m_groupMessageCombo = new InPlaceCombo({.dropDown = true, .mouseLeave = true}, m_groups->viewport());
    m_groupMessageCombo->setObjectName(QStringLiteral("DBComboBox11"));
    m_groupMessageCombo->hide();
    m_dispatch->bindChange(m_groupMessageCombo);
    new GridOptionController(*m_groups, m_groupMessageCombo, m_dispatch);

    connect(m_groups, &DBGrid::cellClicked, this, &PartitionsPage::DBGrid25CellClick);
    connect(m_groupSource, &DBGrid::selectedRowsChanged, this, [this] { DBGrid22CellClick(1); });
    connect(m_groupPartitions, &DBGrid::selectedRowsChanged, this, [this] { DBGrid21CellClick(1); });
    return outer;
}

// ---------------------------------------------------------------------------------------------
// Painting

QString PartitionsPage::ZoneText(ds::Dataset &zones)
{
    // An empty word still takes its blank: name "Z" with the words "A", "", "B" and "C" gives "Z A
    // B C", with two blanks after the A. The caller places the dataset on the right record first.
    QStringList words{zones.fieldByName(Nome).asString()};
    for (int k = 1; k <= 4; ++k)
        words << zones.fieldByName(QStringLiteral("_Msg%1").arg(k)).asString();
    return words.join(QLatin1Char(' '));
}

void PartitionsPage::paintPartitions(GridCell &cell)
{
    // The number column keeps what ColoraGriglia sets; the two option columns are then drawn
    // framed with the cell's own text.
    ColoraGriglia(cell);
    const QString field = cell.fieldName();
    if (field == Msg1 || field == TempoUscita) DrawFramedCell(cell, cell.text);
}

void PartitionsPage::paintZones(GridCell &cell, bool linkRows)
{
    ColoraGriglia(cell);
    ds::Dataset *d = cell.grid->dataSet();
    if (cell.fieldName() != Nome || !d || !d->active() || d->isEmpty()) return;
    // The selection colour has to be in the brush before the DrawFramedCell calls below draw the
    // cell.
    if (cell.rowSelected) cell.brush = linkRows ? LinkSelected : SourceSelected;
    if (!linkRows) {
        // cell.record is the row being painted, while the dataset stands on its current record;
        // reading the fields from d would put the same zone in every row.
        const GridRow &r = cell.record;
        QStringList words{r.text(Nome)};
        for (int k = 1; k <= 4; ++k)
            words << r.text(QStringLiteral("_Msg%1").arg(k));
        DrawFramedCell(cell, words.join(QLatin1Char(' ')));
        return;
    }
    // A link row shows its own name, then the zone it names (record number = its _ID).
    DrawFramedCell(cell, cell.record.text(Nome));
    // An _ID of 3 shows the third record of CDSet_Ingressi. With 0, or a number past the last
    // zone, the link row's own name stays. WithRecord reads on a clone, so painting does not move
    // the current zone.
    const int zone = cell.record.integer(QStringLiteral("_ID"));
    if (zone > 0)
        WithRecord(m_dm.CDSet_Ingressi, zone, [&](ds::Dataset &z) { DrawFramedCell(cell, ZoneText(z)); });
}

void PartitionsPage::paintGroups(GridCell &cell)
{
    ColoraGriglia(cell);
    if (cell.fieldName() == Msg1) DrawFramedCell(cell, cell.text);
}

void PartitionsPage::paintGroupLinks(GridCell &cell, bool linkRows)
{
    ColoraGriglia(cell);
    ds::Dataset *d = cell.grid->dataSet();
    if (cell.fieldName() != Nome || !d || !d->active() || d->isEmpty()) return;
    if (cell.rowSelected) cell.brush = linkRows ? LinkSelected : SourceSelected;
    // The column is bound to _Nome, yet source and link rows both show the partition's word _Msg1.
    // A source row carries it in its own record; for a link row it is looked up in CDSet_Parziali
    // by the row's _ID.
    QString text;
    if (!linkRows)
        text = cell.record.text(Msg1);
    else
        text = Get_Name_Table(m_dm.CDSet_Parziali, Msg1, cell.record.integer(QStringLiteral("_ID")));
    DrawFramedCell(cell, text);
}

// ---------------------------------------------------------------------------------------------
// In-place combos

std::shared_ptr<GridOptionEditor> PartitionsPage::messageOption(int combo)
{
    // The message words of the open installation by number, read again each time the combo is placed.
    auto option = std::make_shared<GridOptionEditor>();
    // VocabularyList() is given no dataset, so the refill from m_dm has to come first. The lambda
    // keeps this, so the page must live as long as the column options.
    option->items = [this](const GridRow &) {
        lnk::messages::RefillVocabulary(m_dm);
        return VocabularyList().items();
    };
    option->combo = combo;
    return option;
}

// ---------------------------------------------------------------------------------------------
// Clicks, owners and the link commands

int PartitionsPage::currentId(ds::Dataset &d) const
{
    // 0 stands for "no current record". It is also the first value of m_linkOwnerId, so
    // partitionMoved returns at once when no partition has been current yet.
    if (!d.active() || d.isEmpty()) return 0;
    return d.fieldByName(QStringLiteral("_ID")).asInteger();
}

void PartitionsPage::partitionMoved()
{
    // An unchanged _ID keeps the selections, so a click on the current partition or a reset that
    // ends on it drops nothing. Going from partition 2 to 3 with m_linkOwnerId at 2 stores 3 and
    // clears both grids. The id is stored before the clears because their selection signals run
    // handlers of this page.
    const int id = currentId(m_dm.CDSet_Parziali);
    if (id == m_linkOwnerId) return;
    m_linkOwnerId = id;
    m_zones->clearSelectedRows();
    m_partitionZones->clearSelectedRows();
    updateActions();
}

void PartitionsPage::groupMoved()
{
    if (currentId(m_dm.CDSet_Group) == m_linkOwnerId) return;
    // Just the link rows are dropped; partitions picked in m_groupSource stay selected and can be
    // added to the next group as well.
    m_groupPartitions->clearSelectedRows();
    updateActions();
}

void PartitionsPage::updateActions()
{
    // Without a callback the page is -1, which matches neither sheet. On a foreign page the method
    // leaves the commands alone, so a selection change in a hidden grid does not switch them
    // there.
    const int page = m_currentPage ? m_currentPage() : -1;
    if (page != kPartitionsPage && page != kGroupsPage) return;
    DBGrid *source = page == kGroupsPage ? m_groupSource : m_zones;
    DBGrid *links = page == kGroupsPage ? m_groupPartitions : m_partitionZones;
    // Two selected zones and no selected link row turn add on and remove off.
    if (m_setAddEnabled) m_setAddEnabled(source->selectedCount() > 0);
    if (m_setRemoveEnabled) m_setRemoveEnabled(links->selectedCount() > 0);
}

// Backs up the watch on CDSet_Parziali: if the scroll has already run partitionMoved, the ids
// match and this call does nothing.
void PartitionsPage::DBGrid4CellClick(int)
{
    partitionMoved();
}

void PartitionsPage::DBGrid5CellClick(int)
{
    updateActions();
}

void PartitionsPage::DBGrid7CellClick(int)
{
    // The owner is recorded while at least one link row is selected; an emptied selection leaves
    // the earlier id in place.
    if (m_partitionZones->selectedCount() > 0) m_linkOwnerId = currentId(m_dm.CDSet_Parziali);
    updateActions();
}

void PartitionsPage::DBGrid25CellClick(int)
{
    groupMoved();
}

void PartitionsPage::DBGrid22CellClick(int)
{
    updateActions();
}

void PartitionsPage::DBGrid21CellClick(int)
{
    // Here m_linkOwnerId takes the _ID of a group, where DBGrid7CellClick and partitionMoved store
    // that of a partition.
    if (m_groupPartitions->selectedCount() > 0) m_linkOwnerId = currentId(m_dm.CDSet_Group);
    updateActions();
}

// Selections outlive a change of page, so the commands are worked out again from them. The
// argument is unused: the host has to report the new page through currentPage before it calls
// this.
void PartitionsPage::shown(int)
{
    updateActions();
}

void PartitionsPage::addLinks()
{
    const int page = m_currentPage ? m_currentPage() : -1;
    // Source rows go into the link dataset of the page: partitions into CDSet_Partial, zones into
    // CDSet_Zone. On another page nothing is added.
    if (page == kGroupsPage)
        AddLinks(*m_groupSource, m_dm.CDSet_Partial);
    else if (page == kPartitionsPage)
        AddLinks(*m_zones, m_dm.CDSet_Zone);
    // Add stays off after the command until a selection change, an owner move or a return to the
    // page runs updateActions again.
    if (m_setAddEnabled) m_setAddEnabled(false);
}

void PartitionsPage::removeLinks()
{
    const int page = m_currentPage ? m_currentPage() : -1;
    // RemoveLinks needs no second dataset, because the selected rows are themselves the links.
    if (page == kGroupsPage)
        RemoveLinks(*m_groupPartitions);
    else if (page == kPartitionsPage)
        RemoveLinks(*m_partitionZones);
    if (m_setRemoveEnabled) m_setRemoveEnabled(false);
}
