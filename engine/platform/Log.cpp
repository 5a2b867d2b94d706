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

void Log::append(LogLevel level, std::string_view text) {
    if (echo_) {
        std::cerr << prefix(level) << text << '\n';
    }
    if (capacity_ == 0) {
        return;
    }
    if (entries_.size() >= capacity_) {
        entries_.pop_front();
    }
    entries_.push_back({level, std::string(text)});
}

} // namespace lf
