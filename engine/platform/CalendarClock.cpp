/*
 * Reads time through now(), so a set moment replaces the system's clock; 1999 ms past the epoch
 * gives 1.
 */
#include "engine/platform/CalendarClock.hpp"

namespace lf {

int64_t CalendarClock::unixSeconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(now().time_since_epoch()).count() / 1000;
}

void CalendarClock::advance(std::chrono::seconds by) {
    if (fixed_) {
        *fixed_ += by;
    }
}

} // namespace lf
