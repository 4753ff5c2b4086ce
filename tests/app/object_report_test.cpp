/*
 * Checks how a component is named from its C++ type and how a scene object is described in one
 * line.
 */
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "app/object_report.h"
#include "console_fixture.h"

namespace precinct::testing {
namespace {

template <class T>
class Wrapper : public Component {};

namespace {
// An unnamed namespace also shows up in the demangled name, and has to be dropped like a named
// one.
class Hidden : public Component {};
}  // namespace

TEST(ComponentTypeNameTest, DropsTheNamespaces) {
    Marker marker;
    EXPECT_EQ(componentTypeName(marker), "Marker");
    Hidden hidden;
    EXPECT_EQ(componentTypeName(hidden), "Hidden");
}

TEST(ComponentTypeNameTest, KeepsTemplateArgumentsWhole) {
    // Cutting at the last "::" would leave "Marker>", so the qualifiers inside the angle brackets
    // must not be searched.
    Wrapper<Marker> wrapper;
    EXPECT_EQ(componentTypeName(wrapper), "Wrapper<precinct::testing::Marker>");
}

TEST(ComponentTypeNameTest, LeavesANameThatDoesNotDemangleAsItIs) {
    EXPECT_EQ(typeNameFromMangled("not a mangled name"), "not a mangled name");
}

TEST_F(ConsoleTest, DescribeObjectListsPoseActivityAndComponents) {
    // Inner's own flag is on but its parent is off, so the two activity answers differ.
    SceneObject& inner = *scene().findPath("Hidden/Inner");
    inner.transform.setLocalPosition({-1.5f, 0, 0.25f});
    inner.transform.setLocalEulerAngles({0, 90, 0});
    inner.add<Marker>();
    inner.add<Text>();
    EXPECT_EQ(describeObject(inner),
              "Hidden/Inner: position (-1.5, 0, 0.25), angles (0, 90, 0), active self yes, in hierarchy no, "
              "components: Marker, Text");
}

}  // namespace
}  // namespace precinct::testing
