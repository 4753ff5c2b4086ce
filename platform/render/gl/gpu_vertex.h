#pragma once
// The one vertex layout every batch of the renderer uses: world-space position and normal, a colour
// with lighting not yet applied, and texture coordinates.
#include <array>
#include <cstdint>

#include <glm/glm.hpp>

namespace precinct {

struct GpuVertex {
    glm::vec3 position{0.0f};  // world space, the game's left-handed frame
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    std::array<std::uint8_t, 4> colour{255, 255, 255, 255};  // RGBA, 0..255 for 0..1
    glm::vec2 uv{0.0f};
};
static_assert(sizeof(GpuVertex) == 36, "the GL attribute layout assumes a packed 36-byte vertex");

// A colour in 0..1 as the vertex stores it (clamped, rounded to the nearest step).
std::array<std::uint8_t, 4> packVertexColour(glm::vec4 colour);

}  // namespace precinct
