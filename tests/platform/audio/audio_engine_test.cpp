/*
 * Runs the audio engine one game frame at a time and checks its clock, its fixed pool of voices
 * and the lengths of clips built from raw samples. Nothing listens to the output: a test starts
 * sounds through sources, advances time with frames() and reads the counters and positions back.
 * Sources draw their voices from one engine-wide pool, so a sound on one source can end a sound on
 * another.
 */
#include <gtest/gtest.h>

#include "../engine_fixture.h"
#include "platform/audio/audio_source.h"

namespace precinct::testing {
namespace {

class AudioEngineTest : public EngineTest {
protected:
    AudioSource& makeSource(const char* name) {
        auto& s = scene().create(name).add<AudioSource>();
        s.playOnEnable = false;
        return s;
    }
    ClipRef clip = AudioClip::make("step", 10.0f);
};

TEST_F(AudioEngineTest, ClockCountsRealTimeEvenAtTimeScaleZero) {
    // Two frames before the change and four after give 0.75 s; a clock that followed the time
    // scale would stop at 0.25 s.
    frames(2, 0.125f);
    engine.time().setTimeScale(0);
    frames(4, 0.125f);
    EXPECT_DOUBLE_EQ(engine.audio().clock(), 6 * 0.125);
}

TEST_F(AudioEngineTest, TimeScaleDoesNotSlowSoundsByItself) {
    AudioSource& s = makeSource("Speaker");
    s.setClip(clip);
    s.play();
    engine.time().setTimeScale(0);
    frames(3, 0.125f);
    EXPECT_DOUBLE_EQ(s.time(), 3 * 0.125) << "the game follows the time scale through the pitch";
}

TEST_F(AudioEngineTest, FullPoolTakesTheOldestVoiceAndCountsIt) {
    AudioSource& first = makeSource("First");
    AudioSource& crowd = makeSource("Crowd");
    first.setClip(clip);
    first.play();
    // The first source holds one voice, so the last of these one-shots finds the pool full and
    // takes that voice, the oldest. No frame runs in between, so no voice ends by itself.
    for (std::size_t i = 0; i < AudioEngine::kVoiceCapacity; ++i) crowd.playOneShot(clip);
    EXPECT_EQ(engine.audio().activeVoiceCount(), AudioEngine::kVoiceCapacity);
    EXPECT_EQ(engine.audio().stolenVoiceCount(), 1u);
    EXPECT_FALSE(first.isPlaying());
}

TEST_F(AudioEngineTest, SourceWhoseVoiceWasTakenLeavesTheNewOwnerAlone) {
    AudioSource& first = makeSource("First");
    AudioSource& crowd = makeSource("Crowd");
    first.setClip(clip);
    first.play();
    for (std::size_t i = 0; i < AudioEngine::kVoiceCapacity; ++i) crowd.playOneShot(clip);
    first.setClip(nullptr);  // would cut its old main voice, which is now one of the crowd's
    first.pause();
    EXPECT_EQ(engine.audio().activeVoiceCount(), AudioEngine::kVoiceCapacity);
    EXPECT_TRUE(crowd.isPlaying());
    EXPECT_DOUBLE_EQ(first.time(), 0.0);
}

struct ClipCase {
    const char* name;
    std::size_t samples;
    // Samples are counted over all channels: 8000 samples in stereo are 4000 frames, which at 8000
    // Hz last 0.5 s.
    int channels;
    int sampleRate;
    float expectedLength;  // whole frames / rate
};

const ClipCase kClipCases[] = {
    {"MonoSecond", 8000, 1, 8000, 1.0f},
    {"StereoHalfSecond", 8000, 2, 8000, 0.5f},
    {"PartialFrameDropped", 8001, 2, 8000, 0.5f},
    {"BadRateUsesDefault", 44100, 1, 0, 1.0f},
};

class ClipLengthTest : public ::testing::TestWithParam<ClipCase> {};

// An odd stereo count such as 8001 gives 4000 whole frames and one sample over. The second check
// shows that this sample is gone from the stored data too, not just left out of the length.
TEST_P(ClipLengthTest, LengthFollowsFromTheSamples) {
    const ClipCase& c = GetParam();
    ClipRef made =
        AudioClip::fromSamples("tone", std::vector<float>(c.samples, 0.0f), c.channels, c.sampleRate);
    EXPECT_FLOAT_EQ(made->length(), c.expectedLength);
    EXPECT_EQ(made->samples().size() % static_cast<std::size_t>(made->channels()), 0u);
}

INSTANTIATE_TEST_SUITE_P(Samples, ClipLengthTest, ::testing::ValuesIn(kClipCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace precinct::testing
