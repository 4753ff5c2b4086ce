#pragma once
// A small animation state machine on one layer: named states with clip timing, events and curves,
// named parameters, and transitions between states on parameter conditions or at an exit time.
//
// Evaluation runs once per frame after the routines (AnimationSystem), on scaled game time, so
// animation holds still while the time scale is 0 (parameter-driven transitions still happen).
// Each evaluation advances the current state, calls the events it passed, takes at most one
// transition (any-state transitions first, then the current state's, in the order added; the new
// state starts at time 0 with no blending) and writes the curves of the state it ends in.
//
// Every activation (object re-activated, or the animator re-enabled) returns it to its first state
// at time 0 with every parameter at its initial value. A disabled animator is not evaluated.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_condition.h"
#include "platform/animation/animator_state.h"
#include "platform/component.h"

namespace precinct {

class Animator : public Component {
public:
    float speed = 1;  // multiplies every state's playback; below 0 counts as 0

    Animator() = default;
    // Leaves the registry even when freed without onDisable (as a scene torn down with its engine is).
    ~Animator() override;

    // Building, normally inside the scene build. The first state added is the starting state. A
    // second state or parameter with a name already taken is refused (logged). States are not added from
    // an event or curve callback of the same animator.
    void addState(AnimatorState state);
    void addTrigger(std::string name);
    void addBool(std::string name, bool initial = false);
    void addInteger(std::string name, int initial = 0);
    void addFloat(std::string name, float initial = 0);
    // A move from `from` to `to` once every condition holds and, with an exit time, once the
    // normalized time of `from` has reached it (unwrapped: 1 is the end of the first pass). It needs
    // a condition or an exit time. Taking it consumes the triggers it tests. Refused (false, logged)
    // for unknown states or parameters and for a mode that does not fit its parameter's type.
    bool addTransition(std::string_view from, std::string_view to,
                       std::initializer_list<AnimatorCondition> conditions,
                       std::optional<float> exitTime = std::nullopt);
    // Tested from every state, before the current state's own; one leading to the current state
    // restarts it.
    bool addAnyStateTransition(std::string_view to, std::initializer_list<AnimatorCondition> conditions);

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

    // Jumps to a state at a normalized time (unknown names are logged and ignored).
    void play(std::string_view stateName, float normalizedTime = 0);
    // Of the current state, unwrapped: 2.3 after two and a bit passes of a loop; a finished
    // non-looping state keeps counting past 1. 0 without states.
    float normalizedTime() const { return static_cast<float>(time_); }
    std::string_view currentStateName() const;
    bool isInState(std::string_view stateName) const {
        return current_ >= 0 && currentStateName() == stateName;
    }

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
        int from;  // -1: any state
        int to;
        std::vector<Condition> conditions;
        std::optional<float> exitTime;
    };

    int stateIndex(std::string_view name) const;
    int parameterIndex(std::string_view name) const;
    Parameter* parameter(std::string_view name, AnimatorParameterType type);
    const Parameter* parameter(std::string_view name, AnimatorParameterType type) const;
    void addParameter(std::string name, AnimatorParameterType type, float initial);
    bool addTransition(int from, std::string_view to, std::initializer_list<AnimatorCondition> conditions,
                       std::optional<float> exitTime);
    bool passes(const Transition& t) const;
    const Transition* dueTransition() const;
    void enter(int state, double normalizedTime);
    // False when an event changed the state or switched the animator off: the evaluation stops.
    bool callEvents(double from, double to, bool includeFrom);
    void writeCurves();
    void reset();

    std::vector<AnimatorState> states_;
    std::vector<Parameter> parameters_;
    std::vector<Transition> transitions_;
    int current_ = -1;
    double time_ = 0;
    bool fresh_ = true;          // nothing played yet in this state: an event at its start time is due
    std::uint32_t entries_ = 0;  // counts state entries, so an event can tell it changed the state
};

}  // namespace precinct
