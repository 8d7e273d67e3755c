#pragma once
// One stored value of a row, in 16 bytes where a QVariant takes 32: a catalogue of a thousand
// installations holds tens of millions of them.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <atomic>
#include <cstdint>
#include <new>

namespace ds {

// Null, an integer, a boolean, a date, a time, a date and time or a text; anything else a caller
// puts in is kept as the QVariant itself. It converts to and from QVariant without loss: the value
// and the type it was given are what it gives back. A text lives in a counted cell that copies of
// the value share (the catalogue keeps one cell per distinct text of a load).
class Value
{
  public:
    Value() noexcept : m_bits(0) {}
    Value(const QVariant &v); // NOLINT: implicit, rows are filled from QVariants
    Value(int v) noexcept : m_bits(0), m_tag(Tag::Int) { m_int = v; }
    Value(bool v) noexcept : m_bits(0), m_tag(Tag::Bool) { m_bool = v; }
    Value(const QString &text);
    Value(const QDate &date) : Value(QVariant(date)) {}
    Value(const QTime &time) : Value(QVariant(time)) {}
    Value(const QDateTime &dateTime) : Value(QVariant(dateTime)) {}
    Value(const Value &other);
    Value(Value &&other) noexcept;
    Value &operator=(const Value &other);
    Value &operator=(Value &&other) noexcept;
    ~Value() { release(); }

    QVariant toVariant() const;
    operator QVariant() const { return toVariant(); } // NOLINT: reads as the QVariant it holds

    // As QVariant's: invalid when null; isNull for null (and whatever QVariant calls null).
    bool isValid() const { return m_tag != Tag::Null; }
    bool isNull() const { return m_tag == Tag::Null || (m_tag == Tag::Other && m_other->isNull()); }
    int typeId() const;
    // The text when the value is one, else nullptr; the integer when it is one.
    const QString *text() const { return m_tag == Tag::Text ? &m_text->text : nullptr; }
    const int *integer() const { return m_tag == Tag::Int ? &m_int : nullptr; }

  private:
    enum class Tag : std::uint8_t { Null, Int, Bool, Date, Time, DateTime, Text, Other };
    struct TextCell
    {
        std::atomic<int> ref{1};
        QString text;
    };
    void release() noexcept;
    void copyFrom(const Value &other);
    void takeFrom(Value &other) noexcept;
    QDateTime *dateTime() { return std::launder(reinterpret_cast<QDateTime *>(m_dateTime)); }
    const QDateTime *dateTime() const
    {
        return std::launder(reinterpret_cast<const QDateTime *>(m_dateTime));
    }

    union {
        quint64 m_bits; // every member below fits in it; the unused bytes are zero
        qint32 m_int;
        bool m_bool;
        qint64 m_julianDay;
        qint32 m_msecs;
        alignas(QDateTime) unsigned char m_dateTime[sizeof(QDateTime)];
        TextCell *m_text;
        QVariant *m_other;
    };
    Tag m_tag = Tag::Null;
};

static_assert(sizeof(QDateTime) <= 8, "a date and time is held in the value itself");
static_assert(sizeof(Value) == 16);

} // namespace ds
