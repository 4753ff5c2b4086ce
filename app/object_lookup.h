#pragma once
// Finding the object a console line names: a path of names from a root down ("Canvas/Shop/Buy") or
// a name that only one object in the scene carries, inactive objects included.
#include <string>
#include <string_view>

namespace precinct {

class Scene;
class SceneObject;

struct ObjectLookup {
    SceneObject* object = nullptr;  // null when nothing, or more than one object, matched
    int matches = 0;                // objects carrying the name (0 or 1 for a path)

    bool ambiguous() const { return matches > 1; }
};

// A target with a '/' is a path; anything else is a name that must be unique. Objects pending
// destruction are not found.
ObjectLookup findObject(const Scene& scene, std::string_view pathOrName);

// Why a lookup found nothing, to follow the target in a message ("no object \"X\"").
std::string lookupFailure(const ObjectLookup& lookup, std::string_view pathOrName);

// The names from the root down to the object, joined by '/'.
std::string objectPath(const SceneObject& object);

}  // namespace precinct
