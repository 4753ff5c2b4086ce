#include <cmath>

#include <gtest/gtest.h>

#include "platform/physics/physics_fixture.h"
#include "platform/physics/sphere_collider.h"
#include "pool_fixture.h"
#include "scenes/play/player_rig.h"
#include "world/qor_object_pool.h"

namespace precinct::testing {
namespace {

constexpr float kBallRadius = 0.03f;
// Off the body's axis: under the capsule's top (radius 0.4) but clear of the head sphere inside it
// (radius 0.32 about the same centre), so only the capsule stands in the ball's way.
constexpr float kDropOffset = 0.37f;
constexpr float kBodyRadius = 0.4f;

Template ballTemplate() {
    return {"Shell", [](Scene& s) -> SceneObject& {
                SceneObject& ball = s.create("Shell");
                ball.add<RigidBody>();
                ball.add<SphereCollider>().setRadius(kBallRadius);
                return ball;
            }};
}

// The player rig and a pool of one ball in the same build, as the play scene has them.
class PoolOverPlayerTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {
protected:
    PoolOverPlayerTest() {
        scene().beginBuild();
        ground();
        rig = buildPlayerRig(scene());
        pool = &buildTestPool(scene(), {{ballTemplate(), 1, GetParam()}});
        scene().endBuild();
        steps(50);  // the body comes to rest
    }
    float horizontalDistanceFromBody(glm::vec3 p) {
        const glm::vec3 body = rig.player->transform.position();
        return std::hypot(p.x - body.x, p.z - body.z);
    }

    PlayerRig rig;
    QorObjectPool* pool = nullptr;
};

TEST_P(PoolOverPlayerTest, ABallDroppedOnThePlayerPassesThroughOnlyWhenTheEntryIgnoresThePlayer) {
    ASSERT_EQ(pool->FPSWalkerCapsule.get(), rig.player->get<CapsuleCollider>());
    const glm::vec3 body = rig.player->transform.position();
    SceneObject* ball =
        pool->SpawnPooledObj(0, body + glm::vec3(kDropOffset, 2.0f, 0.0f), glm::quat(1, 0, 0, 0));
    ASSERT_NE(ball, nullptr);
    steps(100);
    const glm::vec3 at = ball->transform.position();
    if (GetParam()) {
        EXPECT_NEAR(horizontalDistanceFromBody(at), kDropOffset, 0.01f) << "fell straight through the body";
        EXPECT_NEAR(at.y, kBallRadius, 0.01f) << "on the ground";
    } else {
        EXPECT_GE(horizontalDistanceFromBody(at), kBodyRadius + kBallRadius - 0.01f) << "pushed off the body";
    }
}

INSTANTIATE_TEST_SUITE_P(IgnorePlayerCollision, PoolOverPlayerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Set" : "Clear"; });

}  // namespace
}  // namespace precinct::testing
