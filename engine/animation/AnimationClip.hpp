#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lf {

class GameObject;

// A named call made when playback passes its time.
struct AnimationEvent {
    float timeSeconds = 0;
    std::string function;
};

// Sets some property of the animated object (or of its children) for a clip-local time.
using AnimationTrack = std::function<void(GameObject& animated, float timeSeconds)>;

// One animation: plain data built by content and shared by every player that plays it. Events may
// be listed in any order; an event at 0 fires when playback starts, one at the length when it ends.
struct AnimationClip {
    std::string name;
    float lengthSeconds = 0;
    bool loop = false;
    std::vector<AnimationEvent> events;
    std::vector<AnimationTrack> tracks;
    // Tracks that set only what is drawn (a model's bob that nothing else reads): applied at the
    // playhead when a frame is about to be drawn, not at every advance.
    std::vector<AnimationTrack> poseTracks;
};

} // namespace lf
