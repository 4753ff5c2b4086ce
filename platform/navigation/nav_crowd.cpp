/*
 * Runs Detour's crowd and a mesh query behind agent indices and world-space points, which are
 * converted to Recast's frame on the way in and back on the way out. plan searches at once and
 * writes the result straight into the crowd's agent; later update calls steer along it. The
 * distance functions read the same corridor and corners back. The constructor sets ready_ only
 * after mesh, query and crowd are all set up, and the other methods count on that.
 */
#include "platform/navigation/nav_crowd.h"

#include <cmath>

#include <DetourCommon.h>
#include <DetourNavMesh.h>

namespace precinct {
namespace {

constexpr int kQueryNodes = 4096;  // search nodes for planning; enough for any path the corridor can hold
constexpr float kSeparationWeight = 2.0f;
constexpr unsigned char kCrowdFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                      DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

dtCrowdAgentParams crowdParams(const NavAgentParams& p) {
    dtCrowdAgentParams c{};
    c.radius = p.radius;
    c.height = p.height;
    c.maxAcceleration = p.maxAcceleration;
    c.maxSpeed = p.maxSpeed;
    // Both ranges grow with the agent: a radius of 0.5 gives 6 m for neighbours and walls and 15 m
    // for shortening the path.
    c.collisionQueryRange = p.radius * 12.0f;
    c.pathOptimizationRange = p.radius * 30.0f;
    c.separationWeight = kSeparationWeight;
    c.updateFlags = kCrowdFlags;
    // Slot 0 is the avoidance setting the constructor tunes.
    c.obstacleAvoidanceType = 0;
    c.queryFilterType = 0;
    c.userData = nullptr;
    return c;
}

float length3(const float* a, const float* b) {
    return dtVdist(a, b);
}

// Detour picks the nearest of the polygons whose bounds overlap the search box, which can put the
// point outside the box; reach is a promise here, so such points count as not found.
bool findWithin(const dtNavMeshQuery& query, const dtQueryFilter& filter, const float* centre,
                const float* extents, dtPolyRef& ref, float* nearest) {
    constexpr float kSlack = 1e-3f;
    ref = 0;
    // Detour reports success even when it finds no polygon, so the reference has to be tested as
    // well.
    if (dtStatusFailed(query.findNearestPoly(centre, extents, &filter, &ref, nearest)) || ref == 0)
        return false;
    for (int i = 0; i < 3; ++i)
        if (std::abs(nearest[i] - centre[i]) > extents[i] + kSlack) return false;
    return true;
}

}  // namespace

NavCrowd::NavCrowd(NavMeshPtr mesh, int maxAgents, float maxAgentRadius, const NavFrame& frame)
    : mesh_(std::move(mesh)), frame_(frame) {
    query_ = dtAllocNavMeshQuery();
    crowd_ = dtAllocCrowd();
    if (!mesh_ || !query_ || !crowd_) return;
    if (dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) return;
    if (!crowd_->init(maxAgents, maxAgentRadius, mesh_.get())) return;
    // One avoidance setting for everyone: a medium-quality adaptive sampling, cheap enough for phones.
    dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
    ready_ = true;
}

NavCrowd::~NavCrowd() {
    // The crowd and the query both point into the mesh; mesh_ is a member and is let go only after
    // this body has freed them.
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
}

std::optional<glm::vec3> NavCrowd::nearestPoint(glm::vec3 world, glm::vec3 reach) const {
    float centre[3], extents[3] = {reach.x, reach.y, reach.z}, nearest[3];
    frame_.toRecast(world, centre);
    dtPolyRef ref = 0;
    if (!findWithin(*query_, filter_, centre, extents, ref, nearest)) return std::nullopt;
    return frame_.fromRecast(nearest);
}

int NavCrowd::add(glm::vec3 world, const NavAgentParams& params) {
    float p[3];
    frame_.toRecast(world, p);
    const dtCrowdAgentParams c = crowdParams(params);
    // Detour copies the parameters and returns the new agent's index, or -1 when the crowd is
    // full.
    return crowd_->addAgent(p, &c);
}

void NavCrowd::remove(int agent) {
    crowd_->removeAgent(agent);
}

void NavCrowd::setParams(int agent, const NavAgentParams& params) {
    const dtCrowdAgentParams c = crowdParams(params);
    crowd_->updateAgentParameters(agent, &c);
}

NavPathStatus NavCrowd::plan(int agent, glm::vec3 world, glm::vec3 reach) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent);
    // An index can be in range and still name an unused entry, hence the second test.
    if (!ag || !ag->active) return NavPathStatus::None;
    float target[3], extents[3] = {reach.x, reach.y, reach.z}, nearest[3];
    frame_.toRecast(world, target);
    dtPolyRef targetRef = 0;
    if (!findWithin(*query_, filter_, target, extents, targetRef, nearest)) {
        // A failed request also drops the earlier path, so the agent does not go on walking to its
        // old target.
        clearPath(agent);
        return NavPathStatus::None;
    }

    // A destination moved within the polygon the path already ends in (a target followed every frame)
    // only slides the end of the corridor; no new search.
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->partial && ag->targetRef == targetRef &&
        ag->corridor.getLastPoly() == targetRef &&
        ag->corridor.moveTargetPosition(nearest, query_, &filter_)) {
        // The corridor's end has already moved; the stored target and the corners must follow, or
        // distanceToNearEnd would measure to the old end.
        dtVcopy(ag->targetPos, nearest);
        refreshCorners(*ag);
        return NavPathStatus::Complete;
    }

    int count = 0;
    // The search starts from the corridor's first polygon, the one the agent stands on.
    const dtStatus status = query_->findPath(ag->corridor.getFirstPoly(), targetRef, ag->npos, nearest,
                                             &filter_, path_.data(), &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) {
        clearPath(agent);
        return NavPathStatus::None;
    }
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT);
    float end[3];
    dtVcopy(end, nearest);
    // A corridor must end on its last polygon. When the search stopped in another polygon than the
    // target's, the end is pulled to the closest point there; otherwise it stays at the point
    // found.
    if (path_[static_cast<std::size_t>(count - 1)] != targetRef)
        query_->closestPointOnPoly(path_[static_cast<std::size_t>(count - 1)], nearest, end, nullptr);

    // What the crowd itself does when a queued path request completes, done here at once so that the
    // path can be read back in the same frame.
    ag->corridor.setCorridor(end, path_.data(), count);
    // Discards the cached nearby walls, so the next update gathers them again.
    ag->boundary.reset();
    ag->partial = partial;
    // The target asked for is kept here even if the path ends short of it; the shortcut above
    // compares against this reference.
    ag->targetRef = targetRef;
    dtVcopy(ag->targetPos, nearest);
    // Together with the valid state below, this marks the target as already answered rather than
    // as a request still waiting in the crowd's path queue.
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.0f;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    refreshCorners(*ag);
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

void NavCrowd::refreshCorners(dtCrowdAgent& ag) {
    // The agent's corner list is what steering and distanceToNearEnd read, so it has to be found
    // again whenever the corridor changes outside an update.
    ag.ncorners = ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys,
                                          DT_CROWDAGENT_MAX_CORNERS, query_, &filter_);
}

void NavCrowd::clearPath(int agent) {
    crowd_->resetMoveTarget(agent);
}

float NavCrowd::remainingDistance(int agent) {
    const dtCrowdAgent* ag = crowd_->getAgent(agent);
    if (!ag || !ag->active || ag->corridor.getPathCount() == 0) return 0.0f;
    // The buffers are members reused by each call. They hold one point more than the longest path
    // has polygons: four polygons have three shared edges to turn at, plus the start and the end.
    int count = 0;
    if (dtStatusFailed(query_->findStraightPath(
            ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(),
            straight_.data(), straightFlags_.data(), straightPolys_.data(), &count, kMaxPathPolygons + 1, 0)))
        return 0.0f;
    // Adds up the legs between corners: points (0, 0), (3, 0) and (3, 4) give 3 + 4 = 7.
    float total = 0.0f;
    for (int i = 1; i < count; ++i)
        total += length3(&straight_[static_cast<std::size_t>(i - 1) * 3],
                         &straight_[static_cast<std::size_t>(i) * 3]);
    return total;
}

std::optional<float> NavCrowd::distanceToNearEnd(int agent) const {
    const dtCrowdAgent* ag = crowd_->getAgent(agent);
    if (!ag || !ag->active || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return std::nullopt;
    if (ag->ncorners == 0) return 0.0f;  // standing on the end
    // The agent carries only its next few corners. Unless the last of them is the path's end,
    // their sum would be too short, so no distance is given.
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) return std::nullopt;
    // The corner list leaves out the agent's own position, so the first leg is added separately.
    float total = length3(ag->npos, ag->cornerVerts);
    for (int i = 1; i < ag->ncorners; ++i)
        total += length3(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
    return total;
}

glm::vec3 NavCrowd::position(int agent) const {
    // The index must be one that add gave out; unlike the distance functions, this uses the agent
    // without testing it.
    return frame_.fromRecast(crowd_->getAgent(agent)->npos);
}

glm::vec3 NavCrowd::velocity(int agent) const {
    // A velocity has no place in the world, so the static conversion is used, which takes no frame
    // origin.
    return NavFrame::directionFromRecast(crowd_->getAgent(agent)->vel);
}

void NavCrowd::update(float seconds) {
    crowd_->update(seconds, nullptr);
}

}  // namespace precinct
