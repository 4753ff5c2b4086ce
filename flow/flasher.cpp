/*
 * Each frame folds the game clock into a triangle wave and uses that one value to blend every
 * supported component found on the object, so a sprite, light and canvas group stay in step.
 */
#include "flow/flasher.h"

#include <cmath>

#include "platform/fields.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/ui/canvas_group.h"

namespace precinct {
namespace {

// 0 at every even multiple of `length`, `length` at every odd one, linear between.
float pingPong(double t, float length) {
    // With length 1 the period is 2: t = 3.25 reduces to 1.25 and yields 0.75 on the way down.
    // Floor rather than truncation keeps a negative t in range: -0.5 reduces to 1.5 and yields
    // 0.5.
    const double period = 2.0 * length;
    const double at = t - period * std::floor(t / period);
    return static_cast<float>(length - std::abs(at - length));
}

}  // namespace

void flasher::onFrame() {
    const float t = pingPong(time().now() * speed, 1.0f);
    SceneObject& o = object();
    if (SpriteRenderer* sprite = o.get<SpriteRenderer>()) sprite->color = glm::mix(kGrey, kYellow, t);
    if (MeshRenderer* mesh = o.get<MeshRenderer>()) mesh->material().color = glm::mix(kRed, kYellow, t);
    if (Light* light = o.get<Light>()) light->color = glm::mix(kRed, kYellow, t);
    if (CanvasGroup* group = o.get<CanvasGroup>()) group->alpha = kMinOpacity + (1.0f - kMinOpacity) * t;
}

void flasher::listFields(FieldVisitor& f) const {
    f.field("speed", speed);
}

}  // namespace precinct
