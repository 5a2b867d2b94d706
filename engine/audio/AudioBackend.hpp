#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.hpp"

namespace lf {

// Where audio sources send their sound: voices started, re-levelled and stopped by id. A silent
// backend serves headless runs and tests; the window uses the SDL one.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual int64_t startVoice(const ClipRef& clip, float volume, bool loop) = 0;
    virtual void setVoiceVolume(int64_t voice, float volume) = 0;
    virtual void stopVoice(int64_t voice) = 0;
};

// Plays nothing; sources keep their playing state on their own clock.
class SilentAudioBackend : public AudioBackend {
public:
    int64_t startVoice(const ClipRef&, float, bool) override { return ++started_; }
    void setVoiceVolume(int64_t, float) override {}
    void stopVoice(int64_t) override {}
    int64_t voicesStarted() const { return started_; }

private:
    int64_t started_ = 0;
};

} // namespace lf
