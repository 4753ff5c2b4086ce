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

namespace {

using namespace precinct;

// Ten seconds of play at the default frame time: enough to load both scenes, click through the menu
// and walk about, short enough for hundreds of inputs a minute.
constexpr int kMaxFrames = 600;

// Decodes every sequence and refuses overlong forms, surrogates and code points past U+10FFFF.
bool wellFormedUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > text.size()) return false;
        std::uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        const std::uint32_t shortest = length == 1 ? 0 : length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < shortest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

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
