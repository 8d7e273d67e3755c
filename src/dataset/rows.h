#pragma once
// Row storage behind the dataset cursors. The catalogue file reads and fills the tree through these
// types directly (bulk load and save); everything else goes through ds::Dataset.

#include "dataset/dataset.h"
#include "dataset/value.h"

#include <QHash>
#include <QVariant>

#include <memory>
#include <vector>

namespace ds {

struct Schema
{
    QString name;
    std::vector<FieldDef> fields;
    std::vector<Field::ChangeHandler> onChange; // one slot per field
    std::vector<int> nestedSlot;                // per field: its slot in Row::nested, or -1
    int nestedCount = 0;
    QHash<QString, int> byLowerName;

    Schema(const QString &datasetName, std::vector<FieldDef> fieldDefs);
    int indexOf(const QString &fieldName) const; // case-insensitive like the class library, -1 when absent
};

struct RowSet
{
    std::vector<std::shared_ptr<Row>> rows; // storage order = insertion order
    std::vector<Dataset *> viewers;         // cursors currently showing these rows

    void addViewer(Dataset *d);
    void removeViewer(Dataset *d);
};

struct Row
{
    RecordId id;
    std::vector<Value> values; // one per field (null for a nested-table field)
    std::vector<std::shared_ptr<RowSet>> nested;

    // A new row with every value null and empty nested row sets.
    static std::shared_ptr<Row> create(const Schema &schema);
    RowSet *nestedRows(const Schema &schema, int fieldIndex) const;
};

// Value conversion and comparison by field kind, shared with the catalogue file.
QVariant convertToKind(const FieldDef &def, const QVariant &value); // raises DatasetError
int compareValues(FieldKind kind, const QVariant &a, const QVariant &b, bool caseInsensitive = false);
// The same over two stored values (integers and texts compared in place).
int compareStored(FieldKind kind, const Value &a, const Value &b, bool caseInsensitive = false);

} // namespace ds
