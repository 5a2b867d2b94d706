#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sequence/Sequence.hpp"

namespace lf {

class Component;
struct Time;

struct SequenceEntry {
    uint64_t serial = 0; // which run of this (reused) entry
    Sequence::Handle handle;
    const Component* owner = nullptr;
    bool stopped = false;
    bool running = false;
    bool finished() const { return stopped || !handle || handle.done(); }
    // What the sequence running now (the innermost awaited one) waits for.
    SequenceWait& wait() const { return Sequence::innermost(handle).promise().wait; }
};

// Owns every running sequence. Resumes them at the frame's fixed points; stopping is deferred to a
// sweep so that a sequence may stop itself (or its object) from inside.
class SequenceScheduler {
public:
    SequenceScheduler() = default;
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    SequenceHandle start(const Component* owner, Sequence sequence, const Time& time);
    // Frame step 7: sequences whose wait is over (never the ones that suspended in this frame).
    void resumeDue(const Time& time);
    // Frame step 9: sequences waiting for the end of the frame.
    void resumeEndOfFrame(const Time& time);
    void stopOwner(const Component* owner);
    void stopAll();
    size_t runningCount() const;

private:
    void resume(SequenceEntry& entry, const Time& time);
    static bool due(const SequenceEntry& entry, const Time& time);
    void sweep();

    std::vector<std::shared_ptr<SequenceEntry>> entries_;
    // Ended entries, reused by the next starts; handles still pointing at one tell by its serial.
    std::vector<std::shared_ptr<SequenceEntry>> spare_;
    std::vector<std::shared_ptr<SequenceEntry>> endOfFrame_;
    uint64_t nextSerial_ = 0;
    int depth_ = 0;
};

} // namespace lf
