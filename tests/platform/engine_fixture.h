#pragma once
// A headless engine with one empty test scene, stepped at a fixed frame time.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine.h"

namespace precinct::testing {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        engine.registerScene("Test", [](Scene&) {});
        engine.registerScene("Other", [](Scene&) {});
        engine.loadSceneNow(0);
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    Scene& scene() { return engine.scene(); }

    Engine engine;
};

// Writes every lifecycle call it gets into a shared journal as "name:hook".
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onPhysicsStep() override { note("step"); }
    void onFrame() override { note("frame"); }
    void onAfterFrame() override { note("after"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onMessage(Message m, SceneObject*) override { note(std::string(messageName(m))); }

private:
    void note(const std::string& hook) { journal_.push_back(name_ + ":" + hook); }
    std::vector<std::string>& journal_;
    std::string name_;
};

}  // namespace precinct::testing
