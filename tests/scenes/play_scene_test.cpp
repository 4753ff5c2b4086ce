/*
 * Builds the play scene without running a frame and tests both the scene and the checker that
 * inspects it. The scene as built must give an empty problem list; then each fault case spoils a
 * fresh build in one way and the checker must report it in the expected words. Last, the whole
 * scene is written out as text, so that a second load and an engine with another seed can be
 * compared with the first.
 */
#include <functional>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "flow/level_manager.h"
#include "platform/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"
#include "scenes/game_scenes.h"
#include "scenes/play/play_scene_check.h"

namespace precinct::testing {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;

class PlaySceneBuildTest : public ::testing::Test {
protected:
    // Registration comes first because build() looks the scene up by name.
    PlaySceneBuildTest() { registerGameScenes(engine); }
    // The play scene as built: no frame has run, so no component has started.
    Scene& build() {
        engine.loadSceneNow(engine.sceneIndex(kPlaySceneName));
        return engine.scene();
    }
    Engine engine;
};

TEST_F(PlaySceneBuildTest, TheBuiltSceneHasNoProblems) {
    EXPECT_THAT(checkPlayScene(build()), IsEmpty());
}

struct FaultCase {
    const char* name;
    // Changes the scene in place, after the build and before the check.
    std::function<void(Scene&)> spoil;
    // Matched as a whole string, so rewording a checker message means changing it here too.
    std::string reported;
};

// The search includes inactive objects, since sections and environments are off as built.
SceneObject& named(Scene& scene, std::string_view name) {
    SceneObject* o = scene.findByName(name, true);
    EXPECT_NE(o, nullptr) << name;
    return *o;
}

// Each case spoils one thing in the freshly built scene; the check must name it.
const FaultCase kFaults[] = {
    {"TooFewMarkers",
     [](Scene& s) {
         // Detaches markers from the end until six are left: at seven the loop still runs once
         // more, at six it stops, one short of the target of 7.
         SceneObject& markers = *named(s, "L6").find("NPC Markers");
         while (markers.children().size() >= 7) markers.children().back()->setParent(nullptr);
     },
     "L6 has 6 NPC markers, fewer than mission 6's kill target of 7"},
    {"NoMarkers", [](Scene& s) { named(s, "L7").find("NPC Markers")->name = "Markers"; },
     "L7 has 0 NPC markers, fewer than mission 7's kill target of 8"},
    {"StartPointOutside",
     [](Scene& s) { named(s, "RL3").transform.setPosition(named(s, "L4").transform.position()); },
     "RL3 lies outside L3"},
    {"SectionActive", [](Scene& s) { named(s, "L5").setActive(true); }, "L5 is active as built"},
    {"EnvironmentActive", [](Scene& s) { named(s, "envirnment2").setActive(true); },
     "envirnment2 is active as built"},
    {"NameShared", [](Scene& s) { s.create("Fail_Penal"); }, "2 objects are named \"Fail_Penal\""},
};

// Each case has its own engine, so one spoilt scene can't affect the next.
class SceneCheckTest : public PlaySceneBuildTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SceneCheckTest, ReportsTheFault) {
    Scene& scene = build();
    GetParam().spoil(scene);
    // Contains, not an exact list: one fault may bring other reports with it.
    EXPECT_THAT(checkPlayScene(scene), Contains(GetParam().reported));
}

INSTANTIATE_TEST_SUITE_P(Faults, SceneCheckTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// Every object's name, place in the tree, activity, pose and colour, one line each.
std::string describe(const Scene& scene) {
    // The stream prints six significant digits, so smaller differences between two builds don't
    // show.
    std::ostringstream out;
    scene.forEachObject([&](const SceneObject& o) {
        const glm::vec3 p = o.transform.position();
        const glm::vec3 s = o.transform.lossyScale();
        const glm::vec3 e = o.transform.eulerAngles();
        out << o.name << " < " << (o.parent() ? o.parent()->name : "") << " " << o.tag << " "
            << o.activeSelf() << " " << p.x << "," << p.y << "," << p.z << " " << s.x << "," << s.y << ","
            << s.z << " " << e.y;
        if (const MeshRenderer* r = o.get<MeshRenderer>()) {
            const glm::vec4 c = r->material().color;
            out << " mesh " << static_cast<int>(r->mesh) << " " << c.x << "," << c.y << "," << c.z;
        }
        out << "\n";
    });
    return out.str();
}

TEST_F(PlaySceneBuildTest, EveryLoadBuildsTheSameCity) {
    // Kept as text because the next build() replaces the scene it describes.
    const std::string first = describe(build());
    EXPECT_EQ(describe(build()), first) << "a second load in the same run";
    EngineSettings settings;
    // With a different seed the text must still match, so nothing described here may depend on the
    // engine's seed.
    settings.seed = 99;
    Engine other(settings);
    registerGameScenes(other);
    other.loadSceneNow(other.sceneIndex(kPlaySceneName));
    EXPECT_EQ(describe(other.scene()), first) << "another run seed";
}

}  // namespace
}  // namespace precinct::testing
