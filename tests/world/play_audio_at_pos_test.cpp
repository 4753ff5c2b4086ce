#include "world/play_audio_at_pos.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/engine_fixture.h"
#include "platform/scene.h"

namespace precinct::testing {
namespace {

constexpr std::size_t kCapacity = PlayAudioAtPos::kEmitterCapacity;

class PlayAudioAtPosTest : public EngineTest {
protected:
    AudioSource& play(const ClipRef& clip, glm::vec3 position = {}) {
        return PlayAudioAtPos::PlayClipAt(scene(), clip, position, 0.75f, 1.0f, 1.0f, 1.0f, 500.0f);
    }
    std::size_t sourceCount() {
        std::vector<AudioSource*> sources;
        scene().findAll(sources, true);
        return sources.size();
    }

    ClipRef longClip = AudioClip::make("explosion", 10.0f);
    ClipRef shortClip = AudioClip::make("click", 0.1f);
};

TEST_F(PlayAudioAtPosTest, PlaysTheClipAtThePointWithTheGivenSettings) {
    AudioSource& source =
        PlayAudioAtPos::PlayClipAt(scene(), longClip, {3.0f, 1.0f, -2.0f}, 0.6f, 0.0f, 0.9f, 2.0f, 50.0f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.clip(), longClip);
    EXPECT_EQ(source.object().transform.position(), glm::vec3(3.0f, 1.0f, -2.0f));
    EXPECT_FLOAT_EQ(source.volume, 0.6f);
    EXPECT_FLOAT_EQ(source.spatialBlend, 0.0f);
    EXPECT_FLOAT_EQ(source.pitch, 0.9f);
    EXPECT_FLOAT_EQ(source.minDistance, 2.0f);
    EXPECT_FLOAT_EQ(source.maxDistance, 50.0f);
}

TEST_F(PlayAudioAtPosTest, ManySoundsShareTheFixedSetOfEmitters) {
    for (int i = 0; i < 40; ++i) play(longClip);
    EXPECT_EQ(sourceCount(), kCapacity);
}

TEST_F(PlayAudioAtPosTest, WhenAllAreBusyTheOldestIsTakenOverAndCounted) {
    AudioSource& first = play(longClip);
    for (std::size_t i = 1; i < kCapacity; ++i) play(longClip);
    const std::uint64_t before = PlayAudioAtPos::takenOverCount();
    AudioSource& next = play(shortClip);
    EXPECT_EQ(&next, &first);
    EXPECT_EQ(next.clip(), shortClip);
    EXPECT_EQ(PlayAudioAtPos::takenOverCount(), before + 1);
}

TEST_F(PlayAudioAtPosTest, AFinishedEmitterIsReusedBeforeABusyOne) {
    for (std::size_t i = 1; i < kCapacity; ++i) play(longClip);
    AudioSource& shortOne = play(shortClip);
    frames(20);  // a third of a second: the short clip has ended
    const std::uint64_t before = PlayAudioAtPos::takenOverCount();
    EXPECT_EQ(&play(longClip), &shortOne);
    EXPECT_EQ(PlayAudioAtPos::takenOverCount(), before);
}

TEST_F(PlayAudioAtPosTest, ANewSceneGetsItsOwnEmitters) {
    play(longClip);
    engine.loadSceneNow(1);  // "Other"
    AudioSource& source = play(longClip);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(sourceCount(), kCapacity);
}

}  // namespace
}  // namespace precinct::testing
