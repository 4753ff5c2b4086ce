#include "platform/audio/audio_engine.h"

namespace precinct {

void AudioEngine::advance(float, float) { (void)events_; }

}  // namespace precinct
