#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace precinct {
namespace {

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

Animator::Parameter* Animator::parameter(std::string_view name, AnimatorParameterType type) {
    const int i = parameterIndex(name);
    if (i < 0) return nullptr;
    Parameter& p = parameters_[static_cast<std::size_t>(i)];
    return p.type == type ? &p : nullptr;
}

const Animator::Parameter* Animator::parameter(std::string_view name, AnimatorParameterType type) const {
    return const_cast<Animator*>(this)->parameter(name, type);
}

void Animator::addState(AnimatorState state) {
    if (stateIndex(state.name) >= 0) {
        logError("animator on " + object().name + ": a second state named " + state.name);
        return;
    }
    state.length = std::max(state.length, AnimatorState::kMinLength);
    states_.push_back(std::move(state));
    if (current_ < 0) enter(0, 0);
}

void Animator::addParameter(std::string name, AnimatorParameterType type, float initial) {
    if (parameterIndex(name) >= 0) {
        logError("animator on " + object().name + ": a second parameter named " + name);
        return;
    }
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
                             std::optional<float> exitTime) {
    const int fromIndex = stateIndex(from);
    if (fromIndex < 0) {
        logError("animator on " + object().name + ": no state named " + std::string(from));
        return false;
    }
    return addTransition(fromIndex, to, conditions, exitTime);
}

bool Animator::addAnyStateTransition(std::string_view to,
                                     std::initializer_list<AnimatorCondition> conditions) {
    return addTransition(-1, to, conditions, std::nullopt);
}

bool Animator::addTransition(int from, std::string_view to,
                             std::initializer_list<AnimatorCondition> conditions,
                             std::optional<float> exitTime) {
    const std::string where = "animator on " + object().name + ": ";
    const int toIndex = stateIndex(to);
    if (toIndex < 0) {
        logError(where + "no state named " + std::string(to));
        return false;
    }
    if (conditions.size() == 0 && !exitTime) {
        logError(where + "a transition to " + std::string(to) + " needs a condition or an exit time");
        return false;
    }
    Transition t{from, toIndex, {}, exitTime};
    for (const AnimatorCondition& c : conditions) {
        const int p = parameterIndex(c.parameter);
        if (p < 0 || !fits(c.mode, parameters_[static_cast<std::size_t>(p)].type)) {
            logError(where + "no parameter named " + std::string(c.parameter) +
                     " that this condition can test");
            return false;
        }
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
    const int i = stateIndex(stateName);
    if (i < 0) {
        logWarning("animator on " + object().name + ": no state named " + std::string(stateName));
        return;
    }
    enter(i, std::max(normalizedTime, 0.0f));
}

std::string_view Animator::currentStateName() const {
    return current_ >= 0 ? std::string_view(states_[static_cast<std::size_t>(current_)].name)
                         : std::string_view{};
}

void Animator::enter(int state, double normalizedTime) {
    current_ = state;
    time_ = normalizedTime;
    fresh_ = true;
    ++entries_;
}

bool Animator::passes(const Transition& t) const {
    if (t.exitTime && time_ < *t.exitTime) return false;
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

const Animator::Transition* Animator::dueTransition() const {
    for (const Transition& t : transitions_)
        if (t.from < 0 && passes(t)) return &t;
    for (const Transition& t : transitions_)
        if (t.from == current_ && passes(t)) return &t;
    return nullptr;
}

bool Animator::callEvents(double from, double to, bool includeFrom) {
    const std::uint32_t entry = entries_;
    const auto state = static_cast<std::size_t>(current_);
    // A looping state meets each event once per pass; a pass is one unit of normalized time.
    const bool loop = states_[state].loop;
    const double firstPass = loop ? std::floor(from) : 0;
    const double lastPass = loop ? std::floor(to) : 0;
    for (double pass = firstPass; pass <= lastPass; ++pass) {
        for (std::size_t i = 0; i < states_[state].events.size(); ++i) {
            const AnimationEvent& e = states_[state].events[i];
            const double at = pass + e.normalizedTime;
            const bool passed = (at > from || (includeFrom && at == from)) && at <= to;
            if (!passed || !e.call) continue;
            e.call();
            if (entries_ != entry || !isActiveAndEnabled()) return false;
        }
    }
    return true;
}

void Animator::writeCurves() {
    const AnimatorState& s = states_[static_cast<std::size_t>(current_)];
    if (s.floatCurves.empty() && s.vec3Curves.empty()) return;
    const double pass = s.loop ? time_ - std::floor(time_) : std::min(time_, 1.0);
    const auto clipTime = static_cast<float>(pass * s.length);
    for (const FloatCurve& c : s.floatCurves)
        if (c.write) c.write(sampleKeys(c.keys, clipTime));
    for (const Vec3Curve& c : s.vec3Curves)
        if (c.write) c.write(sampleKeys(c.keys, clipTime));
}

void Animator::evaluate(float dt) {
    if (current_ < 0) return;
    const AnimatorState& s = states_[static_cast<std::size_t>(current_)];
    const double delta = std::max(0.0, static_cast<double>(dt) * speed * s.speed) / s.length;
    if (delta > 0) {
        const double from = time_;
        const bool includeFrom = fresh_;
        time_ += delta;
        fresh_ = false;
        if (!callEvents(from, time_, includeFrom)) return;
    }
    if (const Transition* t = dueTransition()) {
        for (const Condition& c : t->conditions) {
            Parameter& p = parameters_[static_cast<std::size_t>(c.parameter)];
            if (p.type == AnimatorParameterType::Trigger) p.value = 0;
        }
        enter(t->to, 0);
    }
    writeCurves();
}

void Animator::reset() {
    for (Parameter& p : parameters_) p.value = p.initial;
    if (states_.empty()) {
        current_ = -1;
        time_ = 0;
    } else {
        enter(0, 0);
    }
}

void Animator::onEnable() {
    reset();
    AnimationSystem::enroll(*this);
}

void Animator::onDisable() {
    AnimationSystem::withdraw(*this);
}

Animator::~Animator() {
    AnimationSystem::withdraw(*this);
}

}  // namespace precinct
