/*
 * Shoots a bullet mark onto a stone wall, then steps frames and reads the mark's alpha and active
 * flag to follow its life: full strength for markDuration seconds, a fade of about one second, and
 * a return to the pool at twice markDuration. `place` fills the pointers and the placement time
 * that the other helpers read, so each time a test names counts from the latest placement.
 */
#include "weapons/fade_out_decals.h"

#include <gtest/gtest.h>

#include "effects_fixture.h"
#include "platform/render/mesh_renderer.h"

namespace precinct::testing {
namespace {

// A bullet mark placed on a stone wall by a player's shot, with its renderer and fade.
class FadeOutDecalsTest : public EffectsTest {
protected:
    FadeOutDecalsTest() {
        wall = &surface("Stone", 0, "Wall");
        place();
    }
    void place() {
        // The fade and renderer sit on the root's first child, while the pool hands out and takes
        // back the root, so `alpha` and `inUse` look at different objects.
        effects->BulletMarks(shoot(), false);
        root = &lastDecal(kStoneMarkPoolIndex);
        fade = root->child(0)->get<FadeOutDecals>();
        renderer = root->child(0)->get<MeshRenderer>();
        placedAt = engine.time().now();
    }
    float alpha() const { return renderer->material().color.w; }
    bool inUse() const { return root->activeSelf(); }
    // Runs frames until `seconds` of game time have passed since the mark was placed.
    void runTo(double seconds) {
        while (engine.time().now() - placedAt < seconds - 1e-6) frame();
    }

    SceneObject* wall = nullptr;
    SceneObject* root = nullptr;
    FadeOutDecals* fade = nullptr;
    MeshRenderer* renderer = nullptr;
    double placedAt = 0;
};

TEST_F(FadeOutDecalsTest, CreationCachesTheRendererAndThePooledRoot) {
    EXPECT_EQ(fade->RendererComponent.get(), renderer);
    EXPECT_EQ(fade->parentObj.get(), root);
    EXPECT_EQ(fade->parentObjTransform.get(), root);
    EXPECT_EQ(fade->myTransform.get(), &fade->object());
}

TEST_F(FadeOutDecalsTest, AMarkStaysAtFullStrengthForMarkDurationSeconds) {
    EXPECT_EQ(fade->markDuration, 10);
    // startTime is the moment the fade begins, ten seconds after placement, not the placement
    // itself.
    EXPECT_FLOAT_EQ(fade->startTime, static_cast<float>(placedAt) + 10.0f);
    runTo(9.9);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    EXPECT_TRUE(inUse());
}

TEST_F(FadeOutDecalsTest, ThenItsAlphaFallsByTheFrameTimeAndIsGoneWithinASecond) {
    runTo(10.0);
    const float before = alpha();
    frame();
    EXPECT_NEAR(alpha(), before - kFrame, 1e-4f);
    runTo(10.5);
    // Half a second into a fade of one alpha unit per second; the tolerance is two frames' worth
    // of fading.
    EXPECT_NEAR(alpha(), 0.5f, 2 * kFrame);
    runTo(11.1);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    EXPECT_TRUE(inUse()) << "faded but not yet returned";
    EXPECT_EQ(root->parent(), wall);
}

TEST_F(FadeOutDecalsTest, TwiceMarkDurationAfterPlacementItGoesBackToThePool) {
    runTo(19.9);
    EXPECT_TRUE(inUse());
    runTo(20.1);
    EXPECT_FALSE(inUse());
    EXPECT_EQ(root->parent(), &pool->object());
    EXPECT_EQ(decalsInUse(), 0);
}

TEST_F(FadeOutDecalsTest, AShorterMarkDurationFadesAndReturnsSooner) {
    fade->markDuration = 3;
    // Run again so the fade's start is worked out from the new duration: fading from 3 s, back in
    // the pool at 6 s.
    fade->InitializeDecal();
    runTo(2.9);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    runTo(3.5);
    EXPECT_NEAR(alpha(), 0.5f, 2 * kFrame);
    runTo(5.9);
    EXPECT_TRUE(inUse());
    runTo(6.1);
    EXPECT_FALSE(inUse());
}

TEST_F(FadeOutDecalsTest, AMarkPlacedAgainIsAtFullStrengthAndItsClockRestarts) {
    // Every copy of the kind in turn, so the ring hands this one out again while it is fading.
    runTo(10.5);
    ASSERT_LT(alpha(), 1.0f);
    FadeOutDecals* first = fade;
    // With three copies in the ring, the third placement comes back to the first copy. Each call
    // also moves placedAt forward.
    for (int i = 0; i < kDecalCopies; ++i) place();
    ASSERT_EQ(fade, first);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    runTo(9.9);  // 20.4 s after the first placement, which would have returned it
    EXPECT_TRUE(inUse());
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    runTo(20.1);
    EXPECT_FALSE(inUse());
}

TEST_F(FadeOutDecalsTest, PausedTimeHoldsTheFade) {
    runTo(10.5);
    const float held = alpha();
    engine.time().setTimeScale(0.0f);
    // Ten seconds of frames from 10.5 s would pass the return at 20 s if the pause were ignored.
    for (int i = 0; i < 600; ++i) frame();
    EXPECT_FLOAT_EQ(alpha(), held);
    EXPECT_TRUE(inUse());
    engine.time().setTimeScale(1.0f);
}

TEST_F(FadeOutDecalsTest, TheMarksColourIsKeptAndOnlyItsAlphaFades) {
    // The low alpha of 0.2 shows that InitializeDecal sets it back to 1 and leaves the colour
    // alone.
    renderer->material().color = {0.8f, 0.6f, 0.4f, 0.2f};
    fade->InitializeDecal();
    EXPECT_EQ(renderer->material().color, glm::vec4(0.8f, 0.6f, 0.4f, 1.0f));
    runTo(10.5);
    EXPECT_EQ(glm::vec3(renderer->material().color), glm::vec3(0.8f, 0.6f, 0.4f));
}

}  // namespace
}  // namespace precinct::testing
