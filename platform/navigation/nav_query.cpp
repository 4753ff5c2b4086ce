#include "platform/navigation/nav_query.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <DetourCommon.h>
#include <DetourNavMesh.h>

namespace precinct {
namespace {

constexpr int kQueryNodes = 4096;  // search nodes; enough for a path of NavPath::kMaxPolygons
// Points farther out than this from the mesh origin, in any axis, are off every mesh: Detour's tile
// arithmetic is done in int and must not overflow.
constexpr float kFarthest = 1.0e7f;
// How high above and below a drawn point a polygon of the circle is looked for.
constexpr float kAreaHeightReach = 1000.0f;
// Half width of the column a drawn point's polygons are looked for in; the point itself decides.
constexpr float kColumnHalf = 0.01f;
// Float slack on distance promises, well below a voxel.
constexpr float kSlack = 1e-3f;

bool usable(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::abs(v.x) < kFarthest &&
           std::abs(v.y) < kFarthest && std::abs(v.z) < kFarthest;
}

float horizontal(const float* a, const float* b) {
    return std::hypot(a[0] - b[0], a[2] - b[2]);
}

}  // namespace

NavQuery::NavQuery(const dtNavMesh& mesh, const NavFrame& frame) : frame_(frame) {
    query_ = dtAllocNavMeshQuery();
    ready_ = query_ && !dtStatusFailed(query_->init(&mesh, kQueryNodes));
}

NavQuery::~NavQuery() {
    dtFreeNavMeshQuery(query_);
}

dtPolyRef NavQuery::find(glm::vec3 world, glm::vec3 reach, float* nearest) const {
    if (!usable(frame_.toMesh(world))) return 0;
    float centre[3], extents[3] = {reach.x, reach.y, reach.z};
    frame_.toRecast(world, centre);
    dtPolyRef ref = 0;
    if (dtStatusFailed(query_->findNearestPoly(centre, extents, &filter_, &ref, nearest)) || ref == 0)
        return 0;
    // Detour may answer with a point outside the box; reach is a promise.
    for (int i = 0; i < 3; ++i)
        if (std::abs(nearest[i] - centre[i]) > extents[i] + kSlack) return 0;
    return ref;
}

void NavQuery::findPath(glm::vec3 from, glm::vec3 to, glm::vec3 fromReach, glm::vec3 toReach, NavPath& out) {
    out.clear();
    float start[3], end[3];
    const dtPolyRef startRef = find(from, fromReach, start);
    if (!startRef) return;
    const dtPolyRef endRef = find(to, toReach, end);
    if (!endRef) return;
    int count = 0;
    if (dtStatusFailed(query_->findPath(startRef, endRef, start, end, &filter_, path_.data(), &count,
                                        NavPath::kMaxPolygons)) ||
        count == 0)
        return;
    // Cut short (unreachable, or longer than the buffer): the path ends where its last polygon is
    // nearest the destination.
    const bool partial = path_[static_cast<std::size_t>(count - 1)] != endRef;
    if (partial) {
        float clamped[3];
        if (dtStatusFailed(query_->closestPointOnPoly(path_[static_cast<std::size_t>(count - 1)], end,
                                                      clamped, nullptr)))
            return;
        dtVcopy(end, clamped);
    }
    int corners = 0;
    if (dtStatusFailed(query_->findStraightPath(start, end, path_.data(), count, straight_.data(), nullptr,
                                                nullptr, &corners, NavPath::kMaxCorners, 0)) ||
        corners == 0)
        return;
    for (int i = 0; i < corners; ++i)
        out.cornerPoints[static_cast<std::size_t>(i)] =
            frame_.fromRecast(&straight_[static_cast<std::size_t>(i) * 3]);
    // Detour folds an end that equals the start into one corner; a path always has both.
    if (corners == 1) out.cornerPoints[static_cast<std::size_t>(corners++)] = out.cornerPoints[0];
    out.cornerCount = corners;
    out.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

bool NavQuery::heightInArea(const float* p, float& height) {
    const float extents[3] = {kColumnHalf, kAreaHeightReach, kColumnHalf};
    int count = 0;
    if (dtStatusFailed(query_->queryPolygons(p, extents, &filter_, under_.data(), &count,
                                             static_cast<int>(under_.size()))))
        return false;
    const dtPolyRef* areaBegin = area_.data();
    const dtPolyRef* areaEnd = areaBegin + areaCount_;
    bool found = false;
    for (int i = 0; i < count; ++i) {
        const dtPolyRef ref = under_[static_cast<std::size_t>(i)];
        float h = 0.0f;
        if (!std::binary_search(areaBegin, areaEnd, ref) || dtStatusFailed(query_->getPolyHeight(ref, p, &h)))
            continue;
        if (!found || std::abs(h - p[1]) < std::abs(height - p[1])) height = h;
        found = true;
    }
    return found;
}

std::optional<glm::vec3> NavQuery::randomPointAround(glm::vec3 centre, float radius, glm::vec3 centreReach,
                                                     Random& random) {
    if (!std::isfinite(radius) || !(radius > 0.0f) || !(radius < kFarthest)) return std::nullopt;
    float start[3];
    const dtPolyRef startRef = find(centre, centreReach, start);
    if (!startRef) return std::nullopt;
    float c[3];
    frame_.toRecast(centre, c);
    areaCount_ = 0;
    if (dtStatusFailed(query_->findPolysAroundCircle(startRef, c, radius, &filter_, area_.data(), nullptr,
                                                     nullptr, &areaCount_, kMaxAreaPolygons)) ||
        areaCount_ == 0)
        return std::nullopt;
    std::sort(area_.data(), area_.data() + areaCount_);

    // Uniform over the circle, kept where the reached mesh lies under or over the draw: uniform over
    // the walkable ground in the circle that can be walked to from the centre.
    for (int attempt = 0; attempt < kRandomAttempts; ++attempt) {
        const glm::vec2 d = random.insideUnitCircle() * radius;
        float p[3] = {c[0] + d.x, c[1], c[2] + d.y}, height = 0.0f;
        if (heightInArea(p, height)) {
            p[1] = height;
            return frame_.fromRecast(p);
        }
    }
    // Little of the circle is walkable: the point of a reached polygon nearest the centre, which each
    // one the search went on to has inside the circle.
    const dtPolyRef pick = area_[random.pickIndex(static_cast<std::size_t>(areaCount_))];
    float q[3];
    if (!dtStatusFailed(query_->closestPointOnPoly(pick, c, q, nullptr)) && horizontal(q, c) <= radius)
        return frame_.fromRecast(q);
    if (horizontal(start, c) <= radius) return frame_.fromRecast(start);
    return std::nullopt;
}

std::optional<NavRayHit> NavQuery::raycast(glm::vec3 from, glm::vec3 to, glm::vec3 fromReach) {
    if (!usable(frame_.toMesh(to))) return std::nullopt;
    float start[3];
    const dtPolyRef startRef = find(from, fromReach, start);
    if (!startRef) return std::nullopt;
    float end[3];
    frame_.toRecast(to, end);
    end[1] = start[1];
    float t = 0.0f, normal[3] = {0.0f, 0.0f, 0.0f};
    int count = 0;
    const dtStatus status = query_->raycast(startRef, start, end, &filter_, &t, normal, path_.data(), &count,
                                            NavPath::kMaxPolygons);
    if (dtStatusFailed(status)) return std::nullopt;

    NavRayHit out;
    out.hit = t <= 1.0f;
    float stop[3];
    if (out.hit) {
        dtVlerp(stop, start, end, t);
        const glm::vec3 n = NavFrame::directionFromRecast(normal) * glm::vec3(1.0f, 0.0f, 1.0f);
        const glm::vec3 along = NavFrame::directionFromRecast(end) - NavFrame::directionFromRecast(start);
        if (glm::length(n) > 0.0f) out.normal = glm::normalize(glm::dot(n, along) > 0.0f ? -n : n);
    } else {
        dtVcopy(stop, end);
    }
    // The ray runs in the horizontal; its stop takes the height of the polygon it ended in.
    dtPolyRef last = count > 0 ? path_[static_cast<std::size_t>(count - 1)] : startRef;
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        const float column[3] = {kColumnHalf, fromReach.y, kColumnHalf};
        float nearest[3];
        if (dtStatusFailed(query_->findNearestPoly(stop, column, &filter_, &last, nearest)) || last == 0)
            return std::nullopt;
    }
    float h = 0.0f;
    if (!dtStatusFailed(query_->getPolyHeight(last, stop, &h))) {
        stop[1] = h;
    } else {
        float closest[3];
        if (dtStatusFailed(query_->closestPointOnPoly(last, stop, closest, nullptr))) return std::nullopt;
        dtVcopy(stop, closest);
    }
    out.point = frame_.fromRecast(stop);
    out.distance = horizontal(start, stop);
    return out;
}

std::optional<glm::vec3> NavQuery::snap(glm::vec3 point, float maxDistance) const {
    if (!std::isfinite(maxDistance) || !(maxDistance > 0.0f)) return std::nullopt;
    const float d = std::min(maxDistance, kFarthest);
    float nearest[3];
    if (!find(point, glm::vec3(d), nearest)) return std::nullopt;
    float p[3];
    frame_.toRecast(point, p);
    if (dtVdist(nearest, p) > d + kSlack) return std::nullopt;
    return frame_.fromRecast(nearest);
}

}  // namespace precinct
