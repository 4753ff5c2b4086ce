#pragma once
// The precinct command line:
//   precinct [--headless] [--data DIR] [--seed N] [--script FILE|- | --demo] [--screenshot FILE]
//            [--events FILE] [--help]
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace precinct {

struct CommandLine {
    bool help = false;
    bool headless = false;
    std::optional<std::filesystem::path> dataFolder;  // none: KeyValueStore::defaultFolder()
    std::uint64_t seed = 1;
    std::optional<std::string> script;                // "-" reads standard input
    bool demo = false;                                // play the demo script (never with `script`)
    std::optional<std::filesystem::path> screenshot;  // the frame after start-up (and the script) goes here
    std::optional<std::filesystem::path> eventsFile;
    std::string error;  // why the arguments are bad; empty when they are fine
};

// argv[0] is the program and is skipped. Each option may be given once.
CommandLine parseCommandLine(int argc, const char* const argv[]);

std::string_view usageText();

}  // namespace precinct
