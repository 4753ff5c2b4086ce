/*
 * Turns the words of a check into a ScriptCondition and tests it against the running engine.
 * kKinds drives the parsing: the row for the first word gives the kind, the word count and the
 * usage text, and the switch in parseCondition fills the fields that kind needs. evaluate reads
 * those same fields, so both switches must agree on what subject, name, integer and number mean
 * for a kind. Parsing takes no engine, so a condition can be parsed once and evaluated after many
 * frames.
 */
#include "app/script_condition.h"

#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "app/console_fields.h"
#include "app/console_text.h"
#include "app/object_lookup.h"
#include "platform/engine.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/text.h"

namespace precinct {
namespace {

using Kind = ScriptCondition::Kind;

struct ConditionForm {
    std::string_view word;
    Kind kind;
    std::size_t arguments;
    std::string_view usage;
    std::size_t optional = 0;  // words that may follow the required ones
};

// A new kind needs a row here as well as cases in the three switches below; without a row,
// describe would dereference the null that formOf returns. Rows need at least one argument,
// because parseCondition reads args[0] before it looks at the kind.
constexpr std::array kKinds{
    ConditionForm{"pref", Kind::Pref, 2, "KEY VALUE"},
    ConditionForm{"active", Kind::Active, 1, "PATH"},
    ConditionForm{"inactive", Kind::Inactive, 1, "PATH"},
    ConditionForm{"text", Kind::Text, 2, "PATH \"TEXT\""},
    ConditionForm{"visible", Kind::Visible, 1, "\"TEXT\""},
    ConditionForm{"timescale", Kind::TimeScale, 1, "VALUE"},
    ConditionForm{"volume", Kind::Volume, 1, "VALUE"},
    ConditionForm{"scene", Kind::Scene, 1, "NAME|INDEX"},
    ConditionForm{"count", Kind::Count, 2, "KIND[:NAME] N"},
    ConditionForm{"position", Kind::Position, 5, "PATH X Y Z TOLERANCE"},
    ConditionForm{"distance", Kind::Distance, 4, "PATH OTHER METRES TOLERANCE"},
    ConditionForm{"field", Kind::Field, 3, "PATH Component.field VALUE [TOLERANCE]", 1},
};

const ConditionForm* formOf(Kind kind) {
    for (const ConditionForm& form : kKinds)
        if (form.kind == kind) return &form;
    return nullptr;
}

// Returns false in every case, so that parseCondition can set the message and leave in one
// statement.
bool badNumber(const ConditionForm& form, const ScriptWord& word, std::string_view wanted,
               std::string& error) {
    error = std::string(form.word) + ": " + quoteText(word.text) + " is not " + std::string(wanted);
    return false;
}

// Finds the object or says why not.
SceneObject* lookUp(const Scene& scene, std::string_view path, std::string& why) {
    const ObjectLookup lookup = findObject(scene, path);
    if (!lookup.object) why = lookupFailure(lookup, path);
    return lookup.object;
}

ConditionCheck compare(bool holds, std::string expected, std::string actual) {
    if (holds) return {true, {}};
    return {false, "expected " + expected + ", got " + actual};
}

std::string shownTexts(const Scene& scene) {
    constexpr std::size_t kListed = 8;
    std::vector<Text*> texts;
    scene.findAll<Text>(texts);
    std::string list;
    std::size_t listed = 0;
    for (const Text* t : texts) {
        if (!t->enabled()) continue;
        // Tested before a ninth enabled text is added, so eight texts are listed without the dots
        // and nine or more end in them.
        if (listed == kListed) {
            list += ", ...";
            break;
        }
        list += (listed++ ? ", " : "") + quoteText(t->text);
    }
    return listed ? list : "no shown text";
}

}  // namespace

bool parseCondition(std::span<const ScriptWord> words, ScriptCondition& condition, std::string& error) {
    if (words.empty()) {
        error = "missing condition";
        return false;
    }
    const ConditionForm* form = nullptr;
    for (const ConditionForm& s : kKinds)
        if (!words[0].quoted && words[0].text == s.word) form = &s;
    if (!form) {
        error = "unknown condition " + quoteText(words[0].text);
        return false;
    }
    const std::span<const ScriptWord> args = words.subspan(1);
    if (args.size() < form->arguments || args.size() > form->arguments + form->optional) {
        error = std::string(form->word) + " takes " + std::string(form->usage);
        return false;
    }
    // Clears what an earlier parse left in the caller's object, so that an old tolerance or name
    // cannot leak in. A failure after this line leaves the object partly filled.
    condition = {};
    condition.kind = form->kind;
    condition.subject = args[0].text;
    switch (form->kind) {
        case Kind::Pref: {
            const auto value = readSavedValue(args[1].text);
            if (!value) return badNumber(*form, args[1], "a whole number that fits 32 bits", error);
            condition.integer = *value;
            break;
        }
        case Kind::Text:
            condition.name = args[1].text;
            break;
        case Kind::TimeScale:
        case Kind::Volume: {
            const auto value = readNumber(args[0].text);
            if (!value) return badNumber(*form, args[0], "a number", error);
            condition.number = *value;
            break;
        }
        case Kind::Scene: {
            // A bare number is a build index; anything else (a quoted "1" too) is a name.
            const auto index = args[0].quoted ? std::nullopt : readInteger(args[0].text);
            // -1 tells evaluate to compare names through subject. An unquoted 2 gives index 2,
            // while -3 reads as an integer but is negative, so it is taken as the name "-3".
            condition.integer = index && *index >= 0 ? *index : -1;
            break;
        }
        case Kind::Count: {
            const std::size_t colon = condition.subject.find(':');
            // The first colon splits kind from name: ad:showInterstitial leaves subject ad and
            // name showInterstitial. The name is copied out before resize cuts the subject.
            // Without a colon the name stays empty.
            if (colon != std::string::npos) {
                condition.name = condition.subject.substr(colon + 1);
                condition.subject.resize(colon);
            }
            const auto count = readInteger(args[1].text);
            if (!count || *count < 0) return badNumber(*form, args[1], "a whole number from 0", error);
            condition.integer = *count;
            break;
        }
        case Kind::Position: {
            // X, Y, Z and the tolerance sit in args[1] to args[4], after the path. From Door 1 0 2
            // 0.5 the position is (1, 0, 2) and the tolerance 0.5.
            std::array<double, 4> values{};
            for (std::size_t i = 0; i < values.size(); ++i) {
                const auto value = readNumber(args[i + 1].text);
                if (!value) return badNumber(*form, args[i + 1], "a number", error);
                values[i] = *value;
            }
            // A negative tolerance could never be met, since evaluate asks for a distance at or
            // below it and distances start at 0.
            if (values[3] < 0) return badNumber(*form, args[4], "a tolerance from 0", error);
            condition.position = {values[0], values[1], values[2]};
            condition.tolerance = values[3];
            break;
        }
        case Kind::Distance: {
            condition.name = args[1].text;
            std::array<double, 2> values{};
            for (std::size_t i = 0; i < values.size(); ++i) {
                const auto value = readNumber(args[i + 2].text);
                if (!value) return badNumber(*form, args[i + 2], "a number", error);
                values[i] = *value;
            }
            if (values[1] < 0) return badNumber(*form, args[3], "a tolerance from 0", error);
            condition.number = values[0];
            condition.tolerance = values[1];
            break;
        }
        case Kind::Field: {
            condition.name = args[1].text;
            // Kept as text because the field's type is not known until evaluate reads the field
            // from the object.
            condition.expected = args[2].text;
            // The fourth word is the optional one. The flag is stored beside the number because a
            // written tolerance of 0 differs from none at all, and evaluate passes that difference
            // on to fieldMatches.
            if (args.size() == 4) {
                const auto value = readNumber(args[3].text);
                if (!value || *value < 0) return badNumber(*form, args[3], "a tolerance from 0", error);
                condition.tolerance = *value;
                condition.toleranceGiven = true;
            }
            break;
        }
        case Kind::Active:
        case Kind::Inactive:
        case Kind::Visible:
            break;
    }
    return true;
}

// The kind decides which words name the check. For visible, timescale, volume and scene the
// subject is the expected value itself, so the bare word stands alone and the value is left to the
// failure reason.
std::string describe(const ScriptCondition& condition) {
    std::string what(formOf(condition.kind)->word);
    switch (condition.kind) {
        case Kind::Pref:
        case Kind::Active:
        case Kind::Inactive:
        case Kind::Text:
        case Kind::Position:
            return what + " " + asScriptWord(condition.subject);
        case Kind::Distance:
        case Kind::Field:
            return what + " " + asScriptWord(condition.subject) + " " + asScriptWord(condition.name);
        case Kind::Count:
            return what + " " +
                   asScriptWord(condition.name.empty() ? condition.subject
                                                       : condition.subject + ":" + condition.name);
        case Kind::Visible:
        case Kind::TimeScale:
        case Kind::Volume:
        case Kind::Scene:
            return what;
    }
    return what;
}

// An object that cannot be found, or that lacks the Text or field asked for, makes the condition
// fail with a reason and is not a script error, so until can wait for an object that appears
// later. A missing object does not count as inactive either.
ConditionCheck evaluate(const ScriptCondition& c, Engine& engine) {
    const Scene& scene = engine.scene();
    std::string why;
    switch (c.kind) {
        case Kind::Pref: {
            const int actual = engine.store().getInt(c.subject);
            return compare(actual == c.integer, std::to_string(c.integer), std::to_string(actual));
        }
        case Kind::Active:
        case Kind::Inactive: {
            const SceneObject* object = lookUp(scene, c.subject, why);
            if (!object) return {false, why};
            const bool wanted = c.kind == Kind::Active;
            const bool active = object->activeInHierarchy();
            // Tells apart two ways to be off: an object whose own flag is on under an inactive
            // parent gets the longer text, while one switched off itself reads plain inactive.
            const char* actual = !active && object->activeSelf()
                                     ? "inactive (its own flag is on; a parent is off)"
                                 : active ? "active"
                                          : "inactive";
            return compare(active == wanted, wanted ? "active" : "inactive", actual);
        }
        case Kind::Text: {
            const SceneObject* object = lookUp(scene, c.subject, why);
            if (!object) return {false, why};
            const Text* text = object->get<Text>();
            if (!text) return {false, asScriptWord(c.subject) + " has no Text"};
            return compare(text->text == c.name, quoteText(c.name), quoteText(text->text));
        }
        case Kind::Visible: {
            std::vector<Text*> texts;
            scene.findAll<Text>(texts);
            for (const Text* t : texts)
                if (t->enabled() && t->text == c.subject) return {true, {}};
            return compare(false, quoteText(c.subject), shownTexts(scene));
        }
        case Kind::TimeScale: {
            const float actual = engine.time().timeScale();
            // The engine's value is a float and the written one a double, so an exact test would
            // fail for 0.1, which as a float is about 1.5e-9 higher. The tolerance absorbs that.
            return compare(std::abs(actual - c.number) <= kScriptFloatTolerance, formatNumber(c.number),
                           formatNumber(actual));
        }
        case Kind::Volume: {
            const float actual = engine.listenerVolume();
            return compare(std::abs(actual - c.number) <= kScriptFloatTolerance, formatNumber(c.number),
                           formatNumber(actual));
        }
        case Kind::Scene: {
            const bool holds = c.integer >= 0 ? scene.index() == c.integer : scene.name() == c.subject;
            const auto named = [](std::string_view name, std::int64_t index) {
                return quoteText(name) + " (" + std::to_string(index) + ")";
            };
            // A wanted name is quoted, an index inside the scene list is shown with its scene's
            // name, and an index past the end is a bare number. With 3 scenes, index 3 prints as 3
            // and sceneName is not asked for it.
            const std::string expected = c.integer < 0 ? quoteText(c.subject)
                                         : c.integer < engine.sceneCount()
                                             ? named(engine.sceneName(static_cast<int>(c.integer)), c.integer)
                                             : std::to_string(c.integer);
            return compare(holds, expected, named(scene.name(), scene.index()));
        }
        case Kind::Count: {
            const auto actual = static_cast<std::int64_t>(engine.events().count(c.subject, c.name));
            return compare(actual == c.integer, std::to_string(c.integer), std::to_string(actual));
        }
        case Kind::Position: {
            const SceneObject* object = lookUp(scene, c.subject, why);
            if (!object) return {false, why};
            const glm::vec3 actual = object->transform.position();
            const double distance = glm::distance(actual, c.position);
            // The bound is inclusive: (1, 0, 2) within 0.5 holds for an object at (1, 0.5, 2),
            // which is 0.5 away. Height counts here, unlike in the distance condition.
            return compare(distance <= c.tolerance,
                           formatVector(c.position) + " within " + formatNumber(c.tolerance),
                           formatVector(actual) + ", " + formatNumber(distance) + " away");
        }
        case Kind::Distance: {
            const SceneObject* object = lookUp(scene, c.subject, why);
            if (!object) return {false, why};
            const SceneObject* other = lookUp(scene, c.name, why);
            if (!other) return {false, why};
            // Across the ground: a body standing on a marker is never at the marker's height.
            glm::vec3 apart = object->transform.position() - other->transform.position();
            // With offsets of 3, 10 and 4 in x, y and z the length becomes 5 instead of about
            // 11.2.
            apart.y = 0.0f;
            const double distance = glm::length(apart);
            // The tolerance works both ways: for 5.2 within 0.3, distances of 5 and 5.4 both hold.
            return compare(std::abs(distance - c.number) <= c.tolerance,
                           formatNumber(c.number) + " m within " + formatNumber(c.tolerance),
                           formatNumber(distance) + " m");
        }
        case Kind::Field: {
            const SceneObject* object = lookUp(scene, c.subject, why);
            if (!object) return {false, why};
            const std::optional<FieldValue> value = readField(*object, c.name, why);
            if (!value) return {false, why};
            const std::optional<double> tolerance =
                c.toleranceGiven ? std::optional<double>(c.tolerance) : std::nullopt;
            if (fieldMatches(*value, c.expected, tolerance, why)) return {true, {}};
            // fieldMatches can refuse in two ways: with a reason of its own, which is passed on,
            // or with why empty, in which case the expected and actual values make the message.
            if (!why.empty()) return {false, why};
            std::string expected = c.expected;
            if (c.toleranceGiven) expected += " within " + formatNumber(c.tolerance);
            return compare(false, expected, formatField(*value));
        }
    }
    // Reached just for a value outside the enum, since the cases above cover its members and
    // return.
    return {false, "unknown condition"};
}

}  // namespace precinct
