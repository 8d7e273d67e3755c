/*
 * Shows the system events in a grid with one notification column for each of eight phones, and
 * binds the in-place combo to it. One availability rule is handed to the name column, the phone
 * columns and their shared option editor, and the painter asks it again, so what is drawn and what
 * can be edited agree. Column titles are worked out from the phone book, and a watch on that
 * dataset refreshes them. The painter only changes how a choice looks; the stored value is
 * untouched.
 */
#include "ui/pages/systemevents/systemeventspage.h"

#include "store/datamodule.h"
#include "store/picklists.h"
#include "store/texttables.h"
#include "ui/dataaware/combodispatch.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"
#include "ui/grid/gridops.h"
#include "ui/grid/gridoption.h"

#include <QVBoxLayout>

namespace {

// Compared with a row's record number, not with its `_ID`.
constexpr int kUnavailableEvent = 7;
constexpr int kPhones = 8;

} // namespace

bool SystemEventsPage::Available(int recNo)
{
    return recNo != kUnavailableEvent;
}

bool SystemEventsPage::Available(const GridRow &row)
{
    return Available(row.recNo());
}

SystemEventsPage::SystemEventsPage(TDM &dm, PageHost &host) : QWidget(host.tabSheet(9)), m_dm(dm)
{
    setObjectName(QStringLiteral("SystemEventsPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_grid = new DBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid32"));
    m_grid->setDataSource(&dm.DataSource_Eventi_Sistema);
    const auto available = [](const GridRow &r) { return Available(r); };
    // One editor serves all eight phone columns, so a change to its items or its rule reaches each
    // of them.
    auto option = std::make_shared<GridOptionEditor>();
    option->items = [](const GridRow &) { return PhoneNotifyList().items(); };
    option->enabled = available;

    std::vector<GridColumn> cols;
    GridColumn id;
    id.fieldName = QStringLiteral("_ID");
    id.width = 34;
    id.readOnly = true;
    cols.push_back(id);
    GridColumn name;
    name.fieldName = QStringLiteral("_Nome");
    name.width = 260;
    name.rowEditable = available;
    name.cellEnabled = available;
    cols.push_back(name);
    ds::Dataset *phones = &dm.CDSet_Phone;
    for (int k = 1; k <= kPhones; ++k) {
        GridColumn c;
        c.fieldName = QStringLiteral("_Tel%1").arg(k);
        c.width = 96;
        c.kind = GridColumnKind::Option;
        c.option = option;
        c.cellEnabled = available;
        // The phone's name; without one, the column's own title (the main window's texts give it).
        const int column = int(cols.size());
        // `column` was taken before the push, so it is the index this column is about to get: 2
        // for phone 1, 9 for phone 8. A phone name of blanks only is trimmed to nothing and falls
        // back to the title.
        c.dynamicTitle = [this, phones, k, column] {
            const QString title = Get_Name_Table(*phones, QStringLiteral("_Nome"), k).trimmed();
            return title.isEmpty() ? m_grid->columnDef(column).title : title;
        };
        cols.push_back(c);
    }
    m_grid->setColumns(std::move(cols));
    m_grid->setMultiSelect(true);
    m_grid->setRowNumbering(true);
    m_grid->setAllowInsert(false);
    m_grid->setCellPainter([this](GridCell &c) { paintEvents(c); });
    layout->addWidget(m_grid);

    m_combo = new InPlaceCombo({.dropDown = true, .mouseLeave = true}, m_grid->viewport());
    m_combo->setObjectName(QStringLiteral("DBComboBox38"));
    m_combo->setItems(PhoneNotifyList().items());
    m_combo->hide();
    host.comboDispatch().bindChange(m_combo, m_grid);
    new GridOptionController(*m_grid, m_combo, &host.comboDispatch());

    // A renamed phone renames its column.
    m_phoneWatch.watch(phones, [this](const ds::DatasetEvent &) { m_grid->refreshTitles(); });

    // A missing sheet, or one without a layout, is passed over; the page is then not placed in a
    // layout here.
    if (QWidget *sheet = host.tabSheet(9); sheet && sheet->layout()) sheet->layout()->addWidget(this);
}

SystemEventsPage::~SystemEventsPage() = default;

PageEntry SystemEventsPage::Entry()
{
    PageEntry e;
    e.name = QStringLiteral("systemevents");
    e.pages = {9};
    e.make = [](PageHost &host) -> MainWindowPage * {
        return new SystemEventsPage(*host.dataModule(), host);
    };
    return e;
}

void SystemEventsPage::paintEvents(GridCell &cell)
{
    ColoraGriglia(cell);
    // The number column keeps the plain colouring, even on the row of the unavailable event.
    if (cell.column == 0 || !m_dm.CDSet_Eventi_Sistema.active()) return;
    const bool phone = cell.col->kind == GridColumnKind::Option;
    // Tested before the strike-out and ended with a return, so nothing else is drawn over the
    // unavailable mark.
    if (!Available(cell.recNo())) {
        DrawUnavailableCell(cell, true);
        return;
    }
    // The choice is recognised by its displayed text, so the list's entries 2 and 3 must remain
    // the two that include a call. On row 20 those are struck out, while the other choices fall
    // through to the default drawing.
    if (phone && CallsStruckOut(cell.recNo()) &&
        (cell.text == PhoneNotifyList().at(2) || cell.text == PhoneNotifyList().at(3))) {
        cell.fill();
        cell.pen = QColor(255, 0, 0);
        cell.font.setBold(true);
        cell.font.setStrikeOut(true);
        cell.textOut(2, 2, cell.text);
        return;
    }
    cell.defaultDraw();
}
