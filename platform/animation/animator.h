#pragma once
// An animation state machine in layers: named states with clip timing, events, curves and pose
// clips, named parameters shared by every layer, and transitions between states on parameter
// conditions or at an exit time, taken at once or cross-faded over a duration.
//
// Evaluation runs once per frame after the routines (AnimationSystem), on scaled game time, so
// animation holds still while the time scale is 0 (parameter-driven transitions still happen).
// Each evaluation goes through the layers in the order added (the base layer first). On each it
// advances the current state, calls the events it passed, then advances a state fading out and
// calls its events too (the state being left keeps playing and firing until its fade ends), takes
// at most one transition (any-state transitions first, then the current state's, in the order
// added; the new state starts at time 0) and writes the curves of the state it ends in. When every
// layer is done it blends the pose and hands it to the pose writer.
//
// Cross-fades: a transition with a duration d (seconds of animator time: game time × `speed`)
// blends the state left into the state entered; t seconds after the transition the entered state
// has the weight t / d and the state left 1 − t / d, until t reaches d and the state left stops. A
// transition taken during a fade starts a new fade from the state being left; the older state
// fading out stops at once.
//
// The pose: channel by channel, starting from the rest pose, each layer in turn blends its own
// pose over the pose of the layers beneath with the layer's weight, on the channels of its mask
// only. A layer's own pose is its current state's clip, cross-faded from the state it is leaving;
// a channel that a state's clip does not key (or a state without a clip) takes the pose beneath.
//
// Every activation (object re-activated, or the animator re-enabled) returns every layer to its
// first state at time 0 with no fade, every layer weight and every parameter to its initial value.
// A disabled animator is not evaluated.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_condition.h"
#include "platform/animation/animator_state.h"
#include "platform/animation/pose_clip.h"
#include "platform/component.h"

namespace precinct {

class Animator : public Component {
public:
    float speed = 1;  // multiplies every state's playback; below 0 counts as 0

    Animator() = default;
    // Leaves the registry even when freed without onDisable (as a scene torn down with its engine is).
    ~Animator() override;

    // Receives the blended pose once per evaluation, one entry per channel.
    using PoseWriter = std::function<void(std::span<const ChannelPose>)>;

    // Building, normally inside the scene build. Layer 0, "Base Layer", with weight 1 and every
    // channel, exists from the start; a layer added later lies over the ones before it. Returns the
    // new layer's index, or -1 (logged) for a name already taken.
    int addLayer(std::string name, float weight = 1, ChannelMask mask = kAllChannels);
    // The first state added to a layer is that layer's starting state. State names are unique across
    // the layers: a second state or parameter with a name already taken is refused (logged), as is a
    // layer that does not exist. States and layers are not added from an event or curve callback of the
    // same animator.
    void addState(AnimatorState state, int layer = 0);
    // An event for a state added already, kept in order of normalizedTime (after any at the same
    // time). False (logged) for an unknown state.
    bool addEvent(std::string_view stateName, AnimationEvent event);
    void addTrigger(std::string name);
    void addBool(std::string name, bool initial = false);
    void addInteger(std::string name, int initial = 0);
    void addFloat(std::string name, float initial = 0);
    // A move from `from` to `to` once every condition holds and, with an exit time, once the
    // normalized time of `from` has reached it (unwrapped: 1 is the end of the first pass). It needs
    // a condition or an exit time. Taking it consumes the triggers it tests. A `fadeDuration` above 0
    // cross-fades over that many seconds (see the top of this file); 0 switches at once. Refused (false,
    // logged) for unknown states or parameters, for a mode that does not fit its parameter's type and
    // for states on different layers.
    bool addTransition(std::string_view from, std::string_view to,
                       std::initializer_list<AnimatorCondition> conditions,
                       std::optional<float> exitTime = std::nullopt, float fadeDuration = 0);
    // Tested from every state of `to`'s layer, before the current state's own; one leading to the
    // current state restarts it.
    bool addAnyStateTransition(std::string_view to, std::initializer_list<AnimatorCondition> conditions,
                               float fadeDuration = 0);
    // The pose: `channels` entries (at most kMaxPoseChannels) handed to `write` after every
    // evaluation. Sized here, so evaluations allocate nothing.
    void setPoseOutput(int channels, PoseWriter write);

    // Parameters. Names that are not declared, or declared with another type, are ignored and read
    // as false or 0. A trigger stays set until a transition consumes it or it is reset.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    // Jumps to a state at a normalized time, ending any fade on its layer (unknown names are logged
    // and ignored).
    void play(std::string_view stateName, float normalizedTime = 0);
    // Cross-fades from the current state of its layer into `stateName` over `duration` seconds.
    void crossFade(std::string_view stateName, float duration, float normalizedTime = 0);
    // Of the layer's current state, unwrapped: 2.3 after two and a bit passes of a loop; a finished
    // non-looping state keeps counting past 1. 0 without states.
    float normalizedTime(int layer = 0) const;
    std::string_view currentStateName(int layer = 0) const;
    // Whether the state is the current state of its layer.
    bool isInState(std::string_view stateName) const;
    // Whether the layer is cross-fading, and how far: the entered state's weight, 1 outside a fade.
    bool isInTransition(int layer = 0) const;
    float transitionProgress(int layer = 0) const;
    // The share of its layer's own pose the state has now (see the top of this file); 0 for a state
    // that is neither current nor fading out, or that does not exist.
    float stateWeight(std::string_view stateName) const;

    // Layers. Weights are clamped to 0..1; unknown layers are ignored and read as -1 or 0.
    int layerCount() const { return static_cast<int>(layers_.size()); }
    int layerIndex(std::string_view name) const;
    void setLayerWeight(int layer, float weight);
    float layerWeight(int layer) const;
    // The pose of the last evaluation: rest poses before the first; empty without a pose output.
    std::span<const ChannelPose> pose() const { return pose_; }

    // One evaluation over `dt` seconds of game time (see the top of this file).
    void evaluate(float dt);

    void onEnable() override;
    void onDisable() override;

private:
    struct Parameter {
        std::string name;
        AnimatorParameterType type;
        float initial;
        float value;  // bools and triggers 0 or 1; integers exact up to 2^24
    };
    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int from;  // -1: any state of `to`'s layer
        int to;
        std::vector<Condition> conditions;
        std::optional<float> exitTime;
        float fadeDuration;
    };
    struct Layer {
        std::string name;
        float initialWeight = 1;
        float weight = 1;
        ChannelMask mask = kAllChannels;
        int first = -1;  // its starting state
        int current = -1;
        double time = 0;
        bool fresh = true;  // nothing played yet in the current state: an event at its start is due
        int leaving = -1;   // the state fading out, or -1
        double leavingTime = 0;
        float fadeElapsed = 0;
        float fadeDuration = 0;
    };

    int stateIndex(std::string_view name) const;
    int parameterIndex(std::string_view name) const;
    Parameter* parameter(std::string_view name, AnimatorParameterType type);
    const Parameter* parameter(std::string_view name, AnimatorParameterType type) const;
    void addParameter(std::string name, AnimatorParameterType type, float initial);
    bool addTransition(int from, std::string_view to, std::initializer_list<AnimatorCondition> conditions,
                       std::optional<float> exitTime, float fadeDuration);
    bool passes(const Transition& t, const Layer& layer) const;
    const Transition* dueTransition(int layer) const;
    void enter(int layer, int state, double normalizedTime, float fadeDuration);
    static float fadeWeight(const Layer& layer);
    // Plays one layer's part of an evaluation; false when an event changed a state or switched the
    // animator off: the evaluation stops.
    bool evaluateLayer(int layer, double seconds);
    bool callEvents(int state, double from, double to, bool includeFrom);
    void writeCurves(int state, double normalizedTime);
    void blendPose();
    void reset();

    std::vector<AnimatorState> states_;
    std::vector<int> stateLayers_;  // the layer of each state
    std::vector<Parameter> parameters_;
    std::vector<Transition> transitions_;
    std::vector<Layer> layers_{Layer{.name = "Base Layer"}};
    std::uint32_t entries_ = 0;  // counts state entries, so an event can tell it changed a state
    PoseWriter writePose_;
    std::vector<ChannelPose> pose_;            // the blended pose
    std::vector<ChannelPose> entered_, left_;  // one layer's states' poses while blending
};

}  // namespace precinct
