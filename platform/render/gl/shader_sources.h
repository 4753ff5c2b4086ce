#pragma once
// The renderer's GLSL ES 3.00 shaders: one vertex shader that lights per vertex (a directional sun and
// an ambient colour) and one fragment shader that textures (when built textured) and fogs per pixel.
#include <string>

namespace precinct {

std::string meshVertexShader();
std::string meshFragmentShader(bool textured);

// Fog modes as the shaders number them (u_fog.x).
inline constexpr float kShaderFogOff = 0;
inline constexpr float kShaderFogLinear = 1;
inline constexpr float kShaderFogExponential = 2;
inline constexpr float kShaderFogExponentialSquared = 3;

}  // namespace precinct
