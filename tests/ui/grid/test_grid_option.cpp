// The in-place option editor declared with its column and the controller that runs it: prepared
// hidden over the focused cell with the row's items, shown by a click where the row allows it,
// hidden when the focus moves, and a choice applied to the selected rows.
#include "ui/support/gridfixture.h"

#include "ui/grid/gridcombo.h"
#include "ui/grid/gridoption.h"

TEST_F(GridTest, TheOptionControllerRunsTheColumnsComboLifeCycle)
{
    const int func = grid->columnOfField("_FuncIngresso");
    auto option = std::make_shared<GridOptionEditor>();
    option->items = [](const GridRow &r) {
        return QStringList{QStringLiteral("Robo"), QStringLiteral("Fuego %1").arg(r.recNo())};
    };
    option->enabled = [](const GridRow &r) { return r.boolean("_EnablePzX"); }; // odd zones
    option->applyTo = GridOptionEditor::ApplyTo::Selected;
    grid->columnDef(func).option = option;
    auto *combo = new InPlaceCombo({}, grid->viewport());
    new GridOptionController(*grid, combo);

    // Focus: prepared over the cell with the row's items, still hidden.
    click(2, func);
    EXPECT_EQ(combo->column(), func);
    EXPECT_EQ(combo->items(), (QStringList{"Robo", "Fuego 3"}));
    EXPECT_EQ(combo->geometry().topLeft(), grid->cellRect(2, func).topLeft());
    // A click on the focused cell shows it (zone 3 allows it); the focus moving hides it.
    click(2, func);
    EXPECT_TRUE(combo->isVisible());
    click(1, 1);
    EXPECT_FALSE(combo->isVisible());
    click(1, func);
    click(1, func);
    EXPECT_FALSE(combo->isVisible()) << "zone 2 does not allow it";

    // A choice goes to the selected zones.
    click(0, func);
    click(4, func, Qt::ControlModifier);
    click(0, func, Qt::ControlModifier);
    click(0, func, Qt::ControlModifier);
    ASSERT_TRUE(combo->isVisible());
    ASSERT_EQ(grid->selectedCount(), 2);
    Q_EMIT combo->activated(1);
    EXPECT_EQ(tree.value(1, "_FuncIngresso").toString(), "Fuego 1");
    EXPECT_EQ(tree.value(5, "_FuncIngresso").toString(), "Fuego 1");
    EXPECT_EQ(tree.value(3, "_FuncIngresso").toString(), "Robo");
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ(tree.zones.state(), ds::DatasetState::Browse);
}
