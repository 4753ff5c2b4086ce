// What a player sees of a blast: the particles, the flash and the scorch on the ground, on the play
// scene's effect objects.
#include <gtest/gtest.h>

#include "../weapons/effects_fixture.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"

namespace precinct::testing {
namespace {

// Sets off blasts through the scene's effects object and checks what they leave visible. The
// helpers count particles over all the systems under the explosion object, and the scorch marks
// that are active. Time matters only for the flash, which the first test follows as it fades; the
// marks are a fixed set that successive blasts reuse in order.
class ExplosionEffectTest : public EffectsTest {
protected:
    int liveParticles() {
        std::vector<ParticleSystem*> systems;
        effects->explosion->getAllInChildren(systems, true);
        int n = 0;
        for (const ParticleSystem* s : systems) n += s->particleCount();
        return n;
    }
    int scorchesShown() {
        int n = 0;
        for (const ObjectHandle& m : effects->scorchMarks) n += m->activeSelf();
        return n;
    }
};

TEST_F(ExplosionEffectTest, ABlastBurstsFlashesAndScorchesTheGroundBelow) {
    const glm::vec3 at{3, 0.4f, 6};
    effects->ExplosionEffect(at);
    EXPECT_GT(liveParticles(), 0);
    Light& flash = *effects->explosionFlash;
    EXPECT_TRUE(flash.enabled());
    EXPECT_FLOAT_EQ(flash.intensity, effects->explosionFlashIntensity);
    EXPECT_LT(glm::distance(flash.transform().position(), at), 1e-4f);
    ASSERT_EQ(scorchesShown(), 1);
    const SceneObject& scorch = *effects->scorchMarks.front();
    EXPECT_NEAR(scorch.transform.position().y, 0.0f, 0.05f) << "on the floor, just above it";
    EXPECT_NEAR(scorch.transform.position().x, at.x, 1e-4f);

    // Halfway through, the flash must be below 0.6 of its full strength but still lit; the next
    // run brings the total to 1.1 flash times, past its end.
    run(effects->explosionFlashTime * 0.5f);
    EXPECT_LT(flash.intensity, effects->explosionFlashIntensity * 0.6f);
    EXPECT_GT(flash.intensity, 0.0f);
    run(effects->explosionFlashTime * 0.6f);
    EXPECT_FALSE(flash.enabled()) << "dark again";
}

TEST_F(ExplosionEffectTest, BlastsTakeTheScorchMarksInTurnAndNoneInTheAir) {
    const int count = static_cast<int>(effects->scorchMarks.size());
    ASSERT_GT(count, 1);
    effects->ExplosionEffect({0, 10, 6});
    EXPECT_EQ(scorchesShown(), 0) << "no ground within reach";
    // One blast more than there are marks, so the last, at x = count − 4, wraps round to the front
    // mark. Had the blast in the air used up a turn, the front mark would end at count − 5
    // instead.
    for (int i = 0; i < count + 1; ++i) effects->ExplosionEffect({static_cast<float>(i) - 4.0f, 0.4f, 6});
    EXPECT_EQ(scorchesShown(), count);
    EXPECT_NEAR(effects->scorchMarks.front()->transform.position().x, static_cast<float>(count) - 4.0f, 1e-4f)
        << "the oldest moved to the newest blast";
}

}  // namespace
}  // namespace precinct::testing
