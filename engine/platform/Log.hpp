#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lf {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
};

// The game's message sink. Every line is kept in a bounded capture (oldest dropped first) so tests and
// debug views can read what happened; echo to stderr is opt-in. Used from the main thread only.
class Log {
public:
    static constexpr std::size_t kDefaultCapacity = 10000;

    explicit Log(std::size_t capacity = kDefaultCapacity);

    void info(std::string_view text) { append(LogLevel::Info, text); }
    void warning(std::string_view text) { append(LogLevel::Warning, text); }
    void error(std::string_view text) { append(LogLevel::Error, text); }
    // An error the person running the game must see (a damaged or unsaved file): also written to
    // stderr as "lanternfall: text" when the echo is off.
    void notice(std::string_view text);

    // Oldest first.
    const std::vector<LogEntry>& entries() const { return entries_; }
    void clear() { entries_.clear(); }
    // True when some captured line equals text exactly, whatever its level.
    bool contains(std::string_view text) const;

    // Also writes each new line to stderr as "[info] text", "[warning] text" or "[error] text".
    void setEcho(bool echo) { echo_ = echo; }
    bool echo() const { return echo_; }

private:
    void append(LogLevel level, std::string_view text);

    std::vector<LogEntry> entries_;
    std::size_t capacity_;
    bool echo_ = false;
};

} // namespace lf
