/*
 * Finds one component field by name, copies it into a FieldValue, and prints that copy or compares
 * it with a script's word. A component lists its fields to a visitor, which keeps the one whose
 * name matches; the kind recorded there decides which members of the FieldValue count and how the
 * text is read. Failures to find or to read come back through `why`, while a value that reads well
 * but differs is a plain false with `why` left as it was.
 */
#include "app/console_fields.h"

#include <cmath>
#include <vector>

#include "app/console_text.h"
#include "app/object_lookup.h"
#include "app/object_report.h"
#include "app/script_words.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/scene_object.h"

namespace precinct {
namespace {

using Kind = FieldValue::Kind;

// Stops caring once the name is found; the list is short and read once per console line.
class FieldFinder final : public FieldVisitor {
public:
    // Only a view of the name is kept, so the text behind it must outlive the finder.
    explicit FieldFinder(std::string_view wanted) : wanted_(wanted) {}
    std::optional<FieldValue> found;

    void field(std::string_view name, const bool& value) override {
        if (take(name, Kind::Bool)) found->numbers.x = value ? 1.0f : 0.0f;
    }
    void field(std::string_view name, const int& value) override {
        if (take(name, Kind::Int)) found->numbers.x = static_cast<float>(value);
    }
    void field(std::string_view name, const float& value) override {
        if (take(name, Kind::Float)) found->numbers.x = value;
    }
    void field(std::string_view name, const glm::vec2& value) override {
        if (!take(name, Kind::Vector)) return;
        // z is set to 0, as readVector leaves it for two numbers, so the distance taken in
        // fieldMatches depends on x and y alone.
        found->numbers = {value.x, value.y, 0.0f};
        found->size = 2;
    }
    void field(std::string_view name, const glm::vec3& value) override {
        if (!take(name, Kind::Vector)) return;
        found->numbers = value;
        found->size = 3;
    }
    void field(std::string_view name, const std::string& value) override {
        if (take(name, Kind::Text)) found->text = value;
    }
    void handle(std::string_view name, HandleId id, bool isObject) override {
        if (!take(name, Kind::Reference)) return;
        const SceneObject* target = nullptr;
        if (isObject) {
            // A reference is reduced to a scene object: one to a component becomes the object that
            // carries it, so references to two components of one object read the same. An id that
            // resolves to nothing reads "none".
            target = objectOfHandle(id);
        } else if (const Component* c = componentOfHandle(id)) {
            target = &c->object();
        }
        found->text = target ? objectPath(*target) : "none";
    }

private:
    // Creates `found` and returns true for the first field of the wanted name only, so the visitor
    // methods may write through `found` only after a true. A later field of the same name changes
    // nothing.
    bool take(std::string_view name, Kind kind) {
        if (found || name != wanted_) return false;
        found.emplace();
        found->kind = kind;
        return true;
    }
    std::string_view wanted_;
};

// "X,Y[,Z]" with exactly `size` numbers.
std::optional<glm::vec3> readVector(std::string_view word, int size) {
    // `size` must not exceed 3, since it bounds the index into v.
    glm::vec3 v{0.0f};
    int read = 0;
    while (read < size) {
        const std::size_t comma = word.find(',');
        const auto number = readNumber(word.substr(0, comma));
        if (!number) return std::nullopt;
        v[read++] = static_cast<float>(*number);
        if (comma == std::string_view::npos) break;
        word.remove_prefix(comma + 1);
        // A comma after the last wanted number means there is too much: "1,2,3" read for size 2
        // stops here after the 2. Too little is caught below: "1,2" for size 3 leaves the loop
        // with read at 2.
        if (read == size) return std::nullopt;
    }
    if (read != size) return std::nullopt;
    return v;
}

}  // namespace

std::optional<FieldValue> readField(const SceneObject& object, std::string_view componentDotField,
                                    std::string& why) {
    const std::size_t dot = componentDotField.find('.');
    // The split is at the first dot and both sides must be non-empty, so ".hp" and "Door." are
    // refused before any component is looked at.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == componentDotField.size()) {
        why = quoteText(componentDotField) + " is not Component.field";
        return std::nullopt;
    }
    const std::string_view className = componentDotField.substr(0, dot);
    const std::string_view fieldName = componentDotField.substr(dot + 1);
    std::vector<Component*> components;
    object.getAll<Component>(components);
    for (const Component* c : components) {
        if (componentTypeName(*c) != className) continue;
        FieldFinder finder(fieldName);
        c->listFields(finder);
        // The first component of the class settles the answer, even when it lacks the field; a
        // second one of the same class is not tried.
        if (!finder.found) why = std::string(className) + " has no field " + quoteText(fieldName);
        return finder.found;
    }
    why = objectPath(object) + " has no " + std::string(className);
    return std::nullopt;
}

std::string formatField(const FieldValue& value) {
    switch (value.kind) {
        case Kind::Bool:
            return value.numbers.x != 0.0f ? "true" : "false";
        case Kind::Int:
        case Kind::Float:
            return formatNumber(value.numbers.x);
        case Kind::Vector:
            if (value.size == 2)
                return "(" + formatNumber(value.numbers.x) + ", " + formatNumber(value.numbers.y) + ")";
            return formatVector(value.numbers);
        case Kind::Text:
            return quoteText(value.text);
        case Kind::Reference:
            // Written without quotes, unlike a text, so a missing reference prints none and a text
            // holding that word prints "none".
            return value.text;
    }
    return {};
}

bool fieldMatches(const FieldValue& value, std::string_view expected, std::optional<double> tolerance,
                  std::string& why) {
    // A given tolerance wins for numbers and vectors alike. The default allows for rounding: a
    // float field set to 0.1 holds about 0.1000000015, which differs from the double 0.1 a script
    // gives.
    const double within = tolerance ? *tolerance : value.kind == Kind::Int ? 0.0 : kFieldTolerance;
    switch (value.kind) {
        case Kind::Bool:
            if (expected != "true" && expected != "false") {
                why = quoteText(expected) + " is not true or false";
                return false;
            }
            return (expected == "true") == (value.numbers.x != 0.0f);
        case Kind::Int:
        case Kind::Float: {
            const auto number = readNumber(expected);
            if (!number) {
                why = quoteText(expected) + " is not a number";
                return false;
            }
            return std::abs(*number - value.numbers.x) <= within;
        }
        case Kind::Vector: {
            const auto v = readVector(expected, value.size);
            if (!v) {
                why = quoteText(expected) + " is not " + (value.size == 2 ? "X,Y" : "X,Y,Z");
                return false;
            }
            // The limit is on the distance, not on each number: being off by 0.00008 in both x and
            // y is about 0.000113 away, which fails the default 0.0001.
            return glm::distance(*v, value.numbers) <= within;
        }
        case Kind::Text:
            return expected == value.text;
        case Kind::Reference: {
            // The whole path matches, and so does its last part: "Level/Door" accepts "Level/Door"
            // or "Door". A missing reference matches the word none here.
            if (expected == value.text) return true;
            const std::size_t slash = value.text.rfind('/');
            return slash != std::string::npos && expected == std::string_view(value.text).substr(slash + 1);
        }
    }
    return false;
}

}  // namespace precinct
