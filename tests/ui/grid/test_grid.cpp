// The grid machinery on small hand-made dataset trees: the table model, current row, selection,
// multi-row writes, check-box cells, column spreading, links, painters.
#include "ui/support/gridfixture.h"

#include "ui/dataaware/editors.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"
#include "ui/grid/gridops.h"

#include "platform/ui/scripteddialogs.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using ds::FieldDef;
using ds::FieldKind;

// ---------------------------------------------------------------------------------------------
// The table model

TEST_F(GridTest, RowsFollowTheDatasetAndItsMaster)
{
    DatasetTableModel *m = grid->tableModel();
    // The fixture's tree has six zones. Model rows count from 0, so row 2 is "ZONA 3", and a
    // boolean is shown as the text "False".
    EXPECT_EQ(m->rowCount(), 6);
    EXPECT_EQ(m->data(m->index(2, 1)).toString(), "I1-ZONA 3");
    EXPECT_EQ(m->data(m->index(0, 3)).toString(), "False");

    // Another installation: the zones grid shows its rows.
    Tree two(2, 3);
    DBGrid g;
    g.setDataSource(&two.zonesSource);
    g.setColumns(zoneColumns());
    EXPECT_EQ(g.tableModel()->rowCount(), 3);
    EXPECT_EQ(g.tableModel()->text(0, "_Nome"), "I1-ZONA 1");
    // Moving the master swaps the nested rows. Both installations have three zones, so the row
    // count alone would not show it; the name's prefix changes from I1 to I2.
    two.root.setRecNo(2);
    EXPECT_EQ(g.tableModel()->rowCount(), 3);
    EXPECT_EQ(g.tableModel()->text(0, "_Nome"), "I2-ZONA 1");
    EXPECT_EQ(g.currentRow(), 0);
}

TEST_F(GridTest, FieldChangeRepaintsOnlyTheCurrentRow)
{
    DatasetTableModel *m = grid->tableModel();
    tree.zones.setRecNo(4);
    std::vector<int> rows;
    QObject::connect(m, &QAbstractItemModel::dataChanged, [&](const QModelIndex &a, const QModelIndex &b) {
        // Packs the first and last row of the reported range into one number: 303 means rows 3 to
        // 3, which is record 4 alone. A repaint of all six rows would give 5.
        rows.push_back(a.row() * 100 + b.row());
    });
    int resets = 0;
    QObject::connect(m, &QAbstractItemModel::modelReset, [&] { ++resets; });
    tree.zones.edit();
    tree.zones.fieldByName("_Nome").setString("PUERTA");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), 303);
    EXPECT_EQ(m->text(3, "_Nome"), "PUERTA");
    tree.zones.post();
    // Posting a changed value must not reset the model either, as a reset would throw away the
    // view's state for a change in one row.
    EXPECT_EQ(resets, 0);
}

TEST_F(GridTest, OrderRangeInsertAndDeleteRebuildTheRows)
{
    DatasetTableModel *m = grid->tableModel();
    // The third argument makes the name descending, which is why "ZONA 6" comes first. An empty
    // index name returns to the table's own order.
    tree.zones.addIndex("ByName", "_Nome", "_Nome");
    tree.zones.setIndexName("ByName");
    EXPECT_EQ(m->text(0, "_Nome"), "I1-ZONA 6");
    tree.zones.setIndexName("");
    EXPECT_EQ(m->text(0, "_Nome"), "I1-ZONA 1");

    // A range reports only a scroll; the model still follows.
    tree.zones.setRange(2, 4);
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->text(0, "_Nome"), "I1-ZONA 2");
    tree.zones.cancelRange();
    EXPECT_EQ(m->rowCount(), 6);

    // The row being inserted shows at its place until it is posted or cancelled.
    tree.zones.setRecNo(3);
    // The new row takes the place of record 3, which is model row 2, and pushes the old zone 3 to
    // row 3. It is counted and readable before it is posted; cancelling removes it and sets
    // `pendingRow` to -1.
    tree.zones.insert();
    EXPECT_EQ(m->rowCount(), 7);
    EXPECT_EQ(m->pendingRow(), 2);
    EXPECT_EQ(grid->currentRow(), 2);
    tree.zones.fieldByName("_Nome").setString("NUEVA");
    EXPECT_EQ(m->text(2, "_Nome"), "NUEVA");
    EXPECT_EQ(m->text(3, "_Nome"), "I1-ZONA 3");
    tree.zones.cancel();
    EXPECT_EQ(m->rowCount(), 6);
    EXPECT_EQ(m->pendingRow(), -1);

    tree.zones.setRecNo(2);
    // With zone 2 gone, the following rows close up: model row 1 now shows zone 3.
    tree.zones.remove();
    EXPECT_EQ(m->rowCount(), 5);
    EXPECT_EQ(m->text(1, "_Nome"), "I1-ZONA 3");
}

TEST_F(GridTest, CurrentRowAndDatasetMoveTogether)
{
    click(3, 1);
    EXPECT_EQ(tree.zones.recNo(), 4);
    EXPECT_EQ(grid->currentFieldName(), "_Nome");
    // Moving the dataset changes the grid's row but keeps the column the user was in. Record
    // numbers are one higher than grid rows, so record 6 is row 5.
    tree.zones.setRecNo(6);
    EXPECT_EQ(grid->currentIndex().row(), 5);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(tree.zones.recNo(), 5);
}

TEST_F(GridTest, EditingACellPostsAndNumbersTheRow)
{
    grid->setRowNumbering(true);
    // A number out of step, as a damaged catalogue could hold it.
    tree.zones.setRecNo(2);
    tree.zones.edit();
    tree.zones.fieldByName("_ID").setInteger(2);
    tree.zones.post();
    DatasetTableModel *m = grid->tableModel();
    // setData does the whole cycle of edit, write and post, so the dataset is back in Browse when
    // it returns.
    ASSERT_TRUE(m->setData(m->index(1, 1), "VENTANA"));
    EXPECT_EQ(tree.zones.state(), ds::DatasetState::Browse);
    EXPECT_EQ(tree.name(2), "VENTANA");
    EXPECT_EQ(tree.value(2, "_ID").toInt(), 2);

    // Text longer than the field is cut; a refused value is reported and leaves the row as it was.
    ASSERT_TRUE(m->setData(m->index(1, 1), QString(40, 'x')));
    EXPECT_EQ(tree.name(2).size(), 30);
    GridColumn tel{"_AssTel", "TEL", 40};
    auto cols = zoneColumns();
    // Added after the six standard columns 0 to 5, so its index is 6.
    cols.push_back(tel);
    grid->setColumns(cols);
    // The field refuses this value. setData returns false after one message, and the edit it began
    // is undone: the dataset is in Browse and the field is null as before.
    EXPECT_FALSE(m->setData(m->index(1, 6), "9"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(tree.zones.state(), ds::DatasetState::Browse);
    EXPECT_TRUE(tree.value(2, "_AssTel").isNull());
}

TEST_F(GridTest, TheIdOfANumberedGridFollowsTheRecordNumber)
{
    grid->setRowNumbering(true);
    tree.zones.setRecNo(3);
    tree.zones.edit();
    tree.zones.fieldByName("_ID").setInteger(3);
    tree.zones.fieldByName("_Nome").setString("X");
    // The next post through the grid numbers the row again.
    tree.zones.fieldByName("_ID").setInteger(17);
    EXPECT_TRUE(PostWhenEditing(tree.zones));
    EXPECT_EQ(tree.value(3, "_ID").toInt(), 3);

    // A grid that does not number its rows leaves `_ID` alone (link tables hold object numbers).
    grid->setRowNumbering(false);
    tree.zones.edit();
    tree.zones.fieldByName("_ID").setInteger(40);
    EXPECT_TRUE(PostWhenEditing(tree.zones));
    // Without numbering the 40 survives. It is read at record 6 and no longer at 3, since the
    // highest number comes last in the table's order.
    EXPECT_EQ(tree.value(6, "_ID").toInt(), 40);
}

TEST_F(GridTest, DynamicTitlesAreAskedWhenShown)
{
    QString phone = "CASA";
    auto cols = zoneColumns();
    // The title is asked for at every call and not copied when the columns are set, so a later
    // change of `phone` shows up without new columns. Columns that have no such function keep
    // their fixed title.
    cols[5].dynamicTitle = [&] { return phone; };
    grid->setColumns(cols);
    EXPECT_EQ(grid->columnTitle(5), "CASA");
    phone = "OFICINA";
    EXPECT_EQ(grid->columnTitle(5), "OFICINA");
    EXPECT_EQ(grid->columnTitle(1), "ETIQUETA");
}

// ---------------------------------------------------------------------------------------------
// Selection

TEST_F(GridTest, ClicksAndKeysSelectRowsByRecordId)
{
    click(0, 1);
    EXPECT_EQ(grid->selectedCount(), 1);
    // Ctrl adds to the selection, so rows 0, 2 and 4 are selected. The second Ctrl+click on row 2
    // takes it out again, yet still leaves it the current row.
    click(2, 1, Qt::ControlModifier);
    click(4, 1, Qt::ControlModifier);
    EXPECT_EQ(grid->selectedCount(), 3);
    click(2, 1, Qt::ControlModifier); // toggles off
    EXPECT_EQ(grid->selectedCount(), 2);
    EXPECT_EQ(tree.zones.recNo(), 3);
    // The range runs from the current row 2 to row 5 and is added to what was selected: 0 and 4
    // were there, 2, 3 and 5 are new, which makes five.
    click(5, 1, Qt::ShiftModifier); // range from the current row
    EXPECT_EQ(grid->selectedCount(), 5);

    // The selection holds records, not positions: a reorder keeps the same zones selected.
    std::vector<ds::RecordId> before = grid->selectedRows();
    tree.zones.addIndex("ByName", "_Nome", "_Nome");
    tree.zones.setIndexName("ByName");
    EXPECT_EQ(grid->selectedRows(), before);

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    // How many rows this adds depends on where the current record ended up in the new order, so
    // only a lower bound is checked. A cursor key without Shift clears the selection.
    EXPECT_GE(grid->selectedCount(), 5);
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(grid->selectedCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// Multi-row writes

namespace {

// Selects the given record numbers (1-based) as Ctrl+clicks would and leaves `current` current.
void selectRows(DBGrid &g, Tree &t, std::initializer_list<int> recNos, int current)
{
    g.clearSelectedRows();
    for (int r : recNos) {
        t.zones.setRecNo(r);
        g.selectCurrentRow();
    }
    // A move of the dataset leaves the selection as it is, so `current` need not be one of the
    // selected rows.
    t.zones.setRecNo(current);
}

} // namespace

TEST_F(GridTest, ComboValueReachesEverySelectedRowOnceAtLeastOneIsSelected)
{
    InPlaceCombo combo({}, grid->viewport());
    combo.setObjectName("DBComboBox_Ingressi_Funz_Tipo");
    const int col = grid->columnOfField("_FuncIngresso");
    struct Case
    {
        std::vector<int> selected;
        int current;
        std::vector<int> changed;
    };
    const std::vector<Case> cases = {
        {{}, 2, {2}},     // nothing selected: the current row only
        {{5}, 2, {2, 5}}, // one selected row other than the current one: both
        {{1, 3, 4}, 3, {1, 3, 4}},
    };
    // Each case gets a fresh tree, so all six rows start at "Robo" and a value left by an earlier
    // case cannot pass for a result of this one.
    for (const Case &c : cases) {
        Tree t;
        grid->setDataSource(&t.zonesSource);
        selectRows(*grid, t, {}, 1);
        for (int r : c.selected) {
            t.zones.setRecNo(r);
            grid->selectCurrentRow();
        }
        t.zones.setRecNo(c.current);
        // Grid rows count from 0 and record numbers from 1, hence the minus one.
        combo.prepare(*grid, c.current - 1, col, {"Robo", "Falla", "Tecnica"});
        combo.show();
        // Writes the current row only. MultiSelectComboBox then copies the value to the selected
        // rows, posts, hides the combo and returns to the starting row, so the order of the two
        // calls matters.
        combo.writeText("Falla");
        MultiSelectComboBox(combo, *grid);
        EXPECT_FALSE(combo.isVisible());
        EXPECT_EQ(t.zones.state(), ds::DatasetState::Browse);
        EXPECT_EQ(t.zones.recNo(), c.current);
        for (int r = 1; r <= 6; ++r) {
            const bool expected = std::find(c.changed.begin(), c.changed.end(), r) != c.changed.end();
            EXPECT_EQ(t.value(r, "_FuncIngresso").toString(), expected ? "Falla" : "Robo") << "row " << r;
        }
        // Views let go of a dataset before it goes.
        combo.setDataSource(nullptr);
        grid->setDataSource(&tree.zonesSource);
    }
}

TEST_F(GridTest, CheckAndNumberValuesNeedMoreThanOneSelectedRow)
{
    // One selected row (not the current one): nothing beyond the current row.
    selectRows(*grid, tree, {5}, 2);
    tree.zones.edit();
    tree.zones.fieldByName("_Test").setBoolean(true);
    tree.zones.fieldByName("_IMsg1").setInteger(7);
    tree.zones.post();
    // The value to copy is taken from the current row's field, which is why row 2 is set and
    // posted before this call.
    MultiSelectChekBox("_Test", *grid);
    MultiSelectMessages("_IMsg1", *grid);
    EXPECT_FALSE(tree.value(5, "_Test").toBool());
    EXPECT_EQ(tree.value(5, "_IMsg1").toInt(), 0);

    // Three selected rows: all of them, and the dataset ends where it started.
    selectRows(*grid, tree, {1, 4, 6}, 2);
    MultiSelectChekBox("_Test", *grid);
    MultiSelectMessages("_IMsg1", *grid);
    for (int r : {1, 2, 4, 6}) {
        EXPECT_TRUE(tree.value(r, "_Test").toBool()) << r;
        EXPECT_EQ(tree.value(r, "_IMsg1").toInt(), 7) << r;
    }
    EXPECT_FALSE(tree.value(3, "_Test").toBool());
    EXPECT_EQ(tree.zones.recNo(), 2);
    EXPECT_EQ(tree.zones.state(), ds::DatasetState::Browse);
}

TEST_F(GridTest, ControlFieldSkipsRowsButTheyArePosted)
{
    // _EnablePzX is true on odd zones.
    selectRows(*grid, tree, {1, 2, 3, 4}, 1);
    tree.zones.edit();
    tree.zones.fieldByName("_Test").setBoolean(true);
    tree.zones.post();
    int posts = 0;
    // Counts both kinds of notice in the same variable. The multi-row write suspends the events
    // but not `afterPost`, so four rows give exactly 4; events slipping through would push the
    // count higher.
    const int token = tree.zones.subscribe([&](const ds::DatasetEvent &e) {
        if (e.kind == ds::DatasetEventKind::RowPosted) ++posts;
    });
    tree.zones.afterPost = [&](ds::Dataset &) { ++posts; };
    MultiSelectChekBox("_Test", *grid, "_EnablePzX");
    // Both callbacks hold a reference to the local `posts`, so they are removed before the test
    // returns.
    tree.zones.unsubscribe(token);
    tree.zones.afterPost = nullptr;
    EXPECT_TRUE(tree.value(3, "_Test").toBool());
    EXPECT_FALSE(tree.value(2, "_Test").toBool());
    EXPECT_FALSE(tree.value(4, "_Test").toBool());
    EXPECT_EQ(posts, 4); // every selected row went through a post (events suspended, afterPost not)
}

TEST_F(GridTest, ASelectedRowDeletedMeanwhileIsSkipped)
{
    selectRows(*grid, tree, {2, 3, 5}, 2);
    // Entry 1 is the second row selected, record 3. Its id is kept because it cannot be asked for
    // once the record is deleted.
    const ds::RecordId gone = grid->selectedRows().at(1);
    tree.zones.setRecNo(3);
    tree.zones.remove(); // zone 3 goes; the grid's selection forgets it at the reset
    tree.zones.setRecNo(1);
    // Put the id back as a stale entry, as a selection taken before the delete would hold it.
    std::vector<ds::RecordId> stale = grid->selectedRows();
    EXPECT_EQ(std::find(stale.begin(), stale.end(), gone), stale.end());
    grid->setSelected(gone, true);
    tree.zones.edit();
    tree.zones.fieldByName("_Test").setBoolean(true);
    tree.zones.post();
    // After the delete, former zone 5 is record 4 and former zone 4 is record 3. The value must
    // reach the current record 1 and the selected records 2 and 4. The stale id must neither stop
    // the loop nor bring a record back, so the count stays at 5.
    MultiSelectChekBox("_Test", *grid);
    EXPECT_EQ(tree.zones.recordCount(), 5);
    EXPECT_TRUE(tree.value(1, "_Test").toBool());
    EXPECT_TRUE(tree.value(2, "_Test").toBool());
    EXPECT_TRUE(tree.value(4, "_Test").toBool()); // former zone 5
    EXPECT_FALSE(tree.value(3, "_Test").toBool());
}

TEST_F(GridTest, LookupValueGoesToSelectedRowsWithTheirPartitionSwitchOn)
{
    ds::Dataset list{"CDSet_ZoneRadio",
                     {FieldDef{"_ID", FieldKind::Integer}, FieldDef{"_Nome", FieldKind::Text, 30}}};
    list.open();
    for (const char *n : {"A", "B"}) {
        list.append();
        // `_ID` is left empty because the names serve as both key and shown text here.
        list.fieldByName("_Nome").setString(n);
        list.post();
    }
    ds::DataSource listSource("DataSource_ZoneRadio", &list);
    DBLookupComboBox lookup(grid->viewport());
    lookup.setDataSource(&tree.zonesSource);
    lookup.setDataField("_Msg1");
    lookup.setListSource(&listSource);
    lookup.setListField("_Nome");
    lookup.setKeyField("_Nome");
    ASSERT_EQ(lookup.count(), 2);
    selectRows(*grid, tree, {1, 2, 3}, 1);
    // Choosing by code writes nothing yet; MultiLookUpComboBox takes the shown item and writes it
    // to the rows whose `_EnablePzX` is true. Zones 1 and 3 get "B", zone 2 keeps "-".
    lookup.setCurrentIndex(1);
    lookup.show();
    MultiLookUpComboBox(lookup, *grid);
    EXPECT_FALSE(lookup.isVisible());
    EXPECT_EQ(tree.value(1, "_Msg1").toString(), "B");
    EXPECT_EQ(tree.value(2, "_Msg1").toString(), "-"); // _EnablePzX false
    EXPECT_EQ(tree.value(3, "_Msg1").toString(), "B");
}

// ---------------------------------------------------------------------------------------------
// Check-box cells

TEST_F(GridTest, CheckCellsToggleAndPostAndDisabledCellsRefuse)
{
    const int test = grid->columnOfField("_Test");
    // One click does everything: it makes the row current, inverts the value and posts. The second
    // click shows that it toggles and does not merely set.
    click(1, test);
    EXPECT_TRUE(tree.value(2, "_Test").toBool());
    EXPECT_EQ(tree.zones.state(), ds::DatasetState::Browse);
    click(1, test);
    EXPECT_FALSE(tree.value(2, "_Test").toBool());

    // Zone 2 has _EnablePzX false: its AUTO EXCLUSION cell is disabled.
    const int autoEx = grid->columnOfField("_AutoEx");
    // A disabled cell must not even open an edit, so the dataset stays in Browse as well as the
    // value staying false.
    click(1, autoEx);
    EXPECT_FALSE(tree.value(2, "_AutoEx").toBool());
    EXPECT_EQ(tree.zones.state(), ds::DatasetState::Browse);
    click(2, autoEx);
    EXPECT_TRUE(tree.value(3, "_AutoEx").toBool());

    // With three rows selected a toggle reaches all three, but not a disabled one among them.
    click(0, 1);
    click(1, 1, Qt::ControlModifier);
    click(4, 1, Qt::ControlModifier);
    // Ctrl+click on the cell toggles the row out of the selection, then the value; applying the value
    // puts the current row back among the selected ones.
    click(4, autoEx, Qt::ControlModifier);
    EXPECT_EQ(grid->selectedCount(), 3);
    EXPECT_TRUE(tree.value(5, "_AutoEx").toBool());
    EXPECT_TRUE(tree.value(1, "_AutoEx").toBool());
    EXPECT_FALSE(tree.value(2, "_AutoEx").toBool());
}

// ---------------------------------------------------------------------------------------------
// In-place combo life cycle

class InPlaceComboTest : public GridTest
{
  protected:
    void SetUp() override
    {
        GridTest::SetUp();
        // A child of the viewport, so it moves in cell coordinates and is deleted together with
        // the grid. The two options switch on the leave and key handling that the tests below
        // exercise.
        combo = new InPlaceCombo({.exit = true, .keyDown = true}, grid->viewport());
        combo->setObjectName("DBComboBox1");
        // A change of cell only prepares the combo or hides it; showing it is left to the click
        // handler below. Moving with the keys therefore never pops it up. The combo is the context
        // object, so the connections end when it does.
        QObject::connect(grid, &DBGrid::currentCellChanged, combo, [this](int row, int column) {
            if (grid->fieldNameOf(column) == "_Msg1")
                combo->prepare(*grid, row, column, {"-", "ALARMA", "PUERTA"}, 4);
            else
                combo->hide();
        });
        QObject::connect(grid, &DBGrid::cellClicked, combo, [this](int column) {
            if (grid->fieldNameOf(column) == "_Msg1") combo->show();
        });
        QObject::connect(combo, &DBComboBox::changed, combo, [this] { ++changes; });
        col = grid->columnOfField("_Msg1");
    }
    void leave()
    {
        // Sent directly and handled before the call returns, so a test can check the result at
        // once without moving the real mouse.
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(combo, &e);
    }
    InPlaceCombo *combo = nullptr;
    int col = -1;
    int changes = 0;
};

TEST_F(InPlaceComboTest, AClickShowsItOverTheCell)
{
    EXPECT_FALSE(combo->isVisible());
    click(2, col);
    ASSERT_TRUE(combo->isVisible());
    EXPECT_EQ(combo->parentWidget(), grid->viewport());
    const QRect cell = grid->cellRect(2, col);
    // The 4 passed to `prepare` widens the combo to the right only: the left edge, top and bottom
    // match the cell.
    EXPECT_EQ(combo->geometry(), cell.adjusted(0, 0, 4, 0));
    EXPECT_EQ(combo->dataField(), "_Msg1");
    EXPECT_EQ(combo->currentText(), "-");
    // Another cell drawn with the focus hides it again.
    click(3, 1);
    EXPECT_FALSE(combo->isVisible());
}

TEST_F(InPlaceComboTest, LeavingWithTheListClosedWritesPostsAndHides)
{
    click(2, col);
    ASSERT_TRUE(combo->isVisible());
    // No `activated` is emitted by this, so the write below comes from leaving. Leaving writes the
    // shown text and posts, but does not run the change handler: `changes` stays 0.
    combo->setCurrentIndex(2); // shown, not chosen
    leave();
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ(tree.value(3, "_Msg1").toString(), "PUERTA");
    EXPECT_EQ(tree.zones.state(), ds::DatasetState::Browse);
    EXPECT_EQ(changes, 0);
}

TEST_F(InPlaceComboTest, LeavingWithTheListOpenDoesNothing)
{
    click(2, col);
    combo->showPopup();
    ASSERT_TRUE(combo->droppedDown());
    combo->setCurrentIndex(1);
    // Moving the pointer into the open list also makes it leave the combo. Writing and hiding at
    // that moment would close the list before anything could be chosen, so the event must be
    // ignored.
    leave();
    EXPECT_TRUE(combo->isVisible());
    EXPECT_EQ(tree.value(3, "_Msg1").toString(), "-");
    combo->hidePopup();
}

TEST_F(InPlaceComboTest, ATextInNoListWritesTheFirstItem)
{
    tree.zones.setRecNo(3);
    tree.zones.edit();
    // A stored text that is in no list leaves the combo without a current item, and its text is
    // empty. CheckStringToList falls back to the first item for such a text and returns a listed
    // one unchanged, so leaving replaces "NADA" with "-" and not with an empty string.
    tree.zones.fieldByName("_Msg1").setString("NADA");
    tree.zones.post();
    click(2, col);
    EXPECT_EQ(combo->currentText(), "");
    EXPECT_EQ(CheckStringToList(*combo, "NADA"), "-");
    EXPECT_EQ(CheckStringToList(*combo, "PUERTA"), "PUERTA");
    leave();
    EXPECT_EQ(tree.value(3, "_Msg1").toString(), "-");
}

TEST_F(InPlaceComboTest, EnterWritesRunsTheChangeHandlerPostsAndHides)
{
    click(2, col);
    combo->setFocus();
    combo->setCurrentIndex(1);
    // Unlike leaving, Return counts as a choice: the change handler runs once, and the record is
    // posted and the combo hidden afterwards.
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_FALSE(combo->isVisible());
    EXPECT_FALSE(combo->droppedDown());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tree.value(3, "_Msg1").toString(), "ALARMA");
    EXPECT_EQ(tree.zones.state(), ds::DatasetState::Browse);
}

TEST_F(InPlaceComboTest, AnyOtherKeyDropsTheListDown)
{
    click(2, col);
    combo->setFocus();
    // The key only opens the list. It does not pick an item or write the field.
    QTest::keyClick(combo, Qt::Key_A);
    EXPECT_TRUE(combo->droppedDown());
    EXPECT_EQ(tree.value(3, "_Msg1").toString(), "-");
    combo->hidePopup();
}

TEST_F(InPlaceComboTest, LeavingByFocusWrites)
{
    click(2, col);
    combo->setFocus();
    combo->setCurrentIndex(2);
    // Losing the focus to the grid has the same effect as the pointer leaving: the shown item is
    // written and the combo hides.
    grid->setFocus();
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ(tree.value(3, "_Msg1").toString(), "PUERTA");
}

TEST_F(InPlaceComboTest, AChoiceWritesTheFieldAndRunsTheChangeHandler)
{
    click(4, col);
    // Item 2 is written to record 5, but the record is left in Edit because the handler connected
    // in this fixture only counts.
    Q_EMIT combo->activated(2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tree.value(5, "_Msg1").toString(), "PUERTA");
    EXPECT_EQ(tree.zones.state(), ds::DatasetState::Edit); // posting is the change handler's business
}

TEST_F(InPlaceComboTest, DropDownWidthFitsTheItems)
{
    click(2, col);
    combo->setItems({"-", "UNA PALABRA BASTANTE LARGA PARA LA LISTA"});
    combo->resize(60, combo->height());
    ComboBox_AutoWidth(*combo);
    // The widest item plus a fixed 28 pixels. The combo is first made 60 wide so that it is
    // narrower than this and the width has to be set.
    const int expected =
        QFontMetrics(combo->font()).horizontalAdvance("UNA PALABRA BASTANTE LARGA PARA LA LISTA") + 28;
    EXPECT_EQ(combo->dropDownWidth(), expected);
    // Wider than every item: left as it was.
    combo->setDropDownWidth(0);
    combo->resize(expected + 10, combo->height());
    ComboBox_AutoWidth(*combo);
    EXPECT_EQ(combo->dropDownWidth(), 0);
}

// ---------------------------------------------------------------------------------------------
// Column spreading

TEST_F(GridTest, SpareWidthIsSpreadButNeverBelowTheDesignWidth)
{
    // Otherwise the grid could spread its columns by itself on a resize, and the widths would not
    // come from the explicit calls.
    grid->setAutoSpread(false);
    grid->setColumns(zoneColumns()); // 46 + 190 + 130 + 60 + 60 + 100 = 586
    const int viewport = grid->viewport()->width();
    // Five of the six columns share the spare width; column 0 stays at 46. The division drops the
    // remainder, so up to 4 pixels stay unused.
    const int spare = (viewport - 586) / 5;
    FixDBGridColumnsWidth(grid);
    EXPECT_EQ(grid->columnWidth(0), 46);
    EXPECT_EQ(grid->columnWidth(1), 190 + spare);
    EXPECT_EQ(grid->columnWidth(5), 100 + spare);

    // Narrower than the design: every widenable column back to its design width, not below.
    grid->resize(300, 200);
    FixDBGridColumnsWidth(grid);
    EXPECT_EQ(grid->columnWidth(0), 46);
    EXPECT_EQ(grid->columnWidth(1), 190);
    EXPECT_EQ(grid->columnWidth(3), 60);

    // A user-widened column shrinks by the same amount as the others.
    grid->resize(800, 200);
    grid->setColumnWidth(1, 400);
    const int sum = 46 + 400 + 130 + 60 + 60 + 100;
    // The columns add up to 796. In a viewport of 780, for example, the share is -16 / 5 = -3, and
    // the widened column goes from 400 to 397 instead of falling back to its design width of 190.
    const int share = (grid->viewport()->width() - sum) / 5;
    FixDBGridColumnsWidth(grid);
    EXPECT_EQ(grid->columnWidth(1), std::max(400 + share, 190));
    // A null grid is accepted and ignored.
    FixDBGridColumnsWidth(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Links and lookups

TEST_F(GridTest, LinksAreAddedOnceAndRemovedBySelection)
{
    DBGrid linkGrid;
    linkGrid.setDataSource(&tree.linksSource);
    linkGrid.setColumns({{"_ID", "N", 40}, {"_Nome", "ZONAS", 120}});
    linkGrid.setMultiSelect(true);

    selectRows(*grid, tree, {2, 4}, 2);
    // Returns the number of links really added and clears the selection, so a second call cannot
    // add the same rows again.
    EXPECT_EQ(AddLinks(*grid, tree.links), 2);
    EXPECT_EQ(grid->selectedCount(), 0);
    selectRows(*grid, tree, {4, 5}, 4);
    EXPECT_EQ(AddLinks(*grid, tree.links), 1); // zone 4 is linked already
    EXPECT_EQ(tree.links.recordCount(), 3);
    EXPECT_EQ(linkGrid.tableModel()->rowCount(), 3);
    EXPECT_EQ(linkGrid.tableModel()->text(2, "_Nome"), "I1-ZONA 5");

    EXPECT_EQ(RemoveLinks(linkGrid), 0); // nothing selected
    // The links are now zones 2, 4 and 5 in that order. Removing the first and third leaves zone 4
    // alone, and the second removal must not be thrown off by the first having shifted the
    // records.
    tree.links.setRecNo(1);
    linkGrid.selectCurrentRow();
    tree.links.setRecNo(3);
    linkGrid.selectCurrentRow();
    EXPECT_EQ(RemoveLinks(linkGrid), 2);
    EXPECT_EQ(tree.links.recordCount(), 1);
    EXPECT_EQ(tree.links.fieldByName("_ID").asInteger(), 4);
    EXPECT_EQ(linkGrid.selectedCount(), 0);
}

TEST_F(GridTest, NameTableAndColumnSearch)
{
    tree.zones.setRecNo(2);
    // Finds the row whose `_ID` is 5 and returns its name without moving the dataset: record 2 is
    // still current. An unknown number or an empty table gives an empty string.
    EXPECT_EQ(Get_Name_Table(tree.zones, "_Nome", 5), "I1-ZONA 5");
    EXPECT_EQ(tree.zones.recNo(), 2);
    EXPECT_EQ(Get_Name_Table(tree.zones, "_Nome", 7), "");
    EXPECT_EQ(Get_Name_Table(tree.links, "_Nome", 1), "");
    EXPECT_EQ(SearchIndexColumn(*grid, "_FuncIngresso"), 2);
    // An unknown field also gives 0, the index of the first column, so the result alone does not
    // tell a caller that the field was missing.
    EXPECT_EQ(SearchIndexColumn(*grid, "_Nada"), 0);
}

// ---------------------------------------------------------------------------------------------
// Painters

namespace {

// Builds a cell by hand and runs one painter on an off-screen image. The painter gets the cell by
// reference, so a callback can also read back the brush, pen and font it was left with.
QImage paintCell(DBGrid &g, int row, int column, const std::function<void(GridCell &)> &paint,
                 QSize size = {30, 20})
{
    QImage img(size, QImage::Format_RGB32);
    // This grey is neither the white nor the silver (192) the painters use, so a pixel that was
    // not painted can be told apart.
    img.fill(Qt::gray);
    QPainter p(&img);
    GridCell cell;
    cell.painter = &p;
    cell.grid = &g;
    cell.rect = QRect(QPoint(0, 0), size);
    cell.row = row;
    cell.column = column;
    cell.col = &g.columnDef(column);
    cell.record = GridRow(g.tableModel(), row);
    cell.value = g.tableModel()->value(row, g.fieldNameOf(column));
    cell.text = g.tableModel()->text(row, g.fieldNameOf(column));
    cell.brush = GridColors::Background;
    cell.pen = Qt::black;
    paint(cell);
    // The painter has to let go of the image before it is handed to the caller.
    p.end();
    return img;
}

} // namespace

TEST_F(GridTest, CheckBoxIsDrawnPixelForPixel)
{
    tree.zones.setRecNo(1);
    tree.zones.edit();
    tree.zones.fieldByName("_Test").setBoolean(true);
    tree.zones.post();
    const int col = grid->columnOfField("_Test");
    // 30 x 20 cell: x0 = 9, y0 = 4, x1 = 19, y1 = 14.
    const QImage on = paintCell(*grid, 0, col, [](GridCell &c) { DrawCheckBoxes(c, true); });
    // From inside to outside at the top left corner: yellow at x0+1, fuchsia at x0, white at x0-1
    // and black at x0-2. The bottom right corner mirrors this from x1 and y1.
    EXPECT_EQ(on.pixelColor(10, 5), QColor(255, 255, 0)); // yellow square corner
    EXPECT_EQ(on.pixelColor(18, 13), QColor(255, 255, 0));
    EXPECT_EQ(on.pixelColor(9, 4), QColor(255, 0, 255)); // fuchsia
    EXPECT_EQ(on.pixelColor(19, 14), QColor(255, 0, 255));
    EXPECT_EQ(on.pixelColor(7, 2), QColor(Qt::black)); // black frame
    EXPECT_EQ(on.pixelColor(21, 16), QColor(Qt::black));
    EXPECT_EQ(on.pixelColor(8, 3), QColor(Qt::white)); // gap between the frames
    EXPECT_EQ(on.pixelColor(0, 0), QColor(Qt::white)); // the cell in the window colour
    // Tick strokes: (2,4,7) covers y0+4..y0+6 at x0+2; (8,1,4) covers y0+1..y0+3 at x0+8.
    EXPECT_EQ(on.pixelColor(11, 8), QColor(Qt::black));
    EXPECT_EQ(on.pixelColor(11, 10), QColor(Qt::black));
    EXPECT_NE(on.pixelColor(11, 11), QColor(Qt::black)); // end point not drawn
    // Two strokes overlap at x0+8 = 17: the first covers y 5 to 7, the second 6 to 8. Pixels 5 and
    // 8 are therefore black, and 9 is the first one below the tick.
    EXPECT_EQ(on.pixelColor(17, 5), QColor(Qt::black));
    EXPECT_EQ(on.pixelColor(17, 8), QColor(Qt::black)); // (8,2,5): y0+2..y0+4
    EXPECT_NE(on.pixelColor(17, 9), QColor(Qt::black));

    const QImage offCell = paintCell(*grid, 1, col, [](GridCell &c) { DrawCheckBoxes(c, true); });
    EXPECT_EQ(offCell.pixelColor(11, 8), QColor(Qt::white));

    // Disabled: silver and crossed, never a tick even when the field is true.
    const QImage disabled = paintCell(*grid, 0, col, [](GridCell &c) { DrawCheckBoxes(c, false); });
    EXPECT_EQ(disabled.pixelColor(1, 1), QColor(192, 192, 192));
    int boxColours = 0;
    int black = 0;
    for (int y = 0; y < disabled.height(); ++y)
        for (int x = 0; x < disabled.width(); ++x) {
            const QColor px = disabled.pixelColor(x, y);
            // Each comparison adds 1 or 0. Neither box colour may appear anywhere in the cell,
            // while black is checked with a loose bound because the exact pixels of a slanted line
            // are not fixed.
            boxColours += px == QColor(255, 255, 0) || px == QColor(255, 0, 255);
            black += px == QColor(Qt::black);
        }
    EXPECT_EQ(boxColours, 0);
    EXPECT_GT(black, 10); // the cross
}

TEST_F(GridTest, CommonColouringByColumnAndState)
{
    struct Case
    {
        int column;
        bool selectedState;
        bool rowSelected;
        QColor brush;
        QColor pen;
        bool bold;
    };
    const std::vector<Case> cases = {
        {0, false, false, GridColors::InactiveBorder, Qt::black, false}, // read-only
        {1, false, false, GridColors::Window, Qt::black, false},
        {1, true, false, GridColors::Window, GridColors::ActiveCaption, true},
        {1, true, true, GridColors::Highlight, GridColors::HighlightText, false}, // selected row untouched
    };
    for (const Case &c : cases) {
        QColor brush, pen;
        bool bold = false;
        paintCell(*grid, 0, c.column, [&](GridCell &cell) {
            cell.selectedState = c.selectedState;
            cell.rowSelected = c.rowSelected;
            if (c.rowSelected) {
                // Gives the cell its selection colours before the common colouring runs.
                // ColoraGriglia must then keep both and leave the font normal, even though the row
                // is also in the selected state.
                cell.brush = GridColors::Highlight;
                cell.pen = GridColors::HighlightText;
            }
            ColoraGriglia(cell);
            // The cell lives only inside paintCell, so the results are copied out before it
            // returns.
            brush = cell.brush;
            pen = cell.pen;
            bold = cell.font.bold();
        });
        EXPECT_EQ(brush, c.brush) << c.column;
        EXPECT_EQ(pen, c.pen) << c.column;
        EXPECT_EQ(bold, c.bold) << c.column;
    }
    const QImage masked = paintCell(*grid, 0, 1, [](GridCell &c) { DrawMask(c, true); });
    EXPECT_EQ(masked.pixelColor(5, 5), QColor(192, 192, 192));
    // With false nothing is painted, and the grey fill of the test image shows through.
    const QImage unmasked = paintCell(*grid, 0, 1, [](GridCell &c) { DrawMask(c, false); });
    EXPECT_EQ(unmasked.pixelColor(5, 5), QColor(Qt::gray));
}

TEST_F(GridTest, CodesAreMaskedAtRest)
{
    auto cols = zoneColumns();
    cols[1].secret = true;
    grid->setColumns(cols);
    DatasetTableModel *m = grid->tableModel();
    // One asterisk per character: "I1-ZONA 1" has nine. The edit role still returns the real text,
    // so editing a masked cell starts from the true value.
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), QString(9, '*'));
    EXPECT_EQ(m->data(m->index(0, 1), Qt::EditRole).toString(), "I1-ZONA 1");
    grid->setShowCodes(true);
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), "I1-ZONA 1");
}
