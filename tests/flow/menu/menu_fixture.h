#pragma once
// The game's real scenes in a headless engine, opened on the menu scene, with the moves a player
// makes there: clicking a button by its caption or by its object's name or path, and looking at
// what the screen shows.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "flow/gun_selection.h"
#include "flow/level_manager.h"
#include "platform/engine.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/button_click.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "scenes/game_scenes.h"

namespace precinct::testing {

class MenuTest : public ::testing::Test {
protected:
    MenuTest() {
        // Class-wide values outlive scenes, and so outlive each test's engine.
        Level_Manager::next1 = 0;
        GunSelection::y = 0;
        registerGameScenes(engine);
        engine.loadSceneNow(0);
        frames(1);  // the scene's components start
    }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
    }
    // Frames of 1/60 s until `seconds` of real time have passed.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    Scene& scene() { return engine.scene(); }
    KeyValueStore& store() { return engine.store(); }
    int pref(std::string_view key) { return store().getInt(key); }

    // A path from a root ("MenuCanvas/ExitPanel/YesButton") or the name of one object.
    SceneObject* find(std::string_view pathOrName) {
        if (SceneObject* o = scene().findPath(pathOrName)) return o;
        return scene().findByName(pathOrName, true);
    }
    bool shown(std::string_view pathOrName) {
        SceneObject* o = find(pathOrName);
        return o && o->activeInHierarchy();
    }
    std::string text(std::string_view pathOrName) {
        SceneObject* o = find(pathOrName);
        const Text* t = o ? o->get<Text>() : nullptr;
        return t ? t->text : "<no text>";
    }
    template <class T>
    T& component(std::string_view pathOrName) {
        SceneObject* o = find(pathOrName);
        T* c = o ? o->get<T>() : nullptr;
        if (!c) throw std::runtime_error("no such component on " + std::string(pathOrName));
        return *c;
    }

    // Presses the one shown button with this caption, as a finger would, and runs that frame.
    ClickStatus click(std::string_view caption) {
        std::vector<Selectable*> found;
        findButtonsByCaption(scene(), caption, found);
        if (found.size() != 1) {
            ADD_FAILURE() << found.size() << " shown controls are captioned \"" << caption << "\"";
            return ClickStatus::Inactive;
        }
        return press(*found.front());
    }
    // The same for the control on the object at this path or with this name.
    ClickStatus clickAt(std::string_view pathOrName) {
        SceneObject* o = find(pathOrName);
        Selectable* control = o ? o->get<Selectable>() : nullptr;
        if (!control) {
            ADD_FAILURE() << "no control at " << pathOrName;
            return ClickStatus::Inactive;
        }
        return press(*control);
    }

    // Names of the "ad" events recorded so far, the network client's own calls left out.
    std::vector<std::string> adRequests() {
        std::vector<std::string> names;
        for (const Event& e : engine.events().events())
            if (e.kind == "ad" && !e.name.starts_with("network.")) names.push_back(e.name);
        return names;
    }
    std::vector<std::string> adRequestsSince(std::size_t first) {
        std::vector<std::string> all = adRequests();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(first, all.size())), all.end()};
    }
    // The detail of the last "ad" event with this name; "<none>" when there is none.
    std::string lastAdDetail(std::string_view name) {
        const auto& events = engine.events().events();
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->kind == "ad" && it->name == name) return it->detail;
        return "<none>";
    }
    std::size_t count(std::string_view kind, std::string_view name = {}) {
        return engine.events().count(kind, name);
    }

    Engine engine;

private:
    ClickStatus press(Selectable& control) {
        const ClickStatus status = clickButton(scene(), control).status;
        frames(1);
        return status;
    }
};

}  // namespace precinct::testing
