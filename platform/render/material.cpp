/*
 * Maps two shader property names onto the fields of Material, with the same names for writing and
 * reading.
 */
#include "platform/render/material.h"

namespace precinct {

// The match is exact and case-sensitive: "_color" is refused.
bool Material::setColor(std::string_view property, glm::vec4 value) {
    if (property == kColorProperty) {
        color = value;
    } else if (property == kTintColorProperty) {
        tintColor = value;
    } else {
        return false;
    }
    return true;
}

glm::vec4 Material::getColor(std::string_view property) const {
    if (property == kColorProperty) return color;
    if (property == kTintColorProperty) return tintColor;
    return glm::vec4(0.0f);
}

}  // namespace precinct
