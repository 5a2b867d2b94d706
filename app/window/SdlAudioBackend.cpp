/*
 * Callers edit a list of voices, and SDL's audio thread turns that list into sound: fillCallback
 * hands its buffer to fill, which has mix sum the voices as floats and converts the result if the
 * device wants 16-bit samples. The list is shared between threads and guarded by the mutex. The
 * channel count and sample format are not; they are settled in openDevice while the device is
 * still paused, before the first callback can read them.
 */
#include "app/window/SdlAudioBackend.hpp"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>

namespace lf {

namespace {

constexpr int kBufferFrames = 1024;
constexpr float kKnee = 0.8f;

// Linear up to the knee, then bends smoothly towards full scale: loud sums stay round instead of
// wrapping or cutting flat.
float limit(float x) {
    float magnitude = std::fabs(x);
    if (magnitude <= kKnee) {
        return x;
    }
    // The slope is 1 at the knee, so both parts join without a corner. An input of 1.0 gives 0.8 +
    // 0.2 * tanh(1), about 0.95.
    float bent = kKnee + (1 - kKnee) * std::tanh((magnitude - kKnee) / (1 - kKnee));
    return std::copysign(bent, x);
}

} // namespace

SdlAudioBackend::SdlAudioBackend(Output output) {
    if (output == Output::None) {
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return;
    }
    audioStarted_ = true;
    // SDL opens a device paused, so callbacks begin only after openDevice has filled in the format
    // fields.
    if (openDevice(true)) {
        SDL_PauseAudioDevice(device_, 0);
    }
}

bool SdlAudioBackend::openDevice(bool allowFormatChange) {
    SDL_AudioSpec want{};
    want.freq = AudioClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioBackend::fillCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The sample rate may not change, so SDL resamples if it must and mix can advance one clip
    // sample per frame.
    int changes = SDL_AUDIO_ALLOW_CHANNELS_CHANGE | (allowFormatChange ? SDL_AUDIO_ALLOW_FORMAT_CHANGE : 0);
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, changes);
    if (device_ == 0) {
        return false;
    }
    if (have.format != AUDIO_F32SYS && have.format != AUDIO_S16SYS) {
        // Anything else SDL converts for us from floats.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        // The second try insists on floats and passes false, so this recursion goes one level deep
        // at most.
        return allowFormatChange && openDevice(false);
    }
    channels_ = std::max<int>(1, have.channels);
    floatSamples_ = have.format == AUDIO_F32SYS;
    scratch_.resize(static_cast<size_t>(std::max<int>(have.samples, kBufferFrames)) * channels_);
    return true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ != 0) {
        // Closing waits for a running callback to end, so it must come before the voices and the
        // mutex are destroyed.
        SDL_CloseAudioDevice(device_);
    }
    if (audioStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::setDevicePaused(bool paused) {
    if (device_ != 0) {
        SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    }
}

int64_t SdlAudioBackend::startVoice(const ClipRef& clip, float volume, bool loop) {
    std::lock_guard lock(mutex_);
    // An empty clip still uses up an id. Later calls with that id match no voice and do nothing.
    int64_t id = ++nextId_;
    if (!clip || clip->samples.empty()) {
        return id;
    }
    if (static_cast<int>(voices_.size()) >= kMaxVoices) {
        // New voices go to the back, so the first one-shot found is the oldest. If all of them
        // loop, the oldest loop is dropped instead.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        voices_.erase(oldest != voices_.end() ? oldest : voices_.begin());
    }
    float v = std::max(0.0f, volume);
    // The heard volume starts at the target, so a new voice begins at full level without a fade.
    voices_.push_back({id, clip, 0, v, v, loop});
    return id;
}

void SdlAudioBackend::setVoiceVolume(int64_t voice, float volume) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.id == voice) {
            // Only the target moves here; the next mix ramps to it.
            v.volume = std::max(0.0f, volume);
        }
    }
}

void SdlAudioBackend::stopVoice(int64_t voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

int SdlAudioBackend::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void SdlAudioBackend::mix(float* out, int frames, int channels) {
    std::fill(out, out + static_cast<size_t>(frames) * channels, 0.0f);
    std::lock_guard lock(mutex_);
    // Channels beyond the second keep the silence written above.
    int spread = std::min(channels, 2);
    for (Voice& v : voices_) {
        const std::vector<float>& samples = v.clip->samples;
        // Going from 0 to 1 over 1024 frames adds 1/1024 a frame. The last frame reaches
        // 1023/1024, and heardVolume is then set to the exact target.
        float step = (v.volume - v.heardVolume) / static_cast<float>(std::max(frames, 1));
        for (int f = 0; f < frames; ++f) {
            // Checked before each read, so a loop shorter than the buffer can wrap several times.
            // Index 0 is valid after a wrap because startVoice refuses empty clips.
            if (v.position >= samples.size()) {
                if (!v.loop) {
                    break;
                }
                v.position = 0;
            }
            float s = samples[v.position++] * (v.heardVolume + step * static_cast<float>(f));
            for (int c = 0; c < spread; ++c) {
                out[static_cast<size_t>(f) * channels + c] += s;
            }
        }
        v.heardVolume = v.volume;
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.clip->samples.size(); });
    for (size_t i = 0; i < static_cast<size_t>(frames) * channels; ++i) {
        out[i] = limit(out[i]);
    }
}

void SdlAudioBackend::fillCallback(void* self, uint8_t* stream, int bytes) {
    static_cast<SdlAudioBackend*>(self)->fill(stream, bytes);
}

void SdlAudioBackend::fill(uint8_t* stream, int bytes) {
    int sampleBytes = floatSamples_ ? static_cast<int>(sizeof(float)) : static_cast<int>(sizeof(int16_t));
    // With stereo floats, 8192 bytes are 8192 / (4 * 2) = 1024 frames.
    int frames = bytes / (sampleBytes * channels_);
    if (floatSamples_) {
        mix(reinterpret_cast<float*>(stream), frames, channels_);
        return;
    }
    size_t needed = static_cast<size_t>(frames) * channels_;
    if (scratch_.size() < needed) {
        // Only if the device asks for more than it said it would; SDL's callback may allocate then.
        scratch_.resize(needed);
    }
    mix(scratch_.data(), frames, channels_);
    auto* out = reinterpret_cast<int16_t*>(stream);
    for (size_t i = 0; i < needed; ++i) {
        // The limited sum stays within -1..1, so the result fits in 16 bits: 1.0 becomes 32767 and
        // -1.0 becomes -32767.
        out[i] = static_cast<int16_t>(std::lround(scratch_[i] * 32767.0f));
    }
}

} // namespace lf
