/*
 * Checks a small terrain in two roles: as data that can be asked for heights and texture weights
 * at a world position, and as a surface that rays and bodies meet through its collider. The
 * fixture places it away from the origin, so a lookup that forgot the object's position would
 * fail. Several tests replace the heights or weights after the collider was added.
 */
#include <vector>

#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"

namespace precinct::testing {
namespace {

// A 3 × 3-sample terrain over 10 × 10 m at (100, 0, 200) with a raised far corner, and two textures
// on a 2 × 2 grid: texture 0 on the west column, texture 1 on the east one.
class TerrainTest : public PhysicsTest {
protected:
    TerrainTest() {
        field.transform.setPosition({100, 0, 200});
        terrain.setHeights(3, 3, {10, 10}, {0, 0, 0, 0, 1, 2, 0, 2, 4});
        // The weights of one cell stand together and x runs fastest: (1, 0) is a west cell, (0, 1)
        // an east one.
        terrain.setTextureWeights(2, 2, 2, {1, 0, 0, 1, 1, 0, 0, 1});
        field.add<TerrainCollider>();
    }
    // Members are initialised in the order of declaration, so field has to stay above terrain,
    // which is added to it.
    SceneObject& field = scene().create("Terrain");
    Terrain& terrain = field.add<Terrain>();
};

struct WeightCase {
    glm::vec3 position;
    int dominant;
};

TEST_F(TerrainTest, TextureWeightsAreReadAtTheCellUnderThePointAndClampedAtTheEdges) {
    const WeightCase cases[] = {
        {{101, 0, 201}, 0},  // west column
        {{109, 0, 201}, 1},  // east column
        {{50, 0, 201}, 0},   // west of the terrain: the first column
        {{500, 0, 900}, 1},  // beyond the far corner: the last cell
    };
    for (const WeightCase& c : cases) {
        float weights[4] = {-1, -1, -1, -1};
        ASSERT_EQ(terrain.textureWeightsAt(c.position, weights), 2);
        EXPECT_EQ(weights[c.dominant], 1.0f);
        // With two textures, 1 - dominant is the other one.
        EXPECT_EQ(weights[1 - c.dominant], 0.0f);
        EXPECT_EQ(terrain.dominantTextureAt(c.position), c.dominant);
    }
}

// In the first case textures 1 and 2 tie at 0.4 and 1 wins; with all weights zero the answer is 0,
// not an error.
TEST_F(TerrainTest, TiedWeightsKeepTheLowerTexture) {
    terrain.setTextureWeights(1, 1, 3, {0.2f, 0.4f, 0.4f});
    EXPECT_EQ(terrain.dominantTextureAt({105, 0, 205}), 1);
    terrain.setTextureWeights(1, 1, 2, {0, 0});
    EXPECT_EQ(terrain.dominantTextureAt({105, 0, 205}), 0);
}

// Sampling has to follow the collider's triangles. At (101, 201) blending all four corners would
// give 0.2 × 0.2 × 1 = 0.04, while a flat triangle gives 0 or 0.2 depending on the diagonal, far
// outside the tolerance.
TEST_F(TerrainTest, SampledHeightMatchesTheColliderSurface) {
    const glm::vec2 points[] = {{101, 201}, {104, 203}, {106, 208}, {109, 209}, {102.5f, 207.5f}};
    for (glm::vec2 p : points) {
        Hit hit;
        ASSERT_TRUE(physics.raycast({p.x, 50, p.y}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.collider.get(), field.get<TerrainCollider>());
        EXPECT_NEAR(hit.point.y, terrain.sampleHeight({p.x, 0, p.y}), 1e-3f) << p.x << ", " << p.y;
    }
}

TEST_F(TerrainTest, ABallComesToRestOnTheTerrain) {
    SceneObject& ball = dynamicSphere({101, 3, 201}, 0.25f);
    // Keeps the ball from rolling away down the slope.
    ball.get<RigidBody>()->setFreezeRotation(true);
    steps(100);
    EXPECT_NEAR(ball.transform.position().y, terrain.sampleHeight(ball.transform.position()) + 0.25f, 0.05f);
}

TEST_F(TerrainTest, NewHeightsReachTheCollider) {
    // Also changes the sample count, so the collider must take over the new grid, not just new
    // values.
    terrain.setHeights(2, 2, {10, 10}, {5, 5, 5, 5});
    Hit hit;
    ASSERT_TRUE(physics.raycast({105, 50, 205}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 5.0f, 1e-3f);
}

TEST_F(TerrainTest, TheActiveTerrainIsTheFirstOnAnActiveObject) {
    EXPECT_EQ(Terrain::active(scene()), &terrain);
    field.setActive(false);
    EXPECT_EQ(Terrain::active(scene()), nullptr);
}

TEST_F(TerrainTest, HeightsThatDoNotFitTheGridAreRefusedWithALogLine) {
    const std::size_t before = logLines();
    // A 3 × 3 grid needs nine heights and is given three.
    EXPECT_FALSE(terrain.setHeights(3, 3, {10, 10}, {1, 2, 3}));
    EXPECT_EQ(logLines(), before + 1);
    EXPECT_EQ(terrain.samplesX(), 3);
}

}  // namespace
}  // namespace precinct::testing
