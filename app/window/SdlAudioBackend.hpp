#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioBackend.hpp"

namespace lf {

// Plays voices on the default SDL audio output. The device thread mixes every live voice in its
// callback under a mutex; one-shots end on their own, loops until stopped. With Output::None no
// device is opened and mix() is driven by hand (tests), and mixing is the same.
class SdlAudioBackend : public AudioBackend {
public:
    enum class Output { Device, None };
    static constexpr int kMaxVoices = 48;

    explicit SdlAudioBackend(Output output = Output::Device);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // False when the device could not be opened; voices are then kept but never heard.
    bool deviceOpen() const { return device_ != 0; }
    // Stops the device's callback while the app is paused, and starts it again.
    void setDevicePaused(bool paused);

    // When more than kMaxVoices sound at once, the oldest one-shot gives way.
    int64_t startVoice(const ClipRef& clip, float volume, bool loop) override;
    void setVoiceVolume(int64_t voice, float volume) override;
    void stopVoice(int64_t voice) override;
    int voiceCount() const;

    // Adds `frames` frames of every voice into interleaved output of `channels` channels (mono
    // clips go to the first two), replacing what was there; the sum is limited softly into -1..1.
    void mix(float* out, int frames, int channels);

private:
    struct Voice {
        int64_t id;
        ClipRef clip;
        size_t position;
        float volume;
        float heardVolume; // ramps towards volume over one buffer, so level changes do not click
        bool loop;
    };

    static void fillCallback(void* self, uint8_t* stream, int bytes);
    void fill(uint8_t* stream, int bytes);
    bool openDevice(bool allowFormatChange);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
    int64_t nextId_ = 0;
    uint32_t device_ = 0;
    int channels_ = 2;
    bool floatSamples_ = true;
    bool audioStarted_ = false;
};

} // namespace lf
