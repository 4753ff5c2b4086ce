#pragma once
// The red flash over the screen when the player is hurt: a full-screen Image on this object that
// FadeIn shows at full strength and fades out.
#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace precinct {

class Image;

class PainFade : public Component {
public:
    // The Image on this object, taken when the object first activates: the hub activates the flash and
    // starts a fade in the same call, before any start pass.
    Handle<Image> painImageComponent;

    void onCreate() override;
    // A waiting routine for the caller to start (on any component). The image takes the colour's
    // RGB; then each frame t grows by the frame time × 1.15 and the alpha is
    // clamp(color alpha, 0, 1) × (1 − t / fadeLength), never below 0, until t reaches
    // 3 × fadeLength. So the flash starts at full strength and is gone after fadeLength / 1.15
    // seconds of game time; at time scale 0 it holds. Several flashes may run at once; the last
    // write of a frame wins.
    Routine FadeIn(glm::vec4 color, float fadeLength);
};

}  // namespace precinct
