// A character's body as the player sees it: each limb drawn where its collider is, in its colours.
#include <gtest/gtest.h>

#include "platform/character/character_body.h"
#include "platform/character/character_builder.h"
#include "platform/physics/collider.h"
#include "render_fixture.h"

namespace precinct::testing {
namespace {

using CharacterLookTest = RenderTest;

constexpr glm::vec3 kSkin{0.9f, 0.2f, 0.2f}, kShirt{0.2f, 0.8f, 0.2f}, kTrousers{0.9f, 0.9f, 0.1f};

TEST_F(CharacterLookTest, EachLimbIsDrawnOverItsColliderInItsColour) {
    CharacterBody* body = nullptr;
    load([&](Scene& s) {
        SceneObject& root = s.create("Soldier");
        root.transform.setPosition({0, -0.95f, 2.2f});
        body = &buildCharacterBody(s, root, BodyProportions{}, 13,
                                   {glm::vec4(kSkin, 1), glm::vec4(kShirt, 1), glm::vec4(kTrousers, 1)});
    });
    const FrameImage frame = draw();
    const float aspect = float(kFrameSize.x) / float(kFrameSize.y);
    const Camera& camera = cameraOf(engine.scene());
    // Where the middle of a limb's collider lands on screen, from the top left.
    auto onScreen = [&](Limb l) {
        const glm::vec3 v =
            camera.worldToViewportPoint(body->limb(l)->get<Collider>()->bounds().center(), aspect);
        return glm::vec2(v.x, 1.0f - v.y);
    };
    const struct {
        Limb limb;
        glm::vec3 colour;
    } cases[] = {{Limb::Head, kSkin},
                 {Limb::Chest, kShirt},
                 {Limb::Pelvis, kTrousers},
                 {Limb::UpperLeg_L, kTrousers},
                 {Limb::LowerLeg_R, kTrousers}};
    for (const auto& c : cases)
        EXPECT_TRUE(pixelNear(frame, onScreen(c.limb), c.colour, 40)) << limbName(c.limb);
    // Beside the arms at chest height: the sky.
    const glm::vec3 beside =
        body->limb(Limb::Chest)->get<Collider>()->bounds().center() + glm::vec3(0.6f, 0, 0);
    const glm::vec3 v = camera.worldToViewportPoint(beside, aspect);
    EXPECT_TRUE(pixelNear(frame, {v.x, 1.0f - v.y}, kSky, 40));
}

}  // namespace
}  // namespace precinct::testing
