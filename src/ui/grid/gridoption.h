// The in-place option editors of a grid, declared per column, and the one controller that runs
// their life cycle.
//
// A column declares its option editor (GridColumn::option): the items it offers for a row, whether a
// click on a row shows it, and where a choice goes. The controller of the grid then does what each
// page used to hand-write:
//   focused cell changes  the visible combo hides; on an option cell (dataset open) the column's combo
//                         is bound to the field, given the row's items and placed over the cell, hidden
//   click on that cell    the combo shows (and takes the focus when the column asks for it)
//   a choice (changed())  Current: nothing more (the combo's own handlers or the combo dispatch act);
//                         Selected: the text goes to the selected rows (MultiSelectComboBox);
//                         SelectedWithNumber: the same, and a message word's number goes along
//                         (MultiSelectMessages)
//
//   auto opt = std::make_shared<GridOptionEditor>();
//   opt->items = [](const GridRow &) { return PhoneNotifyList().items(); };
//   opt->applyTo = GridOptionEditor::ApplyTo::Selected;
//   column.kind = GridColumnKind::Option; column.option = opt;
//   auto *options = new GridOptionController(*grid, combo, &dispatch);
#pragma once

#include "ui/grid/grid.h"

#include <QObject>
#include <QPointer>

#include <functional>

class ComboChangeDispatch;
class InPlaceCombo;

struct GridOptionEditor
{
    enum class ApplyTo { Current, Selected, SelectedWithNumber };

    // The items offered for a row.
    std::function<QStringList(const GridRow &)> items;
    // Whether a click on the row shows the combo; empty: always.
    std::function<bool(const GridRow &)> enabled;
    ApplyTo applyTo = ApplyTo::Current;
    // Which of the controller's combos edits the column (the order they were given in).
    int combo = 0;
    // The combo is placed this much wider than the cell.
    int extraWidth = 0;
    // A shown combo takes the focus, and the grid is repainted (a painter may draw the cell otherwise
    // while its combo is up).
    bool focusOnShow = false;
};

class GridOptionController : public QObject
{
    Q_OBJECT
  public:
    // `dispatch` keeps a message word's number in step (SelectedWithNumber); may be null otherwise.
    GridOptionController(DBGrid &grid, InPlaceCombo *combo, ComboChangeDispatch *dispatch = nullptr);
    // A further combo, index 1, 2, ... for GridOptionEditor::combo.
    void addCombo(InPlaceCombo *combo);

    DBGrid &grid() const { return *m_grid; }
    InPlaceCombo *combo(int index = 0) const;

    // The handlers (the grid's signals run them; pages may call them too).
    void focusChanged(int row, int column);
    void clicked(int column);
    void choiceMade(InPlaceCombo &combo);

  private:
    const GridOptionEditor *optionOf(int column) const;
    bool datasetOpen() const;

    QPointer<DBGrid> m_grid;
    std::vector<QPointer<InPlaceCombo>> m_combos;
    ComboChangeDispatch *m_dispatch;
};
