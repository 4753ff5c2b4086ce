#pragma once
// The game's sprites, drawn from shapes: the crosshair and hit mark, the lock over closed missions,
// the HUD's icons and the touch controls' discs.
#include <span>

#include "platform/render/ui_gl/sprite_atlas.h"

namespace precinct {

// "crosshair", "hitmark", "lock", "skull", "grenade", "coin", "bar", "circle", "ring", "check", "scopeMask"
// (black but for a round lens).
std::span<const SpriteDrawing> proceduralSprites();

}  // namespace precinct
