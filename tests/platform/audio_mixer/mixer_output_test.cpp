#include "platform/audio/mixer/mixer_output.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <ostream>
#include <thread>

#include <gtest/gtest.h>

#include "mixer_fixture.h"
#include "platform/render/camera.h"

namespace precinct::testing {
namespace {

constexpr double kRate = MixerOutput::kSampleRate;

// --- Sounds shorter than a frame ----------------------------------------------------------------

// Plays its source once, from the last game pass of a frame: the audio engine starts and ends such a
// sound within one advance, so the mixer must hear of it before that advance.
class PlaysAfterFrame : public Component {
public:
    Handle<AudioSource> source;
    bool played = false;
    void onAfterFrame() override {
        if (played) return;
        played = true;
        if (AudioSource* s = source.get()) s->play();
    }
};

TEST_F(MixerOutputTest, ASoundShorterThanAFrameStartedAfterTheFrameCallsIsHeard) {
    AudioSource& s = speaker(constant(kStepFrames / 4));
    s.object().add<PlaysAfterFrame>().source = &s;
    const std::vector<float> heard = left(steps(3));
    EXPECT_EQ(soundingFrames(heard), kStepFrames / 4);
}

// --- Scheduled starts ---------------------------------------------------------------------------

class ScheduledStart : public MixerOutputTest, public ::testing::WithParamInterface<std::size_t> {};

// Right after a frame the null device mixes from the game's audio clock on, so the step after
// scheduling covers [clock + one frame, ...): a start k + 0.25 frames into it lands on frame k.
TEST_P(ScheduledStart, VoiceStartsOnTheFrameItWasScheduledFor) {
    steps(2);
    ASSERT_NEAR(output.mixClock(), engine.audio().clock() + kStepSeconds, 1e-7);
    const std::size_t k = GetParam();
    AudioSource& s = speaker(constant(48000));
    s.playScheduled(engine.audio().clock() + kStepSeconds + (static_cast<double>(k) + 0.25) / kRate);
    const std::vector<float> heard = left(steps(8));
    EXPECT_EQ(firstSound(heard), k);
    EXPECT_EQ(output.lateStarts(), 0u);
}

// The first and last frames of a step, the first of the next, and a few frames further on.
INSTANTIATE_TEST_SUITE_P(Frames, ScheduledStart,
                         ::testing::Values(0u, 1u, kStepFrames - 1, kStepFrames, 1234u, 5 * kStepFrames + 7));

TEST_F(MixerOutputTest, VoicesScheduledApartStartThatManyFramesApart) {
    steps(1);
    const double t0 = engine.audio().clock() + 0.05;
    AudioSource& first = speaker(constant(100));
    AudioSource& second = speaker(constant(100));
    first.playScheduled(t0);
    second.playScheduled(t0 + 0.1);  // 4800 frames later
    engine.frame(0.0137f);           // a frame that is no whole number of output frames
    std::vector<float> heard(2 * 12000);
    output.mixInto(heard);
    const std::vector<float> l = left(heard);
    const std::size_t a = firstSound(l);
    ASSERT_NE(a, kNoSound);
    std::size_t b = a + 100;
    while (b < l.size() && l[b] == 0) ++b;
    EXPECT_EQ(b - a, 4800u);
}

TEST_F(MixerOutputTest, ScheduledVoiceThatArrivesLateStartsAtOnceAndIsCounted) {
    steps(2);
    AudioSource& s = speaker(constant(48000));
    s.playScheduled(engine.audio().clock() + 0.05);
    // The game runs on without the device taking any audio, well past the start time.
    for (int i = 0; i < 30; ++i) engine.frame(kStepSeconds);
    std::vector<float> heard(2 * kStepFrames);
    output.mixInto(heard);
    EXPECT_EQ(firstSound(left(heard)), 0u);
    EXPECT_EQ(output.lateStarts(), 1u);
    EXPECT_EQ(output.resyncs(), 1u) << "the timeline jumped to the game's clock";
}

// --- Distance and blend -------------------------------------------------------------------------

struct AttenuationCase {
    const char* name;
    float spatialBlend;
    AudioRolloff rolloff;
    float distance;
    float expected;  // in each ear, for a source straight ahead
    friend std::ostream& operator<<(std::ostream& os, const AttenuationCase& c) { return os << c.name; }
};

class Attenuation : public MixerOutputTest, public ::testing::WithParamInterface<AttenuationCase> {};

TEST_P(Attenuation, SourceAheadIsHeardAtTheRolloffGain) {
    const AttenuationCase& c = GetParam();
    listenerAt({0, 0, 0});
    AudioSource& s = speaker(constant(48000), {0, 0, c.distance}, c.spatialBlend);
    s.rolloff = c.rolloff;
    s.minDistance = 2;
    s.maxDistance = 10;
    s.play();
    const std::vector<float> heard = step();
    EXPECT_NEAR(heard[0], c.expected, 1e-5f);
    EXPECT_NEAR(heard[1], c.expected, 1e-5f);
}

// Min 2 m, max 10 m. Linear: 1 up to 2 m, (10 - d) / 8 between, 0 from 10 m. Logarithmic: 2 / d,
// held at 2 / 10 beyond 10 m. A flat (2D) sound ignores distance; a half blend is half of each.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, Attenuation,
    ::testing::Values(AttenuationCase{"LinearAtMin", 1, AudioRolloff::Linear, 2, 1},
                      AttenuationCase{"LinearMidway", 1, AudioRolloff::Linear, 6, 0.5f},
                      AttenuationCase{"LinearAtMax", 1, AudioRolloff::Linear, 10, 0},
                      AttenuationCase{"LinearBeyondMax", 1, AudioRolloff::Linear, 30, 0},
                      AttenuationCase{"LogAtTwiceMin", 1, AudioRolloff::Logarithmic, 4, 0.5f},
                      AttenuationCase{"LogBeyondMax", 1, AudioRolloff::Logarithmic, 40, 0.2f},
                      AttenuationCase{"FlatFarAway", 0, AudioRolloff::Linear, 40, 1},
                      AttenuationCase{"HalfBlendMidway", 0.5f, AudioRolloff::Linear, 6,
                                      0.5f * 1 + 0.5f * 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerOutputTest, PositionalSoundIsHeardFromTheListenersObject) {
    listenerAt({0, 0, 10});
    AudioSource& s = speaker(constant(48000), {0, 0, 16}, 1);
    s.rolloff = AudioRolloff::Linear;
    s.minDistance = 2;
    s.maxDistance = 10;
    s.play();
    EXPECT_NEAR(step()[0], 0.5f, 1e-5f) << "6 m from the listener, not 16 from the origin";
}

TEST_F(MixerOutputTest, WithoutAListenerTheMainCameraHears) {
    SceneObject& eye = scene().create("Eye");
    eye.transform.setPosition({0, 0, 10});
    eye.add<Camera>().isMain = true;
    AudioSource& s = speaker(constant(48000), {0, 0, 16}, 1);
    s.rolloff = AudioRolloff::Linear;
    s.minDistance = 2;
    s.maxDistance = 10;
    s.play();
    EXPECT_NEAR(step()[0], 0.5f, 1e-5f);
}

TEST_F(MixerOutputTest, SourceOnTheRightIsHeardInTheRightEar) {
    listenerAt({0, 0, 0});
    AudioSource& s = speaker(constant(48000), {3, 0, 0}, 1);
    s.minDistance = 5;  // no attenuation: only the pan
    s.volume = 0.5f;
    s.play();
    const std::vector<float> heard = step();
    EXPECT_NEAR(heard[0], 0, 1e-6f);
    EXPECT_NEAR(heard[1], 0.5f * std::sqrt(2.0f), 1e-5f);
}

TEST_F(MixerOutputTest, StereoClipPlayedFlatKeepsItsChannels) {
    const ClipRef clip =
        AudioClip::fromSamples("stereo", {0.5f, -0.25f, 0.5f, -0.25f}, 2, MixerOutput::kSampleRate);
    speaker(clip).play();
    const std::vector<float> heard = step();
    EXPECT_FLOAT_EQ(heard[0], 0.5f);
    EXPECT_FLOAT_EQ(heard[1], -0.25f);
}

// --- Volume -------------------------------------------------------------------------------------

class ListenerVolume : public MixerOutputTest, public ::testing::WithParamInterface<float> {};

TEST_P(ListenerVolume, ScalesEverySound) {
    const float volume = GetParam();
    engine.setListenerVolume(volume);
    listenerAt({0, 0, 0});
    AudioSource& flat = speaker(constant(48000));
    flat.volume = 0.2f;
    AudioSource& positional = speaker(constant(48000), {0, 0, 1}, 1);
    positional.volume = 0.3f;
    AudioSource& shots = speaker(constant(48000));
    flat.play();
    positional.play();
    shots.playOneShot(shots.clip(), 0.4f);  // one-shots: source volume × their scale
    const std::vector<float> heard = step();
    EXPECT_NEAR(heard[0], (0.2f + 0.3f + 0.4f) * volume, 1e-5f);
    EXPECT_NEAR(heard[1], (0.2f + 0.3f + 0.4f) * volume, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Levels, ListenerVolume, ::testing::Values(1.0f, 0.5f, 0.25f, 0.0f));

TEST_F(MixerOutputTest, VolumeChangeGlidesInsteadOfJumping) {
    AudioSource& s = speaker(constant(48000));
    s.play();
    step();
    engine.setListenerVolume(0.5f);
    const std::vector<float> l = left(step());
    EXPECT_GT(l[0], 0.9f) << "no step at the change";
    EXPECT_LT(l[Mixer::kRampFrames / 2], l[0]);
    EXPECT_FLOAT_EQ(l[Mixer::kRampFrames], 0.5f) << "there after the glide";
    EXPECT_FLOAT_EQ(l.back(), 0.5f);
}

// --- Pitch, holding, loops and endings ----------------------------------------------------------

struct LengthCase {
    std::size_t frames;
    int rate;
    float pitch;
    friend std::ostream& operator<<(std::ostream& os, const LengthCase& c) {
        return os << c.frames << " frames at " << c.rate << " Hz, pitch " << c.pitch;
    }
};

class PlayedLength : public MixerOutputTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(PlayedLength, IsTheClipLengthOverThePitch) {
    const LengthCase& c = GetParam();
    AudioSource& s = speaker(constant(c.frames, 1, c.rate));
    s.pitch = c.pitch;
    s.play();
    const std::vector<float> heard = left(steps(30));
    const double expected = static_cast<double>(c.frames) / c.rate * kRate / c.pitch;
    // Resampled clips may sound for one frame more, where the last position falls just short of the end.
    EXPECT_NEAR(static_cast<double>(soundingFrames(heard)), expected,
                c.rate == MixerOutput::kSampleRate ? 0 : 1);
    EXPECT_EQ(firstSound(heard), 0u);
}

INSTANTIATE_TEST_SUITE_P(Pitches, PlayedLength,
                         ::testing::Values(LengthCase{4800, 48000, 1}, LengthCase{4800, 48000, 2},
                                           LengthCase{4800, 48000, 0.5f}, LengthCase{4800, 48000, 4},
                                           LengthCase{4410, 44100, 1}, LengthCase{2400, 24000, 2}));

struct HoldCase {
    const char* name;
    void (*hold)(AudioSource&);
    void (*release)(AudioSource&);
    friend std::ostream& operator<<(std::ostream& os, const HoldCase& c) { return os << c.name; }
};

class Hold : public MixerOutputTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(Hold, KeepsTheVoiceSilentWhereItWasAndResumesFromThere) {
    constexpr std::size_t kFrames = 48000;
    AudioSource& s = speaker(ramp(kFrames));
    s.play();
    const std::vector<float> before = left(steps(2));
    ASSERT_FLOAT_EQ(before.back(), rampValue(2 * kStepFrames - 1, kFrames));
    GetParam().hold(s);
    EXPECT_EQ(soundingFrames(left(steps(3))), 0u);
    GetParam().release(s);
    const std::vector<float> after = left(step());
    EXPECT_FLOAT_EQ(after[0], rampValue(2 * kStepFrames, kFrames)) << "the next frame of the clip";
}

INSTANTIATE_TEST_SUITE_P(Ways, Hold,
                         ::testing::Values(HoldCase{"PitchZero", [](AudioSource& s) { s.pitch = 0; },
                                                    [](AudioSource& s) { s.pitch = 1; }},
                                           HoldCase{"Pause", [](AudioSource& s) { s.pause(); },
                                                    [](AudioSource& s) { s.unPause(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerOutputTest, LoopingVoiceWrapsToTheStartOfItsClip) {
    constexpr std::size_t kFrames = 700;  // not a divisor of the step, so wraps fall mid-block
    AudioSource& s = speaker(ramp(kFrames));
    s.loop = true;
    s.play();
    const std::vector<float> heard = left(steps(5));
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < heard.size(); ++i) wrong += heard[i] != rampValue(i % kFrames, kFrames);
    EXPECT_EQ(wrong, 0u);
}

TEST_F(MixerOutputTest, StoppedVoiceFadesOutWithinTheRamp) {
    AudioSource& s = speaker(constant(48000));
    s.loop = true;
    s.play();
    step();
    s.stop();
    const std::vector<float> l = left(step());
    EXPECT_GT(l[0], 0.9f) << "no step at the cut";
    EXPECT_EQ(firstSound(std::vector<float>(l.begin() + Mixer::kRampFrames, l.end())), kNoSound);
}

// --- The queue and clip lifetime ----------------------------------------------------------------

TEST_F(MixerOutputTest, FullQueueCountsWhatItRefusesAndNeverBlocks) {
    // Each frame sends its clock; with no device taking them the queue fills and then refuses.
    constexpr std::size_t kFrames = Mixer::kQueueCapacity + 76;
    for (std::size_t i = 0; i < kFrames; ++i) engine.frame(kStepSeconds);
    EXPECT_EQ(output.droppedCommands(), kFrames - Mixer::kQueueCapacity);
}

TEST_F(MixerOutputTest, ChangeRefusedByAFullQueueArrivesOnceThereIsRoom) {
    for (std::size_t i = 0; i < Mixer::kQueueCapacity; ++i) engine.frame(kStepSeconds);
    speaker(constant(48000)).play();
    EXPECT_EQ(firstSound(left(step())), kNoSound) << "the start was refused";
    EXPECT_EQ(firstSound(left(step())), 0u) << "and sent again";
}

TEST_F(MixerOutputTest, ClipIsKeptAliveWhileTheMixerReadsItAndFreedAfter) {
    AudioSource& s = speaker(constant(48000));
    std::weak_ptr<const AudioClip> clip = s.clip();
    s.loop = true;
    s.play();
    step();
    s.setClip(nullptr);  // the game's last reference goes; the mixer is still fading it out
    ASSERT_FALSE(clip.expired());
    EXPECT_GT(left(step())[0], 0.9f) << "faded from the clip's samples";
    engine.frame(kStepSeconds);  // takes back the pin the fade handed back
    EXPECT_TRUE(clip.expired());
}

// The audio thread pulls while the game thread starts, cuts and replaces sounds and lets clips go:
// under the sanitizers this shows the threads share nothing but the queues, and that no clip is freed
// while the mixer reads it.
TEST_F(MixerOutputTest, AudioThreadMixesWhileTheGameChangesSounds) {
    listenerAt({0, 0, 0});
    AudioSource& gun = speaker(constant(4000), {2, 0, 5}, 1);
    AudioSource& steps = speaker(nullptr);
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<float> block(2 * 256);
        while (!done.load(std::memory_order_acquire)) output.mixInto(block);
    });
    for (int i = 0; i < 3000; ++i) {
        if (i % 3 == 0) gun.playScheduled(engine.audio().clock() + 0.02);
        if (i % 4 == 0) steps.playOneShot(constant(100 + static_cast<std::size_t>(i % 50), 0.5f));
        if (i % 17 == 0)
            gun.setClip(constant(2000 + static_cast<std::size_t>(i)));  // the old clip's last owner goes
        if (i % 29 == 0) gun.stop();
        gun.pitch = i % 13 == 0 ? 0.0f : 1.0f + static_cast<float>(i % 5) * 0.25f;
        engine.frame(kStepSeconds);
    }
    done.store(true, std::memory_order_release);
    audio.join();
    EXPECT_GT(output.framesMixed(), 0u);
}

}  // namespace
}  // namespace precinct::testing
