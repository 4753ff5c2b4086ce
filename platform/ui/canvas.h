#pragma once
// The root of a piece of UI. Everything below a canvas is laid out in its reference units: the canvas
// fills the area (0, 0)..referenceResolution with y upwards, whatever the transforms above it say.
// An object carrying an enabled canvas below another canvas is a root of its own (drawn and hit as
// a separate canvas, by its own sort order).
#include <array>
#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/component.h"

namespace precinct {

// The game's canvases are all authored against this area; points handed to the UI hit test are in it.
inline constexpr glm::vec2 kReferenceResolution{1280.0f, 720.0f};

class Canvas : public Component {
  public:
    Canvas() : creationOrder_(nextCreationOrder_++) {}

    glm::vec2 referenceResolution = kReferenceResolution;
    // Higher draws later (on top) and is hit first; equal orders go by creation, later on top.
    int sortOrder = 0;

    std::uint64_t creationOrder() const { return creationOrder_; }

  private:
    std::uint64_t creationOrder_;
    static inline std::uint64_t nextCreationOrder_ = 0;
};

// Whether the object is the root of a canvas (carries an enabled Canvas).
bool isCanvasRoot(const SceneObject& object);

// Canvases drawn in one frame at most. Further canvases (those on the latest-created objects) are neither
// drawn nor hit, and the first overflow is logged.
inline constexpr std::size_t kMaxCanvases = 32;
using CanvasList = std::array<Canvas*, kMaxCanvases>;

// Fills `out` with the enabled canvases on active objects, bottom first (sortOrder, then creation
// order), and returns how many there are.
std::size_t canvasesInDrawOrder(const Scene& scene, CanvasList& out);

}  // namespace precinct
