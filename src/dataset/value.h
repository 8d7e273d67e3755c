#pragma once
// One stored value of a row, in 8 bytes where a QVariant takes 32: a catalogue of a thousand
// installations holds tens of millions of them.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <atomic>
#include <cstdint>
#include <optional>

namespace ds {

// Null, an integer, a boolean, a date, a time, a date and time or a text; anything else a caller
// puts in is kept as the QVariant itself. It converts to and from QVariant without loss: the value
// and the type it was given are what it gives back. Integers, booleans, dates and times are held in
// the value's own bits; a text lives in a counted cell that copies of the value share (the catalogue
// keeps one cell per distinct text of a load); a date and time and anything else on the heap.
class Value
{
  public:
    Value() noexcept = default;
    Value(const QVariant &v); // NOLINT: implicit, rows are filled from QVariants
    Value(int v) noexcept : m_bits(inBits(Tag::Int, quint32(v))) {}
    Value(bool v) noexcept : m_bits(inBits(Tag::Bool, v ? 1u : 0u)) {}
    Value(const QString &text);
    Value(const QDate &date) : Value(QVariant(date)) {}
    Value(const QTime &time) : Value(QVariant(time)) {}
    Value(const QDateTime &dateTime) : Value(QVariant(dateTime)) {}
    Value(const Value &other);
    Value(Value &&other) noexcept : m_bits(other.m_bits) { other.m_bits = 0; }
    Value &operator=(const Value &other);
    Value &operator=(Value &&other) noexcept;
    ~Value() { release(); }

    QVariant toVariant() const;
    operator QVariant() const { return toVariant(); } // NOLINT: reads as the QVariant it holds

    // As QVariant's: invalid when null; isNull for null (and whatever QVariant calls null).
    bool isValid() const { return m_bits != 0; }
    bool isNull() const;
    int typeId() const;
    // The text when the value is one, else nullptr; the integer when it is one.
    const QString *text() const;
    std::optional<int> integer() const;

  private:
    enum class Tag : std::uint8_t { Null, Int, Bool, Date, Time, DateTime, Text, Other };
    static constexpr quint64 kTagMask = 7;
    struct TextCell
    {
        std::atomic<int> ref{1};
        QString text;
    };

    // A small value sits in the upper half, above the tag; a pointer (at least 8-aligned) or a day
    // number (a signed count far below 2^60) sits above the three tag bits.
    static constexpr quint64 inBits(Tag tag, quint32 small) { return (quint64(small) << 32) | quint64(tag); }
    static quint64 pointerBits(Tag tag, const void *p);
    Tag tag() const { return Tag(m_bits & kTagMask); }
    quint32 small() const { return quint32(m_bits >> 32); }
    template <typename T> T *pointer() const { return reinterpret_cast<T *>(m_bits & ~kTagMask); }
    void release() noexcept;

    quint64 m_bits = 0; // 0 is null
};

static_assert(sizeof(Value) == 8);

} // namespace ds
