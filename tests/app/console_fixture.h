#pragma once
// An engine with small test scenes for the script console, and a helper that runs a script from a
// string. Scene 0 "Menu" has objects with names and positions and a canvas of buttons; scene 1
// "Play" opens a door half a second in; scene 2 "Quitter" quits the game on its third frame.
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/script_console.h"
#include "platform/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace precinct::testing {

class Marker : public Component {};

// What the game's input mapping would read, frame by frame.
class InputProbe : public Component {
public:
    void onFrame() override {
        fire.push_back(engine().controls().held("Fire"));
        back.push_back(engine().controls().backHeld());
        moveX.push_back(engine().controls().axisRaw("Joystick Move X"));
    }
    std::vector<bool> fire;
    std::vector<bool> back;
    std::vector<float> moveX;
};

class ShowAfter : public Component {
public:
    void onFrame() override {
        if (time().levelTime() >= delay && target) target->setActive(true);
    }
    ObjectHandle target;
    double delay = 0;  // game seconds after the scene load
};

class QuitOnFrame : public Component {
public:
    void onFrame() override {
        if (++seen == frame) engine().app().quit();
    }
    int frame = 0;
    int seen = 0;
};

class ConsoleTest : public ::testing::Test {
protected:
    static constexpr std::string_view kFile = "test.precinct";

    ConsoleTest() {
        engine.registerScene("Menu", [this](Scene& s) { buildMenu(s); });
        engine.registerScene("Play", [](Scene& s) {
            SceneObject& door = s.create("Door");
            door.setActive(false);
            ShowAfter& show = s.create("Doorman").add<ShowAfter>();
            show.target = door;
            show.delay = 0.5;
        });
        engine.registerScene("Quitter", [](Scene& s) { s.create("Quitter").add<QuitOnFrame>().frame = 3; });
        engine.loadSceneNow(0);
    }

    // Runs the script in a fresh console; `out` and `err` hold what it printed.
    int run(std::string_view script) {
        out.str("");
        err.str("");
        std::istringstream in{std::string(script)};
        ScriptConsole console(engine, out, err);
        return console.run(in, kFile);
    }
    // The line a failure or an error starts with.
    static std::string at(int line) { return std::string(kFile) + ":" + std::to_string(line) + ": "; }

    Scene& scene() { return engine.scene(); }

    Engine engine;
    std::ostringstream out;
    std::ostringstream err;
    std::map<std::string, int> clicks;  // by button name

private:
    SceneObject& box(Scene& s, SceneObject& parent, const std::string& name, glm::vec2 center) {
        SceneObject& o = s.create(name, &parent);
        UiRect& r = o.add<UiRect>();
        r.anchorMin = r.anchorMax = glm::vec2(0.0f);
        r.anchoredPosition = center;
        r.sizeDelta = {100, 40};
        return o;
    }
    Button& button(Scene& s, SceneObject& parent, const std::string& name, glm::vec2 center,
                   const std::string& caption) {
        SceneObject& o = box(s, parent, name, center);
        o.add<Image>();
        Button& b = o.add<Button>();
        b.addListener([this, name] { ++clicks[name]; });
        s.create(name + " Label", &o).add<Text>().text = caption;
        return b;
    }

    void buildMenu(Scene& s) {
        SceneObject& player = s.create("Player");
        player.transform.setPosition({1, 2, 3});
        player.add<Marker>();
        s.create("Hand", &player).transform.setLocalPosition({0, 1, 0});
        s.create("Twin");
        s.create("Twin");
        SceneObject& hidden = s.create("Hidden");
        s.create("Inner", &hidden);
        hidden.setActive(false);
        s.create("Probe").add<InputProbe>();

        SceneObject& canvas = s.create("Canvas");
        canvas.add<Canvas>();
        box(s, canvas, "Title", {640, 700}).add<Text>().text = "MAIN MENU";
        button(s, canvas, "Start", {100, 650}, "PLAY").addListener([this] { engine.loadScene("Play"); });
        button(s, canvas, "Pause", {250, 650}, "PAUSE").addListener([this] {
            engine.time().setTimeScale(0);
            engine.setListenerVolume(0.5f);
        });
        button(s, canvas, "Exit", {400, 650}, "QUIT").addListener([this] { engine.app().quit(); });
        button(s, canvas, "Ok1", {100, 550}, "OK");
        button(s, canvas, "Ok2", {250, 550}, "OK");
        button(s, canvas, "Locked", {400, 550}, "LOCKED").interactable = false;
        button(s, canvas, "Covered", {100, 450}, "COVERED");
        box(s, canvas, "Blocker", {100, 450}).add<Image>();
        SceneObject& shop = s.create("Shop", &canvas);
        shop.setActive(false);
        button(s, shop, "Buy", {640, 360}, "BUY");
    }
};

}  // namespace precinct::testing
