#pragma once
// The surface values a renderer draws with. Each renderer owns its materials, so changing one
// changes only that renderer.
#include <string_view>

#include <glm/glm.hpp>

namespace precinct {

inline constexpr std::string_view kColorProperty = "_Color";
inline constexpr std::string_view kTintColorProperty = "_TintColor";

struct Material {
    glm::vec4 color{1.0f};                        // "_Color": the main colour of lit surfaces
    glm::vec4 tintColor{0.5f, 0.5f, 0.5f, 0.5f};  // "_TintColor": additive effects (flashes, smoke)

    // Colour properties by the names shaders give them. Setting an unknown name changes nothing and
    // returns false; reading one gives transparent black.
    bool setColor(std::string_view property, glm::vec4 value);
    glm::vec4 getColor(std::string_view property) const;
};

}  // namespace precinct
