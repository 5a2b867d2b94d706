/*
 * Runs coroutines cooperatively, resuming each once the wait it last suspended on is over. A start
 * runs the sequence at once up to its first suspension; resumeDue and resumeEndOfFrame carry it on
 * from there, and all three go through resume, which turns waits in seconds into deadlines.
 * Stopping only marks entries; sweep later destroys the ended coroutines and puts their entries in
 * spare_ for reuse. While depth_ is above zero a sequence is executing, so starts and stops made
 * from inside it leave the sweep to an outer call.
 */
#include "engine/sequence/SequenceScheduler.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/tween/Tween.hpp"

namespace lf {

SequenceScheduler::~SequenceScheduler() {
    for (auto& e : entries_) {
        if (e->handle) {
            e->handle.destroy();
        }
    }
}

SequenceHandle SequenceScheduler::start(const Component* owner, Sequence sequence, const Time& time) {
    std::shared_ptr<SequenceEntry> entry;
    if (spare_.empty()) {
        entry = std::make_shared<SequenceEntry>();
    } else {
        entry = std::move(spare_.back());
        spare_.pop_back();
        *entry = SequenceEntry{};
    }
    entry->serial = ++nextSerial_;
    entry->handle = sequence.release();
    entry->owner = owner;
    entries_.push_back(entry);
    resume(*entry, time);
    SequenceHandle handle(entry, entry->serial);
    // A nested start may come from resumeDue's loop, which walks entries_ by index; compacting the
    // list now would shift entries under it.
    if (depth_ == 0) {
        sweep();
    }
    return handle;
}

void SequenceScheduler::resume(SequenceEntry& entry, const Time& time) {
    if (entry.finished() || entry.running) {
        return;
    }
    entry.running = true;
    ++depth_;
    Sequence::innermost(entry.handle).resume();
    --depth_;
    entry.running = false;
    // This asks the outermost coroutine, so an awaited inner one ending does not end the entry.
    if (entry.handle.done()) {
        return;
    }
    SequenceWait& wait = entry.wait();
    wait.suspendedFrame = time.frameCount;
    if (wait.kind == WaitKind::GameSeconds) {
        wait.deadline = time.time + wait.seconds;
    } else if (wait.kind == WaitKind::UnscaledSeconds) {
        wait.deadline = time.unscaledTime + wait.seconds;
    }
}

bool SequenceScheduler::due(const SequenceEntry& entry, const Time& time) {
    const SequenceWait& wait = entry.wait();
    // Even a wait of 0 seconds lasts until a later frame: suspended in frame 7, it can be due from
    // frame 8.
    if (wait.suspendedFrame >= time.frameCount) {
        return false;
    }
    switch (wait.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame:
        return true;
    case WaitKind::GameSeconds:
        return time.time >= wait.deadline;
    case WaitKind::UnscaledSeconds:
        return time.unscaledTime >= wait.deadline;
    case WaitKind::Until:
        // An empty condition counts as met, as an expired tween below counts as ended, so neither
        // leaves its sequence hanging.
        return !wait.done || wait.done();
    case WaitKind::Tween: {
        auto tween = wait.tween.lock();
        return !tween || !tween->isActive();
    }
    case WaitKind::EndOfFrame:
        return false;
    }
    return false;
}

void SequenceScheduler::resumeDue(const Time& time) {
    // Sequences started while this loop runs are appended and wait for the next frame.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, not a reference: a sequence started during the resume can make entries_
        // reallocate.
        auto entry = entries_[i];
        if (!entry->finished() && !entry->running && due(*entry, time)) {
            resume(*entry, time);
        }
    }
    sweep();
}

void SequenceScheduler::resumeEndOfFrame(const Time& time) {
    // A list of its own: resuming may start sequences, which grows entries_. Its room is kept.
    std::vector<std::shared_ptr<SequenceEntry>> waiting = std::move(endOfFrame_);
    waiting.clear();
    for (auto& e : entries_) {
        if (!e->finished() && e->wait().kind == WaitKind::EndOfFrame) {
            waiting.push_back(e);
        }
    }
    for (auto& e : waiting) {
        // An entry stopped by an earlier one in this list is passed over by resume's own check.
        resume(*e, time);
    }
    waiting.clear();
    endOfFrame_ = std::move(waiting);
    sweep();
}

void SequenceScheduler::stopOwner(const Component* owner) {
    for (auto& e : entries_) {
        if (e->owner == owner) {
            e->stopped = true;
        }
    }
    if (depth_ == 0) {
        sweep();
    }
}

void SequenceScheduler::stopAll() {
    for (auto& e : entries_) {
        e->stopped = true;
    }
    if (depth_ == 0) {
        sweep();
    }
}

size_t SequenceScheduler::runningCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->finished(); }));
}

void SequenceScheduler::sweep() {
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        std::shared_ptr<SequenceEntry>& e = entries_[i];
        // A coroutine must not be destroyed while it executes, so a stopped one still running
        // stays for a later sweep.
        if (!e->finished() || e->running) {
            if (kept != i) {
                entries_[kept] = std::move(e);
            }
            ++kept;
            continue;
        }
        if (e->handle) {
            e->handle.destroy();
            e->handle = {};
        }
        e->stopped = true;
        spare_.push_back(std::move(e));
    }
    // Drops the emptied tail: with A, C live and B ended in A, B, C, C moves to slot 1 and two
    // entries remain, in start order.
    entries_.resize(kept);
}

} // namespace lf
