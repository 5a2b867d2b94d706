#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/ClipPlayback.hpp"
#include "engine/core/Component.hpp"

namespace lf {

struct AnimationClip;

// Plays the clips it holds by name, one at a time, on game frame time (so a time scale of 0
// freezes it). Switching it off stops playback; switching it on starts playAutomatically, if set.
class ClipPlayer : public Component {
public:
    float speed = 1;
    // Clip name played from the start at every switch-on; empty for none.
    std::string playAutomatically;

    // A clip with the name of one already held replaces it.
    void addClip(std::shared_ptr<const AnimationClip> clip);
    const AnimationClip* clip(std::string_view name) const;
    // Restarts the named clip; false (and an error line) when this player has no such clip.
    bool play(std::string_view name);
    void stop() { playback_.stop(); }
    bool isPlaying() const { return playback_.playing(); }
    bool isPlaying(std::string_view name) const;
    double timeSeconds() const { return playback_.timeSeconds(); }

protected:
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    void onPose() override;

private:
    std::shared_ptr<const AnimationClip> find(std::string_view name) const;

    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    ClipPlayback playback_;
};

} // namespace lf
