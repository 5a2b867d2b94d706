/*
 * Keeps delayed calls in a plain list that runDue scans once per call. Cancelling only marks an
 * entry; removal waits until the scan is over, so a running call may add or cancel entries without
 * shifting the indices.
 */
#include "engine/sequence/InvokeScheduler.hpp"

#include <algorithm>

namespace lf {

void InvokeScheduler::add(const Component* owner, std::function<void()> call, double due,
                          double rateSeconds) {
    entries_.push_back({owner, std::move(call), due, rateSeconds});
}

void InvokeScheduler::runDue(double now) {
    // Fixed before the loop, so calls added by a running call wait for the next runDue.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].cancelled || entries_[i].due > now) {
            continue;
        }
        // Copy out: the call may add entries and reallocate the vector.
        auto call = entries_[i].call;
        if (entries_[i].rate < 0) {
            entries_[i].cancelled = true;
        } else {
            entries_[i].due += std::max(entries_[i].rate, 1e-6);
            // Missed repeats are dropped: due 1 with rate 0.5 at time 3 moves to 1.5, then up to
            // 3.
            entries_[i].due = std::max(entries_[i].due, now);
        }
        call();
    }
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

void InvokeScheduler::cancelOwner(const Component* owner) {
    for (auto& e : entries_) {
        if (e.owner == owner) {
            e.cancelled = true;
        }
    }
}

bool InvokeScheduler::hasOwner(const Component* owner) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [owner](const Entry& e) { return e.owner == owner && !e.cancelled; });
}

} // namespace lf
