/*
 * Keeps no state of its own: the name of the dataset's current index decides which way the next
 * call orders.
 */
#include "ui/grid/sortdataset.h"

#include "dataset/dataset.h"

bool SortClientDataSet(ds::Dataset &dataset, const QString &fieldName)
{
    const int index = dataset.fieldIndex(fieldName);
    if (index < 0) return false;
    const ds::FieldKind kind = dataset.fieldDef(index).kind;
    if (kind == ds::FieldKind::Nested || kind == ds::FieldKind::Memo) return false;

    const QString ascending = fieldName + QStringLiteral("__IdxA");
    // With "Name__IdxA" current the target is "Name__IdxD"; with any other index, or none, it is
    // "Name__IdxA".
    const bool descending = dataset.indexName() == ascending;
    const QString target = descending ? fieldName + QStringLiteral("__IdxD") : ascending;
    if (!dataset.hasIndex(target)) dataset.addIndex(target, fieldName, descending ? fieldName : QString());
    dataset.setIndexName(target);
    return true;
}
