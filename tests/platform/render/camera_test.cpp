/*
 * Checks a camera's conversions between world points, viewport points and rays, its projection and
 * view matrices, its field of view limits, and the choice of the main camera. The fixture gives
 * one camera at the origin a 90 degree view, which reduces the viewport formula to plain ratios.
 * Expected values come from that formula, from hand-picked points, or from comparing one
 * conversion with another. Tests that move the camera do so on their own fixture instance, so the
 * default pose can be relied on elsewhere.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "../engine_fixture.h"
#include "common/angles.h"
#include "platform/render/camera.h"

namespace precinct::testing {
namespace {

// A 90° view makes tan(fov / 2) = 1, so the edges of the view at depth z sit at y = ±z and, with
// aspect 2, at x = ±2z.
constexpr float kAspect = 2.0f;

class CameraTest : public EngineTest {
protected:
    // The camera is created in the initializer list because a reference member must be bound
    // there; the base fixture, and with it the scene, is already built by then.
    CameraTest() : camera(scene().create("Main Camera").add<Camera>()) { camera.setFieldOfView(90); }
    Camera& camera;
};

struct ViewportCase {
    const char* name;
    glm::vec3 local;  // relative to a camera at the origin looking along +Z
};

const ViewportCase kViewportCases[] = {
    {"Centre", {0, 0, 5}},        {"RightEdge", {10, 0, 5}}, {"TopEdge", {0, 5, 5}},
    {"BottomLeft", {-10, -5, 5}}, {"HalfwayUp", {0, 1, 2}},  {"BehindMirrors", {5, 2, -5}},
};

// The viewport rule: 0.5 + 0.5 × offset / (depth × tan(fov / 2) × aspect) across, the same without
// the aspect upwards, and the depth along the forward axis as z.
glm::vec3 expectedViewport(glm::vec3 local) {
    // The tangent is left out because it is 1 at 90 degrees, so this holds only for the fixture's
    // field of view and a nonzero depth. HalfwayUp, {0, 1, 2}, gives y = 0.5 + 0.5 × 1 / 2 = 0.75.
    return {0.5f + 0.5f * local.x / (local.z * kAspect), 0.5f + 0.5f * local.y / local.z, local.z};
}

class WorldToViewportTest : public CameraTest, public ::testing::WithParamInterface<ViewportCase> {};

TEST_P(WorldToViewportTest, FollowsThePerspectiveRule) {
    // The local point can be passed as a world point because the camera has not been moved or
    // turned.
    const glm::vec3 got = camera.worldToViewportPoint(GetParam().local, kAspect);
    const glm::vec3 want = expectedViewport(GetParam().local);
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Points, WorldToViewportTest, ::testing::ValuesIn(kViewportCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Literal borders are used here instead of expectedViewport(), so a mistake in that helper could
// not hide one in the camera.
TEST_F(CameraTest, EdgesOfTheViewMapToTheViewportBorder) {
    EXPECT_NEAR(camera.worldToViewportPoint({10, 0, 5}, kAspect).x, 1.0f, 1e-5f);
    EXPECT_NEAR(camera.worldToViewportPoint({0, -5, 5}, kAspect).y, 0.0f, 1e-5f);
}

TEST_F(CameraTest, ViewportFollowsTheCameraPose) {
    camera.transform().setPosition({1, 2, 3});
    camera.transform().setEulerAngles({0, 90, 0});                                 // looking along +X
    // Looking along +X, the camera's right is -Z. The offset (5, 0, -10) is thus depth 5 and 10 to
    // the right, and x = 0.5 + 0.5 × 10 / (5 × 2) = 1.
    const glm::vec3 p = camera.worldToViewportPoint({1 + 5, 2, 3 - 10}, kAspect);  // 10 to the camera's right
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.5f, 1e-5f);
    EXPECT_NEAR(p.z, 5.0f, 1e-5f);
}

// The depth is exactly 0 here, and dividing by it would give infinity. Only finiteness is
// required, not a particular value.
TEST_F(CameraTest, PointInTheCameraPlaneStaysFinite) {
    const glm::vec3 p = camera.worldToViewportPoint({1, 0, 0}, kAspect);
    EXPECT_TRUE(std::isfinite(p.x));
    EXPECT_TRUE(std::isfinite(p.y));
}

TEST_F(CameraTest, ViewportRayStartsOnTheNearPlaneAndPassesThroughThePoint) {
    camera.transform().setPosition({0, 1, 0});
    camera.transform().setEulerAngles({10, 30, 0});
    const glm::vec3 world{3, 2, 8};
    const ViewRay ray = camera.viewportPointToRay(camera.worldToViewportPoint(world, kAspect), kAspect);
    const glm::vec3 toPoint = glm::normalize(world - ray.origin);
    // Two unit vectors have a dot product of 1 only when they point the same way, so this also
    // requires `ray.direction` to be normalized and to point away from the camera.
    EXPECT_NEAR(glm::dot(toPoint, ray.direction), 1.0f, 1e-5f);
    EXPECT_NEAR(camera.worldToViewportPoint(ray.origin, kAspect).z, camera.nearClip, 1e-4f);
}

TEST_F(CameraTest, GlMatricesAgreeWithTheViewportConversion) {
    camera.transform().setPosition({2, 1, -4});
    camera.transform().setEulerAngles({-15, 200, 0});
    // The product applies right to left: world to view first, then view to clip.
    const glm::mat4 clipFromWorld = camera.projectionMatrix(kAspect) * camera.viewMatrix();
    // Built in the camera's own space, so the point stays in view, 12 in front, whatever pose is
    // set above.
    const glm::vec3 world = camera.transform().transformPoint({3, -1, 12});
    const glm::vec4 clip = clipFromWorld * glm::vec4(world, 1);
    const glm::vec3 viewport = camera.worldToViewportPoint(world, kAspect);
    // Dividing by w gives -1 to 1 across the view; halving and adding 0.5 turns that into the
    // viewport's 0 to 1.
    EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, viewport.x, 1e-4f);
    EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, viewport.y, 1e-4f);
    EXPECT_NEAR(clip.w, viewport.z, 1e-4f) << "GL's w is the depth in front of the camera";
}

TEST_F(CameraTest, GlDepthRunsFromMinusOneAtNearToOneAtFar) {
    const glm::mat4 clipFromWorld = camera.projectionMatrix(kAspect) * camera.viewMatrix();
    // The camera is still at the origin facing +Z, so world z equals depth and the clip distances
    // can be used directly as points.
    const glm::vec4 nearPoint = clipFromWorld * glm::vec4(0, 0, camera.nearClip, 1);
    const glm::vec4 farPoint = clipFromWorld * glm::vec4(0, 0, camera.farClip, 1);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, 1e-4f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-4f);
}

TEST_F(CameraTest, FieldOfViewIsKeptInItsRange) {
    camera.setFieldOfView(0);
    EXPECT_FLOAT_EQ(camera.fieldOfView(), Camera::kMinFieldOfView);
    camera.setFieldOfView(500);
    EXPECT_FLOAT_EQ(camera.fieldOfView(), Camera::kMaxFieldOfView);
}

struct FovCase {
    float asked;
    float kept;
};

// A scope zoomed to 12 degrees puts the weapon camera, 20 narrower than the main one, at -8.
const FovCase kFovCases[] = {
    {12.0f - 20.0f, Camera::kMinFieldOfView},
    {0.5f, Camera::kMinFieldOfView},
    {Camera::kMinFieldOfView, Camera::kMinFieldOfView},
    {55.0f, 55.0f},
    {Camera::kMaxFieldOfView, Camera::kMaxFieldOfView},
    {180.0f, Camera::kMaxFieldOfView},
    {std::numeric_limits<float>::infinity(), Camera::kMaxFieldOfView},
    {-std::numeric_limits<float>::infinity(), Camera::kMinFieldOfView},
};

// Zero would make tan(fov / 2) zero, 180 degrees would make it grow without bound, and a negative
// angle would mirror the image. Limiting the angle when it is set keeps such values out of the
// matrix.
TEST_F(CameraTest, EveryFieldOfViewAskedForGivesAFiniteProjection) {
    for (const FovCase& c : kFovCases) {
        SCOPED_TRACE(c.asked);
        camera.setFieldOfView(c.asked);
        EXPECT_FLOAT_EQ(camera.fieldOfView(), c.kept);
        const glm::mat4 projection = camera.projectionMatrix(kAspect);
        // glm stores matrices by column, so the first index is the column.
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row) EXPECT_TRUE(std::isfinite(projection[column][row]));
        // The view still looks forward: a point straight ahead lands in the middle.
        const glm::vec3 ahead = camera.worldToViewportPoint(camera.transform().forward() * 10.0f, kAspect);
        EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
        EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
    }
}

// NaN compares false with any number, so range checks alone need not catch it. The setter has to
// keep the earlier value, here 40.
TEST_F(CameraTest, ANaNFieldOfViewLeavesTheLastOne) {
    camera.setFieldOfView(40.0f);
    camera.setFieldOfView(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(camera.fieldOfView(), 40.0f);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledTaggedOrMarkedCameraOnAnActiveObject) {
    // The fixture's own camera is enabled and comes first in the scene, yet it must be passed over
    // for lacking both the tag and the mark.
    EXPECT_EQ(mainCamera(scene()), nullptr) << "untagged and unmarked";

    SceneObject& hidden = scene().create("Hidden");
    hidden.tag = kMainCameraTag;
    hidden.add<Camera>();
    // Hidden fails through its inactive object and Off, below, through its disabled component, so
    // the two conditions are tested apart.
    hidden.setActive(false);
    SceneObject& off = scene().create("Off");
    off.tag = kMainCameraTag;
    off.add<Camera>().setEnabled(false);
    EXPECT_EQ(mainCamera(scene()), nullptr);

    Camera& marked = scene().create("Cinema").add<Camera>();
    marked.isMain = true;
    SceneObject& tagged = scene().create("Later");
    tagged.tag = kMainCameraTag;
    tagged.add<Camera>();
    // Both cameras qualify. Cinema was created first and wins, although only the later one carries
    // the tag.
    EXPECT_EQ(mainCamera(scene()), &marked);
}

}  // namespace
}  // namespace precinct::testing
