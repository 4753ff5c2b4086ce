/*
 * Lets a test count time in physics steps and read what happened from a list of strings. A test
 * builds objects through the helpers, attaches a CallbackJournal where it wants to listen, calls
 * steps, and then inspects transforms, world statistics or the journal. Nothing moves until steps
 * runs, so changes made between two calls take effect together in the next one.
 */
#pragma once
// A headless engine with a physics world, stepped one physics step per frame, and small builders.
#include <string>
#include <vector>

#include "../engine_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"

namespace precinct::testing {

class PhysicsTest : public EngineTest {
protected:
    static constexpr float kStep = 0.02f;  // the engine's default fixed step

    // Frames of exactly one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            const std::uint64_t before = physics.stats().steps;
            engine.frame(kStep);
            // Rounding can leave the accumulated time just under one step, so that the frame runs
            // none. A sliver of 0.0002 s then tips it over without being enough for a second step.
            // This relies on the engine's fixed step being equal to kStep.
            if (physics.stats().steps == before) engine.frame(kStep * 0.01f);  // the accumulator fell short
        }
    }

    SceneObject& staticBox(glm::vec3 position, glm::vec3 size, std::string name = "Wall") {
        SceneObject& o = scene().create(std::move(name));
        o.transform.setPosition(position);
        o.add<BoxCollider>().setSize(size);
        return o;
    }
    // A 20 × 1 × 20 slab whose top is at y = 0.
    SceneObject& ground() { return staticBox({0, -0.5f, 0}, {20, 1, 20}, "Ground"); }
    SceneObject& dynamicBox(glm::vec3 position, glm::vec3 size = glm::vec3(1), std::string name = "Crate") {
        SceneObject& o = scene().create(std::move(name));
        o.transform.setPosition(position);
        o.add<RigidBody>();
        o.add<BoxCollider>().setSize(size);
        return o;
    }
    SceneObject& dynamicSphere(glm::vec3 position, float radius = 0.5f, std::string name = "Ball") {
        SceneObject& o = scene().create(std::move(name));
        o.transform.setPosition(position);
        o.add<RigidBody>();
        o.add<SphereCollider>().setRadius(radius);
        return o;
    }
    SceneObject& triggerBox(glm::vec3 position, glm::vec3 size, std::string name = "Volume") {
        SceneObject& o = staticBox(position, size, std::move(name));
        o.get<BoxCollider>()->setTrigger(true);
        return o;
    }
    // Counts from the start of the log, so tests compare it with an earlier reading.
    std::size_t logLines() { return engine.events().count("log"); }

    // Declared in the derived class, so it is built after the engine it refers to and destroyed
    // before it.
    PhysicsWorld physics{engine};
};

// Writes every trigger and contact callback it hears as "who:kind:other".
class CallbackJournal : public Component {
public:
    CallbackJournal(std::vector<std::string>& journal, std::string who)
        : journal_(journal), who_(std::move(who)) {}
    void onTriggerEnter(Collider& other) override { note("trigger-enter", other); }
    void onTriggerStay(Collider& other) override { note("trigger-stay", other); }
    void onTriggerExit(Collider& other) override { note("trigger-exit", other); }
    void onContactEnter(const Contact& c) override {
        note("contact-enter", *c.collider);
        // An enter may carry no points, in which case a default point is stored. These last values
        // change only on an enter, so they keep describing the first touch during later stays.
        lastContact = c.points.empty() ? ContactPoint{} : c.points[0];
        lastRelativeVelocity = c.relativeVelocity;
        lastPointCount = c.points.size();
    }
    void onContactStay(const Contact& c) override { note("contact-stay", *c.collider); }
    void onContactExit(const Contact& c) override { note("contact-exit", *c.collider); }

    ContactPoint lastContact;
    glm::vec3 lastRelativeVelocity{0.0f};
    std::size_t lastPointCount = 0;

private:
    void note(const char* kind, Collider& other) {
        // A crate landing on the ground gives "crate:contact-enter:Ground".
        journal_.push_back(who_ + ":" + kind + ":" + other.object().name);
    }
    // Held by reference, so the vector must outlive the callbacks. Several journals may share one,
    // which then shows their entries in call order.
    std::vector<std::string>& journal_;
    std::string who_;
};

// How many entries of the journal equal `entry`.
inline int countOf(const std::vector<std::string>& journal, const std::string& entry) {
    int n = 0;
    for (const std::string& e : journal) n += e == entry;
    return n;
}

}  // namespace precinct::testing
