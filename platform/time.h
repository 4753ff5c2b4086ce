#pragma once
// The game clocks. The engine advances them once per frame; game code reads them.
#include <cstdint>
#include <functional>

namespace precinct {

class Time {
public:
    // Scaled game time since the program started, in seconds. Stops while the time scale is 0.
    double now() const { return now_; }
    // Scaled length of this frame; 0 while the time scale is 0. Inside a physics step it is the step.
    float frameTime() const { return inPhysicsStep_ ? fixedStep_ : frameTime_; }
    // A smoothed frame time, also 0 while the time scale is 0, so "smoothed frame time > 0" gates hold.
    float smoothFrameTime() const { return smoothFrameTime_; }
    // Real seconds, unaffected by the time scale (menus, kits, the audio clock).
    double unscaledNow() const { return unscaledNow_; }
    float unscaledFrameTime() const { return unscaledFrameTime_; }
    // Scaled seconds since the current scene finished loading.
    double levelTime() const { return levelTime_; }
    std::uint64_t frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    // Clamped to [0, 100]; a change is recorded in the event log.
    void setTimeScale(float scale);

    // Length of one physics step in seconds. Bullet time shortens it; every scene load restores the base.
    float fixedStep() const { return fixedStep_; }
    void setFixedStep(float seconds);
    float baseFixedStep() const { return baseFixedStep_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }

    // Longest real frame the clocks accept; longer frames are cut to this (a debugger stop, a hitch).
    static constexpr float kMaxFrameTime = 0.25f;
    // Physics steps one frame may run to catch up; time beyond that is dropped, not carried over.
    static constexpr int kMaxStepsPerFrame = 8;

private:
    friend class Engine;
    void beginFrame(float unscaledDelta);
    int takePhysicsSteps();  // how many steps this frame runs, consuming the accumulator
    void sceneLoaded();

    double now_ = 0;
    float frameTime_ = 0;
    float smoothFrameTime_ = 0;
    float smoothUnscaled_ = 0;
    double unscaledNow_ = 0;
    float unscaledFrameTime_ = 0;
    double levelTime_ = 0;
    std::uint64_t frameCount_ = 0;
    float timeScale_ = 1;
    float fixedStep_ = 0.02f;
    float baseFixedStep_ = 0.02f;
    double accumulator_ = 0;
    bool inPhysicsStep_ = false;
    std::function<void(float)> onTimeScaleChanged_;
};

}  // namespace precinct
