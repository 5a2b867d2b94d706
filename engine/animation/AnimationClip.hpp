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
};

} // namespace lf
