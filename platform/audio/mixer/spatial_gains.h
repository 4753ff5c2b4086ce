#pragma once
// How loud a source is in each ear: the rules of the 2D/3D blend, distance roll-off and panning.
//
// 2D (spatial blend 0): the clip as it is, each channel to its own side, wherever the listener is.
// 3D (blend 1): the clip folded to mono, attenuated by distance and panned by direction with a
// constant-power law scaled so that a source straight ahead (or behind, or exactly at the listener)
// is as loud in each ear as the 2D sound; hard right is √2 in the right ear and 0 in the left.
// Blends in between mix the two linearly.
//
// Distance roll-off, for a distance d with min and max distance (a min below kMinDistance counts as
// kMinDistance, a max below the min as the min):
//   Linear:      1 up to min, falling in a straight line to 0 at max, 0 beyond.
//   Logarithmic: 1 up to min, then min / d (halving with every doubling), held at min / max beyond max.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/audio_source.h"
#include "platform/audio/mixer/mixer_command.h"

namespace precinct {

// Where the game hears from: the AudioListener's object, else the main camera's.
struct ListenerPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The settings of one sound that the ear rules read (an AudioSource's, for a voice).
struct SpatialSettings {
    float spatialBlend = 0;  // clamped to [0, 1]
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloff rolloff = AudioRolloff::Logarithmic;
};

inline constexpr float kMinDistance = 0.01f;

// 0..1 gain of the roll-off at `distance` metres.
float distanceGain(AudioRolloff rolloff, float minDistance, float maxDistance, float distance);

// The gains of a sound at `position` with overall volume `volume` (source volume × one-shot scale ×
// listener volume, already folded together).
MixGains spatialGains(const SpatialSettings& settings, glm::vec3 position, const ListenerPose& listener,
                      float volume);

}  // namespace precinct
