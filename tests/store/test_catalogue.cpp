/*
 * Checks that a tree of nested datasets can be written to a catalogue file, read back and created
 * anew, and that unsuitable files are refused. Tree builds a small four-level tree and fills it,
 * while Shape alters its structure so that its file no longer fits the standard one. The dump
 * helpers turn structure and stored rows into text lines; a typical test saves one Tree, loads the
 * file into another and compares the two dumps. Files live in the fixture's temporary folder. The
 * last test repeats the round trip with the data module's own tree.
 */
#include "store/catalogue.h"

#include "dataset/rows.h"
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"
#include "storetestutil.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using ds::Dataset;
using ds::FieldDef;
using ds::FieldKind;

namespace {

// The dataset name goes into the field definition alone. In Tree it is a short name such as "Day"
// while the dataset is called "CDSet_Day"; the two are joined by the master and link field handed
// to the Dataset constructor, and dumpRows follows that link rather than this name.
FieldDef nested(const QString &name, const QString &dataset)
{
    FieldDef f = field(name, FieldKind::Nested);
    f.nestedDataset = dataset;
    return f;
}

// Variations of the structure, each making "a catalogue of another structure".
struct Shape
{
    // The defaults describe the standard tree. A test changes one member at a time, so a refusal
    // can be put down to that one difference.
    int nameSize = 30;                       // Text size of Root._Nome
    FieldKind flagKind = FieldKind::Boolean; // kind of Root._Flag
    bool extraField = false;                 // Root gets one more field at the end
    bool swapFields = false;                 // Root._Nome and Root._Flag change places
    bool extraDataset = false;               // Root gets one more nested dataset
    bool linkUnderTimer = false;             // Link hangs under Day instead of Timer
};

// installation -> day -> timer -> link (four levels), plus a log and a dataset with every kind.
struct Tree
{
    // Declaration order matters: members are destroyed in reverse, so each detail goes before the
    // master it was constructed with. extra stays null unless the shape asks for it.
    std::unique_ptr<Dataset> root, day, timer, link, log, kinds, extra;

    explicit Tree(Shape s = {})
    {
        std::vector<FieldDef> rootFields{field("_ID", FieldKind::Integer), nested("_TimeDay", "Day"),
                                         nested("_Eventi", "Log"), nested("_Kinds", "Kinds")};
        FieldDef name = field("_Nome", FieldKind::Text, s.nameSize);
        FieldDef flag = field("_Flag", s.flagKind);
        // Both branches push the same two definitions, so a swapped tree differs from the standard
        // one in field order alone. A comparison by field names without positions would miss it.
        if (s.swapFields) {
            rootFields.push_back(flag);
            rootFields.push_back(name);
        } else {
            rootFields.push_back(name);
            rootFields.push_back(flag);
        }
        rootFields.push_back(field("_Nota", FieldKind::Memo));
        if (s.extraField) rootFields.push_back(field("_Nuovo", FieldKind::Integer));
        // The extra dataset needs two parts: this nested field in the root, and the Dataset built
        // further down that links to it by the name "_Extra".
        if (s.extraDataset) rootFields.push_back(nested("_Extra", "Extra"));
        root = std::make_unique<Dataset>("CDSet_Root", rootFields);
        day = std::make_unique<Dataset>(
            "CDSet_Day",
            std::vector<FieldDef>{field("_ID", FieldKind::Integer), nested("_TTimers", "Timer"),
                                  nested("_TLinks", "Link"), field("_Nome", FieldKind::Text, 10)},
            *root, "_TimeDay");
        timer = std::make_unique<Dataset>(
            "CDSet_Timer",
            std::vector<FieldDef>{field("_ID", FieldKind::Integer), nested("_TUscite", "Link"),
                                  field("_Start", FieldKind::Time), field("_Stop", FieldKind::Time)},
            *day, "_TTimers");
        const std::vector<FieldDef> linkFields{field("_ID", FieldKind::Integer),
                                               field("_Enable", FieldKind::Boolean)};
        // Day and Timer both carry a nested field for Link in every shape, "_TLinks" and
        // "_TUscite". Setting the flag therefore leaves all field lists unchanged and moves Link
        // to Day, so the difference shows only in which master and field it links to.
        if (s.linkUnderTimer)
            link = std::make_unique<Dataset>("CDSet_Link", linkFields, *day, "_TLinks");
        else
            link = std::make_unique<Dataset>("CDSet_Link", linkFields, *timer, "_TUscite");
        log = std::make_unique<Dataset>(
            "CDSet_Log",
            std::vector<FieldDef>{field("_ID", FieldKind::Integer), field("_DataOra1", FieldKind::DateTime)},
            *root, "_Eventi");
        // Gives the log a display order that differs from its storage order, so a test can tell
        // the cursor's order from the order of the stored rows.
        log->setIndexFieldNames("_DataOra1");
        kinds = std::make_unique<Dataset>(
            "CDSet_Kinds",
            std::vector<FieldDef>{field("_ID", FieldKind::Integer), field("_Int", FieldKind::Integer),
                                  field("_Text", FieldKind::Text, 8), field("_Ansi", FieldKind::AnsiText, 6),
                                  field("_Bool", FieldKind::Boolean), field("_Date", FieldKind::Date),
                                  field("_Time", FieldKind::Time), field("_When", FieldKind::DateTime),
                                  field("_Memo", FieldKind::Memo)},
            *root, "_Kinds");
        if (s.extraDataset)
            extra = std::make_unique<Dataset>(
                "CDSet_Extra", std::vector<FieldDef>{field("_ID", FieldKind::Integer)}, *root, "_Extra");
        // Opening the root is enough: fill and the tests use the details straight afterwards
        // without opening them one by one.
        root->open();
    }

    // Appends and posts one row; fields that are not listed stay null. For a detail the row lands
    // under the master's current row, so a master row has to be added before its details, and the
    // master must not be moved in between.
    static void add(Dataset &d, std::initializer_list<std::pair<const char *, QVariant>> values)
    {
        d.append();
        for (const auto &[name, value] : values)
            d.fieldByName(QString::fromLatin1(name)).setValue(value);
        d.post();
    }

    // Two installations with every level filled, rows deliberately not in _ID order, nulls everywhere.
    void fill()
    {
        // One moment in each time specification: local, UTC and a fixed offset of 5400 seconds
        // (+01:30). A file format that kept just the clock time would lose the difference between
        // them.
        const QDateTime local(QDate(2024, 3, 30), QTime(2, 30, 15, 123));
        const QDateTime utc(QDate(1999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
        const QDateTime offset(QDate(2010, 6, 1), QTime(8, 0), Qt::OffsetFromUTC, 5400);
        // The ids spell the path to a row: installation 2, day 3, timer 2, link 1 gives
        // ((2*10+3)*10+2)*10+1 = 2321. The loops make 2 installations, 6 days, 12 timers and 36
        // links. Installation 2 is added first, so it is first in storage while the cursor shows
        // installation 1 first.
        for (int r : {2, 1}) {
            add(*root, {{"_ID", r},
                        {"_Nome", r == 2 ? QStringLiteral("Instalación ñ €") : QString()},
                        {"_Flag", r == 2},
                        {"_Nota",
                         r == 2 ? QStringLiteral("línea 1\r\nlínea 2\t\"'; DROP TABLE x;--") : QVariant()}});
            for (int d : {3, 1, 2}) {
                add(*day,
                    {{"_ID", r * 10 + d}, {"_Nome", d == 1 ? QVariant() : QVariant(QStringLiteral("Día"))}});
                for (int t : {2, 1}) {
                    add(*timer, {{"_ID", (r * 10 + d) * 10 + t},
                                 {"_Start", QTime(t, 5, 7, 250)},
                                 {"_Stop", t == 1 ? QVariant() : QVariant(QTime(23, 59, 59, 999))}});
                    for (int l : {1, 3, 2})
                        add(*link, {{"_ID", ((r * 10 + d) * 10 + t) * 10 + l},
                                    {"_Enable", l == 2 ? QVariant() : QVariant(l == 3)}});
                }
            }
            // The log is filled for installation 2 alone, which leaves installation 1 with an
            // empty nested dataset to round-trip. The fourth row has no date, to test where nulls
            // sort.
            if (r == 2) {
                add(*log, {{"_ID", 1}, {"_DataOra1", local}});
                add(*log, {{"_ID", 2}, {"_DataOra1", utc}});
                add(*log, {{"_ID", 3}, {"_DataOra1", offset}});
                add(*log, {{"_ID", 4}});
            }
            // Values at the edges of their kinds. The text has exactly 8 characters and the Ansi
            // text exactly 6, the full field sizes, so losing or cutting one character shows. The
            // memo is long and holds an unpaired surrogate, which has no valid UTF-8 form and
            // would be replaced on a trip through UTF-8.
            add(*kinds, {{"_ID", 1},
                         {"_Int", INT32_MIN},
                         {"_Text", QStringLiteral("¿Zoña?€x")},
                         {"_Ansi", QString::fromLatin1("\xe9\xff\x01 ab")},
                         {"_Bool", false},
                         {"_Date", QDate(1, 1, 1)},
                         {"_Time", QTime(0, 0)},
                         {"_When", local},
                         {"_Memo", QString(70000, QChar(0x263A)) + QChar(0xD800) + QStringLiteral("😀")}});
            // The opposite edges, with empty strings that must not come back as nulls.
            add(*kinds, {{"_ID", 2},
                         {"_Int", INT32_MAX},
                         {"_Text", QLatin1String("")},
                         {"_Ansi", QLatin1String("")},
                         {"_Bool", true},
                         {"_Date", QDate(9999, 12, 31)},
                         {"_Time", QTime(23, 59, 59, 999)},
                         {"_When", utc},
                         {"_Memo", QLatin1String("")}});
            add(*kinds, {{"_ID", 3}}); // every value null
            // Zero as an id and as a value, next to the all-null row, so that a zero read back as
            // null would show in the dump.
            add(*kinds, {{"_ID", 0}, {"_Int", 0}});
        }
    }
};

// Gives the type name and the value, so an integer that comes back as text is noticed: 7777 prints
// as "int:7777". In Qt 6 a variant holding an empty or null QString is not itself null, so it
// prints as "QString:" while a missing value prints as "null".
QString describeValue(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return QStringLiteral("null");
    QString text;
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // The time specification is added as a number because two values can show the same clock
        // time and still differ in kind. The UTC sample prints as "1999-12-31T23:59:59.999Z spec
        // 1"; local time has spec 0 and a fixed offset spec 2.
        text =
            dt.toString(Qt::ISODateWithMs) + QStringLiteral(" spec ") + QString::number(int(dt.timeSpec()));
        break;
    }
    case QMetaType::QTime:
        text = v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
        break;
    case QMetaType::QDate:
        text = QString::number(v.toDate().toJulianDay());
        break;
    default:
        text = v.toString();
        break;
    }
    return QString::fromLatin1(v.typeName()) + QLatin1Char(':') + text;
}

// Every table, field (name, kind, size), row in storage order and value (with its type), at every depth.
void dumpRows(const Dataset &d, const ds::RowSet *rows, const QString &indent, QStringList &out)
{
    // A missing row set prints nothing, so a dataset without rows in memory can still be passed
    // in.
    if (!rows) return;
    for (const auto &row : rows->rows) {
        QStringList values;
        for (int f = 0; f < d.fieldCount(); ++f) {
            // Nested fields hold rows instead of a printable value; the recursion below prints
            // those rows under their master, two spaces further in.
            if (d.fieldDef(f).kind != FieldKind::Nested) values << describeValue(row->values[size_t(f)]);
        }
        out << indent + d.name() + QStringLiteral(" [") + values.join(QStringLiteral(" | ")) +
                   QLatin1Char(']');
        // Walks the stored rows of each master row directly instead of moving cursors. The dump
        // thus covers all installations, does not depend on display order, and leaves the tree's
        // current rows where they were.
        for (const Dataset *detail : d.details())
            dumpRows(*detail, row->nestedRows(d.schema(), detail->linkFieldIndex()),
                     indent + QStringLiteral("  "), out);
    }
}

void dumpStructure(const Dataset &d, QStringList &out)
{
    QStringList fields;
    for (int f = 0; f < d.fieldCount(); ++f) {
        const FieldDef &def = d.fieldDef(f);
        // Written as name/kind/size, for example "_Nome/1/30".
        // ACatalogueSavedBeforeATextFieldGrewStillOpens searches for this exact form, so change
        // both together.
        fields << QStringLiteral("%1/%2/%3").arg(def.name).arg(int(def.kind)).arg(def.size);
    }
    out << d.name() + QStringLiteral(" link ") + QString::number(d.linkFieldIndex()) + QLatin1Char(' ') +
               fields.join(QLatin1Char(','));
    for (const Dataset *detail : d.details())
        dumpStructure(*detail, out);
}

// Structure first, then rows. Even two empty trees are compared by their datasets, fields and
// links.
QStringList dump(const Dataset &root)
{
    QStringList out;
    dumpStructure(root, out);
    dumpRows(root, root.rowSet(), QString(), out);
    return out;
}

QStringList filesIn(const QString &dir)
{
    // Hidden files are included so that a leftover temporary file with a dotted name would be seen
    // too.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

int current(Dataset &d)
{
    return d.fieldByName("_ID").asInteger();
}

class CatalogueTest : public ::testing::Test
{
  protected:
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};

} // namespace

TEST_F(CatalogueTest, SaveThenLoadGivesTheIdenticalTree)
{
    // Three trees are used: the original, one loaded from its file, and one loaded from a file
    // saved by that second tree. The last step shows that a loaded tree is complete enough to be
    // saved again, not just equal when read.
    Tree original;
    original.fill();
    const QStringList before = dump(*original.root);
    ASSERT_TRUE(CatalogueFile(*original.root).Save(path("a.cds")).ok());

    Tree fresh;
    const CatalogueResult r = CatalogueFile(*fresh.root).Load(path("a.cds"));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(dump(*fresh.root), before);
    EXPECT_EQ(dump(*original.root), before) << "saving changes nothing in the tree";

    // And the loaded tree saves to the same content again.
    ASSERT_TRUE(CatalogueFile(*fresh.root).Save(path("b.cds")).ok());
    Tree third;
    ASSERT_TRUE(CatalogueFile(*third.root).Load(path("b.cds")).ok());
    EXPECT_EQ(dump(*third.root), before);
}

TEST_F(CatalogueTest, StoredValuesKeepTheirKindAndTheDifferenceBetweenNullAndEmpty)
{
    Tree original;
    original.fill();
    ASSERT_TRUE(CatalogueFile(*original.root).Save(path("a.cds")).ok());
    Tree t;
    ASSERT_TRUE(CatalogueFile(*t.root).Load(path("a.cds")).ok());

    // Both installations have kinds rows with the same ids, so the root's cursor decides which set
    // is examined.
    t.root->locate("_ID", 2);
    Dataset &k = *t.kinds;
    ASSERT_TRUE(k.locate("_ID", 2));
    // The null check is what separates empty from missing here: QString compares a null string
    // equal to an empty one, so the comparison on the next line could not tell them apart.
    EXPECT_FALSE(k.fieldByName("_Text").isNull());
    EXPECT_EQ(k.fieldByName("_Text").value(), QVariant(QString()));
    EXPECT_EQ(k.fieldByName("_Int").value().typeId(), QMetaType::Int);
    EXPECT_EQ(k.fieldByName("_Bool").value().typeId(), QMetaType::Bool);
    ASSERT_TRUE(k.locate("_ID", 3));
    for (const char *name : {"_Int", "_Text", "_Ansi", "_Bool", "_Date", "_Time", "_When", "_Memo"})
        EXPECT_TRUE(k.fieldByName(name).isNull()) << name;
    ASSERT_TRUE(k.locate("_ID", 1));
    EXPECT_EQ(k.fieldByName("_Ansi").asString(), QString::fromLatin1("\xe9\xff\x01 ab"));
    // 70000 repeated characters, one unpaired surrogate and one emoji, which takes two UTF-16
    // units: 70003 in all.
    EXPECT_EQ(k.fieldByName("_Memo").asString().size(), 70003) << "a lone surrogate survives too";

    // The log is shown by date; nulls first.
    std::vector<int> logIds;
    for (t.log->first(); !t.log->eof(); t.log->next())
        logIds.push_back(current(*t.log));
    // After the row without a date come 1999 (id 2), 2010 (id 3) and 2024 (id 1).
    EXPECT_EQ(logIds, (std::vector<int>{4, 2, 3, 1}));
}

TEST_F(CatalogueTest, LoadingIntoAnOpenTreeReplacesTheRowsAndEveryLevelFollows)
{
    Tree saved;
    saved.fill();
    ASSERT_TRUE(CatalogueFile(*saved.root).Save(path("a.cds")).ok());

    // Gives the target tree rows of its own, an unposted edit and a clone, all of which refer to
    // rows that Load is about to replace.
    Tree t;
    Tree::add(*t.root, {{"_ID", 99}});
    Tree::add(*t.day, {{"_ID", 991}});
    t.day->edit();
    t.day->fieldByName("_Nome").setString("pending");
    auto clone = t.day->clone();
    ASSERT_TRUE(CatalogueFile(*t.root).Load(path("a.cds")).ok());

    EXPECT_EQ(t.day->state(), ds::DatasetState::Browse) << "a pending edit of the replaced rows is dropped";
    EXPECT_EQ(t.root->recordCount(), 2);
    EXPECT_EQ(t.root->recNo(), 1);
    EXPECT_EQ(current(*t.root), 1) << "the root is ordered by _ID";
    // Installation 1, day 1, timer 1, link 1: each level must have settled on the first row below
    // its new master. Ids 11, 111 and 1111 also show that the display follows _ID, since the first
    // stored day is 13 and the first stored timer ends in 2.
    EXPECT_EQ(current(*t.day), 11);
    EXPECT_EQ(current(*t.timer), 111);
    EXPECT_EQ(current(*t.link), 1111);
    EXPECT_EQ(clone->recordCount(), 3) << "a clone of a detail follows too";
    // Moving the root alone has to carry the new position down three levels, to link 2111.
    t.root->next();
    EXPECT_EQ(current(*t.link), 2111);
}

TEST_F(CatalogueTest, LoadOpensAClosedTree)
{
    Tree saved;
    saved.fill();
    ASSERT_TRUE(CatalogueFile(*saved.root).Save(path("a.cds")).ok());
    Tree t;
    t.root->close();
    ASSERT_TRUE(CatalogueFile(*t.root).Load(path("a.cds")).ok());
    EXPECT_TRUE(t.root->active());
    EXPECT_TRUE(t.link->active());
    EXPECT_EQ(current(*t.link), 1111);
}

TEST_F(CatalogueTest, EmptyTreeRoundTrips)
{
    Tree empty;
    ASSERT_TRUE(CatalogueFile(*empty.root).Save(path("e.cds")).ok());
    Tree t;
    // The target is filled beforehand, so an empty result proves that Load removed the old rows
    // rather than finding nothing to add.
    t.fill();
    ASSERT_TRUE(CatalogueFile(*t.root).Load(path("e.cds")).ok());
    EXPECT_TRUE(t.root->isEmpty());
    EXPECT_TRUE(t.day->isEmpty());
    EXPECT_EQ(dump(*t.root), dump(*empty.root));
}

TEST_F(CatalogueTest, TextLongerThanItsFieldIsCutWhenRead)
{
    Tree t;
    t.fill();
    // Bulk-filled rows bypass the field's cut; the file read cuts again.
    t.root->rowSet()->rows.front()->values[size_t(t.root->fieldIndex("_Nome"))] =
        QString(40, QLatin1Char('x'));
    // The front row in storage is installation 2, and its name is now 40 characters long in a
    // field of 30. Written straight into the row, it reaches the file uncut, and the loading side
    // has to shorten it.
    ASSERT_TRUE(CatalogueFile(*t.root).Save(path("a.cds")).ok());
    Tree u;
    ASSERT_TRUE(CatalogueFile(*u.root).Load(path("a.cds")).ok());
    u.root->locate("_ID", 2);
    EXPECT_EQ(u.root->fieldByName("_Nome").asString(), QString(30, QLatin1Char('x')));
}

TEST_F(CatalogueTest, FilesThatAreNoCatalogueOfThisStructureAreRefusedAndLeftAlone)
{
    Tree good;
    good.fill();
    ASSERT_TRUE(CatalogueFile(*good.root).Save(path("good.cds")).ok());
    const QByteArray goodBytes = readAll(path("good.cds"));

    struct Case
    {
        const char *name;
        std::function<QByteArray()> make; // the file's bytes
        CatalogueFailure expected;
    };
    // Returns a function that builds the differing file when its case runs. The shape is captured
    // by value because the argument is gone by then, and the previous shape.cds is removed first
    // because all shapes share that name.
    const auto withShape = [&](Shape s) {
        return [this, s] {
            Tree other(s);
            other.fill();
            const QString p = path(QStringLiteral("shape.cds"));
            QFile::remove(p);
            EXPECT_TRUE(CatalogueFile(*other.root).Save(p).ok());
            return readAll(p);
        };
    };
    const auto foreignSqlite = [this] {
        const QString p = path(QStringLiteral("foreign.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            db.setDatabaseName(p);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE CDSet_Root (_ID INTEGER)")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        return readAll(p);
    };
    // The cases fall into two groups. Files without a readable catalogue give NotACatalogue,
    // including a valid SQLite database that merely has a table of the right name, and the first
    // 100 bytes of a good file, which is the size of the SQLite header. Real catalogues built with
    // another Shape give OtherStructure.
    const std::vector<Case> cases{
        {"text file", [] { return QByteArray("[SECT1]\r\nVER=V1.0.0 build 1\r\n"); },
         CatalogueFailure::NotACatalogue},
        {"empty file", [] { return QByteArray(); }, CatalogueFailure::NotACatalogue},
        {"binary noise", [] { return QByteArray(5000, '\xA5'); }, CatalogueFailure::NotACatalogue},
        {"another program's database", foreignSqlite, CatalogueFailure::NotACatalogue},
        {"header only", [&] { return goodBytes.left(100); }, CatalogueFailure::NotACatalogue},
        {"a text field of another size", withShape({.nameSize = 31}), CatalogueFailure::OtherStructure},
        {"a field of another kind", withShape({.flagKind = FieldKind::Integer}),
         CatalogueFailure::OtherStructure},
        {"one field more", withShape({.extraField = true}), CatalogueFailure::OtherStructure},
        {"fields in another order", withShape({.swapFields = true}), CatalogueFailure::OtherStructure},
        {"one dataset more", withShape({.extraDataset = true}), CatalogueFailure::OtherStructure},
        {"a dataset under another master", withShape({.linkUnderTimer = true}),
         CatalogueFailure::OtherStructure},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = c.make();
        const QString p = path(QStringLiteral("bad.cds"));
        ASSERT_TRUE(writeAll(p, bytes));
        Tree t;
        t.fill();
        // Moves the cursor off its starting row. Load puts the root on its first row when it
        // succeeds, so a refused Load that still reset the cursor would show id 1 instead of 2.
        t.root->last();
        const QStringList before = dump(*t.root);
        const CatalogueResult r = CatalogueFile(*t.root).Load(p);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.failure, c.expected) << r.error.toStdString();
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(dump(*t.root), before) << "a refused file changes nothing in the tree";
        EXPECT_EQ(current(*t.root), 2) << "nor the cursor";
        // Opening a database can write to it or leave a journal beside it. Comparing the bytes and
        // looking for the "-journal" file shows that the refused file was not touched.
        EXPECT_EQ(readAll(p), bytes) << "the refused file stays as it was";
        EXPECT_FALSE(QFileInfo::exists(p + QStringLiteral("-journal")));
    }
}

// A catalogue saved before a text field grew (the event category now holds its 34-character end text)
// opens with every text as it was; one saved with a larger field than the program has is refused.
TEST_F(CatalogueTest, ACatalogueSavedBeforeATextFieldGrewStillOpens)
{
    // The sample name "Instalación ñ €" has 15 characters and fits the older size of 20, so
    // nothing is cut and the rows can be compared as they are.
    Tree older({.nameSize = 20});
    older.fill();
    ASSERT_TRUE(CatalogueFile(*older.root).Save(path("older.cds")).ok());
    Tree now;
    const CatalogueResult r = CatalogueFile(*now.root).Load(path("older.cds"));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // The pattern includes the size 20 so that it matches the root's _Nome alone; Day has a field
    // of the same name, printed as "_Nome/1/10".
    QStringList expected = dump(*older.root); // the same rows, under the program's wider field
    expected.replaceInStrings(QStringLiteral("_Nome/1/20"), QStringLiteral("_Nome/1/30"));
    EXPECT_EQ(dump(*now.root), expected);
}

TEST_F(CatalogueTest, CutOrChangedCataloguesAreRefused)
{
    Tree good;
    good.fill();
    ASSERT_TRUE(CatalogueFile(*good.root).Save(path("good.cds")).ok());
    const QByteArray bytes = readAll(path("good.cds"));
    ASSERT_GT(bytes.size(), 4096 * 4);
    const QString p = path(QStringLiteral("cut.cds"));
    Tree t;
    // Small steps through the first 8192 bytes and larger ones after that. Neither 509 nor 1531
    // divides 4096, so the cuts fall at varying places inside the pages instead of on their
    // borders.
    for (qsizetype cut = 1; cut < bytes.size(); cut += (cut < 8192 ? 509 : 1531)) {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(writeAll(p, bytes.left(cut)));
        const CatalogueResult r = CatalogueFile(*t.root).Load(p);
        EXPECT_FALSE(r.ok());
        // Where the cut falls decides which of the two failures is reported, so both are accepted;
        // OtherStructure or NotFound would be wrong for a file that is present but incomplete.
        EXPECT_TRUE(r.failure == CatalogueFailure::NotACatalogue || r.failure == CatalogueFailure::Damaged)
            << int(r.failure) << " " << r.error.toStdString();
    }
    // The last bytes only, and one page short.
    for (qsizetype cut : {qsizetype(1), qsizetype(100), qsizetype(4096)}) {
        ASSERT_TRUE(writeAll(p, bytes.left(bytes.size() - cut)));
        EXPECT_FALSE(CatalogueFile(*t.root).Load(p).ok()) << cut;
    }
    // A byte changed inside a stored text: SQLite reads it happily, the digest does not match.
    QByteArray changed = bytes;
    const QString marker = QStringLiteral("línea 2");
    // The text is searched for as UTF-16 bytes because that is how it lies in the file. Replacing
    // one byte keeps all lengths and offsets, so the database structure stays readable and just
    // the content differs.
    const qsizetype at =
        changed.indexOf(QByteArray(reinterpret_cast<const char *>(marker.utf16()), marker.size() * 2));
    ASSERT_GT(at, 0);
    changed[at] = 'L';
    ASSERT_TRUE(writeAll(p, changed));
    EXPECT_EQ(CatalogueFile(*t.root).Load(p).failure, CatalogueFailure::Damaged);
    // The same tree served for all the attempts and was not filled, so a single accepted file
    // would have left rows in it.
    EXPECT_TRUE(t.root->isEmpty()) << "no damaged file was ever taken";
}

TEST_F(CatalogueTest, MissingFileIsReportedAsNotFound)
{
    Tree t;
    const CatalogueResult r = CatalogueFile(*t.root).Load(path("none.cds"));
    EXPECT_EQ(r.failure, CatalogueFailure::NotFound);
    EXPECT_FALSE(QFileInfo::exists(path("none.cds"))) << "reading never creates the file";
    // An empty path counts as not found, while a folder exists and is therefore reported as not
    // being a catalogue.
    EXPECT_EQ(CatalogueFile(*t.root).Load(QString()).failure, CatalogueFailure::NotFound);
    EXPECT_EQ(CatalogueFile(*t.root).Load(dir.path()).failure, CatalogueFailure::NotACatalogue);
}

TEST_F(CatalogueTest, AnInterruptedSaveLeavesThePreviousFileIntact)
{
    Tree t;
    t.fill();
    CatalogueFile file(*t.root);
    ASSERT_TRUE(file.Save(path("a.cds")).ok());
    const QByteArray previous = readAll(path("a.cds"));

    t.root->first();
    t.root->edit();
    t.root->fieldByName("_Nome").setString("changed");
    t.root->post();
    QString seenTemporary;
    // The hook runs once the temporary file is written and before it takes the target's place.
    // Returning false stops the save at that point, which stands in for a crash between the two
    // steps.
    file.beforeReplace = [&](const QString &temporary) {
        seenTemporary = temporary;
        EXPECT_TRUE(QFileInfo::exists(temporary));
        EXPECT_EQ(QFileInfo(temporary).absolutePath(), QFileInfo(path("a.cds")).absolutePath())
            << "written beside the target, so the rename stays on one file system";
        EXPECT_EQ(modeOf(temporary), 0600);
        return false; // the crash
    };
    const CatalogueResult r = file.Save(path("a.cds"));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.failure, CatalogueFailure::WriteFailed);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(seenTemporary.isEmpty());
    // Two separate promises: the old file is byte for byte the same, and the temporary one is gone
    // from the folder.
    EXPECT_EQ(readAll(path("a.cds")), previous);
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("a.cds")}) << "no half file is left behind";

    Tree u;
    ASSERT_TRUE(CatalogueFile(*u.root).Load(path("a.cds")).ok());
    u.root->first();
    EXPECT_NE(u.root->fieldByName("_Nome").asString(), QStringLiteral("changed"));

    // With the hook cleared the same CatalogueFile saves normally, so the failed attempt left no
    // state behind that blocks a later one.
    file.beforeReplace = nullptr;
    ASSERT_TRUE(file.Save(path("a.cds")).ok());
    ASSERT_TRUE(CatalogueFile(*u.root).Load(path("a.cds")).ok());
    u.root->first();
    EXPECT_EQ(u.root->fieldByName("_Nome").asString(), QStringLiteral("changed"));
}

TEST_F(CatalogueTest, SavePostsThePendingEditOfEveryDataset)
{
    Tree t;
    t.fill();
    t.root->first();
    t.root->edit();
    t.root->fieldByName("_Nome").setString("root edit");
    t.day->edit();
    t.day->fieldByName("_Nome").setString("day edit");
    // The new link belongs to installation 1, day 11, timer 111, the current rows at this moment.
    // Edits are thus pending on several levels at once, and Save has to post them without losing
    // any.
    t.link->append();
    t.link->fieldByName("_ID").setInteger(7777);
    t.log->edit(); // untouched: cancelled, nothing changes
    ASSERT_TRUE(CatalogueFile(*t.root).Save(path("a.cds")).ok());
    EXPECT_EQ(t.root->state(), ds::DatasetState::Browse);
    EXPECT_EQ(t.link->state(), ds::DatasetState::Browse);

    Tree u;
    ASSERT_TRUE(CatalogueFile(*u.root).Load(path("a.cds")).ok());
    const QStringList saved = dump(*u.root);
    EXPECT_EQ(saved, dump(*t.root));
    EXPECT_EQ(u.root->fieldByName("_Nome").asString(), QStringLiteral("root edit"));
    // Exactly one match each: a pending row must be neither lost nor written twice. The searched
    // text relies on the form describeValue and dumpRows give, such as "CDSet_Link [int:7777 |".
    EXPECT_EQ(saved.filter(QStringLiteral("QString:day edit")).size(), 1);
    EXPECT_EQ(saved.filter(QStringLiteral("CDSet_Link [int:7777 |")).size(), 1);
}

TEST_F(CatalogueTest, AFailingPostIsReportedAndTheFileIsStillWritten)
{
    Tree t;
    t.fill();
    t.root->first();
    // The rule throws for Day alone, so its post fails while the root's can go through. Save
    // collects the message in postErrors and still returns success, which is why callers have to
    // look at postErrors as well as ok().
    t.day->beforePost = [](Dataset &) { throw ds::DatasetError(QStringLiteral("refused by the rule")); };
    t.day->edit();
    t.day->fieldByName("_Nome").setString("kept");
    t.root->edit();
    t.root->fieldByName("_Nome").setString("posted");
    const CatalogueResult r = CatalogueFile(*t.root).Save(path("a.cds"));
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.postErrors, QStringList{QStringLiteral("refused by the rule")});
    EXPECT_EQ(t.root->state(), ds::DatasetState::Browse) << "the other datasets are still posted";

    Tree u;
    ASSERT_TRUE(CatalogueFile(*u.root).Load(path("a.cds")).ok());
    EXPECT_EQ(u.root->fieldByName("_Nome").asString(), QStringLiteral("posted"));
    EXPECT_EQ(dump(*u.root).filter(QStringLiteral("QString:kept")).size(), 1)
        << "the edited values are saved";
}

TEST_F(CatalogueTest, FilesAreOwnerOnlyWhateverTheUmask)
{
    // With a mask of 0 the system removes no permission bits, so mode 0600 can only come from the
    // code that creates the file.
    const mode_t old = ::umask(0);
    Tree t;
    t.fill();
    CatalogueFile file(*t.root);
    EXPECT_TRUE(file.Save(path("a.cds")).ok());
    // Opens the existing file to others before saving again; the replacement must not take over
    // the mode of the file it replaces.
    ASSERT_TRUE(
        QFile::setPermissions(path("a.cds"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    EXPECT_TRUE(file.Save(path("a.cds")).ok());
    QString created;
    EXPECT_TRUE(file.CreateNewIn(dir.path(), &created).ok());
    ::umask(old);
    EXPECT_EQ(modeOf(path("a.cds")), 0600);
    EXPECT_EQ(modeOf(created), 0600);
}

TEST_F(CatalogueTest, SaveFailuresAreReported)
{
    Tree t;
    t.fill();
    CatalogueFile file(*t.root);
    // A folder that does not exist, a folder in place of a file, and an empty path. The empty
    // listing afterwards shows that no temporary file stays behind.
    for (const QString &target : {dir.filePath("missing/a.cds"), dir.path(), QString()}) {
        SCOPED_TRACE(target.toStdString());
        const CatalogueResult r = file.Save(target);
        EXPECT_EQ(r.failure, CatalogueFailure::WriteFailed);
        EXPECT_FALSE(r.error.isEmpty());
    }
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

TEST_F(CatalogueTest, SavingThroughALinkUpdatesTheFileItPointsTo)
{
    Tree t;
    t.fill();
    CatalogueFile file(*t.root);
    // The real file sits in another folder than the link. Replacing the link itself with a new
    // file would leave real/a.cds with the old name, which the load below would reveal.
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    ASSERT_TRUE(file.Save(path("real/a.cds")).ok());
    ASSERT_TRUE(QFile::link(path("real/a.cds"), path("link.cds")));
    t.root->first();
    t.root->edit();
    t.root->fieldByName("_Nome").setString("via link");
    ASSERT_TRUE(file.Save(path("link.cds")).ok());
    EXPECT_TRUE(QFileInfo(path("link.cds")).isSymLink());
    Tree u;
    ASSERT_TRUE(CatalogueFile(*u.root).Load(path("real/a.cds")).ok());
    EXPECT_EQ(u.root->fieldByName("_Nome").asString(), QStringLiteral("via link"));
}

TEST_F(CatalogueTest, CreateNewEmptiesTheTreeAndNeverReplacesAFile)
{
    Tree t;
    t.fill();
    ASSERT_TRUE(writeAll(path("taken.cds"), "keep me"));
    CatalogueFile file(*t.root);
    // The existence check must come before the tree is emptied, or a refusal would cost the user
    // the open rows.
    const CatalogueResult refused = file.CreateNew(path("taken.cds"));
    EXPECT_EQ(refused.failure, CatalogueFailure::AlreadyExists);
    EXPECT_EQ(readAll(path("taken.cds")), QByteArray("keep me"));
    EXPECT_FALSE(t.root->isEmpty()) << "a refused creation keeps the tree";

    // On success both sides are empty: the tree in memory, which stays open for use, and the file,
    // which is loaded over a filled tree to prove it.
    ASSERT_TRUE(file.CreateNew(path("new.cds")).ok());
    EXPECT_TRUE(t.root->isEmpty());
    EXPECT_TRUE(t.root->active());
    Tree u;
    u.fill();
    ASSERT_TRUE(CatalogueFile(*u.root).Load(path("new.cds")).ok());
    EXPECT_TRUE(u.root->isEmpty());
}

TEST_F(CatalogueTest, NewCatalogueNamesNeverTakeAnExistingFile)
{
    EXPECT_EQ(CatalogueFile::NewCatalogueFileName(7), QStringLiteral("LT560DBTemp7.cds"));
    // 99 of the 100 names taken: the free one is the only choice.
    for (int n = 0; n < 100; ++n) {
        if (n != 42) {
            ASSERT_TRUE(writeAll(path(CatalogueFile::NewCatalogueFileName(n)), "x"));
        }
    }
    // The name is drawn at random, so it is asked for repeatedly; each draw has to end at the free
    // number 42. Asking does not create the file, otherwise 42 would be taken after the first
    // round.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(CatalogueFile::NewCatalogueName(dir.path()), path("LT560DBTemp42.cds"));

    Tree t;
    t.fill();
    CatalogueFile file(*t.root);
    QString created;
    ASSERT_TRUE(file.CreateNewIn(dir.path(), &created).ok());
    EXPECT_EQ(created, path("LT560DBTemp42.cds"));
    // All hundred taken: the numbers go on past 99 rather than overwrite.
    ASSERT_TRUE(file.CreateNewIn(dir.path(), &created).ok());
    EXPECT_EQ(created, path("LT560DBTemp100.cds"));
    for (int n = 0; n < 100; ++n) {
        if (n != 42) {
            EXPECT_EQ(readAll(path(CatalogueFile::NewCatalogueFileName(n))), QByteArray("x"));
        }
    }
    EXPECT_TRUE(CatalogueFile::NewCatalogueName(QString()).isEmpty());
}

TEST_F(CatalogueTest, NewCatalogueNamesAreDrawnFromTheWholeRange)
{
    QSet<QString> seen;
    // The folder stays empty, so all hundred names are free in each draw. More than 50 different
    // names in 400 draws leaves ample room for chance yet rules out a generator that keeps to a
    // few numbers.
    for (int i = 0; i < 400; ++i)
        seen.insert(QFileInfo(CatalogueFile::NewCatalogueName(dir.path())).fileName());
    EXPECT_GT(seen.size(), 50);
    for (const QString &name : seen) {
        bool ok = false;
        // "LT560DBTemp" is 11 characters and ".cds" is 4, so 15 in all surround the number. For
        // LT560DBTemp42.cds, 17 characters long, this takes 2 characters from position 11: "42".
        const int n = name.mid(11, name.size() - 15).toInt(&ok);
        EXPECT_TRUE(ok && n >= 0 && n <= 99 && name.startsWith("LT560DBTemp") && name.endsWith(".cds"))
            << name.toStdString();
    }
}

TEST_F(CatalogueTest, TreesWithNamesThatCannotBeStoredAreRefused)
{
    // Catalogue files contain tables of their own, such as tarnovelle_datasets, so a dataset named
    // in that style is refused.
    Dataset a("tarnovelle_info", {field("_ID", FieldKind::Integer)});
    EXPECT_EQ(CatalogueFile(a).Save(path("a.cds")).failure, CatalogueFailure::InvalidTree);
    // SQLite compares column names without regard to case, so _ID and _id could not both be
    // columns of one table.
    Dataset b("CDSet_B", {field("_ID", FieldKind::Integer), field("_id", FieldKind::Text, 3)});
    EXPECT_EQ(CatalogueFile(b).Save(path("b.cds")).failure, CatalogueFailure::InvalidTree);
    Tree t;
    EXPECT_EQ(CatalogueFile(*t.day).Save(path("d.cds")).failure, CatalogueFailure::InvalidTree)
        << "not a root";
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

TEST_F(CatalogueTest, ConnectionsAreRemovedAfterUse)
{
    Tree t;
    t.fill();
    // A connection left registered would show up here after a save, a good load or a refused load;
    // the refused load matters because it ends early.
    const QStringList before = QSqlDatabase::connectionNames();
    CatalogueFile file(*t.root);
    ASSERT_TRUE(file.Save(path("a.cds")).ok());
    ASSERT_TRUE(file.Load(path("a.cds")).ok());
    ASSERT_TRUE(writeAll(path("bad.cds"), "nonsense"));
    EXPECT_FALSE(file.Load(path("bad.cds")).ok());
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
}

// ---------------------------------------------------------------------------------------------------
// The data module's own tree

TEST_F(CatalogueTest, TheDataModulesWholeTreeRoundTrips)
{
    // Declared before the module that keeps a pointer to it, so it is destroyed after the module.
    FactoryDefaults defaults(dir.path());
    TDM source;
    source.setFactoryDefaults(&defaults);
    source.AddDataSet(PanelModelLT560);
    source.AddDataSet(PanelModelLT560);
    // A value in every stored field of the first row of every dataset, nulls elsewhere stay null.
    int n = 0;
    for (ds::Dataset *d : source.dataSets()) {
        ds::RowSet *rows = d->rowSet();
        if (!rows || rows->rows.empty()) continue;
        ds::Row &row = *rows->rows.front();
        for (int f = 0; f < d->fieldCount(); ++f) {
            const FieldDef &def = d->fieldDef(f);
            // Values that the module filled in itself are kept, and nested fields are left alone
            // because their rows are reached through their own datasets.
            if (def.kind == FieldKind::Nested || row.values[size_t(f)].isValid()) continue;
            switch (def.kind) {
            case FieldKind::Integer:
                // The lowest permitted value is used where the field has one, otherwise a running
                // number. The counter advances in both cases because the argument is evaluated
                // before the call, so the numbers may have gaps.
                row.values[size_t(f)] = int(def.minValue.value_or(++n));
                break;
            case FieldKind::Boolean:
                row.values[size_t(f)] = true;
                break;
            case FieldKind::Date:
                row.values[size_t(f)] = QDate(2024, 2, 29);
                break;
            case FieldKind::Time:
                row.values[size_t(f)] = QTime(12, 34, 56);
                break;
            case FieldKind::DateTime:
                row.values[size_t(f)] = QDateTime(QDate(2024, 2, 29), QTime(1, 2, 3));
                break;
            default:
                // A non-ASCII letter plus the counter, such as "ñ5", makes texts that can be told
                // apart; it is shortened to the field size because direct writes to the row skip
                // the field's own cut.
                row.values[size_t(f)] = QStringLiteral("ñ%1").arg(++n).left(def.size > 0 ? def.size : 100);
            }
        }
    }
    // The rows were changed behind the datasets' backs, so the root is refreshed before anything
    // is read through it or saved.
    source.CDSet_Tarnovelle.refresh();
    const QStringList before = dump(source.CDSet_Tarnovelle);
    // Guards against a comparison that passes because there was next to nothing to compare.
    ASSERT_GT(before.size(), 6000);
    ASSERT_TRUE(CatalogueFile(source.CDSet_Tarnovelle).Save(path("dm.cds")).ok());

    TDM target;
    const CatalogueResult r = CatalogueFile(target.CDSet_Tarnovelle).Load(path("dm.cds"));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(dump(target.CDSet_Tarnovelle), before);
    EXPECT_EQ(target.CDSet_Tarnovelle.recordCount(), 2);
    EXPECT_EQ(target.CDSet_Messaggi.recordCount(), 187) << "every nested dataset follows the loaded root";
    EXPECT_EQ(target.CDSet_DeviceRadio560.recordCount(), 120);

    // Every one of the 40 datasets has its table and its structure rows.
    QStringList tables;
    {
        // Reads the file with plain SQL, independently of CatalogueFile, so an error made equally
        // in Save and Load cannot hide. The block again ends the handle and query before the
        // connection is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
        db.setDatabaseName(path("dm.cds"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT name FROM tarnovelle_datasets ORDER BY name")));
        while (q.next())
            tables << q.value(0).toString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("inspect"));
    QStringList names;
    for (const ds::Dataset *d : source.dataSets())
        names << d->name();
    // The names are sorted to match the ORDER BY of the query, since the module lists its datasets
    // in an order of its own.
    names.sort();
    EXPECT_EQ(tables.size(), 40);
    EXPECT_EQ(tables, names);
}
