/*
 * Checks how datasets behave as cursors over shared rows: details following their master, sort
 * order, filters, ranges, edit and post, events, clones and field conversions. Most tests build a
 * Tree of linked datasets, add rows through it and read them back as lists of _ID values in cursor
 * order. Writing takes an append or edit first, then the field setters, then post or cancel,
 * because a field refuses writes in browse state. Moving a master moves everything below it, so a
 * test has to place the masters before it looks at a detail. The field tests use a single dataset
 * without a master.
 */
#include "dataset/dataset.h"
#include "dataset/rows.h"

#include <gtest/gtest.h>

using namespace ds;

namespace {

// Leaving out the bounds stores empty optionals, so a plain _ID has no range, while the range test
// passes limits such as 1 to 8.
FieldDef intField(const QString &name, std::optional<qint64> min = {}, std::optional<qint64> max = {})
{
    FieldDef f;
    f.name = name;
    f.kind = FieldKind::Integer;
    f.minValue = min;
    f.maxValue = max;
    return f;
}

// The size is counted in characters, and longer text is cut rather than refused: with size 4,
// "ZONA 12" is stored as "ZONA".
FieldDef textField(const QString &name, int size)
{
    FieldDef f;
    f.name = name;
    f.kind = FieldKind::Text;
    f.size = size;
    return f;
}

FieldDef kindField(const QString &name, FieldKind kind)
{
    FieldDef f;
    f.name = name;
    f.kind = kind;
    return f;
}

// The dataset argument has to match the name of the detail Dataset, and the field name is what
// that detail passes as its last constructor argument to find its rows in the master.
FieldDef nestedField(const QString &name, const QString &dataset)
{
    FieldDef f;
    f.name = name;
    f.kind = FieldKind::Nested;
    f.nestedDataset = dataset;
    return f;
}

// installation -> day -> timer -> timer link, plus a log ordered by date.
struct Tree
{
    // The root has to be declared first. Members are built in declaration order and each detail
    // takes a reference to its master, and the reverse order of destruction lets the details go
    // before the master they refer to.
    Dataset root{QStringLiteral("Root"),
                 {intField(QStringLiteral("_ID")),
                  nestedField(QStringLiteral("_TimeDay"), QStringLiteral("Day")),
                  nestedField(QStringLiteral("_Eventi"), QStringLiteral("Log")),
                  textField(QStringLiteral("_Nome"), 30)}};
    Dataset day{QStringLiteral("Day"),
                {intField(QStringLiteral("_ID")),
                 nestedField(QStringLiteral("_TTimers"), QStringLiteral("Timer")),
                 textField(QStringLiteral("_Nome"), 10)},
                root,
                QStringLiteral("_TimeDay")};
    Dataset timer{
        QStringLiteral("Timer"),
        {intField(QStringLiteral("_ID")), nestedField(QStringLiteral("_TUscite"), QStringLiteral("Link"))},
        day,
        QStringLiteral("_TTimers")};
    Dataset link{QStringLiteral("Link"),
                 {intField(QStringLiteral("_ID")), kindField(QStringLiteral("_Enable"), FieldKind::Boolean)},
                 timer,
                 QStringLiteral("_TUscite")};
    // A second detail beside day gives the root two direct followers, which the refresh test with
    // clones relies on.
    Dataset log{
        QStringLiteral("Log"),
        {intField(QStringLiteral("_ID")), kindField(QStringLiteral("_DataOra1"), FieldKind::DateTime)},
        root,
        QStringLiteral("_Eventi")};

    // Only the root is opened. The details are used without an open of their own, so opening the
    // root has to be enough for the whole tree.
    Tree()
    {
        log.setIndexFieldNames(QStringLiteral("_DataOra1"));
        root.open();
    }

    // On a detail the new row goes under the current row of its master, so the masters must be
    // placed first. The cursor stays on the posted row, which lets fill() go one level down
    // straight away.
    static void add(Dataset &d, int id)
    {
        d.append();
        d.fieldByName(QStringLiteral("_ID")).setInteger(id);
        d.post();
    }

    // Two installations, each with 2 days x 2 timers x 2 links; ids encode the path.
    void fill()
    {
        // Nothing is repositioned here because each add leaves its cursor on the new row. For r=2,
        // d=1, t=2, l=1 the ids are 2, 21, 212 and 2121. At the end the cursors stand on the last
        // rows, 2, 22, 222 and 2222, so tests that need the first installation call root.first().
        for (int r = 1; r <= 2; ++r) {
            add(root, r);
            for (int d = 1; d <= 2; ++d) {
                add(day, r * 10 + d);
                for (int t = 1; t <= 2; ++t) {
                    add(timer, (r * 10 + d) * 10 + t);
                    for (int l = 1; l <= 2; ++l)
                        add(link, ((r * 10 + d) * 10 + t) * 10 + l);
                }
            }
        }
    }
};

// Walks the whole cursor and then returns to the bookmarked row, so a check in the middle of a
// test does not move it. Call it in browse state only, since navigating settles a pending insert.
// Walking a master also moves its details.
std::vector<int> ids(Dataset &d)
{
    std::vector<int> out;
    const RecordId keep = d.bookmark();
    for (d.first(); !d.eof(); d.next())
        out.push_back(d.fieldByName(QStringLiteral("_ID")).asInteger());
    d.gotoBookmark(keep);
    return out;
}

// A null _ID reads as 0, so the rows checked through this helper have ids other than 0.
int current(Dataset &d)
{
    return d.fieldByName(QStringLiteral("_ID")).asInteger();
}

} // namespace

TEST(DatasetMasterDetail, MovingTheRootSwitchesEveryLevelAndDetailsLandOnTheirFirstRow)
{
    Tree t;
    t.fill();
    t.root.first();
    EXPECT_EQ(current(t.root), 1);
    EXPECT_EQ(current(t.day), 11);
    EXPECT_EQ(current(t.timer), 111);
    EXPECT_EQ(current(t.link), 1111);
    EXPECT_EQ(ids(t.link), (std::vector<int>{1111, 1112}));

    // Day goes to 12, which puts timer on 121; timer then goes to 122, and link lands on the first
    // row of that timer, 1221.
    t.day.last();
    t.timer.last();
    EXPECT_EQ(current(t.link), 1221);

    t.root.next();
    EXPECT_EQ(current(t.root), 2);
    EXPECT_EQ(ids(t.day), (std::vector<int>{21, 22}));
    EXPECT_EQ(current(t.day), 21);
    EXPECT_EQ(current(t.timer), 211);
    EXPECT_EQ(current(t.link), 2111);
    EXPECT_EQ(t.link.recNo(), 1);

    // Before the root moved away, day stood on 12 and timer on 122. Coming back gives 111, so no
    // position is remembered per master row.
    t.root.first();
    EXPECT_EQ(current(t.timer), 111) << "details land on the first row again, not where they were";
}

TEST(DatasetMasterDetail, AFilterThatHidesTheCurrentMasterRowMovesTheDetailsAlong)
{
    Tree t;
    t.fill();
    t.root.last();
    ASSERT_EQ(ids(t.day), (std::vector<int>{21, 22}));
    // Setting the filter alone hides nothing yet. It takes effect with setFiltered(true), which
    // hides row 2 under the cursor and leaves 1 as the current row.
    t.root.setFilter([](const RecordView &r) { return r.value(QStringLiteral("_ID")).toInt() == 1; });
    t.root.setFiltered(true);
    EXPECT_EQ(current(t.root), 1);
    EXPECT_EQ(ids(t.day), (std::vector<int>{11, 12}));
    EXPECT_EQ(current(t.link), 1111);
    // With filtering already on, a new predicate applies at once and needs no second setFiltered
    // call.
    t.root.setFilter([](const RecordView &r) { return r.value(QStringLiteral("_ID")).toInt() == 2; });
    EXPECT_EQ(ids(t.day), (std::vector<int>{21, 22}));
    // Taking the filter off puts the cursor on the first row instead of keeping it on 2, so the
    // details show installation 1 again.
    t.root.setFiltered(false);
    EXPECT_EQ(current(t.root), 1);
    EXPECT_EQ(ids(t.day), (std::vector<int>{11, 12})) << "and back when the filter goes";
}

// A detail without a master row can still be read: it is empty, at its end, and its fields are
// null. Only adding a row throws, because there is no master row to own it.
TEST(DatasetMasterDetail, EmptyMasterLeavesDetailsEmptyAndRefusesInserts)
{
    Tree t;
    EXPECT_TRUE(t.day.isEmpty());
    EXPECT_TRUE(t.link.eof());
    EXPECT_TRUE(t.link.fieldByName(QStringLiteral("_ID")).isNull());
    EXPECT_THROW(t.day.append(), DatasetError);
}

TEST(DatasetMasterDetail, DeletingAMasterRowDropsItsNestedRows)
{
    Tree t;
    t.fill();
    t.root.first();
    // The cursor moves on to the row after the deleted one, and all details have to follow it down
    // to 2111 without an explicit move.
    t.root.remove();
    EXPECT_EQ(t.root.recordCount(), 1);
    EXPECT_EQ(current(t.root), 2);
    EXPECT_EQ(current(t.day), 21);
    EXPECT_EQ(current(t.link), 2111);
}

TEST(DatasetMasterDetail, DetailsOfARowBeingInsertedBelongToThatRow)
{
    Tree t;
    t.fill();
    // The details switch to the new row as soon as it is being inserted, so day is empty although
    // installation 2 was current and has two days.
    t.root.append();
    t.root.fieldByName(QStringLiteral("_ID")).setInteger(3);
    EXPECT_TRUE(t.day.isEmpty());
    // Posting a detail row does not need the master to be posted first; 31 hangs on the pending
    // row and is kept when that row is posted.
    Tree::add(t.day, 31);
    t.root.post();
    EXPECT_EQ(current(t.root), 3);
    EXPECT_EQ(ids(t.day), (std::vector<int>{31}));

    t.root.append();
    Tree::add(t.day, 41);
    // Cancelling the insert discards day 41 along with its unposted master, and the cursor goes
    // back to row 3, whose only day is 31.
    t.root.cancel();
    EXPECT_EQ(t.root.recordCount(), 3);
    EXPECT_EQ(ids(t.day), (std::vector<int>{31}));
}

// The ids 5, 2, 2, 9 sort to 2, 2, 5, 9. Only the names tell the two equal rows apart, so they
// show whether a later sort swaps them.
TEST(DatasetOrder, ChangedIdResortsAndEqualIdsKeepInsertionOrder)
{
    Tree t;
    for (int id : {5, 2, 2, 9})
        Tree::add(t.root, id);
    // Name the two rows with equal ids in the order they were added.
    t.root.first();
    t.root.next();
    t.root.edit();
    t.root.fieldByName(QStringLiteral("_Nome")).setString(QStringLiteral("second"));
    t.root.post();
    t.root.first();
    t.root.edit();
    t.root.fieldByName(QStringLiteral("_Nome")).setString(QStringLiteral("first"));
    t.root.post();
    EXPECT_EQ(ids(t.root), (std::vector<int>{2, 2, 5, 9}));

    // The last row, 9, becomes 1 and has to jump over both rows with id 2. Until the post it keeps
    // position 4, so an edit does not shift rows while it is under way.
    t.root.last();
    t.root.edit();
    t.root.fieldByName(QStringLiteral("_ID")).setInteger(1);
    EXPECT_EQ(t.root.recNo(), 4) << "the row moves only when posted";
    t.root.post();
    EXPECT_EQ(ids(t.root), (std::vector<int>{1, 2, 2, 5}));
    EXPECT_EQ(t.root.recNo(), 1) << "the cursor follows the posted row";

    // The equal rows now stand at positions 2 and 3, and their names must still be in the order of
    // insertion.
    t.root.setRecNo(2);
    EXPECT_EQ(t.root.fieldByName(QStringLiteral("_Nome")).asString(), QStringLiteral("first"));
    t.root.setRecNo(3);
    EXPECT_EQ(t.root.fieldByName(QStringLiteral("_Nome")).asString(), QStringLiteral("second"));
}

TEST(DatasetOrder, LogFollowsItsDateIndexAndNamedIndexesSortBothWays)
{
    Tree t;
    // The log is a detail of the root, so it needs a master row before anything can be appended.
    Tree::add(t.root, 1);
    const QDateTime base(QDate(2026, 1, 1), QTime(10, 0));
    int id = 0;
    // Ids 0, 1 and 2 get the times 10:30, 10:10 and 10:20, so date order gives 1, 2, 0, which
    // differs from both id order and insertion order.
    for (int minutes : {30, 10, 20}) {
        t.log.append();
        t.log.fieldByName(QStringLiteral("_ID")).setInteger(id++);
        t.log.fieldByName(QStringLiteral("_DataOra1")).setDateTime(base.addSecs(minutes * 60));
        t.log.post();
    }
    EXPECT_EQ(ids(t.log), (std::vector<int>{1, 2, 0}));

    // The second argument names the key and the third the fields that sort downwards. Naming _ID
    // in both gives 2, 1, 0.
    t.log.addIndex(QStringLiteral("byIdDown"), QStringLiteral("_ID"), QStringLiteral("_ID"));
    t.log.setIndexName(QStringLiteral("byIdDown"));
    EXPECT_EQ(ids(t.log), (std::vector<int>{2, 1, 0}));
    // An empty index name returns to the field order set in the Tree constructor, the date, and
    // not to the order of insertion.
    t.log.setIndexName({});
    EXPECT_EQ(ids(t.log), (std::vector<int>{1, 2, 0}));
}

TEST(DatasetOrder, RecNoAndRecordCountCountOnlyFilteredRowsInTheRange)
{
    Tree t;
    for (int id = 1; id <= 10; ++id)
        Tree::add(t.root, id);

    // Value 0 is _ID, the first field of the schema. The filter leaves 2, 4, 6, 8 and 10, so
    // record number 3 is id 6.
    t.root.setFilter([](const RecordView &r) { return r.value(0).toInt() % 2 == 0; });
    t.root.setFiltered(true);
    EXPECT_EQ(t.root.recordCount(), 5);
    EXPECT_EQ(t.root.recNo(), 1);
    t.root.setRecNo(3);
    EXPECT_EQ(current(t.root), 6);

    // The range works on the sort key, includes both ends and combines with the filter: 3 to 8
    // keeps 4, 6 and 8.
    t.root.setRange(QVariant(3), QVariant(8));
    EXPECT_EQ(ids(t.root), (std::vector<int>{4, 6, 8}));
    // A record number past the end is held to the last visible row, here 3, and does not throw.
    t.root.setRecNo(99);
    EXPECT_EQ(t.root.recNo(), 3);
    EXPECT_EQ(current(t.root), 8);

    // Filter and range are independent. Without the filter the odd ids come back, but only within
    // 3 to 8 until cancelRange().
    t.root.setFiltered(false);
    EXPECT_EQ(ids(t.root), (std::vector<int>{3, 4, 5, 6, 7, 8}));
    t.root.cancelRange();
    EXPECT_EQ(t.root.recordCount(), 10);
}

// A clone has its own position and edit state but works on the same rows and under the same master
// as its source.
TEST(DatasetOrder, CloneMovesOnItsOwnAndSeesTheSameRows)
{
    Tree t;
    t.fill();
    t.root.first();
    auto clone = t.day.clone();
    clone->last();
    EXPECT_EQ(current(*clone), 12);
    EXPECT_EQ(current(t.day), 11) << "moving the clone does not move the original";

    // The clone stands on day 12, so the name it posts is visible through the original once that
    // moves to its last row.
    clone->edit();
    clone->fieldByName(QStringLiteral("_Nome")).setString(QStringLiteral("Lunes"));
    clone->post();
    t.day.last();
    EXPECT_EQ(t.day.fieldByName(QStringLiteral("_Nome")).asString(), QStringLiteral("Lunes"));

    t.root.next();
    EXPECT_EQ(current(*clone), 21) << "a clone of a nested dataset follows the same master";
}

TEST(DatasetEvents, RefusedBeforeInsertLeavesNothing)
{
    Tree t;
    int asked = 0;
    // The handler returns false on the first call, when asked becomes 1, and true on the second. A
    // refusal is silent: append() does not throw, and the dataset stays in browse state.
    t.root.beforeInsert = [&](Dataset &) { return ++asked > 1; };
    t.root.append();
    EXPECT_EQ(t.root.state(), DatasetState::Browse);
    EXPECT_THROW(t.root.fieldByName(QStringLiteral("_ID")).setInteger(1), DatasetError);
    // With no insert pending, post() does nothing, so code that appends and posts without checking
    // the state adds no row.
    t.root.post();
    EXPECT_EQ(t.root.recordCount(), 0);
    Tree::add(t.root, 1);
    EXPECT_EQ(t.root.recordCount(), 1);
    EXPECT_EQ(asked, 2);
}

// Each _Nome write records its text and then sets _ID to the text length, so the two lists show
// the order of nested calls and which writes counted as changes.
TEST(DatasetEvents, OnChangeRunsOncePerRealChangeAndMayReenter)
{
    Tree t;
    Tree::add(t.root, 1);
    std::vector<QString> calls;
    t.root.fieldByName(QStringLiteral("_Nome")).setOnChange([&](Field &f) {
        calls.push_back(f.asString());
        // A handler that writes another field (which has its own handler) and then its own field.
        f.dataset().fieldByName(QStringLiteral("_ID")).setInteger(f.asString().size());
        // This runs the same handler again from inside itself. The recursion ends because "ABC" no
        // longer equals "abc"; without that condition the handler's own write would need some
        // other end.
        if (f.asString() == QStringLiteral("abc")) f.setString(QStringLiteral("ABC"));
    });
    std::vector<int> idCalls;
    t.root.fieldByName(QStringLiteral("_ID")).setOnChange([&](Field &f) {
        idCalls.push_back(f.asInteger());
    });

    t.root.edit();
    auto &nome = t.root.fieldByName(QStringLiteral("_Nome"));
    nome.setString(QStringLiteral("xy"));  // null -> value counts as a change
    nome.setString(QStringLiteral("xy"));  // equal: nothing
    nome.setString(QStringLiteral("abc")); // re-enters with "ABC"
    t.root.post();

    EXPECT_EQ(calls,
              (std::vector<QString>{QStringLiteral("xy"), QStringLiteral("abc"), QStringLiteral("ABC")}));
    // "xy" sets _ID to 2 and "abc" to 3. The nested call for "ABC" assigns 3 again, which is equal
    // and so fires nothing.
    EXPECT_EQ(idCalls, (std::vector<int>{2, 3})) << "_ID 3 assigned twice fires once";
    EXPECT_EQ(nome.asString(), QStringLiteral("ABC"));

    // A write through a clone runs the same handler.
    auto clone = t.root.clone();
    clone->edit();
    // The handler reaches _ID through f.dataset(), which matters here: the clone is being edited
    // while t.root is in browse state and would refuse the write.
    clone->fieldByName(QStringLiteral("_Nome")).setString(QStringLiteral("q"));
    clone->post();
    EXPECT_EQ(calls.back(), QStringLiteral("q"));
}

TEST(DatasetEvents, PostDeleteScrollAndControlsNesting)
{
    Tree t;
    std::vector<std::string> seen;
    t.root.beforePost = [&](Dataset &) { seen.push_back("beforePost"); };
    t.root.afterPost = [&](Dataset &) { seen.push_back("afterPost"); };
    t.root.beforeDelete = [&](Dataset &) { seen.push_back("beforeDelete"); };
    Tree::add(t.root, 1);
    Tree::add(t.root, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"beforePost", "afterPost", "beforePost", "afterPost"}));

    int resets = 0, others = 0;
    // Resets are counted apart from all other events, because enabling the controls again should
    // be reported as one reset and not as the moves made meanwhile.
    t.root.subscribe([&](const DatasetEvent &e) { (e.kind == DatasetEventKind::Reset ? resets : others)++; });
    // Disabling is counted, so two calls need two enables. The first() and next() in between reach
    // no observer, and the last enable sends a single reset.
    t.root.disableControls();
    t.root.disableControls();
    t.root.first();
    t.root.next();
    t.root.enableControls();
    EXPECT_EQ(resets + others, 0) << "still disabled after one enable of two";
    t.root.enableControls();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(others, 0);

    t.root.first();
    seen.clear();
    // A delete runs beforeDelete alone, with no post events, and on an empty dataset remove()
    // throws.
    t.root.remove();
    EXPECT_EQ(seen, (std::vector<std::string>{"beforeDelete"}));
    EXPECT_EQ(current(t.root), 2) << "the next record becomes current";
    t.root.remove();
    EXPECT_TRUE(t.root.isEmpty());
    EXPECT_THROW(t.root.remove(), DatasetError);
}

TEST(DatasetEditing, CheckBrowseModePostsModifiedAndCancelsUntouchedInserts)
{
    Tree t;
    t.root.append();
    // Nothing was written to the new row, so settling it cancels the insert and no empty record is
    // left.
    t.root.checkBrowseMode();
    EXPECT_EQ(t.root.recordCount(), 0);

    t.root.append();
    t.root.fieldByName(QStringLiteral("_ID")).setInteger(7);
    t.root.next(); // navigating settles the pending insert
    EXPECT_EQ(t.root.recordCount(), 1);

    // Cancelling an edit puts the old value back, 7, whereas cancelling an insert removes the row.
    t.root.edit();
    t.root.fieldByName(QStringLiteral("_ID")).setInteger(8);
    t.root.cancel();
    EXPECT_EQ(current(t.root), 7);

    // Edit on an empty dataset inserts, like the class library.
    t.root.emptyDataSet();
    EXPECT_TRUE(t.root.isEmpty());
    t.root.edit();
    EXPECT_EQ(t.root.state(), DatasetState::Insert);
}

// A bookmark names the row itself and not its position. Changing id 1 to 10 gives the order 2, 3,
// 10, so the bookmarked row moves from record 2 to record 1 and is still found.
TEST(DatasetEditing, BookmarksAreRecordIdsThatSurviveResortsAndDeletes)
{
    Tree t;
    for (int id : {1, 2, 3})
        Tree::add(t.root, id);
    t.root.setRecNo(2);
    const RecordId two = t.root.bookmark();
    t.root.first();
    t.root.edit();
    t.root.fieldByName(QStringLiteral("_ID")).setInteger(10);
    t.root.post();
    ASSERT_TRUE(t.root.gotoBookmark(two));
    EXPECT_EQ(current(t.root), 2);
    EXPECT_EQ(t.root.recNo(), 1);
    t.root.remove();
    // A bookmark to a deleted row reports false from both calls instead of throwing, so callers
    // have to look at the result of gotoBookmark().
    EXPECT_FALSE(t.root.bookmarkValid(two));
    EXPECT_FALSE(t.root.gotoBookmark(two));
}

TEST(DatasetEditing, LocateByTypedValue)
{
    Tree t;
    for (int id : {4, 5, 6})
        Tree::add(t.root, id);
    t.root.first();
    t.root.edit();
    t.root.fieldByName(QStringLiteral("_Nome")).setString(QStringLiteral("Puerta"));
    t.root.post();
    t.root.last();
    // The text "5" is matched against the integer field by value. A text that is no number, such
    // as "x" below, finds nothing and does not throw.
    EXPECT_TRUE(t.root.locate(QStringLiteral("_ID"), QStringLiteral("5")));
    EXPECT_EQ(t.root.recNo(), 2);
    // Text is compared with case unless the option says otherwise, so "puerta" finds "Puerta" only
    // with caseInsensitive.
    EXPECT_FALSE(t.root.locate(QStringLiteral("_Nome"), QStringLiteral("puerta")));
    EXPECT_TRUE(t.root.locate(QStringLiteral("_Nome"), QStringLiteral("puerta"), {.caseInsensitive = true}));
    EXPECT_EQ(current(t.root), 4);
    EXPECT_FALSE(t.root.locate(QStringLiteral("_ID"), QStringLiteral("x")));
}

// The cases sit on each limit and one step outside it, since both limits are themselves allowed.
struct RangeCase
{
    const char *field;
    qint64 min, max;
    int value;
    bool accepted;
};

TEST(DatasetFields, RangesRefuseOutsideValuesAndKeepTheOldOne)
{
    const RangeCase cases[] = {
        {"_AssTel", 1, 8, 0, false},         {"_AssTel", 1, 8, 1, true},
        {"_AssTel", 1, 8, 8, true},          {"_AssTel", 1, 8, 9, false},
        {"_PausaSirena", 0, 255, -1, false}, {"_PausaSirena", 0, 255, 0, true},
        {"_PausaSirena", 0, 255, 255, true}, {"_PausaSirena", 0, 255, 256, false},
    };
    for (const RangeCase &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + std::to_string(c.value));
        Dataset d(QStringLiteral("D"),
                  {intField(QStringLiteral("_ID")), intField(QString::fromLatin1(c.field), c.min, c.max)});
        d.open();
        d.append();
        Field &f = d.fieldByName(QString::fromLatin1(c.field));
        // Starting from the minimum gives a refused write a known old value to keep.
        f.setInteger(int(c.min));
        if (c.accepted) {
            EXPECT_NO_THROW(f.setInteger(c.value));
            EXPECT_EQ(f.asInteger(), c.value);
        } else {
            EXPECT_THROW(f.setInteger(c.value), DatasetError);
            // Text input passes the same range check as integers, so typing 9 where 1 to 8 is
            // allowed is refused too.
            EXPECT_THROW(f.setString(QString::number(c.value)), DatasetError);
            EXPECT_EQ(f.asInteger(), c.min);
        }
    }
}

TEST(DatasetFields, TextIsCutToSizeAndNullsReadAsEmpty)
{
    Dataset d(QStringLiteral("D"), {intField(QStringLiteral("_ID")), textField(QStringLiteral("_Nome"), 4),
                                    kindField(QStringLiteral("_On"), FieldKind::Boolean),
                                    kindField(QStringLiteral("_Nota"), FieldKind::Memo),
                                    kindField(QStringLiteral("_Data"), FieldKind::Date)});
    d.open();
    d.append();
    // Null is a state of its own, but the typed readers turn it into 0, empty text, false or an
    // invalid date. Code that must tell null from 0 has to ask isNull().
    EXPECT_TRUE(d.fieldByName(QStringLiteral("_ID")).isNull());
    EXPECT_EQ(d.fieldByName(QStringLiteral("_ID")).asInteger(), 0);
    EXPECT_EQ(d.fieldByName(QStringLiteral("_Nome")).asString(), QString());
    EXPECT_FALSE(d.fieldByName(QStringLiteral("_On")).asBoolean());
    EXPECT_FALSE(d.fieldByName(QStringLiteral("_Data")).asDate().isValid());

    d.fieldByName(QStringLiteral("_Nome")).setString(QStringLiteral("ZONA 12"));
    EXPECT_EQ(d.fieldByName(QStringLiteral("_Nome")).asString(), QStringLiteral("ZONA"));
    const QString longText(5000, QLatin1Char('x'));
    // A memo has no size limit here, so all 5000 characters come back.
    d.fieldByName(QStringLiteral("_Nota")).setString(longText);
    EXPECT_EQ(d.fieldByName(QStringLiteral("_Nota")).asString(), longText);

    // Conversions: numbers from text, text that is no number refused, "" clears.
    Field &id = d.fieldByName(QStringLiteral("_ID"));
    id.setString(QStringLiteral("42"));
    EXPECT_EQ(id.asInteger(), 42);
    EXPECT_THROW(id.setString(QStringLiteral("4x")), DatasetError);
    EXPECT_EQ(id.asInteger(), 42);
    // Empty text clears a number to null and does not store 0, while "4x" above throws and leaves
    // 42 in place.
    id.setString(QString());
    EXPECT_TRUE(id.isNull());
    d.fieldByName(QStringLiteral("_Nome")).setString(QStringLiteral("ab"));
    EXPECT_THROW(d.fieldByName(QStringLiteral("_Nome")).asInteger(), DatasetError);
    d.fieldByName(QStringLiteral("_On")).setString(QStringLiteral("True"));
    EXPECT_TRUE(d.fieldByName(QStringLiteral("_On")).asBoolean());
    EXPECT_EQ(d.fieldByName(QStringLiteral("_On")).asString(), QStringLiteral("True"));
    d.post();
    EXPECT_THROW(d.fieldByName(QStringLiteral("_ID")).setInteger(1), DatasetError)
        << "browse state refuses writes";
    EXPECT_THROW(d.fieldByName(QStringLiteral("_Nada")), DatasetError);
}

TEST(DatasetFields, AnsiTextHoldsOnlyEightBitCharacters)
{
    FieldDef token = textField(QStringLiteral("_Net_Token"), 6);
    token.kind = FieldKind::AnsiText;
    Dataset d(QStringLiteral("D"), {intField(QStringLiteral("_ID")), token});
    d.open();
    d.append();
    // The first character, U+03A9, does not fit in eight bits and becomes "?", while U+00F1 fits
    // and stays. The eight characters are then cut to six, which drops "ef".
    d.fieldByName(QStringLiteral("_Net_Token")).setString(QString::fromUtf8("\u03A9\u00F1abcdef"));
    EXPECT_EQ(d.fieldByName(QStringLiteral("_Net_Token")).asString(), QString::fromUtf8("?\u00F1abcd"));
}

TEST(DatasetFields, DefaultExpressionsFillNewRows)
{
    FieldDef pause = intField(QStringLiteral("_PausaSirena"), 0, 255);
    // The default is given as text and converted to the field's kind, so "45" reads back as the
    // integer 45.
    pause.defaultExpression = QStringLiteral("45");
    Dataset d(QStringLiteral("D"), {intField(QStringLiteral("_ID")), pause});
    d.open();
    d.append();
    EXPECT_EQ(d.fieldByName(QStringLiteral("_PausaSirena")).asInteger(), 45);
    // This flag is what lets checkBrowseMode() drop an insert nobody touched; if defaults set it,
    // abandoned rows would be posted.
    EXPECT_FALSE(d.modified()) << "defaults are no edit of the installer";
}

TEST(DatasetOrder, PostsPlacedInPlaceAgreeWithAFullSort)
{
    // Appends and edits of keys in random order; after each post the cursor's order must equal
    // the order a fresh cursor computes from scratch, and the cursor must stay on the posted row.
    Tree t;
    // A fixed seed repeats the same sequence in every run, so the step number in a failure message
    // can be reproduced.
    std::uint32_t seed = 12345;
    const auto rnd = [&seed](int n) {
        // The unsigned arithmetic wraps by definition. The shift drops the low bits, which repeat
        // quickly in this kind of generator, and the remainder gives 0 to n-1.
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % std::uint32_t(n));
    };
    for (int step = 0; step < 400; ++step) {
        // The empty check has to come first, since rnd(0) would divide by zero. After that about
        // one step in three appends and the others edit an existing row.
        if (t.root.isEmpty() || rnd(3) == 0) {
            t.root.append();
        } else {
            t.root.setRecNo(1 + rnd(t.root.recordCount()));
            t.root.edit();
        }
        // Only 20 different keys over 400 steps make many equal ids, so the placing of ties is
        // tried as well. The step number in _Nome marks the row just posted.
        t.root.fieldByName(QStringLiteral("_ID")).setInteger(rnd(20));
        t.root.fieldByName(QStringLiteral("_Nome")).setString(QString::number(step));
        t.root.post();
        const QString posted = QString::number(step);
        ASSERT_EQ(t.root.fieldByName(QStringLiteral("_Nome")).asString(), posted);

        auto fresh = t.root.clone();
        // Bookmarks are compared because ids repeat: two lists of equal ids could hide swapped
        // rows.
        std::vector<RecordId> expected, actual;
        for (fresh->first(); !fresh->eof(); fresh->next())
            expected.push_back(fresh->bookmark());
        const int keep = t.root.recNo();
        for (t.root.first(); !t.root.eof(); t.root.next())
            actual.push_back(t.root.bookmark());
        ASSERT_EQ(actual, expected) << "after step " << step;
        t.root.setRecNo(keep);
        ASSERT_EQ(t.root.fieldByName(QStringLiteral("_Nome")).asString(), posted);
    }
}

TEST(DatasetEditing, BulkReplacedRowsReachEveryCursorAfterRefresh)
{
    Tree t;
    Tree::add(t.root, 1);
    auto clone = t.root.clone();
    ASSERT_EQ(clone->recordCount(), 1);

    // What a catalogue load does: swap in a new set of rows, then refresh the root.
    std::vector<std::shared_ptr<Row>> rows;
    for (int id : {7, 8, 9}) {
        auto row = Row::create(t.root.schema());
        row->values[0] = id;
        rows.push_back(row);
    }
    // This replaces the rows behind the cursors' backs, with no post or event, so every cursor is
    // out of date until refresh() is called on the root. The new rows have no nested ones, hence
    // the empty day.
    t.root.rowSet()->rows = std::move(rows);
    t.root.refresh();
    EXPECT_EQ(ids(t.root), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(ids(*clone), (std::vector<int>{7, 8, 9}));
    EXPECT_TRUE(t.day.isEmpty());

    // An observer that makes and drops clones of the root's details while the refresh walks them
    // (a grid's model, a title looked up on a clone) neither breaks the walk nor misses a follower.
    std::vector<std::unique_ptr<Dataset>> made;
    // Each reset of day adds 40 clones of log, which follow the same root, and drops the 20
    // oldest. A final count of 20 therefore also means that day was reset exactly once.
    const int token = t.day.subscribe([&](const DatasetEvent &e) {
        if (e.kind != DatasetEventKind::Reset) return;
        for (int i = 0; i < 40; ++i)
            made.push_back(t.log.clone());
        made.erase(made.begin(), made.begin() + 20);
    });
    t.root.refresh();
    // The observer writes to the local vector by reference, so it is removed before anything else
    // can send a reset.
    t.day.unsubscribe(token);
    EXPECT_EQ(made.size(), 20u);
    EXPECT_EQ(ids(t.root), (std::vector<int>{7, 8, 9}));
}

TEST(DatasetEvents, FilterAndRangeChangesResetViewsAndAFollowerMayGoDuringANotice)
{
    Tree t;
    t.fill();
    int resets = 0;
    t.root.subscribe([&](const DatasetEvent &e) { resets += e.kind == DatasetEventKind::Reset; });
    // No reset comes from setting a filter while filtering is off. Each later step, switching it
    // on, setting the range, cancelling it and switching off, sends exactly one.
    t.root.setFilter([](const RecordView &r) { return r.value(0).toInt() == 2; });
    t.root.setFiltered(true);
    EXPECT_EQ(resets, 1);
    // The range keeps only id 1 and the filter only id 2, so no row is left, and the views are
    // still told once.
    t.root.setRange(QVariant(1), QVariant(1));
    EXPECT_EQ(resets, 2);
    t.root.cancelRange();
    EXPECT_EQ(resets, 3);
    t.root.setFiltered(false);
    EXPECT_EQ(resets, 4);

    // An observer of one follower drops another follower (a clone) while the master moves.
    std::unique_ptr<Dataset> clone = t.day.clone();
    // Destroying the clone removes a follower of the root while the root is still informing its
    // followers, so that walk must not touch the destroyed one.
    t.day.subscribe([&](const DatasetEvent &e) {
        if (e.kind == DatasetEventKind::Reset) clone.reset();
    });
    t.root.last();
    EXPECT_FALSE(clone);
    EXPECT_EQ(current(t.day), 21);
}

TEST(DatasetEvents, ObserversMayMakeAndDropClonesWhileTheRootRefreshes)
{
    // What the pages' views do on a catalogue load: an observer of a detail reads it through a
    // fresh clone (a new follower of the master) on every reset, and another drops its clones.
    Tree t;
    t.fill();
    std::vector<std::unique_ptr<Dataset>> kept;
    for (int i = 0; i < 3; ++i)
        kept.push_back(t.timer.clone());
    int reads = 0;
    t.timer.subscribe([&](const DatasetEvent &e) {
        if (e.kind != DatasetEventKind::Reset) return;
        // Each temporary clone joins the followers and leaves them again within one statement. The
        // comparison is true for any count, so reads simply goes up by 20 per reset.
        for (int i = 0; i < 20; ++i)
            reads += t.timer.clone()->recordCount() >= 0;
        kept.clear();
    });
    t.root.refresh();
    EXPECT_GE(reads, 20);
    EXPECT_TRUE(kept.empty());
    // fill() left the root on installation 2; day 11 shows that refresh() puts the root back on
    // its first row.
    EXPECT_EQ(current(t.day), 11);
}

TEST(DatasetEditing, CancelUndoesOnlyWhatThisCursorWrote)
{
    Tree t;
    Tree::add(t.root, 1);
    auto clone = t.root.clone();
    // Both cursors edit the same row but different fields. If cancel restored the whole row from
    // before the edit, the name posted by the clone would be lost.
    t.root.edit();
    t.root.fieldByName(QStringLiteral("_ID")).setInteger(5);
    // Meanwhile another cursor posts a name to the same row.
    clone->edit();
    clone->fieldByName(QStringLiteral("_Nome")).setString(QStringLiteral("Salon"));
    clone->post();
    t.root.cancel();
    EXPECT_EQ(current(t.root), 1);
    EXPECT_EQ(t.root.fieldByName(QStringLiteral("_Nome")).asString(), QStringLiteral("Salon"));
}
