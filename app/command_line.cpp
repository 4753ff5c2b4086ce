/*
 * Reads argv in one left-to-right pass into a CommandLine, and holds the usage text shown beside a
 * bad one. The result's error string doubles as the loop's stop flag, so the first problem ends
 * the scan and the other fields may then be half filled; callers look at it before anything else.
 * Paths are only stored here, and opening them is left to the code that runs the game.
 */
#include "app/command_line.h"

#include <charconv>

namespace precinct {
namespace {

constexpr std::string_view kUsage =
    "usage: precinct [--headless] [--data DIR] [--seed N] [--script FILE|- | --demo] [--screenshot FILE]\n"
    "                [--events FILE]\n"
    "       precinct --help\n"
    "\n"
    "  (no --headless)  play in a window (1280 x 720, F11 for full screen); where there is no display,\n"
    "                   say so and play the demo on SDL's offscreen video driver\n"
    "  --headless       run with no window and no sound device, at a fixed frame time, as fast as it can\n"
    "  --data DIR       folder of the saved progress (default $XDG_DATA_HOME/precinct or\n"
    "                   ~/.local/share/precinct)\n"
    "  --seed N         random seed, a whole number from 0 (default 1)\n"
    "  --script FILE    run the console commands in FILE; - reads them from standard input\n"
    "  --demo           play the demo script (menu, shop, mission list, a district), writing a\n"
    "                   screenshot of each screen to out/screens/\n"
    "  --screenshot FILE  write the next frame drawn (after the script, if any) to FILE as a PNG and exit\n"
    "  --events FILE    write every event the game records to FILE, one JSON object per line\n"
    "  --help           print this and exit\n"
    "\n"
    "Headless without --script the menu scene runs for one second. Exit status: 0 every check passed,\n"
    "1 a check failed, 2 bad arguments, a script that cannot run or a screenshot that cannot be written.\n"
    "Commands: docs/console.md.\n";

// from_chars takes no leading space or plus sign and, for an unsigned type, no minus. It stops at
// the first non-digit, so "12x" leaves last short of end and is refused; 18446744073709551616, one
// past the largest value, sets ec.
std::optional<std::uint64_t> readSeed(std::string_view text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [last, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || last != end || text.empty()) return std::nullopt;
    return value;
}

std::string_view valueNeeded(std::string_view option) {
    return option == "--data" ? "a folder" : option == "--seed" ? "a number" : "a file name";
}

// An option missing from this list never reaches the value handling in parseCommandLine: it is
// reported as unknown.
bool takesValue(std::string_view option) {
    return option == "--data" || option == "--seed" || option == "--script" || option == "--events" ||
           option == "--screenshot";
}

}  // namespace

std::string_view usageText() {
    return kUsage;
}

CommandLine parseCommandLine(int argc, const char* const argv[]) {
    CommandLine line;
    bool seedGiven = false;
    for (int i = 1; i < argc && line.error.empty(); ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // The scan goes on after --help, so a bad argument later in the line still sets the
            // error.
            line.help = true;
            continue;
        }
        if (arg == "--headless") {
            if (line.headless) line.error = "--headless given twice";
            line.headless = true;
            continue;
        }
        if (arg == "--demo") {
            if (line.demo) line.error = "--demo given twice";
            line.demo = true;
            continue;
        }
        if (!takesValue(arg)) {
            // A lone "-" is not an option: "-x" gives "unknown option -x", while "-" and "x" give
            // "unexpected argument".
            line.error = arg.starts_with("-") && arg != "-" ? "unknown option " + std::string(arg)
                                                            : "unexpected argument " + std::string(arg);
            continue;
        }
        // An empty value counts as a missing one. A value may start with a dash, which is what
        // lets --script take "-".
        if (i + 1 == argc || std::string_view(argv[i + 1]).empty()) {
            line.error = std::string(arg) + " needs " + std::string(valueNeeded(arg));
            continue;
        }
        const std::string_view value = argv[++i];
        // The seed needs its own flag because its default of 1 looks the same as a given 1; the
        // optionals show by themselves whether they were set. The last arm stands for --events.
        const bool given = arg == "--data"         ? line.dataFolder.has_value()
                           : arg == "--seed"       ? seedGiven
                           : arg == "--script"     ? line.script.has_value()
                           : arg == "--screenshot" ? line.screenshot.has_value()
                                                   : line.eventsFile.has_value();
        if (given) {
            line.error = std::string(arg) + " given twice";
        } else if (arg == "--data") {
            line.dataFolder = std::filesystem::path(value);
        } else if (arg == "--script") {
            line.script = std::string(value);
        } else if (arg == "--events") {
            line.eventsFile = std::filesystem::path(value);
        } else if (arg == "--screenshot") {
            line.screenshot = std::filesystem::path(value);
        } else if (const auto seed = readSeed(value)) {
            line.seed = *seed;
            seedGiven = true;
        } else {
            line.error = "--seed needs a whole number from 0, got " + std::string(value);
        }
    }
    // Checked after the loop so that the order of the two options does not matter, and only when
    // no earlier error would be overwritten.
    if (line.error.empty() && line.demo && line.script)
        line.error = "--demo plays its own script: give --demo or --script, not both";
    return line;
}

}  // namespace precinct
