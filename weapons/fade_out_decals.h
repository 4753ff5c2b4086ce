#pragma once
// The fade of a bullet-hole decal, on the first child of each pooled decal object (the child that
// carries the mark's renderer). The decal shows at full strength for markDuration seconds, fades out
// within about a second after that, and goes back to the pool markDuration seconds later still
// (20 s after it was placed, by default).
#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class MeshRenderer;

class FadeOutDecals : public Component {
public:
    float startTime = 0.0f;  // game time the fade begins (placement + markDuration)
    int markDuration = 10;   // seconds at full strength; the decal returns to the pool after twice this
    Handle<MeshRenderer> RendererComponent;  // its renderer, cached when created
    glm::vec4 tempColor{1.0f};               // the colour last applied; its alpha fades
    // The pooled decal object (this object's parent when created) and its transform; myTransform is
    // this object. All cached when created.
    ObjectHandle parentObj;
    ObjectHandle parentObjTransform;
    ObjectHandle myTransform;
    // The mark's own local scale as its template made it, cached when created: every placement
    // starts from it, so a copy reused many times never drifts in size.
    glm::vec3 markScale{1.0f};

    void onCreate() override;
    void onFrame() override;
    void listFields(FieldVisitor& f) const override;

    // Called by the weapon effects each time the decal is placed: full strength again, and the fade
    // clock restarted from now.
    void InitializeDecal();
};

}  // namespace precinct
