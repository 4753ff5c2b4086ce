/*
 * Paints UI scenes without a GPU and checks the resulting quads. The painter turns scene objects
 * into quads, the batch gathers their vertices, and a recording sink stands in for the graphics
 * backend and rebuilds quads with bounds, UVs, colour and a text flag. The batch holds vertices
 * back until it is flushed, so paint() and paintTouch() flush before they read the recorder.
 * Positions are in framebuffer pixels with y up, and most scenes use the 1280×720 reference size,
 * where one canvas unit is one pixel.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "../ui/ui_fixture.h"
#include "platform/input/touch_layout.h"
#include "platform/render/ui_gl/touch_overlay.h"
#include "platform/render/ui_gl/ui_painter.h"
#include "platform/ui/slider.h"
#include "platform/ui/touch_controls_view.h"
#include "ui_atlases.h"

namespace precinct::testing {
namespace {

constexpr glm::vec2 kReference{1280, 720};

struct Quad {
    glm::vec2 low, high;  // pixel bounds
    glm::vec2 uvLow, uvHigh;
    glm::vec4 colour;  // unpacked, 0..1
    bool text;

    glm::vec2 size() const { return high - low; }
    glm::vec2 centre() const { return (low + high) * 0.5f; }
};

// Red sits in the lowest byte and alpha in the highest: 0xFF0000FF becomes (1, 0, 0, 1). Shifts
// bind tighter than &, so each channel is moved down before it is masked.
glm::vec4 unpack(std::uint32_t rgba) {
    return glm::vec4(rgba & 0xFF, rgba >> 8 & 0xFF, rgba >> 16 & 0xFF, rgba >> 24 & 0xFF) / 255.0f;
}

struct Recorder final : UiBatchSink {
    std::vector<Quad> quads;
    void flush(std::span<const UiVertex> v) override {
        // Four consecutive vertices make one quad. Writing the bound as i + 3 also keeps an empty
        // span from wrapping the unsigned size below zero.
        for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
            // The bounds start at the first corner and grow over all four, so the order of the
            // corners doesn't matter. Colour and text flag come from the first vertex alone, and a
            // positive textScale marks a glyph.
            Quad q{v[i].position, v[i].position, v[i].uv, v[i].uv, unpack(v[i].rgba), v[i].textScale > 0.0f};
            for (std::size_t k = i; k < i + 4; ++k) {
                q.low = glm::min(q.low, v[k].position);
                q.high = glm::max(q.high, v[k].position);
                q.uvLow = glm::min(q.uvLow, v[k].uv);
                q.uvHigh = glm::max(q.uvHigh, v[k].uv);
            }
            quads.push_back(q);
        }
    }
};

void expectColour(glm::vec4 actual, glm::vec4 expected, const char* what = "") {
    // Colours pass through 8 bits per channel, so a result may be off by one step of 1/255.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1.0f / 255.0f) << what << " channel " << i;
}

class UiPainterTest : public UiTest {
protected:
    // The canvas exists before any test body runs, so tests can hang their elements straight under
    // root.
    UiPainterTest() : root(canvas()) {}
    void SetUp() override { PRECINCT_REQUIRE_UI_FONTS(); }

    std::vector<Quad> paint(glm::vec2 framebuffer = kReference) {
        // Returning a copy lets a test keep one result while a later call clears and refills the
        // recorder.
        recorder.quads.clear();
        painter.paintScene(scene(), framebuffer);
        batch.flush();
        return recorder.quads;
    }
    // Splits glyph quads (text true) from sprite quads (text false), keeping the order they were
    // painted in.
    static std::vector<Quad> only(const std::vector<Quad>& quads, bool text) {
        std::vector<Quad> out;
        std::copy_if(quads.begin(), quads.end(), std::back_inserter(out),
                     [text](const Quad& q) { return q.text == text; });
        return out;
    }
    // The extent of all glyph quads.
    static Quad textExtent(const std::vector<Quad>& quads) {
        // The bounds start inside out, so the first glyph replaces both. Without any glyph they
        // stay that way and the colour stays zero; otherwise the last glyph's colour is kept.
        Quad e{glm::vec2(1e9f), glm::vec2(-1e9f), {}, {}, {}, true};
        for (const Quad& q : only(quads, true)) {
            e.low = glm::min(e.low, q.low);
            e.high = glm::max(e.high, q.high);
            e.colour = q.colour;
        }
        return e;
    }

    const SpriteAtlas& sprites = uiSprites();
    // Declaration order matters: the batch is built on the recorder and the painter on the batch,
    // and members are constructed from top to bottom.
    Recorder recorder;
    UiBatch batch{recorder};
    UiPainter painter{uiFonts(), sprites, batch};
    SceneObject& root;
    int clicks = 0;
};

TEST_F(UiPainterTest, ImageCoversItsRectStretchedToTheFramebuffer) {
    box(root, "Panel", {640, 360}, {160, 60}).add<Image>();
    struct Case {
        glm::vec2 framebuffer;
    } cases[] = {{{640, 360}}, {{1280, 720}}, {{2400, 1080}}};
    for (const Case& c : cases) {
        const auto quads = paint(c.framebuffer);
        ASSERT_EQ(quads.size(), 1u);
        // The axes stretch separately: 2400×1080 gives (1.875, 1.5), which takes the lower-left
        // corner from (560, 330) to (1050, 495). These products are exact in floating point, so
        // the corners can be compared with plain equality.
        const glm::vec2 stretch = c.framebuffer / kReference;
        EXPECT_EQ(quads[0].low, glm::vec2(560, 330) * stretch);
        EXPECT_EQ(quads[0].high, glm::vec2(720, 390) * stretch);
    }
}

// One way of changing a button and the factor its image colour must be multiplied by. The lambdas
// capture nothing, so they convert to the plain function pointer.
struct LookCase {
    const char* name;
    void (*arrange)(Button&);
    glm::vec4 tint;
};

// A button that can't be worked looks disabled whether its own flag or a CanvasGroup says so, and
// that beats being pressed. Switching off the component is different: the image keeps its own
// colour.
const LookCase kLookCases[] = {
    {"Normal", [](Button&) {}, glm::vec4(1.0f)},
    {"Pressed", [](Button& b) { b.pressed = true; }, kPressedTint},
    {"NotInteractable", [](Button& b) { b.interactable = false; }, kDisabledTint},
    {"NotInteractableWinsOverPressed",
     [](Button& b) {
         b.interactable = false;
         b.pressed = true;
     },
     kDisabledTint},
    {"GroupNotInteractable", [](Button& b) { b.object().add<CanvasGroup>().interactable = false; },
     kDisabledTint},
    {"ComponentDisabledLooksNormal", [](Button& b) { b.setEnabled(false); }, glm::vec4(1.0f)},
};

class ButtonLookTest : public UiPainterTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(ButtonLookTest, ImageIsTintedByTheButtonsState) {
    Button& b = button(root, "Play", {640, 360}, {200, 80}, "PLAY", clicks);
    const glm::vec4 colour{0.2f, 0.4f, 0.8f, 1.0f};
    b.object().get<Image>()->color = colour;
    GetParam().arrange(b);
    // The caption's glyphs are painted too; without them the button's image is the only quad left.
    const auto images = only(paint(), false);
    ASSERT_EQ(images.size(), 1u);
    expectColour(images[0].colour, colour * GetParam().tint);
}

INSTANTIATE_TEST_SUITE_P(Looks, ButtonLookTest, ::testing::ValuesIn(kLookCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiPainterTest, CaptionOfAControlThatCannotBeWorkedFades) {
    Button& b = button(root, "Play", {640, 360}, {200, 80}, "PLAY", clicks);
    EXPECT_FLOAT_EQ(textExtent(paint()).colour.w, 1.0f);
    b.interactable = false;
    // Half of 255 is no whole number, so the faded alpha can't be stored exactly.
    EXPECT_NEAR(textExtent(paint()).colour.w, 0.5f, 1.0f / 255.0f);
}

TEST_F(UiPainterTest, CanvasGroupOpacityMultipliesEveryColour) {
    SceneObject& panel = fill(root, "Panel");
    panel.add<CanvasGroup>().alpha = 0.5f;
    SceneObject& inner = fill(panel, "Inner");
    inner.add<CanvasGroup>().alpha = 0.5f;
    box(inner, "Backdrop", {640, 360}, {300, 300}).add<Image>().color = {1, 1, 1, 0.8f};
    Text& label = box(inner, "Label", {640, 360}, {300, 100}).add<Text>();
    label.text = "PAUSED";
    const auto quads = paint();
    // Nested groups multiply: 0.5 × 0.5 = 0.25, and the image's own 0.8 brings it to 0.2. The text
    // has no alpha of its own to add, so it stays at 0.25.
    EXPECT_NEAR(only(quads, false).at(0).colour.w, 0.8f * 0.25f, 1.0f / 255.0f);
    EXPECT_NEAR(textExtent(quads).colour.w, 0.25f, 1.0f / 255.0f);
}

TEST_F(UiPainterTest, FillAmountKeepsTheLeftPartOfTheSprite) {
    Image& bar = box(root, "ProgressBar", {640, 360}, {800, 24}).add<Image>();
    bar.sprite = "bar";
    bar.setFillAmount(0.25f);
    const auto quads = paint();
    ASSERT_EQ(quads.size(), 1u);
    // The bar spans x 240 to 1040. A quarter of its 800 units is 200, measured from the left edge,
    // which stays put.
    EXPECT_FLOAT_EQ(quads[0].size().x, 200.0f);
    EXPECT_FLOAT_EQ(quads[0].low.x, 240.0f);
    const SpriteRegion r = sprites.find("bar");
    // The UVs are cut by the same share as the quad, so the sprite is cropped rather than
    // squeezed.
    EXPECT_NEAR(quads[0].uvHigh.x - quads[0].uvLow.x, (r.uvBottomRight.x - r.uvTopLeft.x) * 0.25f, 1e-6f);
}

TEST_F(UiPainterTest, EmptyFillDrawsNothing) {
    box(root, "ProgressBar", {640, 360}, {800, 24}).add<Image>().setFillAmount(0.0f);
    // A fill of zero must give no quad at all, not one of zero width.
    EXPECT_TRUE(paint().empty());
}

TEST_F(UiPainterTest, HiddenPartsDrawNothing) {
    SceneObject& a = box(root, "Disabled Image", {100, 100}, {50, 50});
    a.add<Image>().setEnabled(false);
    box(root, "Empty Text", {200, 100}, {50, 50}).add<Text>();
    // The group sits on the same object as the image, so a group's alpha also applies to its own
    // object.
    SceneObject& b = box(root, "Faded Out", {300, 100}, {50, 50});
    b.add<Image>();
    b.add<CanvasGroup>().alpha = 0.0f;
    SceneObject& c = box(root, "Inactive", {400, 100}, {50, 50});
    c.add<Image>();
    c.setActive(false);
    EXPECT_TRUE(paint().empty());
}

TEST_F(UiPainterTest, GlyphsKeepTheirShapeOnAnyScreen) {
    Text& t = box(root, "Title", {640, 360}, {600, 100}).add<Text>();
    t.text = "H";
    t.fontSize = 40;
    t.alignment = TextAlignment::MiddleCenter;
    const Quad reference = only(paint(kReference), true).at(0);
    // The axes scale by 2 and 1 here, and the letter stays at scale 1; only when both double does
    // it double.
    const Quad wide = only(paint({2560, 720}), true).at(0);
    const Quad large = only(paint({2560, 1440}), true).at(0);
    EXPECT_NEAR(wide.size().x, reference.size().x, 1e-3f)
        << "a wider screen stretches the rect, not the letters";
    EXPECT_NEAR(wide.size().y, reference.size().y, 1e-3f);
    EXPECT_NEAR(large.size().x, 2 * reference.size().x, 1e-3f);
    // The rect's centre moves from 640 to 1280, but the letter's small offset from that centre
    // doesn't double with it, so the two sides may differ by that offset.
    EXPECT_NEAR(wide.centre().x, 2 * reference.centre().x, 1.0f) << "centred text stays centred in its rect";
}

TEST_F(UiPainterTest, CaptionsAreBold) {
    button(root, "Restart", {640, 500}, {300, 80}, "RESTART", clicks);
    Text& plain = box(root, "Label", {640, 200}, {300, 80}).add<Text>();
    plain.text = "RESTART";
    const auto quads = paint();
    Quad caption{glm::vec2(1e9f), glm::vec2(-1e9f), {}, {}, {}, true};
    Quad label = caption;
    for (const Quad& q : only(quads, true)) {
        // The caption is centred at y 500 and the label at 200, so the canvas middle tells their
        // glyphs apart.
        Quad& e = q.centre().y > 360 ? caption : label;
        e.low = glm::min(e.low, q.low);
        e.high = glm::max(e.high, q.high);
    }
    EXPECT_GT(caption.size().x, label.size().x);
}

TEST_F(UiPainterTest, ToggleShowsItsStateInABar) {
    SceneObject& o = box(root, "btnSound", {640, 360}, {120, 50});
    const glm::vec4 colour{0.3f, 0.5f, 0.9f, 1.0f};
    o.add<Image>().color = colour;
    Toggle& toggle = o.add<Toggle>();
    toggle.isOn = true;
    auto images = only(paint(), false);
    // The toggle's image comes first and the state bar second, so the bar lies on top.
    ASSERT_EQ(images.size(), 2u);
    expectColour(images[0].colour, colour, "on: image");
    expectColour(images[1].colour, kToggleLit, "on: bar");
    // The rect runs from y 335 to 385 and y points up, so a bar wholly below 360 is in the lower
    // half.
    EXPECT_LT(images[1].high.y, 360.0f) << "the bar runs along the lower edge";
    toggle.isOn = false;
    images = only(paint(), false);
    ASSERT_EQ(images.size(), 2u);
    expectColour(images[0].colour, colour * kToggleOffTint, "off: image");
    expectColour(images[1].colour, kToggleDark, "off: bar");
}

TEST_F(UiPainterTest, SliderFillsUpToItsValue) {
    Slider& slider = box(root, "Volume", {640, 360}, {400, 20}).add<Slider>();
    slider.max = 10.0f;
    slider.setValue(2.5f);
    const auto quads = paint();
    ASSERT_EQ(quads.size(), 3u) << "track, fill, handle";
    EXPECT_FLOAT_EQ(quads[0].size().x, 400.0f);
    EXPECT_FLOAT_EQ(quads[1].size().x, 100.0f);
    // The track spans x 440 to 840. A value of 2.5 out of 10 fills 400 × 0.25 = 100, and the
    // handle is centred where the fill ends.
    EXPECT_FLOAT_EQ(quads[2].centre().x, 440.0f + 100.0f);
    EXPECT_FLOAT_EQ(quads[2].size().x, quads[2].size().y) << "the handle is round";
}

TEST(UiBatch, AFullBufferFlushesAndLosesNothing) {
    Recorder recorder;
    UiBatch batch(recorder);
    // The loop adds one quad more than the buffer holds, so the batch must flush once by itself
    // and once more when asked. The quad count runs on across both flushes.
    for (std::size_t i = 0; i <= UiBatch::kMaxQuads; ++i) batch.quad({}, {}, {}, glm::vec4(1.0f));
    batch.flush();
    EXPECT_EQ(batch.flushes(), 2);
    EXPECT_EQ(batch.quads(), static_cast<int>(UiBatch::kMaxQuads + 1));
    EXPECT_EQ(recorder.quads.size(), UiBatch::kMaxQuads + 1);
}

class TouchOverlayTest : public UiPainterTest {
protected:
    // Paints the overlay alone from the current control state, leaving the scene out.
    std::vector<Quad> paintTouch() {
        recorder.quads.clear();
        paintTouchOverlay(painter, engine.controls(), kReference);
        batch.flush();
        return recorder.quads;
    }
    // The sprite quad centred on a widget's area.
    static const Quad* discOf(const std::vector<Quad>& quads, const TouchWidget& w) {
        // Widget areas are fractions of the screen, so they are scaled to pixels before comparing.
        const glm::vec2 centre = w.area.center() * kReference;
        for (const Quad& q : quads)
            if (!q.text && glm::length(q.centre() - centre) < 0.5f) return &q;
        // A result points into the vector passed in. When that is a temporary, it must be used
        // within the same expression, as the tests below do.
        return nullptr;
    }
    static const TouchWidget& widget(std::string_view name) {
        for (const TouchWidget& w : touchLayout())
            if (w.name == name) return w;
        // A misspelt name stops the test here with an exception.
        throw std::runtime_error("no widget");
    }
};

TEST_F(TouchOverlayTest, EveryButtonHasItsCaptionInsideIt) {
    const auto quads = paintTouch();
    for (const TouchWidget& w : touchLayout()) {
        if (w.kind != TouchWidgetKind::Button) continue;
        const Rect area{w.area.position * kReference, w.area.size * kReference};
        // One glyph centred inside the button is enough; the whole caption need not fit.
        const bool captioned = std::any_of(
            quads.begin(), quads.end(), [&](const Quad& q) { return q.text && area.contains(q.centre()); });
        EXPECT_TRUE(captioned) << w.name;
        EXPECT_NE(discOf(quads, w), nullptr) << w.name;
    }
}

TEST_F(TouchOverlayTest, HeldButtonIsBrighter) {
    const TouchWidget& jump = widget("Jump");
    const float idle = discOf(paintTouch(), jump)->colour.w;
    engine.controls().setButton("Jump", true);
    // The frame lets the engine step with the button held before the overlay is painted again.
    frames(1);
    const float held = discOf(paintTouch(), jump)->colour.w;
    EXPECT_GT(held, idle);
}

TEST_F(TouchOverlayTest, StickKnobShowsTheDeflection) {
    const TouchWidget& stick = widget("Move Stick");
    engine.controls().setAxis(stick.axisX, 1.0f);
    frames(1);
    const auto quads = paintTouch();
    const glm::vec2 home = stick.area.center() * kReference;
    // An axis at 1 pushes the knob a full stick radius to the right and leaves its height alone.
    const glm::vec2 expected = home + glm::vec2(kStickRadius.x * kReference.x, 0.0f);
    const bool knobThere = std::any_of(quads.begin(), quads.end(), [&](const Quad& q) {
        return !q.text && glm::length(q.centre() - expected) < 0.5f;
    });
    EXPECT_TRUE(knobThere);
}

TEST_F(TouchOverlayTest, AShownViewDrawsTheLayoutOnceInItsPlace) {
    EXPECT_FALSE(showsTouchControls(scene()));
    SceneObject& view = scene().create("Touch Controls", &root);
    view.add<TouchControlsView>();
    EXPECT_TRUE(showsTouchControls(scene())) << "so the renderer adds no second copy";
    const TouchWidget& fire = widget("Fire");
    const glm::vec2 centre = fire.area.center() * kReference;
    const auto quads = paint();
    // Counting, unlike discOf(), which stops at the first match, would reveal a second copy
    // painted on top.
    EXPECT_EQ(
        std::count_if(quads.begin(), quads.end(),
                      [&](const Quad& q) { return !q.text && glm::length(q.centre() - centre) < 0.5f; }),
        1);
    // An inactive view must neither report the controls as shown nor paint them.
    view.setActive(false);
    EXPECT_FALSE(showsTouchControls(scene()));
    EXPECT_EQ(discOf(paint(), fire), nullptr);
}

TEST(TouchCaption, LongControlNamesGetShortCaptions) {
    for (const TouchWidget& w : touchLayout()) {
        if (w.kind != TouchWidgetKind::Button) continue;
        EXPECT_FALSE(w.caption.empty()) << w.name;
        EXPECT_LE(w.caption.size(), 8u) << w.name;
    }
}

}  // namespace
}  // namespace precinct::testing
