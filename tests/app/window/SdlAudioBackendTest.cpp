/*
 * Checks a software mixer by starting voices from short clips and comparing the samples it writes.
 * Clips are handed over as shared pointers, and a call to mix() moves the voices forward by the
 * frames it asks for, so the order of starting, changing and mixing decides what is heard.
 * Finished one-shots drop out during mixing, while loops stay until they are stopped.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/window/SdlAudioBackend.hpp"

namespace lf {
namespace {

// Wraps mono samples in a clip. An empty list gives a valid clip with nothing to play, which is a
// different case from a null one.
ClipRef clipOf(std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "test";
    clip->samples = std::move(samples);
    return clip;
}

// Mixing is driven by hand: no audio device is opened.
class SdlAudioBackendTest : public testing::Test {
protected:
    std::vector<float> mix(int frames, int channels = 2) {
        // The buffer starts at 99 so that a sample left unwritten, or added to instead of
        // overwritten, shows up. This is what gives the checks for silence their meaning.
        std::vector<float> out(static_cast<size_t>(frames) * channels, 99.0f);
        backend.mix(out.data(), frames, channels);
        return out;
    }

    SdlAudioBackend backend{SdlAudioBackend::Output::None};
};

TEST_F(SdlAudioBackendTest, MonoVoiceReachesBothChannelsAtItsVolumeAndEnds) {
    backend.startVoice(clipOf({0.5f, 0.5f, 0.5f}), 0.5f, false);
    auto out = mix(5);
    // 0.5 at volume 0.5 is 0.25, written to left and right for three frames, followed by two
    // silent frames.
    const std::vector<float> expected{0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0, 0, 0, 0};
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_FLOAT_EQ(out[i], expected[i]) << "sample " << i;
    }
    EXPECT_EQ(backend.voiceCount(), 0) << "a one-shot that played out is dropped";
}

TEST_F(SdlAudioBackendTest, LoopsWrapAndOnlyStopEndsThem) {
    int64_t id = backend.startVoice(clipOf({0.1f, 0.2f, 0.3f}), 1, true);
    // Seven frames over three samples wrap twice and end on the first sample again.
    auto out = mix(7, 1);
    const std::vector<float> expected{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_FLOAT_EQ(out[i], expected[i]) << "sample " << i;
    }
    EXPECT_EQ(backend.voiceCount(), 1);
    // Stopping takes effect at once, without waiting for the next mix.
    backend.stopVoice(id);
    EXPECT_EQ(backend.voiceCount(), 0);
    for (float s : mix(4, 1)) {
        EXPECT_EQ(s, 0.0f);
    }
}

TEST_F(SdlAudioBackendTest, LoudSumsBendBelowFullScaleAndKeepTheirOrder) {
    backend.startVoice(clipOf(std::vector<float>(8, 0.9f)), 1, false);
    backend.startVoice(clipOf(std::vector<float>(8, 0.9f)), 1, false);
    // The negative clip brings the sum down to 0.9 at first and then to 1.6, so one buffer shows a
    // louder sum staying louder after limiting.
    backend.startVoice(clipOf({-0.9f, -0.9f, -0.9f, -0.9f, -0.2f, -0.2f, -0.2f, -0.2f}), 1, false);
    auto out = mix(8, 1);
    // 0.9 for the first four frames, 1.6 for the last four: both above the knee.
    EXPECT_GT(out[0], 0.8f);
    EXPECT_LT(out[0], out[4]);
    EXPECT_LE(out[4], 1.0f);
    EXPECT_GT(out[4], 0.95f);

    // The earlier clips were eight samples long and have played out, so -3 is heard alone and
    // tests the limit on the negative side.
    backend.startVoice(clipOf({-3.0f}), 1, false);
    float negative = mix(1, 1)[0];
    EXPECT_GE(negative, -1.0f);
    EXPECT_LT(negative, -0.99f);
}

TEST_F(SdlAudioBackendTest, VolumeChangesRampOverOneBufferThenHold) {
    // Samples of 1 make the output equal to the voice's volume, which exposes the ramp directly.
    int64_t id = backend.startVoice(clipOf(std::vector<float>(100, 1.0f)), 0.2f, true);
    backend.setVoiceVolume(id, 0.6f);
    auto ramp = mix(4, 1);
    // The change begins from the old volume, so the first frame does not jump. The target is
    // reached from the next buffer on.
    EXPECT_FLOAT_EQ(ramp[0], 0.2f);
    EXPECT_GT(ramp[3], ramp[1]);
    EXPECT_LT(ramp[3], 0.6f);
    for (float s : mix(4, 1)) {
        EXPECT_FLOAT_EQ(s, 0.6f);
    }
}

TEST_F(SdlAudioBackendTest, TooManyVoicesDropTheOldestOneShotNotALoop) {
    backend.startVoice(clipOf(std::vector<float>(100, 0.001f)), 1, true);
    std::vector<int64_t> ids;
    // Together with the loop this starts four voices more than the limit.
    for (int i = 0; i < SdlAudioBackend::kMaxVoices + 3; ++i) {
        ids.push_back(backend.startVoice(clipOf(std::vector<float>(100, 0.001f)), 1, false));
    }
    EXPECT_EQ(backend.voiceCount(), SdlAudioBackend::kMaxVoices);
    auto out = mix(1, 1);
    // With equal samples the sum counts the voices; they are tiny so that limiting does not bend
    // the result.
    EXPECT_NEAR(out[0], 0.001f * SdlAudioBackend::kMaxVoices, 1e-5f) << "the loop is still among them";
    EXPECT_NE(ids.front(), ids.back());
}

TEST_F(SdlAudioBackendTest, EmptyClipsAndUnknownVoicesAreHarmless) {
    int64_t a = backend.startVoice(nullptr, 1, false);
    // A looping clip without samples has no position to wrap to, so no voice may be kept for it.
    int64_t b = backend.startVoice(clipOf({}), 1, true);
    EXPECT_NE(a, b);
    // Neither id was handed out, and both calls must leave the mixer as it was.
    backend.setVoiceVolume(12345, 1);
    backend.stopVoice(12345);
    EXPECT_EQ(backend.voiceCount(), 0);
    EXPECT_FALSE(backend.deviceOpen());
}

} // namespace
} // namespace lf
