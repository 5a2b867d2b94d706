#include "engine/platform/Log.hpp"

#include <algorithm>
#include <iostream>

namespace lf {

namespace {

const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Warning:
        return "[warning] ";
    case LogLevel::Error:
        return "[error] ";
    case LogLevel::Info:
        break;
    }
    return "[info] ";
}

} // namespace

bool Log::contains(std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.text == text; });
}

void Log::notice(std::string_view text) {
    if (!echo_) {
        std::cerr << "lanternfall: " << text << std::endl;
    }
    append(LogLevel::Error, text);
}

namespace {
// Room made at once: a game that logs a line every few seconds fills it in about an hour.
constexpr std::size_t kFirstRoom = 1024;
} // namespace

Log::Log(std::size_t capacity) : capacity_(capacity) {
    entries_.reserve(std::min(capacity_, kFirstRoom));
}

void Log::append(LogLevel level, std::string_view text) {
    if (echo_) {
        std::cerr << prefix(level) << text << '\n';
    }
    if (capacity_ == 0) {
        return;
    }
    if (entries_.size() < capacity_) {
        entries_.push_back({level, std::string(text)});
        return;
    }
    // Full: the oldest line's place (and the room of its text) takes the new one, so that a game
    // logging as it plays stops allocating once the capture is full.
    std::rotate(entries_.begin(), entries_.begin() + 1, entries_.end());
    entries_.back().level = level;
    entries_.back().text.assign(text);
}

} // namespace lf
