#pragma once
// A perspective view from its object's pose, looking along the object's +Z (left-handed, +Y up).
//
// Viewport coordinates run from (0, 0) at the bottom left to (1, 1) at the top right of the view;
// their z is the distance in front of the camera along its forward axis (negative behind it). The
// aspect ratio (width over height) belongs to the output, so the conversions take it as an argument.
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "common/layers.h"
#include "platform/component.h"
#include "platform/render/view_ray.h"

namespace precinct {

class Scene;

inline constexpr std::string_view kMainCameraTag = "MainCamera";

enum class CameraClearFlags : std::uint8_t {
    Skybox,      // the scene's sky colour
    SolidColor,  // backgroundColor
    DepthOnly,   // keeps what cameras of lower depth drew (a weapon camera over the main one)
};

class Camera : public Component {
public:
    static constexpr float kMinFieldOfView = 1;
    static constexpr float kMaxFieldOfView = 179;

    float nearClip = 0.3f;  // metres
    float farClip = 1000;
    float depth = 0;  // draw order: lower first
    LayerMask cullingMask = kAllLayers;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    bool isMain = false;  // counts as the main camera even without the "MainCamera" tag

    // Vertical field of view in degrees, kept in [kMinFieldOfView, kMaxFieldOfView]: anything outside
    // (a narrow scope's weapon camera set to the main camera's less a margin) is cut to the range; a
    // NaN leaves the field of view as it was.
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees);

    // Where a world point appears in the view. A point behind the camera comes out mirrored through
    // the centre with a negative z; one in the camera's plane (z = 0) is pushed to a tiny distance
    // so the result stays finite.
    glm::vec3 worldToViewportPoint(glm::vec3 world, float aspect) const;
    // The ray from the near plane through a viewport point (its z is ignored).
    ViewRay viewportPointToRay(glm::vec3 viewport, float aspect) const;

    // For the renderer, in OpenGL's conventions: the view matrix takes world points into GL eye
    // space (right-handed, looking down -Z), the projection takes eye space to GL clip space (depth
    // -1 at the near plane, +1 at the far plane). The game's left-handed frame becomes GL's
    // right-handed one here, by negating z, and nowhere else.
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;

private:
    float fieldOfView_ = 60;
};

// The first enabled camera on an active object, in creation order, tagged "MainCamera" or marked
// `isMain`; null when there is none. It scans the scene: keep the result in a handle.
Camera* mainCamera(Scene& scene);

}  // namespace precinct
