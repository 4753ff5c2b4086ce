#pragma once
// Evaluates the animators of an engine once per frame, after the routines and the navigation
// agents. The engine owns one and runs it after every added system's afterRoutines hook.
//
// Animators enrol themselves while active and enabled, so a frame touches only those and allocates
// nothing once the registry has grown to the scene's count. The registry is process-wide, like the
// handle table, and each system evaluates only the animators of the engine it runs for; an
// animator enabled during the pass waits for the next frame.
#include <cstddef>

#include "platform/engine_system.h"

namespace precinct {

class Animator;

class AnimationSystem : public EngineSystem {
public:
    void afterRoutines(Engine& engine) override;

    // Animators enrolled across every engine of the process.
    static std::size_t enrolledCount();

private:
    friend class Animator;
    static void enroll(Animator& animator);
    static void withdraw(Animator& animator);
};

}  // namespace precinct
