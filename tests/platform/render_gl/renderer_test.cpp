/*
 * Renders small scenes offscreen and checks the frames that come back, mostly by the colour of a
 * few pixels and sometimes by the renderer's counters. Each test first calls load, which sets up a
 * camera at the origin, kSky, white ambient light and no fog, and then runs the test's own lambda,
 * so a lambda can override those defaults. A frame is drawn next, through draw or, in one test,
 * through the engine's frame loop. Counters are read after that, because they describe what has
 * been drawn. The parameterised suites work out the expected colour from the case, so the shading
 * rule is restated here independently of the renderer.
 */
#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include "common/layers.h"
#include "platform/render/gl/batch_geometry.h"
#include "platform/render/gl/procedural_art.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "render_fixture.h"

namespace precinct::testing {
namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
// Fractions run from the top left of the 96 by 64 frame, so this lands near pixel (3, 3). A 1 m
// box at depth 5 covers about 0.1 of the frame either side of the centre and leaves this point to
// the background, while a 20 m wall reaches it.
constexpr glm::vec2 kCorner{0.03f, 0.05f};
constexpr glm::vec3 kRed{0.9f, 0.1f, 0.1f};
constexpr glm::vec3 kGreen{0.1f, 0.8f, 0.2f};
constexpr glm::vec3 kBlue{0.1f, 0.2f, 0.9f};

TEST_F(RenderTest, ABoxIsDrawnInItsColourWhereTheCameraLooks) {
    load([](Scene& s) { addShape(s, "Box", {0, 0, 5}, glm::vec3(1), kRed); });
    const FrameImage frame = draw();
    EXPECT_TRUE(pixelNear(frame, kCentre, kRed));
    EXPECT_TRUE(pixelNear(frame, kCorner, kSky));
}

// The check the rendering tests rely on must be able to fail: wrong colours at the same places are
// rejected.
TEST_F(RenderTest, ThePixelCheckRejectsAWrongExpectation) {
    load([](Scene& s) { addShape(s, "Box", {0, 0, 5}, glm::vec3(1), kRed); });
    const FrameImage frame = draw();
    EXPECT_FALSE(pixelNear(frame, kCentre, kGreen));
    // A near miss has to fail too: 0.05 more red is about 13 steps of 255, well over the tolerance
    // of 4.
    EXPECT_FALSE(pixelNear(frame, kCentre, kRed + glm::vec3(0.05f, 0.0f, 0.0f), 4));
    EXPECT_FALSE(pixelNear(frame, kCorner, kRed));
}

TEST_F(RenderTest, ACameraInsideABoxSeesTheSky) {
    // The box spans -5 to 5 around the camera, so only the inner sides of its faces are in view.
    // Seeing sky means those back faces are not drawn.
    load([](Scene& s) { addShape(s, "Room", {0, 0, 0}, glm::vec3(10), kRed); });
    EXPECT_TRUE(pixelNear(draw(), kCentre, kSky));
}

struct SkyCase {
    const char* name;
    glm::vec3 sky;
    friend void PrintTo(const SkyCase& c, std::ostream* os) { *os << c.name; }
};

// The three looks of the city: day, dusk and night.
const SkyCase kSkies[] = {
    {"Day", {0.45f, 0.65f, 0.9f}},
    {"Dusk", {0.85f, 0.5f, 0.35f}},
    {"Night", {0.02f, 0.03f, 0.08f}},
};

class SkyTest : public RenderTest, public ::testing::WithParamInterface<SkyCase> {};

TEST_P(SkyTest, TheSkyHasTheSceneSkyColour) {
    // This runs after load has set kSky, so the case's sky wins. GetParam is static, which is why
    // the lambda can call it without capturing anything.
    load([](Scene& s) { renderSettings(s).skyColor = glm::vec4(GetParam().sky, 1.0f); });
    const FrameImage frame = draw();
    EXPECT_TRUE(pixelNear(frame, kCentre, GetParam().sky, 2));
    for (const SkyCase& other : kSkies) {
        // This compares pointers, not text. It works because the parameter is a copy of a kSkies
        // entry and keeps the same literal pointer.
        if (other.name == GetParam().name) continue;
        EXPECT_FALSE(pixelNear(frame, kCentre, other.sky, 2)) << other.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Environments, SkyTest, ::testing::ValuesIn(kSkies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, ASolidColourCameraClearsToItsBackground) {
    load([](Scene& s) {
        Camera& c = *s.findByName("Main Camera")->get<Camera>();
        c.clearFlags = CameraClearFlags::SolidColor;
        c.backgroundColor = glm::vec4(kGreen, 1.0f);
    });
    EXPECT_TRUE(pixelNear(draw(), kCentre, kGreen));
}

struct FogCase {
    const char* name;
    bool on;
    FogMode mode;
    float density, start, end;
    friend void PrintTo(const FogCase& c, std::ostream* os) { *os << c.name; }
};

const FogCase kFogs[] = {
    {"Off", false, FogMode::Linear, 0, 0, 0},
    {"Linear", true, FogMode::Linear, 0, 10, 50},
    {"LinearBeyondTheEnd", true, FogMode::Linear, 0, 5, 20},
    {"Exponential", true, FogMode::Exponential, 0.03f, 0, 0},
    {"ExponentialSquared", true, FogMode::ExponentialSquared, 0.03f, 0, 0},
};

// The share of a surface's own colour left at a distance: the fog rule of each mode.
float keptAt(const FogCase& fog, float distance) {
    // Fog that is off keeps the full surface colour, and returning here also keeps the "Off" case,
    // where start and end are both 0, away from the division below.
    if (!fog.on) return 1;
    switch (fog.mode) {
        case FogMode::Linear:
            // At 29.5 m, fog from 10 to 50 keeps (50 - 29.5) / 40 = 0.51 of the surface. Fog from
            // 5 to 20 gives -0.63, which the clamp turns into 0, so the surface is pure fog
            // colour.
            return std::clamp((fog.end - distance) / (fog.end - fog.start), 0.0f, 1.0f);
        case FogMode::Exponential:
            // With density 0.03 at 29.5 m the exponent is -0.885, which keeps about 0.41.
            return std::exp(-fog.density * distance);
        case FogMode::ExponentialSquared:
            // The same product is squared, so 0.885 becomes 0.783 and about 0.46 is kept. That is
            // close to the plain exponential result, but still about 6 steps of 255 apart in red.
            return std::exp(-(fog.density * distance) * (fog.density * distance));
    }
    return 1;
}

class FogTest : public RenderTest, public ::testing::WithParamInterface<FogCase> {};

TEST_P(FogTest, DistanceBlendsASurfaceIntoTheFogColour) {
    constexpr glm::vec3 kFog{0.5f, 0.1f, 0.1f};
    constexpr glm::vec3 kWall{1.0f, 1.0f, 1.0f};
    constexpr float kFace = 29.5f;  // the wall's front face, straight ahead
    load([&](Scene& s) {
        // The wall is 1 m thick, so centring it half a metre beyond kFace puts its near side
        // exactly at the distance given to keptAt. At 60 m across it fills the view there.
        addShape(s, "Wall", {0, 0, kFace + 0.5f}, {60, 60, 1}, kWall);
        RenderSettings& r = renderSettings(s);
        r.fog = GetParam().on;
        r.fogMode = GetParam().mode;
        r.fogColor = glm::vec4(kFog, 1.0f);
        r.fogDensity = GetParam().density;
        r.linearFogStart = GetParam().start;
        r.linearFogEnd = GetParam().end;
    });
    // The kept share is the weight of the wall, not of the fog. For the linear 10 to 50 case red
    // is 0.5 + 0.5 * 0.51 = 0.76.
    const glm::vec3 expected = glm::mix(kFog, kWall, keptAt(GetParam(), kFace));
    EXPECT_TRUE(pixelNear(draw(), kCentre, expected));
}

INSTANTIATE_TEST_SUITE_P(Modes, FogTest, ::testing::ValuesIn(kFogs),
                         [](const auto& info) { return std::string(info.param.name); });

struct SunCase {
    const char* name;
    float sunYaw;  // the sun shines along its +Z; yaw 0 shines the way the camera looks
    bool enabled;
    float expected;  // ambient 0.25 plus 0.5 of sun on a face turned to it
    friend void PrintTo(const SunCase& c, std::ostream* os) { *os << c.name; }
};

const SunCase kSuns[] = {
    {"FacingTheSun", 0, true, 0.75f},
    {"AwayFromTheSun", 180, true, 0.25f},
    {"SideOn", 90, true, 0.25f},
    {"SunSwitchedOff", 0, false, 0.25f},
};

class SunTest : public RenderTest, public ::testing::WithParamInterface<SunCase> {};

// The wall is white, so the pixel reads as the light itself. The side in view faces -Z: a sun at
// yaw 0 hits it head on and adds 0.5 to the ambient 0.25, at yaw 90 it only grazes it, and at yaw
// 180 it shines from behind. The last two must add nothing rather than subtract.
TEST_P(SunTest, FacesTurnedToTheSunAreLitAboveTheAmbient) {
    load([](Scene& s) {
        addShape(s, "Wall", {0, 0, 5}, {20, 20, 1}, glm::vec3(1.0f));
        renderSettings(s).ambientLight = glm::vec4(0.25f, 0.25f, 0.25f, 1.0f);
        SceneObject& sun = s.create("Sun");
        sun.transform.setEulerAngles({0, GetParam().sunYaw, 0});
        Light& light = sun.add<Light>();
        light.type = LightType::Directional;
        light.intensity = 0.5f;
        light.setEnabled(GetParam().enabled);
    });
    EXPECT_TRUE(pixelNear(draw(), kCentre, glm::vec3(GetParam().expected)));
}

INSTANTIATE_TEST_SUITE_P(Angles, SunTest, ::testing::ValuesIn(kSuns),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr int kWeaponLayer = 8;

// The first-person weapon sits behind a wall the player presses against, and still shows: its
// camera clears depth only and sees nothing but its layer, which the main camera leaves out.
TEST_F(RenderTest, TheWeaponCameraDrawsOverTheWorld) {
    load([](Scene& s) {
        cameraOf(s).cullingMask = kAllLayers & ~layerBit(kWeaponLayer);
        addShape(s, "Wall", {0, 0, 1}, {20, 20, 0.2f}, kRed);
        // The gun's centre is at depth 2, behind a wall whose far side is at 1.1, so an ordinary
        // depth test against the wall would hide it.
        addShape(s, "Gun", {0, 0, 2}, {0.4f, 0.4f, 0.4f}, kBlue).object().setLayer(kWeaponLayer);
        SceneObject& eye = s.create("Weapon Camera");
        Camera& weapon = eye.add<Camera>();
        // The weapon camera has to draw after the main one, or the wall would be painted over the
        // gun.
        weapon.depth = 1;
        // Clearing depth removes the wall as an obstacle but keeps its colours, which is why the
        // corner is still red below.
        weapon.clearFlags = CameraClearFlags::DepthOnly;
        weapon.cullingMask = layerBit(kWeaponLayer);
    });
    const FrameImage frame = draw();
    EXPECT_TRUE(pixelNear(frame, kCentre, kBlue));
    EXPECT_TRUE(pixelNear(frame, kCorner, kRed));
    EXPECT_EQ(renderer->stats().cameras, 2);
}

TEST_F(RenderTest, ALayerOutsideTheCullingMaskIsNotDrawn) {
    load([](Scene& s) {
        cameraOf(s).cullingMask = kAllLayers & ~layerBit(kWeaponLayer);
        addShape(s, "Hidden", {0, 0, 5}, glm::vec3(1), kRed).object().setLayer(kWeaponLayer);
    });
    EXPECT_TRUE(pixelNear(draw(), kCentre, kSky));
}

// A half-transparent pane blends with what lies behind it.
TEST_F(RenderTest, ATransparentMaterialBlendsWithWhatIsBehind) {
    load([](Scene& s) {
        addShape(s, "Back", {0, 0, 8}, {20, 20, 1}, kBlue);
        addShape(s, "Pane", {0, 0, 4}, {20, 20, 0.1f}, kRed).material().color.w = 0.5f;
    });
    // One blend at alpha 0.5 gives (0.5, 0.15, 0.5). If the front and back of the pane both
    // blended, red would weigh 0.75 and this would fail.
    EXPECT_TRUE(pixelNear(draw(), kCentre, glm::mix(kBlue, kRed, 0.5f)));
}

TEST_F(RenderTest, ParticlesFaceTheCamera) {
    load([](Scene& s) {
        // Turning the camera matters: a particle quad fixed in the XY plane would be seen edge-on
        // from here, so green at the centre shows that it turns to the viewer.
        cameraOf(s).transform().setEulerAngles({0, 90, 0});  // looking along +X
        ParticleSystem& smoke = s.create("Smoke").add<ParticleSystem>();
        Particle p;
        p.position = {6, 0, 0};
        p.size = 3;
        p.color = glm::vec4(kGreen, 1.0f);
        p.remainingLifetime = 10;
        smoke.setParticles(std::span(&p, 1), 1);
    });
    const FrameImage frame = draw();
    // The soft spot is nearly opaque at its centre.
    EXPECT_TRUE(pixelNear(frame, kCentre, kGreen, 24));
    EXPECT_TRUE(pixelNear(frame, kCorner, kSky));
    EXPECT_EQ(renderer->stats().particles, 1);
}

TEST_F(RenderTest, ADecalOnAWallShowsOverTheWall) {
    load([](Scene& s) {
        addShape(s, "Wall", {0, 0, 5}, {20, 20, 1}, kRed);
        SceneObject& mark = s.create("Mark");
        // The wall's near side is at 5 - 0.5 = 4.5, so the sprite lies in the same plane. Equal
        // depth must go to the sprite for the centre to be blue.
        mark.transform.setPosition({0, 0, 4.5f});  // on the wall's face
        mark.add<SpriteRenderer>().color = glm::vec4(kBlue, 1.0f);
    });
    const FrameImage frame = draw();
    EXPECT_TRUE(pixelNear(frame, kCentre, kBlue));
    EXPECT_TRUE(pixelNear(frame, kCorner, kRed));
}

TEST_F(RenderTest, AHiddenStaticBoxLeavesTheFrame) {
    load([](Scene& s) { addShape(s, "Crate", {0, 0, 5}, glm::vec3(1), kRed); });
    // Drawing once before hiding matters, since the second draw must then drop a box that the
    // renderer has already drawn as part of the scene.
    EXPECT_TRUE(pixelNear(draw(), kCentre, kRed));
    engine.scene().findByName("Crate")->setActive(false);
    EXPECT_TRUE(pixelNear(draw(), kCentre, kSky));
}

TEST_F(RenderTest, ARecolouredStaticBoxShowsItsNewColour) {
    load([](Scene& s) { addShape(s, "Crate", {0, 0, 5}, glm::vec3(1), kRed); });
    // The result is ignored, but the draw is needed so that the colour changes after the box has
    // already been rendered once.
    draw();
    engine.scene().findByName("Crate")->get<MeshRenderer>()->material().color = glm::vec4(kGreen, 1.0f);
    EXPECT_TRUE(pixelNear(draw(), kCentre, kGreen));
}

TEST_F(RenderTest, AMovingBoxIsDrawnWhereItIsEachFrame) {
    load([](Scene& s) { addShape(s, "Car", {0, 0, 5}, glm::vec3(1), kRed); });
    Transform& car = engine.scene().findByName("Car")->transform;
    for (const float x : {0.5f, 1.0f, 1.5f, 2.0f}) {
        // No engine frame runs between the move and the draw, so the renderer has to pick up the
        // new position by itself.
        car.setPosition({x, 0, 5});
        const FrameImage frame = draw();
        // At depth 5 with a 60 degree view, x metres right is 0.5 + x / (2 * 5 * tan 30 * aspect).
        const float across = 0.5f + x / (2.0f * 5.0f * std::tan(glm::radians(30.0f)) * 1.5f);
        // The aspect is 96 / 64 = 1.5, so x = 2 gives 0.5 + 2 / 8.66 = 0.73. The formula uses the
        // box's centre depth, while the visible face is at 4.5 and spans about 0.69 to 0.82, so
        // the sampled point still falls on it.
        EXPECT_TRUE(pixelNear(frame, {across, 0.5f}, kRed)) << "at x = " << x;
    }
    // Having moved between draws, the box must have left the static batches. Otherwise every
    // further move would mean baking them again.
    EXPECT_FALSE(renderer->isBatched(*engine.scene().findByName("Car")->get<MeshRenderer>()));
}

TEST_F(RenderTest, AHundredStaticBoxesInACellDrawInOneCall) {
    // The blocks form a 10 by 10 grid with x from 1 to 28 and z from 10 to 37. One draw call is
    // possible only while that whole area lies in a single batch cell and the blocks share a
    // material colour.
    load([](Scene& s) {
        for (int i = 0; i < 100; ++i)
            addShape(s, "Block", {1.0f + (i % 10) * 3.0f, -2.0f, 10.0f + (i / 10) * 3.0f}, glm::vec3(1),
                     kRed);
    });
    draw();
    EXPECT_EQ(renderer->stats().staticMeshes, 100);
    EXPECT_EQ(renderer->stats().drawCalls - renderer->stats().uiDrawCalls, 1);
}

TEST_F(RenderTest, CellsBehindTheCameraAreNotDrawn) {
    load([](Scene& s) {
        addShape(s, "Ahead", {1, 0, 10}, glm::vec3(1), kRed);
        // One cell size back along Z puts this box in another cell than "Ahead", so the two cannot
        // share a batch and can be culled separately.
        addShape(s, "Behind", {1, 0, -kBatchCellSize}, glm::vec3(10), kRed);
    });
    draw();
    EXPECT_EQ(renderer->stats().staticMeshes, 2);
    EXPECT_EQ(renderer->stats().drawCalls - renderer->stats().uiDrawCalls, 1);
    cameraOf(engine.scene()).transform().setEulerAngles({0, 180, 0});
    // This draw also refreshes the counters for the check below. One call again shows that culling
    // follows the camera, with the two boxes swapping roles.
    EXPECT_TRUE(pixelNear(draw(), kCentre, kRed, 4));
    EXPECT_EQ(renderer->stats().drawCalls - renderer->stats().uiDrawCalls, 1);
}

TEST_F(RenderTest, ABuildingShowsWallsAndWindows) {
    load([](Scene& s) {
        MeshRenderer& r = addShape(s, "Block", {0, 0, 12}, {24, 24, 4}, glm::vec3(1.0f), MeshKind::Custom);
        r.customMesh = std::string(kBuildingMesh);
    });
    const FrameImage frame = draw();
    int wall = 0;
    int glass = 0;
    for (int y = 0; y < frame.size.y; ++y) {
        for (int x = 0; x < frame.size.x; ++x) {
            const glm::u8vec4 p = frame.at(x, y);
            if (p.x > 240 && p.y > 240 && p.z > 240) ++wall;
            // Glass counts as clearly bluer than red and not bright. The sky, about (51, 102,
            // 204), would pass as well, so the block has to fill the frame: at z = 12 the view is
            // about 20.8 by 13.9, under the block's scale of 24.
            if (p.z > p.x + 20 && p.x < 140) ++glass;
        }
    }
    const int pixels = frame.size.x * frame.size.y;
    EXPECT_GT(wall, pixels / 10);
    EXPECT_GT(glass, pixels / 10);
}

TEST_F(RenderTest, AnUnknownCustomMeshIsCountedAndNotDrawn) {
    load([](Scene& s) {
        addShape(s, "Statue", {0, 0, 5}, glm::vec3(1), kRed, MeshKind::Custom).customMesh = "statue";
    });
    EXPECT_TRUE(pixelNear(draw(), kCentre, kSky));
    EXPECT_EQ(renderer->stats().unknownMeshes, 1);
}

TEST_F(RenderTest, AsAnEngineSystemItDrawsEveryFrame) {
    load([](Scene& s) { addShape(s, "Box", {0, 0, 5}, glm::vec3(1), kRed); });
    engine.addSystem(*renderer);
    engine.frame(1.0f / 60.0f);
    // The fixture's TearDown destroys the renderer while the engine still exists, so the engine
    // must not keep it registered.
    engine.removeSystem(*renderer);
    FrameImage frame;
    renderer->readFrame(frame);
    EXPECT_TRUE(pixelNear(frame, kCentre, kRed));
    EXPECT_EQ(renderer->stats().cameras, 1);
}

TEST_F(RenderTest, AScreenshotIsThePngOfTheFrameTopRowFirst) {
    load([](Scene& s) { addShape(s, "Ground", {0, -3, 10}, {200, 4, 40}, kGreen); });
    const FrameImage frame = draw();
    // The process id keeps parallel runs apart. Nothing here creates the folder, so
    // writeScreenshot has to.
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) /
                                       ("precinct-shot-" + std::to_string(getpid())) / "frame.png";
    // A file left by an earlier run could otherwise be mistaken for this one.
    std::filesystem::remove(file);
    std::string error;
    ASSERT_TRUE(renderer->writeScreenshot(file, error)) << error;

    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes the decoded bytes line up with the RGBA frame, whatever the PNG
    // stores.
    unsigned char* png = stbi_load(file.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(glm::ivec2(w, h), kFrameSize);
    // Sky at the top and ground at the bottom make the picture uneven from top to bottom, so the
    // byte comparison below would catch flipped rows.
    EXPECT_TRUE(pixelNear(frame, {0.5f, 0.02f}, kSky));
    EXPECT_TRUE(pixelNear(frame, {0.5f, 0.98f}, kGreen));
    bool same = true;
    for (std::size_t i = 0; i < frame.rgba.size(); ++i) same = same && png[i] == frame.rgba[i];
    EXPECT_TRUE(same);
    stbi_image_free(png);
}

TEST_F(RenderTest, AScreenshotIntoAnUnwritablePlaceFailsWithAReason) {
    load([](Scene&) {});
    draw();
    std::string error;
    // /proc is provided by the kernel and refuses new folders even to root, so this fails
    // whichever user runs the tests.
    EXPECT_FALSE(renderer->writeScreenshot("/proc/precinct/shot.png", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace precinct::testing
