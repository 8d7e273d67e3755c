// Operations shared by the grids of every page: spreading spare width over the columns, applying a
// value to every selected row, check-box cells, link records, and a few lookups.
//
// Multi-row operations work on the grid's selected rows (record ids) and leave the dataset on the
// record where they started; the views of the dataset are suspended meanwhile, so that the bound
// grids are reset once at the end and not after every row; a selected record deleted meanwhile is skipped,
// and so is a row whose cell the column marks disabled (GridColumn::cellEnabled).
//
//   MultiSelectComboBox  with at least one selected row: the current row joins the selection and
//                        the combo's text goes to every selected row; then posts and hides the combo
//   MultiSelectChekBox   with more than one selected row: the current row's Boolean goes to every
//                        selected row (not where the control field is false; those are still posted)
//   MultiSelectMessages  with more than one selected row: the current row's integer (a message number)
//                        goes to every selected row
//   MultiLookUpComboBox  the lookup's value into its field; with more than one selected row, into
//                        every selected row whose `_EnablePzX` is true; hides the lookup
#pragma once

#include "dataset/dataset.h"

#include <QString>

#include <vector>

class DBGrid;
class DBComboBox;
class DBLookupComboBox;

// Spare width of the grid spread evenly over the columns with a minimum width; never below it.
// Repeated calls start from the current widths. Nothing for no grid.
void FixDBGridColumnsWidth(DBGrid *grid);

// Whether a cell may be changed (the column's cellEnabled rule; true without one).
bool CellEnabled(const DBGrid &grid, int row, int column);

void MultiSelectComboBox(DBComboBox &combo, DBGrid &grid);
void MultiSelectChekBox(const QString &column, DBGrid &grid, const QString &fieldControl = {});
void MultiSelectMessages(const QString &field, DBGrid &grid);
void MultiLookUpComboBox(DBLookupComboBox &combo, DBGrid &grid);

// A click on a check-box cell of the current row: edit, invert, post, then the same value to the
// selected rows (MultiSelectChekBox). False, and nothing changed, when the cell is disabled.
bool ToggleCheckCell(DBGrid &grid, int column, const QString &fieldControl = {});

// Link records: for every selected row of the source grid that still exists, a link record with the
// source's `_ID` and `_Nome` unless the link dataset already holds that `_ID`; then the source's
// selection is cleared. Gives the number of links added.
int AddLinks(DBGrid &source, ds::Dataset &links);
// Deletes every selected link record that still exists and clears the selection. Gives the number
// deleted (0 when nothing was selected).
int RemoveLinks(DBGrid &linkGrid);

// The text of field `recName` of record number `zona`, read on a clone (the dataset does not move);
// empty when the dataset has fewer than `zona` records.
QString Get_Name_Table(ds::Dataset &dataset, const QString &recName, int zona);
// Index of the first column bound to the field; 0 when no column is.
int SearchIndexColumn(const DBGrid &grid, const QString &fieldName);

// Suspends the views of every dataset of a list for a scope (each sends one reset at the end).
class AllControlsDisabled
{
  public:
    explicit AllControlsDisabled(std::vector<ds::Dataset *> datasets) : m_datasets(std::move(datasets))
    {
        for (ds::Dataset *d : m_datasets)
            d->disableControls();
    }
    ~AllControlsDisabled()
    {
        for (auto it = m_datasets.rbegin(); it != m_datasets.rend(); ++it)
            (*it)->enableControls();
    }
    AllControlsDisabled(const AllControlsDisabled &) = delete;
    AllControlsDisabled &operator=(const AllControlsDisabled &) = delete;

  private:
    std::vector<ds::Dataset *> m_datasets;
};

// Suspends the views of a dataset for a scope.
class ControlsDisabled
{
  public:
    explicit ControlsDisabled(ds::Dataset *dataset) : m_dataset(dataset)
    {
        if (m_dataset) m_dataset->disableControls();
    }
    ~ControlsDisabled()
    {
        if (m_dataset) m_dataset->enableControls();
    }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

  private:
    ds::Dataset *m_dataset;
};
