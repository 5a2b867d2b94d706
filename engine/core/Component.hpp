#pragma once

#include <functional>

#include "engine/sequence/Sequence.hpp"

namespace lf {

class Engine;
class GameObject;
class Transform;
class Collider;

// Base of every behaviour attached to a scene object. The engine calls the hooks at fixed moments
// (creation, switch-on/off, scene start, frame and physics ticks, trigger contacts, app pause/quit,
// destruction); a component never outlives its object.
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    // Kept at hand from the object, as every frame asks for them many times over.
    Transform& transform() const { return *transform_; }
    Engine& engine() const { return *engine_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and switched on.
    bool isActiveAndEnabled() const { return switchedOn_; }

    // Runs the sequence at once up to its first wait; it ends when this object is switched off.
    SequenceHandle startSequence(Sequence sequence);
    void stopAllSequences();
    // Delayed and repeating calls on game time; cancelInvoke drops all of this component's calls.
    void invoke(std::function<void()> call, float delaySeconds);
    void invokeRepeating(std::function<void()> call, float delaySeconds, float rateSeconds);
    void cancelInvoke();
    bool isInvoking() const;

protected:
    Component() = default;

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    // The base versions mark themselves unused, so the engine stops calling them.
    virtual void onFrame() { noFrameHook_ = true; }
    virtual void onPhysicsStep() { noPhysicsHook_ = true; }
    virtual void onTrigger(Collider& /*other*/) {}
    virtual void onAppPause(bool /*paused*/) {}
    // Only while the app is paused, when the front end keeps the game alive in the background (the
    // browser page while hidden): for work that must not wait for the resume, such as answers to
    // web requests.
    virtual void onPausedTick() {}
    virtual void onAppQuit() {}
    virtual void onDestroy() {}
    // Before a frame is drawn, for components that joined the engine's posing list: sets what only
    // a drawn frame shows.
    virtual void onPose() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class PhysicsWorld;

    GameObject* owner_ = nullptr;
    Transform* transform_ = nullptr; // the owner's
    Engine* engine_ = nullptr;       // the owner's
    bool enabled_ = true;
    bool created_ = false;
    bool switchedOn_ = false;
    bool started_ = false;
    bool pendingStart_ = false;
    bool inBatch_ = false;
    bool noFrameHook_ = false;
    bool noPhysicsHook_ = false;
    // Brought back by a pool: started again at the next frame, its old ticking entries dropped then.
    bool restarted_ = false;
    // Its object's finalized flag, kept here so the ticking loops need not visit the object.
    bool finalized_ = false;
    size_t registryIndex_ = 0;
    size_t posingIndex_ = 0;
    bool posing_ = false;
};

} // namespace lf
