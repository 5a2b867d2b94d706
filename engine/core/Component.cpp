/*
 * Passes a component's requests on to the engine's services with the component itself as the
 * owner, so that all its sequences or delayed calls can be dropped together.
 */
#include "engine/core/Component.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

namespace lf {

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Stored before the refresh, which reads it to choose between the switch-on and switch-off
    // hooks.
    enabled_ = enabled;
    engine().refresh(*this);
}

SequenceHandle Component::startSequence(Sequence sequence) {
    return engine().sequences().start(this, std::move(sequence), engine().time());
}

void Component::stopAllSequences() {
    engine().sequences().stopOwner(this);
}

void Component::invoke(std::function<void()> call, float delaySeconds) {
    // The due time is absolute: at game time 10, a delay of 2 makes the call due at 12.
    engine().invokes().add(this, std::move(call), engine().time().time + delaySeconds, -1);
}

void Component::invokeRepeating(std::function<void()> call, float delaySeconds, float rateSeconds) {
    engine().invokes().add(this, std::move(call), engine().time().time + delaySeconds, rateSeconds);
}

void Component::cancelInvoke() {
    engine().invokes().cancelOwner(this);
}

bool Component::isInvoking() const {
    return owner_->engine().invokes().hasOwner(this);
}

} // namespace lf
