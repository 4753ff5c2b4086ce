#pragma once
// What the renderer draws for names the scenes give: custom meshes (MeshRenderer with MeshKind::Custom
// and one of these `customMesh` names) and sprites (SpriteRenderer::sprite). Everything is made from
// code when the renderer starts; no art files exist.
//
// Like the primitives, custom meshes fill the unit cube centred on their object, so the object's
// scale is their size in metres; their textures repeat in metres, not per face, whatever the size.
#include <string_view>

namespace precinct {

// A block with rows of windows on its four walls and a flat roof. Material 0 colours the walls, the
// second material (when given) the roof; no floor is drawn.
inline constexpr std::string_view kBuildingMesh = "building";
// A box with asphalt on every face: streets, car parks, kerbs.
inline constexpr std::string_view kAsphaltMesh = "asphalt";

// A soft round spot: smoke, blood, glows.
inline constexpr std::string_view kSpotSprite = "spot";
// A dark hole with a rim: bullet marks.
inline constexpr std::string_view kHoleSprite = "hole";
// Any other sprite name draws a plain quad in the sprite's colour.

}  // namespace precinct
