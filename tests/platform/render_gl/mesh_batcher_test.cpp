/*
 * Drives MeshBatcher through scene loads and frames and checks which meshes land in its static
 * geometry, which count as moving, and when the static part is baked again. The fixture's load
 * hands a new scene to the batcher and runs the first update, which bakes it. After that, next
 * runs one engine frame and then one update, so a change to a renderer is checked after a call to
 * next. Because the load itself bakes, tests that count bakes read staticBakes first and compare
 * against it.
 */
#include <functional>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/render/gl/mesh_batcher.h"
#include "platform/render/gl/procedural_art.h"

namespace precinct::testing {
namespace {

// The batcher needs no GL: these tests look at the geometry it bakes.
class MeshBatcherTest : public ::testing::Test {
protected:
    // Loads a scene made by `build`; every mesh it makes is static from then on.
    void load(std::function<void(Scene&)> build) {
        // The name takes the count before registering, so a second load in one test gets a name of
        // its own. The new scene's index is the count afterwards, less one.
        engine.registerScene("Scene " + std::to_string(engine.sceneCount()), std::move(build));
        engine.loadSceneNow(engine.sceneCount() - 1);
        // This has to follow loadSceneNow, since engine.scene() is the new scene only from then
        // on.
        batcher.takeScene(engine.scene());
        batcher.update();
    }
    static MeshRenderer& addBox(Scene& scene, const std::string& name, glm::vec3 at, int layer = 0) {
        SceneObject& o = scene.create(name);
        o.transform.setPosition(at);
        o.setLayer(layer);
        return o.add<MeshRenderer>();
    }
    MeshRenderer& renderer(const std::string& name) {
        // Tests look up meshes they have just deactivated, so the search has to reach inactive
        // objects too. The name must belong to an object with a MeshRenderer, as both results are
        // dereferenced directly.
        return *engine.scene().findByName(name, true)->get<MeshRenderer>();
    }
    // The next drawn frame.
    void next() {
        engine.frame(1.0f / 60.0f);
        batcher.update();
    }

    Engine engine;
    // Declared before batcher, whose initialiser uses it: members are built in the order of
    // declaration and destroyed in reverse.
    ShapeLibrary shapes;
    MeshBatcher batcher{shapes};
};

TEST_F(MeshBatcherTest, MeshesOfTheLoadShareOneRangePerLayerAndTexture) {
    load([](Scene& s) {
        for (int i = 0; i < 50; ++i) addBox(s, "Box " + std::to_string(i), {i, 0, 10});
        for (int i = 0; i < 20; ++i) {
            MeshRenderer& r = addBox(s, "Building " + std::to_string(i), {i, 0, 20});
            r.mesh = MeshKind::Custom;
            r.customMesh = std::string(kBuildingMesh);
        }
        addBox(s, "On layer 5", {0, 5, 0}, 5);
    });
    const BatchGeometry& g = batcher.staticGeometry();
    const std::uint32_t cell = batchCell(glm::vec3(0.0f));  // every mesh stands within one cell
    // Plain boxes and windowed buildings on layer 0 differ in texture, and the lone box differs in
    // layer, so the 50 + 20 + 1 = 71 meshes need three keys.
    ASSERT_EQ(g.ranges.size(), 3u);
    EXPECT_EQ(g.ranges[0].key, (BatchKey{.layer = 0, .texture = TextureKind::None, .cell = cell}));
    EXPECT_EQ(g.ranges[1].key, (BatchKey{.layer = 0, .texture = TextureKind::Windows, .cell = cell}));
    EXPECT_EQ(g.ranges[2].key, (BatchKey{.layer = 5, .texture = TextureKind::None, .cell = cell}));
    EXPECT_EQ(batcher.stats().staticMeshes, 71);
    EXPECT_EQ(batcher.stats().movingMeshes, 0);
    EXPECT_TRUE(batcher.movingGeometry().ranges.empty());
}

// Each cell of the ground gets its own range, bounded by what stands in it.
TEST_F(MeshBatcherTest, MeshesInOtherCellsTakeRangesOfTheirOwn) {
    load([](Scene& s) {
        addBox(s, "Here", {10, 0, 10});
        addBox(s, "Also here", {20, 0, 10});
        // Exactly one cell size further along x than the first box, so it falls in the
        // neighbouring cell whatever the size is.
        addBox(s, "Next cell", {10 + kBatchCellSize, 0, 10});
    });
    const BatchGeometry& g = batcher.staticGeometry();
    ASSERT_EQ(g.ranges.size(), 2u);
    EXPECT_EQ(g.ranges[0].key.cell, batchCell({10, 0, 10}));
    EXPECT_EQ(g.ranges[1].key.cell, batchCell({10 + kBatchCellSize, 0, 10}));
    // A box reaches half a unit each way from its position, so the boxes at x = 10 and 20 give 10
    // - 0.5 = 9.5 and 20 + 0.5 = 20.5. The bounds hug the boxes and do not widen to the cell.
    EXPECT_EQ(g.ranges[0].low, glm::vec3(9.5f, -0.5f, 9.5f));
    EXPECT_EQ(g.ranges[0].high, glm::vec3(20.5f, 0.5f, 10.5f));
    EXPECT_EQ(g.ranges[1].low, glm::vec3(9.5f + kBatchCellSize, -0.5f, 9.5f));
}

TEST_F(MeshBatcherTest, AStaticMeshMovedOnceIsBakedWhereItNowIs) {
    load([](Scene& s) { addBox(s, "Crate", {0, 0, 0}); });
    renderer("Crate").transform().setPosition({100, 0, 0});
    next();
    EXPECT_TRUE(batcher.isBatched(renderer("Crate")));
    EXPECT_TRUE(batcher.staticChanged());
    // The box now spans x from 99.5 to 100.5. Taking the minimum over all vertices also catches a
    // stale copy at the old place, which would pull it down to -0.5.
    float lowestX = 1e9f;
    for (const GpuVertex& v : batcher.staticGeometry().vertices) lowestX = std::min(lowestX, v.position.x);
    EXPECT_FLOAT_EQ(lowestX, 99.5f);
}

TEST_F(MeshBatcherTest, AStaticMeshThatKeepsMovingBecomesAMovingOne) {
    load([](Scene& s) {
        addBox(s, "Door", {0, 0, 0});
        addBox(s, "Wall", {5, 0, 0});
    });
    renderer("Door").transform().setPosition({1, 0, 0});
    next();
    // The second move comes one update after the first, inside the restless window, and that is
    // what turns the door into a moving mesh. The wall has to stay static while the door leaves.
    renderer("Door").transform().setPosition({2, 0, 0});
    next();
    EXPECT_FALSE(batcher.isBatched(renderer("Door")));
    EXPECT_TRUE(batcher.isBatched(renderer("Wall")));
    EXPECT_EQ(batcher.stats().movingMeshes, 1);
    EXPECT_EQ(batcher.stats().staticMeshes, 1);
}

// Two moves further apart than the restless window are two recentrings, not motion.
TEST_F(MeshBatcherTest, MovesFarApartKeepAMeshStatic) {
    load([](Scene& s) { addBox(s, "Kiosk", {0, 0, 0}); });
    renderer("Kiosk").transform().setPosition({1, 0, 0});
    next();
    // With this many quiet updates in between, the second move is seen kRestlessFrames + 1 updates
    // after the first, just past the window.
    for (std::uint64_t i = 0; i < MeshBatcher::kRestlessFrames; ++i) next();
    renderer("Kiosk").transform().setPosition({2, 0, 0});
    next();
    EXPECT_TRUE(batcher.isBatched(renderer("Kiosk")));
}

TEST_F(MeshBatcherTest, NothingIsRebakedWhileNothingChanges) {
    load([](Scene& s) { addBox(s, "Crate", {0, 0, 0}); });
    next();
    const std::uint64_t bakes = batcher.stats().staticBakes;
    for (int i = 0; i < 10; ++i) next();
    EXPECT_EQ(batcher.stats().staticBakes, bakes);
    // The flag does not stay up after the load's bake: an update that changes nothing leaves it
    // false.
    EXPECT_FALSE(batcher.staticChanged());
}

struct LookChange {
    const char* name;
    std::function<void(MeshRenderer&)> change;
    int expectedStatic;  // meshes in the static geometry afterwards (of 2)
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of
    // the struct's raw bytes.
    friend void PrintTo(const LookChange& c, std::ostream* os) { *os << c.name; }
};

// A mesh that is hidden, disabled or without a known shape drops out, leaving 1 of 2. A new
// colour, layer or alpha keeps both, but the baked vertices or their range must be made again.
const LookChange kLookChanges[] = {
    {"Hidden", [](MeshRenderer& r) { r.object().setActive(false); }, 1},
    {"Disabled", [](MeshRenderer& r) { r.setEnabled(false); }, 1},
    {"Recoloured",
     [](MeshRenderer& r) {
         r.material().color = {0, 1, 0, 1};
     },
     2},
    {"MovedToAnotherLayer", [](MeshRenderer& r) { r.object().setLayer(7); }, 2},
    {"GivenAnUnknownMesh", [](MeshRenderer& r) { r.mesh = MeshKind::Custom; }, 1},
    {"MadeTransparent", [](MeshRenderer& r) { r.material().color.w = 0.5f; }, 2},
};

class MeshBatcherChangeTest : public MeshBatcherTest, public ::testing::WithParamInterface<LookChange> {};

TEST_P(MeshBatcherChangeTest, RebakesTheStaticGeometry) {
    load([](Scene& s) {
        addBox(s, "Changed", {0, 0, 0});
        addBox(s, "Kept", {3, 0, 0});
    });
    const std::uint64_t bakes = batcher.stats().staticBakes;
    GetParam().change(renderer("Changed"));
    next();
    // Exactly one more bake, whatever the change was. None of them makes the mesh a moving one,
    // unlike repeated changes of position.
    EXPECT_EQ(batcher.stats().staticBakes, bakes + 1);
    EXPECT_EQ(batcher.stats().staticMeshes, GetParam().expectedStatic);
    EXPECT_EQ(batcher.stats().movingMeshes, 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, MeshBatcherChangeTest, ::testing::ValuesIn(kLookChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeshBatcherTest, AMeshShownAgainReturnsToTheBatch) {
    load([](Scene& s) { addBox(s, "Pickup", {0, 0, 0}); });
    renderer("Pickup").object().setActive(false);
    next();
    EXPECT_EQ(batcher.stats().staticMeshes, 0);
    // Hiding does not cost a mesh of the load its static standing, so it is baked again here.
    renderer("Pickup").object().setActive(true);
    next();
    EXPECT_EQ(batcher.stats().staticMeshes, 1);
}

TEST_F(MeshBatcherTest, AMeshAddedAfterTheLoadIsAMovingOne) {
    load([](Scene& s) { addBox(s, "Wall", {0, 0, 0}); });
    addBox(engine.scene(), "Shell", {1, 1, 1});
    // Unlike takeScene in load, this picks up the added mesh without making it static.
    batcher.followScene(engine.scene());
    next();
    EXPECT_FALSE(batcher.isBatched(renderer("Shell")));
    EXPECT_TRUE(batcher.isBatched(renderer("Wall")));
    EXPECT_EQ(batcher.stats().movingMeshes, 1);
}

TEST_F(MeshBatcherTest, ADynamicMeshOfTheLoadIsNeverBakedIntoTheStaticGeometry) {
    load([](Scene& s) {
        addBox(s, "Wall", {0, 0, 0});
        MeshRenderer& shell = addBox(s, "Shell", {1, 1, 1});
        // Marked while the scene is being built, so the load's bake already leaves it out.
        // Showing, moving and hiding it later then cost no bake at all.
        shell.dynamic = true;
        shell.object().setActive(false);
    });
    const std::uint64_t bakes = batcher.stats().staticBakes;
    renderer("Shell").object().setActive(true);
    next();
    renderer("Shell").transform().setPosition({2, 1, 1});
    next();
    renderer("Shell").object().setActive(false);
    next();
    EXPECT_FALSE(batcher.isBatched(renderer("Shell")));
    EXPECT_EQ(batcher.stats().staticBakes, bakes);
    EXPECT_EQ(batcher.stats().staticRebakes, 0u);
    // The shell was hidden for the checks above, so it is shown once more to prove that it does
    // count as a moving mesh.
    renderer("Shell").object().setActive(true);
    next();
    EXPECT_EQ(batcher.stats().movingMeshes, 1);
}

TEST_F(MeshBatcherTest, AMeshMarkedDynamicAfterTheLoadLeavesTheStaticGeometryOnce) {
    load([](Scene& s) {
        addBox(s, "Door", {0, 0, 0});
        addBox(s, "Wall", {3, 0, 0});
    });
    renderer("Door").dynamic = true;
    next();
    EXPECT_FALSE(batcher.isBatched(renderer("Door")));
    // Taking the door out of the static geometry costs one rebake. The moves below must add none,
    // so the count is still 1 after them.
    EXPECT_EQ(batcher.stats().staticRebakes, 1u);
    for (int i = 0; i < 5; ++i) {
        renderer("Door").transform().setPosition({0, 0, float(i)});
        next();
    }
    EXPECT_EQ(batcher.stats().staticRebakes, 1u);
    EXPECT_EQ(batcher.stats().staticMeshes, 1);
}

TEST_F(MeshBatcherTest, ADestroyedMeshLeavesTheBatchAndIsNotedOnce) {
    load([](Scene& s) {
        addBox(s, "Barrel", {0, 0, 0});
        addBox(s, "Wall", {3, 0, 0});
    });
    engine.scene().destroy(renderer("Barrel").object());
    next();  // freed at the frame's end, before the batcher looks
    EXPECT_TRUE(batcher.sawFreedRenderer());
    EXPECT_EQ(batcher.stats().staticMeshes, 1);
    // The note covers a single update, so a second one without a new loss clears it.
    next();
    EXPECT_FALSE(batcher.sawFreedRenderer());
    // Following the scene again must neither bring the barrel back nor count the wall twice.
    batcher.followScene(engine.scene());
    next();
    EXPECT_EQ(batcher.stats().staticMeshes, 1);
}

TEST_F(MeshBatcherTest, MovingMeshesOverCapacityAreDroppedAndCounted) {
    // An empty load, so that every box added below is a moving mesh and the capacity is theirs
    // alone.
    load([](Scene&) {});
    const std::size_t boxVertices = shapes.find(MeshKind::Box, {})->vertices.size();
    // Integer division rounds down, so the room left after this many boxes is less than one box.
    // The three extra ones are therefore dropped and counted.
    const std::size_t fitting = MeshBatcher::kMovingVertexCapacity / boxVertices;
    for (std::size_t i = 0; i < fitting + 3; ++i) addBox(engine.scene(), "Debris", {0, 0, 0});
    batcher.followScene(engine.scene());
    next();
    EXPECT_EQ(batcher.stats().movingMeshes, static_cast<int>(fitting));
    EXPECT_EQ(batcher.stats().droppedMeshes, 3);
}

}  // namespace
}  // namespace precinct::testing
