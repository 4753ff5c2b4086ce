// The barrels, panes, crates, mines and fires of the real play scene, and what their blasts do to
// the mission's enemies.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow/level/play_scene_fixture.h"
#include "flow/level_manager.h"
#include "flow/mission_table.h"
#include "npc/character_damage.h"
#include "platform/damage_receivers.h"
#include "platform/kits/health_bar.h"
#include "platform/scene.h"
#include "player/fps_player.h"
#include "scenes/play/city.h"
#include "scenes/play/district_hazards.h"
#include "scenes/play/object_pool.h"
#include "weapons/grenade_object.h"
#include "world/breakable_object.h"
#include "world/damage_zone.h"
#include "world/explosive_object.h"
#include "world/instant_death_collider.h"
#include "world/mine_explosion.h"
#include "world/qor_object_pool.h"

namespace precinct::testing {
namespace {

// Hazards keep this far from where a character stands at the start: a stray shot at a barrel
// should not be the only way an enemy dies, nor a mine go off under one before the player is near.
constexpr float kMarkerClearance = 4.0f;

// The tests find hazards and characters by searching under a mission's district root in the built
// scene, so they check what is really placed there rather than objects made for the test.
class ExplosivesInPlaySceneTest : public PlaySceneTest {
protected:
    // The root is named after the row's section, not after the mission number, so missions whose
    // rows share a section would be checked against the same district.
    SceneObject& district(int mission) { return object("L" + std::to_string(missionRow(mission)->section)); }
    // Looks at direct children only and gives the first match. Null means none, so the caller has
    // to check before using it.
    static SceneObject* childNamed(const SceneObject& parent, std::string_view name) {
        for (SceneObject* c : parent.children())
            if (c->name == name) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> inDistrict(int mission) {
        std::vector<T*> out;
        district(mission).getAllInChildren(out, true);
        return out;
    }
    // The mission's first enemy still alive.
    CharacterDamage* liveEnemy(int mission) {
        // Characters with "Soldier" in their name are passed over, dead ones too. When nobody else
        // is left the result is null, which is why the callers assert on it first.
        for (CharacterDamage* c : inDistrict<CharacterDamage>(mission))
            if (c->hitPoints > 0.0f && c->object().name.find("Soldier") == std::string::npos) return c;
        return nullptr;
    }
    // The added half rounds to the nearest whole frame; a bare cast would drop one whenever the
    // quotient lands just under an integer.
    void run(float seconds) { frames(static_cast<int>(seconds / kFrame + 0.5f)); }
};

TEST_F(ExplosivesInPlaySceneTest, EveryDistrictHasBarrelsGlassAndCratesClearOfItsCharactersAndStart) {
    // One load serves the whole table: every row's district is looked up in this same scene,
    // whichever mission was loaded.
    loadMission(1);
    frames(1);
    for (const MissionRow& row : missionTable()) {
        SCOPED_TRACE("mission " + std::to_string(row.mission));
        const auto barrels = inDistrict<ExplosiveObject>(row.mission);
        const auto breakables = inDistrict<BreakableObject>(row.mission);
        EXPECT_EQ(barrels.size(), 2u);
        EXPECT_EQ(breakables.size(), 3u);
        EXPECT_TRUE(std::any_of(breakables.begin(), breakables.end(),
                                [](const BreakableObject* b) { return b->object().tag == "Glass"; }));
        EXPECT_TRUE(std::any_of(breakables.begin(), breakables.end(),
                                [](const BreakableObject* b) { return b->object().tag == "Wood"; }));
        const bool hazardous =
            std::find(kHazardMissions.begin(), kHazardMissions.end(), row.mission) != kHazardMissions.end();
        const auto mines = inDistrict<MineExplosion>(row.mission);
        const auto fires = inDistrict<DamageZone>(row.mission);
        // Mines and fires belong to the missions in kHazardMissions and no others. There may be
        // several mines, but exactly one fire.
        EXPECT_EQ(!mines.empty(), hazardous);
        EXPECT_EQ(fires.size(), hazardous ? 1u : 0u);
        for (const DamageZone* fire : fires) EXPECT_GT(fire->damage, 0.0f);
        EXPECT_TRUE(inDistrict<InstantDeathCollider>(row.mission).empty())
            << "it would take enemies away uncounted";

        // These are the objects' origins, not their bounds, so a wide hazard reaches closer to a
        // character than the distances below say.
        std::vector<glm::vec3> hazards;
        for (const ExplosiveObject* b : barrels) hazards.push_back(b->transform().position());
        for (const BreakableObject* b : breakables) hazards.push_back(b->transform().position());
        for (const MineExplosion* m : mines) hazards.push_back(m->transform().position());
        for (const DamageZone* f : fires) hazards.push_back(f->transform().position());
        const glm::vec3 start = object("RL" + std::to_string(row.startPoint)).transform.position();
        SceneObject* markers = childNamed(district(row.mission), kNpcMarkersName);
        // A fatal check inside the loop leaves the test, so a district without markers also ends
        // the checks for the missions after it.
        ASSERT_NE(markers, nullptr);
        for (const glm::vec3& h : hazards) {
            // Multiplying by (1, 0, 1) drops the height, so clearance is measured on the ground
            // plan. A hazard at (3, 0, 4) and a point at (0, 9, 0) count as 5 apart, and standing
            // on another level earns no extra distance.
            EXPECT_GT(glm::distance(h * glm::vec3(1, 0, 1), start * glm::vec3(1, 0, 1)), kHazardClearance);
            for (const SceneObject* marker : markers->children())
                EXPECT_GT(
                    glm::distance(h * glm::vec3(1, 0, 1), marker->transform.position() * glm::vec3(1, 0, 1)),
                    kMarkerClearance);
        }
    }
}

TEST_F(ExplosivesInPlaySceneTest, AShotBarrelBlowsUpTheEnemyBesideIt) {
    startMissionAndDismissInstructions(1);
    ExplosiveObject& barrel = *inDistrict<ExplosiveObject>(1).front();
    CharacterDamage* enemy = liveEnemy(1);
    ASSERT_NE(enemy, nullptr);
    // The enemy is brought to the barrel, so the test does not depend on where the district places
    // either of them.
    enemy->object().transform.setPosition(barrel.transform().position() + glm::vec3(1.5f, -0.6f, 0.0f));
    frames(1);
    // The count is static and outlives any one object, so the test compares it with its value just
    // before the shot.
    const int before = Level_Manager::deathCount;

    DamageInfo shot;
    shot.damage = 150.0f;
    shot.isPlayer = true;
    ASSERT_TRUE(applyDamage(barrel.object(), shot)) << "the barrel takes shots through the damage contract";
    // A barrel does its harm some time after it is set off, so the enemy is still unhurt right
    // after the shot; half a second has to cover that delay.
    run(0.5f);
    EXPECT_LE(enemy->hitPoints, 0.0f);
    // Exactly one more: the blast must report the kill, and must not report it twice.
    EXPECT_EQ(Level_Manager::deathCount, before + 1);
    EXPECT_GE(engine.events().count("sound", "grenade.blast"), 1u);
}

TEST_F(ExplosivesInPlaySceneTest, AGrenadeAtAnEnemysFeetKillsIt) {
    startMissionAndDismissInstructions(2);
    CharacterDamage* enemy = liveEnemy(2);
    ASSERT_NE(enemy, nullptr);
    const glm::vec3 feet = enemy->transform().position();
    // The grenade comes from the scene's own pool, as a ready copy placed just beside and above
    // the feet. The pool answers null for an entry it cannot serve, hence the check that follows.
    SceneObject* grenade = QorObjectPool::instance->SpawnPooledObj(
        kGrenadePoolIndex, feet + glm::vec3(0.5f, 0.3f, 0.0f), glm::quat(1, 0, 0, 0));
    ASSERT_NE(grenade, nullptr);
    // A copy fresh from the pool is armed by hand here, with no throw involved. The run below
    // lasts twice the value passed.
    grenade->get<GrenadeObject>()->Arm(0.5f);
    const int before = Level_Manager::deathCount;
    run(1.0f);
    EXPECT_LE(enemy->hitPoints, 0.0f);
    EXPECT_EQ(Level_Manager::deathCount, before + 1);
}

// The bars over the characters' heads: full at their own full health, whatever it is, and the fill
// the share of it left after a blast's partial damage.
TEST_F(ExplosivesInPlaySceneTest, EachCharactersBarIsItsShareOfItsOwnFullHealth) {
    startMissionAndDismissInstructions(10);
    for (CharacterDamage* c : inDistrict<CharacterDamage>(10)) {
        SCOPED_TRACE(c->object().name);
        HealthBar& bar = *c->healthBar;
        EXPECT_FLOAT_EQ(bar.maxValue, c->initialHitPoints);
        // Taken while the bar is full, the width is the scale that stands for full health and the
        // base for the share checked after the blast.
        const float width = bar.width;
        EXPECT_NEAR(bar.fill->transform.localScale().x, width, 1e-4f);
        DamageInfo blast;
        // A quarter of each character's own health hurts everyone alike and kills nobody: from 200
        // it takes 50 and leaves 150.
        blast.damage = c->initialHitPoints * 0.25f;
        blast.isExplosion = true;
        c->ApplyDamage(blast);
        EXPECT_NEAR(bar.fill->transform.localScale().x,
                    width * static_cast<float>(bar.value()) / bar.maxValue, 1e-4f);
        // One point of slack leaves room for a bar that holds a rounded figure: of 50 hit points
        // 37.5 remain, and a reading of 37 or 38 passes.
        EXPECT_NEAR(static_cast<float>(bar.value()), c->initialHitPoints * 0.75f, 1.0f);
    }
}

}  // namespace
}  // namespace precinct::testing
