#pragma once
// The conditions `expect` checks once and `until` waits for: the words after "expect", read once,
// then evaluated against the engine as often as needed.
#include <cstdint>
#include <span>
#include <string>

#include <glm/glm.hpp>

#include "app/script_words.h"

namespace precinct {

class Engine;

struct ScriptCondition {
    enum class Kind {
        Pref,
        Active,
        Inactive,
        Text,
        Visible,
        TimeScale,
        Volume,
        Scene,
        Count,
        Position,
        Distance,
        Field
    };
    Kind kind = Kind::Pref;
    std::string subject;  // the key, path, shown text, scene name or event kind
    // The expected text (Text), the event name (Count, empty for any), the other object (Distance),
    // "Component.field" (Field).
    std::string name;
    std::string expected;         // Field: the value as written; its kind is the field's
    bool toleranceGiven = false;  // Field: without one, floats match within kFieldTolerance
    std::int64_t integer = 0;  // the saved value, the event count, or the scene index (Scene, -1 for a name)
    double number = 0;         // the time scale, volume or distance
    glm::vec3 position{0.0f};
    double tolerance = 0;
};

// Reads the words after "expect" (or the condition of an "until"). False, with `error` set, when the
// kind is unknown, a word is missing or extra, or a number does not read.
bool parseCondition(std::span<const ScriptWord> words, ScriptCondition& condition, std::string& error);

// The condition as failure messages name it, without the expected value: "text Canvas/Title",
// "count ad:showInterstitial", "timescale".
std::string describe(const ScriptCondition& condition);

struct ConditionCheck {
    bool holds = false;
    // Why it does not hold: "expected \"PLAY\", got \"PAUSE\"", "no object \"X\"". Empty when it holds.
    std::string why;
};

ConditionCheck evaluate(const ScriptCondition& condition, Engine& engine);

// Float readouts (time scale, volume) match within this.
inline constexpr double kScriptFloatTolerance = 1e-4;

}  // namespace precinct
