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
// Particle sprites (ParticleSystem::sprite; "spot" and "hole" serve too): a spark is a thin streak
// that stretches along its particle's velocity, a smoke puff is soft and uneven, a debris chip opaque.
inline constexpr std::string_view kSparkSprite = "spark";
inline constexpr std::string_view kSmokeSprite = "smoke";
inline constexpr std::string_view kDebrisSprite = "debris";
// Any other sprite name draws a plain quad in the sprite's colour.

// Bullet-mark decals, one per surface: the unit square in the object's XZ plane, seen from +Y (the
// game turns a mark's up to the hit normal), textured in the mark's own colours so a white material
// shows them as they are; the material's alpha fades them. Always blended, drawn pulled towards the
// camera so they never fight the surface for depth, and every mark of one kind (and layer) draws in
// one call wherever it lies.
inline constexpr std::string_view kStoneMarkMesh = "stoneMark";
inline constexpr std::string_view kMetalMarkMesh = "metalMark";
inline constexpr std::string_view kWoodMarkMesh = "woodMark";
inline constexpr std::string_view kGlassMarkMesh = "glassMark";
inline constexpr std::string_view kDirtMarkMesh = "dirtMark";

}  // namespace precinct
