#include "platform/animation/animation_curve.h"

#include <algorithm>

namespace precinct {
namespace {

template <class T>
T sample(std::span<const Keyframe<T>> keys, float time) {
    if (keys.empty()) return T{};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key after `time`; the one before it exists because time > front.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe<T>& k) { return t < k.time; });
    const auto prev = next - 1;
    // prev->time <= time < next->time, so the span is never 0.
    const float t = (time - prev->time) / (next->time - prev->time);
    return prev->value + (next->value - prev->value) * t;
}

}  // namespace

float sampleKeys(std::span<const Keyframe<float>> keys, float time) {
    return sample(keys, time);
}
glm::vec3 sampleKeys(std::span<const Keyframe<glm::vec3>> keys, float time) {
    return sample(keys, time);
}

}  // namespace precinct
