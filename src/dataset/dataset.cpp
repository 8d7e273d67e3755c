/*
 * Keeps typed rows in memory and gives each Dataset its own cursor over them, with its own order,
 * range, filter and edit state. A write goes from Field to assignValue, through convertToKind and
 * into the current row; post then settles it and tells the other cursors. Clones share the Schema
 * and, if they have no master, the RowSet, while a detail dataset borrows the RowSet held in its
 * master's current row and rebinds when the master moves. Views are sorted lists of plain row
 * pointers, marked dirty on change and rebuilt by ensureView at the next use. Navigation needs an
 * open dataset, and values can be written only between edit or insert and post or cancel; moving
 * the cursor settles a pending edit first.
 */
#include "dataset/dataset.h"
#include "dataset/rows.h"

#include <algorithm>
#include <atomic>

namespace ds {

namespace {

// One counter serves the rows of every dataset, so a row made later has the larger id. rowBefore
// relies on that to break ties.
std::atomic<RecordId> g_nextRecordId{1};

QString kindText(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Integer:
        return QStringLiteral("integer");
    case FieldKind::Text:
    case FieldKind::AnsiText:
    case FieldKind::Memo:
        return QStringLiteral("text");
    case FieldKind::Boolean:
        return QStringLiteral("boolean");
    case FieldKind::Date:
        return QStringLiteral("date");
    case FieldKind::Time:
        return QStringLiteral("time");
    case FieldKind::DateTime:
        return QStringLiteral("date and time");
    case FieldKind::Nested:
        return QStringLiteral("nested table");
    }
    return {};
}

bool isTextKind(FieldKind kind)
{
    return kind == FieldKind::Text || kind == FieldKind::AnsiText || kind == FieldKind::Memo;
}

// Since this never returns, callers may end a value-returning path with it and need no return
// statement after it.
[[noreturn]] void conversionError(const QString &text, FieldKind kind)
{
    throw DatasetError(QStringLiteral("'%1' is not a valid %2 value").arg(text, kindText(kind)));
}

// A leading $ marks hexadecimal, so "$1F" gives 31. Empty text fails like other bad input, so a
// caller that takes it as null has to test for it first.
qint64 parseInteger(const QString &text, FieldKind kind)
{
    const QString t = text.trimmed();
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    if (!ok) conversionError(text, kind);
    return v;
}

// The formats are tried in order and the first valid reading wins. Apart from the ISO form the day
// comes first: "03/04/2024" is 3 April.
QDate parseDate(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *format : {"yyyy-MM-dd", "dd/MM/yyyy", "dd-MM-yyyy", "dd.MM.yyyy", "dd/MM/yy"}) {
        const QDate d = QDate::fromString(t, QLatin1String(format));
        if (d.isValid()) return d;
    }
    conversionError(text, FieldKind::Date);
}

// Seconds may be left out and are then zero: "9:05" gives 09:05:00 and "13.45" gives 13:45:00.
QTime parseTime(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *format : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm", "HH.mm.ss", "HH.mm"}) {
        const QTime tm = QTime::fromString(t, QLatin1String(format));
        if (tm.isValid()) return tm;
    }
    conversionError(text, FieldKind::Time);
}

// ISO text is tried before the day-first forms. A text that holds only a date is accepted and
// gives the start of that day.
QDateTime parseDateTime(const QString &text)
{
    const QString t = text.trimmed();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (dt.isValid()) return dt;
    for (const char *format : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
        dt = QDateTime::fromString(t, QLatin1String(format));
        if (dt.isValid()) return dt;
    }
    conversionError(text, FieldKind::DateTime);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Schema, rows

Schema::Schema(const QString &datasetName, std::vector<FieldDef> fieldDefs)
    : name(datasetName), fields(std::move(fieldDefs))
{
    // Handlers are found by field index, so this list must stay as long as the field list.
    onChange.resize(fields.size());
    // Maps a field index to its place in Row::nested, with -1 for fields that hold no table. Kinds
    // Integer, Nested, Text, Nested give -1, 0, -1, 1 and a nestedCount of 2.
    nestedSlot.assign(fields.size(), -1);
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].kind == FieldKind::Nested) nestedSlot[i] = nestedCount++;
    }
    // Walked from the back because insert replaces an existing key, so the lowest index is written
    // last and stays.
    for (size_t i = fields.size(); i-- > 0;) // the first of equal names wins
        byLowerName.insert(fields[i].name.toLower(), int(i));
}

int Schema::indexOf(const QString &fieldName) const
{
    const auto it = byLowerName.constFind(fieldName.toLower());
    return it == byLowerName.constEnd() ? -1 : it.value();
}

// bindRows adds the dataset again even when the row set has not changed, so a repeated call must
// not make a second entry, which would be notified twice.
void RowSet::addViewer(Dataset *d)
{
    if (std::find(viewers.begin(), viewers.end(), d) == viewers.end()) viewers.push_back(d);
}

void RowSet::removeViewer(Dataset *d)
{
    viewers.erase(std::remove(viewers.begin(), viewers.end(), d), viewers.end());
}

// Every nested field gets its own empty RowSet from the start, so a slot number taken from the
// schema is a valid index into the row's nested list.
std::shared_ptr<Row> Row::create(const Schema &schema)
{
    auto row = std::make_shared<Row>();
    row->id = g_nextRecordId++;
    row->values.resize(schema.fields.size());
    row->nested.reserve(size_t(schema.nestedCount));
    for (int i = 0; i < schema.nestedCount; ++i)
        row->nested.push_back(std::make_shared<RowSet>());
    return row;
}

// Gives null for an index out of range and for a field that is no nested table. The pointer is
// borrowed: the row keeps ownership of the set.
RowSet *Row::nestedRows(const Schema &schema, int fieldIndex) const
{
    if (fieldIndex < 0 || size_t(fieldIndex) >= schema.nestedSlot.size()) return nullptr;
    const int slot = schema.nestedSlot[size_t(fieldIndex)];
    return slot < 0 ? nullptr : nested[size_t(slot)].get();
}

// Turns a value into the form in which the field stores it, or throws without having changed
// anything. Null stays null. Empty text becomes null for numbers, booleans, dates and times but
// remains an empty string in the text kinds.
QVariant convertToKind(const FieldDef &def, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) return {};
    const bool isString = value.typeId() == QMetaType::QString;
    switch (def.kind) {
    case FieldKind::Integer: {
        qint64 v = 0;
        if (isString) {
            if (value.toString().isEmpty()) return {};
            v = parseInteger(value.toString(), def.kind);
        } else if (value.typeId() == QMetaType::Bool) {
            v = value.toBool() ? 1 : 0;
        } else {
            bool ok = false;
            v = value.toLongLong(&ok);
            if (!ok) conversionError(value.toString(), def.kind);
        }
        // Parsing is done in 64 bits and the result is cast to int below. Without this test
        // "$FFFFFFFF", read as 4294967295, would wrap instead of being refused.
        if (v < INT32_MIN || v > INT32_MAX) conversionError(QString::number(v), def.kind);
        // Either limit may be absent, and the message then shows the int limit in its place: with
        // a minimum of 0 and no maximum, -5 is reported as outside 0 to 2147483647.
        if ((def.minValue && v < *def.minValue) || (def.maxValue && v > *def.maxValue)) {
            throw DatasetError(
                QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                    .arg(v)
                    .arg(def.name)
                    .arg(def.minValue.value_or(INT32_MIN))
                    .arg(def.maxValue.value_or(INT32_MAX)));
        }
        return QVariant(int(v));
    }
    case FieldKind::Text:
    case FieldKind::AnsiText:
    case FieldKind::Memo: {
        QString s;
        if (value.typeId() == QMetaType::Bool)
            s = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else
            s = value.toString();
        // Text that is too long is cut without an error: with size 5, "Amsterdam" is stored as
        // "Amste". Memo fields and fields with size 0 have no limit.
        if (def.kind != FieldKind::Memo && def.size > 0 && s.size() > def.size) s.truncate(def.size);
        if (def.kind == FieldKind::AnsiText) {
            // An 8-bit text keeps what Latin-1 holds; anything else becomes '?', as a code-page
            // conversion would.
            for (QChar &c : s) {
                // The test is per UTF-16 unit, so a character beyond the basic plane, held as two
                // units, becomes two question marks.
                if (c.unicode() > 0xFF) c = QLatin1Char('?');
            }
        }
        return QVariant(s);
    }
    case FieldKind::Boolean: {
        // A fixed set of words is accepted in either case and with blanks around it; other text
        // throws rather than counting as false.
        if (isString) {
            const QString t = value.toString().trimmed();
            if (t.isEmpty()) return {};
            const QString u = t.toUpper();
            if (u == QLatin1String("TRUE") || u == QLatin1String("T") || u == QLatin1String("Y") ||
                u == QLatin1String("YES") || u == QLatin1String("1"))
                return QVariant(true);
            if (u == QLatin1String("FALSE") || u == QLatin1String("F") || u == QLatin1String("N") ||
                u == QLatin1String("NO") || u == QLatin1String("0"))
                return QVariant(false);
            conversionError(t, def.kind);
        }
        if (value.typeId() == QMetaType::Bool) return value;
        bool ok = false;
        const qint64 v = value.toLongLong(&ok);
        if (!ok) conversionError(value.toString(), def.kind);
        // Every number except zero counts as true, -1 included.
        return QVariant(v != 0);
    }
    case FieldKind::Date:
        if (isString)
            return value.toString().trimmed().isEmpty() ? QVariant() : QVariant(parseDate(value.toString()));
        // A date-time given to a date field loses its time of day here.
        if (value.typeId() == QMetaType::QDateTime) return QVariant(value.toDateTime().date());
        if (value.typeId() == QMetaType::QDate) return value;
        // conversionError does not return, so control cannot run on into the next case. The two
        // calls like it below work the same way.
        conversionError(value.toString(), def.kind);
    case FieldKind::Time:
        if (isString)
            return value.toString().trimmed().isEmpty() ? QVariant() : QVariant(parseTime(value.toString()));
        if (value.typeId() == QMetaType::QDateTime) return QVariant(value.toDateTime().time());
        if (value.typeId() == QMetaType::QTime) return value;
        conversionError(value.toString(), def.kind);
    case FieldKind::DateTime:
        if (isString)
            return value.toString().trimmed().isEmpty() ? QVariant()
                                                        : QVariant(parseDateTime(value.toString()));
        // startOfDay gives the first moment that exists on that day, which is not 00:00 where a
        // clock change skips midnight.
        if (value.typeId() == QMetaType::QDate) return QVariant(value.toDate().startOfDay());
        if (value.typeId() == QMetaType::QDateTime) return value;
        conversionError(value.toString(), def.kind);
    case FieldKind::Nested:
        // A nested table cannot be assigned as a value; its rows are written through a detail
        // dataset linked to this field.
        throw DatasetError(QStringLiteral("Field '%1' holds a nested table").arg(def.name));
    }
    return {};
}

// Null sorts before every value and equals another null. In a range this means that a null field
// fails any lower bound that holds a value.
int compareValues(FieldKind kind, const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    switch (kind) {
    case FieldKind::Integer: {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldKind::Boolean:
        return int(a.toBool()) - int(b.toBool());
    case FieldKind::Date: {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldKind::Time: {
        const QTime x = a.toTime(), y = b.toTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldKind::DateTime: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldKind::Text:
    case FieldKind::AnsiText:
    case FieldKind::Memo:
    case FieldKind::Nested: {
        const int c = QString::compare(a.toString(), b.toString(),
                                       caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
    return 0;
}

// Sorting calls this for pair after pair, so two stored integers or two stored texts are compared
// without building QVariants. Whatever the two branches do not cover goes to compareValues, and
// both must order values exactly as it does, because range tests use compareValues directly.
int compareStored(FieldKind kind, const Value &a, const Value &b, bool caseInsensitive)
{
    if (const std::optional<int> x = a.integer(), y = b.integer(); x && y && kind == FieldKind::Integer)
        return *x < *y ? -1 : (*x > *y ? 1 : 0);
    if (const QString *x = a.text(), *y = b.text(); x && y && isTextKind(kind)) {
        const int c = QString::compare(*x, *y, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return compareValues(kind, a.toVariant(), b.toVariant(), caseInsensitive);
}

// ---------------------------------------------------------------------------------------------
// RecordView

QVariant RecordView::value(int fieldIndex) const
{
    // An index out of range gives an empty value instead of an exception.
    if (fieldIndex < 0 || size_t(fieldIndex) >= m_row.values.size()) return {};
    return m_row.values[size_t(fieldIndex)];
}

// An unknown name arrives here as -1 from indexOf, so a filter that misspells a field reads null
// and gets no error.
QVariant RecordView::value(const QString &fieldName) const
{
    return value(m_schema.indexOf(fieldName));
}

RecordId RecordView::id() const
{
    return m_row.id;
}

// ---------------------------------------------------------------------------------------------
// Field

Field::Field(Dataset &dataset, int index) : m_dataset(dataset), m_index(index) {}

const FieldDef &Field::def() const
{
    return m_dataset.fieldDef(m_index);
}
const QString &Field::name() const
{
    return def().name;
}
FieldKind Field::kind() const
{
    return def().kind;
}
int Field::size() const
{
    return def().size;
}

bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

// A Field holds no value of its own. It reads the dataset's current row at each call, so one Field
// object can be kept and follows the cursor; without a current row the result is an empty value.
QVariant Field::value() const
{
    return m_dataset.currentValue(m_index);
}

int Field::asInteger() const
{
    const QVariant v = value();
    switch (kind()) {
    case FieldKind::Integer:
        return v.toInt();
    case FieldKind::Boolean:
        return v.toBool() ? 1 : 0;
    case FieldKind::Text:
    case FieldKind::AnsiText:
    case FieldKind::Memo:
        return int(parseInteger(v.toString(), FieldKind::Integer));
    default:
        // Dates, times and nested tables have no integer form: null reads as 0 and anything else
        // throws.
        if (isNull()) return 0;
        conversionError(v.toString(), FieldKind::Integer);
    }
}

// The texts are in forms that convertToKind reads back, so 5 March 2024 becomes "05/03/2024" and
// returns as the same date. Fractions of a second are lost on the way.
QString Field::asString() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull()) return {};
    switch (kind()) {
    case FieldKind::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Date:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldKind::Time:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldKind::DateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    default:
        return v.toString();
    }
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull()) return false;
    // Text goes through the boolean word list by way of a temporary field definition: "Y" gives
    // true, empty text gives false, and a word that is not on the list throws.
    if (isTextKind(kind())) return convertToKind(FieldDef{name(), FieldKind::Boolean}, v).toBool();
    return v.toBool();
}

// A date-time field gives its date part here, and asTime gives the other half.
QDate Field::asDate() const
{
    const QVariant v = value();
    return kind() == FieldKind::DateTime ? v.toDateTime().date() : v.toDate();
}

QTime Field::asTime() const
{
    const QVariant v = value();
    return kind() == FieldKind::DateTime ? v.toDateTime().time() : v.toTime();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (kind() == FieldKind::Date) return v.toDate().startOfDay();
    return v.toDateTime();
}

void Field::setValue(const QVariant &value)
{
    m_dataset.assignValue(m_index, value);
}
void Field::setInteger(int value)
{
    setValue(QVariant(value));
}
void Field::setString(const QString &value)
{
    setValue(QVariant(value));
}
void Field::setBoolean(bool value)
{
    setValue(QVariant(value));
}
// An invalid date is passed on as null, so that isNull reports it afterwards. The time and
// date-time setters do the same.
void Field::setDate(const QDate &value)
{
    setValue(value.isValid() ? QVariant(value) : QVariant());
}
void Field::setTime(const QTime &value)
{
    setValue(value.isValid() ? QVariant(value) : QVariant());
}
void Field::setDateTime(const QDateTime &value)
{
    setValue(value.isValid() ? QVariant(value) : QVariant());
}
void Field::clear()
{
    setValue(QVariant());
}

// The handler is stored in the shared Schema, so a field has one handler for the dataset and all
// its clones, and setting another replaces it for all of them. It is called with the Field of the
// cursor that made the change.
void Field::setOnChange(ChangeHandler handler)
{
    m_dataset.m_schema->onChange[size_t(m_index)] = std::move(handler);
}

// ---------------------------------------------------------------------------------------------
// Dataset: construction

Dataset::Dataset(const QString &name, std::vector<FieldDef> fields)
    : m_schema(std::make_shared<Schema>(name, std::move(fields))), m_rows(std::make_shared<RowSet>())
{
    // If the schema has no such field, currentOrder skips the name and the rows stand in the order
    // in which they were made.
    m_indexFieldNames = QStringLiteral("_ID");
}

// A detail dataset owns no rows: m_rows stays empty until bindRows takes the set from the master's
// current record. The link field is checked before the dataset registers itself, so a throw leaves
// no pointer behind in the master.
Dataset::Dataset(const QString &name, std::vector<FieldDef> fields, Dataset &master, const QString &linkField)
    : m_schema(std::make_shared<Schema>(name, std::move(fields))), m_master(&master)
{
    m_linkField = master.fieldIndex(linkField);
    if (m_linkField < 0 || master.fieldDef(m_linkField).kind != FieldKind::Nested)
        throw DatasetError(
            QStringLiteral("Field '%1' of %2 is no nested table").arg(linkField, master.name()));
    m_indexFieldNames = QStringLiteral("_ID");
    // Details are opened and closed along with the master, while followers are told when its
    // record changes. A clone of a detail joins only the followers, so it has to be opened and
    // closed by itself.
    master.m_details.push_back(this);
    master.m_followers.push_back(this);
}

// The clone shares the schema but gets its own copy of the index list. Without keepSettings it
// starts in _ID order with no range or filter. It does not take over the source's position.
Dataset::Dataset(Dataset &source, bool keepSettings)
    : m_schema(source.m_schema), m_master(source.m_master), m_linkField(source.m_linkField),
      m_cloneOf(&source)
{
    m_indexFieldNames = source.m_indexFieldNames;
    m_indexes = source.m_indexes;
    if (keepSettings) {
        m_indexName = source.m_indexName;
        m_rangeLow = source.m_rangeLow;
        m_rangeHigh = source.m_rangeHigh;
        m_rangeOn = source.m_rangeOn;
        m_filter = source.m_filter;
        m_filterText = source.m_filterText;
        m_filtered = source.m_filtered;
    } else {
        m_indexFieldNames = QStringLiteral("_ID");
        m_indexName.clear();
    }
    if (m_master)
        m_master->m_followers.push_back(this);
    else
        m_rows = source.m_rows;
    // A clone of an open dataset is open at once and stands on the first row of its own view.
    if (source.active()) {
        m_state = DatasetState::Browse;
        bindRows();
        ensureView();
        if (!m_view.empty()) m_pos = 0, m_currentId = m_view[0]->id;
        m_bof = true;
        m_eof = m_view.empty();
    }
}

Dataset::~Dataset()
{
    // The row set may live on through clones, and its viewer list holds plain pointers, so this
    // entry has to go.
    if (m_rows) m_rows->removeViewer(this);
    if (m_master) {
        auto &f = m_master->m_followers;
        f.erase(std::remove(f.begin(), f.end(), this), f.end());
        auto &d = m_master->m_details;
        d.erase(std::remove(d.begin(), d.end(), this), d.end());
    }
    // Followers may outlive this dataset; with the link cleared, their destructors no longer reach
    // into it.
    for (Dataset *follower : m_followers)
        follower->m_master = nullptr;
}

std::unique_ptr<Dataset> Dataset::clone(bool keepSettings)
{
    return std::unique_ptr<Dataset>(new Dataset(*this, keepSettings));
}

const QString &Dataset::name() const
{
    return m_schema->name;
}

// ---------------------------------------------------------------------------------------------
// Structure

int Dataset::fieldCount() const
{
    return int(m_schema->fields.size());
}

const FieldDef &Dataset::fieldDef(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw DatasetError(QStringLiteral("Field index %1 out of range in %2").arg(index).arg(name()));
    return m_schema->fields[size_t(index)];
}

int Dataset::fieldIndex(const QString &name) const
{
    return m_schema->indexOf(name);
}

// All Field objects are made at the first request and held by pointer, so a returned reference
// stays good as long as the dataset lives.
Field &Dataset::field(int index)
{
    fieldDef(index); // range check
    auto &objects = m_fields;
    if (objects.empty()) {
        objects.reserve(m_schema->fields.size());
        for (int i = 0; i < fieldCount(); ++i)
            objects.push_back(std::make_unique<Field>(*this, i));
    }
    return *objects[size_t(index)];
}

Field *Dataset::findField(const QString &name)
{
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : &field(i);
}

Field &Dataset::fieldByName(const QString &name)
{
    Field *f = findField(name);
    if (!f) throw DatasetError(QStringLiteral("%1: Field '%2' not found").arg(this->name(), name));
    return *f;
}

// ---------------------------------------------------------------------------------------------
// Opening and binding

void Dataset::open()
{
    if (active()) return;
    // The rows of a detail lie in the master's current record, so the master has to be open first.
    if (m_master && !m_master->active()) m_master->open();
    m_state = DatasetState::Browse;
    bindRows();
    // Forgetting the old position and id makes the rebuild start at the first row instead of
    // looking for the record of an earlier session.
    m_pos = -1;
    m_currentId = NoRecord;
    ensureView();
    if (!m_view.empty()) m_pos = 0, m_currentId = m_view[0]->id;
    m_bof = true;
    m_eof = m_view.empty();
    // Details open after this cursor has its row, because their bindRows reads the nested set from
    // that row.
    for (Dataset *d : m_details)
        d->open();
    notify({DatasetEventKind::Reset});
}

void Dataset::close()
{
    if (!active()) return;
    for (Dataset *d : m_details)
        d->close();
    // A new row that was not posted is dropped here, not saved.
    m_pending.reset();
    m_state = DatasetState::Inactive;
    // A detail gives up the master's set and binds afresh on the next open. A dataset without a
    // master keeps its rows, so closing and opening it again shows the same data.
    if (m_master && m_rows) {
        m_rows->removeViewer(this);
        m_rows.reset();
    }
    m_view.clear();
    m_pos = -1;
    m_currentId = NoRecord;
    notify({DatasetEventKind::Reset});
}

// Picks the row set to look at: the dataset's own, the clone source's, or the one nested in the
// master's current row. If the master has no current row, m_rows becomes null, a state that later
// code has to expect. The viewer entry moves along with the set, and the view is only marked
// dirty, so callers follow with ensureView.
void Dataset::bindRows()
{
    std::shared_ptr<RowSet> rows;
    if (!m_master) {
        rows = m_cloneOf && !m_rows ? m_cloneOf->m_rows : m_rows;
    } else if (Row *mr = m_master->active() ? m_master->currentRow() : nullptr) {
        const int slot = m_master->m_schema->nestedSlot[size_t(m_linkField)];
        rows = mr->nested[size_t(slot)];
    }
    if (rows != m_rows) {
        if (m_rows) m_rows->removeViewer(this);
        m_rows = rows;
    }
    if (m_rows) m_rows->addViewer(this);
    m_viewDirty = true;
}

void Dataset::masterMoved()
{
    if (!active()) return;
    std::shared_ptr<RowSet> before = m_rows;
    Row *mr = m_master && m_master->active() ? m_master->currentRow() : nullptr;
    std::shared_ptr<RowSet> after;
    if (mr) after = mr->nested[size_t(m_master->m_schema->nestedSlot[size_t(m_linkField)])];
    // The master also calls after a post that left it on the same record. The set is then the same
    // one, and the detail keeps its position.
    if (after == before && m_rows) return;
    // Leaving the master's record: a pending edit of this dataset is settled first.
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) checkBrowseMode();
    // Rebinding has to wait until the pending edit is settled, because post adds a new row to
    // whatever m_rows points to.
    bindRows();
    ensureView();
    m_pos = m_view.empty() ? -1 : 0;
    m_currentId = m_view.empty() ? NoRecord : m_view[0]->id;
    m_bof = true;
    m_eof = m_view.empty();
    notify({DatasetEventKind::Reset});
    // Passes the change on, so a move of the top master reaches details of details.
    notifyDetails();
}

// Goes to the first record even if the rows are the same as before, and then does the same for the
// followers, level by level.
void Dataset::refresh()
{
    if (!active()) return;
    notifyRowsChanged(); // clones over the same rows must not keep the old view
    bindRows();
    ensureView();
    m_pos = m_view.empty() ? -1 : 0;
    m_currentId = m_view.empty() ? NoRecord : m_view[0]->id;
    m_bof = true;
    m_eof = m_view.empty();
    notify({DatasetEventKind::Reset});
    // An observer may make or drop a follower (a clone of a detail) while the followers refresh.
    const auto followers = m_followers;
    for (Dataset *f : followers) {
        if (std::find(m_followers.begin(), m_followers.end(), f) != m_followers.end()) f->refresh();
    }
}

RowSet *Dataset::rowSet() const
{
    return m_rows.get();
}

// Gives the rows in storage order, past filter, range and sorting. A row still being inserted is
// not among them.
std::vector<RecordView> Dataset::storedRows() const
{
    std::vector<RecordView> out;
    if (m_rows) {
        out.reserve(m_rows->rows.size());
        for (const auto &r : m_rows->rows)
            out.emplace_back(*m_schema, *r);
    }
    return out;
}

void Dataset::requireActive() const
{
    if (!active())
        throw DatasetError(
            QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(name()));
}

// An open detail has no row set while its master has no current record, and a new row would then
// have no place to go.
void Dataset::requireRows() const
{
    requireActive();
    if (!m_rows)
        throw DatasetError(QStringLiteral("%1: the master dataset has no current record").arg(name()));
}

// ---------------------------------------------------------------------------------------------
// View: filter, range, order

Dataset::Order Dataset::currentOrder() const
{
    // A named index takes precedence over the plain field list, which is ascending in all its
    // fields.
    Order order;
    QStringList fields;
    QStringList descending;
    if (!m_indexName.isEmpty()) {
        for (const IndexDef &def : m_indexes) {
            if (def.name.compare(m_indexName, Qt::CaseInsensitive) == 0) {
                fields = def.fields;
                descending = def.descending;
                order.caseInsensitive = def.caseInsensitive;
                break;
            }
        }
    } else {
        fields = m_indexFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    // The two lists are filled side by side, so position k in both speaks of the same field. An
    // index on "City;Name" with "Name" descending gives false, true. Unknown names are left out of
    // both.
    for (const QString &f : fields) {
        const int i = fieldIndex(f.trimmed());
        if (i < 0) continue;
        order.fields.push_back(i);
        bool desc = false;
        for (const QString &d : descending)
            desc = desc || d.trimmed().compare(f.trimmed(), Qt::CaseInsensitive) == 0;
        order.descending.push_back(desc);
    }
    return order;
}

int Dataset::compareRows(const Row &a, const Row &b, const Order &order) const
{
    for (size_t k = 0; k < order.fields.size(); ++k) {
        const int f = order.fields[k];
        int c = compareStored(m_schema->fields[size_t(f)].kind, a.values[size_t(f)], b.values[size_t(f)],
                              order.caseInsensitive);
        // The sign change covers nulls too, so they come last in a descending field.
        if (order.descending[k]) c = -c;
        if (c != 0) return c;
    }
    return 0;
}

// Ids differ, so two distinct rows are never equal. Sorting therefore always gives the same
// result, and post can find one exact place by binary search.
bool Dataset::rowBefore(const Row &a, const Row &b, const Order &order) const
{
    // Equal keys keep the order in which the rows were made.
    const int c = compareRows(a, b, order);
    return c != 0 ? c < 0 : a.id < b.id;
}

bool Dataset::rowVisible(const Row &row, const Order &order) const
{
    if (m_filtered && m_filter && !m_filter(RecordView(*m_schema, row))) return false;
    // Bound k belongs to field k of the current order, and fields without a bound are open. Each
    // field is tested by itself, not as one combined key: with low 1, 5 and high 3, 9 the row 2,
    // 20 is hidden, because 20 is above 9.
    if (m_rangeOn) {
        for (size_t k = 0; k < order.fields.size(); ++k) {
            const int f = order.fields[k];
            const FieldKind kind = m_schema->fields[size_t(f)].kind;
            if (int(k) < m_rangeLow.size() && compareValues(kind, row.values[size_t(f)].toVariant(),
                                                            m_rangeLow[int(k)], order.caseInsensitive) < 0)
                return false;
            if (int(k) < m_rangeHigh.size() && compareValues(kind, row.values[size_t(f)].toVariant(),
                                                             m_rangeHigh[int(k)], order.caseInsensitive) > 0)
                return false;
        }
    }
    return true;
}

void Dataset::ensureView() const
{
    if (m_viewDirty) rebuildView();
}

void Dataset::rebuildView() const
{
    // Cleared before the filter runs, so a filter that asks this dataset something does not start
    // a second rebuild from within the first.
    m_viewDirty = false;
    m_view.clear();
    if (!m_rows) {
        m_pos = -1;
        m_currentId = NoRecord;
        return;
    }
    m_view.reserve(m_rows->rows.size());
    const Order order = currentOrder();
    for (const auto &r : m_rows->rows) {
        if (rowVisible(*r, order)) m_view.push_back(r.get());
    }
    std::sort(m_view.begin(), m_view.end(),
              [&](const Row *a, const Row *b) { return rowBefore(*a, *b, order); });
    if (m_view.empty()) {
        m_pos = -1;
        m_currentId = NoRecord;
        return;
    }
    // The cursor belongs to a record, not to a position, so after a new sort it is looked up by
    // id.
    if (m_currentId != NoRecord) {
        for (size_t i = 0; i < m_view.size(); ++i) {
            if (m_view[i]->id == m_currentId) {
                m_pos = int(i);
                return;
            }
        }
    }
    // The record has left the view, so the cursor stays at its old index as far as the view
    // allows: index 7 among 5 rows becomes 4, and -1 becomes 0.
    m_pos = std::clamp(m_pos, 0, int(m_view.size()) - 1);
    m_currentId = m_view[size_t(m_pos)]->id;
}

// During an insert the current row is the pending one, which is in neither the row set nor the
// view. In the other open states it comes from the view, and null means there is no record.
Row *Dataset::currentRow() const
{
    if (m_state == DatasetState::Insert) return m_pending.get();
    if (!active()) return nullptr;
    ensureView();
    if (m_pos < 0 || size_t(m_pos) >= m_view.size()) return nullptr;
    return m_view[size_t(m_pos)];
}

QVariant Dataset::currentValue(int fieldIndex) const
{
    const Row *row = currentRow();
    if (!row || fieldIndex < 0 || size_t(fieldIndex) >= row->values.size()) return {};
    return row->values[size_t(fieldIndex)];
}

// ---------------------------------------------------------------------------------------------
// Navigation

void Dataset::setCurrentPos(int pos, bool notifyScroll)
{
    // Expects an up-to-date view and leaves m_bof and m_eof to the caller. Records are compared by
    // id, so details are troubled only when the record really changes.
    const RecordId before = m_currentId;
    m_pos = pos;
    m_currentId = (pos >= 0 && size_t(pos) < m_view.size()) ? m_view[size_t(pos)]->id : NoRecord;
    if (notifyScroll) afterMove(before != m_currentId);
}

void Dataset::afterMove(bool moved)
{
    // Details move first, so observers and afterScroll already find them on the rows of the new
    // record.
    if (moved) notifyDetails();
    notify({DatasetEventKind::Scrolled});
    if (afterScroll) afterScroll(*this);
}

void Dataset::first()
{
    requireActive();
    checkBrowseMode();
    ensureView();
    setCurrentPos(m_view.empty() ? -1 : 0, true);
    m_bof = true;
    m_eof = m_view.empty();
}

void Dataset::last()
{
    requireActive();
    checkBrowseMode();
    ensureView();
    setCurrentPos(int(m_view.size()) - 1, true);
    m_eof = true;
    m_bof = m_view.empty();
}

// Reaching the last row does not set m_eof; the step that fails to go beyond it does. With three
// rows, the third next() stays on row 3 and sets the flag, so a loop that runs until eof() sees
// each row once.
void Dataset::next()
{
    requireActive();
    checkBrowseMode();
    ensureView();
    if (m_pos + 1 < int(m_view.size())) {
        m_bof = false;
        m_eof = false;
        setCurrentPos(m_pos + 1, true);
    } else {
        m_eof = true;
    }
}

// Mirrors next(): m_bof is set by the step that finds no earlier row, not by arriving on the first
// one.
void Dataset::prior()
{
    requireActive();
    checkBrowseMode();
    ensureView();
    if (m_pos > 0) {
        m_bof = false;
        m_eof = false;
        setCurrentPos(m_pos - 1, true);
    } else {
        m_bof = true;
    }
}

// Returns how far the cursor really went, negative when going back. From row 2 of 5, moveBy(10)
// makes three moves, the fourth step sets m_eof, and the result is 3.
int Dataset::moveBy(int distance)
{
    int moved = 0;
    while (distance > 0 && !eof()) {
        const int before = m_pos;
        next();
        if (m_pos != before) ++moved;
        --distance;
    }
    while (distance < 0 && !bof()) {
        const int before = m_pos;
        prior();
        if (m_pos != before) --moved;
        ++distance;
    }
    return moved;
}

// A closed or empty dataset is at both ends at once, so a loop over it ends before its first step.
bool Dataset::eof() const
{
    if (!active()) return true;
    ensureView();
    return m_view.empty() || m_eof;
}

bool Dataset::bof() const
{
    if (!active()) return true;
    ensureView();
    return m_view.empty() || m_bof;
}

int Dataset::recordCount() const
{
    if (!active()) return 0;
    ensureView();
    return int(m_view.size());
}

int Dataset::recNo() const
{
    if (!active()) return 0;
    ensureView();
    // The pending row is not in the view, so its number comes from m_insertPos: an append to 4
    // rows reports 5.
    if (m_state == DatasetState::Insert) return m_insertPos < 0 ? 0 : m_insertPos + 1;
    return m_pos + 1;
}

// Numbers start at 1 and are forced into range: with 5 rows, 0 means 1 and 99 means 5. Asking for
// the current row sends no event.
void Dataset::setRecNo(int recNo)
{
    requireActive();
    checkBrowseMode();
    ensureView();
    if (m_view.empty()) return;
    const int pos = std::clamp(recNo, 1, int(m_view.size())) - 1;
    if (pos == m_pos) return;
    m_bof = false;
    m_eof = false;
    setCurrentPos(pos, true);
}

// Searches the visible rows from the top in view order, wherever the cursor is. Without a match
// the cursor stays put, but a pending edit has been settled by then.
bool Dataset::locate(const QString &fieldName, const QVariant &value, LocateOptions options)
{
    requireActive();
    checkBrowseMode();
    const int f = fieldIndex(fieldName);
    if (f < 0) throw DatasetError(QStringLiteral("%1: Field '%2' not found").arg(name(), fieldName));
    ensureView();
    const FieldDef &def = m_schema->fields[size_t(f)];
    QVariant key;
    const bool text = isTextKind(def.kind);
    if (!text) {
        try {
            // The field's limits are meant for writing. With them in place an out-of-range key
            // would be refused before a single row was compared.
            FieldDef unbounded = def;
            unbounded.minValue.reset();
            unbounded.maxValue.reset();
            key = convertToKind(unbounded, value);
        } catch (const DatasetError &) {
            // A key that cannot be converted to the field's kind counts as not found and is no
            // error.
            return false;
        }
    }
    // Text keys are compared as given, without the cutting that stored text undergoes, so a key
    // longer than the field's size finds nothing.
    const QString wanted = value.toString();
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (size_t i = 0; i < m_view.size(); ++i) {
        const QVariant v = m_view[i]->values[size_t(f)].toVariant();
        bool match;
        if (text) {
            const QString s = v.toString();
            match = options.partialKey ? s.startsWith(wanted, cs) : s.compare(wanted, cs) == 0;
            if (!v.isValid() && !value.isValid()) match = true;
        } else {
            match = compareValues(def.kind, v, key) == 0;
        }
        if (match) {
            m_bof = false;
            m_eof = false;
            setCurrentPos(int(i), true);
            return true;
        }
    }
    return false;
}

// The bookmark is the record's id, so it survives sorting and filtering. A row still being
// inserted has none, because gotoBookmark could not find it in the view.
RecordId Dataset::bookmark() const
{
    const Row *row = currentRow();
    return (row && m_state != DatasetState::Insert) ? row->id : NoRecord;
}

bool Dataset::bookmarkValid(RecordId id) const
{
    if (!active() || id == NoRecord) return false;
    ensureView();
    return std::any_of(m_view.begin(), m_view.end(), [id](const Row *r) { return r->id == id; });
}

// Finds visible rows only. On false the cursor has not moved.
bool Dataset::gotoBookmark(RecordId id)
{
    requireActive();
    checkBrowseMode();
    ensureView();
    for (size_t i = 0; i < m_view.size(); ++i) {
        if (m_view[i]->id == id) {
            m_bof = false;
            m_eof = false;
            setCurrentPos(int(i), true);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Editing

void Dataset::setState(DatasetState state)
{
    if (m_state == state) return;
    m_state = state;
    notify({DatasetEventKind::StateChanged});
}

void Dataset::edit()
{
    requireActive();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) return;
    ensureView();
    // With no record to edit, edit() starts a new one, so the caller may find the dataset in
    // insert state afterwards.
    if (m_view.empty() || m_pos < 0) {
        insert();
        return;
    }
    // Editing writes straight into the shared row, so other cursors over it see the values before
    // post. The copy and the touched flags are what cancel needs to take them back.
    m_editBackup = m_view[size_t(m_pos)]->values;
    m_editTouched.assign(m_editBackup.size(), false);
    m_modified = false;
    setState(DatasetState::Edit);
}

void Dataset::insert()
{
    requireActive();
    checkBrowseMode();
    requireRows();
    // The hook can refuse the insert by returning false, so callers must look at the state
    // afterwards.
    if (beforeInsert && !beforeInsert(*this)) return;
    ensureView();
    m_pending = Row::create(*m_schema);
    for (size_t i = 0; i < m_schema->fields.size(); ++i) {
        const FieldDef &def = m_schema->fields[i];
        if (!def.defaultExpression.isEmpty() && def.kind != FieldKind::Nested) {
            QString expr = def.defaultExpression;
            // A default may be written in single quotes, which are taken off: 'N' becomes N. The
            // length test keeps a lone quote from counting as both ends.
            if (expr.size() >= 2 && expr.startsWith(QLatin1Char('\'')) && expr.endsWith(QLatin1Char('\'')))
                expr = expr.mid(1, expr.size() - 2);
            // A default that does not convert is passed over, and the insert goes on without it.
            try {
                m_pending->values[i] = convertToKind(def, expr);
            } catch (const DatasetError &) {
            }
        }
    }
    // This serves recNo() alone. The row's final place is worked out by post.
    m_insertPos = std::max(m_pos, 0);
    m_modified = false;
    m_bof = false;
    m_eof = false;
    setState(DatasetState::Insert);
    // The pending row is now the current one, so details bind to its own empty nested sets and can
    // be filled before it is posted.
    notifyDetails();
    notify({DatasetEventKind::Scrolled});
    if (afterScroll) afterScroll(*this);
}

void Dataset::append()
{
    requireActive();
    checkBrowseMode();
    requireRows();
    insert();
    // Differs from insert() just in the record number shown meanwhile, because post places the row
    // by the sort order. The state is tested since beforeInsert may have refused.
    if (m_state == DatasetState::Insert) m_insertPos = recordCount();
}

void Dataset::assignValue(int fieldIndex, const QVariant &value)
{
    const FieldDef &def = fieldDef(fieldIndex);
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        throw DatasetError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(name()));
    Row *row = currentRow();
    if (!row) throw DatasetError(QStringLiteral("%1: no current record").arg(name()));
    QVariant converted = convertToKind(def, value); // raises before anything changes
    Value &slot = row->values[size_t(fieldIndex)];
    const bool wasNull = !slot.isValid() || slot.isNull();
    const bool isNull = !converted.isValid();
    if (wasNull && isNull) return;
    // Writing the value that is already there is no change: no event, no handler, and m_modified
    // stays as it was. It also ends the recursion when a handler writes the same value back to its
    // own field.
    if (!wasNull && !isNull && compareValues(def.kind, slot.toVariant(), converted) == 0 &&
        slot.typeId() == converted.typeId())
        return;
    slot = Value(converted);
    m_modified = true;
    if (m_state == DatasetState::Edit && size_t(fieldIndex) < m_editTouched.size())
        m_editTouched[size_t(fieldIndex)] = true;
    notify({DatasetEventKind::FieldChanged, fieldIndex});
    // The handler is looked up after the store: it may replace itself or write other fields.
    const Field::ChangeHandler handler = m_schema->onChange[size_t(fieldIndex)];
    if (handler) handler(field(fieldIndex));
}

void Dataset::post()
{
    requireActive();
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert) return;
    // Runs while the dataset is still in edit or insert state, so the hook may write fields, and
    // if it throws, nothing has been posted.
    if (beforePost) beforePost(*this);
    // With no filter or range the posted row is put in place without rebuilding the view.
    const bool inPlace = !m_viewDirty && !(m_filtered && m_filter) && !m_rangeOn;
    const Order order = inPlace ? currentOrder() : Order{};
    const auto less = [&](const Row *a, const Row *b) { return rowBefore(*a, *b, order); };
    if (m_state == DatasetState::Insert) {
        std::shared_ptr<Row> row = std::move(m_pending);
        m_pending.reset();
        Row *posted = row.get();
        // Set before the view is rebuilt, so that rebuildView finds the new row by its id and puts
        // the cursor on it.
        m_currentId = posted->id;
        m_rows->rows.push_back(std::move(row));
        if (inPlace) {
            // The rest of the view is sorted already, so one search is enough. Into keys 10, 20,
            // 30 a new 20 goes at index 2, behind the older row with the same key.
            const auto it = std::upper_bound(m_view.begin(), m_view.end(), posted, less);
            m_pos = int(it - m_view.begin());
            m_view.insert(it, posted);
        }
    } else if (inPlace && m_pos >= 0 && size_t(m_pos) < m_view.size()) {
        Row *posted = m_view[size_t(m_pos)];
        // If the row still fits between its neighbours, it stays where it is.
        const bool afterPrev = m_pos == 0 || less(m_view[size_t(m_pos) - 1], posted);
        const bool beforeNext = size_t(m_pos) + 1 == m_view.size() || less(posted, m_view[size_t(m_pos) + 1]);
        if (!afterPrev || !beforeNext) {
            // The row has to come out first, because the binary search needs a sorted list. When
            // 10 in 10, 20, 30 becomes 25, the rest is 20, 30 and the row goes back in at index 1.
            m_view.erase(m_view.begin() + m_pos);
            const auto it = std::lower_bound(m_view.begin(), m_view.end(), posted, less);
            m_pos = int(it - m_view.begin());
            m_view.insert(it, posted);
        }
    }
    m_editBackup.clear();
    m_editTouched.clear();
    m_modified = false;
    // Set directly and not through setState, so observers hear of the change after the row is in
    // place and the view is settled.
    m_state = DatasetState::Browse;
    notifyRowsChanged(!inPlace);
    ensureView();
    notify({DatasetEventKind::StateChanged});
    notify({DatasetEventKind::RowPosted});
    // The filter or range may hide the posted row and leave the cursor on another one, so the
    // details have to check.
    notifyDetails();
    if (afterPost) afterPost(*this);
}

void Dataset::cancel()
{
    if (m_state == DatasetState::Edit) {
        // Only what this cursor wrote goes back: another cursor may have posted to the same row meanwhile.
        if (Row *row = currentRow(); row && row->values.size() == m_editBackup.size()) {
            for (size_t i = 0; i < m_editBackup.size(); ++i) {
                if (i < m_editTouched.size() && m_editTouched[i]) row->values[i] = m_editBackup[i];
            }
        }
        m_editBackup.clear();
        m_editTouched.clear();
        m_modified = false;
        m_state = DatasetState::Browse;
        notify({DatasetEventKind::StateChanged});
        notify({DatasetEventKind::Reset});
    } else if (m_state == DatasetState::Insert) {
        m_pending.reset();
        m_modified = false;
        m_state = DatasetState::Browse;
        ensureView();
        notify({DatasetEventKind::StateChanged});
        notify({DatasetEventKind::Reset});
        // The cursor never left its old record during the insert, so the details now go back from
        // the dropped row's sets to that record's.
        notifyDetails();
    }
}

// Settles a pending edit before the cursor moves or the view changes: with changes it is posted,
// without them cancelled. Defaults filled in by insert() do not count as changes, so leaving an
// untouched new row discards it.
void Dataset::checkBrowseMode()
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert) return;
    if (m_modified)
        post();
    else
        cancel();
}

void Dataset::remove()
{
    requireActive();
    // The pending row was never stored, so dropping it is all the deletion there is.
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (m_state == DatasetState::Edit) cancel();
    ensureView();
    if (m_view.empty() || m_pos < 0)
        throw DatasetError(
            QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(name()));
    if (beforeDelete) beforeDelete(*this);
    // The hook may have changed rows or moved the cursor, so the view and the position are checked
    // again before the row is picked.
    ensureView();
    if (m_view.empty() || m_pos < 0) return;
    const Row *victim = m_view[size_t(m_pos)];
    auto &rows = m_rows->rows;
    // This frees the row while m_view still holds its pointer. notifyRowsChanged below marks the
    // view dirty before it calls others, so the stale pointer is not read.
    rows.erase(
        std::remove_if(rows.begin(), rows.end(), [victim](const auto &r) { return r.get() == victim; }),
        rows.end());
    const int pos = m_pos;
    m_currentId = NoRecord;
    notifyRowsChanged();
    ensureView();
    // The next row moves up into the gap; after deleting the last of 5 rows, index 4 becomes 3.
    m_pos = m_view.empty() ? -1 : std::min(pos, int(m_view.size()) - 1);
    m_currentId = m_pos < 0 ? NoRecord : m_view[size_t(m_pos)]->id;
    m_bof = m_pos <= 0;
    m_eof = m_view.empty();
    afterMove(true);
}

void Dataset::emptyDataSet()
{
    requireActive();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) cancel();
    // A detail whose master has no record has nothing to empty. Otherwise a detail clears the rows
    // of the master's current record and leaves those of other records alone.
    if (!m_rows) return;
    m_rows->rows.clear();
    m_currentId = NoRecord;
    m_pos = -1;
    notifyRowsChanged();
    ensureView();
    m_bof = m_eof = true;
    notify({DatasetEventKind::Reset});
    notifyDetails();
}

// ---------------------------------------------------------------------------------------------
// Notification

void Dataset::notify(const DatasetEvent &event)
{
    // While controls are disabled, events are dropped and the single Reset from enableControls
    // stands in for them. Moves of details and the afterScroll hook do not pass through here and
    // go on as usual.
    if (m_disableCount > 0) {
        m_pendingRefresh = true;
        return;
    }
    if (m_observers.empty()) return;
    const auto observers = m_observers; // an observer may unsubscribe while we call it
    for (const auto &[token, fn] : observers)
        fn(event);
}

// Tells the other cursors on the same rows that their views are out of date; most rebuild when
// next used. post passes false when it has already placed the row in its own view.
void Dataset::notifyRowsChanged(bool selfDirty)
{
    if (selfDirty) m_viewDirty = true;
    if (!m_rows) return;
    const auto viewers = m_rows->viewers;
    for (Dataset *v : viewers) {
        // A viewer dropped by an earlier viewer's observer is gone.
        if (v == this || !m_rows ||
            std::find(m_rows->viewers.begin(), m_rows->viewers.end(), v) == m_rows->viewers.end())
            continue;
        v->m_viewDirty = true;
        // Only a cursor whose details hang on its current record must settle it now.
        if (!v->m_followers.empty()) {
            const RecordId before = v->m_currentId;
            v->ensureView();
            // The rebuild may have put that cursor on another record, for instance after its row
            // was deleted, and its details must not stay with the old one.
            if (before != v->m_currentId) v->notifyDetails();
        }
        v->notify({DatasetEventKind::Reset});
    }
}

void Dataset::notifyDetails()
{
    // A follower may go away (a clone deleted by an observer) while we walk the list.
    const auto followers = m_followers;
    for (Dataset *d : followers) {
        if (std::find(m_followers.begin(), m_followers.end(), d) != m_followers.end()) d->masterMoved();
    }
}

void Dataset::disableControls()
{
    ++m_disableCount;
}

// Calls nest: after two disables the second enable sends the Reset. A surplus call does nothing.
void Dataset::enableControls()
{
    if (m_disableCount == 0) return;
    if (--m_disableCount == 0) {
        m_pendingRefresh = false;
        notify({DatasetEventKind::Reset});
    }
}

// The token is the one way to unsubscribe. Observers are called in the order in which they were
// added.
int Dataset::subscribe(std::function<void(const DatasetEvent &)> observer)
{
    const int token = m_nextObserver++;
    m_observers.emplace_back(token, std::move(observer));
    return token;
}

void Dataset::unsubscribe(int token)
{
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [token](const auto &p) { return p.first == token; }),
                      m_observers.end());
}

// ---------------------------------------------------------------------------------------------
// Order, range, filter

void Dataset::setIndexFieldNames(const QString &fields)
{
    // A pending edit is settled first, while the old order still holds. The same step opens the
    // other methods that change order, range or filter.
    if (active()) checkBrowseMode();
    m_indexFieldNames = fields;
    // A named index would win over the field list, so it has to be dropped for the new fields to
    // count.
    m_indexName.clear();
    m_viewDirty = true;
    if (active()) {
        ensureView();
        notify({DatasetEventKind::Reset});
    }
}

QString Dataset::indexFieldNames() const
{
    if (!m_indexName.isEmpty()) {
        for (const IndexDef &def : m_indexes) {
            if (def.name.compare(m_indexName, Qt::CaseInsensitive) == 0)
                return def.fields.join(QLatin1Char(';'));
        }
    }
    return m_indexFieldNames;
}

void Dataset::addIndex(const QString &indexName, const QString &fields, const QString &descendingFields,
                       bool caseInsensitive)
{
    // Adding a name that exists replaces its index. If that index was in use, the order falls back
    // to the plain field list and setIndexName must be called again.
    deleteIndex(indexName);
    m_indexes.push_back({indexName, fields.split(QLatin1Char(';'), Qt::SkipEmptyParts),
                         descendingFields.split(QLatin1Char(';'), Qt::SkipEmptyParts), caseInsensitive});
}

void Dataset::deleteIndex(const QString &indexName)
{
    m_indexes.erase(std::remove_if(m_indexes.begin(), m_indexes.end(),
                                   [&](const IndexDef &d) {
                                       return d.name.compare(indexName, Qt::CaseInsensitive) == 0;
                                   }),
                    m_indexes.end());
    // The index in use is gone, so the name is cleared and the view is sorted by the plain field
    // list.
    if (m_indexName.compare(indexName, Qt::CaseInsensitive) == 0) setIndexName({});
}

bool Dataset::hasIndex(const QString &indexName) const
{
    return std::any_of(m_indexes.begin(), m_indexes.end(), [&](const IndexDef &d) {
        return d.name.compare(indexName, Qt::CaseInsensitive) == 0;
    });
}

void Dataset::setIndexName(const QString &indexName)
{
    // Checked before the pending edit is touched, so an unknown name changes nothing. An empty
    // name is allowed and returns to the plain field list.
    if (!indexName.isEmpty() && !hasIndex(indexName))
        throw DatasetError(QStringLiteral("%1: Index '%2' not found").arg(name(), indexName));
    if (active()) checkBrowseMode();
    m_indexName = indexName;
    m_viewDirty = true;
    if (active()) {
        ensureView();
        notify({DatasetEventKind::Reset});
    }
}

QString Dataset::indexName() const
{
    return m_indexName;
}

// Both bounds are inclusive and follow the fields of the current order. Ordered by "Year;Month",
// low 2020 and high 2022 show every month of those three years. A later change of order makes the
// same bounds apply to other fields.
void Dataset::setRange(const QVariantList &low, const QVariantList &high)
{
    if (active()) checkBrowseMode();
    m_rangeLow = low;
    m_rangeHigh = high;
    m_rangeOn = true;
    viewChanged();
}

void Dataset::cancelRange()
{
    if (!m_rangeOn) return;
    if (active()) checkBrowseMode();
    m_rangeOn = false;
    m_rangeLow.clear();
    m_rangeHigh.clear();
    viewChanged();
}

bool Dataset::hasRange() const
{
    return m_rangeOn;
}

void Dataset::setFilter(FilterFn filter, const QString &text)
{
    if (active()) checkBrowseMode();
    m_filter = std::move(filter);
    m_filterText = text;
    // A filter has no effect until setFiltered(true), so while filtering is off the view need not
    // change.
    if (m_filtered) viewChanged();
}

void Dataset::setFiltered(bool on)
{
    if (on == m_filtered) return;
    if (active()) checkBrowseMode();
    // With the flag on but no filter function set, rowVisible lets every row through.
    m_filtered = on;
    viewChanged();
}

void Dataset::viewChanged()
{
    // Another set of rows is visible: views rebuild, and the cursor goes to the first record.
    m_viewDirty = true;
    // While closed it is enough to have marked the view; open() builds it.
    if (!active()) return;
    const RecordId before = m_currentId;
    ensureView();
    // Rebuilding may already have taken the cursor off a row that is no longer visible; first()
    // then sees no move of its own, but the details must follow the record the cursor is on.
    const RecordId rebuilt = m_currentId;
    notify({DatasetEventKind::Reset});
    first();
    // Say record 7 at index 0 becomes hidden and the rebuild puts record 9 there. first() then
    // goes from 9 to 9 and reports no move, so the details are told here. Had first() moved, it
    // would have told them itself.
    if (rebuilt != before && m_currentId == rebuilt) notifyDetails();
}

} // namespace ds
