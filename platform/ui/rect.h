#pragma once
// An axis-aligned rectangle: the lower-left corner and the size, in whatever 2D units its owner says.
#include <glm/glm.hpp>

namespace precinct {

struct Rect {
    glm::vec2 position{0.0f};  // lower-left corner (y grows upwards)
    glm::vec2 size{0.0f};

    glm::vec2 min() const { return position; }
    glm::vec2 max() const { return position + size; }
    glm::vec2 center() const { return position + size * 0.5f; }
    // Half-open on the upper edges, so two rects that share an edge never both contain a point on it.
    bool contains(glm::vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
               p.y < position.y + size.y;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace precinct
