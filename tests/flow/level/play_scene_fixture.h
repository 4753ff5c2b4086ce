#pragma once
// The real play scene in a headless engine, with the ad facade the menu scene would have left behind.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "flow/ad_manager.h"
#include "flow/level_manager.h"
#include "flow/progress_keys.h"
#include "platform/engine.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/button.h"
#include "platform/ui/button_click.h"
#include "platform/ui/text.h"
#include "scenes/game_scenes.h"

namespace precinct::testing {

// Presses a control with the input of a frame, as a finger does: what its handlers ask for (a scene
// load) happens at that frame's end.
class FingerInput : public EngineSystem {
public:
    Handle<Selectable> pending;
    ClickResult result;
    void frameBegin(Engine& engine) override {
        if (Selectable* control = pending.get()) result = clickButton(engine.scene(), *control);
        pending.reset();
    }
};

class PlaySceneTest : public ::testing::Test {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

protected:
    PlaySceneTest() {
        registerGameScenes(engine);
        engine.addSystem(finger);
        engine.scene().create("Ad Manager").add<AdManager>();
        frames(1);  // the facade starts, as it does in the menu scene
    }

    // How a test starts a mission: with the briefing typed out as the player sees it, or cut to no
    // text, so that OK can be pressed in the first frame and the district is as built when play starts
    // (the characters go about their business while the briefing types).
    enum class Briefing { Typed, Cut };

    // Picks the mission as the mission list does and loads the play scene; it starts in the next frame.
    void loadMission(int mission, Briefing briefing = Briefing::Cut) {
        engine.store().setInt(progress::kLevels, mission);
        engine.loadSceneNow(engine.sceneIndex(kPlaySceneName));
        if (briefing == Briefing::Cut)
            if (SceneObject* panel = engine.scene().findByName("instructionPanel", true))
                if (SceneObject* body = panel->find("Body")) body->get<Text>()->text.clear();
    }
    // The mission started and its instructions dismissed, as a player does it: OK is pressed in the
    // first frame it can be.
    void startMissionAndDismissInstructions(int mission, Briefing briefing = Briefing::Cut) {
        loadMission(mission, briefing);
        frames(1);
        waitForBriefing();
        click("OK");
    }
    // Frames until the briefing's OK can be pressed (at most a minute of game time).
    void waitForBriefing() {
        constexpr int kMostFrames = 3600;
        for (int n = 0; n < kMostFrames && !briefingTyped(); ++n) frames(1);
        ASSERT_TRUE(briefingTyped()) << "the briefing never enabled OK";
    }
    bool briefingTyped() {
        std::vector<Button*> buttons;
        findButtonsByCaption(engine.scene(), "OK", buttons);
        return buttons.size() == 1 && buttons.front()->interactable;
    }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }

    Level_Manager& manager() { return *engine.scene().findFirst<Level_Manager>(true); }
    SceneObject& object(std::string_view name) {
        SceneObject* o = engine.scene().findByName(name, true);
        EXPECT_NE(o, nullptr) << "no object named " << name;
        return *o;
    }
    bool shown(std::string_view name) { return object(name).activeInHierarchy(); }

    // Presses the one button on screen with this caption in the next frame, which it runs; false when
    // the press did not reach the button.
    bool click(std::string_view caption) {
        std::vector<Button*> buttons;
        findButtonsByCaption(engine.scene(), caption, buttons);
        if (buttons.size() != 1) {
            ADD_FAILURE() << buttons.size() << " buttons say " << caption;
            return false;
        }
        finger.pending = buttons.front();
        finger.result = {ClickStatus::Inactive, {}};
        frames(1);
        return finger.result.clicked();
    }

    std::size_t adRequests(std::string_view operation) { return engine.events().count("ad", operation); }
    // What the game flow asked for since event `from`, in order: the mediation service's operations
    // and the facade's showInterstitial. What the facade does about a request (loading, showing
    // through the network client) is its own business and left out.
    std::vector<std::string> adRequestsSince(std::size_t from) {
        std::vector<std::string> out;
        const auto& events = engine.events().events();
        for (std::size_t i = from; i < events.size(); ++i) {
            const Event& e = events[i];
            if (e.kind == "ad" && (e.name.starts_with("service.") || e.name == "showInterstitial"))
                out.push_back(e.name);
        }
        return out;
    }
    // The detail of the latest request for `operation`; "(none)" when there was none.
    std::string lastAdDetail(std::string_view operation) {
        const auto& events = engine.events().events();
        for (auto e = events.rbegin(); e != events.rend(); ++e)
            if (e->kind == "ad" && e->name == operation) return e->detail;
        return "(none)";
    }
    std::size_t eventMark() { return engine.events().events().size(); }

    FingerInput finger;  // outlives the engine that calls it
    Engine engine;
};

}  // namespace precinct::testing
