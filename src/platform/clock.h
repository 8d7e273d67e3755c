#pragma once

#include <QElapsedTimer>

#include <atomic>
#include <cstdint>
#include <functional>

namespace platform {

// A millisecond tick counter that wraps at 2^32, like the system's tick count. Every time
// measurement of the link goes through one of these so that tests can drive time themselves.
class Clock
{
  public:
    virtual ~Clock() = default;
    virtual uint32_t TickMs() = 0;
};

// Milliseconds elapsed from `then` to `now`, correct across one wrap of the counter.
inline uint32_t TickDiff(uint32_t now, uint32_t then)
{
    return now - then;
}

// The monotonic clock of the machine.
class SystemClock : public Clock
{
  public:
    SystemClock();
    uint32_t TickMs() override;

    // One shared instance for objects that are not given a clock of their own.
    static SystemClock &Instance();

  private:
    QElapsedTimer timer_;
    uint32_t origin_ = 0;
};

// A clock that only moves when told to; safe to move from another thread.
class ManualClock : public Clock
{
  public:
    explicit ManualClock(uint32_t start = 0) : now_(start) {}
    uint32_t TickMs() override { return now_.load(); }
    void Set(uint32_t ms) { now_.store(ms); }
    void Advance(uint32_t ms) { now_.fetch_add(ms); }

  private:
    std::atomic<uint32_t> now_;
};

// A clock whose every reading is computed by a function (tests use it to step time on each read).
class FunctionClock : public Clock
{
  public:
    explicit FunctionClock(std::function<uint32_t()> fn) : fn_(std::move(fn)) {}
    uint32_t TickMs() override { return fn_(); }

  private:
    std::function<uint32_t()> fn_;
};

} // namespace platform
