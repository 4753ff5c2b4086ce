/*
 * Checks the sprite atlas on the CPU: a name gives a UV region, and the tests read the atlas's
 * RGBA bytes at points inside that region. They share the one atlas that uiSprites() builds on
 * first use and only read it, so they can run in any order. Alpha carries a sprite's shape while
 * its visible texels stay white.
 */
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "ui_atlases.h"

namespace precinct::testing {
namespace {

class SpriteAtlasTest : public ::testing::Test {
protected:
    // The alpha of the texel at a point of the region (0..1 across it, from its top-left corner).
    int alphaAt(SpriteRegion r, glm::vec2 at) const {
        const glm::vec2 uv = r.uvTopLeft + (r.uvBottomRight - r.uvTopLeft) * at;
        // Truncation picks the texel that holds the point. Texels lie row by row, four bytes each
        // with alpha last, hence × 4 + 3.
        const auto x = static_cast<std::size_t>(uv.x * SpriteAtlas::kAtlasSize);
        const auto y = static_cast<std::size_t>(uv.y * SpriteAtlas::kAtlasSize);
        return atlas.pixels()[(y * SpriteAtlas::kAtlasSize + x) * 4 + 3];
    }

    const SpriteAtlas& atlas = uiSprites();
};

TEST_F(SpriteAtlasTest, TheScenesSpritesAreAllThere) {
    for (const char* name : {"crosshair", "hitmark", "lock", "skull", "grenade", "coin", "bar"})
        EXPECT_TRUE(atlas.has(name)) << name;
}

TEST_F(SpriteAtlasTest, EachSpriteHasARegionOfItsOwn) {
    std::set<std::pair<float, float>> corners;
    for (const SpriteDrawing& d : proceduralSprites()) {
        const SpriteRegion r = atlas.find(d.name);
        // insert() reports false for a corner already in the set, so two names that resolve to one
        // region fail here.
        EXPECT_TRUE(corners.insert({r.uvTopLeft.x, r.uvTopLeft.y}).second) << d.name;
    }
}

TEST_F(SpriteAtlasTest, UnknownAndEmptyNamesDrawPlainWhite) {
    for (const char* name : {"", "no such sprite"}) {
        const SpriteRegion r = atlas.find(name);
        EXPECT_EQ(r.uvTopLeft, atlas.white().uvTopLeft) << name;
        EXPECT_EQ(alphaAt(r, {0.5f, 0.5f}), 255);
    }
}

TEST_F(SpriteAtlasTest, ShapesCoverTheirMiddleAndLeaveCornersClear) {
    const SpriteRegion circle = atlas.find("circle");
    EXPECT_EQ(alphaAt(circle, {0.5f, 0.5f}), 255);
    EXPECT_EQ(alphaAt(circle, {0.02f, 0.02f}), 0);
    const SpriteRegion crosshair = atlas.find("crosshair");
    EXPECT_EQ(alphaAt(crosshair, {0.5f, 0.42f}), 0) << "the crosshair is open around its centre dot";
    EXPECT_EQ(alphaAt(crosshair, {0.5f, 0.1f}), 255) << "its upper arm";
}

TEST_F(SpriteAtlasTest, SpritesAreWhiteSoAnImageColourTintsThem) {
    const auto pixels = atlas.pixels();
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // Colour is checked only where something shows; a texel with zero alpha may hold any
        // value.
        if (pixels[i + 3] == 0) continue;
        ASSERT_EQ(pixels[i], 255);
        ASSERT_EQ(pixels[i + 1], 255);
        ASSERT_EQ(pixels[i + 2], 255);
    }
}

}  // namespace
}  // namespace precinct::testing
