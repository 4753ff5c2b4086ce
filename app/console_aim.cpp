// `aim PATH`: turns the player's view toward an object, so a script can shoot at it.
#include <cmath>
#include <vector>

#include "app/object_lookup.h"
#include "app/script_console.h"
#include "common/angles.h"
#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene_object.h"
#include "player/smooth_mouse_look.h"

namespace precinct {
namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kWorldLeft{-1.0f, 0.0f, 0.0f};
// A target closer to the camera than this gives no direction to turn to.
constexpr float kNearestAim = 1e-4f;

// The box around a primitive mesh: the unit cube centred on its object, posed and scaled with it.
Bounds meshBounds(const MeshRenderer& renderer) {
    const Transform& t = renderer.transform();
    Bounds box{t.transformPoint(glm::vec3(-0.5f)), t.transformPoint(glm::vec3(-0.5f))};
    for (int corner = 1; corner < 8; ++corner)
        box.encapsulate(t.transformPoint(
            {corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f}));
    return box;
}

// The centre of what can be hit of the object and everything below it that is shown: its enabled
// colliders' bounds; without any, its enabled renderers'; without those, its position.
glm::vec3 aimPoint(const SceneObject& object) {
    std::vector<Collider*> colliders;
    object.getAllInChildren<Collider>(colliders);
    std::vector<MeshRenderer*> renderers;
    object.getAllInChildren<MeshRenderer>(renderers);
    bool any = false;
    Bounds box;
    const auto add = [&](const Bounds& b) {
        if (any) {
            box.encapsulate(b);
        } else {
            box = b;
            any = true;
        }
    };
    for (const Collider* c : colliders)
        if (c->enabled()) add(c->bounds());
    if (!any)
        for (const MeshRenderer* r : renderers)
            if (r->enabled()) add(meshBounds(*r));
    return any ? box.center() : object.transform.position();
}

// The look that turns this camera: on its rig, the nearest ancestor that carries one.
SmoothMouseLook* lookTurning(const Camera& camera) {
    for (SceneObject* o = camera.object().parent(); o; o = o->parent())
        if (SmoothMouseLook* look = o->get<SmoothMouseLook>()) return look;
    return nullptr;
}

// Points the look's yaw and pitch from `from` at `target`, with no recoil pending, and poses the rig
// as the look would, so the view is there at once and the look's next frames keep it there.
void turnLook(SmoothMouseLook& look, glm::vec3 from, glm::vec3 target, float now) {
    const glm::vec3 local = glm::inverse(look.originalRotation) * (target - from);
    const float yaw = glm::degrees(std::atan2(local.x, local.z));
    const float pitch = glm::degrees(std::atan2(local.y, std::hypot(local.x, local.z)));
    look.recoilX = 0.0f;
    look.recoilY = 0.0f;
    look.rotationX = SmoothMouseLook::ClampAngle(look.rotationX + deltaAngle(look.rotationX, yaw),
                                                 look.minimumX, look.maximumX);
    look.rotationY = SmoothMouseLook::ClampAngle(pitch, look.minimumY, look.maximumY);
    look.inputY = look.rotationY;
    look.xQuaternion = angleAxis(look.rotationX, kWorldUp);
    look.yQuaternion = angleAxis(look.rotationY, kWorldLeft);
    look.playerMovedTime = now;
    if (look.thirdPerson) return;
    const glm::vec3 angles = quatToEuler(look.originalRotation * look.xQuaternion * look.yQuaternion);
    look.transform().setRotation(eulerToQuat({angles.x, angles.y, 0.0f}));
}

}  // namespace

ScriptConsole::Step ScriptConsole::aim(Words args) {
    const std::string what = "aim " + asScriptWord(args[0].text);
    const ObjectLookup lookup = findObject(engine_.scene(), args[0].text);
    if (!lookup.object) {
        check(false, what, lookupFailure(lookup, args[0].text));
        return Step::Next;
    }
    Camera* camera = mainCamera(engine_.scene());
    SmoothMouseLook* look = camera ? lookTurning(*camera) : nullptr;
    if (!look) {
        check(false, what, "no main camera turned by a look");
        return Step::Next;
    }
    const glm::vec3 target = aimPoint(*lookup.object);
    const float now = static_cast<float>(engine_.time().now());
    // The camera may sit off the rig's pivot (a lean, the bob), so turning moves it: a second pass
    // aims from where the first one left it.
    for (int pass = 0; pass < 2; ++pass) {
        const glm::vec3 from = camera->transform().position();
        if (glm::length(target - from) < kNearestAim) break;
        turnLook(*look, from, target, now);
    }
    check(true, what, {});
    return Step::Next;
}

}  // namespace precinct
