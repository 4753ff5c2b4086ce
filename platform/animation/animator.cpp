/*
 * Builds and runs a layered state machine whose states, parameters and layers refer to one another
 * by index. These lists are only appended to, so a stored index stays good. Building follows
 * dependence: a layer before its states, states and parameters before the events and transitions
 * that name them. evaluate() takes the layers in turn through evaluateLayer, which may call
 * events, and reaches blendPose and the pose writer only if no event cut the run short. Play
 * calls, transitions and resets all switch states through enter(), whose entry counter tells
 * callEvents that a callback has changed a state.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/animation/animation_system.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace precinct {
namespace {

// Settles when a transition is built which tests a parameter can take, so passes() compares values
// without looking at types. Equality is for integers only: they are held as whole floats and
// compare exactly, where a computed float could miss its threshold by a rounding error.
bool fits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    switch (mode) {
        case M::If:
            return type == T::Trigger || type == T::Bool;
        case M::IfNot:
            return type == T::Bool;
        case M::Greater:
        case M::Less:
            return type == T::Integer || type == T::Float;
        case M::Equals:
        case M::NotEqual:
            return type == T::Integer;
    }
    return false;
}

}  // namespace

int Animator::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::parameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// A wrong type gives nullptr just as an unknown name does, so the typed setters and getters ignore
// both with one check. The pointer leads into parameters_ and holds only until another parameter
// is added.
Animator::Parameter* Animator::parameter(std::string_view name, AnimatorParameterType type) {
    const int i = parameterIndex(name);
    if (i < 0) return nullptr;
    Parameter& p = parameters_[static_cast<std::size_t>(i)];
    return p.type == type ? &p : nullptr;
}

const Animator::Parameter* Animator::parameter(std::string_view name, AnimatorParameterType type) const {
    // The lookup itself writes nothing, so casting const away only lets both overloads share it.
    return const_cast<Animator*>(this)->parameter(name, type);
}

int Animator::addLayer(std::string name, float weight, ChannelMask mask) {
    if (layerIndex(name) >= 0) {
        logError("animator on " + object().name + ": a second layer named " + name);
        return -1;
    }
    weight = std::clamp(weight, 0.0f, 1.0f);
    // The weight is kept twice: setLayerWeight changes one copy and reset() restores it from the
    // other. The layer has no current state yet, so evaluation and blending pass over it until
    // addState gives it one.
    layers_.push_back({.name = std::move(name), .initialWeight = weight, .weight = weight, .mask = mask});
    return static_cast<int>(layers_.size()) - 1;
}

int Animator::layerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::setLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < layerCount())
        layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::layerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[static_cast<std::size_t>(layer)].weight : 0.0f;
}

void Animator::addState(AnimatorState state, int layer) {
    if (layer < 0 || layer >= layerCount()) {
        logError("animator on " + object().name + ": no layer " + std::to_string(layer) + " for state " +
                 state.name);
        return;
    }
    // Names are unique across layers because play, crossFade and isInState find the layer from the
    // state name alone.
    if (stateIndex(state.name) >= 0) {
        logError("animator on " + object().name + ": a second state named " + state.name);
        return;
    }
    // evaluateLayer divides by the length, so it is raised to the minimum before the state is
    // stored.
    state.length = std::max(state.length, AnimatorState::kMinLength);
    states_.push_back(std::move(state));
    // Runs parallel to states_: entry i is the layer of state i, so the two must grow together.
    stateLayers_.push_back(layer);
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    // The first state is entered at once, so the layer has a current state even before the
    // animator is enabled.
    if (l.first < 0) {
        l.first = static_cast<int>(states_.size()) - 1;
        enter(layer, l.first, 0, 0);
    }
}

bool Animator::addEvent(std::string_view stateName, AnimationEvent event) {
    const int i = stateIndex(stateName);
    if (i < 0) {
        logError("animator on " + object().name + ": no state named " + std::string(stateName) +
                 " for event " + event.name);
        return false;
    }
    auto& events = states_[static_cast<std::size_t>(i)].events;
    // The search relies on the list being in time order already, including any events the state
    // brought with it. With events at 0.2 and 0.5, a new one at 0.5 goes in third, after its
    // equal.
    const auto at = std::upper_bound(events.begin(), events.end(), event.normalizedTime,
                                     [](float t, const AnimationEvent& e) { return t < e.normalizedTime; });
    events.insert(at, std::move(event));
    return true;
}

void Animator::setPoseOutput(int channels, PoseWriter write) {
    // A count of 0 or less leaves the buffers empty: blendPose then returns at once and the writer
    // receives an empty span.
    const auto n = static_cast<std::size_t>(std::clamp(channels, 0, kMaxPoseChannels));
    pose_.assign(n, ChannelPose{});
    entered_.assign(n, ChannelPose{});
    left_.assign(n, ChannelPose{});
    writePose_ = std::move(write);
}

void Animator::addParameter(std::string name, AnimatorParameterType type, float initial) {
    if (parameterIndex(name) >= 0) {
        logError("animator on " + object().name + ": a second parameter named " + name);
        return;
    }
    // Each type is stored as a float. The value is given twice, once as the initial that reset()
    // returns to and once as the current value.
    parameters_.push_back({std::move(name), type, initial, initial});
}

void Animator::addTrigger(std::string name) {
    addParameter(std::move(name), AnimatorParameterType::Trigger, 0);
}
void Animator::addBool(std::string name, bool initial) {
    addParameter(std::move(name), AnimatorParameterType::Bool, initial ? 1.0f : 0.0f);
}
void Animator::addInteger(std::string name, int initial) {
    addParameter(std::move(name), AnimatorParameterType::Integer, static_cast<float>(initial));
}
void Animator::addFloat(std::string name, float initial) {
    addParameter(std::move(name), AnimatorParameterType::Float, initial);
}

bool Animator::addTransition(std::string_view from, std::string_view to,
                             std::initializer_list<AnimatorCondition> conditions,
                             std::optional<float> exitTime, float fadeDuration) {
    const int fromIndex = stateIndex(from);
    // An unknown name must stop here: passed on as -1, it would mean a transition from any state.
    if (fromIndex < 0) {
        logError("animator on " + object().name + ": no state named " + std::string(from));
        return false;
    }
    return addTransition(fromIndex, to, conditions, exitTime, fadeDuration);
}

bool Animator::addAnyStateTransition(std::string_view to, std::initializer_list<AnimatorCondition> conditions,
                                     float fadeDuration) {
    return addTransition(-1, to, conditions, std::nullopt, fadeDuration);
}

bool Animator::addTransition(int from, std::string_view to,
                             std::initializer_list<AnimatorCondition> conditions,
                             std::optional<float> exitTime, float fadeDuration) {
    const std::string where = "animator on " + object().name + ": ";
    const int toIndex = stateIndex(to);
    if (toIndex < 0) {
        logError(where + "no state named " + std::string(to));
        return false;
    }
    // Taking the transition makes the target current on the layer being evaluated, so a target
    // from another layer would be current where isInState and stateWeight do not look for it.
    if (from >= 0 &&
        stateLayers_[static_cast<std::size_t>(from)] != stateLayers_[static_cast<std::size_t>(toIndex)]) {
        logError(where + "a transition to " + std::string(to) + " from a state on another layer");
        return false;
    }
    // With neither, passes() would hold on every evaluation.
    if (conditions.size() == 0 && !exitTime) {
        logError(where + "a transition to " + std::string(to) + " needs a condition or an exit time");
        return false;
    }
    // The transition is built aside and stored only after every condition is accepted, so a
    // refusal leaves nothing behind. An infinite fade becomes 0, since its weight would stay at 0
    // and it would never end.
    Transition t{
        from, toIndex, {}, exitTime, std::isfinite(fadeDuration) ? std::max(fadeDuration, 0.0f) : 0.0f};
    for (const AnimatorCondition& c : conditions) {
        const int p = parameterIndex(c.parameter);
        if (p < 0 || !fits(c.mode, parameters_[static_cast<std::size_t>(p)].type)) {
            logError(where + "no parameter named " + std::string(c.parameter) +
                     " that this condition can test");
            return false;
        }
        // An integer parameter holds whole numbers, so Equals against 2.6 could never pass;
        // rounded to 3 it can. The rounding applies to the other modes too: Greater with 2.6 then
        // needs 4.
        const bool integer = parameters_[static_cast<std::size_t>(p)].type == AnimatorParameterType::Integer;
        t.conditions.push_back({p, c.mode, integer ? std::round(c.threshold) : c.threshold});
    }
    transitions_.push_back(std::move(t));
    return true;
}

void Animator::setTrigger(std::string_view name) {
    if (Parameter* p = parameter(name, AnimatorParameterType::Trigger)) p->value = 1;
}
void Animator::resetTrigger(std::string_view name) {
    if (Parameter* p = parameter(name, AnimatorParameterType::Trigger)) p->value = 0;
}
void Animator::setBool(std::string_view name, bool value) {
    if (Parameter* p = parameter(name, AnimatorParameterType::Bool)) p->value = value ? 1.0f : 0.0f;
}
bool Animator::getBool(std::string_view name) const {
    const Parameter* p = parameter(name, AnimatorParameterType::Bool);
    return p && p->value != 0;
}
void Animator::setInteger(std::string_view name, int value) {
    if (Parameter* p = parameter(name, AnimatorParameterType::Integer)) p->value = static_cast<float>(value);
}
int Animator::getInteger(std::string_view name) const {
    const Parameter* p = parameter(name, AnimatorParameterType::Integer);
    return p ? static_cast<int>(p->value) : 0;
}
void Animator::setFloat(std::string_view name, float value) {
    if (Parameter* p = parameter(name, AnimatorParameterType::Float)) p->value = value;
}
float Animator::getFloat(std::string_view name) const {
    const Parameter* p = parameter(name, AnimatorParameterType::Float);
    return p ? p->value : 0.0f;
}
bool Animator::hasParameter(std::string_view name) const {
    return parameterIndex(name) >= 0;
}

void Animator::play(std::string_view stateName, float normalizedTime) {
    crossFade(stateName, 0, normalizedTime);
}

void Animator::crossFade(std::string_view stateName, float duration, float normalizedTime) {
    const int i = stateIndex(stateName);
    if (i < 0) {
        logWarning("animator on " + object().name + ": no state named " + std::string(stateName));
        return;
    }
    const float fade = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
    enter(stateLayers_[static_cast<std::size_t>(i)], i, std::max(normalizedTime, 0.0f), fade);
}

float Animator::normalizedTime(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0;
    // Layers keep time in double, so a long-running loop still registers small frame steps; only
    // this reading is narrowed.
    return static_cast<float>(layers_[static_cast<std::size_t>(layer)].time);
}

std::string_view Animator::currentStateName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const int current = layers_[static_cast<std::size_t>(layer)].current;
    // The view points into states_, and adding a state can move the name it refers to.
    return current >= 0 ? std::string_view(states_[static_cast<std::size_t>(current)].name)
                        : std::string_view{};
}

// The entered state counts from the moment of the switch, when its weight in a fade is still 0;
// the state fading out does not count, however much of it still shows.
bool Animator::isInState(std::string_view stateName) const {
    const int i = stateIndex(stateName);
    return i >= 0 &&
           layers_[static_cast<std::size_t>(stateLayers_[static_cast<std::size_t>(i)])].current == i;
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)].leaving >= 0;
}

float Animator::transitionProgress(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 1;
    return fadeWeight(layers_[static_cast<std::size_t>(layer)]);
}

float Animator::stateWeight(std::string_view stateName) const {
    const int i = stateIndex(stateName);
    if (i < 0) return 0;
    const Layer& l = layers_[static_cast<std::size_t>(stateLayers_[static_cast<std::size_t>(i)])];
    const float w = fadeWeight(l);
    // Both tests can hold at once: a state cross-faded into itself is current and leaving, and its
    // shares w and 1 - w add up to 1.
    float weight = 0;
    if (l.current == i) weight += w;
    if (l.leaving == i) weight += 1 - w;
    return weight;
}

// The division is sound because enter() sets a leaving state only together with a duration above
// 0.
float Animator::fadeWeight(const Layer& layer) {
    if (layer.leaving < 0) return 1;
    return std::clamp(layer.fadeElapsed / layer.fadeDuration, 0.0f, 1.0f);
}

void Animator::enter(int layer, int state, double normalizedTime, float fadeDuration) {
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    if (fadeDuration > 0 && l.current >= 0) {
        // The old state's index and time must be copied before they are overwritten below. If B
        // has reached weight 0.5 in a fade from A when C is entered, A drops out and B starts the
        // new fade at weight 1.
        l.leaving = l.current;
        l.leavingTime = l.time;
        l.fadeElapsed = 0;
        l.fadeDuration = fadeDuration;
    } else {
        l.leaving = -1;
    }
    l.current = state;
    l.time = normalizedTime;
    l.fresh = true;
    // Counts re-entry into the same state as well, so a restart from an event is noticed even
    // though the state index is unchanged.
    ++entries_;
}

bool Animator::passes(const Transition& t, const Layer& layer) const {
    // Layer time is not wrapped, so an exit time of 2 on a looping state waits for two full
    // passes.
    if (t.exitTime && layer.time < *t.exitTime) return false;
    for (const Condition& c : t.conditions) {
        const float v = parameters_[static_cast<std::size_t>(c.parameter)].value;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v != 0;
                break;
            case AnimatorConditionMode::IfNot:
                ok = v == 0;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Transitions of all layers share one list. An any-state transition is matched by the layer of its
// target; the others need no layer test, since a state index belongs to one layer. An any-state
// transition wins even over an earlier-added one from the current state.
const Animator::Transition* Animator::dueTransition(int layer) const {
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    for (const Transition& t : transitions_)
        if (t.from < 0 && stateLayers_[static_cast<std::size_t>(t.to)] == layer && passes(t, l)) return &t;
    for (const Transition& t : transitions_)
        if (t.from == l.current && passes(t, l)) return &t;
    return nullptr;
}

bool Animator::callEvents(int stateIndex, double from, double to, bool includeFrom) {
    const std::uint32_t entry = entries_;
    const auto state = static_cast<std::size_t>(stateIndex);
    // A looping state meets each event once per pass; a pass is one unit of normalized time.
    const bool loop = states_[state].loop;
    const double firstPass = loop ? std::floor(from) : 0;
    const double lastPass = loop ? std::floor(to) : 0;
    for (double pass = firstPass; pass <= lastPass; ++pass) {
        for (std::size_t i = 0; i < states_[state].events.size(); ++i) {
            const AnimationEvent& e = states_[state].events[i];
            const double at = pass + e.normalizedTime;
            // The start itself counts only for a state not yet played: otherwise the previous
            // step, which ended there, has already called that event.
            const bool passed = (at > from || (includeFrom && at == from)) && at <= to;
            if (!passed || !e.call) continue;
            e.call();
            // After a state change on any layer, or a disable, the remaining events belong to a
            // situation that no longer holds. Disabling and re-enabling within the callback is
            // caught too, because reset() enters states again.
            if (entries_ != entry || !isActiveAndEnabled()) return false;
        }
    }
    return true;
}

namespace {

// Seconds into the clip at a normalized time: a loop wraps, anything else stops at its end.
float clipTime(const AnimatorState& s, double normalizedTime) {
    // At 2.3 with a length of 2 seconds, a loop is at 0.6 and any other state at 2. A loop at
    // exactly 1 is back at 0.
    const double pass = s.loop ? normalizedTime - std::floor(normalizedTime) : std::min(normalizedTime, 1.0);
    return static_cast<float>(pass * s.length);
}

}  // namespace

// Curves are written at full value, regardless of layer weight or fade, so when two layers drive
// the same field the later layer's value stands.
void Animator::writeCurves(int state, double normalizedTime) {
    const AnimatorState& s = states_[static_cast<std::size_t>(state)];
    if (s.floatCurves.empty() && s.vec3Curves.empty()) return;
    const float at = clipTime(s, normalizedTime);
    for (const FloatCurve& c : s.floatCurves)
        if (c.write) c.write(sampleKeys(c.keys, at));
    for (const Vec3Curve& c : s.vec3Curves)
        if (c.write) c.write(sampleKeys(c.keys, at));
}

bool Animator::evaluateLayer(int layer, double seconds) {
    const auto li = static_cast<std::size_t>(layer);
    if (layers_[li].current < 0) return true;
    {
        Layer& l = layers_[li];
        const AnimatorState& s = states_[static_cast<std::size_t>(l.current)];
        const double delta = seconds * std::max(s.speed, 0.0f) / s.length;
        // With no progress `fresh` stays set, so an event at the state's start waits until time
        // moves.
        if (delta > 0) {
            const double from = l.time;
            const bool includeFrom = l.fresh;
            // Time is stored before the events are called; stored afterwards, it would overwrite
            // the start time set by a callback that calls play().
            l.time += delta;
            l.fresh = false;
            if (!callEvents(l.current, from, l.time, includeFrom)) return false;
        }
    }
    if (layers_[li].leaving >= 0 && seconds > 0) {
        Layer& l = layers_[li];
        const AnimatorState& s = states_[static_cast<std::size_t>(l.leaving)];
        const double from = l.leavingTime;
        l.leavingTime += seconds * std::max(s.speed, 0.0f) / s.length;
        if (l.leavingTime > from && !callEvents(l.leaving, from, l.leavingTime, false)) return false;
        Layer& after = layers_[li];
        // The fade runs on animator seconds, not on either state's speed, so a state with speed 0
        // still fades. With a duration of 0.5 and steps of 0.25, the entered state weighs 0 on the
        // transition frame and 0.5 on the next, and the fade ends on the one after.
        after.fadeElapsed += static_cast<float>(seconds);
        if (after.fadeElapsed >= after.fadeDuration) after.leaving = -1;
    }
    if (const Transition* t = dueTransition(layer)) {
        // Only the triggers of the transition taken are cleared. Parameters are shared, so a later
        // layer testing the same trigger no longer sees it in this evaluation.
        for (const Condition& c : t->conditions) {
            Parameter& p = parameters_[static_cast<std::size_t>(c.parameter)];
            if (p.type == AnimatorParameterType::Trigger) p.value = 0;
        }
        enter(layer, t->to, 0, t->fadeDuration);
    }
    // The layer is read again after the possible transition, so a state just entered writes its
    // values at time 0 in the same frame.
    writeCurves(layers_[li].current, layers_[li].time);
    return true;
}

void Animator::blendPose() {
    if (pose_.empty()) return;
    std::fill(pose_.begin(), pose_.end(), ChannelPose{});
    for (const Layer& l : layers_) {
        // A layer at weight 0 adds nothing to the pose, but evaluateLayer has still run its
        // events, transitions and curves.
        if (l.current < 0 || l.weight <= 0) continue;
        const AnimatorState& current = states_[static_cast<std::size_t>(l.current)];
        const AnimatorState* leaving =
            l.leaving >= 0 ? &states_[static_cast<std::size_t>(l.leaving)] : nullptr;
        if (!current.pose && !(leaving && leaving->pose)) continue;
        // Sampling starts from a copy of the pose beneath, so channels the clip does not key keep
        // that pose rather than the rest pose.
        std::copy(pose_.begin(), pose_.end(), entered_.begin());
        if (current.pose) current.pose->sample(clipTime(current, l.time), entered_);
        const float w = fadeWeight(l);
        if (leaving) {
            std::copy(pose_.begin(), pose_.end(), left_.begin());
            if (leaving->pose) leaving->pose->sample(clipTime(*leaving, l.leavingTime), left_);
            for (std::size_t c = 0; c < pose_.size(); ++c) entered_[c] = blendPoses(left_[c], entered_[c], w);
        }
        for (std::size_t c = 0; c < pose_.size(); ++c)
            if ((l.mask >> c) & 1u)
                pose_[c] = l.weight >= 1 ? entered_[c] : blendPoses(pose_[c], entered_[c], l.weight);
    }
}

// When an event stops the evaluation, the later layers do not advance this frame and the pose
// writer is not called; pose_ keeps the previous result.
void Animator::evaluate(float dt) {
    const double seconds = std::max(0.0, static_cast<double>(dt) * speed);
    for (int layer = 0; layer < layerCount(); ++layer)
        if (!evaluateLayer(layer, seconds)) return;
    blendPose();
    if (writePose_) writePose_(pose_);
}

// Returns playback to its starting point and keeps what was built: states, events, transitions and
// layers stay.
void Animator::reset() {
    for (Parameter& p : parameters_) p.value = p.initial;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        Layer& l = layers_[i];
        l.weight = l.initialWeight;
        l.leaving = -1;
        if (l.first >= 0) {
            enter(static_cast<int>(i), l.first, 0, 0);
        } else {
            l.current = -1;
            l.time = 0;
        }
    }
    std::fill(pose_.begin(), pose_.end(), ChannelPose{});
}

// The reset discards parameter values, layer weights and plays set before the animator was
// enabled, so those must be set again afterwards.
void Animator::onEnable() {
    reset();
    AnimationSystem::enroll(*this);
}

// An event may disable the animator while the system is going through its registry; withdraw then
// clears the slot instead of shifting the others.
void Animator::onDisable() {
    AnimationSystem::withdraw(*this);
}

Animator::~Animator() {
    AnimationSystem::withdraw(*this);
}

}  // namespace precinct
