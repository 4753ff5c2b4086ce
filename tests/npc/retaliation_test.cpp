// What a hit does to a living character besides its hit points: whom it turns on, the backstab,
// the death calls and the slow motion of a chosen kill.
#include <string>

#include <gtest/gtest.h>

#include "common/angles.h"
#include "npc_fixture.h"

namespace precinct::testing {
namespace {

// Nobody leaves the hit without an attacker object. SameFaction uses the same second character as
// Rival but gives it the faction of the one that is hit.
enum class Attacker { Player, Rival, SameFaction, Nobody };

struct RetaliationCase {
    const char* name;
    Attacker attacker;
    bool explosion = false;
    bool ignoreFriendlyFire = false;
    bool huntPlayer = false;
    // The defaults describe a plain hit that provokes a response. A row that changes one of the
    // other flags therefore also has to spell out this one as false.
    bool turns = true;  // the second hit, taken below 65 % of full health, turns it
};

const RetaliationCase kRetaliations[] = {
    {"OnThePlayer", Attacker::Player},
    {"OnARival", Attacker::Rival},
    {"NotOnItsOwnFaction", Attacker::SameFaction, false, false, false, false},
    {"NotOnAnExplosion", Attacker::Player, true, false, false, false},
    {"NotWhenIgnoringFriendlyFire", Attacker::Player, false, true, false, false},
    {"NotAHunter", Attacker::Player, false, false, true, false},
    {"NotWithoutAnAttacker", Attacker::Nobody, false, false, false, false},
};

class RetaliationTest : public NpcTest, public ::testing::WithParamInterface<RetaliationCase> {};

// The share of health is judged before the damage of the same hit is taken off. The first hit of
// 40 finds 100 % and leaves 60; the second, of 5, finds 60 %, which is below the limit, and so
// that one provokes the character.
TEST_P(RetaliationTest, TheHitAfterHealthFallsBelowTwoThirdsTurnsIt) {
    const RetaliationCase& c = GetParam();
    Npc npc = character(5.0f);
    npc.ai->ignoreFriendlyFire = c.ignoreFriendlyFire;
    npc.ai->huntPlayer = c.huntPlayer;
    SceneObject& rival = scene().create("Rival");
    AI& rivalAi = rival.add<AI>();
    rivalAi.factionNum = c.attacker == Attacker::SameFaction ? npc.ai->factionNum : 1;
    // A value unlike the player's lets the later check tell that the eye height was copied from
    // this character.
    rivalAi.eyeHeight = 0.7f;

    DamageInfo hit = hitOf(40.0f, c.attacker == Attacker::Player, c.explosion);
    if (c.attacker == Attacker::Player) hit.attacker = rifle->object();
    if (c.attacker == Attacker::Rival || c.attacker == Attacker::SameFaction) hit.attacker = rival;
    hitLimb(npc, Limb::Chest, hit);
    EXPECT_FALSE(npc.ai->damaged) << "the share before the first hit was full";
    hit.damage = 5.0f;
    hitLimb(npc, Limb::Chest, hit);
    EXPECT_FLOAT_EQ(npc.health->hitPoints, 55.0f) << "the damage is taken either way";

    EXPECT_EQ(npc.ai->damaged, c.turns);
    if (!c.turns) {
        // A refused provocation must leave no trace: a target without the damaged flag, or the
        // reverse, would fail here.
        EXPECT_FALSE(npc.ai->target);
        EXPECT_FALSE(npc.ai->playerAttacked);
    } else if (c.attacker == Attacker::Player) {
        EXPECT_EQ(npc.ai->target, ObjectHandle(hub->object()));
        // The player has no AI to supply an eye height, so a quarter of its capsule height is
        // used, and TargetAIComponent stays empty.
        EXPECT_FLOAT_EQ(npc.ai->targetEyeHeight, 0.25f * walker->capsule->height());
        EXPECT_TRUE(npc.ai->playerAttacked);
        EXPECT_FALSE(npc.ai->TargetAIComponent);
    } else {
        EXPECT_EQ(npc.ai->target, ObjectHandle(rival));
        EXPECT_EQ(npc.ai->TargetAIComponent, Handle<AI>(rivalAi));
        EXPECT_FLOAT_EQ(npc.ai->targetEyeHeight, 0.7f);
        EXPECT_FALSE(npc.ai->playerAttacked);
    }
}

INSTANTIATE_TEST_SUITE_P(Damage, RetaliationTest, ::testing::ValuesIn(kRetaliations),
                         [](const auto& info) { return std::string(info.param.name); });

// From behind with a melee weapon, a hit the plain subtraction survives takes 32 × its damage.
struct BackstabCase {
    const char* name;
    bool behind;
    // A value above zero is what marks the rifle as a melee weapon here.
    float meleeSwingDelay;
    float damage;
    float hitPointsLeft;
    bool dies;
};

// Full health is 100. A stab of 2 takes 64 and leaves 36; a stab of 4 takes 128 and leaves -28,
// which is not clamped. A hit of 100 already kills by plain subtraction, so it is not multiplied
// and ends on exactly 0.
const BackstabCase kBackstabs[] = {
    {"WoundingStab", true, 0.3f, 2.0f, 100.0f - 32.0f * 2.0f, false},
    {"StabPastZeroStaysNegative", true, 0.3f, 4.0f, 100.0f - 32.0f * 4.0f, true},
    {"PlainKillStaysExactlyZero", true, 0.3f, 100.0f, 0.0f, true},
    {"NotBehind", false, 0.3f, 4.0f, 96.0f, false},
    {"NotMelee", true, 0.0f, 4.0f, 96.0f, false},
};

class BackstabTest : public NpcTest, public ::testing::WithParamInterface<BackstabCase> {};

TEST_P(BackstabTest, MultipliesOnlyASurvivableStabFromBehind) {
    const BackstabCase& c = GetParam();
    Npc npc = character(5.0f);
    npc.ai->playerIsBehind = c.behind;
    rifle->meleeSwingDelay = c.meleeSwingDelay;
    shoot(npc, Limb::Chest, c.damage);
    EXPECT_FLOAT_EQ(npc.health->hitPoints, c.hitPointsLeft);
    // The bar shows the same number as an integer, negative values included: -28 after the deadly
    // stab.
    EXPECT_EQ(npc.health->object().get<HealthBar>()->value(), static_cast<int>(c.hitPointsLeft));
    EXPECT_EQ(Level_Manager::deathCount, c.dies ? 1 : 0);
    // This repeats the multiplication rule for a character at 100 hit points. Slow motion goes
    // with the stab and not with the death: the wounding stab starts it, while the plain kill from
    // behind does not.
    const bool stabbed = c.behind && c.meleeSwingDelay > 0.0f && c.damage < 100.0f;
    EXPECT_EQ(hub->bulletTimeActive, stabbed) << "sloMoBackstab starts the player's slow motion";
}

INSTANTIATE_TEST_SUITE_P(Damage, BackstabTest, ::testing::ValuesIn(kBackstabs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NpcTest, DeathCallsItsListenersOnceSilencesTheVoiceAndMayStartSlowMotion) {
    Npc npc = character(5.0f);
    int calls = 0;
    npc.health->onDie.emplace_back([&calls] { ++calls; });
    // A chance of 1 takes the randomness out, so the player's kill has to start the slow motion.
    npc.health->sloMoDeathChance = 1.0f;
    AudioSource& voice = npc.health->object().add<AudioSource>();
    voice.setClip(AudioClip::make("taunt", 5.0f));
    voice.play();
    npc.ai->vocalFx = voice;
    shoot(npc, Limb::Chest, 100.0f);
    // The second shot hits a character that is already dead and must not call the listeners again.
    shoot(npc, Limb::Chest, 100.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_TRUE(hub->bulletTimeActive);
}

TEST_F(NpcTest, AKillByAnotherLeavesTheSlowMotionAlone) {
    Npc npc = character(5.0f);
    npc.health->sloMoDeathChance = 1.0f;
    // Neither an attacker nor the player flag is given, so even a certain chance must not start
    // the player's slow motion.
    hitLimb(npc, Limb::Chest, hitOf(100.0f));
    EXPECT_FALSE(hub->bulletTimeActive);
}

TEST_F(NpcTest, APartWithoutItsCharacterTakesNoDamageAndSaysSo) {
    Npc npc = character(5.0f);
    // A body part passes its damage on through this handle. With it empty the hit has no character
    // to reach, so the hit points stay at 100 and one log line is written.
    npc.part(Limb::Head).AIComponent = Handle<AI>();
    const std::size_t before = logLines();
    shoot(npc, Limb::Head, 100.0f);
    EXPECT_EQ(npc.health->hitPoints, 100.0f);
    EXPECT_EQ(logLines(), before + 1);
}

TEST_F(NpcTest, ARagdollDropsTheGunItHeldAheadOfItself) {
    Npc npc = character(5.0f);
    SceneObject& gun = scene().create("Gun", &npc.limb(Limb::LowerArm_R));
    npc.health->gunObj = gun;
    // The dropped item is built by this function when it is needed; the rigid body lets it fall
    // and the collider gives it a shape.
    npc.health->gunItem = {"GunItem", [](Scene& s) -> SceneObject& {
                               SceneObject& item = s.create("GunItem");
                               item.add<RigidBody>();
                               item.add<BoxCollider>().setSize({0.1f, 0.2f, 0.4f});
                               return item;
                           }};
    // Position, rotation and direction are copied before the shot, because the gun hangs on the
    // forearm, which moves once the ragdoll takes over.
    const glm::vec3 held = gun.transform.position();
    const glm::quat heldRotation = gun.transform.rotation();
    const glm::vec3 ahead = npc.health->transform().forward();
    shoot(npc, Limb::Chest, 100.0f);
    frame();
    // The held gun is switched off but still exists, and a separate item takes its place in the
    // world.
    EXPECT_FALSE(gun.activeSelf());
    SceneObject* dropped = npc.health->gunInst.get();
    ASSERT_NE(dropped, nullptr);
    frame();
    // The small tolerance leaves room for the movement of the item, which is already a physics
    // body when it is measured.
    EXPECT_LT(glm::distance(dropped->transform.position(), held + 0.45f * ahead), 0.05f);
    const glm::quat expected = heldRotation * eulerToQuat(npc.health->gunItemRotation);
    // The absolute value is needed because a quaternion and its negative stand for the same
    // rotation. A product of 0.99 allows a difference of about 16°.
    EXPECT_GT(std::abs(glm::dot(dropped->transform.rotation(), expected)), 0.99f);
}

}  // namespace
}  // namespace precinct::testing
