// Ordering a dataset by one field through named indexes, as a click on a grid's column title does:
// the first call for a field orders it ascending (index "<field>__IdxA"), the next descending
// ("<field>__IdxD"), and so on. Each index is made once and kept.
//
//   SortClientDataSet(dm.CDSet_Log, grid->fieldNameOf(column));
#pragma once

#include <QString>

namespace ds {
class Dataset;
}

// True when the dataset is now ordered by an index on the field; false, and nothing changed, for a
// name that no field has or a field that cannot be ordered (a nested table or a memo).
bool SortClientDataSet(ds::Dataset &dataset, const QString &fieldName);
