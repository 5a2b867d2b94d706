/*
 * Keeps one current state and drives its clip through a single ClipPlayback. Each frame the
 * selector may change the state, then the playhead advances by the frame time scaled by the
 * state's speed; poses are applied separately, in onPose(), while the animator is enabled. The
 * speed parameter's value is cached on entering a state and kept current by setFloat().
 */
#include "engine/animation/Animator.hpp"

#include <algorithm>

#include "engine/animation/AnimationClip.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Log.hpp"

namespace lf {

void Animator::setInteger(std::string_view name, int value) {
    integers_.set(name, value);
}

int Animator::getInteger(std::string_view name) const {
    const int* value = integers_.find(name);
    return value ? *value : 0;
}

void Animator::setFloat(std::string_view name, float value) {
    // Going through the slot overload also refreshes the cached speed factor when this parameter
    // drives the current state.
    setFloat(floats_.slot(name), value);
}

float Animator::getFloat(std::string_view name) const {
    const float* value = floats_.find(name);
    return value ? *value : 0.0f;
}

void Animator::addState(std::string name, std::shared_ptr<const AnimationClip> clip,
                        std::string speedParameter) {
    // Taking the slot leaves the parameter unset, so the clip runs at factor 1 until a value
    // arrives.
    int speedSlot = speedParameter.empty() ? -1 : floats_.slot(speedParameter);
    states_.push_back({std::move(name), std::move(clip), speedSlot});
}

int Animator::indexOf(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Animator::play(std::string_view state) {
    int index = indexOf(state);
    if (index < 0) {
        engine().log().error("Animator state " + std::string(state) + " is not on " + gameObject().name());
        return false;
    }
    enter(index);
    return true;
}

const std::string& Animator::currentState() const {
    static const std::string none;
    return current_ >= 0 ? states_[current_].name : none;
}

void Animator::enter(int index) {
    current_ = index;
    // Reads current_, so it has to come after the assignment above.
    followSpeedParameter();
    playback_.start(states_[index].clip);
}

void Animator::followSpeedParameter() {
    speedSlot_ = current_ >= 0 ? states_[current_].speedSlot : -1;
    const float* value = speedSlot_ >= 0 ? floats_.at(speedSlot_) : nullptr;
    speedFactor_ = value ? *value : 1.0f;
    speedFactorSet_ = value != nullptr;
}

void Animator::onEnable() {
    current_ = -1;
    playback_.stop();
    if (!states_.empty()) {
        enter(0);
    }
    engine().joinPosing(*this);
}

void Animator::onDisable() {
    engine().leavePosing(*this);
}

void Animator::onPose() {
    playback_.applyPose(*this);
}

void Animator::followSelector() {
    std::string wanted = selector_(*this);
    if (wanted.empty() || wanted == currentState()) {
        return;
    }
    int index = indexOf(wanted);
    if (index >= 0) {
        enter(index);
        return;
    }
    // The current clip keeps playing on an unknown name; a different unknown name is logged again.
    if (wanted != reportedUnknown_) {
        engine().log().error("Animator state " + wanted + " is not on " + gameObject().name());
        reportedUnknown_ = wanted;
    }
}

// Negative products stop the clip instead of reversing it: speed 2 with factor -0.5 gives 0, with
// 1.5 gives 3.
float Animator::playbackSpeed() const {
    return std::max(speed * speedFactor_, 0.0f);
}

void Animator::onFrame() {
    // Covers states added after the animator was enabled, when onEnable() had none to enter.
    if (current_ < 0 && !states_.empty()) {
        enter(0);
    }
    if (selector_) {
        followSelector();
    }
    if (current_ >= 0) {
        playback_.advance(static_cast<double>(engine().time().deltaTime) * playbackSpeed(), *this);
    }
}

} // namespace lf
