#pragma once
// A test on one animator parameter that a transition needs to pass.
#include <cstdint>
#include <string_view>

namespace precinct {

enum class AnimatorParameterType : std::uint8_t { Trigger, Bool, Integer, Float };

enum class AnimatorConditionMode : std::uint8_t {
    If,        // trigger set, or bool true
    IfNot,     // bool false
    Greater,   // integer or float above threshold
    Less,      // integer or float below threshold
    Equals,    // integer equal to threshold
    NotEqual,  // integer not equal to threshold
};

// Only read while the transition is being added: the name need not outlive that call.
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string_view parameter;
    float threshold = 0;
};

}  // namespace precinct
