/*
 * Walks the scene's objects in draw order and turns their images, control looks and texts into
 * quads in the shared UiBatch. ScenePainter works out one local-to-pixel matrix per object, then
 * calls back into UiPainter::image and UiPainter::text, which touch_overlay.cpp uses too. Text
 * takes a further step: layoutText hands glyphs to a QuadSink, which maps them and adds them to
 * the batch. Later quads cover earlier ones, so the order of the calls is the stacking order on
 * screen.
 */
#include "platform/render/ui_gl/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/render/ui_gl/touch_overlay.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/touch_controls_view.h"
#include "platform/ui/ui_draw_order.h"
#include "platform/ui/ui_rect.h"

namespace precinct {
namespace {

// Sizes of the looks, as parts of the control's rect.
constexpr float kToggleBarInset = 0.1f;    // of the width, each side
constexpr float kToggleBarLift = 0.08f;    // of the height, above the lower edge
constexpr float kToggleBarHeight = 0.1f;   // of the height
constexpr float kSliderHandleSize = 1.6f;  // of the height
constexpr float kDisabledTextAlpha = 0.5f;

// The third component of 1 lets the matrix's translation take effect.
glm::vec2 apply(const glm::mat3& m, glm::vec2 p) {
    return glm::vec2(m * glm::vec3(p, 1.0f));
}

glm::mat3 scaling(glm::vec2 s) {
    return glm::mat3(glm::vec3(s.x, 0, 0), glm::vec3(0, s.y, 0), glm::vec3(0, 0, 1));
}

// Tells how many target units one local unit covers along that axis, whatever the rotation.
float columnLength(const glm::mat3& m, int column) {
    return glm::length(glm::vec2(m[column]));
}

// Receives glyph rects in local units and maps all four corners, so rotated text works too. It
// holds references to the batch and the matrix, so it must not outlive the call that creates it.
class QuadSink final : public GlyphSink {
public:
    QuadSink(UiBatch& batch, const glm::mat3& toPixels, glm::vec4 colour, float textScale)
        : batch_(batch), toPixels_(toPixels), colour_(colour), textScale_(textScale) {}

    void glyph(const GlyphQuad& q) override {
        const glm::vec2 low = q.area.min();
        const glm::vec2 high = q.area.max();
        batch_.quad({apply(toPixels_, low), apply(toPixels_, {low.x, high.y}), apply(toPixels_, high),
                     apply(toPixels_, {high.x, low.y})},
                    q.uvTopLeft, q.uvBottomRight, colour_, textScale_);
    }

private:
    UiBatch& batch_;
    const glm::mat3& toPixels_;
    glm::vec4 colour_;
    float textScale_;
};

struct Look {
    bool pressed = false;
    bool faded = false;  // the control cannot be worked
};

// A missing or disabled control gives the plain look. A faded button can still report pressed, so
// callers test faded first.
Look lookOf(const Selectable* control, const CanvasGroupState& state) {
    Look look;
    if (!control || !control->enabled()) return look;
    look.faded = !control->interactable || !state.interactable;
    if (const auto* button = dynamic_cast<const Button*>(control)) look.pressed = button->pressed;
    return look;
}

class ScenePainter {
public:
    ScenePainter(UiPainter& painter, glm::vec2 framebufferSize)
        : painter_(painter), framebuffer_(framebufferSize) {}

    void operator()(const Canvas& canvas, SceneObject& object, const CanvasGroupState& state) {
        // Leaving here skips the touch controls as well, which showsTouchControls relies on when
        // it tests the same alpha.
        if (state.alpha <= 0.0f) return;
        // The overlay is laid out in framebuffer pixels, so it is drawn before, and without, the
        // object's own placement. Group alpha decides whether it shows but does not fade it.
        if (const auto* view = object.get<TouchControlsView>(); view && view->enabled())
            paintTouchOverlay(painter_, object.scene().engine().controls(), framebuffer_);
        const Image* image = object.get<Image>();
        const Text* text = object.get<Text>();
        const Selectable* control = object.get<Selectable>();
        if (!image && !text && !control) return;
        const UiPlacement placement = uiPlacementOf(object);
        if (!placement.canvas) return;
        // A canvas with an 800 x 600 reference on a 1600 x 900 framebuffer stretches by 2 and 1.5.
        const glm::vec2 stretch = framebuffer_ / canvas.referenceResolution;
        // The right-hand matrix applies first: local to canvas units, then canvas units to pixels.
        const glm::mat3 toPixels = scaling(stretch) * placement.toCanvas;
        const Rect& local = placement.local;
        const Look look = lookOf(control, state);
        const auto* toggle = dynamic_cast<const Toggle*>(control);

        if (image && image->enabled()) {
            glm::vec4 colour = image->color;
            if (look.faded) {
                colour *= kDisabledTint;
            } else if (look.pressed) {
                colour *= kPressedTint;
            }
            // Multiplies on top of the tint above: an off toggle that is also faded ends at 0.78 *
            // 0.6 = 0.468 of its colour.
            if (toggle && toggle->enabled() && !toggle->isOn) colour *= kToggleOffTint;
            colour.w *= state.alpha;
            painter_.image(toPixels, local, painter_.sprites().find(image->sprite), colour,
                           image->fillAmount());
        }
        // The toggle bar and slider parts take only the alpha of the disabled tint, not its
        // darkening: group alpha 0.8 on a faded control gives 0.4.
        const float fade = state.alpha * (look.faded ? kDisabledTint.w : 1.0f);
        if (toggle && toggle->enabled()) paintToggle(*toggle, toPixels, local, fade);
        if (const auto* slider = dynamic_cast<const Slider*>(control); slider && slider->enabled())
            paintSlider(*slider, toPixels, local, fade);
        if (text && text->enabled() && !text->text.empty())
            paintText(*text, object, placement, toPixels, stretch, state);
    }

private:
    void paintToggle(const Toggle& toggle, const glm::mat3& toPixels, const Rect& r, float fade) {
        // In a 200 x 40 rect the bar starts 20 in and 3.2 up, and measures 160 x 4.
        const Rect bar{{r.position.x + r.size.x * kToggleBarInset, r.position.y + r.size.y * kToggleBarLift},
                       {r.size.x * (1.0f - 2.0f * kToggleBarInset), r.size.y * kToggleBarHeight}};
        glm::vec4 colour = toggle.isOn ? kToggleLit : kToggleDark;
        colour.w *= fade;
        painter_.image(toPixels, bar, painter_.sprites().white(), colour);
    }

    void paintSlider(const Slider& slider, const glm::mat3& toPixels, const Rect& r, float fade) {
        // An empty or reversed range would divide by zero or flip the slider, so it counts as 0. A
        // value of 2.5 in 0..10 gives 0.25.
        const float t =
            slider.max > slider.min
                ? std::clamp((slider.value() - slider.min) / (slider.max - slider.min), 0.0f, 1.0f)
                : 0.0f;
        const auto faded = [fade](glm::vec4 c) { return glm::vec4(glm::vec3(c), c.w * fade); };
        painter_.image(toPixels, r, painter_.sprites().white(), faded(kSliderTrack));
        painter_.image(toPixels, r, painter_.sprites().white(), faded(kSliderFill), t);
        // The handle is round on screen however the slider is stretched.
        const float ax = columnLength(toPixels, 0);
        const float ay = columnLength(toPixels, 1);
        if (ax <= 0.0f || ay <= 0.0f) return;
        // The width is corrected by the ratio of the axis scales. For a slider 20 units high with
        // ax = 2 and ay = 1, the handle is 16 x 32 local units, which is 32 x 32 px.
        const glm::vec2 size{r.size.y * kSliderHandleSize * ay / ax, r.size.y * kSliderHandleSize};
        const glm::vec2 centre{r.position.x + r.size.x * t, r.position.y + r.size.y * 0.5f};
        painter_.image(toPixels, Rect{centre - size * 0.5f, size}, painter_.sprites().find("circle"),
                       faded(kSliderHandle));
    }

    void paintText(const Text& text, const SceneObject& object, const UiPlacement& placement,
                   const glm::mat3& toPixels, glm::vec2 stretch, const CanvasGroupState& state) {
        // A caption may sit on a different object from its control, so the owner is searched for
        // through the parents rather than on this object alone.
        const Selectable* owner = object.getInParent<Selectable>();
        const Look look = lookOf(owner, state);
        const float ax = columnLength(toPixels, 0);
        const float ay = columnLength(toPixels, 1);
        // Both axis scales are divisors below, so a collapsed axis has to stop here.
        if (ax <= 0.0f || ay <= 0.0f || text.fontSize <= 0) return;
        // Glyphs keep their shape: the font scales by the smaller stretch, and by the element's own scale.
        const float ownScale =
            std::sqrt(columnLength(placement.toCanvas, 0) * columnLength(placement.toCanvas, 1));
        const float pixelsPerEm =
            static_cast<float>(text.fontSize) * std::min(stretch.x, stretch.y) * ownScale;
        TextStyle style;
        style.face = owner ? FontFace::Bold : FontFace::Regular;
        style.alignment = text.alignment;
        // Dividing by each axis scale cancels the stretch that toPixels will apply. Font size 20
        // under stretches of 2 and 1.5 gives 30 px, so the em is 15 x 20 local units and lands as
        // 30 x 30 px.
        style.emSize = glm::vec2(pixelsPerEm / ax, pixelsPerEm / ay);
        glm::vec4 colour = text.color;
        colour.w *= state.alpha * (look.faded ? kDisabledTextAlpha : 1.0f);
        painter_.text(toPixels, placement.local, text.text, style, colour, pixelsPerEm);
    }

    UiPainter& painter_;
    glm::vec2 framebuffer_;
};

}  // namespace

UiPainter::UiPainter(const FontAtlas& fonts, const SpriteAtlas& sprites, UiBatch& batch)
    : fonts_(fonts), sprites_(sprites), batch_(batch) {}

void UiPainter::paintScene(const Scene& scene, glm::vec2 framebufferSize) {
    if (framebufferSize.x <= 0.0f || framebufferSize.y <= 0.0f) return;
    forEachInDrawOrder(scene, ScenePainter(*this, framebufferSize));
}

// Tests the same conditions under which ScenePainter draws the overlay. UiRenderer::draw depends
// on the two agreeing, or the controls would be drawn twice or not at all.
bool showsTouchControls(const Scene& scene) {
    bool shown = false;
    forEachInDrawOrder(scene, [&shown](const Canvas&, SceneObject& object, const CanvasGroupState& state) {
        const auto* view = object.get<TouchControlsView>();
        shown = shown || (view && view->enabled() && state.alpha > 0.0f);
    });
    return shown;
}

void UiPainter::image(const glm::mat3& toPixels, const Rect& local, SpriteRegion sprite, glm::vec4 colour,
                      float fill) {
    fill = std::clamp(fill, 0.0f, 1.0f);
    // Invisible or empty images add no quad, so they cost no batch space and do not show in the
    // quad count.
    if (colour.w <= 0.0f || fill <= 0.0f || local.size.x <= 0.0f || local.size.y <= 0.0f) return;
    const glm::vec2 low = local.min();
    const glm::vec2 high{low.x + local.size.x * fill, local.max().y};
    // The texture is cut by the same fraction as the rect. With fill 0.25, a width of 100 becomes
    // 25 and a u range of 0.2..0.6 ends at 0.3.
    const glm::vec2 uvBottomRight{sprite.uvTopLeft.x + (sprite.uvBottomRight.x - sprite.uvTopLeft.x) * fill,
                                  sprite.uvBottomRight.y};
    batch_.quad({apply(toPixels, low), apply(toPixels, {low.x, high.y}), apply(toPixels, high),
                 apply(toPixels, {high.x, low.y})},
                sprite.uvTopLeft, uvBottomRight, colour);
}

TextBlock UiPainter::text(const glm::mat3& toPixels, const Rect& local, std::string_view text,
                          const TextStyle& style, glm::vec4 colour, float pixelsPerEm) {
    // Layout is skipped for invisible text, so the returned block is empty and says nothing about
    // the text's size.
    if (colour.w <= 0.0f || pixelsPerEm <= 0.0f) return {};
    // Screen pixels per atlas texel. Being above zero, it also makes the fragment shader read the
    // glyph atlas instead of the sprites.
    QuadSink sink(batch_, toPixels, colour, pixelsPerEm / FontAtlas::kBakedEmTexels);
    return layoutText(fonts_, text, local, style, sink);
}

}  // namespace precinct
