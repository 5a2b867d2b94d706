#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace lf {

class Component;
struct AnimationClip;
struct AnimationEvent;

// The playhead of one clip, shared by the clip player and the animator. Each advance moves it,
// applies the clip's tracks at the new time and fires the events passed on the way, which the
// owning player's object hands to its event receivers.
class ClipPlayback {
public:
    // Restarts from 0; the first advance also fires the events at 0. A null clip plays nothing.
    void start(std::shared_ptr<const AnimationClip> clip);
    void stop();
    bool playing() const { return playing_; }
    const AnimationClip* clip() const { return clip_.get(); }
    double timeSeconds() const { return time_; }
    // Played time over the length: counts loops; 1 once a one-shot clip has ended.
    float normalizedTime() const;

    // Moves by clipSeconds (negative counts as 0). A one-shot clip stops at its end after the last
    // track values are applied. Returns early when the player is switched off or playback is
    // restarted or stopped from inside a track or an event.
    void advance(double clipSeconds, Component& player);
    // Applies the clip's pose tracks at the playhead, if it moved since they were last applied.
    void applyPose(Component& player);

private:
    // Appends the clip's events in [from, to] (or (from, to]) in time order.
    void collect(const AnimationClip& clip, double from, double to, bool includeFrom,
                 std::vector<const AnimationEvent*>& due) const;
    bool interrupted(uint64_t generation, const Component& player) const;
    void movePlayhead(double clipSeconds, const AnimationClip& clip);
    // The advance of a clip with events or tracks; out of line, so the plain walk's stays small.
    [[gnu::noinline]] void advanceAndDeliver(double clipSeconds, Component& player);
    static void deliver(std::string_view function, Component& player);

    std::shared_ptr<const AnimationClip> clip_;
    double time_ = 0;
    double playedSeconds_ = 0;
    bool playing_ = false;
    bool atStart_ = false;
    bool poseDue_ = false;
    uint64_t generation_ = 0;
    // The events due in this advance, kept for the next one; an advance started from inside an
    // event uses a list of its own.
    std::vector<const AnimationEvent*> due_;
    bool delivering_ = false;
};

} // namespace lf
