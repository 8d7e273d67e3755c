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
