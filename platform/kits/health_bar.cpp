#include "platform/kits/health_bar.h"

#include <algorithm>

#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace precinct {
namespace {

constexpr float kFillInset = 1.2f;  // the fill stands this much proud of the back, so it draws in front

SceneObject& barPart(Scene& scene, SceneObject& parent, const char* name, glm::vec4 color) {
    SceneObject& part = scene.create(name, &parent);
    MeshRenderer& mesh = part.add<MeshRenderer>();
    mesh.mesh = MeshKind::Box;
    mesh.dynamic = true;
    mesh.material().color = color;
    return part;
}

}  // namespace

void HealthBar::onCreate() {
    value_ = static_cast<int>(maxValue);
    SceneObject& b = barPart(scene(), object(), "HealthBarBack", backColor);
    b.transform.setLocalPosition(offset);
    b.transform.setLocalScale({width, thickness, thickness});
    back = b;
    fill = barPart(scene(), object(), "HealthBarFill", fillColor);
    placeFill();
}

void HealthBar::SetValue(int v) {
    value_ = v;
    placeFill();
}

void HealthBar::placeFill() {
    SceneObject* f = fill.get();
    if (!f) return;
    const float share =
        maxValue > 0.0f ? std::clamp(static_cast<float>(value_) / maxValue, 0.0f, 1.0f) : 0.0f;
    const float length = width * share;
    f->transform.setLocalPosition(offset + glm::vec3(0.5f * (length - width), 0.0f, 0.0f));
    f->transform.setLocalScale({length, thickness * kFillInset, thickness * kFillInset});
    if (MeshRenderer* mesh = f->get<MeshRenderer>()) mesh->setEnabled(share > 0.0f);
    // An empty bar marks nobody: the back goes too, so none floats over the fallen.
    if (SceneObject* b = back.get())
        if (MeshRenderer* mesh = b->get<MeshRenderer>()) mesh->setEnabled(share > 0.0f);
}

}  // namespace precinct
