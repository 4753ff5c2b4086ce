#pragma once
// The navigation service: builds the scene's navigation mesh with Recast and moves every NavAgent on
// it with one DetourCrowd crowd, once per frame after the routines (the engine's afterRoutines hook).
//
// A scene that has agents asks for its mesh: its builder, or the component that switches on a map
// section, calls requestRebuild() (geometry from `geometrySource`) or build() with geometry of its own.
// Agents enabled before a mesh exists wait off the mesh and are placed when one is built. Unloading a
// scene drops the mesh and puts `settings` and the origin offset back to their defaults.
//
// The crowd moves agents by the scaled frame time, so nothing moves while the time scale is 0.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "common/layers.h"
#include "platform/engine_system.h"
#include "platform/navigation/nav_build_settings.h"
#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/nav_path.h"
#include "platform/navigation/nav_path_status.h"
#include "platform/navigation/nav_ray_hit.h"

namespace precinct {

class Engine;
class NavAgent;
class Random;
class Scene;

struct NavStats {
    int tiles = 0;     // of the current mesh
    int polygons = 0;  // of the current mesh
    int agents = 0;    // enabled agents the service tracks
    int agentsOnMesh = 0;
    std::uint64_t agentsRefused = 0;  // enables turned away because the agent table was full
    std::uint64_t builds = 0;
};

class Navigation final : public EngineSystem {
public:
    static constexpr int kDefaultMaxAgents = 256;
    // Half extents (x, y, z) of the box searched round a point for the mesh: when an agent is enabled,
    // warped or moved by a transform write (placement) and round a destination. Farther is off the mesh.
    static constexpr glm::vec3 kPlacementReach{1.0f, 2.0f, 1.0f};
    static constexpr glm::vec3 kDestinationReach{2.0f, 4.0f, 2.0f};
    // Agents are kept apart as at most this wide; a larger radius is treated as this one.
    static constexpr float kMaxAgentRadius = 2.0f;

    // Attaches itself to the engine (as a system, and for Navigation::of) until destroyed. At most
    // `maxAgents` agents are tracked at once; further enables stay off the mesh and are counted.
    explicit Navigation(Engine& engine, int maxAgents = kDefaultMaxAgents);
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // The service attached to `engine`, or null.
    static Navigation* of(const Engine& engine);

    // Read by every build; reset to defaults when a scene unloads, so each scene sets its own.
    NavBuildSettings settings;
    // Fills the geometry a requested rebuild uses, from the live scene, keeping what lies on the given
    // walkable layers. Stays across scene loads. By default the static colliders of the engine's
    // physics world (gatherSceneStaticColliders).
    std::function<void(Scene&, LayerMask, NavGeometry&)> geometrySource;

    // Replaces the mesh with one built from `geometry` (world space), then places every enabled agent
    // again at its object's position, keeping its destination. With no walkable surface in the result
    // it logs one line naming the scene, leaves no mesh (every agent reads off the mesh) and returns false.
    bool build(const NavGeometry& geometry);
    // Rebuilds from `geometrySource` at the start of the next navigation update (a map section was
    // switched on). Several requests in one frame make one build.
    void requestRebuild() { rebuildRequested_ = true; }
    bool rebuildPending() const { return rebuildRequested_; }
    bool hasMesh() const;

    // world = mesh + offset. A world recentre that moves every object by `delta` calls shiftOrigin(delta)
    // in the same frame; agents then keep their places on the mesh and their destinations.
    glm::vec3 originOffset() const;
    void shiftOrigin(glm::vec3 delta);

    // The mesh point nearest `world` within `reach`, in world space; empty off the mesh or without one.
    std::optional<glm::vec3> nearestPoint(glm::vec3 world, glm::vec3 reach = kPlacementReach) const;

    // Queries on the current mesh that need no agent, in world space; none allocates. Each answers
    // "not found" (None, empty) without a mesh, for non-finite input and when its start is off the
    // mesh. A start (`from`, `centre`) is looked for within kPlacementReach of the point given and a
    // destination within kDestinationReach, as for agents.

    // The corners an agent would walk from `from` to `to`, written into `path` (cleared first); its
    // status is returned. None also when no mesh point is near `to`.
    NavPathStatus findPath(glm::vec3 from, glm::vec3 to, NavPath& path) const;
    // A mesh point within `radius` metres of `centre`, measured horizontally, that can be walked to
    // from it: uniform over that ground, drawn from `random` (the scene's: Engine::random()) until a
    // draw lands on it; when 32 draws miss (little of the circle is walkable), the point nearest the
    // centre of a polygon the walk reaches. Empty unless radius > 0. The same mesh, arguments and
    // state of `random` give the same point.
    std::optional<glm::vec3> randomPointAround(glm::vec3 centre, float radius, Random& random) const;
    // Walks the mesh in a straight line from `from` towards `to` (its horizontal position; the line
    // follows the ground's height) and says where the mesh's edge stopped it, if it did.
    std::optional<NavRayHit> raycast(glm::vec3 from, glm::vec3 to) const;
    // The mesh point nearest `point`, when it is at most `maxDistance` metres away; empty unless
    // maxDistance > 0.
    std::optional<glm::vec3> snapToMesh(glm::vec3 point, float maxDistance) const;

    NavStats stats() const;
    int maxAgents() const;

    void afterRoutines(Engine& engine) override;
    void sceneUnloading(Engine& engine) override;

private:
    friend class NavAgent;
    struct Impl;

    // The agent table, used by NavAgent. `slot` is what enlist returned; calls with a slot that is not
    // the agent's own do nothing and answer as if the agent were off the mesh.
    int enlist(NavAgent& agent);
    void release(int slot, const NavAgent& agent);
    bool isOnMesh(int slot, const NavAgent& agent) const;
    bool setDestination(int slot, const NavAgent& agent, glm::vec3 world);
    void resetPath(int slot, const NavAgent& agent);
    bool warp(int slot, NavAgent& agent, glm::vec3 world);
    NavPathStatus pathStatus(int slot, const NavAgent& agent) const;
    float remainingDistance(int slot, const NavAgent& agent) const;
    std::optional<glm::vec3> destination(int slot, const NavAgent& agent) const;
    glm::vec3 velocity(int slot, const NavAgent& agent) const;

    void rebuildFromSource();

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    NavStats counts_;  // the counters; agent numbers are counted when asked
    bool rebuildRequested_ = false;
};

}  // namespace precinct
