/*
 * Works out the four gains that carry a clip's two channels to the two ears, as the sum of a flat
 * 2D share and a panned 3D share that fades with distance.
 */
#include "platform/audio/mixer/spatial_gains.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace precinct {

float distanceGain(AudioRolloff rolloff, float minDistance, float maxDistance, float distance) {
    const float near = std::max(minDistance, kMinDistance);
    const float far = std::max(maxDistance, near);
    if (!(distance > near)) return 1;  // a NaN distance counts as at the listener
    if (rolloff == AudioRolloff::Linear) {
        if (distance >= far) return 0;
        // Here near < distance < far, so the divisor is above zero. Min 2, max 10 and distance 4
        // give 6 / 8 = 0.75.
        return (far - distance) / (far - near);
    }
    return near / std::min(distance, far);
}

MixGains spatialGains(const SpatialSettings& settings, glm::vec3 position, const ListenerPose& listener,
                      float volume) {
    const float blend = std::clamp(settings.spatialBlend, 0.0f, 1.0f);
    MixGains g;
    if (blend < 1) {
        const float flat = (1 - blend) * volume;
        g.ll = flat;
        g.rr = flat;
    }
    if (blend > 0) {
        const glm::vec3 local = glm::inverse(listener.rotation) * (position - listener.position);
        const float distance = glm::length(local);
        // At the listener itself there is no direction to divide out, so the pan is centred.
        const float pan = distance > 1e-4f ? std::clamp(local.x / distance, -1.0f, 1.0f) : 0.0f;
        // Pan -1 to 1 becomes 0 to π/2. At pan 0 cosine and sine are both 1/√2, which the √2 below
        // cancels, leaving `gain` / 2 per channel in each ear.
        const float angle = (pan + 1) * std::numbers::pi_v<float> / 4;
        const float gain =
            blend * volume *
            distanceGain(settings.rolloff, settings.minDistance, settings.maxDistance, distance);
        // Each ear takes half of each channel: the 3D part hears the clip folded to mono.
        const float left = std::numbers::sqrt2_v<float> * std::cos(angle) * gain / 2;
        const float right = std::numbers::sqrt2_v<float> * std::sin(angle) * gain / 2;
        g.ll += left;
        g.lr += left;
        g.rl += right;
        g.rr += right;
    }
    return g;
}

}  // namespace precinct
