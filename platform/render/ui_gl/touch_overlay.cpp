/*
 * Converts each row of touchLayout() from fractions of the framebuffer into pixels and paints it
 * through UiPainter according to its kind. The painting uses an identity transform because
 * positions are already in pixels, and TouchControls is read only for held buttons and raw stick
 * axes. Nothing is kept between calls, so each frame draws afresh from the current input state.
 */
#include "platform/render/ui_gl/touch_overlay.h"

#include <algorithm>

#include "platform/input/touch_controls.h"
#include "platform/input/touch_layout.h"
#include "platform/render/ui_gl/ui_painter.h"

namespace precinct {
namespace {

constexpr glm::vec4 kIdle{1.0f, 1.0f, 1.0f, 0.22f};
constexpr glm::vec4 kHeld{1.0f, 1.0f, 1.0f, 0.5f};
constexpr glm::vec4 kFireIdle{0.9f, 0.2f, 0.2f, 0.45f};  // the red button the instructions name
constexpr glm::vec4 kFireHeld{1.0f, 0.35f, 0.35f, 0.75f};
constexpr glm::vec4 kCaption{1.0f, 1.0f, 1.0f, 0.9f};
constexpr glm::vec4 kZoneHint{1.0f, 1.0f, 1.0f, 0.1f};
// A disc 100 px across gives a 26 px em.
constexpr float kCaptionEm = 0.26f;       // of the disc's diameter
constexpr float kKnobSize = 0.45f;        // of the ring's diameter
constexpr float kZoneHintSize = 0.1f;     // of the zone's height
constexpr float kZoneHintHeight = 0.79f;  // of the zone's height: between the ammo and help readouts

const glm::mat3 kIdentity{1.0f};

// A square of side `side` pixels centred on `centre`.
Rect square(glm::vec2 centre, float side) {
    return Rect{centre - side * 0.5f, glm::vec2(side)};
}

// With an identity transform, local units are pixels, so the same number serves as the layout's em
// size and as the on-screen size that sets edge sharpness.
void caption(UiPainter& painter, glm::vec2 centre, float side, std::string_view text, glm::vec4 colour,
             float pixelsPerEm) {
    TextStyle style;
    style.face = FontFace::Bold;
    style.alignment = TextAlignment::MiddleCenter;
    style.emSize = glm::vec2(pixelsPerEm);
    // A box wider than the disc so that long captions stay on one line.
    painter.text(kIdentity, Rect{centre - glm::vec2(side, side * 0.5f), glm::vec2(side * 2.0f, side)}, text,
                 style, colour, pixelsPerEm);
}

}  // namespace

void paintTouchOverlay(UiPainter& painter, const TouchControls& controls, glm::vec2 framebufferSize) {
    if (framebufferSize.x <= 0.0f || framebufferSize.y <= 0.0f) return;
    const SpriteRegion disc = painter.sprites().find("circle");
    const SpriteRegion ring = painter.sprites().find("ring");
    for (const TouchWidget& w : touchLayout()) {
        const glm::vec2 low = w.area.min() * framebufferSize;
        const glm::vec2 size = w.area.size * framebufferSize;
        const glm::vec2 centre = low + size * 0.5f;
        switch (w.kind) {
            case TouchWidgetKind::Button: {
                // The shorter side is used so that the disc stays round and inside its area when
                // the framebuffer stretches the two axes differently.
                const float side = std::min(size.x, size.y);
                const bool held = controls.held(w.name);
                const bool fire = w.name == "Fire";
                painter.image(kIdentity, square(centre, side), disc,
                              fire ? (held ? kFireHeld : kFireIdle) : (held ? kHeld : kIdle));
                const std::string_view text = w.caption;
                // Captions of seven bytes or more shrink to 0.8: on a 100 px disc the em drops
                // from 26 to 20.8 px.
                const float em = side * kCaptionEm * (text.size() > 6 ? 0.8f : 1.0f);
                caption(painter, centre, side, text, kCaption, em);
                break;
            }
            case TouchWidgetKind::Stick: {
                const glm::vec2 radius = kStickRadius * framebufferSize;
                // The ring takes the smaller radius to stay round, while the knob's offset below
                // scales each axis by its own radius.
                const float side = 2.0f * std::min(radius.x, radius.y);
                painter.image(kIdentity, square(centre, side), ring, kHeld);
                const glm::vec2 deflection{controls.axisRaw(w.axisX), controls.axisRaw(w.axisY)};
                const bool moved = deflection != glm::vec2(0.0f);
                painter.image(kIdentity, square(centre + deflection * radius, side * kKnobSize), disc,
                              moved ? kHeld : kIdle);
                break;
            }
            case TouchWidgetKind::Zone: {
                // Off-centre towards the top, clear of the buttons under the right thumb.
                const glm::vec2 at{centre.x, low.y + size.y * kZoneHintHeight};
                const float side = size.y * kZoneHintSize;
                painter.image(kIdentity, square(at, side), ring, kZoneHint);
                // Only alpha is raised, from 0.1 to 0.25, so that the caption reads a little
                // stronger than its ring.
                caption(painter, at, side, w.caption, kZoneHint * glm::vec4(1, 1, 1, 2.5f),
                        side * kCaptionEm);
                break;
            }
        }
    }
}

}  // namespace precinct
