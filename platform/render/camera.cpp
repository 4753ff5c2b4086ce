#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene.h"

namespace precinct {
namespace {

// Distance a point in the camera's own plane is treated as having, keeping divisions finite.
constexpr float kMinViewDepth = 1e-6f;

}  // namespace

void Camera::setFieldOfView(float degrees) {
    // A value that is no angle at all (a 0/0 further up) would poison every projection after it.
    if (std::isnan(degrees)) return;
    fieldOfView_ = std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
}

glm::vec3 Camera::worldToViewportPoint(glm::vec3 world, float aspect) const {
    const Transform& t = transform();
    const glm::vec3 local = t.inverseTransformDirection(world - t.position());
    float depth = local.z;
    if (std::abs(depth) < kMinViewDepth) depth = std::copysign(kMinViewDepth, depth);
    const float halfHeight = std::tan(glm::radians(fieldOfView_) * 0.5f);
    const float x = local.x / (depth * halfHeight * aspect);
    const float y = local.y / (depth * halfHeight);
    return {0.5f + 0.5f * x, 0.5f + 0.5f * y, local.z};
}

ViewRay Camera::viewportPointToRay(glm::vec3 viewport, float aspect) const {
    const Transform& t = transform();
    const float halfHeight = std::tan(glm::radians(fieldOfView_) * 0.5f);
    // Direction through the point at unit depth, then scaled to the near plane for the origin.
    const glm::vec3 local{(viewport.x * 2 - 1) * halfHeight * aspect, (viewport.y * 2 - 1) * halfHeight,
                          1.0f};
    const glm::vec3 direction = glm::normalize(t.transformDirection(local));
    return {t.position() + t.transformDirection(local * nearClip), direction};
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return flipZ * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspectiveRH_NO(glm::radians(fieldOfView_), aspect, nearClip, farClip);
}

Camera* mainCamera(Scene& scene) {
    Camera* found = nullptr;
    scene.forEachObject([&](SceneObject& o) {
        if (found || !o.activeInHierarchy() || o.pendingDestroy()) return;
        for (const auto& c : o.components()) {
            auto* camera = dynamic_cast<Camera*>(c.get());
            if (camera && camera->enabled() && !camera->pendingDestroy() &&
                (camera->isMain || o.tag == kMainCameraTag)) {
                found = camera;
                return;
            }
        }
    });
    return found;
}

}  // namespace precinct
