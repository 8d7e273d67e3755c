// New installations and a codec-style pass of edits over the data module, in milliseconds.
//
//   bench_datamodule_bench [installations]

#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int installations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    QTemporaryDir dir;
    FactoryDefaults defaults(dir.path());
    TDM dm;
    dm.setFactoryDefaults(&defaults);
    dm.openAll();

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < installations; ++i)
        dm.AddDataSet(PanelModelLT560);
    const double addMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("AddDataSet (LT560): %d installations in %.1f ms, %.2f ms each\n", installations, addMs,
                addMs / installations);

    // What a read of the zone and radio sections does to the datasets: edit and post every row.
    timer.restart();
    int posts = 0;
    for (ds::Dataset *d :
         {&dm.CDSet_Ingressi, &dm.CDSet_DeviceRadio560, &dm.CDSet_Messaggi, &dm.CDSet_Utenti}) {
        for (d->first(); !d->eof(); d->next()) {
            d->edit();
            d->fieldByName(QStringLiteral("_ID")).setInteger(d->recNo());
            d->post();
            ++posts;
        }
    }
    const double editMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("edit and post: %d rows in %.2f ms, %.1f us each\n", posts, editMs, editMs * 1000.0 / posts);
    return 0;
}
