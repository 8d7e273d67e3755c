#pragma once
// In-memory nested datasets: the configuration tree of every installation lives here.
//
// A Dataset is a cursor over a set of rows. A nested dataset is bound to (master, link field) and
// always shows the rows held by its master's current record; moving the master moves every dependant,
// at every depth. Rows carry a stable record id (bookmarks, multi-row selections). Fields are typed,
// may be null, cut text to size and refuse integers outside their range.
//
// Typical use:
//   ds::Dataset &z = dm.CDSet_Ingressi;
//   for (z.first(); !z.eof(); z.next()) { z.edit(); z.fieldByName("_Nome").setString("x"); z.post(); }

#include "dataset/value.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace ds {

enum class FieldKind { Integer, Text, AnsiText, Boolean, Date, Time, DateTime, Memo, Nested };

struct FieldDef
{
    QString name;
    FieldKind kind = FieldKind::Integer;
    int size = 0;              // characters, for Text and AnsiText
    QString editMask;          // kept as metadata, in the edit-mask notation of the data model
    QString defaultExpression; // kept as metadata
    std::optional<qint64> minValue;
    std::optional<qint64> maxValue;
    QString objectName;    // the data module's field-object name (dataset name + field name)
    QString nestedDataset; // Nested: the name of the dataset whose rows this field holds
};

// Raised for every refused operation (range, conversion, state, unknown field).
class DatasetError : public std::runtime_error
{
  public:
    explicit DatasetError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

  private:
    QString m_message;
};

using RecordId = std::uint64_t;
constexpr RecordId NoRecord = 0;

struct Schema;
struct Row;
struct RowSet;
class Dataset;

// A field of a cursor. Reads see the cursor's current record (null when there is none);
// writes need the cursor in Edit or Insert state.
class Field
{
  public:
    Field(Dataset &dataset, int index);

    const FieldDef &def() const;
    const QString &name() const;
    FieldKind kind() const;
    int size() const;
    int index() const { return m_index; }
    Dataset &dataset() const { return m_dataset; }

    bool isNull() const;
    QVariant value() const;   // invalid QVariant for null
    int asInteger() const;    // null -> 0; text that is no number raises DatasetError
    QString asString() const; // null -> ""
    bool asBoolean() const;   // null -> false
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;

    void setValue(const QVariant &value); // invalid QVariant clears; converts to the field's kind
    void setInteger(int value);
    void setString(const QString &value); // "" clears numeric, boolean and date fields
    void setBoolean(bool value);
    void setDate(const QDate &value);
    void setTime(const QTime &value);
    void setDateTime(const QDateTime &value);
    void clear();

    // The change handler belongs to the table, not to this cursor: it runs after the stored value of
    // the field actually changes through any cursor (clones included), and may re-enter.
    using ChangeHandler = std::function<void(Field &)>;
    void setOnChange(ChangeHandler handler);

  private:
    Dataset &m_dataset;
    int m_index;
};

enum class DatasetState { Inactive, Browse, Edit, Insert };

enum class DatasetEventKind {
    Reset,        // rows, order, filter or master record changed: views rebuild
    Scrolled,     // current record moved
    FieldChanged, // a field of the current record changed (fieldIndex)
    StateChanged, // browse/edit/insert
    RowPosted,    // the current record was posted
};

struct DatasetEvent
{
    DatasetEventKind kind;
    int fieldIndex = -1;
};

// Read access to one row without moving a cursor (filters, serialisation).
class RecordView
{
  public:
    RecordView(const Schema &schema, const Row &row) : m_schema(schema), m_row(row) {}
    QVariant value(int fieldIndex) const;
    QVariant value(const QString &fieldName) const;
    RecordId id() const;

  private:
    const Schema &m_schema;
    const Row &m_row;
};

struct LocateOptions
{
    bool caseInsensitive = false;
    bool partialKey = false;
};

class Dataset
{
  public:
    // A root dataset holds its own rows.
    Dataset(const QString &name, std::vector<FieldDef> fields);
    // A nested dataset shows the rows held in `linkField` of the master's current record.
    Dataset(const QString &name, std::vector<FieldDef> fields, Dataset &master, const QString &linkField);
    ~Dataset();
    Dataset(const Dataset &) = delete;
    Dataset &operator=(const Dataset &) = delete;

    // A clone cursor: same rows (and, when nested, same master), own position and order. With
    // keepSettings the clone starts with this cursor's index, range and filter.
    std::unique_ptr<Dataset> clone(bool keepSettings = false);
    bool isClone() const { return m_cloneOf != nullptr; }

    const QString &name() const;
    Dataset *master() const { return m_master; }
    const std::vector<Dataset *> &details() const { return m_details; } // owned datasets, not clones
    int linkFieldIndex() const { return m_linkField; }                  // in the master, -1 for a root

    // Structure
    int fieldCount() const;
    Field &field(int index);
    Field &fieldByName(const QString &name); // raises DatasetError for an unknown name
    Field *findField(const QString &name);
    int fieldIndex(const QString &name) const; // -1 when absent
    const FieldDef &fieldDef(int index) const;
    const Schema &schema() const { return *m_schema; }

    // Opening
    void open();
    void close();
    bool active() const { return m_state != DatasetState::Inactive; }
    DatasetState state() const { return m_state; }

    // Navigation (in index order, with filter and range applied)
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);
    bool eof() const;
    bool bof() const;
    bool isEmpty() const { return recordCount() == 0; }
    int recordCount() const;
    int recNo() const;        // 1-based; 0 when empty; the pending row's neighbour while inserting
    void setRecNo(int recNo); // clamped to 1..recordCount
    bool locate(const QString &fieldName, const QVariant &value, LocateOptions options = {});

    // Bookmarks are stable record ids.
    RecordId bookmark() const; // NoRecord when there is no current record
    bool bookmarkValid(RecordId id) const;
    bool gotoBookmark(RecordId id);

    // Editing
    void edit(); // on an empty dataset this inserts, like the class library
    void insert();
    void append();
    void post();
    void cancel();
    void remove();          // Delete: the next record becomes current (the prior one at the end)
    void checkBrowseMode(); // posts a modified edit, cancels an untouched one
    bool modified() const { return m_modified; }
    void emptyDataSet(); // removes every visible row (of the master's current record) without events

    // Views
    void disableControls();
    void enableControls(); // the last enable refreshes the views once
    bool controlsDisabled() const { return m_disableCount > 0; }
    int subscribe(std::function<void(const DatasetEvent &)> observer);
    void unsubscribe(int token);

    // Order: "_ID" or "_A;_B"; named indexes with fields and descending fields.
    void setIndexFieldNames(const QString &fields);
    QString indexFieldNames() const;
    void addIndex(const QString &indexName, const QString &fields, const QString &descendingFields = {},
                  bool caseInsensitive = false);
    void deleteIndex(const QString &indexName);
    bool hasIndex(const QString &indexName) const;
    void setIndexName(const QString &indexName); // "" goes back to the index field names
    QString indexName() const;

    // Range over the current index's leading fields (inclusive).
    void setRange(const QVariantList &low, const QVariantList &high);
    void setRange(const QVariant &low, const QVariant &high)
    {
        setRange(QVariantList{low}, QVariantList{high});
    }
    void cancelRange();
    bool hasRange() const;

    // Filter: a predicate over a row, active while filtered() is true.
    using FilterFn = std::function<bool(const RecordView &)>;
    void setFilter(FilterFn filter, const QString &text = {});
    const QString &filterText() const { return m_filterText; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }

    // Events of this cursor (clones have none of their own).
    std::function<bool(Dataset &)> beforeInsert; // false refuses silently
    std::function<void(Dataset &)> beforeDelete;
    std::function<void(Dataset &)> beforePost;
    std::function<void(Dataset &)> afterPost;
    std::function<void(Dataset &)> afterScroll;

    // Raw access for serialisation and bulk filling: the rows this cursor currently ranges over,
    // in storage (insertion) order, and helpers to visit every stored row of the tree.
    RowSet *rowSet() const;
    std::vector<RecordView> storedRows() const;
    // After a bulk fill through rowSet(): rebind to the master and go to the first record.
    void refresh();
    QVariant value(const QString &fieldName) const
    {
        return const_cast<Dataset *>(this)->fieldByName(fieldName).value();
    }

    // Internal use by Field.
    QVariant currentValue(int fieldIndex) const;
    void assignValue(int fieldIndex, const QVariant &value);
    Row *currentRow() const;

  private:
    struct IndexDef
    {
        QString name;
        QStringList fields;
        QStringList descending;
        bool caseInsensitive = false;
    };
    struct Order
    {
        std::vector<int> fields;
        std::vector<bool> descending;
        bool caseInsensitive = false;
    };

    Dataset(Dataset &source, bool keepSettings); // clone

    void bindRows();    // takes the rows of the master's current record
    void masterMoved(); // called by the master on each current-record change
    void ensureView() const;
    void rebuildView() const;
    Order currentOrder() const;
    int compareRows(const Row &a, const Row &b, const Order &order) const;
    bool rowBefore(const Row &a, const Row &b, const Order &order) const;
    bool rowVisible(const Row &row, const Order &order) const;
    void setCurrentPos(int pos, bool notifyScroll);
    void afterMove(bool moved);
    void notify(const DatasetEvent &event);
    void notifyRowsChanged(bool selfDirty = true); // every other cursor over the same rows rebuilds
    void notifyDetails();
    void requireActive() const;
    void requireRows() const;
    void setState(DatasetState state);
    void viewChanged();

    friend struct RowSet;
    friend class Field;

    std::shared_ptr<Schema> m_schema;
    std::vector<std::unique_ptr<Field>> m_fields;
    Dataset *m_master = nullptr;
    int m_linkField = -1;
    Dataset *m_cloneOf = nullptr;
    std::vector<Dataset *> m_details;   // owned details
    std::vector<Dataset *> m_followers; // every dataset and clone bound to this one's current record

    std::shared_ptr<RowSet> m_rows;
    DatasetState m_state = DatasetState::Inactive;
    bool m_modified = false;

    // Current record, and the row being inserted.
    mutable std::vector<Row *> m_view;
    mutable bool m_viewDirty = true;
    mutable int m_pos = -1; // index into m_view
    mutable RecordId m_currentId = NoRecord;
    bool m_eof = true;
    bool m_bof = true;
    std::shared_ptr<Row> m_pending;  // insert state
    std::vector<Value> m_editBackup; // edit state
    std::vector<bool> m_editTouched; // fields this cursor wrote since edit()
    int m_insertPos = -1;            // view position the pending row stands at

    QString m_indexFieldNames;
    QString m_indexName;
    std::vector<IndexDef> m_indexes;
    QVariantList m_rangeLow, m_rangeHigh;
    bool m_rangeOn = false;
    FilterFn m_filter;
    QString m_filterText;
    bool m_filtered = false;

    int m_disableCount = 0;
    bool m_pendingRefresh = false;
    int m_nextObserver = 1;
    std::vector<std::pair<int, std::function<void(const DatasetEvent &)>>> m_observers;
};

// Binds controls to a dataset by name, like the class library's data source.
class DataSource
{
  public:
    DataSource(const QString &name, Dataset *dataset) : m_name(name), m_dataset(dataset) {}
    const QString &name() const { return m_name; }
    Dataset *dataSet() const { return m_dataset; }
    void setDataSet(Dataset *dataset) { m_dataset = dataset; }

  private:
    QString m_name;
    Dataset *m_dataset;
};

} // namespace ds
