/*
 * Presents a dataset to Qt views as a table, using a snapshot of record ids and a private clone
 * that reads rows without moving the dataset's cursor. Dataset events reach onEvent, which
 * compares the snapshot with the dataset and then either repaints or resets. Reads pass through
 * withRow, which positions the clone, or uses the dataset itself for a row being inserted. Writes
 * go the other way: setData moves the dataset to the row, edits and posts. m_ids, m_pending and
 * m_clone have to describe the same state, so rebuildIds replaces them together.
 */
#include "ui/grid/gridmodel.h"

#include "ui/dataaware/editors.h"

#include <QTimer>

DatasetTableModel::DatasetTableModel(QObject *parent) : QAbstractTableModel(parent) {}

DatasetTableModel::~DatasetTableModel()
{
    *m_alive = false;
    // The flag is cleared first, so a callback that still arrives returns before it touches the
    // model.
    unsubscribe();
}

void DatasetTableModel::setDataSource(ds::DataSource *source)
{
    unsubscribe();
    m_source = source;
    subscribe();
    fullReset();
}

void DatasetTableModel::subscribe()
{
    ds::Dataset *d = dataSet();
    if (!d) return;
    // The dataset is remembered because the source may point to another one by the time
    // unsubscribe runs; the token belongs to this one.
    m_subscribed = d;
    std::weak_ptr<bool> alive = m_alive;
    m_token = d->subscribe([this, alive](const ds::DatasetEvent &event) {
        const auto guard = alive.lock();
        if (guard && *guard) onEvent(event);
    });
}

void DatasetTableModel::unsubscribe()
{
    if (m_subscribed) m_subscribed->unsubscribe(m_token);
    m_subscribed = nullptr;
    m_token = 0;
}

// The rows stay as they are, but a Qt reset makes views drop their current cell, so the current
// row is announced again afterwards.
void DatasetTableModel::setColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
    Q_EMIT currentRowChanged(currentRow());
}

// An index out of range is ignored. A column with a dynamicTitle goes on showing that one, since
// headerData prefers it.
void DatasetTableModel::setColumnTitle(int index, const QString &title)
{
    if (index < 0 || index >= int(m_columns.size())) return;
    m_columns[size_t(index)].title = title;
    Q_EMIT headerDataChanged(Qt::Horizontal, index, index);
}

// The signal makes the views ask headerData again, which calls the dynamicTitle functions afresh.
void DatasetTableModel::refreshTitles()
{
    if (!m_columns.empty()) Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

void DatasetTableModel::setShowCodes(bool on)
{
    if (m_showCodes == on) return;
    m_showCodes = on;
    if (!m_ids.empty() && !m_columns.empty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_ids.size()) - 1, int(m_columns.size()) - 1));
}

// ---------------------------------------------------------------------------------------------
// Snapshot of the rows

std::vector<ds::RecordId> DatasetTableModel::collectIds(int *pending) const
{
    std::vector<ds::RecordId> ids;
    *pending = -1;
    ds::Dataset *d = dataSet();
    if (!d || !d->active() || !m_clone) return ids;
    ds::Dataset &c = *m_clone;
    for (c.first(); !c.eof(); c.next())
        ids.push_back(c.bookmark());
    // The record being inserted is not in the clone, so NoRecord stands for it at the dataset's
    // position. With 5 rows and recNo 3 it goes in at index 2 and the later rows move down by one;
    // recNo 0 is clamped to index 0.
    if (d->state() == ds::DatasetState::Insert) {
        const int pos = std::clamp(d->recNo() - 1, 0, int(ids.size()));
        ids.insert(ids.begin() + pos, ds::NoRecord);
        *pending = pos;
    }
    return ids;
}

void DatasetTableModel::rebuildIds()
{
    ds::Dataset *d = dataSet();
    // A clone of the current order, range and filter; the old one may still be referenced by a
    // notification that is running, so it is released later. Closed at once, it no longer follows
    // its master: many resets in one step (a new installation) would otherwise leave hundreds of
    // retired clones that every move of the master drags along.
    if (m_clone) {
        m_clone->close();
        m_retired.push_back(std::move(m_clone));
    }
    if (!m_retired.empty()) {
        std::weak_ptr<bool> alive = m_alive;
        // A zero timer fires once control is back in the event loop, when the running notification
        // has ended. Several resets may queue several timers; the first clears the whole list and
        // the others find it empty.
        QTimer::singleShot(0, this, [this, alive] {
            if (const auto g = alive.lock(); g && *g) m_retired.clear();
        });
    }
    // With the dataset closed m_clone stays null after the move above, and collectIds then returns
    // no rows.
    if (d && d->active()) m_clone = d->clone(true);
    m_ids = collectIds(&m_pending);
}

void DatasetTableModel::fullReset()
{
    // The ids may change only between begin and end, so that views never see a row count they were
    // not told about. The current row is emitted last because the reset has cleared it in the
    // views.
    beginResetModel();
    rebuildIds();
    endResetModel();
    refreshTitles();
    Q_EMIT currentRowChanged(currentRow());
}

void DatasetTableModel::rebuild()
{
    fullReset();
}

void DatasetTableModel::softReset()
{
    // A reset that leaves the same rows in the same order (the views were only suspended) repaints
    // instead of resetting the Qt model, so that an open cell editor and the current cell survive.
    const std::vector<ds::RecordId> before = m_ids;
    const int pendingBefore = m_pending;
    rebuildIds();
    if (m_ids != before || m_pending != pendingBefore) {
        // The old snapshot is put back so that the model still matches what the views know when
        // fullReset calls beginResetModel. fullReset then builds the new one again inside the
        // reset.
        m_ids = before;
        m_pending = pendingBefore;
        fullReset();
        return;
    }
    // The same ids can still carry changed values, so every cell is repainted, and the row header
    // too because its mark depends on the dataset state.
    if (!m_ids.empty() && !m_columns.empty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_ids.size()) - 1, int(m_columns.size()) - 1));
    if (!m_ids.empty()) Q_EMIT headerDataChanged(Qt::Vertical, 0, int(m_ids.size()) - 1);
    refreshTitles();
    Q_EMIT currentRowChanged(currentRow());
}

// A cheap test of the row count and the current position; the other ids are not compared. It runs
// on every scroll, where a full walk would be costly.
bool DatasetTableModel::snapshotMatches() const
{
    ds::Dataset *d = dataSet();
    if (!d || !d->active()) return m_ids.empty();
    const bool inserting = d->state() == ds::DatasetState::Insert;
    if (int(m_ids.size()) != d->recordCount() + (inserting ? 1 : 0)) return false;
    // The inserted row is already counted in m_ids, so the upper bound is size - 1, the same limit
    // collectIds used before adding it: 5 records make 6 ids and positions 0 to 5.
    if (inserting) return m_pending == std::clamp(d->recNo() - 1, 0, int(m_ids.size()) - 1);
    // The insert has ended but the snapshot still holds its row.
    if (m_pending >= 0) return false;
    const int r = d->recNo() - 1;
    if (r < 0) return m_ids.empty();
    return r < int(m_ids.size()) && m_ids[size_t(r)] == d->bookmark();
}

void DatasetTableModel::rowChanged(int row)
{
    // A row of -1 is ignored, so callers can pass currentRow() unchecked.
    if (row < 0 || row >= int(m_ids.size()) || m_columns.empty()) return;
    Q_EMIT dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

void DatasetTableModel::onEvent(const ds::DatasetEvent &event)
{
    switch (event.kind) {
    case ds::DatasetEventKind::Reset:
        softReset();
        break;
    case ds::DatasetEventKind::Scrolled: {
        // Ranges and filters move the cursor without a reset: check the rows we show.
        if (!snapshotMatches()) {
            fullReset();
            break;
        }
        Q_EMIT currentRowChanged(currentRow());
        break;
    }
    case ds::DatasetEventKind::FieldChanged:
        rowChanged(currentRow());
        break;
    case ds::DatasetEventKind::StateChanged:
        // Starting or ending an insert changes the number of rows and needs a reset. An edit of
        // the current record keeps the rows, so repainting one is enough.
        if (!snapshotMatches())
            fullReset();
        else
            rowChanged(currentRow());
        Q_EMIT datasetStateChanged();
        break;
    case ds::DatasetEventKind::RowPosted: {
        // A post may have changed the order (a new `_ID`) or added the row.
        // The post marked every cursor over the rows stale, the clone too; refreshing it here would
        // reset every other view of the dataset once more.
        int pending = -1;
        // The ids are collected into temporaries, so m_ids stays valid for the views until
        // fullReset replaces it.
        if (!m_clone || collectIds(&pending) != m_ids || pending != m_pending)
            fullReset();
        else
            rowChanged(currentRow());
        break;
    }
    }
}

// ---------------------------------------------------------------------------------------------
// Rows

int DatasetTableModel::rowCount(const QModelIndex &parent) const
{
    // Qt also asks for the children of a cell; a flat table has to answer 0 for a valid parent.
    return parent.isValid() ? 0 : int(m_ids.size());
}

int DatasetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// NoRecord comes back for a row out of range and for the row being inserted alike.
ds::RecordId DatasetTableModel::recordId(int row) const
{
    return row >= 0 && row < int(m_ids.size()) ? m_ids[size_t(row)] : ds::NoRecord;
}

int DatasetTableModel::rowOf(ds::RecordId id) const
{
    // The row being inserted also carries NoRecord and is not to be found by id; m_pending locates
    // it.
    if (id == ds::NoRecord) return -1;
    for (size_t i = 0; i < m_ids.size(); ++i)
        if (m_ids[i] == id) return int(i);
    return -1;
}

// Gives -1 when the dataset is closed, there are no rows, or the current record is not in the
// snapshot. During an insert the answer is m_pending, itself -1 if the snapshot was taken before
// the insert began.
int DatasetTableModel::currentRow() const
{
    ds::Dataset *d = dataSet();
    if (!d || !d->active() || m_ids.empty()) return -1;
    if (d->state() == ds::DatasetState::Insert) return m_pending;
    const int r = rowOf(d->bookmark());
    return r;
}

// Runs f on a dataset standing on the given row and returns its result, or the fallback when the
// row cannot be reached. f must take what it needs at once, because the next call moves the shared
// clone.
template <typename F>
auto DatasetTableModel::withRow(int row, F f, decltype(f(std::declval<ds::Dataset &>())) fallback) const
{
    ds::Dataset *d = dataSet();
    if (!d || !d->active() || row < 0 || row >= int(m_ids.size())) return fallback;
    // The clone has no record for this row, so its values come from the dataset's own insert
    // buffer.
    if (row == m_pending) return d->state() == ds::DatasetState::Insert ? f(*d) : fallback;
    if (!m_clone) return fallback;
    const ds::RecordId id = m_ids[size_t(row)];
    ds::Dataset &c = *m_clone;
    // Rows below the inserted one are one further down here than in the clone. With m_pending 2,
    // row 1 is record 2, while row 4 is record 5 - 1 = 4.
    const int cloneRecNo = row + 1 - (m_pending >= 0 && row > m_pending ? 1 : 0);
    if (c.recNo() != cloneRecNo) c.setRecNo(cloneRecNo);
    // The id decides, not the number: if the clone's order no longer fits the snapshot the record
    // is looked up, and if it is gone the fallback is returned.
    if (c.bookmark() != id && !c.gotoBookmark(id)) return fallback;
    return f(c);
}

QVariant DatasetTableModel::value(int row, const QString &fieldName) const
{
    return withRow(
        row,
        [&](ds::Dataset &c) -> QVariant {
            ds::Field *f = c.findField(fieldName);
            return f ? f->value() : QVariant();
        },
        QVariant());
}

QString DatasetTableModel::text(int row, const QString &fieldName) const
{
    return withRow(
        row,
        [&](ds::Dataset &c) -> QString {
            ds::Field *f = c.findField(fieldName);
            return f ? f->asString() : QString();
        },
        QString());
}

QVariant DatasetTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= int(m_columns.size())) return {};
    const GridColumn &col = m_columns[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole: {
        const QString t = text(index.row(), col.fieldName);
        // The mask keeps the length, so "abc" shows as "***". EditRole returns the plain text,
        // because an editor filled with asterisks would write them back through setData.
        if (col.secret && !m_showCodes && !t.isEmpty()) return QString(t.size(), QLatin1Char('*'));
        return t;
    }
    case Qt::EditRole:
        return text(index.row(), col.fieldName);
    case ValueRole:
        return value(index.row(), col.fieldName);
    case RecordIdRole:
        return QVariant::fromValue<qulonglong>(recordId(index.row()));
    default:
        return {};
    }
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Alignment is answered before the display-only test below, which returns nothing for other
    // roles.
    if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal && section >= 0 &&
        section < int(m_columns.size()))
        return QVariant::fromValue(m_columns[size_t(section)].alignment | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= int(m_columns.size())) return {};
        const GridColumn &col = m_columns[size_t(section)];
        return col.dynamicTitle ? col.dynamicTitle() : col.title;
    }
    // Row indicator: the current record, and whether it is being edited or inserted.
    if (section != currentRow()) return QString();
    ds::Dataset *d = dataSet();
    if (d && d->state() == ds::DatasetState::Insert) return QStringLiteral("*");
    if (d && d->state() == ds::DatasetState::Edit) return QStringLiteral("I");
    return QString(QChar(0x25B6));
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn &col = m_columns[size_t(index.column())];
    // Only Text columns can open an editor. The rowEditable test comes last, so it is called only
    // when the fixed conditions hold; a column without one allows every row.
    if (!m_readOnly && m_cellEditing && !col.readOnly && col.kind == GridColumnKind::Text &&
        (!col.rowEditable || col.rowEditable(GridRow(this, index.row()))))
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetTableModel::moveTo(int row)
{
    ds::Dataset *d = dataSet();
    if (!d || !d->active() || row < 0 || row >= int(m_ids.size())) return false;
    // The inserted row has no id to go to; the dataset is already on it as long as the insert
    // lasts.
    if (row == m_pending) return d->state() == ds::DatasetState::Insert;
    // The id is taken before checkBrowseMode, whose events may rebuild m_ids and leave the row
    // number pointing at another record.
    const ds::RecordId id = m_ids[size_t(row)];
    // Staying on the same record leaves a pending edit open.
    if (d->state() != ds::DatasetState::Insert && d->bookmark() == id) return true;
    try {
        d->checkBrowseMode();
    } catch (const ds::DatasetError &e) {
        // A change that cannot be settled is dropped and its error shown, and the move still takes
        // place.
        d->cancel();
        ShowDatasetError(nullptr, e);
    }
    return d->gotoBookmark(id);
}

bool DatasetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable)) return false;
    ds::Dataset *d = dataSet();
    if (!d || !d->active()) return false;
    // A copy, because the move and the edit below raise events, and a handler that sets new
    // columns would leave a reference dangling.
    const GridColumn col = m_columns[size_t(index.column())];
    if (!moveTo(index.row())) return false;
    ds::Field *f = d->findField(col.fieldName);
    if (!f) return false;
    // Closing an editor without a change starts no edit and posts nothing. If an edit is already
    // pending, the code goes on and posts it.
    if (f->asString() == value.toString() && d->state() == ds::DatasetState::Browse) return true;
    try {
        d->edit();
        f->setString(value.toString());
    } catch (const ds::DatasetError &e) {
        // A text the field refuses cancels the whole edit of the record, including other fields
        // changed in it.
        d->cancel();
        ShowDatasetError(nullptr, e);
        return false;
    }
    return PostWhenEditing(d);
}

// Members not passed here keep the defaults of GridColumn.
GridColumn MakeColumn(const QString &field, const QString &title, int width, GridColumnKind kind,
                      bool readOnly)
{
    GridColumn c;
    c.fieldName = field;
    c.title = title;
    c.width = width;
    c.kind = kind;
    c.readOnly = readOnly;
    return c;
}
