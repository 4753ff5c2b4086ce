// The console commands that read or change one scene object's state: `print PATH Component.field`,
// `damage PATH AMOUNT` and `place PATH X Y Z [YAW]`.
#include <array>

#include "app/console_fields.h"
#include "app/console_text.h"
#include "app/object_lookup.h"
#include "app/script_console.h"
#include "common/angles.h"
#include "common/damage.h"
#include "platform/damage_receivers.h"
#include "platform/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"
#include "player/fps_rigid_body_walker.h"
#include "player/smooth_mouse_look.h"

namespace precinct {

ScriptConsole::Step ScriptConsole::printField(Words args) {
    const std::string_view field = args[1].text;
    const std::size_t dot = field.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == field.size())
        return error("print takes PATH [Component.field] or pref KEY; " + quoteText(field) +
                     " is not Component.field");
    const std::string what = "print " + asScriptWord(args[0].text) + " " + asScriptWord(args[1].text);
    const ObjectLookup lookup = findObject(engine_.scene(), args[0].text);
    if (!lookup.object) {
        out_ << where() << ": " << what << ": " << lookupFailure(lookup, args[0].text) << "\n";
        return Step::Next;
    }
    std::string why;
    const std::optional<FieldValue> value = readField(*lookup.object, args[1].text, why);
    if (!value) {
        out_ << where() << ": " << what << ": " << why << "\n";
        return Step::Next;
    }
    out_ << objectPath(*lookup.object) << " " << args[1].text << " = " << formatField(*value) << "\n";
    return Step::Next;
}

// A hit with no attacker, direction or body: what falls and damage zones deal.
ScriptConsole::Step ScriptConsole::damage(Words args) {
    const auto amount = readNumber(args[1].text);
    if (!amount || *amount < 0)
        return error("damage takes PATH AMOUNT, a number from 0, not " + quoteText(args[1].text));
    const std::string what = "damage " + asScriptWord(args[0].text);
    const ObjectLookup lookup = findObject(engine_.scene(), args[0].text);
    if (!lookup.object) {
        check(false, what, lookupFailure(lookup, args[0].text));
        return Step::Next;
    }
    DamageInfo hit;
    hit.damage = static_cast<float>(*amount);
    hit.attackerPos = lookup.object->transform.position();
    check(applyDamage(*lookup.object, hit), what,
          objectPath(*lookup.object) + " and its parents take no damage");
    return Step::Next;
}

// A teleport: the pose is written at once and a body on the object stops, so it arrives at rest and
// the next physics step starts from the new place.
ScriptConsole::Step ScriptConsole::place(Words args) {
    std::array<double, 4> values{};
    const std::size_t count = args.size() - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const auto value = readNumber(args[i + 1].text);
        if (!value)
            return error("place takes PATH X Y Z [YAW]; " + quoteText(args[i + 1].text) + " is not a number");
        values[i] = *value;
    }
    const std::string what = "place " + asScriptWord(args[0].text);
    const ObjectLookup lookup = findObject(engine_.scene(), args[0].text);
    if (!lookup.object) {
        check(false, what, lookupFailure(lookup, args[0].text));
        return Step::Next;
    }
    SceneObject& object = *lookup.object;
    object.transform.setPosition(glm::vec3(values[0], values[1], values[2]));
    if (count == 4) {
        const float yaw = static_cast<float>(values[3]);
        object.transform.setRotation(eulerToQuat({0.0f, yaw, 0.0f}));
        // The player's heading belongs to the look, which turns the body every frame: the look takes
        // the new heading and snaps to it.
        if (const FPSRigidBodyWalker* walker = object.get<FPSRigidBodyWalker>())
            if (SmoothMouseLook* look = walker->SmoothMouseLookComponent.get()) {
                look->rotationX = yaw;
                look->playerMovedTime = static_cast<float>(engine_.time().now());
            }
    }
    if (RigidBody* body = object.get<RigidBody>()) {
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
    check(true, what, {});
    return Step::Next;
}

}  // namespace precinct
