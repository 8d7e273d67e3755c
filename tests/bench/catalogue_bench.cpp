// Opening and saving catalogues of 1, 10, 100 and 1,000 LT560 installations: milliseconds, and the
// memory an open catalogue holds per installation.
//
// Three catalogues: new LT560 installations as the data module makes them (AddDataSet); the same row
// counts filled straight into the row sets with every field holding a value (the largest file such a
// catalogue gives); and that again with an event log of 500 events in each installation.
//
// The memory of an open catalogue is taken in a fresh process of this program (--open FILE): its
// resident set and the heap in use before and after the load, divided by the installations. Save and
// open should grow linearly with the installations: the last columns give the time per installation.
//
//   bench_catalogue_bench [installations ...] [--runs N] [--new-only]
//   bench_catalogue_bench --usage        rows, value slots and texts of one new installation by dataset

#include "dataset/rows.h"
#include "store/capacities.h"
#include "store/catalogue.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace {

// Rows per master row of a new LT560 installation.
int rowsPerMaster(const QString &dataset, int masterPosition, int logRows)
{
    // Counts are for one master row, so they multiply along the nesting. A dataset that is not
    // listed gets no rows.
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
    // The only count that the caller chooses: run passes 0 or 500 through fill.
    if (dataset == QLatin1String("CDSet_Log")) return logRows;
    if (dataset == QLatin1String("CDSet_Scenary")) // the keypad valueSlots 57..60 and 117..120
        return (masterPosition >= 56 && masterPosition < 60) || masterPosition >= 116 ? 4 : 0;
    return counts.value(dataset, 0);
}

QVariant valueFor(const ds::FieldDef &def, int n)
{
    // `n` is the running number of the value, so neighbouring fields and rows differ and the file
    // does not consist of one repeated value.
    switch (def.kind) {
    case ds::FieldKind::Integer:
        return n % 200;
    case ds::FieldKind::Text:
    case ds::FieldKind::AnsiText: {
        // Letters outside ASCII are included on purpose of a realistic text. A field size above 0
        // cuts the text: with size 10 and n = 12345 "VALOR 1234" remains.
        const QString s = QStringLiteral("VALOR %1 ÑÁ").arg(n);
        return def.size > 0 ? s.left(def.size) : s;
    }
    case ds::FieldKind::Memo:
        return QStringLiteral("Calle Mayor %1, portal B, 28013 Madrid").arg(n);
    case ds::FieldKind::Boolean:
        return n % 2 == 0;
    case ds::FieldKind::Date:
        // Stays within 2024: the largest offset, 299 days, is 26 October.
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

// Totals over a whole catalogue, at every nesting level.
struct Counts
{
    qint64 rows = 0;
    qint64 values = 0;
};

// Builds `count` rows and, by recursion, all the detail rows below them. It writes straight into
// the row sets without going through the dataset's editing, which is why fill calls refresh
// afterwards.
void fillRows(const ds::Dataset &d, ds::RowSet &set, int count, int masterPosition, int logRows,
              Counts &counts)
{
    (void)masterPosition;
    const ds::Schema &schema = d.schema();
    for (int i = 0; i < count; ++i) {
        auto row = ds::Row::create(schema);
        for (size_t f = 0; f < schema.fields.size(); ++f) {
            // Nested fields hold row sets, not values; the details loop below fills them.
            if (schema.fields[f].kind == ds::FieldKind::Nested) continue;
            // The first field is numbered from 1 within its row set, so the rows of one master
            // stay distinct; the other fields take the running value number.
            row->values[f] = f == 0 ? QVariant(i + 1) : valueFor(schema.fields[f], int(counts.values));
            ++counts.values;
        }
        ++counts.rows;
        for (const ds::Dataset *detail : d.details()) {
            // The link field index is the place, in the master's schema, of the nested field that
            // holds this detail's rows.
            ds::RowSet *child = row->nestedRows(schema, detail->linkFieldIndex());
            // The row's position `i` goes to rowsPerMaster because CDSet_Scenary has rows only
            // under certain masters.
            fillRows(*detail, *child, rowsPerMaster(detail->name(), i, logRows), i, logRows, counts);
        }
        set.rows.push_back(std::move(row));
    }
}

Counts fill(TDM &dm, int installations, int logRows)
{
    Counts counts;
    // Whatever the data module held is dropped, so the counts describe the whole catalogue.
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
        // Only fields that hold a value count. Here nulls can occur, whereas fillRows gives each
        // field it counts a value.
        for (const ds::Value &v : row->values)
            counts.values += v.isValid() ? 1 : 0;
        for (const ds::Dataset *detail : d.details())
            countRows(*detail, row->nestedRows(d.schema(), detail->linkFieldIndex()), counts);
    }
}

// A deep copy of a row and everything below it (the values share their texts, as copies do).
std::shared_ptr<ds::Row> copyRow(const ds::Dataset &d, const ds::Row &from)
{
    auto row = ds::Row::create(d.schema());
    row->values = from.values;
    for (const ds::Dataset *detail : d.details()) {
        const ds::RowSet *source = from.nestedRows(d.schema(), detail->linkFieldIndex());
        ds::RowSet *target = row->nestedRows(d.schema(), detail->linkFieldIndex());
        // Child rows are copied too. Pushing the source's pointer would make two installations
        // share one row object, and the catalogue would hold less memory than its row count
        // suggests.
        for (const auto &child : source->rows)
            target->rows.push_back(copyRow(*detail, *child));
    }
    return row;
}

// `installations` new LT560 installations: a few made by AddDataSet, the rest copies of them with
// their own _ID (AddDataSet for a thousand would take minutes).
Counts addInstallations(TDM &dm, int installations, const QString &directory)
{
    // Built once, with the directory of the first call, and static so that the pointer given to
    // each data module stays valid after this function returns.
    static FactoryDefaults defaults(directory);
    dm.setFactoryDefaults(&defaults);
    // With 25 installations, ten are made and fifteen copied; index 24 copies row 24 % 10 = 4 and
    // gets _ID 25.
    const int made = std::min(installations, 10);
    for (int i = 0; i < made; ++i)
        dm.AddDataSet(PanelModelLT560);
    ds::Dataset &root = dm.CDSet_Tarnovelle;
    std::vector<std::shared_ptr<ds::Row>> &rows = root.rowSet()->rows;
    const int idField = root.fieldIndex(QStringLiteral("_ID"));
    for (int i = made; i < installations; ++i) {
        // The copy is finished before push_back, which may move the vector's storage. The source
        // index relies on the made rows being the first in the set, so the data module must start
        // empty.
        auto row = copyRow(root, *rows[size_t(i % made)]);
        row->values[size_t(idField)] = i + 1;
        rows.push_back(std::move(row));
    }
    // The copies went into the row set directly, so the dataset is refreshed before it is used
    // further.
    root.refresh();
    Counts counts;
    countRows(root, root.rowSet(), counts);
    return counts;
}

// Takes its own copy to sort. The list must not be empty; run calls it only after at least one
// successful pass. An even number of values gives the upper of the two middle ones: 1, 2, 3, 4
// gives 3.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Resident set and heap in use of this process, in bytes.
struct Memory
{
    double rss = 0;
    double heap = 0;
};

Memory memoryNow()
{
    Memory m;
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (statm.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> parts = statm.readAll().split(' ');
        // The second number of statm is the resident set in pages, hence the factor of the page
        // size. When the file cannot be read the value stays 0.
        if (parts.size() > 1) m.rss = parts[1].toDouble() * double(sysconf(_SC_PAGESIZE));
    }
    m.heap = double(mallinfo2().uordblks);
    return m;
}

// The child: opens the catalogue once and prints what it took ("rss heap" in bytes).
int measureOpen(const QString &path)
{
    TDM dm;
    // Taken after the data module is built, so that its own memory is not charged to the
    // catalogue.
    const Memory before = memoryNow();
    const CatalogueResult loaded = CatalogueFile(dm.CDSet_Tarnovelle).Load(path);
    if (!loaded.ok()) {
        // Errors go to stderr: openMemory reads stdout and expects just the two numbers there.
        std::fprintf(stderr, "load failed: %s\n", qPrintable(loaded.error));
        return 1;
    }
    // Taken while the data module still holds the loaded rows.
    const Memory after = memoryNow();
    std::printf("%.0f %.0f\n", after.rss - before.rss, after.heap - before.heap);
    return 0;
}

// Where the memory of one installation goes, by dataset: rows, value valueSlots, texts.
struct Usage
{
    // `valueSlots` counts every field place of a row, `nonNull` only those that hold a value; the
    // difference shows what empty fields cost.
    qint64 rows = 0, valueSlots = 0, nonNull = 0, texts = 0, textChars = 0, nestedSets = 0;
};

void usage(const ds::Dataset &d, const ds::RowSet *set, std::map<QString, Usage> &out)
{
    if (!set) return;
    // Totals are kept by dataset name, over all masters. The reference stays valid while the
    // recursion adds entries, because std::map does not move its elements.
    Usage &u = out[d.name()];
    for (const auto &row : set->rows) {
        ++u.rows;
        u.valueSlots += qint64(row->values.size());
        u.nestedSets += qint64(row->nested.size());
        for (const ds::Value &v : row->values) {
            if (!v.isValid()) continue;
            ++u.nonNull;
            if (v.typeId() == QMetaType::QString) {
                ++u.texts;
                u.textChars += v.text()->size();
            }
        }
        for (const ds::Dataset *detail : d.details())
            usage(*detail, row->nestedRows(d.schema(), detail->linkFieldIndex()), out);
    }
}

// One new installation, saved and opened again.
int printUsage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("usage.cds"));
    {
        // The source lives in its own block and is gone before the load. The figures are taken
        // from the opened file, so they describe an open catalogue and not one just built.
        TDM source;
        addInstallations(source, 1, dir.path());
        if (!CatalogueFile(source.CDSet_Tarnovelle).Save(path).ok()) return 1;
    }
    TDM dm;
    if (!CatalogueFile(dm.CDSet_Tarnovelle).Load(path).ok()) return 1;
    std::map<QString, Usage> out;
    usage(dm.CDSet_Tarnovelle, dm.CDSet_Tarnovelle.rowSet(), out);
    Usage all;
    std::printf("%-28s %7s %7s %7s %7s %9s\n", "dataset", "rows", "valueSlots", "values", "texts", "chars");
    // The map is ordered by name, so the datasets are listed alphabetically; the sums for the last
    // line are gathered on the way.
    for (const auto &[name, u] : out) {
        std::printf("%-28s %7lld %7lld %7lld %7lld %9lld\n", qPrintable(name), u.rows, u.valueSlots,
                    u.nonNull, u.texts, u.textChars);
        all.rows += u.rows;
        all.valueSlots += u.valueSlots;
        all.nonNull += u.nonNull;
        all.texts += u.texts;
        all.textChars += u.textChars;
        all.nestedSets += u.nestedSets;
    }
    std::printf("%-28s %7lld %7lld %7lld %7lld %9lld   nested row sets %lld\n", "all", all.rows,
                all.valueSlots, all.nonNull, all.texts, all.textChars, all.nestedSets);
    return 0;
}

// Runs this program again with --open and reads its answer. In this process, memory freed by
// earlier passes would be reused by the load and hide part of its cost.
Memory openMemory(const QString &path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open"), path});
    // Waits up to ten minutes. A child that cannot start, runs too long or reports an error gives
    // -1 for both values, which run turns into a failure.
    if (!child.waitForFinished(600000) || child.exitCode() != 0) return {-1, -1};
    const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() != 2) return {-1, -1};
    return {parts[0].toDouble(), parts[1].toDouble()};
}

// Measures one catalogue: saves it `runs` times to the same file, opens that file `runs` times,
// then has a child process measure the memory. A negative `logRows` selects installations made by
// AddDataSet; 0 or more selects filled rows with that many log rows each.
bool run(const char *title, int installations, int logRows, int runs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.cds"));
    std::vector<double> saves, loads;
    Counts counts;
    bool ok = true;
    {
        // The block releases the source before the opening passes, so two catalogues are not in
        // memory together.
        TDM source;
        counts = logRows < 0 ? addInstallations(source, installations, dir.path())
                             : fill(source, installations, logRows);
        for (int r = 0; r < runs && ok; ++r) {
            QElapsedTimer timer;
            timer.start();
            const CatalogueResult saved = CatalogueFile(source.CDSet_Tarnovelle).Save(path);
            // The time is taken before the result is checked, so only the save itself is measured.
            saves.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (!saved.ok()) {
                std::printf("save failed: %s\n", qPrintable(saved.error));
                ok = false;
            }
        }
    }
    for (int r = 0; r < runs && ok; ++r) {
        // A new data module for each pass, so every load starts from an empty one. Its
        // construction lies outside the timed part.
        TDM target;
        QElapsedTimer timer;
        timer.start();
        const CatalogueResult loaded = CatalogueFile(target.CDSet_Tarnovelle).Load(path);
        loads.push_back(double(timer.nsecsElapsed()) / 1e6);
        // A load that reports success but gives another number of installations also counts as
        // failed.
        if (!loaded.ok() || target.CDSet_Tarnovelle.recordCount() != installations) {
            std::printf("load failed: %s\n", qPrintable(loaded.error));
            ok = false;
        }
    }
    if (!ok) return false;
    const Memory memory = openMemory(path);
    const double n = installations;
    std::printf(
        "%-40s %5d  %9lld rows  %6.1f MB file  save %9.1f ms (%6.2f/inst.)  open %9.1f ms (%6.2f/inst.)"
        "  open: %7.3f MB resident, %7.3f MB heap per installation\n",
        title, installations, counts.rows, double(QFileInfo(path).size()) / 1e6, median(saves),
        median(saves) / n, median(loads), median(loads) / n, memory.rss / 1e6 / n, memory.heap / 1e6 / n);
    return memory.rss >= 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Line buffering makes each result appear as soon as it is ready, also when the output goes to
    // a pipe or file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The mode that openMemory starts. It comes before the size arguments are read and prints
    // nothing but the measurement.
    if (argc == 3 && std::strcmp(argv[1], "--open") == 0) return measureOpen(QString::fromLocal8Bit(argv[2]));
    if (argc == 2 && std::strcmp(argv[1], "--usage") == 0) return printUsage();
    std::vector<int> sizes;
    int runs = 3;
    bool newOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--new-only") == 0)
            newOnly = true;
        else
            sizes.push_back(std::max(1, std::atoi(argv[i])));
    }
    if (sizes.empty()) sizes = {1, 10, 100, 1000};
    std::printf("(median of %d runs; memory from a fresh process per catalogue)\n", runs);
    bool ok = true;
    for (int n : sizes)
        ok = run("New LT560 installations (AddDataSet)", n, -1, runs) && ok;
    if (newOnly) return ok ? 0 : 1;
    for (int n : sizes)
        ok = run("Every field filled", n, 0, runs) && ok;
    for (int n : sizes)
        ok = run("Every field filled, 500 log events each", n, 500, runs) && ok;
    return ok ? 0 : 1;
}
