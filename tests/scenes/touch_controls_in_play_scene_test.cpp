// The touch controls as a player on a phone meets them in a mission: drawn once from the kit's layout,
// each with its caption, clear of the HUD, and working where they are drawn.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "flow/level/play_scene_fixture.h"
#include "platform/input/touch_layout.h"
#include "platform/render/ui_gl/ui_batch.h"
#include "platform/render/ui_gl/ui_painter.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui_gl/ui_atlases.h"

namespace precinct::testing {
namespace {

// Widget areas and touches are fractions of the screen. Painting, area scaling and finger
// positions all go through this one size, so a drawn quad and a touch can be compared.
constexpr glm::vec2 kScreen{1280, 720};

// The axis-aligned bounds of one drawn quad. `text` tells a caption's glyph from a shape, which
// keeps the disc and caption counts apart.
struct Quad {
    glm::vec2 low, high;  // pixels
    bool text;
    glm::vec2 centre() const { return (low + high) * 0.5f; }
};

// Stands in for the real drawing end of the batch: it keeps the bounds of each quad instead of
// rendering it.
struct Recorder final : UiBatchSink {
    std::vector<Quad> quads;
    void flush(std::span<const UiVertex> v) override {
        // Vertices come four to a quad. The bound skips an incomplete group at the end: 10
        // vertices give the quads starting at 0 and 4, and stop at 8 because 8 + 3 is not below
        // 10.
        for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
            // Both bounds start on the first vertex, so the loop needs no sentinel values and
            // works whatever order the corners come in.
            Quad q{v[i].position, v[i].position, v[i].textScale > 0.0f};
            for (std::size_t k = i; k < i + 4; ++k) {
                q.low = glm::min(q.low, v[k].position);
                q.high = glm::max(q.high, v[k].position);
            }
            quads.push_back(q);
        }
    }
};

Rect pixelsOf(const TouchWidget& w) {
    return Rect{w.area.position * kScreen, w.area.size * kScreen};
}

// The disc a button draws: the largest square inside its area, centred on it.
bool isDiscOf(const Quad& q, const TouchWidget& w) {
    // An area of 200 by 120 pixels expects a quad of 120 by 120 on the same centre, each measure
    // within half a pixel.
    const Rect area = pixelsOf(w);
    const float side = std::min(area.size.x, area.size.y);
    return !q.text && glm::length(q.centre() - area.center()) < 0.5f &&
           std::abs((q.high.x - q.low.x) - side) < 0.5f && std::abs((q.high.y - q.low.y) - side) < 0.5f;
}

class TouchControlsInPlayTest : public PlaySceneTest {
protected:
    void SetUp() override {
        PRECINCT_REQUIRE_UI_FONTS();
        startMissionAndDismissInstructions(1);
        frames(2);
    }
    // Clears the last recording first, so the result holds one painting only. The final flush
    // hands over what the batch still holds; without it the last quads could be missing from the
    // copy returned.
    std::vector<Quad> paint() {
        recorder.quads.clear();
        painter.paintScene(engine.scene(), kScreen);
        batch.flush();
        return recorder.quads;
    }
    // The HUD's readouts and buttons the player needs to see, in screen pixels.
    std::vector<std::pair<std::string, Rect>> hudRects() {
        std::vector<std::pair<std::string, Rect>> out;
        for (const char* name :
             {"Health", "Hunger", "Thirst", "Ammo", "Help", "Wave", "Warmup", "_grenadeAmmo", "_miniMap",
              "_pauseButton", "_enemyCount", "Timertext", "Health Kit Button"}) {
            SceneObject& o = object(name);
            const UiPlacement p = uiPlacementOf(o);
            // Without a canvas there is no reference resolution to scale by, so such an object is
            // left out.
            if (!p.canvas) continue;
            // Corners are in the canvas's reference units and each axis is scaled separately: a
            // 640 by 360 reference would give a stretch of 2 on both.
            const glm::vec2 stretch = kScreen / p.canvas->referenceResolution;
            // The bounds start inside out, so the first corner replaces both whatever its value.
            glm::vec2 low(1e9f), high(-1e9f);
            for (const glm::vec2& c : p.corners()) {
                low = glm::min(low, c * stretch);
                high = glm::max(high, c * stretch);
            }
            out.emplace_back(name, Rect{low, high - low});
            // Child readouts (the grenade count) belong to their parent's place on screen.
            for (SceneObject* child : o.children()) {
                // Only direct children are added, scaled by the parent's stretch. The joined name
                // lets a failure say which child is covered.
                const UiPlacement cp = uiPlacementOf(*child);
                glm::vec2 cl(1e9f), ch(-1e9f);
                for (const glm::vec2& c : cp.corners()) {
                    cl = glm::min(cl, c * stretch);
                    ch = glm::max(ch, c * stretch);
                }
                out.emplace_back(std::string(name) + "/" + child->name, Rect{cl, ch - cl});
            }
        }
        return out;
    }

    // Members are built in declaration order: the recorder has to exist before the batch that
    // takes it, and the batch before the painter.
    Recorder recorder;
    UiBatch batch{recorder};
    UiPainter painter{uiFonts(), uiSprites(), batch};
};

TEST_F(TouchControlsInPlayTest, EveryButtonIsDrawnOnceWithItsCaption) {
    ASSERT_TRUE(shown("Touch_penal"));
    const auto quads = paint();
    for (const TouchWidget& w : touchLayout()) {
        if (w.kind != TouchWidgetKind::Button) continue;
        SCOPED_TRACE(std::string(w.name));
        // Exactly one is required, so a button missing from the painting fails as surely as one
        // painted twice.
        const auto discs =
            std::count_if(quads.begin(), quads.end(), [&](const Quad& q) { return isDiscOf(q, w); });
        EXPECT_EQ(discs, 1);
        const Rect area = pixelsOf(w);
        // A glyph counts by its centre, so a letter that slightly overhangs the area is still
        // taken as this button's caption.
        const auto glyphs = std::count_if(quads.begin(), quads.end(),
                                          [&](const Quad& q) { return q.text && area.contains(q.centre()); });
        EXPECT_GE(glyphs, 1) << "no caption drawn on it";
    }
}

// The HUD's PAUSE button opens the pause panel; a second pause control beside it would only stop the
// clock with no panel to resume from.
TEST_F(TouchControlsInPlayTest, TheOnePauseControlOnScreenIsTheHudsButton) {
    ASSERT_TRUE(shown("_pauseButton"));
    std::vector<Button*> buttons;
    findButtonsByCaption(engine.scene(), "PAUSE", buttons);
    EXPECT_EQ(buttons.size(), 1u);
    for (const TouchWidget& w : touchLayout()) EXPECT_NE(w.name, "Pause") << "the touch layout pauses too";
    click("PAUSE");
    EXPECT_TRUE(shown("pause_Penal"));
}

TEST_F(TouchControlsInPlayTest, NothingIsDrawnWhileThePanelIsHidden) {
    // The panel is hidden after the set-up's frames and painted with no frame in between, so the
    // painter has to go by the scene as it stands.
    manager().Touch_penal.get()->setActive(false);
    const auto quads = paint();
    for (const TouchWidget& w : touchLayout()) {
        if (w.kind != TouchWidgetKind::Button) continue;
        EXPECT_FALSE(std::any_of(quads.begin(), quads.end(), [&](const Quad& q) { return isDiscOf(q, w); }))
            << w.name;
    }
}

TEST_F(TouchControlsInPlayTest, NoButtonCoversAHudReadoutOrButton) {
    const auto hud = hudRects();
    // With an empty list the inner loop would compare nothing and the test would pass without
    // proving anything.
    ASSERT_FALSE(hud.empty());
    for (const TouchWidget& w : touchLayout()) {
        if (w.kind != TouchWidgetKind::Button) continue;
        const Rect a = pixelsOf(w);
        for (const auto& [name, b] : hud) {
            // Two rectangles are apart when one ends before the other begins on at least one axis.
            // Shared edges are allowed: spans of 100 to 200 and 200 to 260 do not overlap.
            const bool apart = a.max().x <= b.min().x || b.max().x <= a.min().x || a.max().y <= b.min().y ||
                               b.max().y <= a.min().y;
            EXPECT_TRUE(apart) << w.name << " covers " << name;
        }
    }
}

TEST_F(TouchControlsInPlayTest, AFingerOnADrawnButtonWorksThatControl) {
    const auto quads = paint();
    TouchControls& controls = engine.controls();
    for (const TouchWidget& w : touchLayout()) {
        if (w.kind != TouchWidgetKind::Button) continue;
        SCOPED_TRACE(std::string(w.name));
        const auto disc =
            std::find_if(quads.begin(), quads.end(), [&](const Quad& q) { return isDiscOf(q, w); });
        // Also guards the dereference below, as a failed search gives the end iterator.
        ASSERT_NE(disc, quads.end());
        // Dividing by the screen size turns pixels back into fractions: a disc centred on (640,
        // 360) is touched at (0.5, 0.5). The control is read only after a frame has run.
        controls.touchDown(1, disc->centre() / kScreen);
        frames(1);
        EXPECT_TRUE(controls.held(w.name));
        for (const TouchWidget& other : touchLayout()) {
            if (other.kind != TouchWidgetKind::Button || other.name == w.name) continue;
            EXPECT_FALSE(controls.held(other.name)) << other.name << " is held too";
        }
        // The finger is lifted before the next button is tried, because every round uses the same
        // finger id and expects no other button to be held.
        controls.touchUp(1);
        frames(1);
        EXPECT_FALSE(controls.held(w.name));
    }
}

}  // namespace
}  // namespace precinct::testing
