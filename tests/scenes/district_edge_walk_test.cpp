// A player trying to leave each mission's section: from the start point and from the crossing, in
// eight headings, sprinting with the move stick full over and jumping again and again at whatever
// stops them. Wherever they get, they stay on the section's ground and inside its edge.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "flow/level/play_scene_fixture.h"
#include "flow/mission_table.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene.h"
#include "player/smooth_mouse_look.h"
#include "scenes/play/city.h"
#include "scenes/play/district_boundary.h"
#include "scenes/play/district_layout.h"
#include "scenes/play/goal_trigger.h"

namespace precinct::testing {
namespace {

constexpr float kHalf = kDistrictSize * 0.5f;
// Two physics steps a frame keeps twenty missions quick; the walker's frame part (stances, the jump)
// copes with any frame length.
constexpr float kCoarseFrame = 0.04f;
// Long enough to walk from the crossing to a street's end, 54 m, at 4 m/s with sprint stamina spent.
constexpr float kRunSeconds = 15.0f;
// The look's smoothing turns the view to a new heading well within this.
constexpr float kTurnSeconds = 0.5f;
constexpr float kJumpEvery = 0.6f;

class DistrictEdgeWalkTest : public PlaySceneTest, public ::testing::WithParamInterface<int> {
protected:
    struct Run {
        float closestToEdge = kHalf;  // least distance from the body's centre to the section's edge
        float lowest = INFINITY;      // the body centre's lowest height above the street
        float reached = 0;            // the farthest the body got from where it set off
    };

    // Puts the body at `from` (local to the section) at rest and turns the view to `heading` degrees
    // clockwise from +Z, then runs with the move stick pushed forward.
    Run runFrom(SceneObject& district, glm::vec3 from, float heading) {
        SceneObject& player = object("Player");
        const glm::vec3 centre = district.transform.position();
        player.transform.setPosition(centre + from);
        player.get<RigidBody>()->setVelocity({});
        object("CameraObj").get<SmoothMouseLook>()->rotationX = heading;
        // Sixteen runs outlast any mission's clock: it is wound back for each.
        manager().time = missionRow(GetParam())->timeLimit;
        frames(static_cast<int>(kTurnSeconds / kCoarseFrame), kCoarseFrame);
        engine.controls().setAxis("Joystick Move Y", 1);
        engine.controls().setButton("Sprint", true);
        Run run;
        const int frameCount = static_cast<int>(kRunSeconds / kCoarseFrame);
        const int jumpFrames = static_cast<int>(kJumpEvery / kCoarseFrame);
        for (int i = 0; i < frameCount; ++i) {
            engine.controls().setButton("Jump", i % jumpFrames == 0);
            frames(1, kCoarseFrame);
            const glm::vec3 p = player.transform.position() - centre;
            run.closestToEdge = std::min(run.closestToEdge, kHalf - std::max(std::abs(p.x), std::abs(p.z)));
            run.lowest = std::min(run.lowest, p.y);
            run.reached = std::max(run.reached, glm::length(glm::vec2(p.x - from.x, p.z - from.z)));
        }
        engine.controls().setAxis("Joystick Move Y", 0);
        engine.controls().setButton("Sprint", false);
        engine.controls().setButton("Jump", false);
        return run;
    }
};

TEST_P(DistrictEdgeWalkTest, ThePlayerCannotLeaveTheSection) {
    const MissionRow& row = *missionRow(GetParam());
    startMissionAndDismissInstructions(row.mission);
    frames(static_cast<int>(1.0f / kCoarseFrame), kCoarseFrame);
    SceneObject& district = object("L" + std::to_string(row.section));
    // The walls are under test, not the fight: the section's characters are taken out of it.
    district.find(kCharactersName)->setActive(false);
    // Nor the mission's goal, which would end the mission on the north street.
    if (SceneObject* goal = district.find(kGoalName)) goal->setActive(false);
    const glm::vec3 start =
        object("RL" + std::to_string(row.startPoint)).transform.position() - district.transform.position();
    const glm::vec3 crossing{0.0f, start.y, 0.0f};
    // The street runs to the edge in four directions from the crossing: those runs end at the road
    // blocks, a barrier's depth in from the edge, less the body's radius and the barriers before them.
    constexpr float kStreetRun = kHalf - kBoundaryDepth - 2.0f;
    for (const glm::vec3 from : {start, crossing}) {
        for (int k = 0; k < 8; ++k) {
            const float heading = 45.0f * static_cast<float>(k);
            SCOPED_TRACE("from (" + std::to_string(from.x) + ", " + std::to_string(from.z) + ") heading " +
                         std::to_string(heading));
            const Run run = runFrom(district, from, heading);
            // Not even into the edge band: nobody got onto or into the ring.
            EXPECT_GT(run.closestToEdge, kBoundaryDepth);
            EXPECT_GT(run.lowest, 0.0f);
            if (from == crossing && k % 2 == 0) {
                EXPECT_GT(run.reached, kStreetRun);
            }
        }
    }
    EXPECT_FALSE(shown("Fail_Penal")) << "the player came to harm";
}

INSTANTIATE_TEST_SUITE_P(Missions, DistrictEdgeWalkTest, ::testing::Range(1, kMissionCount + 1),
                         [](const auto& info) { return "Mission" + std::to_string(info.param); });

}  // namespace
}  // namespace precinct::testing
