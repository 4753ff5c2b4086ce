/*
 * Builds the one-line description of a scene object from its path, its transform, its two activity
 * flags and its component types. Component names come from run-time type information, demangled
 * and then cut down to the part after the namespaces.
 */
#include "app/object_report.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "app/console_text.h"
#include "app/object_lookup.h"
#include "platform/scene_object.h"

namespace precinct {
namespace {

// The part after the last "::" outside template arguments, so "a::b::Foo<a::Bar>" reads "Foo<a::Bar>".
std::string_view withoutNamespaces(std::string_view name) {
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        // In "a::b::Foo<a::Bar>" start moves to 3, then 6; the "::" inside the angle brackets is
        // met at depth 1 and skipped. Counting parentheses keeps "(anonymous namespace)::Foo"
        // working, which gives "Foo".
        if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

}  // namespace

std::string typeNameFromMangled(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, hence std::free as the deleter. The view taken
    // below points into that buffer, so it is copied to a string before the buffer goes.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return std::string(withoutNamespaces(status == 0 && demangled ? demangled.get() : mangled));
}

std::string componentTypeName(const Component& component) {
    return typeNameFromMangled(typeid(component).name());
}

std::string describeObject(const SceneObject& object) {
    std::string line = objectPath(object);
    line += ": position " + formatVector(object.transform.position());
    line += ", angles " + formatVector(object.transform.eulerAngles());
    line += object.activeSelf() ? ", active self yes" : ", active self no";
    line += object.activeInHierarchy() ? ", in hierarchy yes" : ", in hierarchy no";
    line += ", components:";
    if (object.components().empty()) line += " none";
    bool first = true;
    for (const auto& component : object.components()) {
        line += first ? " " : ", ";
        line += componentTypeName(*component);
        first = false;
    }
    return line;
}

}  // namespace precinct
