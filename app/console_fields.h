#pragma once
// Reading a component's named field for the console: `print PATH Component.field` and
// `expect field PATH Component.field VALUE [TOLERANCE]`. The component is named by its class name
// (the first such component on the object); the field by the name the class lists in
// `Component::listFields`.
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace precinct {

class SceneObject;

struct FieldValue {
    enum class Kind { Bool, Int, Float, Vector, Text, Reference };
    Kind kind = Kind::Float;
    glm::vec3 numbers{0.0f};  // Bool and Int and Float in x; Vector in x, y (and z)
    int size = 1;             // the Vector's components: 2 or 3
    std::string text;         // Text: the string; Reference: the path of what it names, or "none"
};

// The value of "Component.field" on the object, or nothing with `why` set ("FPSPlayer has no field
// \"hp\"", "Player has no FPSPlayer").
std::optional<FieldValue> readField(const SceneObject& object, std::string_view componentDotField,
                                    std::string& why);

// As `print` writes it: true/false, the shortest float, "(1, 2, 3)", a quoted text, a path or none.
std::string formatField(const FieldValue& value);

// Floats and vectors match within this when no tolerance is given; whole numbers exactly.
inline constexpr double kFieldTolerance = 1e-4;

// Whether `expected`, as a script wrote it, matches. Numbers and vectors (written "X,Y" or "X,Y,Z")
// match within `tolerance` (a distance for vectors); booleans read true/false; texts exactly; a
// reference its object's path or name, or none. False with `why` set when `expected` does not read
// as the field's kind.
bool fieldMatches(const FieldValue& value, std::string_view expected, std::optional<double> tolerance,
                  std::string& why);

}  // namespace precinct
