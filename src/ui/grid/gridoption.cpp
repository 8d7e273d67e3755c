/*
 * Moves a grid's shared combos through their cycle on three signals: a cell change, a cell click
 * and a combo's change. The cell change has to come first, since it prepares a combo for one row
 * and column; the click and the choice then check the column, grid and dataset the combo itself
 * reports and do nothing when these do not fit. The grid and the combos are held through QPointer,
 * so a destroyed one reads as null.
 */
#include "ui/grid/gridoption.h"

#include "ui/dataaware/combodispatch.h"
#include "ui/grid/gridcombo.h"
#include "ui/grid/gridops.h"

GridOptionController::GridOptionController(DBGrid &grid, InPlaceCombo *combo, ComboChangeDispatch *dispatch)
    : QObject(&grid), m_grid(&grid), m_dispatch(dispatch)
{
    addCombo(combo);
    connect(&grid, &DBGrid::currentCellChanged, this, &GridOptionController::focusChanged);
    connect(&grid, &DBGrid::cellClicked, this, &GridOptionController::clicked);
}

void GridOptionController::addCombo(InPlaceCombo *combo)
{
    // A null combo still takes a slot, so the indexes of the combos added after it do not shift.
    m_combos.emplace_back(combo);
    if (!combo) return;
    connect(combo, &DBComboBox::changed, this, [this, combo] { choiceMade(*combo); });
}

InPlaceCombo *GridOptionController::combo(int index) const
{
    return index >= 0 && index < int(m_combos.size()) ? m_combos[size_t(index)].data() : nullptr;
}

const GridOptionEditor *GridOptionController::optionOf(int column) const
{
    if (!m_grid || column < 0 || column >= m_grid->columnDefCount()) return nullptr;
    return m_grid->columnDef(column).option.get();
}

bool GridOptionController::datasetOpen() const
{
    ds::Dataset *d = m_grid ? m_grid->dataSet() : nullptr;
    return d && d->active();
}

void GridOptionController::focusChanged(int row, int column)
{
    // All visible combos hide before any return below, so none stays over the cell that lost the
    // focus.
    for (const QPointer<InPlaceCombo> &c : m_combos)
        if (c && c->isVisible()) c->hide();
    const GridOptionEditor *option = optionOf(column);
    InPlaceCombo *c = option ? combo(option->combo) : nullptr;
    if (!c || row < 0 || !datasetOpen()) return;
    const QStringList items =
        option->items ? option->items(GridRow(m_grid->tableModel(), row)) : QStringList();
    c->prepare(*m_grid, row, column, items, option->extraWidth);
}

void GridOptionController::clicked(int column)
{
    const GridOptionEditor *option = optionOf(column);
    InPlaceCombo *c = option ? combo(option->combo) : nullptr;
    // Two columns may name the same combo; a click on one while the combo is prepared for the
    // other ends here.
    if (!c || !datasetOpen() || c->column() != column || !c->grid()) return;
    if (option->enabled && !option->enabled(GridRow(m_grid->tableModel(), m_grid->currentRow()))) return;
    c->show();
    c->raise();
    if (option->focusOnShow) {
        c->setFocus();
        m_grid->refreshGrid();
    }
}

void GridOptionController::choiceMade(InPlaceCombo &c)
{
    // The column comes from the combo, not from the grid's current cell.
    const GridOptionEditor *option = optionOf(c.column());
    ds::Dataset *d = c.dataSet();
    if (!option || c.grid() != m_grid || !d || !d->active()) return;
    switch (option->applyTo) {
    case GridOptionEditor::ApplyTo::Current:
        return;
    case GridOptionEditor::ApplyTo::Selected:
        PostWhenEditing(d);
        MultiSelectComboBox(c, *m_grid);
        c.hide();
        return;
    case GridOptionEditor::ApplyTo::SelectedWithNumber: {
        // The word goes to the rows when the list is closed; its number follows it.
        if (c.droppedDown()) return;
        const QString numberField = MessageNumberField(c.dataField());
        PostWhenEditing(d);
        MultiSelectComboBox(c, *m_grid);
        // Without a dispatch, or when it returns false, the rows get the text alone. numberField
        // was read before the writes above.
        if (m_dispatch && m_dispatch->writeMessageNumber(c)) MultiSelectMessages(numberField, *m_grid);
        PostWhenEditing(d);
        c.hide();
        m_grid->refreshGrid();
        return;
    }
    }
}
