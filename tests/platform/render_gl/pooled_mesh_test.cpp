#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene.h"
#include "render_fixture.h"

namespace precinct::testing {
namespace {

constexpr int kCopies = 10;
constexpr glm::vec3 kDecalColour{0.9f, 0.1f, 0.1f};

struct PooledMeshCase {
    const char* name;
    bool dynamic;
    bool rebakes;  // whether showing, moving and hiding copies re-bakes the static batches
};

const PooledMeshCase kPooledMeshCases[] = {
    {"MarkedDynamic", true, false},
    {"Unmarked", false, true},
};

// A wall and a pool of decal-like copies, all present when the scene loads (the copies inactive under
// the pool), drawn frame after frame while copies are shown, moved and hidden as a pool hands them out.
class PooledMeshTest : public RenderTest, public ::testing::WithParamInterface<PooledMeshCase> {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        const bool dynamic = GetParam().dynamic;
        load([dynamic](Scene& s) {
            addShape(s, "Wall", {0, 0, 10}, {20, 20, 1}, {0.5f, 0.5f, 0.5f});
            SceneObject& pool = s.create("Pool");
            for (int i = 0; i < kCopies; ++i) {
                MeshRenderer& r = addShape(s, "Decal", {0, -50, 0}, {1, 1, 0.1f}, kDecalColour);
                r.dynamic = dynamic;
                r.object().setParent(&pool);
                r.object().setPoolHome(&pool);
                r.object().setActive(false);
            }
        });
        const auto pooled = engine.scene().findByName("Pool")->children();
        copies.assign(pooled.begin(), pooled.end());
    }
    // Shows copy `i` at `at`, as the pool hands one out.
    void show(int i, glm::vec3 at) {
        copies[i]->setActive(true);
        copies[i]->transform.setPosition(at);
    }

    std::vector<SceneObject*> copies;
};

TEST_P(PooledMeshTest, ShowingMovingAndHidingCopiesRebakesOnlyUnmarkedMeshes) {
    draw();
    const std::uint64_t bakesAtLoad = renderer->stats().staticBakes;
    EXPECT_EQ(renderer->stats().staticRebakes, 0u);
    for (int frame = 0; frame < 3 * kCopies; ++frame) {
        const int i = frame % kCopies;
        show(i, {static_cast<float>(i) - 4.5f, 0, 5});
        if (frame >= kCopies / 2) copies[(frame - kCopies / 2) % kCopies]->returnToPool();
        engine.frame(1.0f / 60.0f);
        draw();
    }
    EXPECT_EQ(renderer->stats().staticRebakes > 0, GetParam().rebakes);
    if (!GetParam().rebakes) {
        EXPECT_EQ(renderer->stats().staticBakes, bakesAtLoad);
    }
}

TEST_P(PooledMeshTest, AShownCopyIsDrawnWhereThePoolPutsIt) {
    draw();
    show(0, {0, 0, 5});
    engine.frame(1.0f / 60.0f);
    EXPECT_TRUE(pixelNear(draw(), {0.5f, 0.5f}, kDecalColour));
    copies[0]->transform.setPosition({0, 0, 6});
    engine.frame(1.0f / 60.0f);
    EXPECT_TRUE(pixelNear(draw(), {0.5f, 0.5f}, kDecalColour));
    copies[0]->returnToPool();
    engine.frame(1.0f / 60.0f);
    EXPECT_TRUE(pixelNear(draw(), {0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}));
}

INSTANTIATE_TEST_SUITE_P(Flags, PooledMeshTest, ::testing::ValuesIn(kPooledMeshCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace precinct::testing
