#pragma once
// Draws the scene's UI (every canvas, in draw order) and, when asked, the on-screen touch controls,
// over whatever the 3D pass left in the framebuffer.
//
// Canvases fill the framebuffer: each is laid out in its reference units and stretched to the
// framebuffer's size, as the UI hit test assumes, so presses land where things are drawn. Text keeps
// the shape of its glyphs on any screen shape: it scales by the smaller of the two stretch factors,
// which keeps it inside the rect it was authored for. Everything goes through one preallocated vertex
// buffer and one shader, so a frame's UI takes one draw call unless it holds more than
// UiBatch::kMaxQuads quads (each further batch costs one more call; nothing is dropped).
//
// Contract: init, draw and destruction need the same current OpenGL ES 3.0 context. draw sets the
// viewport to the framebuffer and leaves blending on, depth test, culling and scissor off, and no
// program, vertex array or array buffer bound.
#include <memory>

#include <glm/glm.hpp>

namespace precinct {

class Scene;
class TouchControls;

class UiRenderer {
public:
    UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();

    // Loads the fonts (DejaVu Sans and Sans Bold from the system font folder), bakes the glyph and
    // sprite atlases and creates the GL objects. False, with the reason logged, when a font is missing
    // or GL refuses; draw then does nothing.
    bool init();
    bool ready() const;

    // Draws every canvas of the scene (with the touch controls where a TouchControlsView is shown).
    void draw(const Scene& scene, glm::ivec2 framebufferSize);
    // Draws the on-screen touch controls of touchLayout() first (stick, look-zone hint, buttons with
    // their captions, each showing whether it is held), then the scene's canvases over them; a scene
    // that shows the controls itself has them drawn once, in its own place.
    void draw(const Scene& scene, glm::ivec2 framebufferSize, const TouchControls& touchControls);

    // Draw calls the last draw made.
    int drawCalls() const;
    // Quads the last draw produced.
    int quads() const;

private:
    struct Gl;
    std::unique_ptr<Gl> gl_;
};

}  // namespace precinct
