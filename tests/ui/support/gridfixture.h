// The grid tests' small hand-made dataset tree (an installation, its zones and a link table per
// installation), the zone columns and a fixture with a shown zones grid.
#pragma once

#include "ui/dataaware/editors.h"
#include "ui/grid/grid.h"

#include "platform/ui/scripteddialogs.h"

#include <QTest>

#include <gtest/gtest.h>

// An installation root with a nested zone table and a nested link table per zone.
struct Tree
{
    // The datasets are declared before the sources, and root before its nested tables, because
    // zones and links take root in their initialisers and members are built in order of
    // declaration.
    ds::Dataset root{QStringLiteral("CDSet_Tarnovelle"),
                     {ds::FieldDef{"_ID", ds::FieldKind::Integer},
                      ds::FieldDef{"_Ingressi", ds::FieldKind::Nested},
                      ds::FieldDef{"_Links", ds::FieldKind::Nested}}};
    ds::Dataset zones{
        QStringLiteral("CDSet_Ingressi"),
        {ds::FieldDef{"_ID", ds::FieldKind::Integer}, ds::FieldDef{"_Nome", ds::FieldKind::Text, 30},
         ds::FieldDef{"_Test", ds::FieldKind::Boolean}, ds::FieldDef{"_AutoEx", ds::FieldKind::Boolean},
         ds::FieldDef{"_EnablePzX", ds::FieldKind::Boolean},
         ds::FieldDef{"_FuncIngresso", ds::FieldKind::Text, 64},
         ds::FieldDef{"_Msg1", ds::FieldKind::Text, 30}, ds::FieldDef{"_IMsg1", ds::FieldKind::Integer},
         ds::FieldDef{"_AssTel", ds::FieldKind::Integer, 0, {}, {}, 1, 8}},
        root,
        QStringLiteral("_Ingressi")};
    ds::Dataset links{
        QStringLiteral("CDSet_Zone"),
        {ds::FieldDef{"_ID", ds::FieldKind::Integer}, ds::FieldDef{"_Nome", ds::FieldKind::Text, 128}},
        root,
        QStringLiteral("_Links")};
    ds::DataSource zonesSource{QStringLiteral("DataSource_Ingressi"), &zones};
    ds::DataSource linksSource{QStringLiteral("DataSource_Zone"), &links};

    // By default there is one installation with zones 1 to 6. Links gets no records here, and
    // _AutoEx and _AssTel are left unset in each zone.
    explicit Tree(int installations = 1, int zoneCount = 6)
    {
        root.open();
        for (int i = 1; i <= installations; ++i) {
            root.append();
            root.fieldByName("_ID").setInteger(i);
            // The installation is posted before its zones are appended, since zones is nested in
            // root and its records belong to the current installation.
            root.post();
            for (int z = 1; z <= zoneCount; ++z) {
                zones.append();
                zones.fieldByName("_ID").setInteger(z);
                // Zone IDs restart at 1 for each installation, so the name carries both numbers:
                // installation 2, zone 3 gives "I2-ZONA 3".
                zones.fieldByName("_Nome").setString(QStringLiteral("I%1-ZONA %2").arg(i).arg(z));
                zones.fieldByName("_Test").setBoolean(false);
                // Odd zones get true and even ones false, which gives the _AutoEx column both
                // enabled and disabled cells.
                zones.fieldByName("_EnablePzX").setBoolean(z % 2 == 1);
                zones.fieldByName("_FuncIngresso").setString("Robo");
                zones.fieldByName("_Msg1").setString("-");
                zones.fieldByName("_IMsg1").setInteger(0);
                zones.post();
            }
        }
        // The loop leaves root on the last installation. Root moves first, so that zones is then
        // placed within the first one.
        root.first();
        zones.first();
    }

    // Reads through a clone, so that looking up a row does not move the cursor of zones, which the
    // grid shares.
    QString name(int recNo)
    {
        auto c = zones.clone();
        c->setRecNo(recNo);
        return c->fieldByName("_Nome").asString();
    }
    QVariant value(int recNo, const QString &field)
    {
        auto c = zones.clone();
        c->setRecNo(recNo);
        return c->fieldByName(field).value();
    }
};

// The position in the returned vector is the column number: _ID 0, _Nome 1, _FuncIngresso 2, _Test
// 3, _AutoEx 4, _Msg1 5.
inline std::vector<GridColumn> zoneColumns()
{
    GridColumn id{"_ID", "ZONAS", 46};
    id.readOnly = true;
    GridColumn name{"_Nome", "ETIQUETA", 190};
    GridColumn func{"_FuncIngresso", "FUNCIONES", 130};
    func.kind = GridColumnKind::Option;
    GridColumn test{"_Test", "TEST", 60};
    test.kind = GridColumnKind::Check;
    GridColumn autoEx{"_AutoEx", "AUTO EXCLUSION", 60};
    autoEx.kind = GridColumnKind::Check;
    // Decided row by row from a field that has no column of its own. With the default tree, zones
    // 1, 3 and 5 are enabled and 2, 4 and 6 are not.
    autoEx.cellEnabled = [](const GridRow &r) { return r.boolean("_EnablePzX"); };
    GridColumn msg{"_Msg1", "MENSAJE 1", 100};
    msg.kind = GridColumnKind::Option;
    return {id, name, func, test, autoEx, msg};
}

class GridTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        grid = new DBGrid;
        grid->setObjectName("DBGrid15");
        grid->setDataSource(&tree.zonesSource);
        grid->setColumns(zoneColumns());
        grid->setMultiSelect(true);
        grid->resize(800, 300);
        grid->show();
        // A fatal failure here skips the test body, so no test clicks on a grid that never
        // appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid));
    }
    // Runs before the members are destroyed, so the grid goes while the data source it points to
    // still exists.
    void TearDown() override { delete grid; }

    QPoint cellCenter(int row, int column) { return grid->cellRect(row, column).center(); }
    void click(int row, int column, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The click goes to the viewport because a scroll area takes its mouse events there.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, cellCenter(row, column));
    }

    platform::ScriptedDialogs dialogs;
    // Declared after dialogs, so the override ends before the object it refers to is destroyed.
    platform::DialogsOverride useDialogs{dialogs};
    Tree tree;
    DBGrid *grid = nullptr;
};
