#pragma once
// Keyframe curves of an animation clip: each writes one float or vector field of the game (a camera
// bob offset, say) through a setter, every frame, from the clip time of the state that owns it.
#include <functional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace precinct {

template <class T>
struct Keyframe {
    float time = 0;  // seconds into the clip
    T value{};
};

// Linear between neighbouring keys; the first value before the first key, the last after the last.
// Keys must be in increasing time. No keys gives T{}.
float sampleKeys(std::span<const Keyframe<float>> keys, float time);
glm::vec3 sampleKeys(std::span<const Keyframe<glm::vec3>> keys, float time);

struct FloatCurve {
    std::vector<Keyframe<float>> keys;
    std::function<void(float)> write;
};

struct Vec3Curve {
    std::vector<Keyframe<glm::vec3>> keys;
    std::function<void(glm::vec3)> write;
};

}  // namespace precinct
