/*
 * Builds a view volume from a projection matrix alone and checks, box by box, that anything partly
 * inside it is kept and anything wholly outside one of its sides is dropped.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/gl/view_frustum.h"

namespace precinct::testing {
namespace {

struct BoxCase {
    const char* name;
    // Opposite corners, smallest and largest on each axis. With 90 degrees the view reaches as far
    // sideways as it is deep: at depth 11 it ends at x = -11, so a box ending at -20 is out and
    // one from -12 to -9 is cut by the edge.
    glm::vec3 low, high;
    bool seen;
    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }
};

// A GL camera at the origin looking down -Z, 90 degrees up and across, clipping at 1 and 100.
const BoxCase kBoxes[] = {
    {"Ahead", {-1, -1, -11}, {1, 1, -9}, true},
    {"Behind", {-1, -1, 9}, {1, 1, 11}, false},
    {"BeyondTheFarPlane", {-1, -1, -120}, {1, 1, -110}, false},
    {"AcrossTheFarPlane", {-1, -1, -120}, {1, 1, -90}, true},
    {"LeftOutOfView", {-30, -1, -11}, {-20, 1, -9}, false},
    {"CuttingTheLeftEdge", {-12, -1, -11}, {-9, 1, -9}, true},
    {"AboveTheView", {-1, 20, -11}, {1, 25, -9}, false},
    {"AroundTheCamera", {-5, -5, -5}, {5, 5, 5}, true},
};

class ViewFrustumTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ViewFrustumTest, KeepsWhatMayBeSeenAndDropsWhatCannot) {
    const ViewFrustum view(glm::perspectiveRH_NO(glm::radians(90.0f), 1.0f, 1.0f, 100.0f));
    EXPECT_EQ(view.mayShow(GetParam().low, GetParam().high), GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(Boxes, ViewFrustumTest, ::testing::ValuesIn(kBoxes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace precinct::testing
