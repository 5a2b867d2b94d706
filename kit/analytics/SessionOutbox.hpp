#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <random>
#include <span>
#include <string>
#include <string_view>

namespace lf {

class DataFolder;
class Log;

// Analytics sessions waiting for the games service to acknowledge them, kept in one file of the
// data folder (rewritten by atomic replace at every change) so that none is lost to an outage, a
// crash or a quit. A session is added before its first send and removed once acknowledged or
// refused; failed sends are retried with exponential back-off and jitter. Bounded: past kMaxEntries
// sessions or kMaxBytes of file the oldest go first, so the file always stays within what load()
// reads. load() keeps nothing that is not a session report of this kit (ReportShape): the file
// holding such entries is copied to kForeignFileName and the outbox goes on without them. Times are seconds
// on any steady clock the caller keeps; sessions read back from the file are due at once.
class SessionOutbox {
public:
    static constexpr std::string_view kFileName = "analytics_outbox.json";
    static constexpr std::string_view kDamagedFileName = "analytics_outbox.json.damaged";
    static constexpr std::string_view kForeignFileName = "analytics_outbox.json.foreign";
    static constexpr size_t kMaxEntries = 1000;
    // What the entries take in the file, their JSON escaping included.
    static constexpr size_t kMaxBytes = 5 * 1024 * 1024;
    // The reader's cap: the entries' limit and the file's own few bytes.
    static constexpr size_t kMaxFileBytes = kMaxBytes + 4096;
    static constexpr double kFirstRetrySeconds = 5;
    static constexpr double kMaxRetrySeconds = 600;

    struct Entry {
        std::string key;
        std::string body;
        int failures = 0;
        double dueAt = 0;
        bool sending = false;
        size_t fileBytes = 0; // what the entry takes in the file
    };

    SessionOutbox(DataFolder& folder, Log& log, uint64_t jitterSeed);

    // Replaces what is in memory with the file, read through the folder's capped reader. A damaged
    // file is set aside under kDamagedFileName (the previous generation restored when it is good),
    // one with foreign entries copied to kForeignFileName, each with a line naming the file. Never
    // throws.
    void load();

    // Appends a session and writes the file; false when the file could not be written (the session
    // stays in memory and goes with the next write) or when the session alone is past kMaxBytes
    // (dropped with a line).
    bool add(std::string key, std::string body, double now);
    // The oldest session due at now that is not being sent, or null.
    Entry* nextDue(double now);
    void markSending(std::string_view key);
    // The service took it: removed for good.
    void acknowledge(std::string_view key);
    // The service will never take it: removed for good, with a line.
    void refuse(std::string_view key, long status);
    // The send failed: tried again after the back-off for its failure count.
    void retryLater(std::string_view key, double now);
    // The send was cut off or stopped: kept, due again at once, not counted as a failure.
    void release(std::string_view key);

    // Seconds to wait after the given number of consecutive failures (1 or more), jitter included.
    double retryDelay(int failures);

    const std::deque<Entry>& entries() const { return entries_; }
    size_t sendingCount() const;
    // A later send will not reach the file when this is false.
    bool lastWriteOk() const { return lastWriteOk_; }

private:
    Entry* find(std::string_view key);
    void remove(std::string_view key);
    void trim();
    bool save();
    void setAside(std::span<const uint8_t> file, size_t count, const std::string& firstFault);

    DataFolder& folder_;
    Log& log_;
    std::mt19937_64 jitter_;
    std::deque<Entry> entries_;
    size_t bytes_ = 0;
    bool lastWriteOk_ = true;
};

} // namespace lf
