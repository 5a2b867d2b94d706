/*
 * Shared tools for animation tests: a component that records the events a clip fires, a builder
 * for small clips, and a fixture that advances the engine by frames or by game time. A test
 * attaches the recorder to the animated object, plays clips built here and then checks which
 * events arrived and how often.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.hpp"
#include "engine/animation/AnimationEventReceiver.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Log.hpp"
#include "support/EngineFixture.hpp"

namespace lf::test {

// A relay as content writes them: knows a few names, notes each call with the game time.
class RecordingCalls : public Component, public AnimationEventReceiver {
public:
    struct Call {
        std::string function;
        double gameSeconds;
    };
    std::vector<Call> calls;
    // Runs on "Custom", for events that act on the scene.
    std::function<void()> custom;
    // Also notes the names here, for checks after the relay is gone.
    std::vector<std::string>* journal = nullptr;

    // Names outside the list return false and leave no record. Known names are recorded before
    // they are acted on, because DestroyThis and Custom may remove the object this relay sits on.
    bool onAnimationEvent(std::string_view function) override {
        if (function != "Hit" && function != "Begin" && function != "Middle" && function != "End" &&
            function != "DestroyThis" && function != "Custom" && function != "Later") {
            return false;
        }
        calls.push_back({std::string(function), engine().time().time});
        // The journal belongs to the test and must outlive the relay, which only holds a pointer
        // to it.
        if (journal) {
            journal->emplace_back(function);
        }
        if (function == "DestroyThis") {
            gameObject().destroy();
        }
        if (function == "Custom" && custom) {
            custom();
        }
        return true;
    }

    int count(std::string_view function) const {
        int n = 0;
        for (const Call& c : calls) {
            n += c.function == function;
        }
        return n;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Call& c : calls) {
            out.push_back(c.function);
        }
        return out;
    }
};

// Event times are in seconds from the clip's start, not fractions of its length. The clip is
// returned non-const so that a test can add tracks before giving it to an animator.
inline std::shared_ptr<AnimationClip> makeClip(std::string name, float lengthSeconds, bool loop,
                                               std::vector<AnimationEvent> events = {}) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->lengthSeconds = lengthSeconds;
    clip->loop = loop;
    clip->events = std::move(events);
    return clip;
}

class AnimationFixture : public EngineFixture {
protected:
    // At normal time scale 15 frames play 0.25 s.
    static constexpr double kFrameSeconds = 1.0 / 60;

    // Counts frames whatever the time scale is, so it also works while game time stands still;
    // seconds() counts game time.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine->frameHeadless();
        }
    }
    void seconds(double gameSeconds) { engine->runGameSeconds(gameSeconds); }
    bool logged(const std::string& line) const { return engine->log().contains(line); }
};

} // namespace lf::test
