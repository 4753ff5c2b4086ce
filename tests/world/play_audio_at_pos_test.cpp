#include "world/play_audio_at_pos.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/engine_fixture.h"
#include "platform/scene.h"
#include "scenes/play/object_pool.h"
#include "world/qor_object_pool.h"
#include "world/temp_audio_timer.h"

namespace precinct::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The play scene's pool with a test's number of sound emitters, started by one frame.
class PlayAudioAtPosTest : public EngineTest {
protected:
    explicit PlayAudioAtPosTest(int emitters = kSoundEmitterCount) {
        scene().beginBuild();
        pool = &buildObjectPool(scene());
        pool->objRegistry[0].poolSize = emitters;
        scene().endBuild();
        frames(1);
    }
    AudioSource* play(const ClipRef& clip, glm::vec3 position = {}) {
        return PlayAudioAtPos::PlayClipAt(clip, position, 0.75f, 1.0f, 1.0f, 1.0f, 500.0f);
    }
    std::size_t sourceCount() {
        std::vector<AudioSource*> sources;
        scene().findAll(sources, true);
        return sources.size();
    }
    void run(float seconds) { frames(static_cast<int>(seconds / kFrame + 0.5f)); }
    static bool inUse(const AudioSource* source) { return source->object().activeInHierarchy(); }

    QorObjectPool* pool = nullptr;
    ClipRef longClip = AudioClip::make("explosion", 10.0f);
    ClipRef twoSeconds = AudioClip::make("siren", 2.0f);
    ClipRef shortClip = AudioClip::make("click", 0.1f);
};

class ThreeEmitters : public PlayAudioAtPosTest {
protected:
    ThreeEmitters() : PlayAudioAtPosTest(3) {}
};

class OneEmitter : public PlayAudioAtPosTest {
protected:
    OneEmitter() : PlayAudioAtPosTest(1) {}
};

TEST_F(PlayAudioAtPosTest, PlaysTheClipAtThePointWithTheGivenSettings) {
    AudioSource* source =
        PlayAudioAtPos::PlayClipAt(longClip, {3.0f, 1.0f, -2.0f}, 0.6f, 0.0f, 0.9f, 2.0f, 50.0f);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip(), longClip);
    EXPECT_EQ(source->object().transform.position(), glm::vec3(3.0f, 1.0f, -2.0f));
    EXPECT_EQ(source->object().parent(), &pool->object());
    EXPECT_FLOAT_EQ(source->volume, 0.6f);
    EXPECT_FLOAT_EQ(source->spatialBlend, 0.0f);
    EXPECT_FLOAT_EQ(source->pitch, 0.9f);
    EXPECT_FLOAT_EQ(source->minDistance, 2.0f);
    EXPECT_FLOAT_EQ(source->maxDistance, 50.0f);
    EXPECT_EQ(engine.events().count("sound", "explosion"), 1u);
}

TEST_F(PlayAudioAtPosTest, ManySoundsShareThePoolsEmitters) {
    // The emitters, and each thrown grenade's own blast sound.
    const std::size_t made = static_cast<std::size_t>(kSoundEmitterCount + kGrenadeCount);
    EXPECT_EQ(sourceCount(), made);
    for (int i = 0; i < 3 * kSoundEmitterCount; ++i) play(longClip);
    EXPECT_EQ(sourceCount(), made);
}

TEST_F(ThreeEmitters, WhenAllAreBusyTheOldestIsTakenOverAndCounted) {
    AudioSource* first = play(longClip);
    play(longClip);
    play(longClip);
    const std::uint64_t before = pool->stats.takenOver;
    AudioSource* next = play(shortClip);
    EXPECT_EQ(next, first);
    EXPECT_EQ(next->clip(), shortClip);
    EXPECT_EQ(pool->stats.takenOver, before + 1);
}

// The ring does not look for a free emitter: it hands them out strictly in turn.
TEST_F(ThreeEmitters, AFinishedEmitterWaitsForItsTurn) {
    AudioSource* first = play(shortClip);
    AudioSource* second = play(longClip);
    run(0.5f);  // the short clip has ended and its emitter is off
    EXPECT_FALSE(inUse(first));
    AudioSource* third = play(longClip);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_EQ(play(longClip), first);
}

TEST_F(PlayAudioAtPosTest, ATwoSecondSoundKeepsItsEmitterForTwoSecondsThenFreesIt) {
    AudioSource* source = play(twoSeconds);
    run(1.9f);
    EXPECT_TRUE(inUse(source));
    EXPECT_TRUE(source->isPlaying());
    run(0.2f);
    EXPECT_FALSE(inUse(source));
    EXPECT_EQ(source->object().parent(), &pool->object());
}

TEST_F(PlayAudioAtPosTest, PausedTimeHoldsTheEmitter) {
    AudioSource* source = play(twoSeconds);
    engine.time().setTimeScale(0.0f);
    run(3.0f);
    EXPECT_TRUE(inUse(source));
    engine.time().setTimeScale(1.0f);
    run(2.1f);
    EXPECT_FALSE(inUse(source));
}

// Taken over mid-sound, the emitter plays the new sound to its end: the old sound's timer is replaced,
// not left to switch the emitter off when the old sound would have ended.
TEST_F(OneEmitter, ANewSoundOnABusyEmitterPlaysItsFullLength) {
    AudioSource* first = play(twoSeconds);
    run(1.0f);
    AudioSource* second = play(twoSeconds);
    ASSERT_EQ(second, first);
    run(1.5f);  // past the first sound's end
    EXPECT_TRUE(inUse(second));
    EXPECT_TRUE(second->isPlaying());
    run(0.6f);  // past the second's
    EXPECT_FALSE(inUse(second));
}

struct SilentCase {
    const char* name;
    ClipRef clip;
};

class PlayAudioAtPosSilentTest : public PlayAudioAtPosTest,
                                 public ::testing::WithParamInterface<SilentCase> {};

TEST_P(PlayAudioAtPosSilentTest, AClipOfNoLengthFreesTheEmitterAtTheNextFrame) {
    AudioSource* source = play(GetParam().clip);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(inUse(source));
    frames(1);
    EXPECT_FALSE(inUse(source));
}

INSTANTIATE_TEST_SUITE_P(Clips, PlayAudioAtPosSilentTest,
                         ::testing::Values(SilentCase{"NoClip", nullptr},
                                           SilentCase{"ZeroLength", AudioClip::make("blank", 0.0f)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayAudioAtPosTest, TheTimerDeactivatesItsEmitterWhenStartedDirectly) {
    AudioSource* source = play(shortClip);
    TempAudioTimer* timer = source->object().get<TempAudioTimer>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->obj.get(), &source->object());
    EXPECT_EQ(timer->aSource.get(), source);
    run(0.2f);
    EXPECT_FALSE(inUse(source));
}

// The menu scene has no pool: sounds asked for there play nowhere, and the log says so once.
TEST_F(PlayAudioAtPosTest, WithoutAPoolNothingPlaysAndTheLogSaysSoOnce) {
    play(shortClip);         // a pool was seen
    engine.loadSceneNow(1);  // "Other", with no pool
    const std::size_t logs = engine.events().count("log");
    EXPECT_EQ(play(longClip), nullptr);
    EXPECT_EQ(play(longClip), nullptr);
    frames(1);
    EXPECT_EQ(engine.events().count("log"), logs + 1);
    EXPECT_EQ(engine.events().count("sound", "explosion"), 0u);
    EXPECT_EQ(sourceCount(), 0u);
}

}  // namespace
}  // namespace precinct::testing
