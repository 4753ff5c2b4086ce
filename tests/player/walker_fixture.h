#pragma once
// The player's hierarchy as the play scene builds it, on a wide floor with real physics, stepped in
// frames of exactly one physics step each. Tests set the walker's fields after construction and
// before `start`, which runs the first frames and lets the body come to rest.
#include <string>

#include "platform/physics/physics_fixture.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "scenes/play/object_pool.h"
#include "scenes/play/player_rig.h"

namespace precinct::testing {

class WalkerTest : public PhysicsTest {
protected:
    // The floor's top is at y = 0 and it reaches far along +Z, where the tests run.
    static constexpr glm::vec3 kFloorCentre{0.0f, -0.5f, 90.0f};
    static constexpr glm::vec3 kFloorSize{60.0f, 1.0f, 200.0f};
    // Lean and the capsule's height wait out the first half second of the level.
    static constexpr float kSettleSeconds = 1.0f;

    WalkerTest() {
        scene().beginBuild();
        staticBox(kFloorCentre, kFloorSize, "Floor");
        rig = buildPlayerRig(scene());
        buildObjectPool(scene());  // the walker's own sounds are one-shot sounds
        scene().endBuild();
    }

    void start() { seconds(kSettleSeconds); }
    void step() { steps(1); }
    void seconds(float s) { steps(static_cast<int>(s / kStep + 0.5f)); }
    // Holds a named button down (or lets it go) from the next frame on.
    void hold(const char* control, bool down = true) { engine.controls().setButton(control, down); }
    void release(const char* control) { hold(control, false); }
    // A press of `s` seconds, then the release.
    void press(const char* control, float s = kStep) {
        hold(control);
        seconds(s);
        release(control);
    }

    FPSRigidBodyWalker& walker() { return *rig.walker; }
    FPSPlayer& hub() { return *rig.hub; }
    SceneObject& body() { return *rig.player; }
    RigidBody& rigidBody() { return *body().get<RigidBody>(); }
    CapsuleCollider& capsule() { return *body().get<CapsuleCollider>(); }
    glm::vec3 position() { return body().transform.position(); }
    glm::vec3 velocity() { return rigidBody().velocity(); }
    float now() { return static_cast<float>(engine.time().now()); }
    // The body's centre rests this high above the floor while standing.
    float restingHeight() { return capsule().height() * 0.5f; }

    PlayerRig rig;
};

}  // namespace precinct::testing
