/*
 * Checks that a weapon pivot finds its collaborators in the scene and plays jump and land
 * animations only if the walker's jumpingAnims flag is set. The fixture builds a player and a
 * pivot whose animator shows by its state which trigger arrived. Tests set the flag, call the
 * pivot, run a frame and read the state.
 */
#include "weapons/weapon_pivot.h"

#include <string>

#include <gtest/gtest.h>

#include "common/tags.h"
#include "platform/animation/animator.h"
#include "platform/engine_fixture.h"
#include "platform/scene_object.h"
#include "player/fps_rigid_body_walker.h"

namespace precinct::testing {
namespace {

struct JumpAnimCase {
    const char* name;
    bool jumpingAnims;
    bool land;  // PlayLandAnim, else PlayJumpAnim
    const char* state;
};

// Without the flag the animator must stay in Rest, which shows that no trigger was set.
const JumpAnimCase kJumpAnims[] = {
    {"Jump", true, false, "WeaponJump"},
    {"Land", true, true, "WeaponLand"},
    {"JumpWithoutJumpingAnims", false, false, "Rest"},
    {"LandWithoutJumpingAnims", false, true, "Rest"},
};

// The player's walker and a pivot whose animator goes to the state named after each trigger.
class WeaponPivotTest : public EngineTest, public ::testing::WithParamInterface<JumpAnimCase> {
protected:
    WeaponPivotTest() {
        SceneObject& player = scene().create("Player");
        player.tag = std::string(tag::kPlayer);
        walker = &player.add<FPSRigidBodyWalker>();
        // The walker's own work is not under test; the pivot only reads its flag.
        walker->setEnabled(false);

        SceneObject& object = scene().create("Weapon Pivot");
        pivot = &object.add<WeaponPivot>();
        animator = &object.add<Animator>();
        animator->addState({.name = "Rest", .length = 1, .loop = true});
        // No transition leads back to Rest, so a trigger that fired stays visible in the state.
        for (const char* trigger : {"WeaponJump", "WeaponLand"}) {
            animator->addState({.name = trigger, .length = 1, .loop = true});
            animator->addTrigger(trigger);
            animator->addTransition("Rest", trigger, {{AnimatorConditionMode::If, trigger}});
        }
        scene().create("Models", &object);
        // The pivot looks up its references at start, so a frame must run before a test uses them.
        frames(1);
    }

    Handle<FPSRigidBodyWalker> walker;
    Handle<WeaponPivot> pivot;
    Handle<Animator> animator;
};

// A plain TEST_F on a parameterised fixture runs once and must not call GetParam.
TEST_F(WeaponPivotTest, StartFindsTheWalkerAnimatorAndFirstChild) {
    EXPECT_EQ(pivot->FPSWalkerComponent, walker);
    EXPECT_EQ(pivot->PivotAnimatorComponent, animator);
    EXPECT_EQ(pivot->childTransform, ObjectHandle(pivot->object().child(0)));
}

TEST_P(WeaponPivotTest, PlaysTheAnimationOnlyWithJumpingAnims) {
    walker->jumpingAnims = GetParam().jumpingAnims;
    if (GetParam().land)
        pivot->PlayLandAnim();
    else
        pivot->PlayJumpAnim();
    // The call only sets a trigger; the animator changes state when the frame updates it.
    frames(1);
    EXPECT_TRUE(animator->isInState(GetParam().state)) << animator->currentStateName();
}

INSTANTIATE_TEST_SUITE_P(Pivot, WeaponPivotTest, ::testing::ValuesIn(kJumpAnims),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace precinct::testing
