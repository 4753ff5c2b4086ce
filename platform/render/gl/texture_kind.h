#pragma once
// The renderer's procedural textures.
#include <cstdint>

namespace precinct {

enum class TextureKind : std::uint8_t {
    None,     // untextured: the vertex colour alone
    White,    // a plain quad
    Windows,  // one storey-high bay of wall with a window; white wall so the colour shows through
    Asphalt,  // grey grain around white, to multiply a road colour
    Spot,     // white with a soft round alpha
    Hole,     // a dark hole with a lighter rim, alpha outside
};
inline constexpr int kTextureKindCount = 6;

}  // namespace precinct
