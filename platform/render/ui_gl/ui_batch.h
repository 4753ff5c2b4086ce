#pragma once
// The UI's quads for one frame, gathered in a buffer sized once, and handed to a sink (the GL
// renderer, or a test) whenever it fills and at the end of the frame. Needs no GL.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace precinct {

// One corner of a quad. `textScale` 0 samples the sprite atlas and tints the texel by the colour;
// above 0 it samples the glyph atlas's distance field, `textScale` screen pixels per atlas texel.
struct UiVertex {
    glm::vec2 position;  // framebuffer pixels, origin lower-left
    glm::vec2 uv;
    std::uint32_t rgba;  // 8 bits each, red in the lowest byte
    float textScale;
};
static_assert(sizeof(UiVertex) == 24, "the renderer's vertex layout expects 24 bytes");

// Corners in the order lower-left, upper-left, upper-right, lower-right.
using QuadCorners = std::array<glm::vec2, 4>;

class UiBatchSink {
public:
    // Receives whole quads, four vertices each, in drawing order.
    virtual void flush(std::span<const UiVertex> vertices) = 0;

protected:
    ~UiBatchSink() = default;
};

std::uint32_t packColour(glm::vec4 colour);  // clamped to 0..1

class UiBatch {
public:
    // Quads per flush: 16-bit indices reach 65536 vertices.
    static constexpr std::size_t kMaxQuads = 16384;

    explicit UiBatch(UiBatchSink& sink);

    void quad(const QuadCorners& corners, glm::vec2 uvTopLeft, glm::vec2 uvBottomRight, glm::vec4 colour,
              float textScale = 0.0f);
    // Hands what is gathered to the sink (nothing when empty).
    void flush();

    // Since the last resetCounts: sink calls and quads.
    int flushes() const { return flushes_; }
    int quads() const { return quads_; }
    void resetCounts() { flushes_ = quads_ = 0; }

private:
    UiBatchSink& sink_;
    std::vector<UiVertex> vertices_;  // capacity kMaxQuads * 4, reserved once
    int flushes_ = 0;
    int quads_ = 0;
};

}  // namespace precinct
