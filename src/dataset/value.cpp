/*
 * Packs a value into one 64-bit word whose low three bits, the tag, say how to read the rest. The
 * QVariant constructor picks the form, and the readers switch on the same tag to undo it. Texts
 * share a counted cell, while date-times and leftover types each own a heap object, so copying and
 * releasing must treat every tag the way construction did. All eight tag numbers are taken.
 */
#include "dataset/value.h"

#include <cstdlib>

namespace ds {

static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 8, "heap cells leave the three tag bits free");

quint64 Value::pointerBits(Tag tag, const void *p)
{
    const quint64 bits = quint64(reinterpret_cast<quintptr>(p));
    if (bits & kTagMask) std::abort(); // cannot happen with operator new's alignment
    return bits | quint64(tag);
}

Value::Value(const QVariant &v)
{
    // A typed null (a QVariant of a type with no value in it) is kept as it is.
    switch (!v.isValid() ? int(QMetaType::UnknownType) : v.isNull() ? int(QMetaType::User) : v.typeId()) {
    case QMetaType::UnknownType:
        return;
    case QMetaType::Int:
        // The cast to quint32 keeps a negative number's bit pattern: -1 fills the upper half with
        // ones, and qint32(small()) gives -1 back.
        m_bits = inBits(Tag::Int, quint32(v.toInt()));
        return;
    case QMetaType::Bool:
        m_bits = inBits(Tag::Bool, v.toBool() ? 1u : 0u);
        return;
    case QMetaType::QDate:
        if (const QDate d = v.toDate(); d.isValid()) {
            // The day number of any valid date is below 2^40 either way: it keeps its sign above the tag.
            m_bits = (quint64(d.toJulianDay()) << 3) | quint64(Tag::Date);
            return;
        }
        break;
    case QMetaType::QTime:
        if (const QTime t = v.toTime(); t.isValid()) {
            m_bits = inBits(Tag::Time, quint32(t.msecsSinceStartOfDay()));
            return;
        }
        break;
    case QMetaType::QDateTime:
        m_bits = pointerBits(Tag::DateTime, new QDateTime(v.toDateTime()));
        return;
    case QMetaType::QString:
        *this = Value(v.toString());
        return;
    default:
        break;
    }
    // Typed nulls land here too, as do dates and times that fail their validity check, so their
    // type survives.
    m_bits = pointerBits(Tag::Other, new QVariant(v));
}

Value::Value(const QString &text)
{
    auto *cell = new TextCell;
    cell->text = text;
    m_bits = pointerBits(Tag::Text, cell);
}

Value::Value(const Value &other)
{
    switch (other.tag()) {
    case Tag::DateTime:
        m_bits = pointerBits(Tag::DateTime, new QDateTime(*other.pointer<QDateTime>()));
        break;
    case Tag::Text:
        // Relaxed order is enough because other already holds a reference, so the cell cannot
        // vanish during the increment.
        other.pointer<TextCell>()->ref.fetch_add(1, std::memory_order_relaxed);
        m_bits = other.m_bits;
        break;
    case Tag::Other:
        m_bits = pointerBits(Tag::Other, new QVariant(*other.pointer<QVariant>()));
        break;
    default:
        m_bits = other.m_bits;
        break;
    }
}

Value &Value::operator=(const Value &other)
{
    if (this != &other) {
        // Copying first means that if an allocation throws, this value still holds its old
        // content.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value &Value::operator=(Value &&other) noexcept
{
    if (this != &other) {
        release();
        m_bits = other.m_bits;
        other.m_bits = 0;
    }
    return *this;
}

void Value::release() noexcept
{
    switch (tag()) {
    case Tag::DateTime:
        delete pointer<QDateTime>();
        break;
    case Tag::Text:
        // fetch_sub returns the count before the decrement, so 1 marks the last holder. The
        // acquire-release order makes other threads' earlier use of the cell visible before it is
        // deleted.
        if (TextCell *cell = pointer<TextCell>(); cell->ref.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete cell;
        break;
    case Tag::Other:
        delete pointer<QVariant>();
        break;
    default:
        break;
    }
    // Back to null, so a later release, such as the destructor's, frees nothing twice.
    m_bits = 0;
}

bool Value::isNull() const
{
    // A typed null is valid yet null: its bits are not 0, but the QVariant it holds is.
    return m_bits == 0 || (tag() == Tag::Other && pointer<QVariant>()->isNull());
}

const QString *Value::text() const
{
    // The pointer leads into the shared cell and dangles once the last Value holding that cell is
    // released or reassigned.
    return tag() == Tag::Text ? &pointer<TextCell>()->text : nullptr;
}

std::optional<int> Value::integer() const
{
    if (tag() != Tag::Int) return std::nullopt;
    return qint32(small());
}

QVariant Value::toVariant() const
{
    switch (tag()) {
    case Tag::Null:
        return {};
    case Tag::Int:
        return QVariant(qint32(small()));
    case Tag::Bool:
        return QVariant(small() != 0);
    case Tag::Date:
        // The shift must be signed to keep days before day 0: day -1 is stored as -8 | 3 = -5, and
        // -5 >> 3 gives -1.
        return QVariant(QDate::fromJulianDay(qint64(m_bits) >> 3));
    case Tag::Time:
        return QVariant(QTime::fromMSecsSinceStartOfDay(int(small())));
    case Tag::DateTime:
        return QVariant(*pointer<QDateTime>());
    case Tag::Text:
        return QVariant(pointer<TextCell>()->text);
    case Tag::Other:
        return *pointer<QVariant>();
    }
    return {};
}

int Value::typeId() const
{
    switch (tag()) {
    case Tag::Null:
        return QMetaType::UnknownType;
    case Tag::Int:
        return QMetaType::Int;
    case Tag::Bool:
        return QMetaType::Bool;
    case Tag::Date:
        return QMetaType::QDate;
    case Tag::Time:
        return QMetaType::QTime;
    case Tag::DateTime:
        return QMetaType::QDateTime;
    case Tag::Text:
        return QMetaType::QString;
    case Tag::Other:
        return pointer<QVariant>()->typeId();
    }
    return QMetaType::UnknownType;
}

} // namespace ds
