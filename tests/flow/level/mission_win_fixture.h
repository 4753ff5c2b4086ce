#pragma once
// The real play scene with a mission under way and its enemies killed through the damage contract,
// as the player's shots reach them.
#include <string>
#include <vector>

#include "common/damage.h"
#include "flow/complete_condition.h"
#include "flow/level/play_scene_fixture.h"
#include "npc/ai.h"
#include "platform/character/character_body.h"
#include "platform/damage_receivers.h"
#include "platform/scene.h"
#include "scenes/play/city.h"

namespace precinct::testing {

class MissionWinTest : public PlaySceneTest {
protected:
    static constexpr float kKill = 1000;  // more than any character's hit points

    // Mission `mission` under way: the briefing typed and dismissed, the HUD revealed.
    void play(int mission) {
        startMissionAndDismissInstructions(mission, Briefing::Typed);
        seconds(0.2f);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    // The mission's enemies, in the order they stand on its markers; the friendly soldiers left out.
    std::vector<SceneObject*> enemies(int mission) {
        std::vector<SceneObject*> out;
        SceneObject* group = object("L" + std::to_string(mission)).find(kCharactersName);
        if (!group) return out;
        for (SceneObject* c : group->children())
            if (c->get<AI>()->factionNum != 1) out.push_back(c);
        return out;
    }
    std::vector<SceneObject*> soldiers(int mission) {
        std::vector<SceneObject*> out;
        SceneObject* group = object("L" + std::to_string(mission)).find(kCharactersName);
        if (!group) return out;
        for (SceneObject* c : group->children())
            if (c->get<AI>()->factionNum == 1) out.push_back(c);
        return out;
    }
    // A shot from the player on one limb, strong enough to kill.
    void kill(SceneObject& character, Limb limb = Limb::Chest) {
        DamageInfo hit;
        hit.damage = kKill;
        hit.isPlayer = true;
        hit.attackDir = {0, 0, 1};
        hit.attacker = object("Player").handle();
        applyDamage(*character.get<CharacterBody>()->limb(limb), hit);
    }
    // Every enemy but the last `spared`, one per frame.
    void killAllBut(int mission, int spared) {
        const std::vector<SceneObject*> all = enemies(mission);
        for (std::size_t k = 0; k + static_cast<std::size_t>(spared) < all.size(); ++k) {
            kill(*all[k]);
            frames(1);
        }
    }

    Complete_Condition& evaluator() { return *engine.scene().findFirst<Complete_Condition>(true); }
    int pref(std::string_view key) { return engine.store().getInt(key); }
    std::string text(std::string_view name) { return object(name).get<Text>()->text; }
    void killPlayer() {
        DamageInfo hit;
        hit.damage = kKill;
        applyDamage(object("Player"), hit);
    }
};

}  // namespace precinct::testing
