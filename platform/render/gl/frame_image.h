#pragma once
// A frame read back from the GL framebuffer: RGBA8, the top row first, x to the right.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace precinct {

struct FrameImage {
    glm::ivec2 size{0};
    std::vector<std::uint8_t> rgba;  // size.x * size.y * 4 bytes; alpha is 255

    // The pixel at column x, row y counted from the top; 0..255 channels.
    glm::u8vec4 at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
    // The same at a point given in 0..1 of the width and height from the top left.
    glm::u8vec4 atFraction(glm::vec2 p) const {
        return at(glm::clamp(static_cast<int>(p.x * size.x), 0, size.x - 1),
                  glm::clamp(static_cast<int>(p.y * size.y), 0, size.y - 1));
    }
};

}  // namespace precinct
