#pragma once
// The timer on each pooled one-shot sound emitter: switches the emitter off once its clip has played,
// which frees it for the pool.
#include "platform/audio/audio_source.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace precinct {

class TempAudioTimer : public Component {
public:
    Handle<AudioSource> aSource;  // the emitter's source; scene-set
    ObjectHandle obj;             // its own object, cached when created

    void onCreate() override;
    void listFields(FieldVisitor& f) const override;

    // Routine (started by name, "DeactivateTimer", so a new sound on the emitter replaces the wait of
    // the last): waits the clip's length in game seconds, then deactivates the emitter. Without a clip,
    // or with a clip of no length, the emitter goes off at the next frame.
    Routine DeactivateTimer();
};

}  // namespace precinct
