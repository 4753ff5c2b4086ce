// The object pool of the real play scene: its sound emitters, the player's body it keeps copies off,
// and the menu scene, which has no pool.
#include <cmath>

#include <gtest/gtest.h>

#include "flow/level/play_scene_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/capsule_collider.h"
#include "platform/scene.h"
#include "scenes/play/object_pool.h"
#include "world/play_audio_at_pos.h"
#include "world/qor_object_pool.h"

namespace precinct::testing {
namespace {

class PoolInPlaySceneTest : public PlaySceneTest {
protected:
    int emittersInUse() {
        int n = 0;
        for (const ObjectHandle& e : QorObjectPool::instance->objRegistry[0].pooledObjs)
            if (e->activeSelf()) ++n;
        return n;
    }
};

TEST_F(PoolInPlaySceneTest, ThePoolHoldsTheSoundEmittersAndKnowsThePlayersBody) {
    startMissionAndDismissInstructions(1);
    QorObjectPool* pool = QorObjectPool::instance.get();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->objRegistry[0].pooledObjs.size(), static_cast<std::size_t>(kSoundEmitterCount));
    EXPECT_EQ(pool->FPSWalkerCapsule.get(), object("Player").get<CapsuleCollider>());
}

TEST_F(PoolInPlaySceneTest, TheWalkersJumpSoundPlaysOnAnEmitterThatGoesBackAfterIt) {
    startMissionAndDismissInstructions(1);
    frames(60);
    const int before = emittersInUse();
    engine.controls().setButton("Jump", true);
    frames(2);
    engine.controls().setButton("Jump", false);
    EXPECT_GE(engine.events().count("sound", "jumpfx"), 1u);
    EXPECT_GT(emittersInUse(), before);
    frames(5 * 60);  // the jump, the landing and both sounds are over
    EXPECT_EQ(emittersInUse(), 0);
}

TEST_F(PoolInPlaySceneTest, TheMenuSceneHasNoPoolAndItsSoundsPlayNowhere) {
    startMissionAndDismissInstructions(1);
    engine.loadSceneNow(engine.sceneIndex(kMenuSceneName));
    EXPECT_FALSE(QorObjectPool::instance);
    EXPECT_EQ(PlayAudioAtPos::PlayClipAt(AudioClip::make("click", 0.1f), {}, 1, 0, 1, 1, 500), nullptr);
}

}  // namespace
}  // namespace precinct::testing
