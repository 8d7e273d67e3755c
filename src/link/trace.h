#pragma once

#include <QString>
#include <QStringList>

#include <bitset>
#include <cstdint>
#include <span>

namespace lnk {

// Where the frame trace goes: the trace window implements it. Dumps are made only while the
// window is visible.
class TraceSink
{
  public:
    virtual ~TraceSink() = default;
    virtual bool IsTraceVisible() const = 0;
    // Shows the window, brings it forward and repaints its list.
    virtual void ShowTrace() = 0;
    virtual void AddTraceLine(const QString &line) = 0;
};

// DATA offsets (0 = first DATA byte) whose values a dump must not show.
using TraceMask = std::bitset<128>;

// Which frames' DATA is secret: the login code (step 0 requests), the user codes (step 28 in both
// directions) and whatever a section adds for its own secret parts.
TraceMask DefaultTraceMask(int step, int part, bool received);

// Dump headers of `stamp`.
inline constexpr int kStampTx = 0;
inline constexpr int kStampRx = 255;

// The dump lines of one frame, as the trace window lists them. Masked DATA bytes show "**"
// for their hexadecimal and decimal values and "*" for their character.
QStringList StampLines(std::span<const uint8_t> frame, int colore, const TraceMask &mask = {});

// Appends the dump of one frame to `sink`: shows the window first (unless nothing was received).
void stamp(TraceSink &sink, std::span<const uint8_t> frame, int colore, const TraceMask &mask = {});

// The line the serial exchange adds after an RX dump; masked when the frame carries secret bytes.
QString ChecksumLine(uint8_t checksum, bool masked = false);

} // namespace lnk
