#pragma once
// The engine: one game loop on one thread. `frame` runs one frame in the order listed in
// docs/architecture.md; everything else here is the services components reach through it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/random.h"
#include "platform/ads/ad_mediation.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_engine.h"
#include "platform/engine_system.h"
#include "platform/event_log.h"
#include "platform/input/touch_controls.h"
#include "platform/log.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/time.h"

namespace precinct {

class KeyValueStore;

struct EngineSettings {
    std::uint64_t seed = 1;            // with the scene-load number, seeds each scene's random values
    std::filesystem::path dataFolder;  // where saved progress lives; empty keeps it in memory
    float fixedStep = 0.02f;           // base physics step, restored at every scene load
};

// Where one frame's time goes, stage by stage, in seconds of steady_clock. Engine::frame adds to the
// fields while a profile is set, so a caller can sum many frames and divide by `frames`. The stages
// cover the frame back to back: their sum is the whole frame but for the few clock reads.
struct FrameProfile {
    double input = 0;          // the frame's clocks and controls, the systems' frameBegin hooks
    double starts = 0;         // both start passes
    double controls = 0;       // the components' readControls calls
    double physicsCalls = 0;   // the components' physics-step calls, all steps
    double simulation = 0;     // the systems' physicsStep hooks: simulation and its callbacks, all steps
    double frameCalls = 0;     // the components' frame calls
    double routines = 0;       // resuming the due routines
    double systems = 0;        // the systems' afterRoutines hooks (the navigation crowd)
    double animation = 0;      // the animators
    double afterFrame = 0;     // the components' after-frame calls
    double destroys = 0;       // timed destroys, frees, and a scene load asked for in the frame
    double audio = 0;          // the systems' beforeAudio hooks and the voices' advance
    double present = 0;        // the systems' present hooks: draw and mix
    std::uint64_t frames = 0;  // frames measured into it

    double total() const;
};

// Builds a scene's objects. Runs inside an open build, so components see their fields before onCreate.
using SceneBuilder = std::function<void(Scene&)>;

class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Scene& scene() { return *scene_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    RoutineScheduler& routines() { return routines_; }
    EventLog& events() { return events_; }
    KeyValueStore& store() { return *store_; }
    // The current scene's random values; reseeded from the run seed at every scene load.
    Random& random() { return random_; }
    WebLinks& links() { return links_; }
    AppControl& app() { return app_; }
    AdRequests& ads() { return ads_; }
    AdMediation& adMediation() { return adMediation_; }
    // The named input controls the game reads (fed by whatever input source is attached).
    TouchControls& controls() { return controls_; }
    AudioEngine& audio() { return audio_; }

    // Master volume of everything heard, 0..1; survives scene loads; changes are recorded.
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);

    // Scenes are numbered in the order they are registered (the menu first, then the play scene).
    int registerScene(std::string name, SceneBuilder build);
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    int sceneIndex(std::string_view name) const;  // -1 when unknown
    std::string_view sceneName(int index) const;
    // Asks for a load at the end of the current frame (at once when called between frames is not
    // wanted: use loadSceneNow). The handler that asks finishes first. False for an unknown scene.
    bool loadScene(int index);
    bool loadScene(std::string_view name);
    // Loads immediately; only between frames (start-up, tests).
    void loadSceneNow(int index);
    bool sceneLoadPending() const { return requestedScene_ >= 0; }
    std::uint64_t sceneLoadCount() const { return loadCount_; }

    void addSystem(EngineSystem& system);
    void removeSystem(EngineSystem& system);
    // Keeps a service (physics, navigation, ...) for the engine's life. Owned services are destroyed
    // after the scene's objects are freed, newest first, so components can still reach them while
    // they shut down. A service adds itself with addSystem if it has frame hooks.
    template <class T>
    T& adopt(std::unique_ptr<T> service) {
        T& ref = *service;
        owned_.push_back(std::unique_ptr<Service>(new Owned<T>(std::move(service))));
        return ref;
    }

    // Runs one frame of `realSeconds` of real time (cut to Time::kMaxFrameTime).
    void frame(float realSeconds);
    bool inFrame() const { return inFrame_; }
    // Frames add their stage times to `profile` until it is set back to null (the default, which
    // measures nothing). The profile must outlive its use.
    void setProfile(FrameProfile* profile) { profile_ = profile; }

private:
    struct Service {
        virtual ~Service() = default;
    };
    template <class T>
    struct Owned : Service {
        explicit Owned(std::unique_ptr<T> p) : held(std::move(p)) {}
        std::unique_ptr<T> held;
    };
    struct SceneEntry {
        std::string name;
        SceneBuilder build;
    };
    void performLoad(int index);

    Time time_;
    EventLog events_{time_};
    RoutineScheduler routines_{time_};
    std::unique_ptr<KeyValueStore> store_;
    Random random_;
    WebLinks links_{events_};
    AppControl app_{events_};
    AdRequests ads_{events_};
    AdMediation adMediation_{ads_};
    TouchControls controls_;
    AudioEngine audio_{events_};
    AnimationSystem animation_;
    std::vector<SceneEntry> scenes_;
    std::vector<EngineSystem*> systems_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<Service>> owned_;
    std::uint64_t seed_;
    std::uint64_t loadCount_ = 0;
    float listenerVolume_ = 1;
    int requestedScene_ = -1;
    bool inFrame_ = false;
    FrameProfile* profile_ = nullptr;
    LogSink previousLogSink_;
};

}  // namespace precinct
