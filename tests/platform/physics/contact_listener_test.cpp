#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace precinct::testing {
namespace {

// A crate resting on the ground with nothing on either object that could hear it, until a listener is
// added: where the listener goes (the collider's own object or its body's object) is the case.
struct ListenerCase {
    const char* name;
    bool onBodyObject;  // the collider hangs below the body's object, and the listener sits on the body's
};
class LateListenerTest : public PhysicsTest, public ::testing::WithParamInterface<ListenerCase> {};

TEST_P(LateListenerTest, AListenerAddedToAQuietPairHearsItsNextStep) {
    ground();
    SceneObject& crate = scene().create("Crate");
    crate.transform.setPosition({0, 0.5f, 0});
    crate.add<RigidBody>();
    SceneObject& shape = GetParam().onBodyObject ? scene().create("Shell", &crate) : crate;
    shape.add<BoxCollider>();
    steps(20);
    std::vector<std::string> journal;
    crate.add<CallbackJournal>(journal, "crate");
    steps(1);
    EXPECT_EQ(journal, std::vector<std::string>{"crate:contact-stay:Ground"});
    crate.transform.setPosition({0, 5, 0});
    steps(1);
    EXPECT_EQ(journal.back(), "crate:contact-exit:Ground");
}

INSTANTIATE_TEST_SUITE_P(Places, LateListenerTest,
                         ::testing::Values(ListenerCase{"ColliderObject", false},
                                           ListenerCase{"BodyObject", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace precinct::testing
