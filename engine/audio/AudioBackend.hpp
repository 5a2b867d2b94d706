#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.hpp"

namespace lf {

// The audio service: where audio sources send their sound, voices started, re-levelled and stopped
// by id. The engine starts with the silent one (headless runs, tests); the window front end in app/
// installs its SDL implementation.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual int64_t startVoice(const ClipRef& clip, float volume, bool loop) = 0;
    virtual void setVoiceVolume(int64_t voice, float volume) = 0;
    virtual void stopVoice(int64_t voice) = 0;
};

} // namespace lf
