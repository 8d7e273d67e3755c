// Opening and saving a catalogue of 100 LT560 installations, in milliseconds.
//
// Three catalogues: new LT560 installations as the data module makes them (AddDataSet); the same row
// counts filled straight into the row sets with every field holding a value (the largest file such a
// catalogue gives); and that again with an event log of 500 events in each installation.
//
//   bench_catalogue_bench [installations] [repetitions]

#include "dataset/rows.h"
#include "store/capacities.h"
#include "store/catalogue.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Rows per master row of a new LT560 installation.
int rowsPerMaster(const QString &dataset, int masterPosition, int logRows)
{
    static const QHash<QString, int> counts{
        {"CDSet_Ingressi", 64},
        {"CDSet_Adattamento", 0},
        {"CDSet_Uscite", 14},
        {"CDSet_InLink", 0},
        {"CDSet_UserLink", 0},
        {"CDSet_Utenti", 64},
        {"CDSet_Parziali", 4},
        {"CDSet_Zone", 2},
        {"CDSet_Group", 4},
        {"CDSet_Partial", 4},
        {"CDSet_Programmi", 4},
        {"CDSet_Tastiere", 3},
        {"CDSet_Prese", 4},
        {"CDSet_Leds", 4},
        {"CDSet_ExpIngressi", 1},
        {"CDSet_ExpUscite", 4},
        {"CDSet_ExpRadio", 1},
        {"CDSet_ExpGSM", 1},
        {"CDSet_ExpIP", 1},
        {"CDSet_DeviceRadio", 64},
        {"CDSet_ZoneRadio", 65},
        {"CDSet_DeviceRadio560", 120},
        {"CDSet_Phone", 8},
        {"CDSet_ContactID", 8},
        {"CDSet_ContactID_Eventi", 92},
        {"CDSet_Eventi_Sistema", 23},
        {"CDSet_FPT", 15},
        {"CDSet_Messaggi", 187},
        {"CDSet_Time_Day", 7},
        {"CDSet_Time_Timers", 4},
        {"CDSet_Time_Uscite", 14},
        {"CDSet_Time_Parziali", 4},
        {"CDSet_Time_Utenti", 64},
        {"CDSet_Time_Esclusione_Data", 8},
        {"CDSet_Timer", 1},
        {"CDSet_TimerProg", 1},
        {"CDSet_ParVari", 1},
    };
    if (dataset == QLatin1String("CDSet_Log")) return logRows;
    if (dataset == QLatin1String("CDSet_Scenary")) // the keypad slots 57..60 and 117..120
        return (masterPosition >= 56 && masterPosition < 60) || masterPosition >= 116 ? 4 : 0;
    return counts.value(dataset, 0);
}

QVariant valueFor(const ds::FieldDef &def, int n)
{
    switch (def.kind) {
    case ds::FieldKind::Integer:
        return n % 200;
    case ds::FieldKind::Text:
    case ds::FieldKind::AnsiText: {
        const QString s = QStringLiteral("VALOR %1 ÑÁ").arg(n);
        return def.size > 0 ? s.left(def.size) : s;
    }
    case ds::FieldKind::Memo:
        return QStringLiteral("Calle Mayor %1, portal B, 28013 Madrid").arg(n);
    case ds::FieldKind::Boolean:
        return n % 2 == 0;
    case ds::FieldKind::Date:
        return QDate(2024, 1, 1).addDays(n % 300);
    case ds::FieldKind::Time:
        return QTime(0, 0).addSecs(n % 86400);
    case ds::FieldKind::DateTime:
        return QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(n);
    case ds::FieldKind::Nested:
        break;
    }
    return {};
}

struct Counts
{
    qint64 rows = 0;
    qint64 values = 0;
};

void fillRows(const ds::Dataset &d, ds::RowSet &set, int count, int masterPosition, int logRows,
              Counts &counts)
{
    (void)masterPosition;
    const ds::Schema &schema = d.schema();
    for (int i = 0; i < count; ++i) {
        auto row = ds::Row::create(schema);
        for (size_t f = 0; f < schema.fields.size(); ++f) {
            if (schema.fields[f].kind == ds::FieldKind::Nested) continue;
            row->values[f] = f == 0 ? QVariant(i + 1) : valueFor(schema.fields[f], int(counts.values));
            ++counts.values;
        }
        ++counts.rows;
        for (const ds::Dataset *detail : d.details()) {
            ds::RowSet *child = row->nestedRows(schema, detail->linkFieldIndex());
            fillRows(*detail, *child, rowsPerMaster(detail->name(), i, logRows), i, logRows, counts);
        }
        set.rows.push_back(std::move(row));
    }
}

Counts fill(TDM &dm, int installations, int logRows)
{
    Counts counts;
    dm.CDSet_Tarnovelle.rowSet()->rows.clear();
    fillRows(dm.CDSet_Tarnovelle, *dm.CDSet_Tarnovelle.rowSet(), installations, 0, logRows, counts);
    dm.CDSet_Tarnovelle.refresh();
    return counts;
}

void countRows(const ds::Dataset &d, const ds::RowSet *set, Counts &counts)
{
    if (!set) return;
    for (const auto &row : set->rows) {
        ++counts.rows;
        for (const QVariant &v : row->values)
            counts.values += v.isValid() ? 1 : 0;
        for (const ds::Dataset *detail : d.details())
            countRows(*detail, row->nestedRows(d.schema(), detail->linkFieldIndex()), counts);
    }
}

Counts addInstallations(TDM &dm, int installations, const QString &directory)
{
    static FactoryDefaults defaults(directory);
    dm.setFactoryDefaults(&defaults);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < installations; ++i)
        dm.AddDataSet(PanelModelLT560);
    std::printf("(AddDataSet x %d: %lld ms)\n", installations, timer.elapsed());
    Counts counts;
    countRows(dm.CDSet_Tarnovelle, dm.CDSet_Tarnovelle.rowSet(), counts);
    return counts;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void run(const char *title, int installations, int logRows, int repetitions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.cds"));
    TDM source;
    const Counts counts = logRows < 0 ? addInstallations(source, installations, dir.path())
                                      : fill(source, installations, logRows);
    std::vector<double> saves, loads;
    bool ok = true;
    for (int r = 0; r < repetitions && ok; ++r) {
        QElapsedTimer timer;
        timer.start();
        const CatalogueResult saved = CatalogueFile(source.CDSet_Tarnovelle).Save(path);
        saves.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!saved.ok()) {
            std::printf("save failed: %s\n", qPrintable(saved.error));
            ok = false;
            break;
        }
        TDM target;
        timer.restart();
        const CatalogueResult loaded = CatalogueFile(target.CDSet_Tarnovelle).Load(path);
        loads.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!loaded.ok() || target.CDSet_Tarnovelle.recordCount() != installations) {
            std::printf("load failed: %s\n", qPrintable(loaded.error));
            ok = false;
        }
    }
    if (!ok) return;
    std::printf("%s, %d installations: %lld rows, %lld values (not null), file %.1f MB\n", title,
                installations, counts.rows, counts.values, double(QFileInfo(path).size()) / 1e6);
    std::printf("  save  median %8.1f ms   min %8.1f ms   (%d runs)\n", median(saves),
                *std::min_element(saves.begin(), saves.end()), int(saves.size()));
    std::printf("  open  median %8.1f ms   min %8.1f ms   (%d runs)\n", median(loads),
                *std::min_element(loads.begin(), loads.end()), int(loads.size()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int installations = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 100;
    const int repetitions = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 5;
    run("New LT560 installations (AddDataSet)", installations, -1, repetitions);
    run("Every field filled", installations, 0, repetitions);
    run("Every field filled, 500 log events each", installations, 500, repetitions);
    return 0;
}
