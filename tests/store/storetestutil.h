// Small helpers shared by the store's tests.
#pragma once

#include <QString>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

#include <QVariant>

inline void PrintTo(const QVariant &value, std::ostream *os)
{
    if (!value.isValid())
        *os << "null";
    else
        *os << value.typeName() << " \"" << value.toString().toStdString() << '"';
}

#include "dataset/rows.h"
#include "store/datamodule.h"

#include <functional>
#include <map>

// A field of a hand-made test dataset.
inline ds::FieldDef field(const QString &name, ds::FieldKind kind, int size = 0)
{
    ds::FieldDef f;
    f.name = name;
    f.kind = kind;
    f.size = size;
    return f;
}

// Rows stored in the whole tree of the data module (every installation), per dataset name.
inline std::map<QString, int> StoredRowsPerTable(const TDM &dm)
{
    std::map<QString, const ds::Schema *> schemas;
    for (ds::Dataset *d : dm.dataSets())
        schemas[d->name()] = &d->schema();
    std::map<QString, int> counts;
    for (ds::Dataset *d : dm.dataSets())
        counts[d->name()] = 0;
    const std::function<void(const ds::Schema &, const ds::RowSet &)> walk = [&](const ds::Schema &schema,
                                                                                 const ds::RowSet &rows) {
        for (const auto &row : rows.rows) {
            ++counts[schema.name];
            for (size_t f = 0; f < schema.fields.size(); ++f) {
                if (schema.fields[f].kind == ds::FieldKind::Nested)
                    walk(*schemas.at(schema.fields[f].nestedDataset), *row->nestedRows(schema, int(f)));
            }
        }
    };
    walk(dm.CDSet_Tarnovelle.schema(), *dm.CDSet_Tarnovelle.rowSet());
    return counts;
}

inline int StoredRowsInTree(const TDM &dm)
{
    int total = 0;
    for (const auto &[name, count] : StoredRowsPerTable(dm))
        total += count;
    return total;
}

#include "platform/localeinfo.h"
#include "store/capacities.h"
#include "store/factorydefaults.h"
#include "store/storehooks.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Store hooks that record what the rules tell the windows.
struct RecordingHooks : StoreHooks
{
    bool busy = false;
    QStringList warnings;
    int invalidations = 0;
    bool transferBusy() const override { return busy; }
    void warn(const QString &text) override { warnings << text; }
    void invalidateMessages() override { ++invalidations; }
};

// A data module made the program's DM for the test, with a factory defaults file of its own in a
// temporary folder; the capacities are the defaults before and after. `hooks` outlives the module;
// the tests that watch the rules hand it over.
class DataModuleTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ResetCapacities();
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<FactoryDefaults>(dir.path());
        dm.setFactoryDefaults(defaults.get());
        DM = &dm;
    }
    void TearDown() override
    {
        DM = nullptr;
        ResetCapacities();
    }

    QTemporaryDir dir;
    std::unique_ptr<FactoryDefaults> defaults;
    RecordingHooks hooks;
    TDM dm;
};

// The same with the separators ":" and "/" in force whatever the machine's locale, and the machine's
// own put back afterwards.
class PanelSeparatorsTest : public DataModuleTest
{
  protected:
    void SetUp() override
    {
        m_time = GetTimeSeparator();
        m_date = GetDateSeparator();
        OverrideLocaleSeparators(QStringLiteral(":"), QStringLiteral("/"));
        DataModuleTest::SetUp();
    }
    void TearDown() override
    {
        DataModuleTest::TearDown();
        OverrideLocaleSeparators(m_time, m_date);
    }

  private:
    QString m_time, m_date;
};
