// When a character's shots go off and what a player sees and hears of them: the rate, bursts and
// their end, where each shot is aimed, the shot sound, the muzzle flash and the tracer.
#include <algorithm>

#include <gtest/gtest.h>

#include "npc_attack_fixture.h"
#include "platform/audio/audio_engine.h"
#include "platform/render/particle_system.h"

namespace precinct::testing {
namespace {

// Each test builds a character through the fixture, sets the target on its switched-off AI, calls
// Fire and then steps the engine in frames of 1/60 s. Results come from the attack's own fields,
// the engine's log of sound events, and the audio voices, flash and particles. targetPlayer must
// come before Fire, and any change to the target fields after it, because it overwrites them. The
// parametrised suites take their rows from the constexpr tables, whose names label the tests.
constexpr glm::vec3 kGunmanFeet{0.0f, 0.0f, 10.0f};
constexpr glm::vec3 kTowardsPlayer{0.0f, 0.0f, -1.0f};

struct BurstCase {
    const char* name;
    int burstShots;
    int shots;
};
// A burst of 0 still lets off one shot, the same as a burst of 1.
constexpr BurstCase kBursts[] = {
    {"Zero", 0, 1},
    {"One", 1, 1},
    {"Three", 3, 3},
    {"Five", 5, 5},
};

class BurstTest : public NpcAttackTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BurstTest, AnAttackFiresItsBurstFireRateApart) {
    Npc gunman = character("Gunman", kGunmanFeet, kTowardsPlayer);
    gunman.attack->burstShots = GetParam().burstShots;
    // Five shots at up to 20 damage could take 100, so the player is given enough to outlive the
    // longest burst.
    hub().hitPoints = 1000.0f;
    targetPlayer(gunman);
    gunman.attack->Fire();
    run(1.0f);
    const std::vector<double> times = soundTimes("npcShot");
    ASSERT_EQ(static_cast<int>(times.size()), GetParam().shots);
    // Shots fall on frame boundaries, so a gap may overrun fireRate by up to one frame. At 0.097 s
    // the sixth frame is the first one late enough, giving gaps of about 0.1 s. Bursts of one shot
    // skip the loop.
    for (std::size_t i = 1; i < times.size(); ++i) {
        const double gap = times[i] - times[i - 1];
        EXPECT_GE(gap, gunman.attack->fireRate) << i;
        EXPECT_LT(gap, gunman.attack->fireRate + kFrame + 1e-6) << i;
    }
    // The finished burst leaves its counter back at zero, ready for the next Fire.
    EXPECT_TRUE(gunman.attack->doneShooting);
    EXPECT_EQ(gunman.attack->shotsFired, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BurstTest, ::testing::ValuesIn(kBursts),
                         [](const auto& info) { return std::string(info.param.name); });

// Two calls in one frame and a third 1/60 s later all fall inside 0.097 s, so one shot sounds.
// After 0.2 s more the next call fires again.
TEST_F(NpcAttackTest, FireWithinFireRateOfTheLastShotDoesNothing) {
    Npc gunman = character("Gunman", kGunmanFeet, kTowardsPlayer);
    targetPlayer(gunman);
    gunman.attack->Fire();
    gunman.attack->Fire();
    frame();
    gunman.attack->Fire();
    EXPECT_EQ(sounds("npcShot"), 1u);
    run(0.2f);
    gunman.attack->Fire();
    EXPECT_EQ(sounds("npcShot"), 2u);
}

struct LostTargetCase {
    const char* name;
    bool clearTarget;  // the target is dropped; otherwise the target character dies (its AI off)
};
constexpr LostTargetCase kLostTargets[] = {{"Dropped", true}, {"Died", false}};

class LostTargetTest : public NpcAttackTest, public ::testing::WithParamInterface<LostTargetCase> {};

TEST_P(LostTargetTest, ATargetLostMidBurstEndsTheBurst) {
    Npc gunman = character("Gunman", kGunmanFeet, kTowardsPlayer);
    Npc victim = character("Victim", kGunmanFeet - glm::vec3(0, 0, 6), -kTowardsPlayer, false, 1);
    // character leaves the AI off, which is how this test marks a dead target, so it must be on
    // before the burst starts.
    victim.ai->setEnabled(true);
    gunman.attack->burstShots = 3;
    targetCharacter(gunman, victim);
    gunman.attack->Fire();
    // Rounds to 7 frames, about 0.117 s: past the second shot at about 0.1 s and short of the
    // third at about 0.2 s.
    run(0.11f);
    ASSERT_EQ(sounds("npcShot"), 2u);
    if (GetParam().clearTarget) {
        gunman.ai->target = ObjectHandle();
    } else {
        victim.ai->setEnabled(false);
    }
    // Long enough for the third shot to have sounded if the burst had gone on.
    run(0.5f);
    EXPECT_EQ(sounds("npcShot"), 2u);
    EXPECT_TRUE(gunman.attack->doneShooting);
}

INSTANTIATE_TEST_SUITE_P(Ways, LostTargetTest, ::testing::ValuesIn(kLostTargets),
                         [](const auto& info) { return std::string(info.param.name); });

struct AimCase {
    const char* name;
    float distance;  // from the gunman's feet to the aim point, horizontally
    bool crouched;
    bool characterTarget;
    float lift;  // of targetEyeHeight above the last seen position, with no inaccuracy
};
// Only a standing player beyond reach is aimed at higher: with targetEyeHeight at 0.25 × 2.0 =
// 0.5, the aim point rises by 0.5. The last row stands at 1.5, inside the 2.5 reach, and gets no
// lift.
constexpr AimCase kAims[] = {
    {"StandingPlayer", 8.0f, false, false, 1.0f},
    {"CrouchedPlayer", 8.0f, true, false, 0.0f},
    {"Character", 8.0f, false, true, 0.0f},
    {"StandingPlayerWithinReach", 1.5f, false, false, 0.0f},
};

class AimTest : public NpcAttackTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(AimTest, TheAimPointIsTheLastSeenPositionLiftedForAStandingPlayer) {
    const AimCase& c = GetParam();
    Npc gunman = character("Gunman", {0, 0, c.distance}, kTowardsPlayer);
    gunman.attack->inaccuracy = 0.0f;
    targetPlayer(gunman);
    // Any AI here makes the target count as a character, so the gunman's own will do while the aim
    // point stays on the player.
    if (c.characterTarget) gunman.ai->TargetAIComponent = gunman.ai;
    // No frame runs before Fire, so the flag is still as set here when the aim is worked out.
    walker().crouched = c.crouched;
    gunman.attack->Fire();
    const glm::vec3 expected =
        gunman.ai->lastVisibleTargetPosition + glm::vec3(0, 1, 0) * gunman.ai->targetEyeHeight * c.lift;
    EXPECT_NEAR(glm::distance(gunman.attack->targetPos, expected), 0.0f, 1e-5f);
    // The ray leaves the character's eyes towards it.
    EXPECT_EQ(gunman.attack->rayOrigin, gunman.object().transform.position() + glm::vec3(0, kEyeHeight, 0));
    EXPECT_NEAR(glm::distance(gunman.attack->targetDir, glm::normalize(expected - gunman.attack->rayOrigin)),
                0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Targets, AimTest, ::testing::ValuesIn(kAims),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NpcAttackTest, BeyondReachEachAxisOfTheAimIsOffByUpToTheInaccuracy) {
    Npc gunman = character("Gunman", kGunmanFeet, kTowardsPlayer);
    hub().hitPoints = 10000.0f;
    targetPlayer(gunman);
    gunman.ai->TargetAIComponent = gunman.ai;  // no lift: the offset alone
    glm::vec3 largest{0.0f};
    for (int shot = 0; shot < 40; ++shot) {
        gunman.attack->Fire();
        const glm::vec3 offset = gunman.attack->targetPos - gunman.ai->lastVisibleTargetPosition;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(std::abs(offset[axis]), gunman.attack->inaccuracy + 1e-5f) << shot;
            largest[axis] = std::max(largest[axis], std::abs(offset[axis]));
        }
        // Seven frames, about 0.117 s, outlast fireRate, so each pass gets a new shot and not the
        // previous shot's targetPos.
        run(0.12f);
    }
    // The upper limit alone would also pass if the offset were always zero; this shows that all
    // three axes really spread over the 40 shots.
    for (int axis = 0; axis < 3; ++axis) EXPECT_GT(largest[axis], 0.25f) << axis;
}

TEST_F(NpcAttackTest, TheShotSoundsAtPointEightThroughTheCharactersSourceAtARandomPitch) {
    Npc gunman = character("Gunman", kGunmanFeet, kTowardsPlayer);
    gunman.source->volume = 0.5f;
    targetPlayer(gunman);
    gunman.attack->Fire();
    EXPECT_EQ(gunman.source->clip(), gunman.attack->firesnd);
    EXPECT_GE(gunman.source->pitch, gunman.attack->fireFxRandPitch);
    EXPECT_LE(gunman.source->pitch, 1.0f);
    const auto voices = engine.audio().voices();
    const auto voice = std::find_if(voices.begin(), voices.end(), [&](const Voice& v) {
        return v.state != VoiceState::Free && v.clip == gunman.attack->firesnd;
    });
    ASSERT_NE(voice, voices.end());
    EXPECT_EQ(voice->source.get(), gunman.source.get());
    // The scale makes up for the source's own volume: at 0.5 it has to be 1.6 to reach 0.8.
    EXPECT_FLOAT_EQ(voice->volumeScale * gunman.source->volume, 0.8f);
}

TEST_F(NpcAttackTest, ASilentSourceSkipsTheSoundButNotTheShot) {
    Npc gunman = character("Gunman", kGunmanFeet, kTowardsPlayer);
    // No scale can bring a volume of 0 up to 0.8, so the sound is left out while the damage still
    // lands.
    gunman.source->volume = 0.0f;
    gunman.attack->inaccuracy = 0.0f;
    targetPlayer(gunman);
    const float before = hub().hitPoints;
    gunman.attack->Fire();
    EXPECT_EQ(sounds("npcShot"), 0u);
    EXPECT_LT(hub().hitPoints, before);
}

TEST_F(NpcAttackTest, TheFlashShowsForAThirdOfFireRateAndATracerLeavesTheMuzzle) {
    Npc gunman = character("Gunman", kGunmanFeet, kTowardsPlayer);
    targetPlayer(gunman);
    // A frame with a target but no shot shows that the flash stays off until Fire.
    frame();
    EXPECT_FALSE(gunman.flash->enabled());
    gunman.attack->Fire();
    EXPECT_EQ(effects->npcTracerParticles->particleCount(), 1);
    EXPECT_EQ(effects->playerTracerParticles->particleCount(), 0);
    frame();  // 1/60 s after the shot: under 0.33 × 0.097 s
    EXPECT_TRUE(gunman.flash->enabled());
    frame();  // 2/60 s: past it
    EXPECT_FALSE(gunman.flash->enabled());
}

}  // namespace
}  // namespace precinct::testing
