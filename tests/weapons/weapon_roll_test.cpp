// The weapon model's roll in the player's rig: strafing leans the model by the weapon's strafe roll,
// turned about the muzzle so the barrel's end stays where it was.
#include <gtest/gtest.h>

#include "aim_fixture.h"
#include "common/angles.h"

namespace precinct::testing {
namespace {

TEST_F(AimTest, StrafingRightRollsTheModelLeftAboutItsMuzzle) {
    arm(kM4Slot);
    startAndSettle();
    const WeaponBehavior& w = weapon(kM4Slot);
    const SceneObject& model = *w.weaponMesh;
    const SceneObject& muzzle = *w.muzzleFlash;
    const glm::vec3 muzzleBefore =
        weaponObject(kM4Slot).transform.inverseTransformPoint(muzzle.transform.position());
    hold("Right");
    seconds(1.5f);
    ASSERT_NEAR(walker().inputX, 1.0f, 1e-3f);
    // Still: no sway, no bob; the strafe alone rolls it, strafeRoll degrees per unit of input.
    EXPECT_NEAR(deltaAngle(0.0f, model.transform.localEulerAngles().z), -w.strafeRoll * walker().inputX,
                0.02f);
    const glm::vec3 muzzleAfter =
        weaponObject(kM4Slot).transform.inverseTransformPoint(muzzle.transform.position());
    EXPECT_NEAR(glm::distance(muzzleBefore, muzzleAfter), 0.0f, 1e-4f);
}

TEST_F(AimTest, AtRestTheModelKeepsItsOwnRoll) {
    arm(kM4Slot);
    startAndSettle();
    seconds(0.5f);
    EXPECT_NEAR(deltaAngle(0.0f, weapon(kM4Slot).weaponMesh->transform.localEulerAngles().z),
                weapon(kM4Slot).initialRollAngle, 1e-3f);
}

}  // namespace
}  // namespace precinct::testing
