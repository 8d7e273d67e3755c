// The stored value of a row: what goes in as a QVariant comes back the same (value, type, null and
// valid flags), copies and moves between every kind keep each value its own, and the in-place
// comparison agrees with the QVariant one.
#include "dataset/rows.h"
#include "dataset/value.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <climits>
#include <utility>
#include <vector>

using namespace ds;

namespace {

// The samples sit at the edges of each kind: extreme integers, days before and after the usual
// calendar, invalid dates and times, and null beside empty text. The copy test pairs each sample
// with each, 28 by 28, so a change of kind is tried in both directions.
std::vector<QVariant> Samples()
{
    return {
        QVariant(),
        QVariant(0),
        QVariant(-5),
        QVariant(INT_MAX),
        QVariant(INT_MIN),
        QVariant(true),
        QVariant(false),
        QVariant(QDate(2024, 2, 29)),
        QVariant(QDate(1, 1, 1)),
        QVariant(QDate(-9999, 1, 1)), // a negative day number keeps its sign
        QVariant(QDate::fromJulianDay(0)),
        QVariant(QDate(99999, 12, 31)),
        QVariant(QDate()),
        QVariant(QTime(0, 0)),
        QVariant(QTime(23, 59, 59, 999)),
        QVariant(QTime()),
        QVariant(QDateTime(QDate(2024, 3, 31), QTime(2, 30))),
        QVariant(QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC)),
        QVariant(QDateTime(QDate(2024, 6, 1), QTime(8, 0), Qt::OffsetFromUTC, 3600)),
        QVariant(QDateTime()),
        QVariant(QString()),
        QVariant(QString(u""_qs)),
        QVariant(QStringLiteral("ZONA 1")),
        QVariant(QString::fromUtf8("Calle Mayor 1, ÑÁ € \U0001F600").repeated(20)),
        QVariant(qlonglong(1) << 40),
        QVariant(2.5),
        QVariant(QByteArray("\x00\x01", 2)),
        QVariant(QMetaType::fromType<int>()), // a typed null
    };
}

// Equality of the two variants is not enough, so type, validity and null state are compared on
// their own, both on the Value and on the variant it returns.
void ExpectSame(const QVariant &expected, const Value &v)
{
    const QVariant got = v.toVariant();
    EXPECT_EQ(got.typeId(), expected.typeId());
    EXPECT_EQ(v.typeId(), expected.typeId());
    EXPECT_EQ(v.isValid(), expected.isValid());
    EXPECT_EQ(v.isNull(), expected.isNull());
    EXPECT_EQ(got.isNull(), expected.isNull());
    EXPECT_EQ(got, expected);
    // A null QString equals an empty one, so only isNull() shows whether the difference was kept.
    if (expected.typeId() == QMetaType::QString) {
        EXPECT_EQ(got.toString().isNull(), expected.toString().isNull());
    }
    // QDateTime compares moments: 08:00 at an offset of 3600 seconds equals 07:00 UTC, so a lost
    // time spec would pass the equality check.
    if (expected.typeId() == QMetaType::QDateTime) {
        EXPECT_EQ(got.toDateTime().timeSpec(), expected.toDateTime().timeSpec());
    }
}

} // namespace

TEST(Value, EveryKindComesBackAsItWentIn)
{
    for (const QVariant &sample : Samples()) {
        // An invalid QVariant has no type name, and building a std::string from a null pointer is
        // undefined, hence the fallback text.
        SCOPED_TRACE(sample.toString().left(20).toStdString() + " " +
                     std::string(sample.typeName() ? sample.typeName() : "null"));
        const Value v(sample);
        ExpectSame(sample, v);
        const QVariant implicit = v; // rows are read as QVariants
        EXPECT_EQ(implicit, sample);
    }
    // The direct constructors must choose the same kind as the route through QVariant; true, for
    // instance, has to stay a bool and not become the integer 1.
    ExpectSame(QVariant(7), Value(7));
    ExpectSame(QVariant(true), Value(true));
    ExpectSame(QVariant(QStringLiteral("x")), Value(QStringLiteral("x")));
    ExpectSame(QVariant(QDate(2020, 5, 6)), Value(QDate(2020, 5, 6)));
    // Rows hold one Value per field, so a larger Value would make every stored row grow.
    EXPECT_EQ(sizeof(Value), 8u);
}

TEST(Value, CopiesMovesAndAssignmentsBetweenKindsKeepEachValueItsOwn)
{
    const std::vector<QVariant> samples = Samples();
    for (const QVariant &a : samples) {
        for (const QVariant &b : samples) {
            Value x(a);
            Value y(b);
            Value copy(x);
            x = y; // the old value goes, the copy keeps it
            ExpectSame(b, x);
            ExpectSame(a, copy);
            Value moved(std::move(copy));
            ExpectSame(a, moved);
            // The standard promises no particular content after a move, but Value does: the source
            // becomes invalid, and callers may rely on that.
            EXPECT_FALSE(copy.isValid()); // NOLINT: a moved-from value is null
            moved = std::move(y);
            ExpectSame(b, moved);
            EXPECT_FALSE(y.isValid()); // NOLINT
            Value &same = x;           // self-assignment changes nothing
            x = same;
            ExpectSame(b, x);
            // A move that simply took the content and cleared its source would leave x invalid
            // here, since source and target are the same object.
            x = std::move(same);
            ExpectSame(b, x);
        }
    }
}

TEST(Value, ATextSharedByCopiesOutlivesTheOriginal)
{
    std::vector<Value> row(3);
    {
        const Value text(QStringLiteral("NORMAL"));
        row[0] = text;
        row[1] = row[0];
    }
    // This gives up one of the two remaining holders of the text. The other must keep it alive,
    // although the value it was copied from is already gone.
    row[0] = Value(5);
    EXPECT_EQ(row[1].toVariant(), QVariant(QStringLiteral("NORMAL")));
    // Copying the vector must protect the old text from later writes to the row; otherwise a
    // cancelled edit could not bring it back.
    std::vector<Value> backup = row; // an edit's backup
    row[1] = Value(QStringLiteral("OTRO"));
    EXPECT_EQ(backup[1].toVariant(), QVariant(QStringLiteral("NORMAL")));
    EXPECT_EQ(row[1].toVariant(), QVariant(QStringLiteral("OTRO")));
}

TEST(Value, ComparisonInPlaceAgreesWithTheQVariantOne)
{
    const std::vector<std::pair<FieldKind, std::vector<QVariant>>> byKind = {
        {FieldKind::Integer, {QVariant(), QVariant(-3), QVariant(0), QVariant(7), QVariant(INT_MAX)}},
        {FieldKind::Text,
         {QVariant(), QVariant(QString()), QVariant(QString(u""_qs)), QVariant(QStringLiteral("abc")),
          QVariant(QStringLiteral("ABC")), QVariant(QStringLiteral("abd"))}},
        {FieldKind::Boolean, {QVariant(), QVariant(false), QVariant(true)}},
        {FieldKind::Date, {QVariant(), QVariant(QDate(2020, 1, 1)), QVariant(QDate(2021, 1, 1))}},
        {FieldKind::DateTime,
         {QVariant(), QVariant(QDateTime(QDate(2020, 1, 1), QTime(1, 0))),
          QVariant(QDateTime(QDate(2020, 1, 1), QTime(2, 0)))}},
    };
    // Every ordered pair within a kind is compared, each value with itself included, so a result
    // with the wrong sign shows up in one direction or the other. The flag ci matters for pairs
    // such as "abc" and "ABC".
    for (const auto &[kind, values] : byKind)
        for (const QVariant &a : values)
            for (const QVariant &b : values)
                for (bool ci : {false, true})
                    EXPECT_EQ(compareStored(kind, Value(a), Value(b), ci), compareValues(kind, a, b, ci))
                        << a.toString().toStdString() << " vs " << b.toString().toStdString();
}
