/*
 * Sets up an audio source at start, then subscribes to the button; the clip is looked up again at
 * each click. Without a button the source is still added.
 */
#include "flow/hornsound.h"

#include "platform/audio/audio_source.h"
#include "platform/scene_object.h"
#include "platform/ui/button.h"

namespace precinct {

void hornsound::onStart() {
    AudioSource& added = object().add<AudioSource>();
    added.playOnEnable = false;
    added.setClip(Sound);
    Button* pressed = button();
    if (!pressed) return;
    // The listener holds a handle instead of this, so a click after the component is gone finds
    // null and does nothing.
    Handle<hornsound> self(this);
    pressed->addListener([self] {
        const hornsound* horn = self.get();
        AudioSource* speaker = horn ? horn->source() : nullptr;
        if (speaker && horn->Sound) speaker->playOneShot(horn->Sound);
    });
}

Button* hornsound::button() const {
    return object().get<Button>();
}

AudioSource* hornsound::source() const {
    return object().get<AudioSource>();
}

}  // namespace precinct
