/*
 * Copies one value into many selected records, toggles check cells, spreads column widths, and
 * adds or deletes link records. The spreading functions take their value before the dataset moves,
 * suspend its views, and pass a callback to ForSelectedRows. That helper makes each eligible
 * record current and hands the callback one shared RowWriter, which posts the row or cancels it
 * and keeps the first error. ToggleCheckCell posts its own row first, because MultiSelectChekBox
 * then reads the value back from the dataset. AddLinks and RemoveLinks walk the selected ids
 * themselves, without RowWriter.
 */
#include "ui/grid/gridops.h"

#include "ui/dataaware/editors.h"
#include "ui/grid/grid.h"

#include <optional>

namespace {

// Runs one row's write; a refused value cancels that row's edit and is reported once at the end.
class RowWriter
{
  public:
    explicit RowWriter(ds::Dataset *d) : m_dataset(d) {}
    // Reports when the writer goes out of scope, so a loop over twenty rows with three refusals
    // shows one message, for the first of them.
    ~RowWriter()
    {
        if (m_error) ShowDatasetError(nullptr, *m_error);
    }
    // f puts the dataset into edit mode and sets fields; the post belongs here, so callers must
    // not post themselves. A DatasetError from f or from the post drops that row's changes and
    // lets the caller carry on with the next row.
    template <typename F> void run(F f)
    {
        try {
            f();
            if (m_dataset->state() == ds::DatasetState::Edit ||
                m_dataset->state() == ds::DatasetState::Insert) {
                // In a row-numbered dataset `_ID` follows the record's position, so it is set
                // again before the post: the third record is stored with `_ID` 3.
                if (RowNumbering(m_dataset)) {
                    if (ds::Field *id = m_dataset->findField(QStringLiteral("_ID")))
                        id->setInteger(m_dataset->recNo());
                }
                m_dataset->post();
            }
        } catch (const ds::DatasetError &e) {
            m_dataset->cancel();
            if (!m_error) m_error = e;
        }
    }

  private:
    ds::Dataset *m_dataset;
    std::optional<ds::DatasetError> m_error;
};

// A negative column means the field has no column in the grid, and a negative row that the model
// does not show the record. Neither has a cell rule to ask, so the write is allowed.
bool rowAllowed(const DBGrid &grid, int column, ds::RecordId id)
{
    if (column < 0) return true;
    const int row = grid.tableModel()->rowOf(id);
    return row < 0 || CellEnabled(grid, row, column);
}

// Visits every selected row that still exists and whose cell in `column` is enabled, with the row
// made current and one writer for all of them; then goes back to the row that was current.
template <typename F> void ForSelectedRows(DBGrid &grid, ds::Dataset *d, int column, F visit)
{
    const ds::RecordId here = d->bookmark();
    {
        // The inner block ends the writer before the dataset goes back, so an error is shown while
        // the last visited row is still current.
        RowWriter writer(d);
        // Record ids are walked, not row numbers, since a post can change a record's place in the
        // order.
        const std::vector<ds::RecordId> rows = grid.selectedRows();
        for (ds::RecordId id : rows) {
            if (!d->bookmarkValid(id) || !rowAllowed(grid, column, id)) continue;
            d->gotoBookmark(id);
            visit(writer);
        }
    }
    if (d->bookmarkValid(here)) d->gotoBookmark(here);
}

} // namespace

// With a viewport of 500 and widths 100, 150 and 200, the first having minWidth 0, the spare 50 is
// split over two columns, giving 175 and 225. With a viewport of 400 the share is -25, giving 125
// and 175 unless minWidth holds them wider. What a column cannot give up is not passed on to the
// others, so the sum may stay wider than the viewport.
void FixDBGridColumnsWidth(DBGrid *grid)
{
    if (!grid || grid->columnDefCount() == 0) return;
    // Updates may be off because a parent switched them off (a page control changing pages); then
    // they are left alone, so that the parent can switch them on again.
    const bool suspend = grid->updatesEnabled();
    if (suspend) grid->setUpdatesEnabled(false);
    int sum = 0;
    int widenable = 0;
    for (int i = 0; i < grid->columnDefCount(); ++i) {
        const GridColumn &c = grid->columnDef(i);
        if (c.fieldName.isEmpty()) continue;
        sum += c.width;
        if (c.minWidth != 0) ++widenable;
    }
    // Qt draws the column lines inside the columns and the row indicator outside the viewport, so
    // the width to fill is the viewport's.
    int spare = grid->viewport()->width() - sum;
    // The remainder stays undistributed: a spare of 51 over two columns gives 25 each and leaves
    // one pixel. With no column to widen, the undivided value is never used, because the second
    // loop skips them all.
    if (widenable > 0) spare /= widenable; // truncated toward zero
    for (int i = 0; i < grid->columnDefCount(); ++i) {
        const GridColumn &c = grid->columnDef(i);
        if (c.fieldName.isEmpty() || c.minWidth == 0) continue;
        grid->setColumnWidth(i, std::max(c.width + spare, c.minWidth));
    }
    if (suspend) grid->setUpdatesEnabled(true);
}

bool CellEnabled(const DBGrid &grid, int row, int column)
{
    if (column < 0 || column >= grid.columnDefCount()) return true;
    const GridColumn &c = grid.columnDef(column);
    if (!c.cellEnabled) return true;
    return c.cellEnabled(GridRow(grid.tableModel(), row));
}

void MultiSelectComboBox(DBComboBox &combo, DBGrid &grid)
{
    ds::Dataset *d = combo.dataSet();
    ds::Field *f = combo.field();
    if (!d || !f || !d->active()) {
        combo.hide();
        return;
    }
    // Text and name are copied now because the field reads the current record, which changes as
    // the rows are visited.
    const QString text = f->asString();
    const QString fieldName = f->name();
    if (grid.selectedCount() >= 1 && grid.dataSet() == d) {
        // One reset of the bound views at the end instead of a rebuild after every row's post.
        ControlsDisabled off(d);
        PostWhenEditing(d);
        grid.selectCurrentRow();
        ForSelectedRows(grid, d, grid.columnOfField(fieldName), [&](RowWriter &writer) {
            writer.run([&] {
                d->edit();
                d->fieldByName(fieldName).setString(text);
            });
        });
    }
    PostWhenEditing(d);
    combo.hide();
}

void MultiSelectChekBox(const QString &column, DBGrid &grid, const QString &fieldControl)
{
    ds::Dataset *d = grid.dataSet();
    if (!d || !d->active() || !d->findField(column)) return;
    // Read before the loop moves the dataset; from here on the current row is the source for the
    // others.
    const bool value = d->fieldByName(column).asBoolean();
    if (grid.selectedCount() <= 1) return;
    grid.selectCurrentRow();
    const int col = grid.columnOfField(column);
    ControlsDisabled off(d);
    PostWhenEditing(d);
    ForSelectedRows(grid, d, col, [&](RowWriter &writer) {
        writer.run([&] {
            d->edit();
            const bool allowed = fieldControl.isEmpty() || d->fieldByName(fieldControl).asBoolean();
            if (allowed) d->fieldByName(column).setBoolean(value);
        });
    });
}

void MultiSelectMessages(const QString &field, DBGrid &grid)
{
    ds::Dataset *d = grid.dataSet();
    if (!d || !d->active() || !d->findField(field)) return;
    const int value = d->fieldByName(field).asInteger();
    // Null is remembered apart from the number, since an int cannot carry it; a null message is
    // then spread by clearing the field and not by writing a number.
    const bool isNull = d->fieldByName(field).isNull();
    if (grid.selectedCount() <= 1) return;
    grid.selectCurrentRow();
    const int col = grid.columnOfField(field);
    ControlsDisabled off(d);
    PostWhenEditing(d);
    ForSelectedRows(grid, d, col, [&](RowWriter &writer) {
        writer.run([&] {
            d->edit();
            if (isNull)
                d->fieldByName(field).clear();
            else
                d->fieldByName(field).setInteger(value);
        });
    });
}

// The current record is written first, whatever its `_EnablePzX` says, with a writer of its own,
// so its error is reported separately from those of the selected rows.
void MultiLookUpComboBox(DBLookupComboBox &combo, DBGrid &grid)
{
    ds::Dataset *d = combo.dataSet();
    ds::Field *f = combo.field();
    if (!d || !f || !d->active()) {
        combo.hide();
        return;
    }
    const QString fieldName = f->name();
    const QVariant value = combo.keyValue();
    ControlsDisabled off(d);
    {
        RowWriter writer(d);
        writer.run([&] {
            d->edit();
            d->fieldByName(fieldName).setValue(value);
        });
    }
    if (grid.selectedCount() > 1 && grid.dataSet() == d) {
        ds::Field *enable = d->findField(QStringLiteral("_EnablePzX"));
        ForSelectedRows(grid, d, grid.columnOfField(fieldName), [&](RowWriter &writer) {
            // The field is read after the move, so it answers for the visited row. Testing it
            // before run keeps a refused row out of edit mode and unposted. Without an
            // `_EnablePzX` field no selected row is written here.
            if (!enable || !enable->asBoolean()) return;
            writer.run([&] {
                d->edit();
                d->fieldByName(fieldName).setValue(value);
            });
        });
    }
    combo.hide();
}

bool ToggleCheckCell(DBGrid &grid, int column, const QString &fieldControl)
{
    ds::Dataset *d = grid.dataSet();
    if (!d || !d->active() || column < 0 || column >= grid.columnDefCount()) return false;
    const int row = grid.currentRow();
    if (row < 0 || !CellEnabled(grid, row, column)) return false;
    const QString name = grid.fieldNameOf(column);
    ds::Field *f = d->findField(name);
    if (!f) return false;
    try {
        d->edit();
        // Only the clicked row is inverted; the others receive its result. If it goes from false
        // to true, selected rows that were already true stay true.
        f->setBoolean(!f->asBoolean());
    } catch (const ds::DatasetError &e) {
        d->cancel();
        ShowDatasetError(&grid, e);
        return false;
    }
    // A value that could not be posted must not be spread, so a failed post stops here.
    if (!PostWhenEditing(d)) return false;
    MultiSelectChekBox(name, grid, fieldControl);
    return true;
}

int AddLinks(DBGrid &source, ds::Dataset &links)
{
    ds::Dataset *sd = source.dataSet();
    if (!sd || !sd->active() || !links.active()) return 0;
    int added = 0;
    const std::vector<ds::RecordId> rows = source.selectedRows();
    for (ds::RecordId id : rows) {
        if (!sd->bookmarkValid(id)) continue;
        sd->gotoBookmark(id);
        const int sid = sd->fieldByName(QStringLiteral("_ID")).asInteger();
        const QString name = sd->fieldByName(QStringLiteral("_Nome")).asString();
        // The range narrows the links to this `_ID`, which makes isEmpty the duplicate test. Two
        // source rows with the same `_ID` therefore give one link, as the second finds the first
        // one's record.
        links.setRange(sid, sid);
        if (links.isEmpty()) {
            try {
                links.append();
                // append may leave the dataset outside Insert; then nothing is written or counted.
                if (links.state() == ds::DatasetState::Insert) {
                    links.fieldByName(QStringLiteral("_ID")).setInteger(sid);
                    links.fieldByName(QStringLiteral("_Nome")).setString(name);
                    links.post();
                    ++added;
                }
            } catch (const ds::DatasetError &e) {
                links.cancel();
                ShowDatasetError(&source, e);
            }
        }
        // Lifted on every pass, also after a refused post, so the links are not left narrowed to
        // one `_ID`.
        links.cancelRange();
    }
    source.clearSelectedRows();
    return added;
}

int RemoveLinks(DBGrid &linkGrid)
{
    ds::Dataset *d = linkGrid.dataSet();
    if (!d || !d->active() || linkGrid.selectedCount() == 0) return 0;
    int removed = 0;
    // The ids are held in a local list, so the loop does not depend on how the selection changes
    // while records are deleted.
    const std::vector<ds::RecordId> rows = linkGrid.selectedRows();
    for (ds::RecordId id : rows) {
        if (!d->bookmarkValid(id)) continue;
        d->gotoBookmark(id);
        d->remove();
        ++removed;
    }
    linkGrid.clearSelectedRows();
    return removed;
}

QString Get_Name_Table(ds::Dataset &dataset, const QString &recName, int zona)
{
    if (!dataset.active() || zona < 1) return QString();
    std::unique_ptr<ds::Dataset> c = dataset.clone(true);
    if (c->isEmpty() || c->recordCount() < zona) return QString();
    ds::Field *f = c->findField(recName);
    if (!f) return QString();
    // Record numbers start at 1, hence the check on `zona` above. The field belongs to the clone
    // and gives the text of whichever record the clone stands on, so the move must precede the
    // read.
    c->setRecNo(zona);
    return f->asString();
}

int SearchIndexColumn(const DBGrid &grid, const QString &fieldName)
{
    const int c = grid.columnOfField(fieldName);
    // A result of 0 can mean the first column or no column; code that must tell them apart needs
    // columnOfField, whose negative result is kept by the multi-row functions above.
    return c < 0 ? 0 : c;
}
