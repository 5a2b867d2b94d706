#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <string_view>

namespace lf {

class DataFolder;
class Log;

// Analytics sessions waiting for the games service to acknowledge them, kept in one file of the
// data folder (rewritten by atomic replace at every change) so that none is lost to an outage, a
// crash or a quit. A session is added before its first send and removed once acknowledged or
// refused; failed sends are retried with exponential back-off and jitter. Bounded: past kMaxEntries
// sessions or kMaxBytes of bodies the oldest go first. Times are seconds on any steady clock the
// caller keeps; sessions read back from the file are due at once.
class SessionOutbox {
public:
    static constexpr std::string_view kFileName = "analytics_outbox.json";
    static constexpr std::string_view kDamagedFileName = "analytics_outbox.json.damaged";
    static constexpr size_t kMaxEntries = 1000;
    static constexpr size_t kMaxBytes = 5 * 1024 * 1024;
    static constexpr double kFirstRetrySeconds = 5;
    static constexpr double kMaxRetrySeconds = 600;

    struct Entry {
        std::string key;
        std::string body;
        int failures = 0;
        double dueAt = 0;
        bool sending = false;
    };

    SessionOutbox(DataFolder& folder, Log& log, uint64_t jitterSeed);

    // Replaces what is in memory with the file. A damaged file is set aside under kDamagedFileName
    // and logged, and the outbox starts empty. Never throws.
    void load();

    // Appends a session and writes the file; false when the file could not be written (the session
    // stays in memory and goes with the next write).
    bool add(std::string key, std::string body, double now);
    // The oldest session due at now that is not being sent, or null.
    Entry* nextDue(double now);
    void markSending(std::string_view key);
    // The service took it: removed for good.
    void acknowledge(std::string_view key);
    // The service will never take it: removed for good, with a log line.
    void refuse(std::string_view key, long status);
    // The send failed: tried again after the back-off for its failure count.
    void retryLater(std::string_view key, double now);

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

    DataFolder& folder_;
    Log& log_;
    std::mt19937_64 jitter_;
    std::deque<Entry> entries_;
    size_t bytes_ = 0;
    bool lastWriteOk_ = true;
};

} // namespace lf
