/*
 * Turns each real frame length into scaled and unscaled clocks and a whole number of physics
 * steps. beginFrame adds scaled time to the accumulator and takePhysicsSteps spends it, so the
 * frame must begin first. sceneLoaded empties the accumulator, so no time owed from before the
 * load is stepped afterwards.
 */
#include "platform/time.h"

#include <algorithm>

namespace precinct {

void Time::setTimeScale(float scale) {
    scale = std::clamp(scale, 0.0f, 100.0f);
    if (scale == timeScale_) return;
    timeScale_ = scale;
    if (onTimeScaleChanged_) onTimeScaleChanged_(scale);
}

void Time::setFixedStep(float seconds) {
    fixedStep_ = std::max(seconds, 0.0001f);
}

void Time::beginFrame(float unscaledDelta) {
    unscaledDelta = std::clamp(unscaledDelta, 0.0f, kMaxFrameTime);
    ++frameCount_;
    unscaledFrameTime_ = unscaledDelta;
    unscaledNow_ += unscaledDelta;
    // The smoothing runs on real time so that it recovers at once when the time scale returns.
    smoothUnscaled_ =
        smoothUnscaled_ <= 0 ? unscaledDelta : smoothUnscaled_ + (unscaledDelta - smoothUnscaled_) * 0.2f;
    frameTime_ = unscaledDelta * timeScale_;
    smoothFrameTime_ = smoothUnscaled_ * timeScale_;
    now_ += frameTime_;
    levelTime_ += frameTime_;
    accumulator_ += frameTime_;
}

int Time::takePhysicsSteps() {
    int steps = 0;
    while (accumulator_ >= fixedStep_ && steps < kMaxStepsPerFrame) {
        accumulator_ -= fixedStep_;
        ++steps;
    }
    // With 0.02 s steps, a 0.25 s frame on an empty accumulator runs 8 steps and drops the other
    // 0.09 s. A remainder shorter than one step stays for the next frame.
    if (steps == kMaxStepsPerFrame && accumulator_ >= fixedStep_) accumulator_ = 0;
    return steps;
}

void Time::sceneLoaded() {
    levelTime_ = 0;
    accumulator_ = 0;
    fixedStep_ = baseFixedStep_;
}

}  // namespace precinct
