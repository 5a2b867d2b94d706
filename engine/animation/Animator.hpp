#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/ClipPlayback.hpp"
#include "engine/core/Component.hpp"

namespace lf {

struct AnimationClip;

// Plays one of its states' clips, chosen by a content rule over integer and float parameters. Each
// frame the selector picks the state (before the clip advances); entering a different state
// restarts its clip. Runs on game frame time. Every switch-on starts over in the first state added;
// parameters are kept.
class Animator : public Component {
public:
    // Returns the state to be in; an empty name keeps the current one.
    using StateSelector = std::function<std::string(const Animator&)>;

    float speed = 1;

    // Parameters read as 0 until set.
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    // A float parameter's slot, for setting it every frame without looking its name up; the slot
    // stays this parameter's for the animator's life. Taking one sets nothing.
    int floatSlot(std::string_view name) { return floats_.slot(name); }
    void setFloat(int slot, float value) {
        if (slot >= 0 && slot == speedSlot_) {
            // The walk's speed is set every frame, mostly to what it was: the list is left alone then.
            // Compared bit for bit; the browser's C++ library has no std::bit_cast.
            if (speedFactorSet_ && std::memcmp(&value, &speedFactor_, sizeof value) == 0) {
                return;
            }
            speedFactor_ = value;
            speedFactorSet_ = true;
        }
        floats_.set(slot, value);
    }

    // The clip's speed is multiplied by the float parameter speedParameter, if named (1 until set).
    void addState(std::string name, std::shared_ptr<const AnimationClip> clip,
                  std::string speedParameter = "");
    bool hasState(std::string_view name) const { return indexOf(name) >= 0; }
    void setStateSelector(StateSelector selector) { selector_ = std::move(selector); }
    // Enters the state now, restarting its clip even if already in it; false (and an error line) if unknown.
    bool play(std::string_view state);

    // Empty before the first state is entered.
    const std::string& currentState() const;
    // Time in the state over its clip length: counts loops; 1 once a one-shot clip has ended.
    float normalizedTime() const { return playback_.normalizedTime(); }

protected:
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    void onPose() override;

private:
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        int speedSlot = -1; // of the float parameter scaling the clip's speed, if named
    };

    int indexOf(std::string_view name) const;
    void enter(int index);
    // The current state's speed parameter, read again whenever the state or the parameter changes.
    void followSpeedParameter();
    void followSelector();
    float playbackSpeed() const;

    // What every frame reads comes first, so a frame's advance touches few cache lines.
    int current_ = -1;
    int speedSlot_ = -1;          // the current state's speed parameter, if it has one
    float speedFactor_ = 1;       // its value (1 until set), kept here for the frame's advance
    bool speedFactorSet_ = false; // the parameter has been set (it holds speedFactor_ then)
    ClipPlayback playback_;
    StateSelector selector_;
    std::vector<State> states_;
    // An animator has a handful of parameters: a flat list beats a tree, and slots (indices in
    // it) spare the frame-by-frame readers and writers the name comparisons.
    template <class T> struct Parameters {
        struct Item {
            std::string name;
            T value{};
            bool set = false;
        };
        std::vector<Item> items;
        int slot(std::string_view name) {
            for (size_t i = 0; i < items.size(); ++i) {
                if (items[i].name == name) {
                    return static_cast<int>(i);
                }
            }
            items.push_back({std::string(name), T{}, false});
            return static_cast<int>(items.size() - 1);
        }
        const T* find(std::string_view name) const {
            for (const Item& item : items) {
                if (item.name == name) {
                    return item.set ? &item.value : nullptr;
                }
            }
            return nullptr;
        }
        const T* at(int slot) const {
            const Item& item = items[static_cast<size_t>(slot)];
            return item.set ? &item.value : nullptr;
        }
        void set(int slot, T value) {
            if (slot < 0 || static_cast<size_t>(slot) >= items.size()) {
                return;
            }
            items[static_cast<size_t>(slot)].value = value;
            items[static_cast<size_t>(slot)].set = true;
        }
        void set(std::string_view name, T value) { set(slot(name), value); }
    };
    Parameters<int> integers_;
    Parameters<float> floats_;
    // The last unknown name the selector gave, so a bad rule is reported once, not every frame.
    std::string reportedUnknown_;
};

} // namespace lf
