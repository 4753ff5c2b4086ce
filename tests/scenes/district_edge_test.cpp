// The ring around every district, measured on the play scene as built: walking once around each
// section through the middle of its edge band, every stretch the player's capsule fits through must be
// barred by a static layer-0 solid standing on the ground and too tall to jump over, even from the
// highest thing within a sprinting jump of it; and the ground must reach under the whole ring.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow/mission_table.h"
#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene.h"
#include "player/fps_rigid_body_walker.h"
#include "scenes/game_scenes.h"
#include "scenes/play/city.h"
#include "scenes/play/district_boundary.h"
#include "scenes/play/district_layout.h"

namespace precinct::testing {
namespace {

constexpr float kHalf = kDistrictSize * 0.5f;
constexpr float kSampleStep = 0.05f;

// What the player can do against a wall, from the walker and the body as the play scene builds them.
struct Reach {
    float diameter;  // the narrowest gap the body fits through
    float jump;      // the highest any jump lifts the feet: the launch is capped, and airborne the
                     // walker pulls with twice the gravity, so apex = limit² / (2 · 2g)
    float stepUp;    // what the walker climbs without a jump
    float across;    // how far a sprinting jump carries: sprint speed times the flight, 2 · limit / 2g
};

struct Solid {
    Bounds bounds;
    bool barrier;  // static, layer 0, standing on the ground: counts as part of the ring
};

float distanceOnGround(const Bounds& b, glm::vec2 p) {
    const float dx = std::max({b.min.x - p.x, 0.0f, p.x - b.max.x});
    const float dz = std::max({b.min.z - p.y, 0.0f, p.y - b.max.z});
    return std::hypot(dx, dz);
}

bool coversOnGround(const Bounds& b, glm::vec2 p) {
    return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.z && p.y <= b.max.z;
}

// The closed square through the middle of the edge band, `distance` metres along it from the
// south-west corner, counter-clockwise seen from above (east, then north, west, south).
glm::vec2 onRing(float distance) {
    const float r = kHalf - kBoundaryDepth * 0.5f;
    const float side = 2.0f * r;
    const float d = std::fmod(distance, 4.0f * side);
    if (d < side) return {-r + d, -r};
    if (d < 2 * side) return {r, -r + (d - side)};
    if (d < 3 * side) return {r - (d - 2 * side), r};
    return {-r, r - (d - 3 * side)};
}

class DistrictEdgeTest : public ::testing::Test {
protected:
    DistrictEdgeTest() {
        registerGameScenes(engine);
        engine.loadSceneNow(engine.sceneIndex(kPlaySceneName));
        SceneObject& player = *engine.scene().findByName("Player", true);
        const FPSRigidBodyWalker& walker = *player.get<FPSRigidBodyWalker>();
        const float g = -PhysicsWorld::of(engine)->gravity().y;
        const float limit = walker.verticalSpeedLimit;
        reach = {.diameter = 2.0f * player.get<CapsuleCollider>()->radius(),
                 .jump = limit * limit / (4.0f * g),
                 .stepUp = walker.stepHeight,
                 .across = walker.sprintSpeed * limit / g};
    }

    SceneObject& section(int n) { return *engine.scene().findByName("L" + std::to_string(n), true); }

    // Every box of the section, in the section's own frame (its centre on the origin).
    std::vector<Solid> solidsOf(const SceneObject& district) {
        std::vector<BoxCollider*> boxes;
        district.getAllInChildren(boxes, true);
        const glm::vec3 centre = district.transform.position();
        std::vector<Solid> out;
        for (const BoxCollider* box : boxes) {
            if (box->isTrigger()) continue;
            Bounds b = box->bounds();
            b.min -= centre;
            b.max -= centre;
            const bool barrier = box->object().layer() == 0 && !box->attachedRigidbody() && b.min.y <= 0.0f;
            out.push_back({b, barrier});
        }
        return out;
    }

    // The top of the barrier standing at `p`, or -inf where none does.
    static float barrierTop(const std::vector<Solid>& solids, glm::vec2 p) {
        float top = -INFINITY;
        for (const Solid& s : solids)
            if (s.barrier && coversOnGround(s.bounds, p)) top = std::max(top, s.bounds.max.y);
        return top;
    }

    // How high the player's feet can get near `p`: a jump from the highest thing within a sprinting
    // jump of it that the player can jump onto from the street.
    float feetReach(const std::vector<Solid>& solids, glm::vec2 p) const {
        const float fromStreet = kKerbHeight + reach.jump + reach.stepUp;
        float stand = kKerbHeight;
        for (const Solid& s : solids)
            if (s.bounds.max.y <= fromStreet && distanceOnGround(s.bounds, p) <= reach.across)
                stand = std::max(stand, s.bounds.max.y);
        return stand + reach.jump + reach.stepUp;
    }

    struct Opening {
        float width = 0;
        glm::vec2 from{0.0f};
    };
    // The widest stretch of the ring the player could pass: open where no barrier stands or where it is
    // not taller than the feet can get. A stretch may run on past the ring's starting corner.
    Opening widestOpening(const SceneObject& district) {
        const std::vector<Solid> solids = solidsOf(district);
        // A run stops at one full lap: a ring open all round is open for its length.
        const int samples = static_cast<int>(4.0f * (kDistrictSize - kBoundaryDepth) / kSampleStep);
        Opening widest;
        int run = 0;
        for (int i = 0; run < samples && (i < samples || run > 0); ++i) {
            const glm::vec2 p = onRing(static_cast<float>(i) * kSampleStep);
            if (barrierTop(solids, p) > feetReach(solids, p)) {
                run = 0;
                continue;
            }
            const float width = static_cast<float>(++run) * kSampleStep;
            if (width > widest.width) widest = {width, onRing(static_cast<float>(i - run + 1) * kSampleStep)};
        }
        return widest;
    }

    Engine engine;
    Reach reach{};
};

TEST_F(DistrictEdgeTest, EveryDistrictIsRingedWithNoGapThePlayerFitsThroughOrJumpsOver) {
    ASSERT_GT(reach.diameter, kSampleStep * 4);
    for (const MissionRow& row : missionTable()) {
        const Opening open = widestOpening(section(row.section));
        EXPECT_LT(open.width, reach.diameter) << "L" << row.section << " is open for " << open.width
                                              << " m from (" << open.from.x << ", " << open.from.y << ")";
    }
}

// The measure itself, on one district spoiled as a careless edit would: it must find the gap, as wide
// as what was taken away.
TEST_F(DistrictEdgeTest, ARoadBlockTakenAwayOpensTheStreetsWidth) {
    SceneObject& district = section(1);
    district.find("Boundary/North Edge/Road Block/Wall")->setParent(nullptr);
    EXPECT_NEAR(widestOpening(district).width, kStreetWidth, 2 * kSampleStep);
}

TEST_F(DistrictEdgeTest, ABuildingLowEnoughToJumpOverOpensItsWidth) {
    SceneObject& district = section(2);
    SceneObject& piece = *district.find("Boundary/East Edge")->child(0);
    const glm::vec3 size = piece.transform.localScale();
    piece.transform.setLocalScale({size.x, reach.jump, size.z});
    piece.transform.setLocalPosition(
        {piece.transform.localPosition().x, reach.jump * 0.5f, piece.transform.localPosition().z});
    EXPECT_NEAR(widestOpening(district).width, size.z, 2 * kSampleStep);
}

TEST_F(DistrictEdgeTest, EveryDistrictsGroundReachesUnderItsWholeRing) {
    for (const MissionRow& row : missionTable()) {
        const SceneObject& district = section(row.section);
        const SceneObject* ground = district.find(kDistrictGroundName);
        ASSERT_NE(ground, nullptr) << "L" << row.section;
        const BoxCollider* box = ground->get<BoxCollider>();
        ASSERT_NE(box, nullptr) << "L" << row.section;
        Bounds b = box->bounds();
        b.min -= district.transform.position();
        b.max -= district.transform.position();
        for (const glm::vec2 corner : {glm::vec2(-kHalf, -kHalf), glm::vec2(kHalf, kHalf)})
            EXPECT_TRUE(coversOnGround(b, corner))
                << "L" << row.section << " at " << corner.x << ", " << corner.y;
        EXPECT_NEAR(b.max.y, 0.0f, 1e-4f) << "L" << row.section;
    }
}

}  // namespace
}  // namespace precinct::testing
