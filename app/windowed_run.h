#pragma once
// The game in a window: real time drives the engine, the renderer draws each frame, vsync paces the
// loop, the desktop input feeds the controls and the sound device plays. F11 toggles full screen.
// Closing the window quits like the game's own Exit; saved progress is already on disk (the store
// writes through), so nothing is lost. Where no display can be opened the run says so in one line
// and plays on SDL's offscreen driver (the demo, unless a script or a screenshot is asked for);
// where not even that can draw, it says so and runs headless.
#include <istream>
#include <ostream>

#include "app/command_line.h"

namespace precinct {

// A phone build stops the game while the app is in the background; a desktop game keeps running
// behind other windows, as players expect.
#ifdef PRECINCT_PHONE_BUILD
inline constexpr bool kPauseWhenUnfocused = true;
#else
inline constexpr bool kPauseWhenUnfocused = false;
#endif

// Turns a steady clock's readings into the frame lengths the engine runs: the time since the
// previous frame, except that the first frame, and the first after a pause, run one nominal frame
// (the time spent paused is not game time).
class FrameClock {
public:
    static constexpr float kNominalFrame = 1.0f / 60.0f;

    // The length of the frame starting at `now` (seconds); never negative.
    float next(double now);
    // Forgets the previous frame: the next one is nominal.
    void pause() { running_ = false; }

private:
    double last_ = 0;
    bool running_ = false;
};

int runWindowed(const CommandLine& line, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace precinct
