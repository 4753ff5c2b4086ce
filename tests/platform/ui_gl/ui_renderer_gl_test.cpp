/*
 * Draws UI scenes with the real renderer into an offscreen window and checks pixels read back from
 * the framebuffer. The window and renderer are made once for the suite and shared, while each test
 * builds its own scene. render() clears to black, draws and copies the frame into pixels_, and
 * at() looks up that copy, so a test must render before it reads. Without a GL context the tests
 * are skipped, but a renderer that fails to start is a failure.
 */
#include <memory>
#include <vector>

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "../ui/ui_fixture.h"
#include "platform/input/touch_layout.h"
#include "platform/render/ui_gl/ui_renderer.h"
#include "platform/window/window.h"

namespace precinct::testing {
namespace {

constexpr glm::ivec2 kFrame{640, 360};  // half the reference size: every reference unit is half a pixel
constexpr glm::vec4 kButtonColour{0.2f, 0.4f, 0.8f, 1.0f};
constexpr glm::vec2 kButtonCentre{640, 360};
constexpr glm::vec2 kButtonSize{400, 160};

struct Pixel {
    int r, g, b;
};

// Draws offscreen through SDL's offscreen video driver and EGL (Mesa's software rasteriser on a machine
// without a GPU), as the game does where there is no display.
class UiRendererGlTest : public UiTest {
protected:
    static void SetUpTestSuite() {
        WindowSettings settings;
        settings.size = kFrame;
        settings.offscreen = true;
        WindowOpening opening = Window::open(settings);
        window_ = std::move(opening.window);
        openError_ = opening.error;
        // The renderer's init() needs a GL context, so it is tried only once the window has
        // opened.
        if (window_) {
            renderer_ = std::make_unique<UiRenderer>();
            rendererReady_ = renderer_->init();
        }
    }
    static void TearDownTestSuite() {
        // The renderer goes first, while the context its GL objects belong to still exists.
        renderer_.reset();
        window_.reset();
    }
    void SetUp() override {
        if (!window_) GTEST_SKIP() << "no OpenGL ES 3.0 context offscreen: " << openError_;
        ASSERT_TRUE(rendererReady_) << "the UI renderer did not start (see the log)";
    }

    Button& playButton() {
        SceneObject& root = canvas();
        Button& b = button(root, "Play", kButtonCentre, kButtonSize, "PLAY", clicks);
        b.object().get<Image>()->color = kButtonColour;
        Text& caption = *b.object().getInChildren<Text>();
        caption.alignment = TextAlignment::MiddleCenter;
        caption.fontSize = 72;
        caption.color = glm::vec4(1.0f);
        return b;
    }

    void render(const TouchControls* touch = nullptr) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (touch) {
            renderer_->draw(scene(), kFrame, *touch);
        } else {
            renderer_->draw(scene(), kFrame);
        }
        pixels_.assign(static_cast<std::size_t>(kFrame.x * kFrame.y * 4), 0);
        glReadPixels(0, 0, kFrame.x, kFrame.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        // A failed assertion here leaves only render(); the calling test carries on.
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // At a point in reference units (y up).
    Pixel at(glm::vec2 reference) const {
        // The centre (640, 360) maps to pixel (320, 180), which starts at byte (180 × 640 + 320) ×
        // 4 = 462080. glReadPixels returns the bottom row first, so y needs no flip.
        const glm::ivec2 p = glm::ivec2(reference * glm::vec2(kFrame) / glm::vec2(1280, 720));
        const std::size_t i = static_cast<std::size_t>((p.y * kFrame.x + p.x) * 4);
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    static Pixel expected(glm::vec4 colour) {
        // Black adds nothing, so blending leaves colour × alpha. Adding 0.5 makes the truncating
        // casts round: 0.2 gives 51, 0.4 gives 102 and 0.8 gives 204.
        const glm::vec3 c = glm::vec3(colour) * colour.w * 255.0f + 0.5f;  // over black
        return {static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.z)};
    }
    static void expectNear(Pixel actual, Pixel wanted, const char* where) {
        constexpr int kTolerance = 2;
        EXPECT_NEAR(actual.r, wanted.r, kTolerance) << where;
        EXPECT_NEAR(actual.g, wanted.g, kTolerance) << where;
        EXPECT_NEAR(actual.b, wanted.b, kTolerance) << where;
    }

    static inline std::unique_ptr<Window> window_;
    static inline std::unique_ptr<UiRenderer> renderer_;
    static inline std::string openError_;
    static inline bool rendererReady_ = false;
    std::vector<unsigned char> pixels_;
    int clicks = 0;
};

TEST_F(UiRendererGlTest, ButtonIsDrawnWhereItsRectIsAndNowhereElse) {
    playButton();
    render();
    const glm::vec2 low = kButtonCentre - kButtonSize * 0.5f;
    const glm::vec2 high = kButtonCentre + kButtonSize * 0.5f;
    // The button covers (440, 280) to (840, 440). Four units are two pixels here, enough to keep
    // the samples clear of the edge itself.
    expectNear(at(low + 4.0f), expected(kButtonColour), "inside the lower-left corner");
    expectNear(at(high - 4.0f), expected(kButtonColour), "inside the upper-right corner");
    expectNear(at(low - 4.0f), {0, 0, 0}, "outside the lower-left corner");
    expectNear(at(high + 4.0f), {0, 0, 0}, "outside the upper-right corner");
    // The button image and its caption's glyphs go out together in a single draw call.
    EXPECT_EQ(renderer_->drawCalls(), 1);
}

TEST_F(UiRendererGlTest, CaptionPixelsAreTheCaptionsColour) {
    playButton();
    render();
    // Across the caption's middle: some pixels are the text's white, some the button's blue between
    // and inside the letters, and nothing else but their blend.
    int white = 0;
    int blue = 0;
    // A step of two units is one pixel, so the loops sample 120 × 20 = 2400 different pixels.
    for (float x = kButtonCentre.x - 120; x < kButtonCentre.x + 120; x += 2) {
        for (float y = kButtonCentre.y - 20; y < kButtonCentre.y + 20; y += 2) {
            const Pixel p = at({x, y});
            if (p.r > 240 && p.g > 240 && p.b > 240) ++white;
            // Red alone separates the two colours, 51 for the button against 255 for the text, and
            // blended edge pixels count as neither.
            if (std::abs(p.r - expected(kButtonColour).r) <= 2 &&
                std::abs(p.b - expected(kButtonColour).b) <= 2)
                ++blue;
        }
    }
    EXPECT_GT(white, 100) << "the caption is drawn";
    EXPECT_GT(blue, 100) << "the caption is not a solid block";
}

TEST_F(UiRendererGlTest, PressedButtonIsDarker) {
    playButton().pressed = true;
    render();
    // This corner is well away from the centred caption, so only the button's image is sampled.
    const glm::vec2 inside = kButtonCentre - kButtonSize * 0.5f + 4.0f;
    // Only the colour channels darken and alpha stays 1: 51, 102 and 204 become about 40, 80 and
    // 159.
    expectNear(at(inside), expected(kButtonColour * glm::vec4(0.78f, 0.78f, 0.78f, 1.0f)), "pressed");
}

TEST_F(UiRendererGlTest, TouchControlsAreDrawnUnderTheUiOnlyWhenAsked) {
    const TouchWidget* fire = nullptr;
    for (const TouchWidget& w : touchLayout())
        if (w.name == "Fire") fire = &w;
    ASSERT_NE(fire, nullptr);
    const glm::vec2 centre = fire->area.center() * glm::vec2(1280, 720);
    // The same point is drawn first without the controls, which shows that the red seen afterwards
    // comes from them.
    render();
    expectNear(at(centre), {0, 0, 0}, "touch controls hidden");
    render(&engine.controls());
    EXPECT_GT(at(centre).r, 60) << "the red fire button";
}

}  // namespace
}  // namespace precinct::testing
