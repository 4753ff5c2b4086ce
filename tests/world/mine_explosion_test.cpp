#include "world/mine_explosion.h"

#include <string>

#include <gtest/gtest.h>

#include "explosives_fixture.h"

namespace precinct::testing {
namespace {

constexpr glm::vec3 kMineAt{-4.0f, 0.05f, 7.0f};

// A gauge's distance from the mine as a share of the blast's reach (1.5 × the trigger radius):
// everywhere inside, the full damage; outside, nothing.
struct ReachCase {
    const char* name;
    float share;
    bool reached;
};

const ReachCase kReach[] = {
    {"Close", 0.25f, true},
    {"Halfway", 0.5f, true},
    {"NearTheEdge", 0.9f, true},
    {"Outside", 1.2f, false},
};

class MineReachTest : public ExplosivesTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(MineReachTest, EveryVictimInReachTakesTheFullDamage) {
    const ReachCase& c = GetParam();
    MineExplosion& m = mine(kMineAt);
    frame();
    ASSERT_FLOAT_EQ(m.radius, 1.0f) << "read from the trigger volume";
    const glm::vec3 mineAt = m.transform().position();
    ExplosiveObject& victim =
        gauge(mineAt + glm::vec3(c.share * MineExplosion::kBlastReach * m.radius, 0.15f, 0.0f));
    m.ApplyDamage(DamageInfo{});
    run(m.damageDelay + 0.1f);
    EXPECT_NEAR(taken(victim), c.reached ? m.explosionDamage : 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Blast, MineReachTest, ::testing::ValuesIn(kReach),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExplosivesTest, AMineSettlesOnTheGroundBelowIt) {
    MineExplosion& m = mine({-4.0f, 0.6f, 7.0f});
    frame();
    EXPECT_NEAR(m.transform().position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(m.transform().up(), glm::vec3(0, 1, 0)), 1.0f, 1e-4f);
}

TEST_F(ExplosivesTest, AShotMineShowsItsBlastAtOnceAndHurtsAfterTheDelay) {
    MineExplosion& m = mine(kMineAt);
    frame();
    ExplosiveObject& victim = gauge(m.transform().position() + glm::vec3(1.0f, 0.15f, 0.0f));
    const double shot = now();
    m.ApplyDamage(DamageInfo{});
    EXPECT_EQ(played("mine.blast"), 1u);
    frame();
    EXPECT_EQ(played("mine.beep"), 0u);
    EXPECT_FLOAT_EQ(taken(victim), 0.0f);
    runTo(shot, m.damageDelay + 0.05);
    EXPECT_FLOAT_EQ(taken(victim), m.explosionDamage);
    m.ApplyDamage(DamageInfo{});
    run(0.5f);
    EXPECT_EQ(played("mine.blast"), 1u) << "a second hit does nothing";
}

// Mended: a mine set off by being stepped on was left in the scene for good, hidden and without
// collision. It goes away after its sound, as a shot mine does.
TEST_F(ExplosivesTest, AMineSteppedOnBeepsBlowsAfterTheDelayAndIsRemovedAfterItsSound) {
    MineExplosion& m = mine(kMineAt);
    const ObjectHandle held = m.object();
    frame();
    ExplosiveObject& victim = gauge(m.transform().position() + glm::vec3(-1.0f, 0.15f, 0.0f));
    SceneObject& rock = dynamicSphere(m.transform().position() + glm::vec3(0.6f, 0.4f, 0.0f), 0.1f, "Rock");
    double stepped = 0.0;
    for (int i = 0; i < 60 && !m.triggered; ++i) {
        frame();
        stepped = now();
    }
    ASSERT_TRUE(m.triggered) << "the rock fell into the volume";
    EXPECT_TRUE(m.detonated);
    EXPECT_EQ(played("mine.beep"), 1u);
    EXPECT_EQ(played("mine.blast"), 0u);
    runTo(stepped, m.damageDelay + 0.05);
    EXPECT_EQ(played("mine.blast"), 1u);
    EXPECT_FLOAT_EQ(taken(victim), m.explosionDamage);
    EXPECT_GT(glm::length(rock.get<RigidBody>()->velocity()), 1.0f) << "thrown by the blast";
    EXPECT_FALSE(m.object().get<MeshRenderer>()->enabled());

    // The sound at the lowest drawn pitch, and one look at it.
    runTo(stepped, m.damageDelay + kBlastSoundLength / 0.75 + MineExplosion::kDestroyCheckInterval + 0.1);
    EXPECT_FALSE(held);
}

TEST_F(ExplosivesTest, AMineThatLosesItsSpawnRollIsGoneAtStart) {
    MineExplosion& kept = mine(kMineAt);
    const ObjectHandle keptHandle = kept.object();
    MineExplosion& lost = mine(kMineAt + glm::vec3(3, 0, 0));
    const ObjectHandle lostHandle = lost.object();
    lost.randomSpawnChance = -1.0f;  // clamped to 0: it never stays
    frame();
    frame();
    EXPECT_TRUE(keptHandle);
    EXPECT_FALSE(lostHandle);
}

}  // namespace
}  // namespace precinct::testing
