#pragma once
// A button that honks: every click on the button of its own object plays `Sound` once, overlapping
// plays allowed, through an audio source the component adds to that object when the scene starts.
#include "platform/audio/audio_clip.h"
#include "platform/component.h"

namespace precinct {

class AudioSource;
class Button;

class hornsound : public Component {
public:
    ClipRef Sound;  // set in the scene

    void onStart() override;

    // The button and the audio source on the same object; null while absent.
    Button* button() const;
    AudioSource* source() const;
};

}  // namespace precinct
