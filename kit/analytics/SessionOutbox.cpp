#include "kit/analytics/SessionOutbox.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.hpp"
#include "engine/storage/DataFolder.hpp"

namespace lf {

namespace {
constexpr const char* kTag = "[Analytics Manager] ";
constexpr double kJitter = 0.2;
} // namespace

SessionOutbox::SessionOutbox(DataFolder& folder, Log& log, uint64_t jitterSeed)
    : folder_(folder), log_(log), jitter_(jitterSeed) {}

void SessionOutbox::load() {
    entries_.clear();
    bytes_ = 0;
    auto text = folder_.readText(kFileName);
    if (!text) {
        return;
    }
    nlohmann::json file = nlohmann::json::parse(*text, nullptr, false);
    if (!file.is_object() || !file.contains("sessions") || !file["sessions"].is_array()) {
        folder_.rename(kFileName, kDamagedFileName);
        log_.error(std::string(kTag) + "The session outbox was damaged; set aside as " +
                   std::string(kDamagedFileName));
        return;
    }
    for (const auto& item : file["sessions"]) {
        if (!item.is_object() || !item.contains("key") || !item["key"].is_string() ||
            !item.contains("body") || !item["body"].is_string()) {
            log_.error(std::string(kTag) + "Skipped a damaged entry of the session outbox");
            continue;
        }
        Entry entry;
        entry.key = item["key"].get<std::string>();
        entry.body = item["body"].get<std::string>();
        bytes_ += entry.body.size();
        entries_.push_back(std::move(entry));
    }
    trim();
}

bool SessionOutbox::add(std::string key, std::string body, double now) {
    Entry entry;
    entry.key = std::move(key);
    entry.body = std::move(body);
    entry.dueAt = now;
    bytes_ += entry.body.size();
    entries_.push_back(std::move(entry));
    trim();
    return save();
}

SessionOutbox::Entry* SessionOutbox::nextDue(double now) {
    for (Entry& entry : entries_) {
        if (!entry.sending && entry.dueAt <= now) {
            return &entry;
        }
    }
    return nullptr;
}

void SessionOutbox::markSending(std::string_view key) {
    if (Entry* entry = find(key)) {
        entry->sending = true;
    }
}

void SessionOutbox::acknowledge(std::string_view key) {
    if (!find(key)) {
        return;
    }
    remove(key);
    save();
}

void SessionOutbox::refuse(std::string_view key, long status) {
    if (!find(key)) {
        return;
    }
    remove(key);
    log_.error(std::string(kTag) + "The games service refused session " + std::string(key) + " (HTTP " +
               std::to_string(status) + "); it is dropped");
    save();
}

void SessionOutbox::retryLater(std::string_view key, double now) {
    Entry* entry = find(key);
    if (!entry) {
        return;
    }
    entry->sending = false;
    ++entry->failures;
    entry->dueAt = now + retryDelay(entry->failures);
}

double SessionOutbox::retryDelay(int failures) {
    double base = kFirstRetrySeconds * std::pow(2.0, std::clamp(failures, 1, 30) - 1);
    double spread = std::uniform_real_distribution<double>(1 - kJitter, 1 + kJitter)(jitter_);
    return std::min(base * spread, kMaxRetrySeconds);
}

size_t SessionOutbox::sendingCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.sending; }));
}

SessionOutbox::Entry* SessionOutbox::find(std::string_view key) {
    auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
    return found == entries_.end() ? nullptr : &*found;
}

void SessionOutbox::remove(std::string_view key) {
    auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
    if (found != entries_.end()) {
        bytes_ -= found->body.size();
        entries_.erase(found);
    }
}

void SessionOutbox::trim() {
    while (entries_.size() > 1 && (entries_.size() > kMaxEntries || bytes_ > kMaxBytes)) {
        log_.error(std::string(kTag) + "The session outbox is full; dropped the oldest session " +
                   entries_.front().key);
        bytes_ -= entries_.front().body.size();
        entries_.pop_front();
    }
}

bool SessionOutbox::save() {
    nlohmann::json sessions = nlohmann::json::array();
    for (const Entry& entry : entries_) {
        sessions.push_back({{"key", entry.key}, {"body", entry.body}});
    }
    nlohmann::json file = {{"version", 1}, {"sessions", sessions}};
    lastWriteOk_ =
        folder_.writeAtomic(kFileName, file.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (!lastWriteOk_) {
        log_.error(std::string(kTag) + "Could not write the session outbox; sessions are kept in memory");
    }
    return lastWriteOk_;
}

} // namespace lf
