#include "ui/mainwindow/mainwindowpages.h"

#include "store/datamodule.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridops.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/pages/parameters/parameterpages.h"
#include "ui/pages/zones/zonespage.h"

#include <QSplitter>

namespace {

struct SplitterRefit
{
    const char *splitter;
    std::initializer_list<const char *> grids;
};

// Each splitter, while it is dragged, spreads the columns of these grids (the move itself is free).
const SplitterRefit kSplitterRefits[] = {
    {"Splitter1", {"DBGrid17"}},
    {"Splitter2", {"DBGrid15"}},
    {"Splitter3", {"DBGrid17", "DBGrid18"}},
    {"Splitter5", {"DBGrid12", "DBGrid13"}},
    {"Splitter6", {"DBGrid12", "DBGrid13", "DBGrid14", "DBGrid41"}},
    {"Splitter7", {"DBGrid14", "DBGrid41", "DBGrid42"}},
    {"Splitter16", {"DBGrid14", "DBGrid41", "DBGrid42"}},
    {"Splitter8", {"DBGrid40", "DBGrid39", "DBGrid2"}},
    {"Splitter12", {"DBGrid40", "DBGrid39", "DBGrid2"}},
    {"Splitter9", {"DBGrid19", "DBGrid20"}},
    {"Splitter10", {"DBGrid5", "DBGrid7"}},
    {"Splitter11", {"DBGrid4", "DBGrid5", "DBGrid7"}},
    {"Splitter13", {"DBGrid16", "DBGrid27", "DBGrid20", "DBGrid24", "DBGrid29", "DBGrid45"}},
    {"Splitter14", {"DBGrid25", "DBGrid22", "DBGrid21"}},
    {"Splitter15", {"DBGrid22", "DBGrid21"}},
    {"Splitter17", {"DBGrid23", "DBGrid24"}},
    {"Splitter18", {"DBGrid36", "DBGrid37", "DBGrid38"}},
    {"Splitter23", {"DBGrid36", "DBGrid37", "DBGrid38"}},
    {"Splitter24", {"DBGrid36", "DBGrid37", "DBGrid38"}},
    {"Splitter19", {"DBGrid48"}},
    {"Splitter20", {"DBGrid8", "DBGrid9", "DBGrid49", "DBGrid47"}},
    {"Splitter25", {"DBGrid34", "DBGrid35"}},
};

const char *const kBoundMark = "tarnovelleSplitterRefit";

} // namespace

void BuildPageContents(TForm6 &form)
{
    // Each page adds its contents here as it is built; pages need the data module.
    if (TDM *dm = form.env().dm) {
        new ZonesPage(*dm, form.NestedPageControl(QStringLiteral("PageControl_Ingressi")), &form.Dispatch());
        new ParameterPages(*dm, &form, &form.Dispatch());
    }
    ConnectSplitterRefits(form);
}

void RefitPageGrids(TForm6 &form)
{
    for (DBGrid *grid : form.findChildren<DBGrid *>()) {
        FixDBGridColumnsWidth(grid);
        grid->viewport()->update();
    }
}

int ConnectSplitterRefits(TForm6 &form)
{
    int bound = 0;
    for (const SplitterRefit &r : kSplitterRefits) {
        QStringList grids;
        for (const char *g : r.grids)
            grids << QString::fromLatin1(g);
        // A page may hold a splitter of the same name as another page's (the zones page has its own
        // Splitter2); each one spreads the grids of the table that exist.
        for (QSplitter *splitter : form.findChildren<QSplitter *>(QString::fromLatin1(r.splitter))) {
            if (splitter->property(kBoundMark).toBool()) continue;
            splitter->setProperty(kBoundMark, true);
            TForm6 *window = &form;
            QObject::connect(splitter, &QSplitter::splitterMoved, &form, [window, grids] {
                for (const QString &name : grids)
                    if (auto *grid = window->findChild<DBGrid *>(name)) FixDBGridColumnsWidth(grid);
            });
            ++bound;
        }
    }
    return bound;
}
