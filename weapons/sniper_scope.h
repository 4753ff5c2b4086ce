#pragma once
// The view through a rifle scope: while the hub aims the scoped weapon and the main camera has
// narrowed past halfway from the hip field of view to the weapon's zoom one, the overlay is shown and
// the weapon camera stops drawing (the eye is at the scope, the model would fill the view). Otherwise
// the overlay is hidden and the weapon camera draws. A paused frame changes nothing. The narrow view
// itself and the slower look are the aim component's, from the weapon's `zoomFOV` and
// `zoomSensitivity`.
#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class Camera;
class FPSPlayer;
class Ironsights;
class WeaponBehavior;

class SniperScope : public Component {
public:
    // Scene-set.
    Handle<FPSPlayer> FPSPlayerComponent;
    Handle<Ironsights> IronsightsComponent;
    Handle<WeaponBehavior> scopedWeapon;
    ObjectHandle overlay;         // shown while looking through the scope
    Handle<Camera> weaponCamera;  // optional: the camera that draws the weapon in hand

    bool scopeShown = false;  // the overlay is up

    void listFields(FieldVisitor& f) const override;
    void onStart() override;
    void onFrame() override;

private:
    bool lookingThrough() const;
    void show(bool shown);

    Handle<Camera> mainCamera_;
};

}  // namespace precinct
