#pragma once
// What `print PATH` shows about a scene object.
#include <string>

namespace precinct {

class Component;
class SceneObject;

// The component's class name without its namespaces ("Button", not "precinct::Button").
std::string componentTypeName(const Component& component);
// The same for a mangled type name as typeid gives it; the name unchanged when it cannot be demangled.
std::string typeNameFromMangled(const char* mangled);

// One line: path, world position, Euler angles, own and in-hierarchy activity, components in order.
std::string describeObject(const SceneObject& object);

}  // namespace precinct
