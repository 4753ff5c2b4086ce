#pragma once
// Builds a character's jointed body below a root: one object per limb (named by limbName) directly
// below the root, each with a collider on `layer` and a kinematic rigid body of the limb's mass,
// joined to the limb it hangs from, and a child "Shape" drawing it (a box for the pelvis and the
// chest, a capsule for the others). Knees and elbows are hinges; the other joints are ball joints
// with a twist range and a swing cone. The body stands in its rest pose (arms hanging, legs
// straight) and a CharacterBody on the root holds the limbs.
#include <glm/glm.hpp>

#include "platform/character/body_proportions.h"

namespace precinct {

class CharacterBody;
class Scene;
class SceneObject;

struct CharacterLook {
    glm::vec4 skin{0.85f, 0.68f, 0.55f, 1.0f};      // head
    glm::vec4 shirt{0.25f, 0.3f, 0.4f, 1.0f};       // chest and arms
    glm::vec4 trousers{0.15f, 0.15f, 0.18f, 1.0f};  // pelvis and legs
};

// How far each joint lets a limb turn from its rest pose, degrees. Hinges bend one way about the
// limb's X axis (a knee's lower leg swings back: a positive turn; an elbow's forearm forward: a
// negative one).
struct JointRanges {
    float kneeBend = 130.0f;
    float elbowBend = 140.0f;
    float spineSwing = 30.0f;
    float spineTwist = 30.0f;
    float neckSwing = 40.0f;
    float neckTwist = 50.0f;
    float shoulderSwing = 80.0f;
    float shoulderTwist = 45.0f;
    float hipSwing = 60.0f;
    float hipTwist = 20.0f;
};

// Call inside a build (a scene builder or a template's), so the joints link once every body exists.
CharacterBody& buildCharacterBody(Scene& scene, SceneObject& root, const BodyProportions& proportions,
                                  int layer, const CharacterLook& look = {}, const JointRanges& ranges = {});

}  // namespace precinct
