#pragma once
// Turns UI into quads: the scene's canvases (images, texts, and the looks of buttons, toggles and
// sliders) and the primitives the touch overlay uses. Needs no GL; allocates nothing per frame.
//
// Looks: a control's image is tinted while pressed and faded while not interactable (by itself or a
// canvas group), and the texts inside a faded control fade with it; captions (texts inside a control)
// use the bold face. A toggle shows its state in a bar along its lower edge, lit when on, and dims
// its image when off. A slider draws its own track, fill up to its value and handle over its rect.
// Canvas-group opacity multiplies every colour's alpha.
#include <string_view>

#include <glm/glm.hpp>

#include "platform/render/ui_gl/font_atlas.h"
#include "platform/render/ui_gl/sprite_atlas.h"
#include "platform/render/ui_gl/text_layout.h"
#include "platform/render/ui_gl/ui_batch.h"
#include "platform/ui/rect.h"

namespace precinct {

class Scene;

// Control looks, as colour factors.
inline constexpr glm::vec4 kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
inline constexpr glm::vec4 kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
inline constexpr glm::vec4 kToggleOffTint{0.6f, 0.6f, 0.6f, 1.0f};
inline constexpr glm::vec4 kToggleLit{1.0f, 1.0f, 1.0f, 0.9f};
inline constexpr glm::vec4 kToggleDark{0.0f, 0.0f, 0.0f, 0.35f};
inline constexpr glm::vec4 kSliderTrack{0.1f, 0.1f, 0.12f, 0.8f};
inline constexpr glm::vec4 kSliderFill{0.85f, 0.85f, 0.9f, 1.0f};
inline constexpr glm::vec4 kSliderHandle{1.0f, 1.0f, 1.0f, 1.0f};

// Whether painting the scene draws the touch controls: a TouchControlsView is shown on a canvas.
bool showsTouchControls(const Scene& scene);

class UiPainter {
public:
    UiPainter(const FontAtlas& fonts, const SpriteAtlas& sprites, UiBatch& batch);

    // Every canvas of the scene in draw order, each stretched over the framebuffer; a shown
    // TouchControlsView draws the touch controls in its place.
    void paintScene(const Scene& scene, glm::vec2 framebufferSize);

    // A sprite over `local` mapped to pixels by `toPixels` (2D affine, homogeneous); `fill` keeps the
    // left part, 0..1, cutting the sprite rather than squeezing it.
    void image(const glm::mat3& toPixels, const Rect& local, SpriteRegion sprite, glm::vec4 colour,
               float fill = 1.0f);
    // Text laid out in `local` (style.emSize in local units), mapped to pixels by `toPixels`;
    // `pixelsPerEm` is the on-screen font size, which sets how sharp the glyph edges are drawn.
    TextBlock text(const glm::mat3& toPixels, const Rect& local, std::string_view text,
                   const TextStyle& style, glm::vec4 colour, float pixelsPerEm);

    const FontAtlas& fonts() const { return fonts_; }
    const SpriteAtlas& sprites() const { return sprites_; }

private:
    const FontAtlas& fonts_;
    const SpriteAtlas& sprites_;
    UiBatch& batch_;
};

}  // namespace precinct
