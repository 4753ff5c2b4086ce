/*
 * Fires rays, linecasts, sphere and capsule sweeps and overlap checks at one row of colliders
 * along +X and compares what is found, by object name, with distances worked out by hand. The
 * fixture's constructor builds the row anew for each test, so a test may destroy, move or resize a
 * collider without touching the others. Most tests query straight after that set-up, with no
 * simulation step in between, so they also show that new colliders can be found at once. Where a
 * test does step or change the scene first, the order of those calls is the thing under test.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/mesh_collider.h"

namespace precinct::testing {
namespace {

using ::testing::ElementsAre;

// A row of shapes along +X, each with its near face at a known distance from the origin:
//   Trigger box at x=3 (near face 2.5), Box at x=5 (4.5), Hidden box on layer 2 at x=7 (6.5),
//   Sphere at x=10 (9.5), Capsule at x=15 (14.5), Mesh wall facing the origin at x=20 (20).
class QueryTest : public PhysicsTest {
protected:
    QueryTest() {
        triggerBox({3, 0, 0}, glm::vec3(1), "Trigger");
        staticBox({5, 0, 0}, glm::vec3(1), "Box");
        // The default query mask leaves this layer out, so the box stands between Box and Sphere
        // as a silent check: a query that ignored its mask would report it at 6.5.
        staticBox({7, 0, 0}, glm::vec3(1), "Hidden").setLayer(layer::kIgnoreQueries);
        SceneObject& sphere = scene().create("Sphere");
        sphere.transform.setPosition({10, 0, 0});
        sphere.add<SphereCollider>().setRadius(0.5f);
        SceneObject& capsule = scene().create("Capsule");
        capsule.transform.setPosition({15, 0, 0});
        auto& c = capsule.add<CapsuleCollider>();
        c.setRadius(0.5f);
        // The height counts both round caps. With radius 0.5 the straight part spans y -0.5 to 0.5
        // and the top is at y = 1, so a ray falling from y = 10 travels 9.
        c.setHeight(2);
        SceneObject& mesh = scene().create("Mesh");
        mesh.transform.setPosition({20, 0, 0});
        auto wall = std::make_shared<TriangleMesh>();
        // A 4 × 4 square in the plane x = 0 whose front faces -X, towards the origin.
        wall->vertices = {{0, -2, -2}, {0, 2, -2}, {0, 2, 2}, {0, -2, 2}};
        // The winding decides which side is solid to a ray. For 0, 2, 1 the edges are (0, 4, 4)
        // and (0, 4, 0), whose cross product is (-16, 0, 0), so the front looks towards -X.
        // Reversing the order would turn the wall round and break the cases that expect "Mesh".
        wall->indices = {0, 2, 1, 0, 3, 2};
        mesh.add<MeshCollider>().setMesh(wall);
    }
    // Gives "-" for a hit without an object, the same text the ray table uses for a miss, so a
    // success that carries no collider cannot pass as a named one.
    std::string nameOf(const Hit& h) { return h.object() ? h.object()->name : "-"; }
};

struct RayCase {
    const char* name;
    glm::vec3 origin;
    // Need not have unit length; a zero vector is a legal argument that must simply find nothing.
    glm::vec3 direction;
    float maxDistance;
    LayerMask mask;
    QueryTriggers triggers;
    const char* expected;  // "-" for no hit
    // Measured in world units from the ray's origin and compared only when something was hit, so
    // the 0 in the "-" rows is a filler.
    float distance;
};

const RayCase kRayCases[] = {
    {"TriggersByDefault",
     {0, 0, 0},
     {1, 0, 0},
     100,
     kDefaultQueryMask,
     QueryTriggers::Default,
     "Trigger",
     2.5f},
    {"TriggersIgnored", {0, 0, 0}, {1, 0, 0}, 100, kDefaultQueryMask, QueryTriggers::Ignore, "Box", 4.5f},
    {"NonUnitDirection", {0, 0, 0}, {7, 0, 0}, 100, kDefaultQueryMask, QueryTriggers::Ignore, "Box", 4.5f},
    {"TooShort", {0, 0, 0}, {1, 0, 0}, 4, kDefaultQueryMask, QueryTriggers::Ignore, "-", 0},
    {"OnlyLayerTwo",
     {0, 0, 0},
     {1, 0, 0},
     100,
     layerBit(layer::kIgnoreQueries),
     QueryTriggers::Default,
     "Hidden",
     6.5f},
    {"MaskWithoutLayerZero",
     {0, 0, 0},
     {1, 0, 0},
     100,
     kDefaultQueryMask & ~layerBit(0),
     QueryTriggers::Default,
     "-",
     0},
    {"StartInsideBoxSkipsIt",
     {5, 0, 0},
     {1, 0, 0},
     100,
     kDefaultQueryMask,
     QueryTriggers::Ignore,
     "Sphere",
     4.5f},
    {"StartInsideSphereSkipsIt",
     {10, 0.2f, 0},
     {1, 0, 0},
     100,
     kDefaultQueryMask,
     QueryTriggers::Ignore,
     "Capsule",
     4.5f},
    {"StartInsideCapsuleSkipsIt",
     {15, 0.6f, 0},
     {1, 0, 0},
     100,
     kDefaultQueryMask,
     QueryTriggers::Ignore,
     "Mesh",
     5.0f},
    {"StartInsideTriggerSkipsIt",
     {3, 0, 0},
     {1, 0, 0},
     100,
     kDefaultQueryMask,
     QueryTriggers::Default,
     "Box",
     1.5f},
    {"MeshBackFacePassesThrough",
     {25, 0, 0},
     {-1, 0, 0},
     100,
     kDefaultQueryMask,
     QueryTriggers::Ignore,
     "Capsule",
     9.5f},
    {"CapsuleCapFromAbove",
     {15, 10, 0},
     {0, -1, 0},
     100,
     kDefaultQueryMask,
     QueryTriggers::Ignore,
     "Capsule",
     9.0f},
    {"ZeroDirection", {0, 0, 0}, {0, 0, 0}, 100, kDefaultQueryMask, QueryTriggers::Default, "-", 0},
    {"NegativeDistance", {0, 0, 0}, {1, 0, 0}, -1, kDefaultQueryMask, QueryTriggers::Default, "-", 0},
    {"NonFiniteOrigin", {NAN, 0, 0}, {1, 0, 0}, 100, kDefaultQueryMask, QueryTriggers::Default, "-", 0},
};

class RaycastTest : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, ReportsTheNearestColliderTheRulesAllow) {
    const RayCase& c = GetParam();
    Hit hit;
    const bool found = physics.raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
    // The conditional yields a std::string, so the comparison is by text and not by the address of
    // the literal.
    EXPECT_EQ(found ? nameOf(hit) : "-", c.expected);
    if (found) {
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RaycastTest, ::testing::ValuesIn(kRayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, RayHitReportsPointAndANormalFacingTheCaster) {
    Hit hit;
    // The ray runs 0.2 above the axis so that the reported point can be told from the box's
    // centre: its y must be 0.2, not 0.
    ASSERT_TRUE(physics.raycast({0, 0.2f, 0}, {1, 0, 0}, hit, 100, kDefaultQueryMask, QueryTriggers::Ignore));
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.2f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    EXPECT_FALSE(hit.body) << "a static collider has no body";
}

// Leaves mask and trigger rule at their defaults, hence the trigger is in the list and the box on
// the ignored layer is not.
TEST_F(QueryTest, RaycastAllListsEveryColliderNearestFirst) {
    std::vector<std::string> names;
    std::vector<float> distances;
    for (const Hit& h : physics.raycastAll({0, 0, 0}, {1, 0, 0}, 100)) {
        names.push_back(nameOf(h));
        distances.push_back(h.distance);
    }
    EXPECT_THAT(names, ElementsAre("Trigger", "Box", "Sphere", "Capsule", "Mesh"));
    EXPECT_TRUE(std::is_sorted(distances.begin(), distances.end()));
}

// Four colliders qualify once triggers are ignored, but the buffer holds two. The two nearest must
// survive whatever order the world met them in, and the counter rises by one for the query, not by
// the two hits dropped.
TEST_F(QueryTest, RaycastAllIntoASmallBufferKeepsTheNearestAndCountsTheRest) {
    Hit hits[2];
    // Compared as a difference, so the test does not depend on the counter starting at zero.
    const std::uint64_t before = physics.stats().truncatedQueries;
    ASSERT_EQ(physics.raycastAll({0, 0, 0}, {1, 0, 0}, hits, 100, kDefaultQueryMask, QueryTriggers::Ignore),
              2);
    EXPECT_EQ(nameOf(hits[0]), "Box");
    EXPECT_EQ(nameOf(hits[1]), "Sphere");
    EXPECT_EQ(physics.stats().truncatedQueries, before + 1);
}

// The first line ends at x = 4, half a metre short of the box; the second ends in its centre. The
// distance is in world units, 4.5, not the fraction 0.9 of the line.
TEST_F(QueryTest, LinecastStopsAtItsEnd) {
    Hit hit;
    EXPECT_FALSE(physics.linecast({0, 0, 0}, {4, 0, 0}, hit, kDefaultQueryMask, QueryTriggers::Ignore));
    ASSERT_TRUE(physics.linecast({0, 0, 0}, {5, 0, 0}, hit, kDefaultQueryMask, QueryTriggers::Ignore));
    EXPECT_EQ(nameOf(hit), "Box");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(QueryTest, SphereCastStopsWhereTheSphereTouchesAndReportsTheSurfacePoint) {
    Hit hit;
    ASSERT_TRUE(
        physics.sphereCast({0, 0, 0}, 0.25f, {1, 0, 0}, hit, 100, kDefaultQueryMask, QueryTriggers::Ignore));
    EXPECT_EQ(nameOf(hit), "Box");
    // The distance is how far the sphere's centre travels, 4.25, while the point lies on the box's
    // face at 4.5. Adding distance and direction to the origin therefore does not give the contact
    // point.
    EXPECT_NEAR(hit.distance, 4.5f - 0.25f, 2e-3f);
    EXPECT_NEAR(hit.point.x, 4.5f, 2e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
}

TEST_F(QueryTest, SphereCastIncludesTriggersByDefault) {
    Hit hit;
    ASSERT_TRUE(physics.sphereCast({0, 0, 0}, 0.25f, {1, 0, 0}, hit));
    EXPECT_EQ(nameOf(hit), "Trigger");
}

TEST_F(QueryTest, SphereCastStartingOverlappingAColliderSkipsIt) {
    Hit hit;
    // At x = 4.2 with radius 0.5 the sphere already reaches 4.7, past the box's face at 4.5, so
    // the box is left out and the sweep goes on to the sphere, 4.8 further.
    ASSERT_TRUE(physics.sphereCast({4.2f, 0, 0}, 0.5f, {1, 0, 0}, hit, 100, kDefaultQueryMask,
                                   QueryTriggers::Ignore));
    EXPECT_EQ(nameOf(hit), "Sphere");
    EXPECT_NEAR(hit.distance, 9.5f - 0.5f - 4.2f, 2e-3f);
}

TEST_F(QueryTest, CapsuleCastStopsWhereTheCapsuleTouches) {
    Hit hit;
    // A capsule lying along Z, swept along +X into the sphere at x = 10.
    ASSERT_TRUE(physics.capsuleCast({7.5f, 0, -1}, {7.5f, 0, 1}, 0.25f, {1, 0, 0}, hit, 100,
                                    kDefaultQueryMask, QueryTriggers::Ignore));
    EXPECT_EQ(nameOf(hit), "Sphere");
    // The middle of the lying capsule touches first, at z = 0, so the travel is the gap along X
    // less the radius: 1.75.
    EXPECT_NEAR(hit.distance, 9.5f - 0.25f - 7.5f, 2e-3f);
}

// With the trigger rule left at its default, an overlap leaves triggers out, whereas rays and
// sphere casts report them. Callers who want volumes here must ask with Include.
TEST_F(QueryTest, OverlapSphereFindsShapesByTheirSurfaceAndIgnoresTriggersByDefault) {
    std::vector<std::string> names;
    for (Collider* c : physics.overlapSphere({4, 0, 0}, 1.2f)) names.push_back(c->object().name);
    // The sphere reaches from x = 2.8 to 5.2: into the trigger (2.5..3.5) and the box (4.5..5.5).
    EXPECT_THAT(names, ElementsAre("Box"));
    names.clear();
    for (Collider* c : physics.overlapSphere({4, 0, 0}, 1.2f, kDefaultQueryMask, QueryTriggers::Include))
        names.push_back(c->object().name);
    EXPECT_THAT(names, ElementsAre("Trigger", "Box"));
}

TEST_F(QueryTest, OverlapSphereIsShapeExact) {
    // Near the sphere at x = 10 but outside it: inside its bounding box, not inside the ball.
    EXPECT_TRUE(physics.overlapSphere({10.45f, 0.45f, 0.45f}, 0.05f).empty());
    EXPECT_FALSE(physics.overlapSphere({10.3f, 0.3f, 0.0f}, 0.05f).empty());
}

// The upright capsule is passed through the box, the trigger and empty space in turn; at x = 1 the
// nearest face is 1.5 away.
TEST_F(QueryTest, CheckCapsuleSaysWhetherAnythingSolidIsThere) {
    EXPECT_TRUE(physics.checkCapsule({5, -2, 0}, {5, 2, 0}, 0.1f));
    EXPECT_FALSE(physics.checkCapsule({3, -2, 0}, {3, 2, 0}, 0.1f)) << "the trigger is ignored";
    EXPECT_TRUE(physics.checkCapsule({3, -2, 0}, {3, 2, 0}, 0.1f, kDefaultQueryMask, QueryTriggers::Include));
    EXPECT_FALSE(physics.checkCapsule({1, -2, 0}, {1, 2, 0}, 0.1f));
}

TEST_F(QueryTest, CollidersOnObjectsBeingDestroyedOrInactiveAreNotFound) {
    // Destruction takes effect for queries at once, although the object is freed only at the end
    // of the frame. No step is run between the change and the ray.
    scene().destroy(*scene().findByName("Box"));
    Hit hit;
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {1, 0, 0}, hit, 100, kDefaultQueryMask, QueryTriggers::Ignore));
    EXPECT_EQ(nameOf(hit), "Sphere");
    scene().findByName("Sphere")->setActive(false);
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {1, 0, 0}, hit, 100, kDefaultQueryMask, QueryTriggers::Ignore));
    EXPECT_EQ(nameOf(hit), "Capsule");
}

TEST_F(QueryTest, AStaticColliderMovedThisFrameIsFoundWhereItNowIs) {
    // The step puts the static box into the world at its old place first, so the ray must notice a
    // later move rather than a first placement.
    steps(1);
    scene().findByName("Box")->transform.setPosition({1, 0, 0});
    Hit hit;
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {1, 0, 0}, hit, 100, kDefaultQueryMask, QueryTriggers::Ignore));
    EXPECT_EQ(nameOf(hit), "Box");
    EXPECT_NEAR(hit.distance, 0.5f, 1e-3f);
}

TEST_F(QueryTest, AColliderResizedAtRunTimeIsFoundAtItsNewSize) {
    scene().findByName("Box")->get<BoxCollider>()->setSize({5, 1, 1});
    Hit hit;
    // The box now spans 2.5 to 7.5. The trigger's near face is also at 2.5, so triggers have to be
    // ignored for the distance to prove anything.
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {1, 0, 0}, hit, 100, kDefaultQueryMask, QueryTriggers::Ignore));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

// A hit does not keep its collider alive. Code that stores one across frames must test the
// collider or object() before use.
TEST_F(QueryTest, AHitKeptAfterItsColliderIsFreedReadsEmpty) {
    Hit hit;
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {1, 0, 0}, hit, 100, kDefaultQueryMask, QueryTriggers::Ignore));
    scene().destroy(*scene().findByName("Box"));
    EXPECT_TRUE(hit.collider) << "still there until the frame ends";
    steps(1);
    EXPECT_FALSE(hit.collider);
    EXPECT_EQ(hit.object(), nullptr);
}

TEST_F(QueryTest, EachColliderOfACompoundBodyIsHitOnItsOwnWithTheBody) {
    SceneObject& body = scene().create("Body");
    body.transform.setPosition({0, 10, 0});
    auto& rb = body.add<RigidBody>();
    rb.setKinematic(true);
    SceneObject& upper = scene().create("Upper", &body);
    upper.transform.setLocalPosition({0, 1, 0});
    upper.add<BoxCollider>();
    SceneObject& lower = scene().create("Lower", &body);
    lower.transform.setLocalPosition({0, -1, 0});
    lower.add<SphereCollider>();
    std::vector<std::string> names;
    // The ray covers y = 20 down to 5, so it crosses both children, centred at y = 11 and 9, and
    // stops well above the row at y = 0.
    for (const Hit& h : physics.raycastAll({0, 20, 0}, {0, -1, 0}, 15)) {
        names.push_back(nameOf(h));
        // The colliders sit on child objects without a body of their own, yet each reports the
        // body of the parent.
        EXPECT_EQ(h.body.get(), &rb);
    }
    EXPECT_THAT(names, ElementsAre("Upper", "Lower"));
}

}  // namespace
}  // namespace precinct::testing
