#pragma once
// Plays the HUD's kill animation once for every frame in which the kill count rises; the animation's
// event shows the kill icon (DeathAnimation.Skullanimation). The count's reset at mission start is
// not a kill.
#include "platform/animation/animator.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class KillAnimationCue : public Component {
public:
    static constexpr const char* kTrigger = "Kill";

    void listFields(FieldVisitor& f) const override;
    void onStart() override;
    void onFrame() override;

private:
    Handle<Animator> animator;
    int seen = 0;  // the kill count at the last frame
};

}  // namespace precinct
