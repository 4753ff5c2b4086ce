/*
 * Keeps a fixed table of agents in step with one crowd, and hands agent-free queries to a query
 * object on the crowd's mesh. A build replaces mesh, crowd and query together, then places the
 * tabled agents again; a requested rebuild gathers geometry and ends in the same build. An update
 * takes in outside moves and fresh speed caps, steps the crowd, then writes positions and yaw
 * back. Table positions and destinations are in mesh space, so an origin shift changes one offset.
 * Crowd indices mean nothing once their crowd is gone, so they go back to -1 whenever it is
 * dropped.
 */
#include "platform/navigation/navigation.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/angles.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_crowd.h"
#include "platform/navigation/nav_frame.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/nav_query.h"
#include "platform/navigation/static_collider_geometry.h"

namespace precinct {
namespace {

// A tracked agent whose object is found farther than this from where the agent last put it was moved
// by someone else. Well above float noise at city distances, well below any deliberate move.
constexpr float kMovedTolerance = 1e-3f;
// Below this horizontal speed (m/s) an agent is standing and its yaw is left alone.
constexpr float kTurnMinSpeed = 0.1f;
// Floors for what the crowd is given: an agent with a zero, negative or non-finite radius still
// takes part, as one 0.05 wide in radius.
constexpr float kMinAgentRadius = 0.05f;
constexpr float kMinAgentHeight = 0.1f;

// A function-local static, built on first use, so it exists even for a service constructed during
// static initialisation.
std::vector<std::pair<const Engine*, Navigation*>>& registry() {
    static std::vector<std::pair<const Engine*, Navigation*>> services;
    return services;
}

// NaN and both infinities become 0 as well as negatives, so no bad tunable reaches the clamps,
// square root or crowd below.
float nonNegative(float v) {
    return std::isfinite(v) && v > 0.0f ? v : 0.0f;
}

}  // namespace

struct Navigation::Impl {
    struct Slot {
        Handle<NavAgent> agent;        // empty: a free slot
        int crowd = -1;                // index in the crowd; -1 while off the mesh
        glm::vec3 meshPosition{0.0f};  // mesh space; where the agent last was or was put
        glm::vec3 destination{0.0f};   // mesh space; meaningful while path != None
        NavPathStatus path = NavPathStatus::None;
    };

    explicit Impl(int capacity) : slots(static_cast<std::size_t>(capacity)) {}

    // The index alone is not proof of ownership, since a released slot is given to the next agent
    // enlisted. Comparing the handle's object with the caller turns a stale or out-of-range index
    // into null.
    Slot* own(int slot, const NavAgent& agent) {
        if (slot < 0 || slot >= static_cast<int>(slots.size())) return nullptr;
        Slot& s = slots[static_cast<std::size_t>(slot)];
        return s.agent.get() == &agent ? &s : nullptr;
    }

    // Speed comes from the caller because the update passes a braking cap, while placement passes
    // the agent's plain speed.
    NavAgentParams paramsOf(const NavAgent& a, float maxSpeed) const {
        return {std::clamp(nonNegative(a.radius), kMinAgentRadius, kMaxAgentRadius),
                std::max(nonNegative(a.height), kMinAgentHeight), maxSpeed, nonNegative(a.acceleration)};
    }

    // Puts the agent at the mesh point nearest `world` and its object there. False, with nothing
    // changed, when there is no such point.
    bool place(Slot& s, NavAgent& a, glm::vec3 world) {
        if (!crowd) return false;
        const std::optional<glm::vec3> point = crowd->nearestPoint(world, kPlacementReach);
        if (!point) return false;
        // The old entry goes only once a new point is known, so a failed search leaves the agent
        // walking as before. Removing before adding also frees its place in a full crowd.
        if (s.crowd >= 0) crowd->remove(s.crowd);
        s.crowd = crowd->add(*point, paramsOf(a, nonNegative(a.speed)));
        if (s.crowd < 0) {  // cannot happen while the crowd has a place for every slot
            s.path = NavPathStatus::None;
            return false;
        }
        s.meshPosition = frame.toMesh(*point);
        // The transform is written only when the snapped point differs, so placing an agent
        // already on its mesh point touches nothing.
        if (a.transform().position() != *point) a.transform().setPosition(*point);
        // The new crowd entry has no path, so an agent that was heading somewhere is planned again
        // from its new place. The destination goes through the current offset, which may have
        // changed since it was set.
        if (s.path != NavPathStatus::None)
            s.path = crowd->plan(s.crowd, frame.toWorld(s.destination), kDestinationReach);
        return true;
    }

    // Only the crowd side is undone: the handle stays, so the agent is still tracked and can be
    // placed later.
    void leaveCrowd(Slot& s) {
        if (s.crowd >= 0 && crowd) crowd->remove(s.crowd);
        s.crowd = -1;
        s.path = NavPathStatus::None;
    }

    // The crowd's speed cap for this update: the agent's speed, 0 while stopped, and no more than lets
    // it brake to a stop at its stopping distance from the end.
    float speedCap(const Slot& s, const NavAgent& a) const {
        if (a.isStopped) return 0.0f;
        float cap = nonNegative(a.speed);
        if (s.path != NavPathStatus::None)
            if (const std::optional<float> left = crowd->distanceToNearEnd(s.crowd)) {
                // Speed v needs v²/(2a) metres to stop, so the cap is sqrt(2 * a * room). With
                // acceleration 8, 1.25 m left and a stopping distance of 1, room is 0.25 and the
                // cap is 2 m/s; inside the stopping distance room is 0 and so is the cap.
                const float room = std::max(0.0f, *left - nonNegative(a.stoppingDistance));
                cap = std::min(cap, std::sqrt(2.0f * nonNegative(a.acceleration) * room));
            }
        return cap;
    }

    // Yaw is measured from +z towards +x, so velocity (1, 0, 0) wants 90 degrees. From yaw 0 at
    // 120 degrees per second, a 0.1 s frame turns 12 of them. The turn is multiplied on the left,
    // about the world's vertical, so any tilt the object has is carried round with it.
    void turn(NavAgent& a, glm::vec3 velocity, float seconds) {
        if (glm::length(glm::vec2(velocity.x, velocity.z)) < kTurnMinSpeed) return;
        Transform& t = a.transform();
        const glm::vec3 forward = t.forward();
        const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
        const float wanted = glm::degrees(std::atan2(velocity.x, velocity.z));
        const float step = nonNegative(a.angularSpeed) * seconds;
        const float turnBy = std::clamp(deltaAngle(yaw, wanted), -step, step);
        if (turnBy != 0.0f) t.setRotation(angleAxis(turnBy, {0.0f, 1.0f, 0.0f}) * t.rotation());
    }

    std::vector<Slot> slots;
    NavFrame frame;
    std::unique_ptr<NavCrowd> crowd;
    std::unique_ptr<NavQuery> query;  // on crowd's mesh: goes before it
    NavGeometry gathered;             // reused by every rebuild from the geometry source
};

// The table gets at least one slot and is never resized afterwards, so slot indices held by agents
// stay valid for the service's life.
Navigation::Navigation(Engine& engine, int maxAgents)
    : geometrySource(gatherSceneStaticColliders),
      engine_(engine),
      impl_(std::make_unique<Impl>(std::max(1, maxAgents))) {
    registry().emplace_back(&engine, this);
    engine.addSystem(*this);
}

Navigation::~Navigation() {
    engine_.removeSystem(*this);
    std::erase_if(registry(), [this](const auto& entry) { return entry.second == this; });
}

// With two services on one engine, the one attached first answers.
Navigation* Navigation::of(const Engine& engine) {
    for (const auto& [e, nav] : registry())
        if (e == &engine) return nav;
    return nullptr;
}

bool Navigation::hasMesh() const {
    return impl_->crowd != nullptr;
}
// The agent numbers are counted on the copy, so the stored counters stay untouched and repeated
// calls do not add up.
NavStats Navigation::stats() const {
    NavStats s = counts_;
    for (const Impl::Slot& slot : impl_->slots) {
        if (!slot.agent) continue;
        ++s.agents;
        if (slot.crowd >= 0) ++s.agentsOnMesh;
    }
    return s;
}

int Navigation::maxAgents() const {
    return static_cast<int>(impl_->slots.size());
}
glm::vec3 Navigation::originOffset() const {
    return impl_->frame.offset;
}
// Objects must move by the same delta before the next update. An object at x = 1000 with offset 0,
// moved by -1000, sits at 0 with offset -1000, which is still mesh x = 1000, so no outside move is
// seen.
void Navigation::shiftOrigin(glm::vec3 delta) {
    impl_->frame.offset += delta;
}

std::optional<glm::vec3> Navigation::nearestPoint(glm::vec3 world, glm::vec3 reach) const {
    if (!impl_->crowd) return std::nullopt;
    return impl_->crowd->nearestPoint(world, reach);
}

NavPathStatus Navigation::findPath(glm::vec3 from, glm::vec3 to, NavPath& path) const {
    path.clear();
    if (impl_->query) impl_->query->findPath(from, to, kPlacementReach, kDestinationReach, path);
    return path.status;
}

std::optional<glm::vec3> Navigation::randomPointAround(glm::vec3 centre, float radius, Random& random) const {
    if (!impl_->query) return std::nullopt;
    return impl_->query->randomPointAround(centre, radius, kPlacementReach, random);
}

std::optional<NavRayHit> Navigation::raycast(glm::vec3 from, glm::vec3 to) const {
    if (!impl_->query) return std::nullopt;
    return impl_->query->raycast(from, to, kPlacementReach);
}

std::optional<glm::vec3> Navigation::snapToMesh(glm::vec3 point, float maxDistance) const {
    if (!impl_->query) return std::nullopt;
    return impl_->query->snap(point, maxDistance);
}

bool Navigation::build(const NavGeometry& geometry) {
    Impl& m = *impl_;
    // Path status and destination are left alone here, because placing the agents below uses them
    // to plan again on the new mesh.
    for (Impl::Slot& s : m.slots) s.crowd = -1;  // the old crowd goes with the old mesh
    // The query refers to the mesh the crowd owns, so it must go first.
    m.query.reset();
    m.crowd.reset();
    ++counts_.builds;

    NavMeshBuild result = buildNavMesh(geometry, settings, m.frame);
    counts_.tiles = result.tiles;
    counts_.polygons = result.polygons;
    const std::string sceneName(engine_.scene().name());
    if (result.mesh) {
        auto crowd =
            std::make_unique<NavCrowd>(std::move(result.mesh), maxAgents(), kMaxAgentRadius, m.frame);
        // The query keeps a reference to the crowd's mesh. Moving the unique_ptr afterwards moves
        // only the pointer, so that reference stays good.
        auto query = crowd->ready() ? std::make_unique<NavQuery>(crowd->mesh(), m.frame) : nullptr;
        // Both are stored or neither, so hasMesh(), which looks at the crowd alone, also tells
        // whether queries can answer.
        if (query && query->ready()) {
            m.crowd = std::move(crowd);
            m.query = std::move(query);
        } else {
            logError("navigation: Detour could not set up the crowd or its queries for scene '" + sceneName +
                     "'; agents stay off the mesh");
        }
    } else if (result.failure) {
        logError("navigation: no mesh for scene '" + sceneName + "': " + result.failure +
                 "; agents stay off the mesh");
    } else {
        logError("navigation: scene '" + sceneName + "' has no walkable geometry (" +
                 std::to_string(result.triangles) + " triangles and " + std::to_string(result.solids) +
                 " solids on walkable layers, " + std::to_string(result.skipped) +
                 " skipped as unusable); agents stay off the mesh");
    }
    // The builder may have reported tiles although the crowd or query then failed, and the counts
    // describe the current mesh only.
    if (!m.crowd) {
        counts_.tiles = 0;
        counts_.polygons = 0;
    }

    // Agents enabled before this service existed are taken in now.
    std::vector<NavAgent*> agents;
    engine_.scene().findAll(agents);
    // An agent turned away by a full table owns no slot, so each build tries it again and counts
    // another refusal if there is still no room.
    for (NavAgent* a : agents)
        if (a->isActiveAndEnabled() && !m.own(a->slot_, *a)) a->slot_ = enlist(*a);

    for (Impl::Slot& s : m.slots) {
        NavAgent* a = s.agent.get();
        if (!a) continue;
        const glm::vec3 at = a->transform().position();
        // A failed placement gives up the destination, so a later build does not resume that walk.
        // Recording where the object stands keeps the next update from taking it for an outside
        // move and searching again every frame.
        if (!m.place(s, *a, at)) {
            s.path = NavPathStatus::None;
            s.meshPosition = m.frame.toMesh(at);
        }
    }
    return m.crowd != nullptr;
}

void Navigation::rebuildFromSource() {
    // Cleared before gathering, so a request made while the source runs is kept for the next
    // update.
    rebuildRequested_ = false;
    Impl& m = *impl_;
    m.gathered.clear();
    if (geometrySource) {
        geometrySource(engine_.scene(), settings.walkableLayers, m.gathered);
    } else {
        logWarning("navigation: a rebuild was asked for but no geometry source is attached");
    }
    // Without a source the build still runs, on the emptied geometry, so the previous mesh is
    // dropped rather than kept.
    build(m.gathered);
}

int Navigation::enlist(NavAgent& agent) {
    Impl& m = *impl_;
    auto free = std::find_if(m.slots.begin(), m.slots.end(), [](const Impl::Slot& s) { return !s.agent; });
    if (free == m.slots.end()) {
        ++counts_.agentsRefused;
        logWarning("navigation: the agent table is full (" + std::to_string(m.slots.size()) + "); '" +
                   agent.object().name + "' stays off the mesh");
        return -1;
    }
    *free = Impl::Slot{};
    // The slot is taken even when placement fails: the agent is then tracked off the mesh until it
    // is moved, warped or a build places it. Its position is recorded first so that a failure
    // leaves a valid one to compare with.
    free->agent = Handle<NavAgent>(&agent);
    const glm::vec3 at = agent.transform().position();
    free->meshPosition = m.frame.toMesh(at);
    m.place(*free, agent, at);
    return static_cast<int>(free - m.slots.begin());
}

void Navigation::release(int slot, const NavAgent& agent) {
    Impl::Slot* s = impl_->own(slot, agent);
    if (!s) return;
    // The crowd entry must go while the slot still holds its index; the next enlist overwrites the
    // whole slot.
    impl_->leaveCrowd(*s);
    s->agent.reset();
}

bool Navigation::isOnMesh(int slot, const NavAgent& agent) const {
    const Impl::Slot* s = impl_->own(slot, agent);
    return s && s->crowd >= 0;
}

bool Navigation::setDestination(int slot, const NavAgent& agent, glm::vec3 world) {
    Impl& m = *impl_;
    Impl::Slot* s = m.own(slot, agent);
    if (!s || s->crowd < 0) return false;
    // Stored even when planning finds nothing; the None status then marks it as unused.
    s->destination = m.frame.toMesh(world);
    s->path = m.crowd->plan(s->crowd, world, kDestinationReach);
    return s->path != NavPathStatus::None;
}

void Navigation::resetPath(int slot, const NavAgent& agent) {
    Impl::Slot* s = impl_->own(slot, agent);
    if (!s || s->crowd < 0) return;
    s->path = NavPathStatus::None;
    impl_->crowd->clearPath(s->crowd);
}

// A warp that finds no mesh point leaves the agent and its path as they were, unlike a transform
// write off the mesh, which takes it out of the crowd.
bool Navigation::warp(int slot, NavAgent& agent, glm::vec3 world) {
    Impl::Slot* s = impl_->own(slot, agent);
    return s && impl_->place(*s, agent, world);
}

NavPathStatus Navigation::pathStatus(int slot, const NavAgent& agent) const {
    const Impl::Slot* s = impl_->own(slot, agent);
    return s && s->crowd >= 0 ? s->path : NavPathStatus::None;
}

float Navigation::remainingDistance(int slot, const NavAgent& agent) const {
    const Impl::Slot* s = impl_->own(slot, agent);
    if (!s || s->crowd < 0 || s->path == NavPathStatus::None) return 0.0f;
    return impl_->crowd->remainingDistance(s->crowd);
}

std::optional<glm::vec3> Navigation::destination(int slot, const NavAgent& agent) const {
    const Impl::Slot* s = impl_->own(slot, agent);
    if (!s || s->crowd < 0 || s->path == NavPathStatus::None) return std::nullopt;
    // This is the point that was asked for, not the mesh point the path ends at, moved along with
    // any origin shift since.
    return impl_->frame.toWorld(s->destination);
}

glm::vec3 Navigation::velocity(int slot, const NavAgent& agent) const {
    const Impl::Slot* s = impl_->own(slot, agent);
    if (!s || s->crowd < 0) return glm::vec3(0.0f);
    return impl_->crowd->velocity(s->crowd);
}

void Navigation::afterRoutines(Engine& engine) {
    // Done before the time check, so a requested rebuild happens even while the time scale is 0.
    if (rebuildRequested_) rebuildFromSource();
    Impl& m = *impl_;
    const float seconds = engine.time().frameTime();
    // Written as a negation so that a NaN frame time also stops here.
    if (!m.crowd || !(seconds > 0.0f)) return;

    // Before the step: take in moves made by others, then this frame's tunables.
    for (Impl::Slot& s : m.slots) {
        if (!s.agent.id().generation) continue;
        NavAgent* a = s.agent.get();
        if (!a) {  // freed without a disable; cannot happen through the scene, but never follow a stale slot
            m.leaveCrowd(s);
            s.agent.reset();
            continue;
        }
        const glm::vec3 at = a->transform().position();
        const glm::vec3 mesh = m.frame.toMesh(at);
        // Compared in mesh space, axis by axis, so an origin shift is no move. An object written
        // 0.5 m aside is placed again from there; one moved where there is no mesh leaves the
        // crowd, and is searched for again only after it moves once more.
        if (glm::any(glm::greaterThan(glm::abs(mesh - s.meshPosition), glm::vec3(kMovedTolerance))) &&
            !m.place(s, *a, at)) {
            m.leaveCrowd(s);
            s.meshPosition = mesh;
        }
        // Sent every frame because the braking cap shrinks as the remaining distance does, and
        // scripts may change the tunables at any time.
        if (s.crowd >= 0) m.crowd->setParams(s.crowd, m.paramsOf(*a, m.speedCap(s, *a)));
    }

    m.crowd->update(seconds);

    for (Impl::Slot& s : m.slots) {
        if (s.crowd < 0) continue;
        // No null check is needed: the first loop took slots with a dead agent out of the crowd.
        NavAgent* a = s.agent.get();
        const glm::vec3 p = m.crowd->position(s.crowd);
        const glm::vec3 mesh = m.frame.toMesh(p);
        // An agent that stood still gets no transform write. Recording the new position marks the
        // move as the crowd's own, so the next update does not place the agent again.
        if (mesh != s.meshPosition) a->transform().setPosition(p);
        s.meshPosition = mesh;
        if (a->updateRotation) m.turn(*a, m.crowd->velocity(s.crowd), seconds);
    }
}

// Agents keep their slots; only their crowd indices and paths are dropped. The geometry source is
// deliberately not among the things reset.
void Navigation::sceneUnloading(Engine&) {
    Impl& m = *impl_;
    for (Impl::Slot& s : m.slots) {
        s.crowd = -1;
        s.path = NavPathStatus::None;
    }
    m.query.reset();
    m.crowd.reset();
    m.frame.offset = glm::vec3(0.0f);
    settings = NavBuildSettings{};
    rebuildRequested_ = false;
    counts_.tiles = 0;
    counts_.polygons = 0;
}

}  // namespace precinct
