/*
 * Stores a tree of datasets in one SQLite file and loads it back. Saving lists the tree's tables,
 * packs the stored fields of a row into one blob, writes a temporary file beside the target and
 * puts it in place once it is complete and synced. Loading opens the file read-only, compares the
 * stored structure with the tree's, rebuilds the rows in memory and checks a digest before the
 * dataset's rows are replaced. Both directions take masters before details and number the rows of
 * a table 1, 2, 3, because a detail row names its master by that number.
 */
#include "store/catalogue.h"

#include "platform/safefile.h"

#include "dataset/rows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtEndian>

#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "TVC1": marks an SQLite file as one of our catalogues.
constexpr qint64 kApplicationId = 0x54564331;
// Written as user_version and as the 'version' entry of the info table; readTree compares the
// entry. Raising it makes files with the old number fail as OtherStructure.
constexpr int kFormatVersion = 1;

// The bookkeeping tables share the file with the dataset tables. Their common prefix is refused
// for datasets by isReservedTableName, so the names cannot collide.
const QString kInfoTable = QStringLiteral("tarnovelle_info");
const QString kDatasetsTable = QStringLiteral("tarnovelle_datasets");
const QString kFieldsTable = QStringLiteral("tarnovelle_fields");
const QString kRowColumn = QStringLiteral("tv_row");
const QString kParentColumn = QStringLiteral("tv_parent");
const QString kPositionColumn = QStringLiteral("tv_position");
const QString kValuesColumn = QStringLiteral("tv_values");

CatalogueResult failure(CatalogueFailure kind, const QString &message)
{
    CatalogueResult r;
    r.failure = kind;
    r.error = message;
    return r;
}

// Identifiers cannot be bound as parameters in SQL, so dataset names enter the statement text
// quoted, with inner quotes doubled: a"b becomes "a""b".
QString quoted(const QString &identifier)
{
    QString s = identifier;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// These words are stored in the fields table and compared on load. Changing one makes existing
// files fail the structure check, while reordering the enum does no harm.
QString kindName(ds::FieldKind kind)
{
    switch (kind) {
    case ds::FieldKind::Integer:
        return QStringLiteral("Integer");
    case ds::FieldKind::Text:
        return QStringLiteral("Text");
    case ds::FieldKind::AnsiText:
        return QStringLiteral("AnsiText");
    case ds::FieldKind::Boolean:
        return QStringLiteral("Boolean");
    case ds::FieldKind::Date:
        return QStringLiteral("Date");
    case ds::FieldKind::Time:
        return QStringLiteral("Time");
    case ds::FieldKind::DateTime:
        return QStringLiteral("DateTime");
    case ds::FieldKind::Memo:
        return QStringLiteral("Memo");
    case ds::FieldKind::Nested:
        return QStringLiteral("Nested");
    }
    return {};
}

// --- the tree as tables ----------------------------------------------------------------------------

struct TableInfo
{
    // Not owned: a Tree can be used as long as the datasets it was described from exist.
    ds::Dataset *dataset = nullptr;
    int master = -1;          // index of the master's table, -1 for the root
    int linkField = -1;       // the master's nested-table field that holds this table's rows
    std::vector<int> columns; // the stored (not nested) fields, in field order
};

// Either error is empty and tables covers the whole tree, or error is set and tables is
// incomplete. Callers test error before they use the tables.
struct Tree
{
    std::vector<TableInfo> tables; // pre-order: every master before its details
    QString error;
};

// SQLite keeps the "sqlite_" prefix for itself, and the second prefix belongs to the bookkeeping
// tables. Case is ignored because SQLite ignores it in table names.
bool isReservedTableName(const QString &name)
{
    return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
           name.startsWith(QLatin1String("tarnovelle_"), Qt::CaseInsensitive);
}

// Walks the tree depth first and appends a TableInfo per dataset. The set of names is shared by
// the whole walk, since datasets from different branches become tables of the same file.
void collect(ds::Dataset &dataset, int master, Tree &tree, QSet<QString> &names)
{
    // Once an error is set the remaining calls return at once, so the first message is the one
    // reported.
    if (!tree.error.isEmpty()) return;
    // Lower case, because SQLite would take "Zone" and "zone" for the same table.
    const QString key = dataset.name().toLower();
    if (dataset.name().isEmpty() || names.contains(key) || isReservedTableName(dataset.name())) {
        tree.error = QStringLiteral("The dataset name '%1' cannot be stored").arg(dataset.name());
        return;
    }
    names.insert(key);
    TableInfo info;
    info.dataset = &dataset;
    info.master = master;
    info.linkField = dataset.linkFieldIndex();
    QSet<QString> fieldNames;
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        const ds::FieldDef &def = dataset.fieldDef(i);
        const QString fkey = def.name.toLower();
        if (def.name.isEmpty() || fieldNames.contains(fkey)) {
            tree.error =
                QStringLiteral("The field name '%1' of %2 cannot be stored").arg(def.name, dataset.name());
            return;
        }
        fieldNames.insert(fkey);
        // A nested field takes part in the name check but gets no place in the blob: its rows go
        // to the detail's own table.
        if (def.kind != ds::FieldKind::Nested) info.columns.push_back(i);
    }
    // The details refer to this table by index. A pointer would go stale when the vector grows
    // during the recursion below.
    const int self = int(tree.tables.size());
    tree.tables.push_back(std::move(info));
    // One table per link field: a second dataset over the same link field shows the same rows.
    QSet<int> linkFields;
    for (ds::Dataset *detail : dataset.details()) {
        if (linkFields.contains(detail->linkFieldIndex())) continue;
        linkFields.insert(detail->linkFieldIndex());
        collect(*detail, self, tree, names);
    }
}

// Checks that the walk starts at the top. A detail or a clone is refused, as its rows would be
// stored without the master they belong to or through a second view.
Tree describe(ds::Dataset &root)
{
    Tree tree;
    if (root.master() || root.isClone()) {
        tree.error = QStringLiteral("%1 is not the root of its tree").arg(root.name());
        return tree;
    }
    QSet<QString> names;
    collect(root, -1, tree, names);
    return tree;
}

// The structure as stored in the structure tables, one line per dataset and per field.
QString datasetLine(qlonglong position, const QString &name, const QString &master, const QString &link)
{
    return QStringLiteral("dataset ") + QString::number(position) + QLatin1Char(' ') + name +
           QStringLiteral(" master '") + master + QStringLiteral("' link '") + link + QLatin1Char('\'');
}

// Gives, for example, "field 2.0 Code Integer 0" for the first field of the third dataset.
// readTree builds its lines from the file with the same function, so a change of format here
// affects both sides alike.
QString fieldLine(qlonglong dataset, qlonglong position, const QString &name, const QString &kind,
                  qlonglong size)
{
    return QStringLiteral("field ") + QString::number(dataset) + QLatin1Char('.') +
           QString::number(position) + QLatin1Char(' ') + name + QLatin1Char(' ') + kind + QLatin1Char(' ') +
           QString::number(size);
}

// The expected side of the structure check: a dataset line followed by the lines of its fields, in
// table order. Nested fields are listed too, although they have no stored value. The root has an
// empty master and link.
QStringList structureLines(const Tree &tree)
{
    QStringList lines;
    for (size_t t = 0; t < tree.tables.size(); ++t) {
        const TableInfo &info = tree.tables[t];
        const ds::Dataset &d = *info.dataset;
        const QString master = info.master < 0 ? QString() : tree.tables[size_t(info.master)].dataset->name();
        const QString link = info.master < 0
                                 ? QString()
                                 : tree.tables[size_t(info.master)].dataset->fieldDef(info.linkField).name;
        lines << datasetLine(qlonglong(t), d.name(), master, link);
        for (int f = 0; f < d.fieldCount(); ++f) {
            const ds::FieldDef &def = d.fieldDef(f);
            lines << fieldLine(qlonglong(t), f, def.name, kindName(def.kind), def.size);
        }
    }
    return lines;
}

// A stored structure line matches the tree's when it is the same, or when it is the same text field
// saved with a smaller size: a text field that has grown since (an option text that needed more room)
// still holds every stored text, so such a catalogue opens as it is.
bool sameOrWidened(const QString &stored, const QString &expected)
{
    if (stored == expected) return true;
    // Dataset lines get no tolerance: position, name, master and link must be identical.
    if (!stored.startsWith(QLatin1String("field ")) || !expected.startsWith(QLatin1String("field ")))
        return false;
    const QStringList a = stored.split(QLatin1Char(' '));
    const QStringList b = expected.split(QLatin1Char(' '));
    // Five parts are "field", the position pair, name, kind and size. A field name with a blank in
    // it splits into more parts, so such a field passes only by the exact comparison above.
    if (a.size() != 5 || b.size() != 5) return false;
    const bool text =
        b[3] == QLatin1String("Text") || b[3] == QLatin1String("AnsiText") || b[3] == QLatin1String("Memo");
    bool okA = false, okB = false;
    const qlonglong sizeA = a[4].toLongLong(&okA), sizeB = b[4].toLongLong(&okB);
    // Stored size 20 against an expected 30 passes. Stored 30 against 20 fails, because a stored
    // text might not fit the field any more.
    return text && okA && okB && a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3] && sizeA >= 0 &&
           sizeA <= sizeB;
}

// The number of lines must agree as well, so a field or dataset that was added or removed since
// the save is a mismatch.
bool sameOrWidened(const QStringList &stored, const QStringList &expected)
{
    if (stored.size() != expected.size()) return false;
    for (int i = 0; i < stored.size(); ++i)
        if (!sameOrWidened(stored[i], expected[i])) return false;
    return true;
}

// --- values ----------------------------------------------------------------------------------------
//
// The stored fields of a row travel as one blob, field after field in field order, each a tag byte
// (0 null, 1 a value) followed, for a value, by (little-endian):
//   Integer            4 bytes, signed
//   Boolean            1 byte, 0 or 1
//   Date               8 bytes, the Julian day number
//   Time               4 bytes, milliseconds since midnight
//   DateTime           a text: the ISO 8601 form with milliseconds (and the offset or "Z" when it has one)
//   Text, ANSI, Memo   a text: 4 bytes length in UTF-16 code units, then the UTF-16 code units
// One blob per row keeps the file a table per dataset with a record per row, and makes writing and
// reading several times faster than one column per field.

class RowEncoder
{
  public:
    // One encoder serves all rows of a save: writeTree clears it, puts the fields in column order
    // and then takes bytes().
    void clear() { m_bytes.clear(); }
    const QByteArray &bytes() const { return m_bytes; }

    // The shortcut needs both the value's type and the field's kind to match. An integer held by a
    // field of another kind goes through the QVariant path and is converted there. The integer 5
    // becomes the bytes 01 05 00 00 00.
    void put(const ds::FieldDef &def, const ds::Value &stored)
    {
        // Integers and texts straight from the row; everything else through its QVariant.
        if (const std::optional<int> i = stored.integer(); i && def.kind == ds::FieldKind::Integer) {
            value();
            putFixed(qint32(*i));
            return;
        }
        if (const QString *t = stored.text();
            t && (def.kind == ds::FieldKind::Text || def.kind == ds::FieldKind::AnsiText ||
                  def.kind == ds::FieldKind::Memo)) {
            value();
            putText(*t);
            return;
        }
        put(def, stored.toVariant());
    }

    // Writes a tag for each call, even when there is nothing to store. RowDecoder finds fields by
    // counting, so a field left out would shift those after it.
    void put(const ds::FieldDef &def, const QVariant &v)
    {
        if (!v.isValid() || v.isNull()) {
            m_bytes.append('\0');
            return;
        }
        switch (def.kind) {
        case ds::FieldKind::Integer:
            value();
            putFixed(qint32(v.toInt()));
            return;
        case ds::FieldKind::Boolean:
            value();
            m_bytes.append(v.toBool() ? '\1' : '\0');
            return;
        case ds::FieldKind::Date: {
            const QDate d = v.toDate();
            // The validity check comes before value(): once tag 1 is in the buffer its payload has
            // to follow. Leaving the switch here ends at the null tag below.
            if (!d.isValid()) break;
            value();
            putFixed(qint64(d.toJulianDay()));
            return;
        }
        case ds::FieldKind::Time: {
            const QTime t = v.toTime();
            if (!t.isValid()) break;
            value();
            putFixed(qint32(t.msecsSinceStartOfDay()));
            return;
        }
        case ds::FieldKind::DateTime: {
            const QDateTime dt = v.toDateTime();
            if (!dt.isValid()) break;
            value();
            putText(dt.toString(Qt::ISODateWithMs));
            return;
        }
        case ds::FieldKind::Text:
        case ds::FieldKind::AnsiText:
        case ds::FieldKind::Memo:
            value();
            putText(v.toString());
            return;
        // Not expected in practice, since collect keeps nested fields out of the columns. A null
        // tag would still keep the blob readable.
        case ds::FieldKind::Nested:
            break;
        }
        m_bytes.append('\0'); // an invalid date or time is no value
    }

  private:
    void value() { m_bytes.append('\1'); }
    // The type of the argument decides how many bytes are written, which is why callers cast
    // explicitly. RowDecoder has to read with a type of the same width.
    template <typename T> void putFixed(T v)
    {
        const T le = qToLittleEndian(v);
        m_bytes.append(reinterpret_cast<const char *>(&le), sizeof le);
    }
    // "AB" becomes 02 00 00 00 41 00 42 00: the length counts code units, not bytes. An empty text
    // is four zero bytes after its tag and so stays distinct from null.
    void putText(const QString &s)
    {
        putFixed(quint32(s.size()));
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        // On a little-endian machine the text in memory already has the file's byte order and can
        // be copied whole; other machines convert unit by unit.
        m_bytes.append(reinterpret_cast<const char *>(s.utf16()), s.size() * qsizetype(sizeof(char16_t)));
#else
        for (QChar c : s)
            putFixed(quint16(c.unicode()));
#endif
    }

    QByteArray m_bytes;
};

// One copy of each distinct text of a load: the rows share it (texts are implicitly shared, a
// write to one value makes that value its own). Most texts of a catalogue repeat: option texts,
// default names, times; a thousand installations hold the same few thousand texts.
class TextPool
{
  public:
    // The reference points into the hash and may go stale at the next insertion, so the decoder
    // copies the value out at once.
    const ds::Value &take(const QString &text)
    {
        auto it = m_texts.find(text);
        if (it == m_texts.end()) it = m_texts.insert(text, ds::Value(text));
        return it.value();
    }

  private:
    QHash<QString, ds::Value> m_texts;
};

// Reads a row blob back; every read is bounded, and anything that does not fit makes the row invalid.
class RowDecoder
{
  public:
    // Keeps bare pointers into the bytes. The array must outlive the decoder and stay unchanged
    // meanwhile, as the local in readTree's row loop does.
    RowDecoder(const QByteArray &bytes, TextPool &texts)
        : m_p(bytes.constData()), m_end(bytes.constData() + bytes.size()), m_texts(texts)
    {
    }
    // To be asked after the last field: bytes left over mean that the blob does not belong to this
    // set of columns.
    bool atEnd() const { return m_p == m_end; }

    // Reads the next field. The calls must follow the order in which the encoder put the fields,
    // as the blob carries no names. After false the read position is of no use and the row has to
    // be given up.
    bool get(const ds::FieldDef &def, ds::Value &out)
    {
        quint8 tag = 0;
        if (!getFixed(tag) || tag > 1) return false;
        if (tag == 0) return true; // null: the row's values start null
        switch (def.kind) {
        case ds::FieldKind::Integer: {
            qint32 v = 0;
            if (!getFixed(v)) return false;
            out = ds::Value(int(v));
            return true;
        }
        case ds::FieldKind::Boolean: {
            quint8 v = 0;
            if (!getFixed(v) || v > 1) return false;
            out = ds::Value(v == 1);
            return true;
        }
        case ds::FieldKind::Date: {
            qint64 jd = 0;
            if (!getFixed(jd)) return false;
            // An out-of-range day number gives an invalid QDate, which is refused here. The
            // encoder does not write such dates, so this points to damaged data.
            const QDate d = QDate::fromJulianDay(jd);
            if (!d.isValid()) return false;
            out = QVariant(d);
            return true;
        }
        case ds::FieldKind::Time: {
            qint32 ms = 0;
            // A day has 24 * 60 * 60 * 1000 = 86400000 ms, so the largest value accepted is
            // 86399999, which is 23:59:59.999.
            if (!getFixed(ms) || ms < 0 || ms >= 86400000) return false;
            out = QVariant(QTime::fromMSecsSinceStartOfDay(ms));
            return true;
        }
        case ds::FieldKind::DateTime: {
            QString text;
            if (!getText(text)) return false;
            const QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
            if (!dt.isValid()) return false;
            out = QVariant(dt);
            return true;
        }
        case ds::FieldKind::Text:
        case ds::FieldKind::AnsiText:
        case ds::FieldKind::Memo: {
            QString text;
            if (!getText(text)) return false;
            // Keeps the field's length limit for a text that exceeds it: with size 10, a text of
            // 12 units keeps its first 10. Memo fields and fields of size 0 have no limit.
            if (def.kind != ds::FieldKind::Memo && def.size > 0 && text.size() > def.size)
                text.truncate(def.size);
            out = m_texts.take(text);
            return true;
        }
        case ds::FieldKind::Nested:
            break;
        }
        return false;
    }

  private:
    template <typename T> bool getFixed(T &v)
    {
        // Compares the number of bytes left instead of advancing first, so the pointer cannot pass
        // the end of the blob.
        if (m_end - m_p < qsizetype(sizeof(T))) return false;
        T raw;
        // The value can start at an odd address, after one-byte tags for instance, so it is copied
        // rather than read through a cast pointer.
        std::memcpy(&raw, m_p, sizeof raw);
        v = qFromLittleEndian(raw);
        m_p += sizeof raw;
        return true;
    }
    bool getText(QString &text)
    {
        quint32 length = 0;
        // The product is formed in 64 bits. In 32 bits a damaged length of 2147483648 would double
        // to 0 and pass the check; here it is 4294967296 and fails.
        if (!getFixed(length) || quint64(length) * 2 > quint64(m_end - m_p)) return false;
        text.resize(qsizetype(length)); // never null: an empty text stays an empty text, not null
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        std::memcpy(text.data(), m_p, size_t(length) * 2);
        m_p += size_t(length) * 2;
#else
        for (quint32 i = 0; i < length; ++i) {
            quint16 u = 0;
            // Needs no check of its own, because the length test above covers the whole text.
            getFixed(u);
            text[qsizetype(i)] = QChar(u);
        }
#endif
        return true;
    }

    const char *m_p;
    const char *m_end;
    TextPool &m_texts;
};

// A digest of every stored row, kept in the file: SQLite does not notice every cut or damaged page (a
// zero-filled tail of the last page, a changed byte inside a text), the digest does.
class RowDigest
{
  public:
    // m_ok stays true only while the OpenSSL calls succeed. A failure is remembered and shows up
    // in result(), so add() needs no return value.
    RowDigest() : m_ctx(EVP_MD_CTX_new())
    {
        m_ok = m_ctx && EVP_DigestInit_ex(m_ctx, EVP_sha256(), nullptr) == 1;
    }
    ~RowDigest() { EVP_MD_CTX_free(m_ctx); }
    // A copy would free the same context a second time.
    RowDigest(const RowDigest &) = delete;
    RowDigest &operator=(const RowDigest &) = delete;

    // Feeds 32 bytes of header before the values. With the blob's length in it, bytes cannot move
    // from one row to the next without changing the digest. The order of the calls counts too:
    // saving and loading must add the rows in the same order.
    void add(qlonglong number, qlonglong parent, qlonglong position, const QByteArray &values)
    {
        const qint64 head[4] = {qToLittleEndian(qint64(number)), qToLittleEndian(qint64(parent)),
                                qToLittleEndian(qint64(position)), qToLittleEndian(qint64(values.size()))};
        m_ok = m_ok && EVP_DigestUpdate(m_ctx, head, sizeof head) == 1 &&
               EVP_DigestUpdate(m_ctx, values.constData(), size_t(values.size())) == 1;
    }
    // Empty when the digest could not be computed (never equal to a stored one).
    QString result()
    {
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (!m_ok || EVP_DigestFinal_ex(m_ctx, md, &length) != 1) return {};
        // The context is finished after EVP_DigestFinal_ex, so a second call returns the empty
        // text. The first gives 64 hex digits for SHA-256.
        m_ok = false;
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(md), int(length)).toHex());
    }

  private:
    EVP_MD_CTX *m_ctx;
    bool m_ok = false;
};

// --- connections and files -------------------------------------------------------------------------

// One named connection per use; removed when the scope ends (after every query on it is gone).
class Connection
{
  public:
    Connection(const QString &file, bool readOnly)
    {
        // Qt keeps connections in a registry by name, and adding a name twice replaces the first
        // connection. The atomic counter gives a new name for each use, also across threads.
        static std::atomic<quint64> counter{0};
        m_name = QStringLiteral("tarnovelle-catalogue-%1").arg(++counter);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        // Loading must leave the file as it is. Without this option SQLite opens for writing and
        // creates a missing file.
        if (readOnly) db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        m_open = db.open();
        if (!m_open) m_error = db.lastError().text();
    }
    ~Connection()
    {
        {
            // The inner block ends this handle before removeDatabase, which Qt requires to run
            // with no handle to the connection left. The argument false keeps database() from
            // opening the connection again.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen()) db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool isOpen() const { return m_open; }
    const QString &error() const { return m_error; }
    // Returns a handle to the same connection. It and the queries made from it have to be gone
    // before the Connection is destroyed.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

  private:
    QString m_name;
    bool m_open = false;
    QString m_error;
};

// The reason of a failed SQLite write in the program's language (the driver's text when unusual).
QString writeReason(const QString &driverText)
{
    // Matches parts of SQLite's English messages: "database or disk is full" becomes the system's
    // text for ENOSPC, "attempt to write a readonly database" the one for EROFS.
    const QString t = driverText.toLower();
    if (t.contains(QLatin1String("disk is full"))) return SystemReason(ENOSPC);
    if (t.contains(QLatin1String("disk i/o error"))) return SystemReason(EIO);
    if (t.contains(QLatin1String("readonly"))) return SystemReason(EROFS);
    if (t.contains(QLatin1String("unable to open"))) return SystemReason(EACCES);
    return driverText;
}

// Forces a path's data to the disk. fsync acts on the file, not on the descriptor, so it covers
// what SQLite wrote through its own. A directory cannot be opened for writing, hence the separate
// flags.
bool syncPath(const QString &path, bool directory)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), (directory ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// --- writing ---------------------------------------------------------------------------------------

bool exec(QSqlQuery &q, const QString &sql, QString *error)
{
    // On failure the message carries the start of the statement, cut at 200 characters because
    // statements can be long.
    if (q.exec(sql)) return true;
    *error = QStringLiteral("%1 (%2)").arg(q.lastError().text(), sql.left(200));
    return false;
}

// Inserts the rows of one table, many rows per statement. The values are bound by name: Qt's binding
// by position formats a name for every value it binds, which costs more than the insert itself.
class TableWriter
{
  public:
    // Four values per row make 256 bound values per statement, below the limit of 999 that older
    // SQLite libraries have by default.
    static constexpr int kRowsPerStatement = 64;

    // Builds INSERT ... VALUES (:n0,:p0,:q0,:v0),(:n1,:p1,:q1,:v1) and so on up to row 63, and a
    // second statement for one row that reuses the names of row 0.
    TableWriter(QSqlDatabase db, const QString &table) : m_batch(db), m_single(db), m_table(table)
    {
        QString many;
        for (int i = 0; i < kRowsPerStatement; ++i) {
            QStringList row;
            for (const char *part : {"n", "p", "q", "v"})
                row << QStringLiteral(":%1%2").arg(QLatin1String(part)).arg(i);
            m_names.push_back(row);
            many += (i == 0 ? QStringLiteral("(") : QStringLiteral(",(")) + row.join(QLatin1Char(',')) +
                    QLatin1Char(')');
        }
        // SQLite resolves the table while preparing, so the table must have been created before
        // the writer is made.
        m_ok = m_batch.prepare(QStringLiteral("INSERT INTO %1 VALUES %2").arg(quoted(table), many)) &&
               m_single.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                    .arg(quoted(table), m_names[0].join(QLatin1Char(','))));
        if (!m_ok) m_error = m_batch.lastError().text() + m_single.lastError().text();
        m_pending.reserve(kRowsPerStatement);
    }

    // Collects rows and writes them in groups of 64: of 150 rows, two groups of 64 go out here and
    // the last 22 wait for finish(). An error may therefore appear some calls after the row that
    // caused it.
    bool add(qlonglong number, qlonglong parent, qlonglong position, const QByteArray &values)
    {
        if (!m_ok) return false;
        m_pending.push_back({number, parent, position, values});
        if (int(m_pending.size()) == kRowsPerStatement) {
            for (int i = 0; i < kRowsPerStatement; ++i)
                bind(m_batch, m_names[size_t(i)], m_pending[size_t(i)]);
            // The values are already bound to the statement, so the list can be emptied before the
            // statement runs.
            m_pending.clear();
            if (!m_batch.exec()) return fail(m_batch);
        }
        return true;
    }

    // Must be called after the last add(); otherwise up to 63 rows would be missing from the
    // table.
    bool finish()
    {
        if (!m_ok) return false;
        for (const Pending &p : m_pending) {
            bind(m_single, m_names[0], p);
            if (!m_single.exec()) return fail(m_single);
        }
        m_pending.clear();
        return true;
    }

    const QString &error() const { return m_error; }

  private:
    struct Pending
    {
        qlonglong number, parent, position;
        QByteArray values;
    };
    static void bind(QSqlQuery &q, const QStringList &names, const Pending &p)
    {
        q.bindValue(names[0], p.number);
        // Parent 0 stands for "no master" and is stored as NULL. readTree turns NULL back into 0,
        // so the digest sees the same number on both sides.
        q.bindValue(names[1],
                    p.parent == 0 ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(p.parent));
        q.bindValue(names[2], p.position);
        q.bindValue(names[3], p.values);
    }
    bool fail(const QSqlQuery &q)
    {
        // Makes later add() and finish() calls return false at once, which keeps the first error.
        m_ok = false;
        m_error = QStringLiteral("%1: %2").arg(m_table, q.lastError().text());
        return false;
    }

    QSqlQuery m_batch;
    QSqlQuery m_single;
    QString m_table;
    std::vector<QStringList> m_names; // per row of a statement: the names of its four values
    std::vector<Pending> m_pending;
    bool m_ok = false;
    QString m_error;
};

// Fills an empty database file: settings, bookkeeping tables, rows table by table, then structure
// and digest. On false the file is incomplete; write() removes it.
bool writeTree(QSqlDatabase db, const Tree &tree, QString *error)
{
    QSqlQuery q(db);
    // Journal and synchronous writes can be off because the file is a temporary one that is thrown
    // away on failure and synced by write() on success. The journal mode cannot be changed inside
    // a transaction, so this comes first. A negative cache size counts KiB: 65536 KiB are 64 MiB.
    for (const char *pragma : {"PRAGMA journal_mode=OFF", "PRAGMA synchronous=OFF",
                               "PRAGMA locking_mode=EXCLUSIVE", "PRAGMA cache_size=-65536"}) {
        if (!exec(q, QString::fromLatin1(pragma), error)) return false;
    }
    if (!exec(q, QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId), error) ||
        !exec(q, QStringLiteral("PRAGMA user_version=%1").arg(kFormatVersion), error))
        return false;
    // One transaction for the whole save; without it SQLite would commit after each statement.
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }

    if (!exec(q, QStringLiteral("CREATE TABLE %1 (key TEXT PRIMARY KEY, value TEXT)").arg(kInfoTable),
              error) ||
        !exec(
            q,
            QStringLiteral("CREATE TABLE %1 (position INTEGER PRIMARY KEY, name TEXT NOT NULL, master TEXT, "
                           "link_field TEXT, rows INTEGER NOT NULL)")
                .arg(kDatasetsTable),
            error) ||
        !exec(q,
              QStringLiteral(
                  "CREATE TABLE %1 (dataset INTEGER NOT NULL, position INTEGER NOT NULL, name TEXT NOT "
                  "NULL, kind TEXT NOT NULL, size INTEGER NOT NULL, PRIMARY KEY (dataset, position))")
                  .arg(kFieldsTable),
              error))
        return false;
    if (!exec(q,
              QStringLiteral("INSERT INTO %1 VALUES ('format', 'Tarnovelle catalogue'), ('version', '%2')")
                  .arg(kInfoTable)
                  .arg(kFormatVersion),
              error))
        return false;

    // Rows of each table in the order they are written; the row number is the index + 1.
    std::vector<std::vector<const ds::Row *>> written(tree.tables.size());
    // One digest runs across all tables, so the order of the tables counts as well as the order of
    // the rows.
    RowDigest digest;
    RowEncoder encoder;

    for (size_t t = 0; t < tree.tables.size(); ++t) {
        const TableInfo &info = tree.tables[t];
        const ds::Dataset &d = *info.dataset;
        const ds::Schema &schema = d.schema();

        if (!exec(q,
                  QStringLiteral("CREATE TABLE %1 (%2 INTEGER PRIMARY KEY, %3 INTEGER, %4 INTEGER NOT NULL, "
                                 "%5 BLOB NOT NULL)")
                      .arg(quoted(d.name()), kRowColumn, kParentColumn, kPositionColumn, kValuesColumn),
                  error))
            return false;

        TableWriter writer(db, d.name());
        std::vector<const ds::Row *> &out = written[t];
        // Writes one row set under one master row. The number runs on through the table while the
        // position restarts at 0. If master rows 1 and 2 have three and two details, the details
        // get numbers 1 to 5, parents 1,1,1,2,2 and positions 0,1,2,0,1.
        const auto writeRows = [&](const ds::RowSet *rows, qlonglong parent) {
            // A master row without a row set simply has no details; that is not an error.
            if (!rows) return true;
            qlonglong position = 0;
            for (const auto &row : rows->rows) {
                out.push_back(row.get());
                encoder.clear();
                for (int f : info.columns) {
                    static const ds::Value none;
                    // A row may hold fewer values than the schema has fields. The missing ones are
                    // written as null, so the blob keeps one tag per column.
                    encoder.put(schema.fields[size_t(f)],
                                size_t(f) < row->values.size() ? row->values[size_t(f)] : none);
                }
                // Taken after the push_back above, so the first row gets number 1 and 0 stays free
                // for "no master".
                const qlonglong number = qlonglong(out.size());
                digest.add(number, parent, position, encoder.bytes());
                if (!writer.add(number, parent, position, encoder.bytes())) return false;
                ++position;
            }
            return true;
        };

        bool ok = true;
        if (info.master < 0) {
            ok = writeRows(d.rowSet(), 0);
        } else {
            // The master's rows are visited in the order they were written, so m + 1 is the number
            // the master row has in the file. This relies on the pre-order of the tables:
            // written[info.master] is already complete.
            const TableInfo &masterInfo = tree.tables[size_t(info.master)];
            const ds::Schema &masterSchema = masterInfo.dataset->schema();
            const std::vector<const ds::Row *> &masterRows = written[size_t(info.master)];
            for (size_t m = 0; m < masterRows.size() && ok; ++m)
                ok = writeRows(masterRows[m]->nestedRows(masterSchema, info.linkField), qlonglong(m + 1));
        }
        if (!ok || !writer.finish()) {
            *error = writer.error();
            return false;
        }
    }

    // The structure last, with the row counts and the digest: a file that has them has everything.
    QSqlQuery datasets(db);
    QSqlQuery fields(db);
    if (!datasets.prepare(QStringLiteral("INSERT INTO %1 VALUES (?,?,?,?,?)").arg(kDatasetsTable)) ||
        !fields.prepare(QStringLiteral("INSERT INTO %1 VALUES (?,?,?,?,?)").arg(kFieldsTable))) {
        *error = datasets.lastError().text() + fields.lastError().text();
        return false;
    }
    for (size_t t = 0; t < tree.tables.size(); ++t) {
        const TableInfo &info = tree.tables[t];
        const ds::Dataset &d = *info.dataset;
        const bool root = info.master < 0;
        const ds::Dataset *master = root ? nullptr : tree.tables[size_t(info.master)].dataset;
        datasets.bindValue(0, qlonglong(t));
        datasets.bindValue(1, d.name());
        // A null text is stored as NULL and comes back as an empty text on reading, which matches
        // the empty master and link that structureLines gives the root.
        datasets.bindValue(2, root ? QString() : master->name());
        datasets.bindValue(3, root ? QString() : master->fieldDef(info.linkField).name);
        datasets.bindValue(4, qlonglong(written[t].size()));
        if (!datasets.exec()) {
            *error = datasets.lastError().text();
            return false;
        }
        for (int f = 0; f < d.fieldCount(); ++f) {
            const ds::FieldDef &def = d.fieldDef(f);
            fields.bindValue(0, qlonglong(t));
            fields.bindValue(1, f);
            fields.bindValue(2, def.name);
            fields.bindValue(3, kindName(def.kind));
            fields.bindValue(4, def.size);
            if (!fields.exec()) {
                *error = fields.lastError().text();
                return false;
            }
        }
    }
    // Finished only now, after the last row of the last table. readTree reports a file without
    // this entry as incomplete.
    const QString sum = digest.result();
    if (sum.isEmpty()) {
        *error = QStringLiteral("The catalogue's digest could not be computed");
        return false;
    }
    if (!exec(q, QStringLiteral("INSERT INTO %1 VALUES ('digest', '%2')").arg(kInfoTable, sum), error))
        return false;
    if (!db.commit()) {
        *error = db.lastError().text();
        return false;
    }
    return true;
}

// --- reading ---------------------------------------------------------------------------------------

struct Loaded
{
    // Owns the whole loaded tree, as detail rows hang in the row sets of their masters. The
    // dataset sees nothing of it until Load moves it over.
    std::vector<std::shared_ptr<ds::Row>> rootRows;
    CatalogueResult result;
};

// Checks identity and version first, then the structure, then each row while it is read, and the
// digest at the end. The tree supplies schemas and link fields; its datasets' rows are not changed
// here.
Loaded readTree(QSqlDatabase db, const Tree &tree)
{
    Loaded loaded;
    // Drops the rows read so far, so a failed result does not carry half a tree.
    const auto fail = [&](CatalogueFailure kind, const QString &why) {
        loaded.rootRows.clear();
        loaded.result = failure(kind, why);
        return loaded;
    };
    QSqlQuery q(db);
    q.setForwardOnly(true);

    // Is it one of ours at all? A text file or a cut header fails right here.
    if (!q.exec(QStringLiteral("PRAGMA application_id")) || !q.next())
        return fail(CatalogueFailure::NotACatalogue, q.lastError().text());
    // An SQLite file that sets no application id answers 0 here, so other programs' databases are
    // turned away before their tables are looked at.
    if (q.value(0).toLongLong() != kApplicationId)
        return fail(CatalogueFailure::NotACatalogue, QStringLiteral("The file is not a catalogue"));
    q.finish();
    if (!q.exec(QStringLiteral("SELECT value FROM %1 WHERE key = 'version'").arg(kInfoTable)) || !q.next())
        return fail(CatalogueFailure::Damaged, QStringLiteral("The catalogue has no format version"));
    if (q.value(0).toString() != QString::number(kFormatVersion))
        return fail(CatalogueFailure::OtherStructure,
                    QStringLiteral("Catalogue format %1 is not known").arg(q.value(0).toString()));
    q.finish();
    if (!q.exec(QStringLiteral("SELECT value FROM %1 WHERE key = 'digest'").arg(kInfoTable)) || !q.next())
        return fail(CatalogueFailure::Damaged, QStringLiteral("The catalogue is incomplete"));
    const QString storedDigest = q.value(0).toString();
    q.finish();

    // The structure must be exactly the tree's.
    QStringList stored;
    // The row counts as stored, in dataset order. They size the vectors below and are compared
    // with the rows actually read.
    std::vector<qlonglong> rowCounts;
    if (!q.exec(QStringLiteral("SELECT position, name, master, link_field, rows FROM %1 ORDER BY position")
                    .arg(kDatasetsTable)))
        return fail(CatalogueFailure::Damaged, q.lastError().text());
    while (q.next()) {
        stored << datasetLine(q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                              q.value(3).toString());
        rowCounts.push_back(q.value(4).toLongLong());
    }
    q.finish();
    // Sorts the field lines by dataset, because the query delivers them separately from the
    // dataset lines.
    std::vector<QStringList> fieldLines(rowCounts.size());
    if (!q.exec(
            QStringLiteral("SELECT dataset, position, name, kind, size FROM %1 ORDER BY dataset, position")
                .arg(kFieldsTable)))
        return fail(CatalogueFailure::Damaged, q.lastError().text());
    while (q.next()) {
        const qlonglong t = q.value(0).toLongLong();
        const QString line = fieldLine(t, q.value(1).toLongLong(), q.value(2).toString(),
                                       q.value(3).toString(), q.value(4).toLongLong());
        if (t < 0 || size_t(t) >= fieldLines.size())
            stored << line; // a field of no dataset: a mismatch in any case
        else
            fieldLines[size_t(t)] << line;
    }
    q.finish();
    QStringList storedAll;
    // Puts the lines into the order structureLines uses: a dataset, then its fields. The first
    // rowCounts.size() entries of stored are the dataset lines; anything after them is a stray
    // field line.
    for (size_t t = 0; t < rowCounts.size(); ++t)
        storedAll << stored[int(t)] << fieldLines[t];
    for (int i = int(rowCounts.size()); i < stored.size(); ++i)
        storedAll << stored[i];
    const QStringList expected = structureLines(tree);
    // Passing this check also means that the file lists exactly the tree's datasets, so rowCounts
    // can be indexed with the tree's table numbers below.
    if (!sameOrWidened(storedAll, expected)) {
        // Finds the first line that differs, for the message. If one list merely ends earlier, its
        // side is reported as "nothing".
        int i = 0;
        while (i < storedAll.size() && i < expected.size() && sameOrWidened(storedAll[i], expected[i]))
            ++i;
        const QString found = i < storedAll.size() ? storedAll[i] : QStringLiteral("nothing");
        const QString wanted = i < expected.size() ? expected[i] : QStringLiteral("nothing");
        return fail(CatalogueFailure::OtherStructure,
                    QStringLiteral("The catalogue has another structure: found %1 where %2 was expected")
                        .arg(found, wanted));
    }

    // The rows, table by table, masters first.
    RowDigest digest;
    TextPool texts;
    // Per table, the rows by number: row n is at index n - 1. The pointers do not own the rows;
    // they stay valid because the row objects themselves do not move when the vectors holding them
    // grow.
    std::vector<std::vector<ds::Row *>> rowsOf(tree.tables.size());
    for (size_t t = 0; t < tree.tables.size(); ++t) {
        const TableInfo &info = tree.tables[t];
        const ds::Dataset &d = *info.dataset;
        const ds::Schema &schema = d.schema();
        const auto damaged = [&](const QString &why) {
            return fail(CatalogueFailure::Damaged, QStringLiteral("%1: %2").arg(d.name(), why));
        };

        QSqlQuery rows(db);
        rows.setForwardOnly(true);
        // Ordering by row number restores the order of writing, which the digest and the sequence
        // checks below depend on.
        if (!rows.exec(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 ORDER BY %1")
                           .arg(kRowColumn, kParentColumn, kPositionColumn, kValuesColumn, quoted(d.name()))))
            return damaged(rows.lastError().text());

        std::vector<ds::Row *> &mine = rowsOf[t];
        // The count comes from the file and may be nonsense, so it is limited before memory is
        // reserved for it. It is merely a hint; the vector still grows beyond it if needed.
        mine.reserve(size_t(std::clamp<qlonglong>(rowCounts[t], 0, 10000000)));
        const std::vector<ds::Row *> *masterRows = info.master < 0 ? nullptr : &rowsOf[size_t(info.master)];
        const ds::Schema *masterSchema =
            info.master < 0 ? nullptr : &tree.tables[size_t(info.master)].dataset->schema();
        while (rows.next()) {
            const qlonglong number = rows.value(0).toLongLong();
            const qlonglong parent = rows.isNull(1) ? 0 : rows.value(1).toLongLong();
            const qlonglong position = rows.value(2).toLongLong();
            const QByteArray values = rows.value(3).toByteArray();
            digest.add(number, parent, position, values);
            // Numbers must run without gaps, since details find their master by number: after four
            // rows the next has to be 5.
            if (number != qlonglong(mine.size()) + 1)
                return damaged(QStringLiteral("row %1 is out of sequence").arg(number));
            std::vector<std::shared_ptr<ds::Row>> *target = nullptr;
            if (!masterRows) {
                if (parent != 0) return damaged(QStringLiteral("row %1 has a master row").arg(number));
                target = &loaded.rootRows;
            } else {
                // The master's table was read completely before this one, so a number beyond its
                // size cannot become valid later.
                if (parent < 1 || size_t(parent) > masterRows->size())
                    return damaged(QStringLiteral("row %1 names no master row").arg(number));
                ds::RowSet *set =
                    (*masterRows)[size_t(parent - 1)]->nestedRows(*masterSchema, info.linkField);
                if (!set) return damaged(QStringLiteral("row %1 has no place in its master").arg(number));
                target = &set->rows;
            }
            // The position must equal the number of rows already in the set: a set of two rows
            // accepts position 2 next. This refuses gaps, duplicates and swapped rows.
            if (position != qlonglong(target->size()))
                return damaged(QStringLiteral("row %1 is out of order").arg(number));

            std::shared_ptr<ds::Row> row = ds::Row::create(schema);
            RowDecoder decoder(values, texts);
            // Takes the same columns in the same order as writeTree, which is what lines the blob
            // up with the fields.
            for (int f : info.columns) {
                if (!decoder.get(schema.fields[size_t(f)], row->values[size_t(f)]))
                    return damaged(QStringLiteral("row %1 holds an invalid value in %2")
                                       .arg(number)
                                       .arg(schema.fields[size_t(f)].name));
            }
            if (!decoder.atEnd())
                return damaged(QStringLiteral("row %1 holds more values than its fields").arg(number));
            // The plain pointer is taken before the shared pointer is moved away in the next step.
            mine.push_back(row.get());
            target->push_back(std::move(row));
        }
        // next() returns false at the end and on a read error alike, so the error has to be asked
        // for separately.
        if (rows.lastError().isValid()) return damaged(rows.lastError().text());
        // The row sets were grown one row at a time: give back what they hold beyond their rows.
        if (masterRows) {
            for (ds::Row *master : *masterRows)
                if (ds::RowSet *set = master->nestedRows(*masterSchema, info.linkField))
                    set->rows.shrink_to_fit();
        } else {
            loaded.rootRows.shrink_to_fit();
        }
        // Rows missing at the end leave the sequence intact, so the checks inside the loop would
        // not notice them.
        if (qlonglong(mine.size()) != rowCounts[t])
            return damaged(QStringLiteral("%1 rows found, %2 expected").arg(mine.size()).arg(rowCounts[t]));
    }
    // Can be compared only after the last row. Until then the rows are provisional, which is why
    // they are kept apart from the dataset.
    const QString computed = digest.result();
    if (computed.isEmpty() || computed != storedDigest)
        return fail(CatalogueFailure::Damaged, QStringLiteral("The catalogue's contents are damaged"));
    return loaded;
}

// Discards unposted edits in the whole tree, details before their master, so that no dataset is
// still editing a row when the rows are replaced.
void cancelPending(ds::Dataset &dataset)
{
    for (ds::Dataset *detail : dataset.details())
        cancelPending(*detail);
    if (dataset.state() == ds::DatasetState::Edit || dataset.state() == ds::DatasetState::Insert)
        dataset.cancel();
}

// Visits details before their master and collects messages instead of stopping, so a failure in
// one dataset does not keep the others from being handled.
void postPending(ds::Dataset &dataset, QStringList &errors)
{
    for (ds::Dataset *detail : dataset.details())
        postPending(*detail, errors);
    try {
        dataset.checkBrowseMode();
    } catch (const ds::DatasetError &e) {
        errors << e.message();
    } catch (const std::exception &e) {
        errors << QString::fromLocal8Bit(e.what());
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------

CatalogueFile::CatalogueFile(ds::Dataset &root) : m_root(root) {}

// An empty list means that no dataset reported an error. Save hands the list on in its result.
QStringList CatalogueFile::PostPendingEdits(ds::Dataset &root)
{
    QStringList errors;
    postPending(root, errors);
    return errors;
}

QString CatalogueFile::NewCatalogueFileName(int number)
{
    return QStringLiteral("LT560DBTemp%1.cds").arg(number);
}

// Picks at random among the free numbers 0 to 99 and, when those are taken, the first free one
// from 100 up. The name is only a proposal: nothing is created, and another program may take it
// before CreateNew does.
QString CatalogueFile::NewCatalogueName(const QString &directory)
{
    if (directory.isEmpty()) return {};
    const QDir dir(directory);
    std::vector<int> free;
    for (int n = 0; n < 100; ++n) {
        if (!QFileInfo::exists(dir.filePath(NewCatalogueFileName(n)))) free.push_back(n);
    }
    if (!free.empty())
        return dir.filePath(
            NewCatalogueFileName(free[QRandomGenerator::global()->bounded(int(free.size()))]));
    for (int n = 100;; ++n) {
        const QString path = dir.filePath(NewCatalogueFileName(n));
        if (!QFileInfo::exists(path)) return path;
    }
}

// Replaces the dataset's rows with the file's. Until the file has been read and checked completely
// nothing in the dataset changes, so after a failure its rows and even its pending edits are still
// there.
CatalogueResult CatalogueFile::Load(const QString &path)
{
    const Tree tree = describe(m_root);
    if (!tree.error.isEmpty()) return failure(CatalogueFailure::InvalidTree, tree.error);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return failure(CatalogueFailure::NotFound,
                       QStringLiteral("The file '%1' does not exist").arg(QDir::toNativeSeparators(path)));
    if (!info.isFile())
        return failure(CatalogueFailure::NotACatalogue,
                       QStringLiteral("'%1' is not a file").arg(QDir::toNativeSeparators(path)));

    Loaded loaded;
    {
        // The block closes the connection before the rows are exchanged; readTree's queries have
        // ended by then.
        Connection connection(info.absoluteFilePath(), true);
        if (!connection.isOpen()) return failure(CatalogueFailure::NotACatalogue, connection.error());
        loaded = readTree(connection.db(), tree);
    }
    if (!loaded.result.ok()) return loaded.result;

    // Everything read: now replace the rows in one step.
    cancelPending(m_root);
    // An open dataset is emptied first and refreshed after the new rows are in place. A closed one
    // gets its rows before open(), so it starts on the loaded data.
    if (m_root.active()) {
        m_root.emptyDataSet(); // every cursor over the old rows lets go of them
        m_root.rowSet()->rows = std::move(loaded.rootRows);
        m_root.refresh();
    } else {
        m_root.rowSet()->rows = std::move(loaded.rootRows);
        m_root.open();
    }
    return {};
}

// Edits that could not be posted do not stop the save. Their messages come back in postErrors,
// while the failure fields describe the writing alone, so callers have to look at both.
CatalogueResult CatalogueFile::Save(const QString &path)
{
    const QStringList postErrors = PostPendingEdits(m_root);
    CatalogueResult r = write(path, true);
    r.postErrors = postErrors;
    return r;
}

CatalogueResult CatalogueFile::CreateNew(const QString &path)
{
    // exists() follows links and is false for one whose target is missing, so links are tested
    // separately.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return failure(CatalogueFailure::AlreadyExists,
                       QStringLiteral("The file '%1' already exists").arg(QDir::toNativeSeparators(path)));
    // write() stores what the dataset holds, so pending edits and rows have to go first for the
    // new file to be empty.
    cancelPending(m_root);
    if (m_root.active())
        m_root.emptyDataSet();
    else
        m_root.rowSet()->rows.clear();
    // With false an existing file is kept: one that appears after the check above leads to
    // AlreadyExists instead of being overwritten.
    CatalogueResult r = write(path, false);
    if (r.ok() && !m_root.active()) m_root.open();
    return r;
}

// Tries up to 20 names. A name that is already taken leads to another attempt; success and other
// failures return at once. The path argument may be null and is set on success alone.
CatalogueResult CatalogueFile::CreateNewIn(const QString &directory, QString *path)
{
    // Another program may take a name between the choice and the creation: choose again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QString candidate = NewCatalogueName(directory);
        if (candidate.isEmpty())
            return failure(CatalogueFailure::WriteFailed, QStringLiteral("No directory for a new catalogue"));
        CatalogueResult r = CreateNew(candidate);
        if (r.failure == CatalogueFailure::AlreadyExists) continue;
        if (r.ok() && path) *path = candidate;
        return r;
    }
    return failure(
        CatalogueFailure::WriteFailed,
        QStringLiteral("No free name for a new catalogue in '%1'").arg(QDir::toNativeSeparators(directory)));
}

// The common way of Save and CreateNew to the disk. The work is done on a temporary file, and the
// target is first touched by PutInPlace at the end, so an earlier failure leaves an existing
// catalogue as it was.
CatalogueResult CatalogueFile::write(const QString &path, bool replaceExisting)
{
    const Tree tree = describe(m_root);
    if (!tree.error.isEmpty()) return failure(CatalogueFailure::InvalidTree, tree.error);
    if (path.isEmpty())
        return failure(CatalogueFailure::WriteFailed, QStringLiteral("No catalogue file name"));

    // Saving through a link replaces the file it points to, not the link.
    QString target = QFileInfo(path).absoluteFilePath();
    if (replaceExisting && QFileInfo(target).isSymLink()) {
        // Empty for a link whose target does not exist; the link's own path then remains the
        // target.
        const QString resolved = QFileInfo(target).canonicalFilePath();
        if (!resolved.isEmpty()) target = resolved;
    }
    if (QFileInfo(target).isDir())
        return failure(CatalogueFailure::WriteFailed,
                       QStringLiteral("'%1' is a directory").arg(QDir::toNativeSeparators(target)));

    QString error;
    const QString temporary = CreateTemporaryBeside(target, &error);
    if (temporary.isEmpty()) return failure(CatalogueFailure::WriteFailed, error);

    bool ok;
    {
        // The block closes the connection, so SQLite is done with the file before it is synced,
        // handed to the callback and moved.
        Connection connection(temporary, false);
        ok = connection.isOpen();
        if (!ok)
            error = connection.error();
        else
            ok = writeTree(connection.db(), tree, &error);
    }
    if (!ok) error = FileErrorText(target, writeReason(error));
    // SQLite ran with synchronous writes off, so this is the step that brings the data to the
    // disk. Without it a power loss after the replacement could leave the final name on an
    // incomplete file.
    if (ok && !syncPath(temporary, false)) {
        ok = false;
        error = FileErrorText(target, SystemReason(errno));
    }
    // Limits the file to reading and writing by its owner, before it gets its final name.
    if (ok) ::chmod(QFile::encodeName(temporary).constData(), 0600);
    // An optional hook that sees the finished temporary file. Returning false gives up the save,
    // with the target still unchanged.
    if (ok && beforeReplace && !beforeReplace(temporary)) {
        ok = false;
        error = FileErrorText(target, QStringLiteral("se interrumpió la escritura"));
    }
    if (!ok) {
        QFile::remove(temporary);
        // SQLite names its rollback journal after the database with this suffix; it is removed as
        // well in case one was made.
        QFile::remove(temporary + QStringLiteral("-journal"));
        return failure(CatalogueFailure::WriteFailed, error);
    }
    int errnum = 0;
    if (!PutInPlace(temporary, target, replaceExisting ? ExistingFile::Replace : ExistingFile::KeepExisting,
                    &error, &errnum))
        return failure(errnum == EEXIST ? CatalogueFailure::AlreadyExists : CatalogueFailure::WriteFailed,
                       error);
    return {};
}
