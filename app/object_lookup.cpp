/*
 * Resolves the text of a console line to one scene object: a '/' sends it to the scene's path
 * search, and other text is compared with object names in a walk over the scene.
 */
#include "app/object_lookup.h"

#include "app/console_text.h"
#include "platform/scene.h"

namespace precinct {

ObjectLookup findObject(const Scene& scene, std::string_view pathOrName) {
    ObjectLookup lookup;
    if (pathOrName.find('/') != std::string_view::npos) {
        lookup.object = scene.findPath(pathOrName);
        lookup.matches = lookup.object ? 1 : 0;
        return lookup;
    }
    SceneObject* found = nullptr;
    scene.forEachObject([&](SceneObject& o) {
        if (o.pendingDestroy() || o.name != pathOrName) return;
        found = &o;
        ++lookup.matches;
    });
    // found holds the last match, so it is handed out just for a count of 1; two objects named Buy
    // leave object null and matches at 2.
    if (lookup.matches == 1) lookup.object = found;
    return lookup;
}

std::string lookupFailure(const ObjectLookup& lookup, std::string_view pathOrName) {
    if (lookup.ambiguous())
        return std::to_string(lookup.matches) + " objects are named " + quoteText(pathOrName) +
               "; give a path";
    return "no object " + quoteText(pathOrName);
}

std::string objectPath(const SceneObject& object) {
    std::string path = object.name;
    for (const SceneObject* o = object.parent(); o; o = o->parent()) path = o->name + "/" + path;
    return path;
}

}  // namespace precinct
