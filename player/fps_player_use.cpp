// The hub's use control: the ray in front of the view that picks up and presses "Usable" objects, notices
// characters that can be stabbed from behind, gives friendly characters their orders and chooses the
// crosshair sprite for what it rests on.
#include "common/layers.h"
#include "common/tags.h"
#include "npc/ai.h"
#include "npc/character_damage.h"
#include "npc/location_damage.h"
#include "npc/npc_registry.h"
#include "platform/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "player/camera_control.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "player/usable_pickup.h"
#include "weapons/ironsights.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"

namespace precinct {
namespace {

// A use counts as a tap, and picks up, when press and release fit in this time.
constexpr double kUseTapTime = 0.4;
constexpr float kNoUse = -8.0f;  // a use press time no tap can match
// After a sprint the use ray waits this long.
constexpr double kSprintUseDelay = 0.4;
constexpr double kMoveOrderInterval = 0.5;
constexpr float kMoveOrderReach = 500.0f;
constexpr float kThirdPersonRayLead = 0.5f;  // past the orbit distance, so the ray starts near the body

// The character behind a collider on the character layer: on the collider's object itself, or the owner a
// body part passes its hits to.
AI* characterOf(const SceneObject& target) {
    if (target.layer() != layer::kNpc) return nullptr;
    if (AI* ai = target.get<AI>()) return ai;
    if (const LocationDamage* part = target.get<LocationDamage>()) return part->AIComponent.get();
    return nullptr;
}

}  // namespace

void FPSPlayer::useControlEdges(const InputControl& input, double now) {
    if (input.useHold) {
        if (!useState) {
            usePressTime = static_cast<float>(now);
            objToPickup = hit.collider;
            useState = true;
        }
    } else {
        if (useState) {
            useReleaseTime = static_cast<float>(now);
            useState = false;
        }
        pressButtonUpState = false;
    }
}

void FPSPlayer::useRay(const InputControl& input, double now) {
    const Ironsights* aim = IronsightsComponent.get();
    const WeaponBehavior* current = weapon();
    const PlayerWeapons* weapons = PlayerWeaponsComponent.get();
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    const bool busy = (aim && aim->reloading) || (current && current->lastReload) ||
                      (weapons && weapons->switching) ||
                      (walker && (walker->holdingObject || (walker->canRun && walker->inputY != 0.0f) ||
                                  !(now > walker->sprintStopTime + kSprintUseDelay)));
    const Camera* camera = mainCamera_.get();
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    if (busy || !camera || !physics) {
        canBackstab = false;
        if (crosshairTextureState) UpdateReticle(true);
        return;
    }

    const Transform& view = camera->transform();
    glm::vec3 origin = view.position();
    glm::vec3 direction = current && !thirdPersonView() ? current->weaponLookDirection : view.forward();
    if (thirdPersonView()) {
        const CameraControl* control = CameraControlComponent.get();
        const float lead = control ? control->zoomDistance + control->currentDistance : 0.0f;
        origin += view.forward() * (lead + kThirdPersonRayLead);
    }
    const float reach = reachDistance + (walker ? walker->playerHeightMod : 0.0f);
    SceneObject* target = nullptr;
    if (physics->raycast(origin, direction, hit, reach, rayMask)) target = hit.object();
    if (target) {
        onUseRayHit(input, *target, now);
        return;
    }
    hit = Hit{};
    canBackstab = false;
    if (crosshairTextureState) UpdateReticle(true);
    orderRay(input, now);
}

void FPSPlayer::onUseRayHit(const InputControl& input, SceneObject& target, double now) {
    const WeaponBehavior* current = weapon();
    AI* character = characterOf(target);
    if (character) AIComponent = character;
    const CharacterDamage* health = character ? character->CharacterDamageComponent.get() : nullptr;
    canBackstab = current && current->meleeSwingDelay > 0.0f && character && character->playerIsBehind &&
                  health && health->hitPoints > 0.0f;

    FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    if (target.tag == tag::kUsable) {
        // The tap ended on the frame before this one, within kUseTapTime of its press, on the same object it
        // began on.
        if (pickUpBtnState && usePressTime - useReleaseTime < kUseTapTime &&
            now < usePressTime + kUseTapTime && hit.collider == objToPickup) {
            target.sendUpwards(Message::PickUpItem, &object());
            target.sendUpwards(Message::ActivateObject);
            pickUpBtnState = false;
            if (walker) walker->cancelSprint = true;
            usePressTime = kNoUse;
            objToPickup.reset();
        }
        if (pickUpBtnState) choosePickupTex(target);
        UpdateReticle(false);
        return;
    }

    objToPickup.reset();
    if (character && character->factionNum == 1 && character->followOnUse && character->enabled()) {
        assignSprite(pickupTex, pickupReticle);
        UpdateReticle(false);
        if (pickUpBtnState && input.useHold) {
            character->CommandNPC();
            pickUpBtnState = false;
            if (walker) walker->cancelSprint = true;
        }
        return;
    }
    UpdateReticle(true);
}

// With nothing in reach, a use press sends the following characters to the ground point in view.
void FPSPlayer::orderRay(const InputControl& input, double now) {
    if (!(now > moveCommandedTime + kMoveOrderInterval)) return;
    const Camera* camera = mainCamera_.get();
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    if (!camera || !physics) return;
    const Transform& view = camera->transform();
    const WeaponBehavior* current = weapon();
    const glm::vec3 direction = current && !thirdPersonView() ? current->weaponLookDirection : view.forward();
    if (!physics->raycast(view.position(), direction, hit2, kMoveOrderReach, rayMask)) {
        hit2 = Hit{};
        return;
    }
    const SceneObject* ground = hit2.object();
    if (!ground || ground->layer() != layer::kWorld || !pickUpBtnState || !input.useHold) return;
    if (NPCRegistry* registry = NPCRegistryComponent.get()) registry->MoveFolowingNpcs(hit2.point);
    moveCommandedTime = static_cast<float>(now);
    pickUpBtnState = false;
}

void FPSPlayer::choosePickupTex(const SceneObject& target) {
    const UsablePickup* pickup = target.get<UsablePickup>();
    const std::string* chosen = pickup ? &pickup->reticleSprite() : nullptr;
    if (pickup && pickup->kind() == UsablePickup::Kind::Weapon) {
        const PlayerWeapons* weapons = PlayerWeaponsComponent.get();
        const WeaponBehavior* offered = nullptr;
        if (weapons && pickup->weaponNumber >= 0 &&
            pickup->weaponNumber < static_cast<int>(weapons->weaponOrder.size()))
            if (const SceneObject* o =
                    weapons->weaponOrder[static_cast<std::size_t>(pickup->weaponNumber)].get())
                offered = o->get<WeaponBehavior>();
        if (weapons && offered) {
            const bool full = weapons->totalWeapons == weapons->maxWeapons;
            if (full && offered->addsToTotalWeaps && !offered->haveWeapon && !offered->dropWillDupe) {
                if (useSwapReticle) chosen = &swapReticle;
            } else if ((offered->haveWeapon || offered->dropWillDupe) && !pickup->removeOnUse) {
                chosen = &noPickupReticle;
            }
        }
    }
    assignSprite(pickupTex, chosen && !chosen->empty() ? *chosen : pickupReticle);
}

}  // namespace precinct
