#pragma once
// The game with no window and no sound device: the same engine and scenes, stepped at a fixed frame
// time as fast as they run, driven by a console script. Also what every run shares: opening the
// script, starting the engine, and the end-of-run screenshot.
#include <filesystem>
#include <fstream>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "app/command_line.h"
#include "platform/engine.h"

namespace precinct {

class ScriptConsole;

// Frames the menu scene runs for when no script is given: one second at the default frame time.
inline constexpr int kIdleFrames = 60;
// Where the demo script writes its screenshots, from the working folder.
inline constexpr const char* kDemoScreensFolder = "out/screens";

// Starts the engine (saved progress in the given folder, the given seed, events written to the events
// file), registers the game's scenes, loads scene 0 and runs the script (`in` for "-"). Screenshots
// draw offscreen where OpenGL ES 3.0 is available and fail with a message elsewhere. Returns the
// console's exit code, or kExitError when the script, the events file or the screenshot cannot be
// opened or written.
int runHeadless(const CommandLine& line, std::istream& in, std::ostream& out, std::ostream& err);

// The whole program for the given arguments: usage and exit 2 for bad ones, usage for --help, the
// headless run with --headless, else the windowed one.
int runProgram(int argc, const char* const argv[], std::istream& in, std::ostream& out, std::ostream& err);

// The script a run plays: none, standard input, a file, or the demo.
struct ScriptSource {
    bool given = false;
    bool fromStdin = false;
    std::string name;  // as messages show it
    std::ifstream file;
};
// Opens the script of --script or --demo; false after saying why on `err`.
bool openScript(const CommandLine& line, ScriptSource& script, std::ostream& err);
// The demo script: scripts/demo.precinct under the working folder or under a folder above the
// program's own; empty when neither has it.
std::filesystem::path findDemoScript();
EngineSettings engineSettings(const CommandLine& line);
// Opens the events file, registers the game's scenes and loads scene 0; false after saying why.
bool startGame(Engine& engine, const CommandLine& line, std::ostream& err);
int runScript(ScriptConsole& console, ScriptSource& script, std::istream& in);
// Writes the run's --screenshot file with `take` and says where; kExitError when it cannot, else
// `result` unchanged.
int writeRequestedScreenshot(const CommandLine& line, int result,
                             const std::function<bool(const std::filesystem::path&, std::string&)>& take,
                             std::ostream& out, std::ostream& err);
// Closes the events file at the end of a run: kExitError, saying which file and why, when a write to
// it failed (a full disk), else `result` unchanged.
int finishEvents(Engine& engine, const CommandLine& line, int result, std::ostream& err);
// After the demo: where its screenshots went.
void sayWhereTheDemoScreensAre(std::ostream& out);

}  // namespace precinct
