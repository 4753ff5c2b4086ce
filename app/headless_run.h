#pragma once
// The game with no window and no sound device: the same engine and scenes, stepped at a fixed frame
// time as fast as they run, driven by a console script.
#include <istream>
#include <ostream>

#include "app/command_line.h"

namespace precinct {

// Frames the menu scene runs for when no script is given: one second at the default frame time.
inline constexpr int kIdleFrames = 60;

// Starts the engine (saved progress in the given folder, the given seed, events written to the events
// file), registers the game's scenes, loads scene 0 and runs the script (`in` for "-"). Returns the
// console's exit code, or kExitError when the script or the events file cannot be opened.
int runHeadless(const CommandLine& line, std::istream& in, std::ostream& out, std::ostream& err);

// The whole program for the given arguments: usage and exit 2 for bad ones, usage for --help, a note
// that the window is not built yet when --headless is missing, then the headless run.
int runProgram(int argc, const char* const argv[], std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace precinct
