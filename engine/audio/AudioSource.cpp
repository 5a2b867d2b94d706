/*
 * Starts, re-levels and stops backend voices by id, and tells from the unscaled clock and the clip
 * lengths, without asking the backend, whether anything still sounds. The main clip has one voice
 * slot, while one-shots gather in a list whose ended entries are dropped when the next one starts.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>

#include "engine/audio/AudioBackend.hpp"
#include "engine/core/Engine.hpp"

namespace lf {

double AudioSource::now() const {
    return engine().time().unscaledTime;
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioBackend& audio = engine().audio();
    if (mainPlaying_) {
        audio.setVoiceVolume(mainVoice_, volume_);
    }
    for (auto& v : voices_) {
        // Each one-shot keeps its own scale: a source at 0.5 with a shot scaled 0.8 sends 0.4.
        audio.setVoiceVolume(v.id, volume_ * v.scale);
    }
}

void AudioSource::play() {
    // Frees the one main slot first; otherwise the old voice's id would be overwritten and that
    // voice could no longer be stopped.
    stop();
    if (!clip) {
        return;
    }
    mainVoice_ = engine().audio().startVoice(clip, volume_, loop);
    mainPlaying_ = true;
    mainEndsAt_ = now() + clip->lengthSeconds();
}

void AudioSource::stop() {
    if (mainPlaying_) {
        engine().audio().stopVoice(mainVoice_);
    }
    mainPlaying_ = false;
}

void AudioSource::playOneShot(const ClipRef& shot, float volumeScale) {
    if (!shot || !isActiveAndEnabled()) {
        return;
    }
    double t = now();
    std::erase_if(voices_, [t](const Voice& v) { return v.endsAt <= t; });
    voices_.push_back({engine().audio().startVoice(shot, volume_ * volumeScale, false), volumeScale,
                       t + shot->lengthSeconds()});
    ++oneShots_;
    lastOneShotScale_ = volumeScale;
    lastOneShotClip_ = shot;
}

bool AudioSource::isPlaying() const {
    double t = now();
    // mainPlaying_ stays set after a clip has run out, so the end time decides, except for a loop,
    // which has none.
    if (mainPlaying_ && (loop || t < mainEndsAt_)) {
        return true;
    }
    return std::any_of(voices_.begin(), voices_.end(), [t](const Voice& v) { return v.endsAt > t; });
}

void AudioSource::onEnable() {
    if (playOnAwake) {
        play();
    }
}

void AudioSource::onDisable() {
    stop();
    for (auto& v : voices_) {
        engine().audio().stopVoice(v.id);
    }
    voices_.clear();
}

} // namespace lf
