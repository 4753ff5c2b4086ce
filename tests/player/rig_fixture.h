#pragma once
// The player's hierarchy as the play scene builds it, standing on a floor with real physics, after
// one frame (every component has started).
#include <cmath>

#include "platform/physics/physics_fixture.h"
#include "platform/scene.h"
#include "scenes/play/player_rig.h"

namespace precinct::testing {

class PlayerRigTest : public PhysicsTest {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

protected:
    PlayerRigTest() {
        scene().beginBuild();
        ground();
        rig = buildPlayerRig(scene());
        scene().endBuild();
        frame();
    }
    void frame(float dt = kFrame) { engine.frame(dt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void run(float seconds, float dt = kFrame) {
        for (long i = std::lround(seconds / dt); i > 0; --i) frame(dt);
    }

    PlayerRig rig;
};

}  // namespace precinct::testing
