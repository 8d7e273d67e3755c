// The catalogue loader: any file given as a catalogue is refused cleanly or loaded whole, and a
// refused file leaves the installations as they were.
//
// Seeds: with TARNOVELLE_FUZZ_SEEDS set, the target first writes catalogues the program saved (an
// empty one and one with an LT560 installation) into that folder.
#include "fuzzsupport.h"

#include "store/capacities.h"
#include "store/catalogue.h"
#include "store/datamodule.h"

#include <QFile>

namespace {

void writeSeeds()
{
    const QString folder = fuzz::SeedFolder();
    if (folder.isEmpty()) return;
    TDM dm;
    CatalogueFile file(dm.CDSet_Tarnovelle);
    file.CreateNew(QDir(folder).filePath(QStringLiteral("seed-empty.cds")));
    dm.AddDataSet(PanelModelLT560);
    file.Save(QDir(folder).filePath(QStringLiteral("seed-lt560.cds")));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::Setup();
    writeSeeds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QTemporaryDir &dir = fuzz::Setup();
    static TDM *dm = [] {
        auto *d = new TDM;
        d->AddDataSet(PanelModelLT560);
        return d;
    }();
    const QString path = dir.filePath(QStringLiteral("input.cds"));
    if (!fuzz::WriteInput(path, data, size)) return 0;
    const int before = dm->CDSet_Tarnovelle.recordCount();
    CatalogueFile file(dm->CDSet_Tarnovelle);
    const CatalogueResult r = file.Load(path);
    if (!r.ok() && dm->CDSet_Tarnovelle.recordCount() != before) __builtin_trap();
    if (r.ok() && dm->CDSet_Tarnovelle.recordCount() == 0) dm->AddDataSet(PanelModelLT560);
    QFile::remove(path);
    return 0;
}
