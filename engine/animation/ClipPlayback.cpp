#include "engine/animation/ClipPlayback.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/AnimationClip.hpp"
#include "engine/animation/AnimationEventReceiver.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Log.hpp"

namespace lf {

namespace {
// Past this many whole loops in one update the rest are skipped silently (a tiny clip, a huge step).
constexpr int kMaxLoopsPerAdvance = 1000;
} // namespace

void ClipPlayback::start(std::shared_ptr<const AnimationClip> clip) {
    clip_ = std::move(clip);
    time_ = 0;
    playedSeconds_ = 0;
    playing_ = clip_ != nullptr;
    atStart_ = true;
    poseDue_ = false;
    ++generation_;
}

void ClipPlayback::stop() {
    playing_ = false;
    poseDue_ = false;
    ++generation_;
}

void ClipPlayback::applyPose(Component& player) {
    if (!std::exchange(poseDue_, false) || !clip_) {
        return;
    }
    for (const AnimationTrack& track : clip_->poseTracks) {
        track(player.gameObject(), static_cast<float>(time_));
    }
}

float ClipPlayback::normalizedTime() const {
    if (!clip_ || clip_->lengthSeconds <= 0) {
        return playing_ ? 0.0f : 1.0f;
    }
    return static_cast<float>(playedSeconds_ / clip_->lengthSeconds);
}

void ClipPlayback::collect(const AnimationClip& clip, double from, double to, bool includeFrom,
                           std::vector<const AnimationEvent*>& due) const {
    if (clip.events.empty()) {
        return;
    }
    size_t first = due.size();
    for (const AnimationEvent& e : clip.events) {
        double t = e.timeSeconds;
        if ((includeFrom ? t >= from : t > from) && t <= to) {
            due.push_back(&e);
        }
    }
    // Insertion sort: stable, in place, and clips hold only a few events.
    for (size_t i = first + 1; i < due.size(); ++i) {
        for (size_t j = i; j > first && due[j]->timeSeconds < due[j - 1]->timeSeconds; --j) {
            std::swap(due[j], due[j - 1]);
        }
    }
}

void ClipPlayback::advance(double clipSeconds, Component& player) {
    if (!playing_ || !clip_) {
        return;
    }
    if (clip_->events.empty() && clip_->tracks.empty()) {
        movePlayhead(clipSeconds, *clip_);
        return;
    }
    advanceAndDeliver(clipSeconds, player);
}

void ClipPlayback::movePlayhead(double clipSeconds, const AnimationClip& clip) {
    // What advanceAndDeliver does to the playhead, for a clip with nothing to fire or set on the
    // way (an enemy's walk, whose pose waits for a drawn frame): the same sums in the same order.
    double step = std::max(clipSeconds, 0.0);
    double length = std::max(static_cast<double>(clip.lengthSeconds), 0.0);
    atStart_ = false;
    double to = time_ + step;
    bool ends = false;
    if (to < length) {
        // within the clip
    } else if (!clip.loop || length <= 0) {
        to = length;
        ends = true;
    } else {
        to -= length;
        for (int loops = 0; to >= length; ++loops) {
            if (loops == kMaxLoopsPerAdvance) {
                to = std::fmod(to, length);
                break;
            }
            to -= length;
        }
    }
    time_ = to;
    playedSeconds_ = ends ? length : playedSeconds_ + step;
    poseDue_ = !clip.poseTracks.empty();
    if (ends) {
        playing_ = false;
    }
}

void ClipPlayback::advanceAndDeliver(double clipSeconds, Component& player) {
    if (!playing_ || !clip_) {
        return;
    }
    // The player's own clip list keeps the clip alive; objects are released only at the end of the
    // frame, except through an immediate destroy, which only an event could cause (see below).
    const AnimationClip* clip = clip_.get();
    uint64_t generation = generation_;
    double step = std::max(clipSeconds, 0.0);
    double length = std::max(static_cast<double>(clip->lengthSeconds), 0.0);
    bool includeFrom = std::exchange(atStart_, false);
    double to = time_ + step;
    std::vector<const AnimationEvent*> nested;
    std::vector<const AnimationEvent*>& due = delivering_ ? nested : due_;
    due.clear();
    bool ends = false;

    // A clip with tracks but no events skips the event walk.
    bool events = !clip->events.empty();
    if (to < length) {
        if (events) {
            collect(*clip, time_, to, includeFrom, due);
        }
    } else if (!clip->loop || length <= 0) {
        if (events) {
            collect(*clip, time_, length, includeFrom, due);
        }
        to = length;
        ends = true;
    } else {
        if (events) {
            collect(*clip, time_, length, includeFrom, due);
        }
        to -= length;
        for (int loops = 0; to >= length; ++loops) {
            if (loops == kMaxLoopsPerAdvance) {
                to = std::fmod(to, length);
                break;
            }
            if (events) {
                collect(*clip, 0, length, true, due);
            }
            to -= length;
        }
        if (events) {
            collect(*clip, 0, to, true, due);
        }
    }
    time_ = to;
    playedSeconds_ = ends ? length : playedSeconds_ + step;
    poseDue_ = !clip->poseTracks.empty();

    for (const AnimationTrack& track : clip->tracks) {
        if (interrupted(generation, player)) {
            return;
        }
        track(player.gameObject(), static_cast<float>(time_));
    }
    if (ends) {
        // Before the events, so that an event may start playback again.
        playing_ = false;
    }
    if (due.empty()) {
        return;
    }
    // An event may start another clip, or destroy the object, while we walk this one.
    std::shared_ptr<const AnimationClip> keepClip = clip_;
    std::shared_ptr<GameObject> keepObject = player.gameObject().shared_from_this();
    // Declared after keepObject, so it is undone while this playback surely still exists.
    struct Delivering {
        bool& flag;
        bool was;
        ~Delivering() { flag = was; }
    } delivering{delivering_, std::exchange(delivering_, true)};
    for (const AnimationEvent* event : due) {
        if (interrupted(generation, player)) {
            return;
        }
        deliver(event->function, player);
    }
}

bool ClipPlayback::interrupted(uint64_t generation, const Component& player) const {
    return generation != generation_ || !player.isActiveAndEnabled();
}

void ClipPlayback::deliver(std::string_view function, Component& player) {
    bool handled = false;
    const auto& components = player.gameObject().components();
    // Index loop: a receiver may add components.
    for (size_t i = 0; i < components.size() && player.isActiveAndEnabled(); ++i) {
        Component* c = components[i].get();
        auto* receiver = dynamic_cast<AnimationEventReceiver*>(c);
        if (receiver && c->isActiveAndEnabled()) {
            handled = receiver->onAnimationEvent(function) || handled;
        }
    }
    // A player switched off on the way has not offered the event to everyone.
    if (!handled && player.isActiveAndEnabled()) {
        player.engine().log().error("Animation event " + std::string(function) + " has no receiver");
    }
}

} // namespace lf
