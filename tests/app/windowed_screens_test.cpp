// The game's own screens drawn offscreen at 1280 x 720 and checked against what must be on them: the
// main menu's buttons with their captions, the shop's weapon model and name, and for each of the
// city's three environments a district with its own sky and a building where the camera looks. Each
// check is also shown failing on a deliberately wrong expectation, so a blank or wrong frame cannot
// pass. The screenshots are written to the test's temporary folder.
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/exit_codes.h"
#include "app/script_console.h"
#include "flow/mission_table.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl/renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/scene_render_settings.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/window/window.h"
#include "scenes/game_scenes.h"
#include "scenes/play/environment_lighting.h"

namespace precinct::testing {
namespace {

constexpr int kTolerance = 10;  // per 0..255 channel: antialiased edges and texture grain aside

glm::ivec3 toBytes(glm::vec4 colour) {
    return glm::ivec3(glm::clamp(glm::vec3(colour), 0.0f, 1.0f) * 255.0f + 0.5f);
}

bool near(glm::u8vec4 pixel, glm::ivec3 colour, int tolerance = kTolerance) {
    const glm::ivec3 off = glm::abs(glm::ivec3(pixel.x, pixel.y, pixel.z) - colour);
    return off.x <= tolerance && off.y <= tolerance && off.z <= tolerance;
}

// A rectangle of the frame in pixels, the top row first.
struct PixelBox {
    glm::ivec2 min{0};
    glm::ivec2 max{0};  // exclusive
    int area() const { return (max.x - min.x) * (max.y - min.y); }
};

// Share of the box's pixels within tolerance of `colour`.
float shareOf(const FrameImage& frame, const PixelBox& box, glm::ivec3 colour) {
    int hits = 0;
    for (int y = box.min.y; y < box.max.y; ++y)
        for (int x = box.min.x; x < box.max.x; ++x) hits += near(frame.at(x, y), colour) ? 1 : 0;
    return box.area() > 0 ? static_cast<float>(hits) / static_cast<float>(box.area()) : 0.0f;
}

::testing::AssertionResult showsColour(const FrameImage& frame, const PixelBox& box, glm::ivec3 colour,
                                       float minShare) {
    const float share = shareOf(frame, box, colour);
    if (share >= minShare) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << share * 100 << "% of the box shows (" << colour.x << ", " << colour.y << ", " << colour.z
           << "), wanted at least " << minShare * 100 << "%";
}

// A caption is there when enough of its box shows the text's colour (glyph strokes are solid inside).
constexpr float kCaptionShare = 0.02f;

class GameScreensTest : public ::testing::Test {
protected:
    static constexpr glm::ivec2 kSize{1280, 720};

    void SetUp() override {
        WindowSettings settings;
        settings.offscreen = true;
        settings.size = kSize;
        WindowOpening opening = Window::open(settings);
        ASSERT_TRUE(opening.window) << opening.error;
        window = std::move(opening.window);
        std::string error;
        renderer = Renderer::create(*window, error);
        ASSERT_TRUE(renderer) << error;
        ASSERT_EQ(window->framebufferSize(), kSize);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '-');
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("precinct-screens-" + name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        EngineSettings engineSettings;
        engineSettings.dataFolder = folder / "data";
        engine = std::make_unique<Engine>(engineSettings);
        registerGameScenes(*engine);
        engine->loadSceneNow(0);
        engine->addSystem(*renderer);
    }
    void TearDown() override {
        if (engine && renderer) engine->removeSystem(*renderer);
        engine.reset();
        renderer.reset();
        window.reset();
        std::filesystem::remove_all(folder / "data");
    }

    void play(const std::string& script) {
        std::ostringstream out;
        std::istringstream in(script);
        ScriptConsole console(*engine, out, out);
        ASSERT_EQ(console.run(in, "screens"), kExitPassed) << out.str();
    }
    // Draws the game as it stands, writes it as `name`.png and returns the pixels.
    FrameImage screenshot(const std::string& name) {
        std::string error;
        renderer->draw(engine->scene());
        EXPECT_TRUE(renderer->writeScreenshot(folder / (name + ".png"), error)) << error;
        FrameImage frame;
        renderer->readFrame(frame);
        return frame;
    }
    SceneObject& object(const std::string& name) {
        SceneObject* o = engine->scene().findByName(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // Where a UI element is drawn: its canvas rectangle (1280 x 720 units, y up) in pixels.
    static PixelBox boxOf(const SceneObject& element) {
        const UiPlacement placement = uiPlacementOf(element);
        glm::vec2 low(1e9f), high(-1e9f);
        for (const glm::vec2 c : placement.corners()) {
            low = glm::min(low, c);
            high = glm::max(high, c);
        }
        return {{static_cast<int>(low.x), kSize.y - static_cast<int>(high.y)},
                {static_cast<int>(high.x), kSize.y - static_cast<int>(low.y)}};
    }
    static PixelBox around(glm::ivec2 centre, int half) { return {centre - half, centre + half}; }
    // Hides every canvas, so what is checked next is the 3D world alone.
    void hideUi() {
        std::vector<Canvas*> canvases;
        engine->scene().findAll(canvases);
        for (Canvas* c : canvases) c->setEnabled(false);
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Engine> engine;
    std::filesystem::path folder;
};

TEST_F(GameScreensTest, TheMainMenuShowsItsButtonsWithTheirCaptions) {
    play("frames 30\n");
    const FrameImage frame = screenshot("menu");
    const SceneObject& playButton = object("PlayButton");
    const Text* caption = playButton.getInChildren<Text>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, "PLAY");
    const glm::ivec3 face = toBytes(playButton.get<Image>()->color);
    const glm::ivec3 ink = toBytes(caption->color);
    const glm::ivec3 backdrop = toBytes(object("Main_Menu").get<Image>()->color);
    const PixelBox button = boxOf(playButton);
    const PixelBox empty = around({60, 360}, 20);  // left of every button

    EXPECT_TRUE(showsColour(frame, button, face, 0.5f));
    EXPECT_TRUE(showsColour(frame, boxOf(caption->object()), ink, kCaptionShare));
    EXPECT_TRUE(showsColour(frame, empty, backdrop, 0.95f));
    // Wrong on purpose: an empty stretch of backdrop holds no caption, and the button is not backdrop.
    EXPECT_FALSE(showsColour(frame, empty, ink, kCaptionShare));
    EXPECT_FALSE(showsColour(frame, button, backdrop, 0.5f));
}

TEST_F(GameScreensTest, TheShopShowsTheWeaponModelAndItsName) {
    play("click \"PLAY\"\nexpect active Store\nframes 30\n");
    const FrameImage frame = screenshot("shop");
    const glm::ivec3 backdrop = toBytes(mainCamera(engine->scene())->backgroundColor);

    // The model of the weapon on show turns in front of the camera.
    Camera& camera = *mainCamera(engine->scene());
    const MeshRenderer* part = object("guns").getInChildren<MeshRenderer>();
    ASSERT_NE(part, nullptr);
    const glm::vec3 seen = camera.worldToViewportPoint(part->transform().position(), 16.0f / 9.0f);
    const glm::ivec2 at{static_cast<int>(seen.x * kSize.x), static_cast<int>((1.0f - seen.y) * kSize.y)};
    EXPECT_FALSE(showsColour(frame, around(at, 3), backdrop, 0.5f))
        << "the model is missing at " << at.x << ", " << at.y;

    const SceneObject& name = object("_gunNames");
    const Text& caption = *name.get<Text>();
    EXPECT_EQ(caption.text, "MP5");
    EXPECT_TRUE(showsColour(frame, boxOf(name), toBytes(caption.color), kCaptionShare));
    // Wrong on purpose: the name box is not empty backdrop.
    EXPECT_FALSE(showsColour(frame, boxOf(name), backdrop, 0.99f));
}

struct DistrictCase {
    const char* name;
    int mission;
    int environment;
    friend void PrintTo(const DistrictCase& c, std::ostream* os) { *os << c.name; }
};

// The first mission of each environment.
const DistrictCase kDistricts[] = {{"Day", 1, 1}, {"Dusk", 4, 2}, {"Night", 12, 3}};

class DistrictScreenTest : public GameScreensTest, public ::testing::WithParamInterface<DistrictCase> {};

TEST_P(DistrictScreenTest, ShowsItsEnvironmentSkyAndABuildingWhereTheCameraLooks) {
    const int mission = GetParam().mission;
    ASSERT_EQ(missionRow(mission)->environment, GetParam().environment);
    play("pref Levels " + std::to_string(mission) +
         "\nscene Game_Play\nframes 2\nuntil field Briefing objectiveScript.flag false 15\nclick "
         "\"OK\"\nframes 10\n");
    screenshot(std::string("district-") + GetParam().name);
    hideUi();
    const FrameImage frame = screenshot(std::string("district-") + GetParam().name + "-world");

    // The sky: the top of the frame above the street is the environment's sky colour...
    const RenderSettings& settings = renderSettings(engine->scene());
    const PixelBox top{{0, 0}, {kSize.x, kSize.y / 8}};
    EXPECT_TRUE(showsColour(frame, top, toBytes(settings.skyColor), 0.3f));
    // ...and not another environment's (wrong on purpose).
    for (int n = 1; n <= kEnvironmentCount; ++n) {
        if (n == GetParam().environment) continue;
        const SceneObject* other = engine->scene().findByName("envirnment" + std::to_string(n), true);
        ASSERT_NE(other, nullptr);
        const glm::ivec3 otherSky = toBytes(other->get<EnvironmentLighting>()->settings.skyColor);
        EXPECT_FALSE(showsColour(frame, top, otherSky, 0.3f)) << "environment " << n;
    }

    // A building in front of the camera covers the sky where it stands.
    Camera& camera = *mainCamera(engine->scene());
    const SceneObject* buildings = object("L" + std::to_string(mission)).find("Buildings");
    ASSERT_NE(buildings, nullptr);
    std::vector<MeshRenderer*> parts;
    buildings->getAllInChildren(parts);
    const glm::vec3* best = nullptr;
    glm::vec3 bestSeen{0.0f, 0.0f, 1e9f};
    for (MeshRenderer* r : parts) {
        const glm::vec3 seen = camera.worldToViewportPoint(r->transform().position(), 16.0f / 9.0f);
        if (seen.x > 0.1f && seen.x < 0.9f && seen.y > 0.1f && seen.y < 0.9f && seen.z > 2 &&
            seen.z < bestSeen.z) {
            bestSeen = seen;
            best = &bestSeen;
        }
    }
    ASSERT_NE(best, nullptr) << "no building in view";
    const glm::ivec2 at{static_cast<int>(bestSeen.x * kSize.x),
                        static_cast<int>((1.0f - bestSeen.y) * kSize.y)};
    EXPECT_FALSE(showsColour(frame, around(at, 2), toBytes(settings.skyColor), 0.5f))
        << "sky where a building stands, at " << at.x << ", " << at.y;
}

INSTANTIATE_TEST_SUITE_P(Environments, DistrictScreenTest, ::testing::ValuesIn(kDistricts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace precinct::testing
