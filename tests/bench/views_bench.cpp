// Writes over many rows with the main window's grids bound: a combo choice applied to all 64 zones,
// and a new installation, each timed with the views suspended (as the program does) and without.
//
//   QT_QPA_PLATFORM=offscreen bench_views_bench [rounds]

#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"
#include "store/picklists.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"
#include "ui/grid/gridops.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/pages/zones/zonespage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace {

double Ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The function of every zone through the page's combo (the current zone first, then the selection).
double ComboOverAllZones(TForm6 &form, int item)
{
    auto *zones = form.Page<ZonesPage>();
    DBGrid *grid = zones->functionsGrid();
    for (int row = 0; row < grid->tableModel()->rowCount(); ++row)
        grid->setSelected(grid->tableModel()->recordId(row), true);
    const int column = grid->columnOfField(QStringLiteral("_FuncIngresso"));
    grid->setCurrentCell(0, column);
    InPlaceCombo *combo = zones->functionCombo();
    combo->prepare(*grid, 0, column, ZoneFunctionList().items());
    combo->show();
    QElapsedTimer t;
    t.start();
    Q_EMIT combo->activated(item);
    const double ms = Ms(t);
    QApplication::processEvents();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    QTemporaryDir dir;
    FactoryDefaults defaults(dir.path());
    TDM dm;
    dm.setFactoryDefaults(&defaults);
    dm.openAll();
    dm.AddDataSet(PanelModelLT560);
    TForm6::Env env;
    env.dm = &dm;
    env.endProcess = [](int) {};
    TForm6 form(env);
    form.resize(1078, 710);
    form.show();
    form.PageControl()->setCurrentIndex(1);
    form.NestedPageControl(QStringLiteral("PageControl_Ingressi"))->setCurrentIndex(2);
    QApplication::processEvents();

    for (int r = 0; r < rounds; ++r)
        std::printf("combo over 64 zones, 3 bound grids: %.2f ms\n", ComboOverAllZones(form, 1 + r % 5));

    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        {
            const AllControlsDisabled viewsOff(dm.dataSets());
            dm.AddDataSet(PanelModelLT560);
        }
        const double suspended = Ms(t);
        QApplication::processEvents();
        t.restart();
        dm.AddDataSet(PanelModelLT560);
        const double plain = Ms(t);
        QApplication::processEvents();
        std::printf("new installation with the window's grids bound: %.1f ms suspended, %.1f ms not\n",
                    suspended, plain);
    }
    return 0;
}
