// `aim PATH`: the player's view turns toward the object, so that what a shot along the view would hit
// is the object; the look keeps the heading in the frames after.
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/exit_codes.h"
#include "app/script_console.h"
#include "common/layers.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "player/rig_fixture.h"
#include "player/smooth_mouse_look.h"

namespace precinct::testing {
namespace {

using ::testing::HasSubstr;

// The player in the middle of the floor, facing +Z, with targets all around: a post behind and
// up to the left, a dummy whose head sits on a separate collider above its body, a lamp with only a
// renderer and a marker with neither.
class AimTest : public PlayerRigTest {
protected:
    AimTest() {
        staticBox({-4.0f, 3.0f, -5.0f}, {0.5f, 0.5f, 0.5f}, "Post");
        SceneObject& dummy = staticBox({5.0f, 1.0f, 2.0f}, {0.6f, 2.0f, 0.6f}, "Dummy");
        SceneObject& head = scene().create("Head", &dummy);
        head.transform.setPosition({5.0f, 2.4f, 2.0f});
        head.add<BoxCollider>().setSize({0.3f, 0.3f, 0.3f});
        SceneObject& lamp = scene().create("Lamp");
        lamp.transform.setPosition({0.0f, 4.0f, 6.0f});
        lamp.transform.setLocalScale({0.4f, 0.4f, 0.4f});
        lamp.add<MeshRenderer>();
        scene().create("Marker").transform.setPosition({-6.0f, 1.5f, 0.0f});
        frames(2);
    }

    int run(const std::string& script) {
        out.str("");
        std::istringstream in(script);
        ScriptConsole console(engine, out, err);
        return console.run(in, "aim.precinct");
    }
    Camera& camera() { return *mainCamera(scene()); }
    // What a ray along the view hits first, leaving out the player's own colliders.
    std::string hitAlongView() {
        const Transform& view = camera().transform();
        Hit hit;
        const LayerMask notPlayer = kAllLayers & ~layerBit(layer::kPlayer) & ~layerBit(layer::kPlayerExtra);
        if (!physics.raycast(view.position(), view.forward(), hit, 100.0f, notPlayer)) return "nothing";
        return hit.object() ? hit.object()->name : "no object";
    }
    float degreesOffView(glm::vec3 point) {
        const Transform& view = camera().transform();
        return glm::degrees(std::acos(
            glm::clamp(glm::dot(view.forward(), glm::normalize(point - view.position())), -1.0f, 1.0f)));
    }

    std::ostringstream out, err;
};

struct HitCase {
    const char* path;
    const char* hits;
};

const HitCase kHits[] = {
    {"Post", "Post"},        // behind, above and to the left
    {"Dummy", "Dummy"},      // its own and its head's colliders: the middle of both is on the body
    {"Dummy/Head", "Head"},  // a part alone
};

class AimHitTest : public AimTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(AimHitTest, AShotAlongTheViewHitsTheObject) {
    EXPECT_EQ(run(std::string("aim ") + GetParam().path + "\n"), kExitPassed) << out.str();
    EXPECT_EQ(hitAlongView(), GetParam().hits) << "at once";
    frames(30);
    EXPECT_EQ(hitAlongView(), GetParam().hits) << "and the look keeps the heading";
}

INSTANTIATE_TEST_SUITE_P(Targets, AimHitTest, ::testing::ValuesIn(kHits));

TEST_F(AimTest, TheTurnIsTheLooksOwnYawAndPitch) {
    run("aim Post\n");
    const SmoothMouseLook& look = *rig.look;
    // From the eye (about 1.8 m up at the origin) to the post: behind and to the left, above.
    const glm::vec3 to = glm::vec3(-4.0f, 3.0f, -5.0f) - camera().transform().position();
    EXPECT_NEAR(look.rotationX, glm::degrees(std::atan2(to.x, to.z)), 0.5f);
    EXPECT_NEAR(look.rotationY, glm::degrees(std::atan2(to.y, std::hypot(to.x, to.z))), 0.5f);
    EXPECT_EQ(look.recoilX, 0.0f);
    EXPECT_EQ(look.recoilY, 0.0f);
}

TEST_F(AimTest, WithoutCollidersTheRenderersThenThePositionAreAimedAt) {
    run("aim Lamp\n");
    EXPECT_LT(degreesOffView({0.0f, 4.0f, 6.0f}), 0.5f);
    run("aim Marker\n");
    EXPECT_LT(degreesOffView({-6.0f, 1.5f, 0.0f}), 0.5f);
}

TEST_F(AimTest, AMissingObjectFailsLikeOtherCommandsAndLeavesTheView) {
    const glm::quat before = camera().transform().rotation();
    EXPECT_EQ(run("aim Nowhere\n"), kExitFailed);
    EXPECT_THAT(out.str(), HasSubstr("aim.precinct:1: aim Nowhere: no object \"Nowhere\""));
    EXPECT_EQ(camera().transform().rotation(), before);
}

TEST_F(AimTest, APathWithoutATargetCannotRun) {
    EXPECT_EQ(run("aim\n"), kExitError);
}

}  // namespace
}  // namespace precinct::testing
