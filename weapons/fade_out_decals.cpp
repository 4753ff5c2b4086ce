/*
 * Steps a placed mark's material alpha down to zero once its clock has run out, then hands the
 * parent object back to its pool. InitializeDecal has to run at each placement, because nothing
 * else here restores the alpha or restarts the clock when a pooled copy is reused.
 */
#include "weapons/fade_out_decals.h"

#include <algorithm>

#include "platform/fields.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene_object.h"
#include "platform/time.h"

namespace precinct {

void FadeOutDecals::onCreate() {
    myTransform = object();
    RendererComponent = object().get<MeshRenderer>();
    parentObj = object().parent();
    parentObjTransform = parentObj;
    markScale = transform().localScale();
}

void FadeOutDecals::InitializeDecal() {
    // Set before the renderer check, so a mark without a renderer still times out and is returned.
    startTime = static_cast<float>(time().now()) + static_cast<float>(markDuration);
    MeshRenderer* renderer = RendererComponent.get();
    if (!renderer) return;
    tempColor = renderer->material().color;
    tempColor.w = 1.0f;
    renderer->material().color = tempColor;
}

void FadeOutDecals::onFrame() {
    const auto now = static_cast<float>(time().now());
    if (now <= startTime) return;
    if (MeshRenderer* renderer = RendererComponent.get()) {
        // Alpha drops by the frame's seconds: at 0.02 s a frame, 1.0 reaches zero in about 50
        // frames.
        tempColor.w = std::clamp(tempColor.w - time().frameTime(), 0.0f, 255.0f);
        renderer->material().color = tempColor;
    }
    if (now > startTime + static_cast<float>(markDuration))
        if (SceneObject* root = parentObj.get()) root->returnToPool();
}

void FadeOutDecals::listFields(FieldVisitor& f) const {
    f.field("startTime", startTime);
    f.field("markDuration", markDuration);
    f.field("RendererComponent", RendererComponent);
    f.field("parentObj", parentObj);
    f.field("parentObjTransform", parentObjTransform);
    f.field("myTransform", myTransform);
    f.field("markScale", markScale);
}

}  // namespace precinct
