#include "platform/clock.h"

namespace platform {

SystemClock::SystemClock()
{
    timer_.start();
    // Start from the machine's monotonic reference, as a tick count would.
    origin_ = static_cast<uint32_t>(timer_.msecsSinceReference());
}

uint32_t SystemClock::TickMs()
{
    return origin_ + static_cast<uint32_t>(timer_.elapsed());
}

SystemClock &SystemClock::Instance()
{
    static SystemClock clock;
    return clock;
}

} // namespace platform
