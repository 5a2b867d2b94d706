#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace lf {

// Calendar time, the one place the game and the kit read today's date and the Unix time from: the
// system's clock, or a moment a test set, which stands still until it is moved or released.
class CalendarClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    TimePoint now() const { return fixed_ ? *fixed_ : std::chrono::system_clock::now(); }
    // Whole seconds since 1970-01-01 UTC, truncated.
    int64_t unixSeconds() const;

    void set(TimePoint moment) { fixed_ = moment; }
    void setUnixSeconds(int64_t seconds) { set(TimePoint(std::chrono::seconds(seconds))); }
    // Moves a set moment on; the system's clock moves by itself.
    void advance(std::chrono::seconds by);
    // Back to the system's clock.
    void release() { fixed_.reset(); }

private:
    std::optional<TimePoint> fixed_;
};

} // namespace lf
