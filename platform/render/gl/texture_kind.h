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
    // Particle sprites, white so the particle colour shows: alpha gives the shape.
    Spark,   // a thin bright streak along u
    Smoke,   // a soft, uneven puff
    Debris,  // an opaque angular chip, shaded grey
    // Bullet marks in their own colours, alpha outside the mark.
    StoneMark,  // a chipped crater in stone or concrete: a dark hole in pale dust
    MetalMark,  // a dent: a dark pit in a bright ring
    WoodMark,   // a hole with splinters along the grain (v)
    GlassMark,  // a star of cracks about a small pale hole
    DirtMark,   // a dark, ragged puncture in soil
};
inline constexpr int kTextureKindCount = 15;

}  // namespace precinct
