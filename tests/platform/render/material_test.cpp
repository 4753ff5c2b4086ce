/*
 * Sets and reads material colours by property name, for known names and an unknown one.
 */
#include <gtest/gtest.h>

#include "platform/render/material.h"

namespace precinct {
namespace {

TEST(Material, NamedColourPropertiesReachTheirFields) {
    Material m;
    EXPECT_TRUE(m.setColor("_Color", {1, 0, 0, 1}));
    EXPECT_TRUE(m.setColor("_TintColor", {0, 1, 0, 0.5f}));
    EXPECT_EQ(m.color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(m.getColor("_TintColor"), glm::vec4(0, 1, 0, 0.5f));
}

// The false result is the only sign of an unknown name when setting; a read gives zero, which
// looks like a real colour.
TEST(Material, UnknownPropertyChangesNothingAndReadsTransparentBlack) {
    Material m;
    const Material before = m;
    EXPECT_FALSE(m.setColor("_EmissionColor", {1, 1, 1, 1}));
    EXPECT_EQ(m.color, before.color);
    EXPECT_EQ(m.tintColor, before.tintColor);
    EXPECT_EQ(m.getColor("_EmissionColor"), glm::vec4(0));
}

}  // namespace
}  // namespace precinct
