#include "dataset/value.h"

namespace ds {

Value::Value(const QVariant &v) : m_bits(0)
{
    // A typed null (a QVariant of a type with no value in it) is kept as it is.
    switch (!v.isValid() ? int(QMetaType::UnknownType) : v.isNull() ? int(QMetaType::User) : v.typeId()) {
    case QMetaType::UnknownType:
        return;
    case QMetaType::Int:
        m_int = v.toInt();
        m_tag = Tag::Int;
        return;
    case QMetaType::Bool:
        m_bool = v.toBool();
        m_tag = Tag::Bool;
        return;
    case QMetaType::QDate:
        if (const QDate d = v.toDate(); d.isValid()) {
            m_julianDay = d.toJulianDay();
            m_tag = Tag::Date;
            return;
        }
        break;
    case QMetaType::QTime:
        if (const QTime t = v.toTime(); t.isValid()) {
            m_msecs = t.msecsSinceStartOfDay();
            m_tag = Tag::Time;
            return;
        }
        break;
    case QMetaType::QDateTime:
        new (m_dateTime) QDateTime(v.toDateTime());
        m_tag = Tag::DateTime;
        return;
    case QMetaType::QString:
        m_text = new TextCell;
        m_text->text = v.toString();
        m_tag = Tag::Text;
        return;
    default:
        break;
    }
    m_other = new QVariant(v);
    m_tag = Tag::Other;
}

Value::Value(const QString &text) : m_text(new TextCell), m_tag(Tag::Text)
{
    m_text->text = text;
}

Value::Value(const Value &other) : m_bits(0)
{
    copyFrom(other);
}

Value::Value(Value &&other) noexcept : m_bits(0)
{
    takeFrom(other);
}

void Value::takeFrom(Value &other) noexcept
{
    if (other.m_tag == Tag::DateTime) {
        new (m_dateTime) QDateTime(std::move(*other.dateTime()));
        m_tag = Tag::DateTime;
        other.release();
        return;
    }
    // Every other member is plain bits or a pointer the value owns: take it over.
    static_assert(sizeof(m_bits) >= sizeof(void *));
    m_bits = other.m_bits;
    m_tag = other.m_tag;
    other.m_bits = 0;
    other.m_tag = Tag::Null;
}

Value &Value::operator=(const Value &other)
{
    if (this != &other) {
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value &Value::operator=(Value &&other) noexcept
{
    if (this != &other) {
        release();
        takeFrom(other);
    }
    return *this;
}

void Value::copyFrom(const Value &other)
{
    switch (other.m_tag) {
    case Tag::DateTime:
        new (m_dateTime) QDateTime(*other.dateTime());
        break;
    case Tag::Text:
        m_text = other.m_text;
        m_text->ref.fetch_add(1, std::memory_order_relaxed);
        break;
    case Tag::Other:
        m_other = new QVariant(*other.m_other);
        break;
    default:
        m_bits = other.m_bits;
        break;
    }
    m_tag = other.m_tag;
}

void Value::release() noexcept
{
    switch (m_tag) {
    case Tag::DateTime:
        dateTime()->~QDateTime();
        break;
    case Tag::Text:
        if (m_text->ref.fetch_sub(1, std::memory_order_acq_rel) == 1) delete m_text;
        break;
    case Tag::Other:
        delete m_other;
        break;
    default:
        break;
    }
    m_tag = Tag::Null;
    m_bits = 0;
}

QVariant Value::toVariant() const
{
    switch (m_tag) {
    case Tag::Null:
        return {};
    case Tag::Int:
        return QVariant(m_int);
    case Tag::Bool:
        return QVariant(m_bool);
    case Tag::Date:
        return QVariant(QDate::fromJulianDay(m_julianDay));
    case Tag::Time:
        return QVariant(QTime::fromMSecsSinceStartOfDay(m_msecs));
    case Tag::DateTime:
        return QVariant(*dateTime());
    case Tag::Text:
        return QVariant(m_text->text);
    case Tag::Other:
        return *m_other;
    }
    return {};
}

int Value::typeId() const
{
    switch (m_tag) {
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
        return m_other->typeId();
    }
    return QMetaType::UnknownType;
}

} // namespace ds
