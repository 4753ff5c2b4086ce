#pragma once
// A value over a particle's life, as a few keys: time 0 at emission, 1 at death, linear between keys,
// the first key's value before it and the last key's after it. With no keys it is the identity (1 for
// sizes, opaque white for colours), so a system without a curve keeps its start values.
#include <algorithm>
#include <array>
#include <cstddef>

#include <glm/glm.hpp>

namespace precinct {

template <class T>
struct LifetimeCurve {
    static constexpr std::size_t kMaxKeys = 4;

    struct Key {
        float time = 0;  // 0..1 of the lifetime, keys in rising order
        T value{1};
    };

    std::array<Key, kMaxKeys> keys{};
    int keyCount = 0;  // 0..kMaxKeys

    // The straight line from `start` at emission to `end` at death.
    static LifetimeCurve fromTo(T start, T end) {
        LifetimeCurve c;
        c.keys[0] = {0.0f, start};
        c.keys[1] = {1.0f, end};
        c.keyCount = 2;
        return c;
    }

    // The value at `t` (0..1 of the lifetime, clamped).
    T at(float t) const {
        const int n = std::clamp(keyCount, 0, static_cast<int>(kMaxKeys));
        if (n == 0) return T{1};
        t = std::clamp(t, 0.0f, 1.0f);
        if (t <= keys[0].time) return keys[0].value;
        for (int i = 1; i < n; ++i) {
            const Key& a = keys[static_cast<std::size_t>(i - 1)];
            const Key& b = keys[static_cast<std::size_t>(i)];
            if (t > b.time) continue;
            const float span = b.time - a.time;
            return span > 0 ? glm::mix(a.value, b.value, (t - a.time) / span) : b.value;
        }
        return keys[static_cast<std::size_t>(n - 1)].value;
    }
};

using SizeOverLifetime = LifetimeCurve<float>;
using ColorOverLifetime = LifetimeCurve<glm::vec4>;

}  // namespace precinct
