#pragma once

#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"

namespace lf {

// A sound emitter on a scene object: one main clip (optionally looping) plus one-shots on top,
// all scaled by the source's volume. It reports playing while any of them still sounds.
class AudioSource : public Component {
public:
    ClipRef clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void setVolume(float volume);
    void play();
    void stop();
    void playOneShot(const ClipRef& clip, float volumeScale = 1);
    bool isPlaying() const;
    // For tests: the one-shots started so far, with the scale each was played at.
    int oneShotCount() const { return oneShots_; }
    float lastOneShotScale() const { return lastOneShotScale_; }
    const AudioClip* lastOneShotClip() const { return lastOneShotClip_.get(); }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    double now() const;
    struct Voice {
        int64_t id;
        float scale;
        double endsAt;
    };
    float volume_ = 1;
    int64_t mainVoice_ = 0;
    double mainEndsAt_ = 0;
    bool mainPlaying_ = false;
    std::vector<Voice> voices_;
    int oneShots_ = 0;
    float lastOneShotScale_ = 0;
    ClipRef lastOneShotClip_;
};

} // namespace lf
