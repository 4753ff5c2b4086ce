#pragma once
// A non-player character's health, on its root object. For now only the hit points and its
// behaviour component; taking damage, retaliation and death come later.
#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class AI;

class CharacterDamage : public Component {
public:
    Handle<AI> AIComponent;    // the character's behaviour; found on this object when empty
    float hitPoints = 100.0f;  // 0 or less: dead
};

}  // namespace precinct
