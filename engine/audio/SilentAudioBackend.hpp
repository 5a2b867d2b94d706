#pragma once

#include <cstdint>

#include "engine/audio/AudioBackend.hpp"

namespace lf {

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
