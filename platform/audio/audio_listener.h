#pragma once
// Marks the object the game hears from (the player's camera). It carries no settings: the master
// volume is the engine's listener volume.
#include "platform/component.h"

namespace precinct {

class Scene;

class AudioListener : public Component {};

// The first enabled listener on an active object, in creation order; null when there is none.
AudioListener* activeListener(Scene& scene);

}  // namespace precinct
