/*
 * Owns the services and runs the loop that takes one frame through input, starts, physics, frame
 * calls, routines, animation, audio and drawing. A scene load asked for during a frame waits in
 * requestedScene_ until the game calls are done; performLoad then swaps the contents while the
 * Scene object itself stays. Time scale changes, store writes, volume changes, log lines and loads
 * all end up in one event log. The callbacks set in the constructor capture this, so the engine
 * must stay at one address.
 */
#include "platform/engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/log.h"
#include "platform/store/key_value_store.h"

namespace precinct {

namespace {

// Charges the time since the previous lap to one stage of the profile; does nothing without one.
class StageClock {
public:
    // The pointer is copied once per frame, so a setProfile call made mid-frame takes effect with
    // the next frame, and the old profile must live until this one ends.
    explicit StageClock(FrameProfile* profile) : profile_(profile) {
        if (profile_) last_ = std::chrono::steady_clock::now();
    }
    void lap(double FrameProfile::*stage) {
        if (!profile_) return;
        const auto now = std::chrono::steady_clock::now();
        profile_->*stage += std::chrono::duration<double>(now - last_).count();
        // Keeps the same instant that was just charged, so time spent between two laps falls to
        // the later stage and none is lost.
        last_ = now;
    }
    void endFrame() {
        if (profile_) ++profile_->frames;
    }

private:
    FrameProfile* profile_;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace

double FrameProfile::total() const {
    return input + starts + controls + physicsCalls + simulation + frameCalls + routines + systems +
           animation + afterFrame + destroys + audio + present;
}

Engine::Engine(EngineSettings settings)
    : store_(settings.dataFolder.empty() ? KeyValueStore::inMemory()
                                         : KeyValueStore::open(settings.dataFolder)),
      random_(settings.seed),
      scene_(std::make_unique<Scene>(*this)),
      seed_(settings.seed) {
    // A setting of zero or below becomes 0.0001 s, so the step stays positive.
    time_.baseFixedStep_ = time_.fixedStep_ = std::max(settings.fixedStep, 0.0001f);
    time_.onTimeScaleChanged_ = [this](float scale) {
        char value[32];
        std::snprintf(value, sizeof value, "%g", scale);
        events_.record("timescale", value);
    };
    store_->onWrite = [this](std::string_view key, int value) {
        events_.record("pref", key, std::to_string(value));
    };
    // Log lines become events too; they still reach the previous sink (stderr by default).
    previousLogSink_ = setLogSink([this](LogLevel level, std::string_view message) {
        events_.record("log", message);
        if (previousLogSink_) {
            previousLogSink_(level, message);
        } else {
            writeLogToStderr(level, message);
        }
    });
}

Engine::~Engine() {
    // Components go first because they may still call the services while shutting down. The
    // services are popped one by one since the vector's own clean-up promises no newest-first
    // order.
    scene_.reset();
    while (!owned_.empty()) owned_.pop_back();
    // The sink captures this, so it must be replaced before the members die. Doing it last lets
    // messages logged during the shutdown above still become events.
    setLogSink(std::move(previousLogSink_));
}

void Engine::setListenerVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    // Compared after clamping: at volume 1, a call with 1.5 becomes 1 and records nothing.
    if (volume == listenerVolume_) return;
    listenerVolume_ = volume;
    char value[32];
    std::snprintf(value, sizeof value, "%g", volume);
    events_.record("volume", value);
}

int Engine::registerScene(std::string name, SceneBuilder build) {
    scenes_.push_back({std::move(name), std::move(build)});
    return static_cast<int>(scenes_.size()) - 1;
}

int Engine::sceneIndex(std::string_view name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string_view Engine::sceneName(int index) const {
    // The view points into scenes_, so a later registerScene can leave it dangling; copy the name
    // to keep it.
    return index >= 0 && index < sceneCount()
               ? std::string_view(scenes_[static_cast<std::size_t>(index)].name)
               : std::string_view{};
}

bool Engine::loadScene(int index) {
    if (index < 0 || index >= sceneCount()) {
        logError("no scene with index " + std::to_string(index));
        return false;
    }
    // Inside a frame only the number is kept, so the last of several requests wins, and true means
    // accepted, not yet loaded.
    requestedScene_ = index;
    if (!inFrame_) {
        // Between frames there is no frame end to wait for: the next frame starts in the new scene.
        performLoad(index);
    }
    return true;
}

bool Engine::loadScene(std::string_view name) {
    const int index = sceneIndex(name);
    if (index < 0) {
        logError("no scene named " + std::string(name));
        return false;
    }
    return loadScene(index);
}

void Engine::loadSceneNow(int index) {
    if (index < 0 || index >= sceneCount()) {
        logError("no scene with index " + std::to_string(index));
        return;
    }
    performLoad(index);
}

void Engine::performLoad(int index) {
    // Cleared first, so a request made while the new scene is being built is not wiped. During an
    // in-frame load inFrame_ is still set, so such a request waits for the end of the next frame.
    requestedScene_ = -1;
    const SceneEntry& entry = scenes_[static_cast<std::size_t>(index)];
    events_.record("scene", entry.name, std::to_string(index));
    for (EngineSystem* s : systems_) s->sceneUnloading(*this);
    scene_->unloadForSceneLoad(entry.name, index);
    ++loadCount_;
    time_.sceneLoaded();
    // Comes after the count goes up and before the build, so the builder already draws from the
    // new sequence: the first load mixes 1 into the seed, the second 2.
    random_.reseed(Random::mix(seed_, loadCount_));
    scene_->beginBuild();
    if (entry.build) entry.build(*scene_);
    scene_->endBuild();
    for (EngineSystem* s : systems_) s->sceneLoaded(*this);
}

void Engine::addSystem(EngineSystem& system) {
    // A system added twice is kept once, so its hooks do not run twice in a frame.
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void Engine::removeSystem(EngineSystem& system) {
    std::erase(systems_, &system);
}

void Engine::frame(float realSeconds) {
    StageClock clock(profile_);
    inFrame_ = true;
    time_.beginFrame(realSeconds);
    controls_.beginFrame(time_.unscaledFrameTime());
    for (EngineSystem* s : systems_) s->frameBegin(*this);  // input
    clock.lap(&FrameProfile::input);

    scene_->runStarts();  // what was activated since the last frame starts before its first step
    clock.lap(&FrameProfile::starts);
    scene_->runReadControlsCalls();  // this frame's controls, before the steps that move by them
    clock.lap(&FrameProfile::controls);

    // With 3 steps, each of the two physics stages gets 3 laps that add up; with 0 neither is
    // charged and the frame calls still run.
    const int steps = time_.takePhysicsSteps();
    for (int i = 0; i < steps; ++i) {
        time_.inPhysicsStep_ = true;
        scene_->runPhysicsStepCalls();
        clock.lap(&FrameProfile::physicsCalls);
        for (EngineSystem* s : systems_) s->physicsStep(*this, time_.fixedStep());  // simulate, callbacks
        time_.inPhysicsStep_ = false;
        clock.lap(&FrameProfile::simulation);
    }

    scene_->runStarts();  // what the physics callbacks activated
    clock.lap(&FrameProfile::starts);
    scene_->runFrameCalls();
    clock.lap(&FrameProfile::frameCalls);
    routines_.resumeDue();
    clock.lap(&FrameProfile::routines);
    for (EngineSystem* s : systems_) s->afterRoutines(*this);  // navigation agents move their objects
    clock.lap(&FrameProfile::systems);
    animation_.afterRoutines(*this);
    clock.lap(&FrameProfile::animation);
    scene_->runAfterFrameCalls();
    clock.lap(&FrameProfile::afterFrame);

    scene_->runTimedDestroys(time_.now());
    scene_->freePending();
    if (requestedScene_ >= 0) performLoad(requestedScene_);
    inFrame_ = false;
    clock.lap(&FrameProfile::destroys);

    for (EngineSystem* s : systems_) s->beforeAudio(*this);  // sounds started late in the frame
    audio_.advance(time_.unscaledFrameTime(), time_.timeScale());
    clock.lap(&FrameProfile::audio);
    for (EngineSystem* s : systems_) s->present(*this);  // draw and mix
    clock.lap(&FrameProfile::present);
    clock.endFrame();
}

}  // namespace precinct
