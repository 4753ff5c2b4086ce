#include "weapons/gun_sway.h"

#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/time.h"

namespace precinct {

void GunSway::onStart() {
    Camera* camera = mainCamera(scene());
    if (!camera) return;
    mainCamera_ = camera->object();
    if (!cameraObj) cameraObj = camera->object().parent();
}

void GunSway::onFrame() {
    if (time().timeScale() <= 0.0f || time().frameTime() <= 0.0f) return;
    if (const SceneObject* camera = mainCamera_.get()) transform().setRotation(camera->transform.rotation());
}

}  // namespace precinct
