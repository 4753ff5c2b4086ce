#pragma once
// A non-player character's health, on its root object: takes every hit aimed at the character,
// turns it on whoever hurt it, applies the backstab, and carries out the death. A character with a
// jointed body (CharacterBody) falls as a ragdoll, the struck limb carrying the killing push, and
// drops the gun in its hand; one without is swapped for its dead-body model. Either way it leaves
// the register, which counts the kill.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "common/damage.h"
#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/scene.h"

namespace precinct {

class AI;
class CharacterBody;
class HealthBar;
class RemoveBody;
class RigidBody;

class CharacterDamage : public Component, public DamageReceiver {
public:
    std::vector<std::function<void()>> onDie;  // called once, the moment hit points reach 0
    Handle<AI> AIComponent;                    // the character's behaviour; found on this object when empty
    Handle<RemoveBody> RemoveBodyComponent;    // found on this object on enable
    float hitPoints = 100.0f;                  // 0 or less: dead
    float initialHitPoints = 100.0f;           // copied from hitPoints on enable
    float attackForce = 2.75f;                 // impulse scale on the struck limb at a ragdoll death
    Template gunItem;                          // the droppable weapon pickup
    ObjectHandle gunObj;                       // the weapon model in the hand
    ObjectHandle gunInst;                      // the dropped weapon
    glm::vec3 gunItemRotation{0.0f, 180.0f, 180.0f};  // degrees, turned onto the dropped weapon
    std::vector<Handle<RigidBody>> bodies;            // every body on the character and its active children
    bool ragdollActive = false;                       // died as a ragdoll
    bool ragdollState = false;                        // which body set-up was applied last
    Template deadReplacement;                         // the dead-body model of a character without a ragdoll
    ObjectHandle dead;                                // the spawned dead-body model
    ClipRef dieSound;
    bool notParent = false;   // death destroys the parent object instead of this one
    bool removeBody = false;  // the body is cleared away after bodyStayTime
    float bodyStayTime = 15.0f;
    float gunStayTime = -1.0f;  // seconds a dropped weapon stays; 0 or less keeps it
    float sloMoDeathChance = 0.0f;
    bool sloMoBackstab = true;
    float sloMoDeathTime = 0.9f;
    float sloMoBackstabTime = 0.9f;
    glm::vec3 attackerPos2{0.0f};
    glm::vec3 attackDir2{0.0f};
    ObjectHandle myTransform;
    bool explosionCheck = false;
    unsigned raymask = 0x2000u;  // layer 13

    // The bar over the head; found on this object on enable.
    Handle<HealthBar> healthBar;
    // Set by a head's relay while it hands on a player's hit (LocationDamage): a kill by that hit is
    // counted as a head shot.
    bool headShotHit = false;
    // The struck body of the killing hit: the limb the ragdoll switch pushes.
    Handle<RigidBody> killingBody;

    void onEnable() override;
    void onFrame() override;
    void listFields(FieldVisitor& f) const override;

    void ApplyDamage(const DamageInfo& hit) override;

    void RagDollDie(const Handle<RigidBody>& hitBody, float bodyForce);
    void Die();

    // Copies position and rotation from `source` onto `destination`, then into each child of the
    // destination from the source's child of the same name.
    static void CopyTransformsRecurse(const SceneObject& source, SceneObject& destination);

private:
    void retaliate(const DamageInfo& hit, AI& ai);
    bool backstab(const AI& ai) const;
    void bulletTime(float duration) const;
    void playDieSound() const;
    void unregister(AI& ai) const;
    void countHeadShot() const;
    void livingSetUp(CharacterBody* body);
    void ragdollSwitch(CharacterBody* body);
    void dropGun(AI* ai);
    void armRemoval(RemoveBody* removal) const;
};

}  // namespace precinct
