// Posting a pending edit of a dataset, the row numbering some grids keep, and how a refused write
// reaches the user; shared by every editor, grid and page.
#pragma once

#include "dataset/dataset.h"

class QWidget;

// Posts the dataset when it is being edited or inserted. A dataset whose rows a grid numbers gets
// `_ID` := its record number first. Errors of the dataset are shown to the user and the edit is
// cancelled; the result is false then.
bool PostWhenEditing(ds::Dataset *dataset);
bool PostWhenEditing(ds::Dataset &dataset);

// Row numbering: grids that number their rows register their dataset; a post through
// PostWhenEditing then sets `_ID` to the record number first. Registrations are counted.
void SetRowNumbering(ds::Dataset *dataset, bool on);
bool RowNumbering(const ds::Dataset *dataset);

// Shows a refused write (range, conversion) to the user; used by every editor and grid.
void ShowDatasetError(QWidget *parent, const ds::DatasetError &error);
