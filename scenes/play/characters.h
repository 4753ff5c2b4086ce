#pragma once
// The city's characters, one kit per faction, each told apart at a glance:
//   friendly soldiers (faction 1): olive fatigues and a helmet, an M4; they follow on the use action
//   criminals (2): stocky, red hoodies and black caps, a pistol or an MP5
//   zombies (3): gaunt, grey-green skin in torn brown rags, bare hands; they strike
// A character is a jointed body on the characters' layer whose every limb relays hits to its health
// (the head at four times the player's damage), an agent on the navigation mesh, the shared animation,
// its behaviour and attack, a health bar over its head, and the gun in its right hand (with a muzzle
// flash, dropped as a pickup at death). Dead, it falls as a ragdoll and stays where it fell.
#include <string>

#include <glm/glm.hpp>

#include "platform/handle.h"

namespace precinct {

class Scene;
class SceneObject;

enum class Faction { Soldier = 1, Criminal = 2, Zombie = 3 };

// What a character does until it notices someone to fight.
enum class Post {
    Guard,   // stands at its spot, and goes back to it
    Patrol,  // walks its route back and forth
    Hunt,    // makes for the player from the start
};

struct CharacterPlacement {
    Faction faction = Faction::Criminal;
    Post post = Post::Guard;
    glm::vec3 position{0.0f};  // in the parent's space, on the ground
    float yaw = 0.0f;          // degrees; 0 faces +Z
    ObjectHandle route;        // the patrol's waypoint group
    int firstWaypoint = 1;     // 1-based
    bool smg = false;          // a criminal carries the MP5 rather than the pistol
};

// The head's share of the player's damage, and the other limbs'.
inline constexpr float kHeadMultiplier = 4.0f;
inline constexpr float kArmMultiplier = 0.6f;
inline constexpr float kLegMultiplier = 0.7f;

const char* factionName(Faction faction);  // "Soldier", "Criminal", "Zombie"

// Builds the character under `parent`, named `name`. Call inside a build (the play scene's, or a
// test's), so every setting is in place before its components enable.
SceneObject& buildCharacter(Scene& scene, SceneObject& parent, std::string name,
                            const CharacterPlacement& placement);

}  // namespace precinct
