#pragma once
// The full-screen fade at level start, death and restart: a full-screen Image on its own object,
// faded from a colour to clear or from clear to the colour. Despite the operation's name it loads
// nothing; the callers load scenes themselves.
#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace precinct {

class Image;

class LevelLoadFade : public Component {
public:
    ObjectHandle LevelLoadFadeobj;  // the fade's object; set by the hub at start
    Handle<Image> fadeImage;        // the full-screen image on it; set by the hub at start

    // Puts the fade object on the screen-fade layer (left out of the world recentre), gives the image
    // `color` and activates the object, then starts, on this component, one of two routines on game
    // time (both hold while the time scale is 0):
    //   fadeIn  "FadeIn": from the colour to clear. Nothing moves until 0.8 s after the level loaded;
    //           then the alpha is 1 − t / fadeLength, and at t = fadeLength the object is deactivated.
    //   !fadeIn "FadeOut": to the colour. The alpha is t / fadeLength from 0; once t reaches
    //           fadeLength it waits 1 s and deactivates the object.
    // Callers stop this component's routines first when a fade may still be running.
    void FadeAndLoadLevel(glm::vec4 color, float fadeLength, bool fadeIn);

private:
    Routine fadeFromColor(float fadeLength);
    Routine fadeToColor(float fadeLength);
};

}  // namespace precinct
