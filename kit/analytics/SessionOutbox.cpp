/*
 * Holds closed sessions in a queue, oldest first, and writes the whole queue to its file whenever
 * a session is added or leaves after an answer. A sender takes an entry from nextDue, calls
 * markSending, and later reports the outcome by key through acknowledge, refuse, retryLater or
 * release. The file holds only key and body; the sending mark, failure count and due time live in
 * memory. bytes_ is the sum of the entries' fileBytes and must change with every entry that comes
 * or goes, since trim relies on it.
 */
#include "kit/analytics/SessionOutbox.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.hpp"
#include "engine/storage/DataFolder.hpp"
#include "kit/analytics/ReportShape.hpp"

namespace lf {

namespace {

using Json = nlohmann::json;

constexpr const char* kTag = "[Analytics Manager] ";
constexpr double kJitter = 0.2;
// save joins the entries by hand between these two pieces, so together they must form one JSON
// object whose "sessions" list load can read.
constexpr std::string_view kFileStart = R"({"version":1,"sessions":[)";
constexpr std::string_view kFileEnd = "]}";

// Text that is not valid UTF-8 gets replacement characters; the default handler would throw.
std::string dump(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Used both to measure an entry and to write it, so the two agree. The body is JSON inside a JSON
// string, so each quote in it takes two bytes in the file.
std::string entryText(const SessionOutbox::Entry& entry) {
    return dump(Json{{"key", entry.key}, {"body", entry.body}});
}

// The fault of one item of the file's list, or empty for a session report of its own key.
std::string entryFault(const Json& item) {
    if (!item.is_object() || !item.contains("key") || !item["key"].is_string() || !item.contains("body") ||
        !item["body"].is_string()) {
        return "an entry without a key and a body";
    }
    return ReportShape::problem(item["body"].get_ref<const std::string&>(),
                                item["key"].get_ref<const std::string&>());
}

} // namespace

SessionOutbox::SessionOutbox(DataFolder& folder, Log& log, uint64_t jitterSeed)
    : folder_(folder), log_(log), jitter_(jitterSeed) {}

void SessionOutbox::load() {
    entries_.clear();
    bytes_ = 0;
    Json file;
    // The check keeps what it parsed in file, so the accepted bytes need no second parse.
    Recovered read = folder_.readRecovering(
        kFileName,
        [&](std::span<const uint8_t> bytes) {
            file = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
            return file.is_object() && file.contains("sessions") && file["sessions"].is_array();
        },
        kMaxFileBytes);
    if (read.damaged) {
        std::string what = "The session outbox " + folder_.path(kFileName).string() + " is damaged (" +
                           read.reason + "); kept as " + std::string(kDamagedFileName) + " and ";
        bool restored = read.source == Recovered::Source::Backup;
        log_.notice(what + (restored
                                ? "restored the previous generation from " + DataFolder::backupName(kFileName)
                                : std::string("starting empty")));
        // With nothing restored, file may still hold the content that was turned down, so it must
        // not be read below.
        if (!restored) {
            return;
        }
    } else if (read.source == Recovered::Source::None) {
        return;
    }
    size_t foreignCount = 0;
    std::string firstFault;
    for (const Json& item : file["sessions"]) {
        if (std::string fault = entryFault(item); !fault.empty()) {
            // Only the first fault is kept for the notice: foreignCount is 0 just once, and later
            // faults only raise the count.
            firstFault = foreignCount++ ? firstFault : fault;
            continue;
        }
        Entry entry;
        entry.key = item["key"].get<std::string>();
        entry.body = item["body"].get<std::string>();
        // The extra byte is the comma between entries.
        entry.fileBytes = entryText(entry).size() + 1;
        bytes_ += entry.fileBytes;
        entries_.push_back(std::move(entry));
    }
    trim();
    if (foreignCount > 0) {
        // Runs before save, which puts a file without the foreign entries in the place of this
        // one.
        setAside(read.bytes, foreignCount, firstFault);
        save();
    }
}

void SessionOutbox::setAside(std::span<const uint8_t> file, size_t count, const std::string& firstFault) {
    // The whole file as it was, for a person to look at; the outbox itself goes on without them.
    folder_.writeAtomic(kForeignFileName, file);
    log_.notice("The session outbox " + folder_.path(kFileName).string() + " held " + std::to_string(count) +
                (count == 1 ? " entry" : " entries") + " that " + (count == 1 ? "is" : "are") +
                " not a session report of this game (" + firstFault + "); kept aside in " +
                std::string(kForeignFileName) + " and not sent");
}

// False can mean two things: the entry was too large and is gone, or the file could not be written
// and the entry is still queued in memory.
bool SessionOutbox::add(std::string key, std::string body, double now) {
    Entry entry;
    entry.key = std::move(key);
    entry.body = std::move(body);
    entry.dueAt = now;
    entry.fileBytes = entryText(entry).size() + 1;
    // Tested before the entry joins the queue; otherwise trim would drop every older session to
    // make room and then this one as well.
    if (entry.fileBytes > kMaxBytes) {
        log_.error(std::string(kTag) + "Session " + entry.key + " is too large to keep (" +
                   std::to_string(entry.fileBytes) + " bytes); it is dropped");
        return false;
    }
    bytes_ += entry.fileBytes;
    entries_.push_back(std::move(entry));
    trim();
    return save();
}

// An entry that waits for its retry or is being sent is passed over, so a newer one can go first.
// The pointer leads into entries_ and must not be kept once entries are added or removed.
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

// An unknown key is no error: trim may have dropped the entry while its request was still under
// way.
void SessionOutbox::acknowledge(std::string_view key) {
    if (!find(key)) {
        return;
    }
    remove(key);
    save();
}

// key is read again for the notice after the entry is gone, so it must not be a view of the
// entry's own key.
void SessionOutbox::refuse(std::string_view key, long status) {
    if (!find(key)) {
        return;
    }
    remove(key);
    log_.notice(std::string(kTag) + "The games service refused session " + std::string(key) + " (HTTP " +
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

// Gives the entry back without counting a failure. Its due time stays as it was, so nextDue can
// offer it again at once.
void SessionOutbox::release(std::string_view key) {
    if (Entry* entry = find(key)) {
        entry->sending = false;
    }
}

// The wait doubles with each failure: the fourth gives 8 times kFirstRetrySeconds, spread by the
// jitter to between 6.4 and 9.6 times. The clamp keeps the power in range however many failures
// there are, and the upper limit is applied after the jitter so that no wait exceeds it.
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
        // Subtracted first, as erase makes found invalid.
        bytes_ -= found->fileBytes;
        entries_.erase(found);
    }
}

// Drops from the front until both limits hold, even an entry that is being sent. Three dropped
// entries are logged as the first one's key "and 2 after it".
void SessionOutbox::trim() {
    size_t dropped = 0;
    std::string oldest;
    while (!entries_.empty() && (entries_.size() > kMaxEntries || bytes_ > kMaxBytes)) {
        if (dropped++ == 0) {
            oldest = entries_.front().key;
        }
        bytes_ -= entries_.front().fileBytes;
        entries_.pop_front();
    }
    if (dropped > 0) {
        log_.error(std::string(kTag) + "The session outbox is full; dropped the oldest session " + oldest +
                   (dropped > 1 ? " and " + std::to_string(dropped - 1) + " after it" : std::string{}));
    }
}

bool SessionOutbox::save() {
    std::string text(kFileStart);
    // bytes_ counts one comma per entry, one more than is written, so the text fits without
    // growing.
    text.reserve(bytes_ + kFileStart.size() + kFileEnd.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        text += i ? "," : "";
        text += entryText(entries_[i]);
    }
    text += kFileEnd;
    // After a failed write the entries stay queued, and the next save writes all of them again.
    lastWriteOk_ = folder_.writeAtomic(kFileName, text);
    if (!lastWriteOk_) {
        log_.error(std::string(kTag) + "Could not write the session outbox; sessions are kept in memory");
    }
    return lastWriteOk_;
}

} // namespace lf
