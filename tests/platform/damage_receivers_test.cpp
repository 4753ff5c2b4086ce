/*
 * Checks how a hit finds the component that takes it: the search starts at the struck object,
 * climbs its parents, and stops at the first DamageReceiver. The fixture builds a small object
 * tree, and a table of member pointers pairs each struck object with the receiver expected to
 * answer. applyDamage must give the hit to that receiver alone and report whether there was one.
 * The remaining tests follow the record itself, an attacker or receiver that gets destroyed, and a
 * hit that begins as a physics raycast.
 */
#include "platform/damage_receivers.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/physics/physics_fixture.h"
#include "platform/physics/physics_world.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace precinct::testing {
namespace {

// A receiver of the test's own: it keeps every hit it takes.
class Target : public Component, public DamageReceiver {
public:
    // The hit is stored by value, so a test can still read it after the caller's record has
    // changed or gone.
    void ApplyDamage(const DamageInfo& hit) override { hits.push_back(hit); }
    std::vector<DamageInfo> hits;
};

// A root with a receiver, a child with its own, a grandchild with none, and a loose object with none:
//   Root (Target) / Arm (Target) / Hand
//   Rock
class DamageReceiversTest : public EngineTest {
public:
    DamageReceiversTest() {
        root = &scene().create("Root");
        rootTarget = &root->add<Target>();
        arm = &scene().create("Arm");
        arm->setParent(root.get());
        armTarget = &arm->add<Target>();
        hand = &scene().create("Hand");
        hand->setParent(arm.get());
        rock = &scene().create("Rock");
    }
    ObjectHandle root, arm, hand, rock;
    Handle<Target> rootTarget, armTarget;
};

struct LookupCase {
    const char* name;
    // A pointer to member, because the table is built before any fixture exists; the test resolves
    // it against its own instance.
    ObjectHandle DamageReceiversTest::*struck;
    Handle<Target> DamageReceiversTest::*expected;  // null member: nothing takes the hit
};

const LookupCase kLookups[] = {
    {"TheStruckObjectsOwnFirst", &DamageReceiversTest::arm, &DamageReceiversTest::armTarget},
    {"TheRootsOwn", &DamageReceiversTest::root, &DamageReceiversTest::rootTarget},
    {"TheNearestAncestorsWhenItHasNone", &DamageReceiversTest::hand, &DamageReceiversTest::armTarget},
    {"NoneAnywhereUp", &DamageReceiversTest::rock, nullptr},
};

// The base fixture is already a gtest Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DamageLookupTest : public DamageReceiversTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(DamageLookupTest, FindsTheReceiverOfTheStruckObject) {
    const LookupCase& c = GetParam();
    SceneObject& struck = *(this->*c.struck);
    Target* expected = c.expected ? (this->*c.expected).get() : nullptr;
    // The cast moves the pointer to the DamageReceiver base, which is not Target's first base. A
    // null Target stays null through it, so this line also covers the Rock case.
    EXPECT_EQ(findDamageReceiver(struck), static_cast<DamageReceiver*>(expected));

    DamageInfo hit;
    hit.damage = 12.0f;
    EXPECT_EQ(applyDamage(struck, hit), expected != nullptr);
    // Striking Hand must leave one hit on Arm and none on Root; striking Rock must leave both
    // empty.
    for (Target* t : {rootTarget.get(), armTarget.get()})
        EXPECT_EQ(t->hits.size(), t == expected ? 1u : 0u) << "only the receiver found takes it";
}

INSTANTIATE_TEST_SUITE_P(Lookups, DamageLookupTest, ::testing::ValuesIn(kLookups),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DamageReceiversTest, TheReceiverGetsTheWholeRecord) {
    DamageInfo hit;
    hit.damage = 30.0f;
    hit.attackDir = {0.0f, 0.0f, 1.0f};
    hit.attackerPos = {1.0f, 2.0f, 3.0f};
    hit.attacker = rock;
    hit.isPlayer = true;
    hit.isMeleeAttack = true;
    hit.bodyForce = 2.75f;
    ASSERT_TRUE(applyDamage(*hand, hit));
    // Stops the test here on failure, since front() on an empty vector is undefined.
    ASSERT_EQ(armTarget->hits.size(), 1u);
    const DamageInfo& got = armTarget->hits.front();
    EXPECT_EQ(got.damage, 30.0f);
    EXPECT_EQ(got.attackDir, hit.attackDir);
    EXPECT_EQ(got.attackerPos, hit.attackerPos);
    EXPECT_EQ(got.attacker.get(), rock.get());
    EXPECT_TRUE(got.isPlayer);
    // The one flag left unset above, so a receiver that saw every flag raised would fail here.
    EXPECT_FALSE(got.isExplosion);
    EXPECT_TRUE(got.isMeleeAttack);
    EXPECT_EQ(got.bodyForce, 2.75f);
}

TEST_F(DamageReceiversTest, AKeptAttackerReadsEmptyOnceItIsGone) {
    DamageInfo hit;
    hit.attacker = rock;
    applyDamage(*arm, hit);
    scene().destroy(*rock);
    frames(1);
    EXPECT_EQ(armTarget->hits.front().attacker.get(), nullptr);
}

TEST_F(DamageReceiversTest, AReceiverBeingDestroyedIsPassedOverForTheNextOneUp) {
    // Destroys only the component, not the Arm object, and no frame runs before the lookup, so the
    // skip must work at once.
    scene().destroy(*armTarget);
    EXPECT_EQ(findDamageReceiver(*hand), static_cast<DamageReceiver*>(rootTarget.get()));
}

// A shot as weapons cast it: the ray strikes a collider on a child, the receiver is on the root.
class StruckColliderTest : public PhysicsTest {};

TEST_F(StruckColliderTest, TheStruckCollidersObjectLeadsToItsReceiver) {
    SceneObject& crate = scene().create("Crate");
    Target& target = crate.add<Target>();
    // The panel stands on the ray's path along +z and has no receiver, so the lookup has to climb
    // to the crate.
    SceneObject& panel = staticBox({0.0f, 0.0f, 5.0f}, {2.0f, 2.0f, 0.2f}, "Panel");
    panel.setParent(&crate);
    steps(1);
    Hit hit;
    ASSERT_TRUE(physics.raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit));
    ASSERT_NE(hit.collider.get(), nullptr);
    EXPECT_EQ(findDamageReceiver(*hit.collider), static_cast<DamageReceiver*>(&target));
}

}  // namespace
}  // namespace precinct::testing
