#pragma once
// A service the engine drives at fixed points of every frame: input, physics, navigation, animation,
// audio, rendering. Systems run in the order they were added; the hooks are listed in frame order.
namespace precinct {

class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void frameBegin(Engine&) {}                   // read input
    virtual void physicsStep(Engine&, float /*step*/) {}  // simulate one step and deliver its callbacks
    virtual void afterRoutines(Engine&) {}                // navigation agents, then animation
    virtual void beforeAudio(Engine&) {}     // the frame's game work is done; the voices advance next
    virtual void present(Engine&) {}         // draw and mix
    virtual void sceneUnloading(Engine&) {}  // before the old scene's objects are freed
    virtual void sceneLoaded(Engine&) {}     // after the new scene has been built
};

}  // namespace precinct
