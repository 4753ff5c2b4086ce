// Feeds each input to the headless console as a script, on a fresh game: saved progress in memory,
// no events file, no screenshots, nothing printed. A frame cap ends the game (as its own quit would)
// so that a long wait in one input cannot hold the run. Besides crashes, hangs and sanitizer reports,
// it stops on an event whose events-file text would not be well-formed UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "app/script_console.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/log.h"
#include "scenes/game_scenes.h"
#include "utf8_check.h"

namespace {

using namespace precinct;
using precinct::testing::wellFormedUtf8;

// Ten seconds of play at the default frame time: enough to load both scenes, click through the menu
// and walk about, short enough for hundreds of inputs a minute.
constexpr int kMaxFrames = 600;

void checkEventTexts(const EventLog& events) {
    std::string json;
    for (const Event& event : events.events()) {
        json.clear();
        appendJsonString(json, event.kind);
        appendJsonString(json, event.name);
        appendJsonString(json, event.detail);
        if (!wellFormedUtf8(json)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Log lines still become events; only their copy on stderr is dropped.
    static const bool silenced = [] {
        setLogSink([](LogLevel, std::string_view) {});
        return true;
    }();
    (void)silenced;

    Engine engine;
    registerGameScenes(engine);
    engine.loadSceneNow(0);

    std::ostream nowhere(nullptr);
    ScriptConsole console(engine, nowhere, nowhere);
    int frames = 0;
    console.setFrameRunner([&](float frameTime) {
        engine.frame(frameTime);
        if (++frames >= kMaxFrames) engine.app().quit();
    });
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    console.run(script, "fuzz");
    checkEventTexts(engine.events());
    return 0;
}
