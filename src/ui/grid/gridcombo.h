// The life cycle of the in-place combo boxes that edit option fields inside a grid cell.
//
// A page prepares its combo for the focused cell while the combo is hidden (bound to the column's
// field, filled with the column's list, placed over the cell) and shows it on a click. Then:
//   drop-down    the list width is fitted to the items (ComboBox_AutoWidth)
//   mouse leave  with the list closed: edit, write the accepted text, post, hide; list open: nothing
//   exit         (focus leaves; only combos that bind it) the same write, post and hide
//   key down     (only combos that bind it) any key drops the list down; Enter closes it, writes the
//                accepted text, runs the combo's change handler (changed()), posts and hides
// The accepted text (CheckStringToList) is the item equal to the text, else the first item.
//
//   auto *c = new InPlaceCombo({.exit = true, .keyDown = true}, grid->viewport());
//   c->setObjectName("DBComboBox1");
//   c->prepare(*grid, row, column, VocabularyList().items(), 4);  // hidden, over the cell
//   c->show();
#pragma once

#include "ui/dataaware/editors.h"
#include "ui/grid/grid.h"

class QKeyEvent;

QString CheckStringToList(const QComboBox &combo, const QString &str);

// Drop-down width: data-aware combo: widest item + 28, plus a scroll bar when the items are more
// than the visible rows, only when that exceeds the combo's width. Lookup combo: 6 x the longest
// `_Nome` + 8 plus a scroll bar, at least the combo's width.
void ComboBox_AutoWidth(DBComboBox &combo);
void ComboBox_AutoWidth(DBLookupComboBox &combo);

// The shared handlers.
void DBComboBoxDropDown(DBComboBox &combo);
void DBComboBoxMouseLeave(DBComboBox &combo);
void DBComboBoxExit(DBComboBox &combo);
// True when the key was taken by the handler.
bool DBComboBoxKeyDown(DBComboBox &combo, QKeyEvent *event);
void DBLookupComboBoxMouseLeave(DBLookupComboBox &lookup);
void DBLookupComboBox10DropDown(DBLookupComboBox &lookup);

struct InPlaceHandlers
{
    bool dropDown = true;
    bool mouseLeave = true;
    bool exit = false;
    bool keyDown = false;
};

class InPlaceCombo : public DBComboBox
{
    Q_OBJECT
  public:
    explicit InPlaceCombo(InPlaceHandlers handlers, QWidget *parent = nullptr);

    const InPlaceHandlers &handlers() const { return m_handlers; }

    // Binds the combo to the column's field of the grid's data source, gives it the items and
    // places it over the cell. Visibility does not change.
    void prepare(DBGrid &grid, int row, int column, const QStringList &items, int extraWidth = 0,
                 int extraHeight = 0);
    DBGrid *grid() const { return m_grid; }
    int column() const { return m_column; }

  protected:
    void keyPressEvent(QKeyEvent *event) override;

  private:
    InPlaceHandlers m_handlers;
    QPointer<DBGrid> m_grid;
    int m_column = -1;
};
