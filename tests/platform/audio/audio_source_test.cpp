/*
 * Follows one source through play, pause, stop, clip changes, scheduling and activation. The
 * fixture gives each test an idle source with a 1 s clip, and the test moves time on in frames of
 * 1/8 s. Results are read in three places: the source's state and position, the engine's count of
 * active voices, and the "sound" events, which count starts and so tell a resume from a restart.
 */
#include <gtest/gtest.h>

#include "../engine_fixture.h"
#include "platform/audio/audio_source.h"

namespace precinct::testing {
namespace {

// Frames of 1/8 s keep every position exact, so "ends after n frames" needs no tolerance.
constexpr float kFrame = 0.125f;

class AudioSourceTest : public EngineTest {
protected:
    // The source belongs to the scene and the fixture keeps only a reference. The body runs after
    // the members below are initialized, so clip is ready to be set here.
    AudioSourceTest() : source(scene().create("Speaker").add<AudioSource>()) {
        source.playOnEnable = false;
        source.setClip(clip);
    }
    void steps(int n) { frames(n, kFrame); }
    std::size_t soundEvents(std::string_view clipName) { return engine.events().count("sound", clipName); }

    ClipRef clip = AudioClip::make("siren", 1.0f);
    ClipRef shot = AudioClip::make("shot", 0.5f);
    AudioSource& source;
};

struct LengthCase {
    const char* name;
    float pitch;
    int framesToEnd;  // clip length 1 s / pitch / kFrame
};

const LengthCase kLengthCases[] = {
    {"NormalPitch", 1.0f, 8},
    {"DoublePitchHalvesIt", 2.0f, 4},
    {"HalfPitchDoublesIt", 0.5f, 16},
};

class SoundLengthTest : public AudioSourceTest, public ::testing::WithParamInterface<LengthCase> {};

// Checks both sides of the end: still playing one frame before it, finished on it. At half pitch,
// 15 frames reach 0.9375 s of the 1 s clip and the 16th completes it.
TEST_P(SoundLengthTest, SoundEndsAfterItsLengthOverPitch) {
    source.pitch = GetParam().pitch;
    source.play();
    steps(GetParam().framesToEnd - 1);
    EXPECT_TRUE(source.isPlaying());
    steps(1);
    EXPECT_FALSE(source.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Pitches, SoundLengthTest, ::testing::ValuesIn(kLengthCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, PitchZeroFreezesTheSoundWhereItIs) {
    source.play();
    steps(2);
    source.pitch = 0;
    // At pitch 1 these 12.5 s would end the clip many times over. The sound holds at 0.25 s and
    // still counts as playing, unlike a paused one, so the last 0.75 s take six more frames.
    steps(100);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_DOUBLE_EQ(source.time(), 2 * kFrame);
    source.pitch = 1;
    steps(6);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, LoopingSoundNeverEndsAndWrapsItsPosition) {
    source.loop = true;
    source.play();
    // 83 frames are 10.375 s: ten full rounds of the clip, then 0.375 s into the next.
    steps(8 * 10 + 3);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_DOUBLE_EQ(source.time(), 3 * kFrame);
}

TEST_F(AudioSourceTest, PlayRestartsTheClipFromItsBeginning) {
    source.play();
    steps(4);
    // The second play takes the place of the first instead of sounding beside it. Both starts are
    // logged as events, yet no voice is left once the restarted clip has run its eight frames.
    source.play();
    EXPECT_DOUBLE_EQ(source.time(), 0.0);
    steps(7);
    EXPECT_TRUE(source.isPlaying()) << "the first play would have ended by now";
    steps(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(soundEvents("siren"), 2u);
    EXPECT_EQ(engine.audio().activeVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheMainVoice) {
    source.play();
    source.playOneShot(shot);
    steps(2);
    // A shot lasts four frames. The first ends at frame 4 and this one at frame 6, so after four
    // frames only the main voice and this shot remain.
    source.playOneShot(shot);
    EXPECT_EQ(engine.audio().activeVoiceCount(), 3u);
    steps(2);  // the first one-shot (0.5 s) has ended
    EXPECT_EQ(engine.audio().activeVoiceCount(), 2u);
    EXPECT_EQ(soundEvents("shot"), 2u);
}

TEST_F(AudioSourceTest, StopCutsTheMainVoiceAndEveryOneShot) {
    source.play();
    source.playOneShot(shot);
    source.playOneShot(shot);
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(engine.audio().activeVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, ClipChangeCutsTheMainVoiceButNotOneShots) {
    source.play();
    source.playOneShot(shot);
    // The new clip is not started by being set; the one voice left is the one-shot.
    source.setClip(AudioClip::make("other", 1.0f));
    EXPECT_EQ(engine.audio().activeVoiceCount(), 1u);
    EXPECT_TRUE(source.isPlaying()) << "the one-shot still sounds";
    EXPECT_DOUBLE_EQ(source.time(), 0.0) << "no main voice";
}

TEST_F(AudioSourceTest, ClearingTheClipCutsTheMainVoice) {
    source.play();
    source.setClip(nullptr);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, SettingTheSameClipAgainKeepsItPlaying) {
    source.play();
    steps(2);
    // Setting a different clip would cut the main voice; the same one leaves both the voice and
    // its position alone.
    source.setClip(clip);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_DOUBLE_EQ(source.time(), 2 * kFrame);
}

TEST_F(AudioSourceTest, ScheduledPlayStartsWhenTheAudioClockReachesItsTime) {
    steps(3);
    // The start lies 1.5 frames ahead. The first step ends half a frame before it, and the second
    // plays the remaining half frame, 0.0625 s.
    const double startAt = engine.audio().clock() + kFrame + kFrame / 2;  // inside the second frame
    source.playScheduled(startAt);
    steps(1);
    EXPECT_EQ(soundEvents("siren"), 0u);
    EXPECT_TRUE(source.isPlaying()) << "a pending sound counts as playing";
    EXPECT_DOUBLE_EQ(source.time(), 0.0);
    steps(1);
    EXPECT_EQ(soundEvents("siren"), 1u);
    EXPECT_DOUBLE_EQ(source.time(), kFrame / 2) << "only the part of the frame after its start was heard";
}

TEST_F(AudioSourceTest, SchedulingAgainReplacesThePendingSound) {
    const double now = engine.audio().clock();
    source.playScheduled(now + 1.0);
    source.playScheduled(now + kFrame);
    // Two seconds reach past both start times, so a first schedule that was still alive would add
    // a second event.
    steps(16);
    EXPECT_EQ(soundEvents("siren"), 1u);
}

TEST_F(AudioSourceTest, ScheduledTimeAlreadyPassedStartsAtTheNextAdvance) {
    steps(4);
    // The clock is already at 0.5 s. The sound starts from its beginning and plays the whole next
    // frame; the missed half second is not skipped over.
    source.playScheduled(0.0);
    steps(1);
    EXPECT_EQ(soundEvents("siren"), 1u);
    EXPECT_DOUBLE_EQ(source.time(), kFrame);
}

// How a paused source is resumed: both keep the position it stopped at.
struct ResumeCase {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*resume)(AudioSource&);
};

const ResumeCase kResumeCases[] = {
    {"UnPause", [](AudioSource& s) { s.unPause(); }},
    {"PlayAfterPause", [](AudioSource& s) { s.play(); }},
};

class ResumeTest : public AudioSourceTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeTest, PausedSoundHoldsItsPositionAndResumesFromIt) {
    source.play();
    steps(2);
    source.pause();
    // Paused frames don't count towards the length: 2 before the pause and 6 after it make up the
    // clip's 8. Here play() continues the paused voice, where on a playing source it would restart
    // the clip.
    steps(10);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_DOUBLE_EQ(source.time(), 2 * kFrame);
    GetParam().resume(source);
    EXPECT_TRUE(source.isPlaying());
    steps(5);
    EXPECT_TRUE(source.isPlaying());
    steps(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(soundEvents("siren"), 1u) << "resuming is not a new start";
}

INSTANTIATE_TEST_SUITE_P(Ways, ResumeTest, ::testing::ValuesIn(kResumeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsItsSounds) {
    // Looping keeps the main voice from ending by itself, so only the deactivation can silence it.
    source.loop = true;
    source.play();
    source.playOneShot(shot);
    source.object().setActive(false);
    EXPECT_EQ(engine.audio().activeVoiceCount(), 0u);
    source.object().setActive(true);
    EXPECT_FALSE(source.isPlaying()) << "without playOnEnable nothing starts again";
}

TEST_F(AudioSourceTest, PlayOnEnableSoundsAtEveryActivation) {
    // Clip and loop are set before endBuild(), so the activation that comes with it finds them in
    // place. playOnEnable keeps its default here. One event comes from the build and one from the
    // reactivation.
    scene().beginBuild();
    auto& looped = scene().create("Typing").add<AudioSource>();
    looped.setClip(AudioClip::make("typing", 1.0f));
    looped.loop = true;
    scene().endBuild();
    EXPECT_TRUE(looped.isPlaying());
    looped.object().setActive(false);
    looped.object().setActive(true);
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_EQ(soundEvents("typing"), 2u);
}

// Calls on an inactive source are dropped, not kept for later: they take no voice and log no
// event.
TEST_F(AudioSourceTest, InactiveSourcePlaysNothing) {
    source.object().setActive(false);
    source.play();
    source.playOneShot(shot);
    EXPECT_EQ(engine.audio().activeVoiceCount(), 0u);
    EXPECT_EQ(soundEvents({}), 0u);
}

TEST_F(AudioSourceTest, EverySoundStartIsAnEventNamedAfterItsClip) {
    source.play();
    source.playOneShot(shot, 2.0f);
    const auto& events = engine.events().events();
    // Must be an ASSERT, as back() on an empty list is undefined.
    ASSERT_EQ(engine.events().count("sound"), 2u);
    const Event& last = events.back();
    EXPECT_EQ(last.name, "shot");
    EXPECT_EQ(last.detail, "Speaker");
}

TEST_F(AudioSourceTest, DestroyedSourceLeavesNoVoiceBehind) {
    source.loop = true;
    source.play();
    // From here on only the engine is asked, since source refers to a component of the destroyed
    // object.
    scene().destroy(source.object());
    steps(1);
    EXPECT_EQ(engine.audio().activeVoiceCount(), 0u);
}

}  // namespace
}  // namespace precinct::testing
