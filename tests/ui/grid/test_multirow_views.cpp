// Writes over many rows reset every bound view once, at the end: a combo choice applied to all the
// zones, with the three zone grids bound to the zones.
#include "store/picklists.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"
#include "ui/pages/zones/zonespage.h"
#include "ui/support/pagefixture.h"

#include "platform/ui/scripteddialogs.h"

namespace {

class MultiRowViewsTest : public PageFixture
{
  protected:
    platform::ScriptedDialogs dialogs;
    platform::DialogsOverride useDialogs{dialogs};
};

} // namespace

TEST_F(MultiRowViewsTest, AComboChoiceOverAllZonesResetsEachZoneGridOnce)
{
    auto *page = Build<ZonesPage>(ZonesPage::Entry());
    ASSERT_NE(page, nullptr);
    ShowPage(1);
    host->subSheets(QStringLiteral("PageControl_Ingressi"))->setCurrentIndex(2);
    Settle();
    DBGrid *f = page->functionsGrid();
    ds::Dataset &zones = dm.CDSet_Ingressi;
    ASSERT_EQ(zones.recordCount(), 64);
    zones.first();
    for (int row = 0; row < f->tableModel()->rowCount(); ++row)
        f->setSelected(f->tableModel()->recordId(row), true);
    const int column = f->columnOfField(QStringLiteral("_FuncIngresso"));
    f->setCurrentCell(0, column);
    Settle();
    InPlaceCombo *combo = page->functionCombo();
    combo->prepare(*f, 0, column, ZoneFunctionList().items());
    combo->show();

    // What each grid's model is told: whole-table refreshes (a reset, or one change over every row)
    // and changes of single rows.
    struct Count
    {
        int whole = 0;
        int rows = 0;
    };
    std::vector<Count> counts(3);
    const DBGrid *grids[3] = {page->messagesGrid(), page->functionsGrid(), page->phonesGrid()};
    for (int i = 0; i < 3; ++i) {
        DatasetTableModel *model = grids[i]->tableModel();
        Count *count = &counts[size_t(i)];
        QObject::connect(model, &QAbstractItemModel::modelReset, model, [count] { ++count->whole; });
        QObject::connect(model, &QAbstractItemModel::dataChanged, model,
                         [count, model](const QModelIndex &from, const QModelIndex &to) {
                             if (from.row() == 0 && to.row() == model->rowCount() - 1)
                                 ++count->whole;
                             else
                                 ++count->rows;
                         });
    }
    const QString chosen = ZoneFunctionList().at(5);
    Q_EMIT combo->activated(5);

    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(counts[size_t(i)].whole, 1) << grids[i]->objectName().toStdString();
        // Only the current zone's own write and post, before the other rows follow it.
        EXPECT_LE(counts[size_t(i)].rows, 8) << grids[i]->objectName().toStdString();
    }
    auto c = zones.clone(true);
    for (c->first(); !c->eof(); c->next())
        ASSERT_EQ(c->fieldByName(QStringLiteral("_FuncIngresso")).asString(), chosen) << c->recNo();
    EXPECT_EQ(zones.recNo(), 1) << "back on the zone where the edit started";
    EXPECT_EQ(f->currentRow(), 0);
    EXPECT_EQ(zones.state(), ds::DatasetState::Browse);
}
