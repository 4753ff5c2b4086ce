/*
 * Turns world-space shapes into a tiled Detour mesh, working in Recast's mirrored frame with the
 * origin offset taken out. Shapes on walkable layers are first checked, converted and gathered
 * with their common bounds, which then fix the tile grid. Each shape is listed under the tiles it
 * can affect, and each tile with a shape goes through Recast on its own and is handed to Detour. A
 * tile that fails or comes out empty is left out while the others go on; settings or a layout that
 * cannot work end the build with a failure text.
 */
#include "platform/navigation/nav_mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "platform/log.h"
#include "platform/navigation/nav_convex.h"

namespace precinct {
namespace {

// A polygon reference has 32 bits: tile and polygon numbers share 22 of them, leaving Detour the 10
// bits of salt it requires.
constexpr int kReferenceBits = 22;
// With all 14 bits spent on tiles, 8 are left for polygons, so 256 to a tile.
constexpr int kMaxTileBits = 14;
constexpr float kMaxEdgeLength = 12.0f;  // metres; longer mesh edges are split
// In cells, not metres: how far a simplified outline may stray from the voxel edge.
constexpr float kMaxSimplificationError = 1.3f;
constexpr int kMinRegionCells = 8 * 8;      // islands smaller than this are dropped
constexpr int kMergeRegionCells = 20 * 20;  // regions smaller than this merge into neighbours
constexpr unsigned short kWalkableFlag = 1;
// The up component of a unit normal a hair flatter than 45 degrees from level: of two faces at right
// angles, at least one is steeper, rounding and all.
constexpr float kSteepest = 0.7072f;

class BuildContext : public rcContext {
public:
    // True switches logging on; with it off, rcContext drops messages before they get to doLog.
    BuildContext() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR)
            logError("navigation build: " + std::string(message, static_cast<std::size_t>(length)));
    }
};

// Recast's objects come from its own allocator and need its matching free functions. Held in
// unique_ptr with these deleters, they are released on each early return of buildTile.
struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// A NaN or infinity let through would spoil the shared bounds, and with them the grid that all
// tiles are laid on.
bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(glm::quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Everything on walkable layers, converted to Recast's frame.
struct Input {
    // Flat x, y, z triples, with three vertex numbers per entry of `areas` in the list below, as
    // Recast reads them. The bounds start inside out, so the first point added sets both ends.
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> areas;  // one per triangle
    std::vector<NavConvex> solids;
    glm::vec3 boundsMin{std::numeric_limits<float>::max()};
    glm::vec3 boundsMax{std::numeric_limits<float>::lowest()};

    int addVertex(glm::vec3 p) {
        vertices.insert(vertices.end(), {p.x, p.y, p.z});
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
        return static_cast<int>(vertices.size() / 3) - 1;
    }
    glm::vec3 vertex(int i) const {
        const auto k = static_cast<std::size_t>(i) * 3;
        return {vertices[k], vertices[k + 1], vertices[k + 2]};
    }
    void addTriangle(int a, int b, int c, unsigned char area) {
        triangles.insert(triangles.end(), {a, b, c});
        areas.push_back(area);
    }
    void addSolid(const NavConvex& solid) {
        solids.push_back(solid);
        boundsMin = glm::min(boundsMin, solid.boundsMin);
        boundsMax = glm::max(boundsMax, solid.boundsMax);
    }
};

glm::vec3 recastPoint(const NavFrame& frame, glm::vec3 world) {
    float p[3];
    frame.toRecast(world, p);
    return {p[0], p[1], p[2]};
}

// Converts a vertex when a kept triangle first names it, so vertices used just by other layers
// never widen the bounds. Indices are not checked here: NavGeometry stores none that is out of
// range.
void addSurfaces(const NavGeometry& geometry, LayerMask layers, const NavFrame& frame, float walkableCos,
                 Input& in, NavMeshBuild& out) {
    const std::span<const glm::vec3> source = geometry.vertices();
    constexpr int kUnconverted = -1, kNonFinite = -2;
    std::vector<int> converted(source.size(), kUnconverted);
    auto vertexOf = [&](std::uint32_t i) {
        // The reference stays good across addVertex, which grows the vertices of `in` but not
        // `converted`.
        int& v = converted[i];
        if (v == kUnconverted)
            v = finite(source[i]) ? in.addVertex(recastPoint(frame, source[i])) : kNonFinite;
        return v;
    };
    for (const NavTriangle& t : geometry.triangles()) {
        if (!maskHas(layers, t.layer)) continue;
        const int a = vertexOf(t.a), b = vertexOf(t.b), c = vertexOf(t.c);
        if (a < 0 || b < 0 || c < 0) {
            ++out.skipped;
            continue;
        }
        // The cross product's length is twice the triangle's area, and its y over that length is
        // the cosine of the slope. With a 45 degree limit (0.707), a 60 degree face gives 0.5 and
        // becomes RC_NULL_AREA: it is kept, since it still blocks.
        const glm::vec3 n = glm::cross(in.vertex(b) - in.vertex(a), in.vertex(c) - in.vertex(a));
        const float length = glm::length(n);
        // Written as a negation so that NaN is skipped too, along with triangles whose corners
        // coincide or lie in a line; this also keeps zero out of the division below.
        if (!(length > 0.0f)) {
            ++out.skipped;
            continue;
        }
        // Either side may face up: mesh windings are not trusted to mark a front.
        in.addTriangle(a, b, c, std::abs(n.y) / length > walkableCos ? RC_WALKABLE_AREA : RC_NULL_AREA);
        ++out.triangles;
    }
}

// A box's steep faces, more than 45 degrees from level, are rasterised as well as its inside filled,
// so that walls thinner than a cell still block: Recast marks every cell a triangle touches, while the
// fill only takes cells whose centre is inside. Two faces of a box meeting at an edge are at right
// angles, so at most one of them is flatter than that: every edge of the box's outline is on a steep
// face, and so is every cell the fill leaves out. The flat faces add nothing more: such a cell round a
// top either meets walkable ground within a climb below, which the steep face's span merges into and
// leaves walkable (a kerb), or lies on a drop, which the ledge filter takes from the top anyway.
// Leaving them out keeps a district's floors and slabs, most of its area, out of the rasteriser.
void addBoxWalls(const NavConvex& solid, const NavBox& box, const NavFrame& frame, float walkableCos,
                 Input& in) {
    // Needs a rotation of non-zero length, which addSolids checks before it calls.
    const glm::quat q = glm::normalize(box.rotation);
    int corner[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the corner number pick the positive side along the box's x, y and z
        // axes: corner 5 (binary 101) is +x, -y, +z.
        const glm::vec3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
        corner[i] = in.addVertex(recastPoint(frame, box.center + q * (sign * box.halfExtents)));
    }
    for (int axis = 0; axis < 3; ++axis) {
        const int j = 1 << ((axis + 1) % 3), k = 1 << ((axis + 2) % 3);
        for (int side = 0; side < 2; ++side) {
            // The positive face of an axis is read from plane 2 * axis and the negative one from
            // the next, so y uses 2 and 3. convexFromBox has to list its planes in that order.
            const glm::vec4& plane = solid.planes[static_cast<std::size_t>(axis * 2 + (side ? 0 : 1))];
            // A level box loses its top and bottom here (up component 1 and -1) and adds four
            // walls, 8 triangles. One tipped by 45 degrees has faces at 0.7071, just under the
            // limit, and they all stay.
            if (std::abs(plane.y) > kSteepest) continue;
            const int base = side ? (1 << axis) : 0;
            // Neighbours in this order differ in one bit, so the corners run round the face and
            // the diagonal from first to third splits it cleanly. For +x that is 1, 3, 7, 5.
            const int quad[4] = {corner[base], corner[base | j], corner[base | j | k], corner[base | k]};
            // The sign counts here, unlike in addSurfaces: a solid's underside must not become
            // ground. A wall can be walkable only when the slope limit is above 45 degrees.
            const unsigned char area = plane.y > walkableCos ? RC_WALKABLE_AREA : RC_NULL_AREA;
            in.addTriangle(quad[0], quad[1], quad[2], area);
            in.addTriangle(quad[0], quad[2], quad[3], area);
        }
    }
}

void addSolids(const NavGeometry& geometry, LayerMask layers, const NavFrame& frame, float walkableCos,
               Input& in, NavMeshBuild& out) {
    for (const NavBox& b : geometry.boxes()) {
        if (!maskHas(layers, b.layer)) continue;
        // The rotation's length is tested because addBoxWalls normalises it. A box flat along any
        // axis is skipped, not treated as a surface.
        if (!finite(b.center) || !finite(b.halfExtents) || !finite(b.rotation) ||
            !(glm::length(glm::vec4(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w)) > 0.0f) ||
            !(b.halfExtents.x > 0.0f && b.halfExtents.y > 0.0f && b.halfExtents.z > 0.0f)) {
            ++out.skipped;
            continue;
        }
        const NavConvex solid = convexFromBox(b, frame);
        in.addSolid(solid);
        // Wall triangles go into `in` without adding to out.triangles; the box counts once, as a
        // solid.
        addBoxWalls(solid, b, frame, walkableCos, in);
        ++out.solids;
    }
    for (const NavSphere& s : geometry.spheres()) {
        if (!maskHas(layers, s.layer)) continue;
        if (!finite(s.center) || !std::isfinite(s.radius) || !(s.radius > 0.0f)) {
            ++out.skipped;
            continue;
        }
        in.addSolid(convexFromSphere(s, frame));
        ++out.solids;
    }
    for (const NavCapsule& c : geometry.capsules()) {
        if (!maskHas(layers, c.layer)) continue;
        // End caps at the same point are accepted; only the radius has to be positive.
        if (!finite(c.a) || !finite(c.b) || !std::isfinite(c.radius) || !(c.radius > 0.0f)) {
            ++out.skipped;
            continue;
        }
        in.addSolid(convexFromCapsule(c, frame));
        ++out.solids;
    }
}

// A grid in x and z starting at the lowest corner of the bounds. `tileWorld` is a tile's side in
// metres without its border.
struct TileGrid {
    glm::vec3 origin;
    float tileWorld;
    int columns, rows;
    int borderCells;

    // The tiles whose bordered area overlaps [lo, hi] in x and z.
    void range(glm::vec3 lo, glm::vec3 hi, float cs, int& x0, int& x1, int& z0, int& z1) const {
        // Take 16 m tiles with a 1 m border and a shape from x = 16.5 to 17 past the origin: 15.5
        // / 16 gives tile 0 and 18 / 16 gives tile 1. Tile 0 needs it too, as the shape lies in
        // its border. The clamp holds shapes at the grid's rim, where the border reaches past it,
        // to tiles that exist.
        const float border = static_cast<float>(borderCells) * cs;
        x0 = std::clamp(static_cast<int>(std::floor((lo.x - border - origin.x) / tileWorld)), 0, columns - 1);
        x1 = std::clamp(static_cast<int>(std::floor((hi.x + border - origin.x) / tileWorld)), 0, columns - 1);
        z0 = std::clamp(static_cast<int>(std::floor((lo.z - border - origin.z) / tileWorld)), 0, rows - 1);
        z1 = std::clamp(static_cast<int>(std::floor((hi.z + border - origin.z) / tileWorld)), 0, rows - 1);
    }
};

// Kept between tiles, so that clearing the lists reuses their memory.
struct TileScratch {
    std::vector<int> triangles;
    std::vector<unsigned char> areas;
};

// One tile through Recast's pipeline; the Detour tile data (dtAlloc'ed) or null when it has no polygon.
unsigned char* buildTile(BuildContext& ctx, const rcConfig& base, const Input& in, const TileGrid& grid,
                         int tx, int tz, const std::vector<int>& tileTriangles,
                         const std::vector<int>& tileSolids, const NavBuildSettings& settings,
                         TileScratch& scratch, int& dataSize, int& polygons) {
    rcConfig cfg = base;
    // Each tile is voxelised with a border of its neighbours' ground. Tile 1 with 16 m tiles and a
    // 1 m border spans 15 to 33 m from the origin; at 0.25 m cells that is 72 cells, the 64 + 2 *
    // 4 set as cfg.width. The height range is the whole input's, the same in each tile.
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = grid.origin.x + static_cast<float>(tx) * grid.tileWorld - border;
    cfg.bmin[1] = in.boundsMin.y;
    cfg.bmin[2] = grid.origin.z + static_cast<float>(tz) * grid.tileWorld - border;
    cfg.bmax[0] = grid.origin.x + static_cast<float>(tx + 1) * grid.tileWorld + border;
    cfg.bmax[1] = in.boundsMax.y;
    cfg.bmax[2] = grid.origin.z + static_cast<float>(tz + 1) * grid.tileWorld + border;

    std::unique_ptr<rcHeightfield, HeightfieldFree> field(rcAllocHeightfield());
    if (!field ||
        !rcCreateHeightfield(&ctx, *field, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;

    // Only the index triples are copied per tile; they still point into the full vertex array of
    // `in`.
    scratch.triangles.clear();
    scratch.areas.clear();
    for (int t : tileTriangles) {
        const auto k = static_cast<std::size_t>(t);
        scratch.triangles.insert(scratch.triangles.end(),
                                 {in.triangles[k * 3], in.triangles[k * 3 + 1], in.triangles[k * 3 + 2]});
        scratch.areas.push_back(in.areas[k]);
    }
    // A tile reached by spheres or capsules alone has no triangles to rasterise.
    if (!scratch.areas.empty() &&
        !rcRasterizeTriangles(&ctx, in.vertices.data(), static_cast<int>(in.vertices.size() / 3),
                              scratch.triangles.data(), scratch.areas.data(),
                              static_cast<int>(scratch.areas.size()), *field, cfg.walkableClimb))
        return nullptr;
    const float walkableCos = std::cos(glm::radians(settings.maxSlope));
    for (int s : tileSolids)
        rasterizeConvex(ctx, *field, in.solids[static_cast<std::size_t>(s)], walkableCos, cfg.walkableClimb);

    // The order matters. The first filter can give a low step its walkable mark back, and the
    // ledge filter must come later to take it away again where the step borders a drop. The last
    // one removes ground with too little headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *field);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *field);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *field);

    std::unique_ptr<rcCompactHeightfield, CompactFree> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *field, *compact))
        return nullptr;
    // The compact field holds what the later stages need, so the spans are released before those
    // allocate more.
    field.reset();
    // Pulls the walkable area in by the agent's radius, so a path can treat the agent as a point.
    // It must come before the distance field and regions, which are worked out from what is left.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) return nullptr;
    if (!rcBuildDistanceField(&ctx, *compact)) return nullptr;
    // Border cells are kept out of the regions, so neighbouring tiles meet at their edge and do
    // not overlap.
    if (!rcBuildRegions(&ctx, *compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return nullptr;

    std::unique_ptr<rcContourSet, ContoursFree> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return nullptr;
    // An ordinary outcome, not an error: the filters or the erosion may have left no ground in the
    // tile.
    if (contours->nconts == 0) return nullptr;

    std::unique_ptr<rcPolyMesh, PolyMeshFree> mesh(rcAllocPolyMesh());
    if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh)) return nullptr;
    if (mesh->npolys == 0) return nullptr;
    std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail))
        return nullptr;
    // Recast leaves the flags at zero, and Detour's default query filter passes over a polygon
    // without a flag, so no query would find the ground.
    for (int i = 0; i < mesh->npolys; ++i)
        mesh->flags[i] = mesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = mesh->flags;
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in metres, whereas the cfg fields of the same names count cells.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    params.tileX = tx;
    // Detour calls the second horizontal axis y; it is the grid's z.
    params.tileY = tz;
    params.tileLayer = 0;
    // The polygon mesh's own bounds, from which rcBuildContours has already taken the border: 16
    // to 32 m in the example above, not cfg's 15 to 33.
    rcVcopy(params.bmin, mesh->bmin);
    rcVcopy(params.bmax, mesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return nullptr;
    polygons = mesh->npolys;
    return data;
}

// Cell sizes are divided by later, so they must be above zero. A slope limit below 90 degrees
// keeps its cosine positive, so a vertical face, whose up component is 0, cannot count as
// walkable.
bool usable(const NavBuildSettings& s) {
    return std::isfinite(s.cellSize) && s.cellSize > 0.0f && std::isfinite(s.cellHeight) &&
           s.cellHeight > 0.0f && std::isfinite(s.agentRadius) && s.agentRadius >= 0.0f &&
           std::isfinite(s.agentHeight) && s.agentHeight > 0.0f && std::isfinite(s.maxClimb) &&
           s.maxClimb >= 0.0f && std::isfinite(s.maxSlope) && s.maxSlope >= 0.0f && s.maxSlope < 90.0f &&
           s.tileCells >= 16 && s.tileCells <= 1024;
}

// The fewest bits that can number `count` things: 1 needs 0, 5 needs 3 and 8 needs 3. The tile cap
// checked beforehand keeps the shift far from overflow.
int bitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count) ++bits;
    return bits;
}

}  // namespace

void NavMeshFree::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

// Three outcomes to tell apart: `failure` set, when the build could not run; neither `failure` nor
// a mesh, when there is nowhere to walk; or a mesh with at least one polygon.
NavMeshBuild buildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings,
                          const NavFrame& frame) {
    NavMeshBuild out;
    if (!usable(settings)) {
        out.failure = "the build settings are out of range";
        return out;
    }
    const float walkableCos = std::cos(glm::radians(settings.maxSlope));
    Input in;
    addSurfaces(geometry, settings.walkableLayers, frame, walkableCos, in, out);
    addSolids(geometry, settings.walkableLayers, frame, walkableCos, in, out);
    // Must return before the bounds are used: with nothing added they may still be inside out.
    if (in.areas.empty() && in.solids.empty()) return out;

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.maxSlope;
    // Rounding goes against the agent, so that it is never promised more room than it has. At 0.2
    // m cell height, 1.7 m of height becomes 9 cells and a 0.5 m climb 2; at 0.25 m cells, a 0.4 m
    // radius becomes 2. Recast wants a height of at least 3.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(settings.agentHeight / cfg.ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = kMaxSimplificationError;
    cfg.minRegionArea = kMinRegionCells;
    cfg.mergeRegionArea = kMergeRegionCells;
    // Detour refuses tile data with more vertices per polygon than this.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = settings.tileCells;
    // Erosion also eats inward from the tile's cut edge. A border wider than the radius keeps that
    // loss out of the tile itself, with 3 cells to spare.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    TileGrid grid{in.boundsMin, static_cast<float>(cfg.tileSize) * cfg.cs, 1, 1, cfg.borderSize};
    const glm::vec3 extent = in.boundsMax - in.boundsMin;
    // Counted in double and compared before the cast, since a huge extent would overflow int. At
    // least one tile is kept for input with no width.
    const double columns = std::max(1.0, std::ceil(static_cast<double>(extent.x) / grid.tileWorld));
    const double rows = std::max(1.0, std::ceil(static_cast<double>(extent.z) / grid.tileWorld));
    if (columns * rows > static_cast<double>(1 << kMaxTileBits)) {
        out.failure = "the walkable geometry spans more tiles than one mesh can hold";
        return out;
    }
    grid.columns = static_cast<int>(columns);
    grid.rows = static_cast<int>(rows);
    // An area of 100 by 40 m in 16 m tiles makes 7 * 3 = 21 tiles: 5 bits, room for 32, and 17
    // bits left to number polygons.
    const int tileBits = bitsFor(grid.columns * grid.rows);
    const int polyBits = kReferenceBits - tileBits;

    NavMeshPtr mesh(dtAllocNavMesh());
    dtNavMeshParams params{};
    // Reads x, y and z from the vec3's consecutive floats. Detour finds tiles from this origin and
    // tile size, so both must match the grid that buildTile cuts by.
    rcVcopy(params.orig, &grid.origin.x);
    params.tileWidth = grid.tileWorld;
    params.tileHeight = grid.tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        out.failure = "Detour refused the mesh layout";
        return out;
    }

    // Which triangles and solids reach each tile.
    const auto tileCount = static_cast<std::size_t>(grid.columns * grid.rows);
    // Indexed row by row, z * columns + x. A shape across several tiles is listed in each of them.
    std::vector<std::vector<int>> tileTriangles(tileCount), tileSolids(tileCount);
    int x0, x1, z0, z1;
    for (std::size_t t = 0; t < in.areas.size(); ++t) {
        const glm::vec3 a = in.vertex(in.triangles[t * 3]), b = in.vertex(in.triangles[t * 3 + 1]),
                        c = in.vertex(in.triangles[t * 3 + 2]);
        // Goes by the triangle's bounding box, so a slanted one may be listed in a tile it misses;
        // Recast clips it away there.
        grid.range(glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c)), cfg.cs, x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                tileTriangles[static_cast<std::size_t>(z * grid.columns + x)].push_back(static_cast<int>(t));
    }
    for (std::size_t s = 0; s < in.solids.size(); ++s) {
        grid.range(in.solids[s].boundsMin, in.solids[s].boundsMax, cfg.cs, x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                tileSolids[static_cast<std::size_t>(z * grid.columns + x)].push_back(static_cast<int>(s));
    }

    BuildContext ctx;
    TileScratch scratch;
    for (int z = 0; z < grid.rows; ++z) {
        for (int x = 0; x < grid.columns; ++x) {
            const auto index = static_cast<std::size_t>(z * grid.columns + x);
            if (tileTriangles[index].empty() && tileSolids[index].empty()) continue;
            int size = 0, polygons = 0;
            unsigned char* data = buildTile(ctx, cfg, in, grid, x, z, tileTriangles[index], tileSolids[index],
                                            settings, scratch, size, polygons);
            // Null stands for a failed stage as well as an empty tile; either way the rest of the
            // mesh is still built.
            if (!data) continue;
            // Polygon numbers past this would not fit the bits set aside for them in a reference.
            if (polygons > params.maxPolys) {
                logError(
                    "navigation build: a tile holds more polygons than references can name; it is left out");
                dtFree(data);
                continue;
            }
            // DT_TILE_FREE_DATA hands the data to the mesh, which frees it with the tile. That
            // holds only once addTile succeeds; after a failure it is still ours to free.
            if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                continue;
            }
            ++out.tiles;
            out.polygons += polygons;
        }
    }
    // Otherwise the empty mesh is freed on return and the caller sees null.
    if (out.polygons > 0) out.mesh = std::move(mesh);
    return out;
}

}  // namespace precinct
