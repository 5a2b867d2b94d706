/*
 * Keeps clips under unique names and hands one at a time to a single playback, whose playhead
 * moves in the frame hook and whose pose tracks are applied in the pose hook. Switching on joins
 * the engine's posing list and switching off leaves it.
 */
#include "engine/animation/ClipPlayer.hpp"

#include <algorithm>

#include "engine/animation/AnimationClip.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Log.hpp"

namespace lf {

void ClipPlayer::addClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) {
        return;
    }
    auto same =
        std::find_if(clips_.begin(), clips_.end(), [&](const auto& c) { return c->name == clip->name; });
    // A playback already running on the replaced clip keeps it, as it holds a shared pointer of
    // its own.
    if (same != clips_.end()) {
        *same = std::move(clip);
        return;
    }
    clips_.push_back(std::move(clip));
}

std::shared_ptr<const AnimationClip> ClipPlayer::find(std::string_view name) const {
    for (const auto& c : clips_) {
        if (c->name == name) {
            return c;
        }
    }
    return nullptr;
}

const AnimationClip* ClipPlayer::clip(std::string_view name) const {
    return find(name).get();
}

bool ClipPlayer::play(std::string_view name) {
    auto clip = find(name);
    if (!clip) {
        engine().log().error("Animation clip " + std::string(name) + " is not on " + gameObject().name());
        return false;
    }
    playback_.start(std::move(clip));
    return true;
}

bool ClipPlayer::isPlaying(std::string_view name) const {
    return playback_.playing() && playback_.clip()->name == name;
}

void ClipPlayer::onEnable() {
    if (!playAutomatically.empty()) {
        play(playAutomatically);
    }
    engine().joinPosing(*this);
}

void ClipPlayer::onDisable() {
    playback_.stop();
    engine().leavePosing(*this);
}

void ClipPlayer::onPose() {
    playback_.applyPose(*this);
}

void ClipPlayer::onFrame() {
    // A speed of 2 with a 0.02 s frame moves the playhead 0.04 s; a negative speed holds it still,
    // as the playback counts negative steps as 0.
    playback_.advance(static_cast<double>(engine().time().deltaTime) * speed, *this);
}

} // namespace lf
