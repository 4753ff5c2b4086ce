#pragma once
// Named fields of a component, for the console and for bug reports: a component lists the fields it
// wants seen, by the names the game uses for them, in `Component::listFields`, next to where it
// declares them. The visitor gets each name with a reference to the value; nothing is copied or
// allocated, so a lookup by name walks the list and stops caring after the match.
#include <string>
#include <string_view>
#include <type_traits>

#include <glm/glm.hpp>

#include "platform/handle.h"

namespace precinct {

class FieldVisitor {
public:
    virtual void field(std::string_view name, const bool& value) = 0;
    virtual void field(std::string_view name, const int& value) = 0;
    virtual void field(std::string_view name, const float& value) = 0;
    virtual void field(std::string_view name, const glm::vec2& value) = 0;
    virtual void field(std::string_view name, const glm::vec3& value) = 0;
    virtual void field(std::string_view name, const std::string& value) = 0;
    // A reference to a scene object (`isObject`) or a component, read as what it names.
    virtual void handle(std::string_view name, HandleId id, bool isObject) = 0;

    template <class T>
    void field(std::string_view name, const Handle<T>& value) {
        handle(name, value.id(), std::is_same_v<T, SceneObject>);
    }

protected:
    FieldVisitor() = default;
    FieldVisitor(const FieldVisitor&) = default;
    FieldVisitor& operator=(const FieldVisitor&) = default;
    ~FieldVisitor() = default;
};

// The target of a handle a visitor was given; null once freed.
inline SceneObject* objectOfHandle(HandleId id) {
    return static_cast<SceneObject*>(HandleTable::instance().resolve(id));
}
inline Component* componentOfHandle(HandleId id) {
    return static_cast<Component*>(HandleTable::instance().resolve(id));
}

}  // namespace precinct
