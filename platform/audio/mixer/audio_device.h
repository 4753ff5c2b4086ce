#pragma once
// The desktop and phone builds' sound output: SDL's default audio device, float32 stereo at 48 kHz,
// fed by a MixerOutput attached to the engine.
//
// One device per process. `startAudioDevice` opens it, attaches a MixerOutput to `engine` as a
// system and starts playback; it returns false (logged; the game plays on silently) when SDL
// has no usable audio device. SDL's audio subsystem is initialised here if the caller has not done
// so. `stopAudioDevice` closes the device and detaches the output; call it before the engine is
// destroyed. Both are game-thread calls; calling start twice or stop without start does nothing.
namespace precinct {

class Engine;

bool startAudioDevice(Engine& engine);
void stopAudioDevice(Engine& engine);

}  // namespace precinct
