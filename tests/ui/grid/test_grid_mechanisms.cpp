// The grid mechanisms the pages share, one test each: toggle selection with its keys, the right-press
// hook, title clicks, column alignment, rows that may be edited, the editing switch, a run-time edit
// mask, the pointer over the grid, the unavailable and pushed-cross painters, the whole-row look and
// a column's allowed characters.
#include "ui/support/gridfixture.h"

#include "ui/grid/gridcombo.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

// Rows and columns passed to the grid count from 0, while record numbers count from 1, so grid row
// 2 is record 3. The tests use both, and selectedRecNos() converts between them.
class GridMechanismTest : public GridTest
{
  protected:
    int col(const char *field) const { return grid->columnOfField(QString::fromLatin1(field)); }
    void key(Qt::Key k) { QTest::keyClick(grid, k); }
    // Maps each selected record id to its present row and adds 1. The result is a set, so the
    // order in which rows were selected doesn't affect a comparison.
    QSet<int> selectedRecNos() const
    {
        QSet<int> out;
        for (ds::RecordId id : grid->selectedRows())
            out.insert(grid->tableModel()->rowOf(id) + 1);
        return out;
    }
    // Makes the cell current, asks the grid to edit it and looks up the widget placed on that
    // index. The result is null when the cell refuses editing, and also when its editor is not a
    // QLineEdit, so callers check it before use.
    QLineEdit *openEditor(int row, int column)
    {
        grid->setCurrentCell(row, column);
        grid->edit(grid->tableModel()->index(row, column));
        return qobject_cast<QLineEdit *>(grid->indexWidget(grid->tableModel()->index(row, column)));
    }
    // The painted cell as an image.
    QImage cellImage(int row, int column)
    {
        // Painting here is synchronous, so a changed column definition or a flag captured by the
        // painter shows in the next image without running the event loop.
        grid->viewport()->repaint();
        return grid->viewport()->grab(grid->cellRect(row, column)).toImage();
    }
    // Bounding box of all pixels with a grey value under 80. Dark pixels at (3,2) and (7,5) give
    // left 3 and right 7, as QRect's right edge is inclusive. With no dark pixel the rectangle
    // stays invalid, which is how a blank cell is recognised.
    static QRect darkPixels(const QImage &image)
    {
        QRect r;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 80) r |= QRect(x, y, 1, 1);
        return r;
    }
};

} // namespace

TEST_F(GridMechanismTest, ToggleSelectionByClickAndByKeys)
{
    grid->setToggleSelect(true);
    click(0, 1);
    click(2, 1);
    EXPECT_EQ(selectedRecNos(), (QSet<int>{1, 3}));
    click(0, 1);
    EXPECT_EQ(selectedRecNos(), (QSet<int>{3}));
    // The keys: the arrows move and keep the selection, Space toggles the current row.
    grid->setFocus();
    // Row 2 is the one still selected, so the Down key starts on a selected row and must leave
    // record 3 selected when it moves on to row 3.
    grid->setCurrentCell(2, 1);
    key(Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 3);
    EXPECT_EQ(selectedRecNos(), (QSet<int>{3}));
    key(Qt::Key_Space);
    EXPECT_EQ(selectedRecNos(), (QSet<int>{3, 4}));
    key(Qt::Key_Space);
    EXPECT_EQ(selectedRecNos(), (QSet<int>{3}));
    // Without toggle selection a plain click selects only the clicked row.
    grid->setToggleSelect(false);
    click(5, 1);
    EXPECT_EQ(selectedRecNos(), (QSet<int>{6}));
}

TEST_F(GridMechanismTest, RightPressIsReportedBeforeTheGridActs)
{
    click(1, 1);
    QSignalSpy right(grid, &DBGrid::rightPressed);
    int selectedAtSignal = -1;
    // Reads the count while the signal is being emitted, which the spy can't do afterwards. The
    // initial -1 tells a slot that never ran from an empty selection.
    QObject::connect(grid, &DBGrid::rightPressed, grid, [&] { selectedAtSignal = grid->selectedCount(); });
    QTest::mousePress(grid->viewport(), Qt::RightButton, Qt::NoModifier, cellCenter(3, 2));
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, Qt::NoModifier, cellCenter(3, 2));
    ASSERT_EQ(right.count(), 1);
    EXPECT_EQ(right.first().at(0).toInt(), 3);
    EXPECT_EQ(right.first().at(1).toInt(), 2);
    EXPECT_EQ(selectedAtSignal, 1);
    EXPECT_EQ(selectedRecNos(), (QSet<int>{2})) << "a right press leaves the selection alone";
}

TEST_F(GridMechanismTest, TitleClickNamesTheColumn)
{
    QSignalSpy titles(grid, &DBGrid::titleClicked);
    QHeaderView *h = grid->horizontalHeader();
    // The middle of the section, away from its borders, where a press could start a resize. A
    // section at 100 with a width of 60 is clicked at 130.
    const int x = h->sectionViewportPosition(2) + h->sectionSize(2) / 2;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, h->height() / 2));
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles.first().at(0).toInt(), 2);
}

TEST_F(GridMechanismTest, CentredColumnsDrawTheirTextInTheMiddle)
{
    const int name = col("_Nome");
    const QRect left = darkPixels(cellImage(0, name));
    grid->columnDef(name).alignment = Qt::AlignHCenter;
    const QImage centred = cellImage(0, name);
    const QRect middle = darkPixels(centred);
    // An invalid rectangle has left 0 and would pass the first bound below, so both images must
    // contain text.
    ASSERT_TRUE(left.isValid() && middle.isValid());
    EXPECT_LE(left.left(), 4);
    // Compares the free space on both sides. In a cell 100 wide with text from 30 to 70, that is
    // 30 against 29; the tolerance of 3 absorbs rounding and glyph shapes.
    EXPECT_NEAR(middle.left(), centred.width() - 1 - middle.right(), 3);
    EXPECT_EQ(
        grid->tableModel()->headerData(name, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
            Qt::AlignHorizontal_Mask,
        Qt::AlignHCenter);
}

TEST_F(GridMechanismTest, RowsMayBeEditableColumnByColumn)
{
    const int name = col("_Nome");
    grid->columnDef(name).rowEditable = [](const GridRow &r) { return r.boolean("_EnablePzX"); };
    DatasetTableModel *m = grid->tableModel();
    EXPECT_TRUE(m->flags(m->index(0, name)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(1, name)) & Qt::ItemIsEditable);
    // Writing straight to the model is refused too, so the rule doesn't depend on the view
    // declining to open an editor. Row 1 is record 2, whose name must be unchanged.
    EXPECT_FALSE(m->setData(m->index(1, name), QStringLiteral("NUEVO")));
    EXPECT_EQ(tree.name(2), QStringLiteral("I1-ZONA 2"));
    EXPECT_EQ(openEditor(1, name), nullptr);
    EXPECT_NE(openEditor(2, name), nullptr);
}

TEST_F(GridMechanismTest, TheEditingSwitchFollowsTheFocusedColumnAndPostsWhenItSwitches)
{
    const int name = col("_Nome");
    const int func = col("_FuncIngresso");
    grid->setEditingColumns({QStringLiteral("_Nome")});
    grid->setCurrentCell(0, func);
    QApplication::processEvents();
    EXPECT_FALSE(grid->cellEditing());
    EXPECT_FALSE(grid->columnDef(name).readOnly) << "the look of the column stays";
    grid->setCurrentCell(0, name);
    QApplication::processEvents();
    EXPECT_TRUE(grid->cellEditing());
    tree.zones.edit();
    tree.zones.fieldByName("_Nome").setString(QStringLiteral("PUERTA"));
    // The row stays 0 and only the column changes, so the post checked below can't come from
    // leaving the record.
    grid->setCurrentCell(0, func);
    QApplication::processEvents();
    EXPECT_FALSE(grid->cellEditing());
    EXPECT_EQ(tree.zones.state(), ds::DatasetState::Browse) << "the switch posted the pending edit";
    EXPECT_EQ(tree.name(1), QStringLiteral("PUERTA"));
}

TEST_F(GridMechanismTest, AnEditMaskSetAtRunTimeReplacesTheFieldsOwn)
{
    const int name = col("_Nome");
    QLineEdit *plain = openEditor(0, name);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->inputMask().isEmpty());
    grid->closePersistentEditor(grid->tableModel()->index(0, name));
    QTest::keyClick(plain, Qt::Key_Escape);
    grid->setColumnEditMask(name, QStringLiteral("0000;1;_"));
    QLineEdit *four = openEditor(1, name);
    ASSERT_NE(four, nullptr);
    EXPECT_FALSE(four->inputMask().isEmpty());
    // The mask has four positions, so the fifth digit finds no place and "12345" ends as "1234".
    QTest::keyClicks(four, QStringLiteral("12345"));
    EXPECT_EQ(four->text(), QStringLiteral("1234"));
}

TEST_F(GridMechanismTest, ThePointerShowsWhatACellAllowsAndHidesTheGridsCombos)
{
    // The viewport is the parent and deletes the combo with itself.
    auto *combo = new InPlaceCombo({}, grid->viewport());
    combo->prepare(*grid, 0, col("_FuncIngresso"), {QStringLiteral("Robo"), QStringLiteral("Fuego")});
    combo->show();
    QSignalSpy rows(grid, &DBGrid::mouseOverRowChanged);
    QTest::mouseMove(grid->viewport(), cellCenter(2, col("_ID")));
    EXPECT_EQ(grid->mouseOverRow(), 2);
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(grid->viewport()->cursor().shape(), Qt::ForbiddenCursor) << "a read-only column";
    EXPECT_FALSE(combo->isVisible());
    QTest::mouseMove(grid->viewport(), cellCenter(3, col("_Nome")));
    EXPECT_EQ(grid->mouseOverRow(), 3);
    EXPECT_EQ(grid->viewport()->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(GridMechanismTest, UnavailableCellsAreCrossedWithTheirWordAndRefuseThePointer)
{
    const int name = col("_Nome");
    // Captured by reference, so changing it alters the next painting without installing the
    // painter again.
    bool withText = false;
    grid->setCellPainter([&](GridCell &c) {
        ColoraGriglia(c);
        if (c.column == name && c.row == 1) DrawUnavailableCell(c, withText);
    });
    const QImage crossed = cellImage(1, name);
    withText = true;
    const QImage worded = cellImage(1, name);
    EXPECT_NE(crossed, worded) << "the word is drawn over the cross";
    EXPECT_NE(crossed, cellImage(2, name));
    // The crossing is decided in the painter, and the images taken above have already run it for
    // both rows.
    EXPECT_TRUE(grid->isCrossed(1, name));
    EXPECT_FALSE(grid->isCrossed(2, name));
    QTest::mouseMove(grid->viewport(), cellCenter(1, name));
    EXPECT_EQ(grid->viewport()->cursor().shape(), Qt::ForbiddenCursor);
    QTest::mouseMove(grid->viewport(), cellCenter(2, name));
    EXPECT_EQ(grid->viewport()->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(GridMechanismTest, PushedCrossShowsATrueFlagOnly)
{
    const int test = col("_Test");
    grid->setCellPainter([&](GridCell &c) {
        if (c.column == test) DrawPushedCross(c, c.value.toBool());
    });
    // The change is posted through a clone, yet it must appear in the grid's row 1, which is
    // record 2.
    auto c = tree.zones.clone();
    c->setRecNo(2);
    c->edit();
    c->fieldByName("_Test").setBoolean(true);
    c->post();
    const QImage off = cellImage(0, test);
    const QImage on = cellImage(1, test);
    EXPECT_FALSE(darkPixels(off).isValid()) << "a false flag leaves the cell blank";
    const QRect cross = darkPixels(on);
    ASSERT_TRUE(cross.isValid());
    // Two pixels stay clear on each side. In a cell 20 wide the cross may reach x = 17 at most,
    // leaving 18 and 19 free.
    EXPECT_GE(cross.left(), 2);
    EXPECT_LE(cross.right(), on.width() - 3);
}

TEST_F(GridMechanismTest, RowSelectDrawsTheWholeCurrentRowSelected)
{
    QSet<QPair<int, int>> selected;
    grid->setCellPainter([&](GridCell &c) {
        if (c.rowSelected) selected.insert({c.row, c.column});
        ColoraGriglia(c);
    });
    grid->setRowSelect(true);
    grid->setCurrentCell(2, 1);
    // Drops whatever was recorded by paintings before this point, so only the repaint below is
    // judged.
    selected.clear();
    grid->viewport()->repaint();
    for (int column = 0; column < grid->columnDefCount(); ++column)
        EXPECT_TRUE(selected.contains({2, column})) << column;
    // The converse check: no cell outside row 2 may be drawn as selected.
    for (const auto &cell : selected)
        EXPECT_EQ(cell.first, 2);
}

TEST_F(GridMechanismTest, AColumnTakesOnlyItsAllowedCharacters)
{
    const int name = col("_Nome");
    grid->columnDef(name).allowedChars = QStringLiteral("[0-9A-Fa-f]");
    QLineEdit *edit = openEditor(0, name);
    ASSERT_NE(edit, nullptr);
    // Removes the stored name, so the text compared below consists of typed characters only.
    edit->clear();
    // Each key is judged alone: "g" and "Z" are dropped and the typing goes on, leaving "123f".
    QTest::keyClicks(edit, QStringLiteral("1g2Z3f"));
    EXPECT_EQ(edit->text(), QStringLiteral("123f"));
    // Backspace is not in the allowed set but must still work as an editing key.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("123"));
}
