/*
 * Turns each quad into four vertices in a fixed buffer and passes the buffer to the sink when it
 * is full or when flush() is called. Quads added since the last flush reach the sink only through
 * another flush, so a frame has to end with one.
 */
#include "platform/render/ui_gl/ui_batch.h"

#include <algorithm>

namespace precinct {

std::uint32_t packColour(glm::vec4 colour) {
    // Adding 0.5 makes the truncating casts round to nearest: 0.5 becomes 128.
    const glm::vec4 c = glm::clamp(colour, 0.0f, 1.0f) * 255.0f + 0.5f;
    return static_cast<std::uint32_t>(c.x) | static_cast<std::uint32_t>(c.y) << 8 |
           static_cast<std::uint32_t>(c.z) << 16 | static_cast<std::uint32_t>(c.w) << 24;
}

UiBatch::UiBatch(UiBatchSink& sink) : sink_(sink) {
    vertices_.reserve(kMaxQuads * 4);
}

void UiBatch::quad(const QuadCorners& corners, glm::vec2 uvTopLeft, glm::vec2 uvBottomRight, glm::vec4 colour,
                   float textScale) {
    if (vertices_.size() == vertices_.capacity()) flush();
    const std::uint32_t rgba = packColour(colour);
    vertices_.push_back({corners[0], {uvTopLeft.x, uvBottomRight.y}, rgba, textScale});
    vertices_.push_back({corners[1], uvTopLeft, rgba, textScale});
    vertices_.push_back({corners[2], {uvBottomRight.x, uvTopLeft.y}, rgba, textScale});
    vertices_.push_back({corners[3], uvBottomRight, rgba, textScale});
    ++quads_;
}

void UiBatch::flush() {
    if (vertices_.empty()) return;
    sink_.flush(vertices_);
    ++flushes_;
    vertices_.clear();  // keeps the capacity
}

}  // namespace precinct
