// What a shot strikes in the city: every prop's collider carries the surface tag that picks its
// impact, read through real ray casts in a loaded mission.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/tags.h"
#include "flow/level/play_scene_fixture.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/play/palette.h"

namespace precinct::testing {
namespace {

// A ray one metre in front of a face of the object, cast back at it. `face` is a unit axis of the
// object's own box; `offset` moves the aim across the face, in the box's units.
struct SurfaceCase {
    int mission;
    const char* path;  // below the mission's section Ln
    glm::vec3 face;
    glm::vec3 offset;
    std::string_view surface;
};

constexpr glm::vec3 kTop{0, 1, 0};
constexpr glm::vec3 kFront{0, 0, 1};

// Streets and pavements are stone, cars, lamp posts and steel sheds metal, crates, benches and doors
// wood, shop windows and glass towers glass, parks dirt.
const SurfaceCase kCases[] = {
    {1, "Ground", kTop, {}, tag::kStone},  // the crossing of the two streets
    {1, "Pavements/Pavement 1", kTop, {}, tag::kStone},
    {1, "Streets/Lamp 1/Post", kFront, {}, tag::kMetal},
    {1, "Props/Crate 1", kTop, {}, tag::kWood},
    {1, "Props/Container 1/Box", kTop, {}, tag::kMetal},
    {1, "Props/Barrel 1", kTop, {}, tag::kMetal},
    {1, "Buildings/Warehouse 1", kTop, {}, tag::kMetal},
    {2, "Props/Taxi/Body", kTop, {0, 0, 0.45f}, tag::kMetal},  // the bonnet, ahead of the cabin
    {2, "Props/Taxi/Cabin", kFront, {}, tag::kGlass},
    {2, "Props/Bench 1/Seat", kTop, {}, tag::kWood},
    {2, "Buildings/Annex 1", kTop, {}, tag::kStone},
    {4, "Props/Lawn 3", kTop, {0.3f, 0, 0.3f}, tag::kDirt},  // a garden, numbered after its houses
    {4, "Props/Tree 3/Trunk", kFront, {}, tag::kWood},
    {5, "Props/Shop Front 1/Window", kFront, {}, tag::kGlass},
    {5, "Props/Shop Front 1/Door", kFront, {}, tag::kWood},
    {5, "Props/Plaza Lawn", kTop, {0.3f, 0, 0}, tag::kDirt},
    {5, "Props/Fountain", kTop, {}, tag::kStone},
};

class SurfaceTest : public PlaySceneTest {
protected:
    void play(int mission) {
        startMissionAndDismissInstructions(mission);
        frames(1);
    }
    SceneObject& section(int mission) { return object("L" + std::to_string(mission)); }

    // The object a ray one metre out from the face strikes, or null.
    SceneObject* strike(SceneObject& target, glm::vec3 face, glm::vec3 offset) {
        const Transform& t = target.transform;
        const glm::vec3 aim = t.transformPoint(face * 0.5f + offset);
        const glm::vec3 out = glm::normalize(t.transformDirection(face));
        Hit hit;
        if (!PhysicsWorld::of(engine)->raycast(aim + out, -out, hit, 1.5f)) return nullptr;
        return hit.object();
    }
};

TEST_F(SurfaceTest, ShotsAtPropsStrikeTheirSurface) {
    int loaded = 0;
    for (const SurfaceCase& c : kCases) {
        SCOPED_TRACE(std::string(c.path) + " in mission " + std::to_string(c.mission));
        if (c.mission != loaded) {
            play(c.mission);
            loaded = c.mission;
        }
        SceneObject* target = section(c.mission).find(c.path);
        ASSERT_NE(target, nullptr);
        SceneObject* struck = strike(*target, c.face, c.offset);
        ASSERT_NE(struck, nullptr) << "the ray struck nothing";
        EXPECT_EQ(struck, target) << "struck " << struck->name;
        EXPECT_EQ(struck->tag, c.surface);
    }
}

// The boundary ring's office blocks with a glass facade read as glass from the street.
TEST_F(SurfaceTest, GlassOfficeBlocksOfTheRingStrikeAsGlass) {
    play(2);
    struct Edge {
        const char* name;
        glm::vec3 inward;  // the face towards the district's middle, in the block's own axes
    };
    int glassBlocks = 0;
    for (const Edge& e : {Edge{"North Edge", {0, 0, -1}}, Edge{"South Edge", {0, 0, 1}},
                          Edge{"East Edge", {-1, 0, 0}}, Edge{"West Edge", {1, 0, 0}}}) {
        SceneObject* edge = section(2).find(std::string("Boundary/") + e.name);
        ASSERT_NE(edge, nullptr) << e.name;
        for (SceneObject* block : edge->children()) {
            const MeshRenderer* look = block->get<MeshRenderer>();
            if (!look || look->material().color != palette::kGlass) continue;
            ++glassBlocks;
            SceneObject* struck = strike(*block, e.inward, {});
            ASSERT_EQ(struck, block) << block->name;
            EXPECT_EQ(struck->tag, tag::kGlass) << block->name;
        }
    }
    EXPECT_GT(glassBlocks, 0) << "downtown's ring has glass blocks";
}

class SectionSurfaceTest : public ::testing::Test {
protected:
    SectionSurfaceTest() { registerGameScenes(engine); }
    Engine engine;
};

bool isSurface(std::string_view t) {
    return std::find(tag::kSurfaces.begin(), tag::kSurfaces.end(), t) != tag::kSurfaces.end();
}

// The section Ln a collider belongs to, or empty outside the city.
std::string sectionOf(const SceneObject& object) {
    const SceneObject* o = &object;
    while (o->parent() && o->parent()->name != "City") o = o->parent();
    return o->parent() ? o->name : std::string();
}

// Everything the city builds to stand in the way of a shot says what it is made of: no static
// collider is left untagged (the road markings, awnings and tree crowns, which have no surface worth
// telling apart, carry no collider at all).
TEST_F(SectionSurfaceTest, EveryStaticColliderInEverySectionHasASurface) {
    constexpr int kUntaggedForAReason = 0;
    engine.loadSceneNow(engine.sceneIndex(kPlaySceneName));
    std::vector<Collider*> colliders;
    engine.scene().findAll(colliders, true);
    std::map<std::string, int> staticPerSection;
    int untagged = 0;
    for (const Collider* c : colliders) {
        const std::string section = sectionOf(c->object());
        if (section.empty() || c->isTrigger() || c->attachedRigidbody()) continue;
        ++staticPerSection[section];
        if (!isSurface(c->object().tag)) {
            ++untagged;
            ADD_FAILURE() << section << ": " << c->object().name << " is tagged \"" << c->object().tag
                          << "\"";
        }
    }
    EXPECT_EQ(staticPerSection.size(), static_cast<std::size_t>(kMissionCount)) << "every section was seen";
    for (const auto& [section, count] : staticPerSection) EXPECT_GT(count, 0) << section;
    EXPECT_EQ(untagged, kUntaggedForAReason);
}

}  // namespace
}  // namespace precinct::testing
