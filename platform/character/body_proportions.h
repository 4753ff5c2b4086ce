#pragma once
// A character's proportions as data: one instance per faction (a stocky criminal, a gaunt zombie).
// Lengths and radii in metres, masses in kilograms. The body stands on its root's origin, facing the
// root's +Z; the pelvis's joint (the hips) is at the height of the two leg lengths.
#include "platform/character/limb.h"

namespace precinct {

// One limb: `length` from its joint to its far end, `radius` of its capsule (for the pelvis and the
// chest, which are boxes, half their width; their depth is kTorsoDepth of their width).
struct LimbShape {
    float length = 0.3f;
    float radius = 0.05f;
    float mass = 2.0f;
};

struct BodyProportions {
    static constexpr float kTorsoDepth = 0.6f;

    LimbShape pelvis{0.20f, 0.16f, 11.0f};
    LimbShape chest{0.45f, 0.18f, 20.0f};
    LimbShape head{0.24f, 0.11f, 5.0f};
    LimbShape upperArm{0.30f, 0.05f, 2.5f};
    LimbShape lowerArm{0.30f, 0.045f, 2.0f};
    LimbShape upperLeg{0.45f, 0.075f, 8.0f};
    LimbShape lowerLeg{0.45f, 0.06f, 4.0f};
    float hipSpacing = 0.10f;       // from the middle to each hip joint, along X
    float shoulderSpacing = 0.26f;  // from the middle to each shoulder joint, along X
    float shoulderDrop = 0.05f;     // the shoulders' joints below the chest's top

    // Left and right limbs share a shape.
    const LimbShape& shape(Limb limb) const {
        switch (limb) {
            case Limb::Pelvis:
                return pelvis;
            case Limb::Chest:
                return chest;
            case Limb::Head:
                return head;
            case Limb::UpperArm_L:
            case Limb::UpperArm_R:
                return upperArm;
            case Limb::LowerArm_L:
            case Limb::LowerArm_R:
                return lowerArm;
            case Limb::UpperLeg_L:
            case Limb::UpperLeg_R:
                return upperLeg;
            case Limb::LowerLeg_L:
            case Limb::LowerLeg_R:
                return lowerLeg;
        }
        return pelvis;
    }
    float hipHeight() const { return upperLeg.length + lowerLeg.length; }
};

}  // namespace precinct
