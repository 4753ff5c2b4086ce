#pragma once
// The UI fonts and sprites, baked once for a whole test program (baking takes a moment).
#include <gtest/gtest.h>

#include "platform/render/ui_gl/font_atlas.h"
#include "platform/render/ui_gl/procedural_sprites.h"
#include "platform/render/ui_gl/sprite_atlas.h"

namespace precinct::testing {

inline const FontAtlas& uiFonts() {
    static const FontAtlas atlas = [] {
        FontAtlas a;
        a.load();
        return a;
    }();
    return atlas;
}

inline const SpriteAtlas& uiSprites() {
    static const SpriteAtlas atlas = [] {
        SpriteAtlas a;
        a.build(proceduralSprites());
        return a;
    }();
    return atlas;
}

// Skips the test, saying why, when the DejaVu fonts are not installed.
#define PRECINCT_REQUIRE_UI_FONTS()                                                     \
    do {                                                                                \
        if (!::precinct::testing::uiFonts().loaded())                                   \
            GTEST_SKIP() << "the DejaVu fonts are missing (install fonts-dejavu-core)"; \
    } while (false)

}  // namespace precinct::testing
