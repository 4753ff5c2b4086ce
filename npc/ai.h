#pragma once
// The behaviour of a non-player character: its faction, its role, and the orders the player gives a
// friendly one. For now the fields other components read and the player's orders; perception,
// patrols, pursuit and attacks come later.
#include <vector>

#include <glm/glm.hpp>

#include "common/layers.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class Animator;
class AudioSource;
class CharacterDamage;
class Collider;
class FPSRigidBodyWalker;
class NavAgent;
class NPCRegistry;
class PlayerWeapons;

class AI : public Component {
public:
    // Found when enabled, once the character's set-up exists; scene-set until then.
    Handle<CharacterDamage> CharacterDamageComponent;

    // Role, set in the scene.
    bool huntPlayer = false;   // always hunts the player
    bool followOnUse = false;  // the player's use action toggles following
    bool followPlayer = false;
    bool leadPlayer = false;   // left out of group move orders
    bool orderedMove = false;  // a move to `startPosition` ordered by the player is pending

    // 1 the player's side, 2 enemies, 3 enemies of everyone.
    int factionNum = 1;
    float eyeHeight = 0.4f;  // metres above the character's origin

    bool playerIsBehind = false;    // the last sight test found the player behind this character
    bool cancelRotate = false;      // a running turn stops at its next frame
    glm::vec3 startPosition{0.0f};  // the spot it guards, or the ordered destination
    float commandedTime = 0.0f;     // game time of the last accepted use order

    // What the character's health (CharacterDamage) and the register (NPCRegistry) read and write:
    // the target a hit or the target search hands it, the retaliation flags, and the references
    // death switches off.
    ObjectHandle target;                        // what it deals with; empty when none
    Handle<AI> TargetAIComponent;               // the target's behaviour when the target is a character
    float targetEyeHeight = 0.0f;               // aim point above the target's origin
    glm::vec3 lastVisibleTargetPosition{0.0f};  // where the target was last seen
    bool damaged = false;                       // a hit has already turned it on its attacker
    bool playerAttacked = false;                // the player hurt it: a friend turns on the player
    bool ignoreFriendlyFire = false;            // the player's hits never turn it on the player
    float attackedTime = -16.0f;                // game time of the last accepted hit
    bool heardPlayer = false;                   // the player is searched for at the full distance
    float sneakRangeMod = 0.4f;                 // search distance factor for a crouching player
    bool spawned = false;                       // made by a spawner
    Handle<Component> NPCSpawnerComponent;      // the spawner that made it
    Handle<NPCRegistry> NPCRegistryComponent;   // the register on "NPC Manager"
    Handle<Component> NPCAttackComponent;       // its attack; disabled at death
    Handle<Animator> AnimatorComponent;         // drives its body while alive
    Handle<NavAgent> agent;                     // stopped at death
    Handle<AudioSource> vocalFx;                // its voice; silenced at death
    std::vector<Handle<Collider>> colliders;    // its own colliders, kept off the player and its dropped gun
    Handle<FPSRigidBodyWalker> FPSWalker;       // the player's walker: capsule, crouch and prone
    Handle<PlayerWeapons> PlayerWeaponsComponent;  // the player's arsenal: the weapon in hand, the hub
    // Read by the character's attack (NPCAttack): the layers its sight and its shots test (world, 10,
    // the player's colliders and the characters).
    LayerMask searchMask = layerBit(layer::kWorld) | layerBit(10) | layerBit(layer::kPlayer) |
                           layerBit(layer::kNpc) | layerBit(layer::kPlayerExtra);

    // The player's use action on this character. A friendly character (faction 1) with `followOnUse`
    // takes at most one order per 0.5 s: it clears `orderedMove` and `cancelRotate`, then either
    // starts following the player or stays where it stands (`startPosition` := its position). The
    // turn towards the player, the spoken reply and the jokes come with the character's routines and
    // voice source.
    void CommandNPC();
    // Sends the character to `position`: it becomes the guarded spot, with `runToPos` as an ordered
    // (running) move; any running turn is cancelled.
    void GoToPosition(glm::vec3 position, bool runToPos);
};

}  // namespace precinct
