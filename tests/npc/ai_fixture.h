#pragma once
// Characters on a navigation mesh beside the player's rig: a wide floor with real physics, the mesh
// built from the scene's static colliders, the "NPC Manager" registry, and characters placed with a
// body collider on the NPC layer, an agent and the characters' animator. Frames are one physics step.
#include <functional>
#include <string>

#include "npc/ai.h"
#include "npc/npc_registry.h"
#include "platform/animation/animator.h"
#include "platform/character/limb_clips.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_fixture.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/fps_rigid_body_walker.h"
#include "scenes/play/object_pool.h"
#include "scenes/play/player_rig.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"

namespace precinct::testing {

class AiTest : public PhysicsTest {
protected:
    static constexpr float kFloorHalf = 60.0f;
    static constexpr float kBodyHeight = 1.8f;

    AiTest() {
        scene().beginBuild();
        staticBox({0.0f, -0.5f, 0.0f}, {2.0f * kFloorHalf, 1.0f, 2.0f * kFloorHalf}, "Floor");
        rig = buildPlayerRig(scene());
        buildObjectPool(scene());
        registry = scene().create(kNpcManagerName).add<NPCRegistry>();
        scene().endBuild();
    }

    // A wall standing on the floor, centred on (x, z); add walls before `buildMesh`.
    SceneObject& wall(glm::vec2 centre, glm::vec3 size) {
        return staticBox({centre.x, size.y * 0.5f, centre.y}, size, "Wall");
    }
    void buildMesh() {
        nav.requestRebuild();
        steps(1);
        ASSERT_TRUE(nav.hasMesh());
    }

    // A character standing at `position`, turned by `yaw` degrees (0 faces +Z). `setUp` runs before the
    // character is enabled, as a scene sets fields.
    AI& addNpc(glm::vec3 position, float yaw = 0.0f, const std::function<void(AI&)>& setUp = {},
               std::string name = "NPC") {
        SceneObject& o = scene().create(std::move(name));
        o.setActive(false);
        o.setLayer(layer::kNpc);
        o.transform.setPosition(position);
        o.transform.setEulerAngles({0.0f, yaw, 0.0f});
        CapsuleCollider& body = o.add<CapsuleCollider>();
        body.setHeight(kBodyHeight);
        body.setRadius(0.3f);
        body.setCenter({0.0f, kBodyHeight * 0.5f, 0.0f});
        o.add<NavAgent>();
        addCharacterAnimation(o.add<Animator>(), stockLimbClips());
        AI& ai = o.add<AI>();
        if (setUp) setUp(ai);
        o.setActive(true);
        return ai;
    }

    // Places the player's body (its capsule's centre) over (x, z) and lets it settle.
    void placePlayer(glm::vec2 at) {
        rig.player->transform.setPosition({at.x, 1.0f, at.y});
        steps(2);
    }
    glm::vec3 playerPosition() { return rig.player->transform.position(); }
    FPSRigidBodyWalker& walker() { return *rig.walker; }
    // The weapon in hand, as the hearing reads it.
    WeaponBehavior& weaponInHand() { return *rig.weapons->CurrentWeaponBehaviorComponent; }

    void seconds(float s) { steps(static_cast<int>(s / kStep + 0.5f)); }
    float now() { return static_cast<float>(engine.time().now()); }
    static float flatDistance(glm::vec3 a, glm::vec3 b) {
        return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
    }

    Navigation nav{engine};
    PlayerRig rig;
    Handle<NPCRegistry> registry;
};

}  // namespace precinct::testing
