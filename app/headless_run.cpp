#include "app/headless_run.h"

#include <fstream>

#include "app/exit_codes.h"
#include "app/script_console.h"
#include "platform/engine.h"
#include "platform/store/key_value_store.h"
#include "scenes/game_scenes.h"

namespace precinct {

int runHeadless(const CommandLine& line, std::istream& in, std::ostream& out, std::ostream& err) {
    // The script is opened first so that a wrong name touches no saved progress.
    std::ifstream file;
    const bool fromStdin = line.script && *line.script == "-";
    if (line.script && !fromStdin) {
        file.open(*line.script);
        if (!file) {
            err << "precinct: cannot read the script " << *line.script << "\n";
            return kExitError;
        }
    }

    EngineSettings settings;
    settings.seed = line.seed;
    settings.dataFolder = line.dataFolder.value_or(KeyValueStore::defaultFolder());
    Engine engine(settings);
    if (line.eventsFile && !engine.events().writeTo(*line.eventsFile)) {
        err << "precinct: cannot write the events file " << line.eventsFile->string() << "\n";
        return kExitError;
    }
    registerGameScenes(engine);
    engine.loadSceneNow(0);

    if (!line.script) {
        for (int i = 0; i < kIdleFrames && !engine.app().quitRequested(); ++i)
            engine.frame(ScriptConsole::kDefaultFrameTime);
        out << "ran " << engine.scene().name() << " for " << kIdleFrames
            << " frames; give a script with --script (see --help)\n";
        return kExitPassed;
    }
    ScriptConsole console(engine, out, err);
    return fromStdin ? console.run(in, "-") : console.run(file, *line.script);
}

int runProgram(int argc, const char* const argv[], std::istream& in, std::ostream& out, std::ostream& err) {
    const CommandLine line = parseCommandLine(argc, argv);
    if (!line.error.empty()) {
        err << "precinct: " << line.error << "\n" << usageText();
        return kExitError;
    }
    if (line.help) {
        out << usageText();
        return kExitPassed;
    }
    if (!line.headless) err << "precinct: the windowed game is not built yet; running headless\n";
    return runHeadless(line, in, out, err);
}

}  // namespace precinct
