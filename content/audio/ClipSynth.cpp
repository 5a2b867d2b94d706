/*
 * Computes each sound as a buffer of float samples, either from a list of notes or from a formula
 * evaluated per sample. The note-based clips go through melody or loop, which size a silent buffer
 * with blank and let addTone mix decaying tones into it; the effects fill their buffer directly.
 * Tones are added to what is already there and cut at the buffer's end, so they may overlap, but
 * the length has to be settled first.
 */
#include "content/audio/ClipSynth.hpp"

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Math.hpp"

namespace lf {

namespace {

constexpr float kRate = AudioClip::kSampleRate;

struct Note {
    float hz; // 0: rest
    float seconds;
};

// Equal temperament around note 69 at 440 Hz: twelve steps double the frequency, so 81 gives 880
// Hz and 57 gives 220 Hz.
float midi(int n) {
    return 440.0f * std::pow(2.0f, (n - 69) / 12.0f);
}

std::shared_ptr<AudioClip> blank(const char* name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.assign(static_cast<size_t>(seconds * kRate), 0.0f);
    return clip;
}

// A plucked tone: sine with a little second harmonic and an exponential decay.
void addTone(std::vector<float>& out, float startSeconds, float hz, float seconds, float gain, float decay) {
    size_t begin = static_cast<size_t>(startSeconds * kRate);
    size_t count = static_cast<size_t>(seconds * kRate);
    for (size_t i = 0; i < count && begin + i < out.size(); ++i) {
        float t = i / kRate;
        // Rising from zero over the first 5 ms keeps the tone from starting with an audible click.
        float attack = std::min(1.0f, t / 0.005f);
        float env = attack * std::exp(-t * decay);
        float phase = 2 * kPi * hz * t;
        out[begin + i] += gain * env * (std::sin(phase) + 0.3f * std::sin(2 * phase));
    }
}

void addMelody(std::vector<float>& out, const std::vector<Note>& notes, float gain, float decay) {
    float at = 0;
    for (const Note& n : notes) {
        if (n.hz > 0) {
            // A tone rings for one and a half times its slot and overlaps the next note; after the
            // last note this needs the tail that melody adds.
            addTone(out, at, n.hz, n.seconds * 1.5f, gain, decay);
        }
        at += n.seconds;
    }
}

ClipRef melody(const char* name, const std::vector<Note>& notes, float gain, float decay, float tail = 0.3f) {
    float length = tail;
    for (const Note& n : notes) {
        length += n.seconds;
    }
    auto clip = blank(name, length);
    addMelody(clip->samples, notes, gain, decay);
    return clip;
}

ClipRef loop(const char* name, const std::vector<int>& lead, const std::vector<int>& bass, float beat) {
    auto clip = blank(name, beat * lead.size());
    for (size_t i = 0; i < lead.size(); ++i) {
        if (lead[i] > 0) {
            addTone(clip->samples, beat * i, midi(lead[i]), beat, 0.25f, 6.0f);
        }
    }
    float bassBeat = beat * lead.size() / bass.size();
    for (size_t i = 0; i < bass.size(); ++i) {
        addTone(clip->samples, bassBeat * i, midi(bass[i]), bassBeat, 0.3f, 2.5f);
    }
    return clip;
}

} // namespace

ClipRef ClipSynth::click() {
    return melody("click", {{1800, 0.02f}}, 0.5f, 120.0f, 0.03f);
}

ClipRef ClipSynth::killPop() {
    auto clip = blank("killPop", 0.12f);
    for (size_t i = 0; i < clip->samples.size(); ++i) {
        float t = i / kRate;
        // Because hz is multiplied by t again below, the heard pitch falls twice as fast, as 700 -
        // 7000t. It reaches zero at 0.1 s, when the decay has left about 5% of the level.
        float hz = 700 - 3500 * t;
        clip->samples[i] = 0.5f * std::exp(-t * 30) * std::sin(2 * kPi * hz * t);
    }
    return clip;
}

ClipRef ClipSynth::levelComplete() {
    return melody("levelComplete",
                  {{midi(72), 0.12f}, {midi(76), 0.12f}, {midi(79), 0.12f}, {midi(84), 0.4f}}, 0.4f, 5.0f,
                  0.5f);
}

ClipRef ClipSynth::gameOver() {
    return melody("gameOver", {{midi(67), 0.25f}, {midi(63), 0.25f}, {midi(60), 0.6f}}, 0.4f, 3.0f, 0.5f);
}

ClipRef ClipSynth::upgrade() {
    return melody("upgrade", {{midi(76), 0.07f}, {midi(83), 0.15f}}, 0.4f, 12.0f);
}

ClipRef ClipSynth::smash() {
    auto clip = blank("smash", 0.35f);
    // The fixed seed gives the same noise, and so the same clip, at every start.
    std::mt19937 noise(7);
    std::uniform_real_distribution<float> n(-1, 1);
    for (size_t i = 0; i < clip->samples.size(); ++i) {
        float t = i / kRate;
        clip->samples[i] = std::exp(-t * 12) * (0.4f * n(noise) + 0.5f * std::sin(2 * kPi * 70 * t));
    }
    return clip;
}

ClipRef ClipSynth::shot() {
    auto clip = blank("shot", 0.15f);
    for (size_t i = 0; i < clip->samples.size(); ++i) {
        float t = i / kRate;
        // The sweep is doubled in the phase here too: the heard pitch climbs as 300 + 4000t, from
        // 300 Hz to 900 Hz at the end.
        clip->samples[i] = 0.4f * std::exp(-t * 25) * std::sin(2 * kPi * (300 + 2000 * t) * t);
    }
    return clip;
}

ClipRef ClipSynth::laser() {
    auto clip = blank("laser", 0.4f);
    for (size_t i = 0; i < clip->samples.size(); ++i) {
        float t = i / kRate;
        float wobble = std::sin(2 * kPi * 30 * t);
        clip->samples[i] = 0.3f * std::exp(-t * 4) * std::sin(2 * kPi * (900 + 200 * wobble) * t);
    }
    return clip;
}

ClipRef ClipSynth::mainMenuMusic() {
    return loop("mainMenuMusic", {72, 0, 76, 0, 79, 0, 76, 0, 74, 0, 77, 0, 81, 0, 77, 0}, {48, 48, 53, 53},
                0.3f);
}

ClipRef ClipSynth::inGameMusic() {
    return loop("inGameMusic", {69, 72, 76, 72, 69, 72, 76, 79, 67, 71, 74, 71, 67, 71, 74, 77},
                {45, 45, 43, 43}, 0.2f);
}

} // namespace lf
