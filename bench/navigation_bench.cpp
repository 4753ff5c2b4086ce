// Navigation costs beside the bare libraries' on the same workloads, in the same run: building the
// mesh of a 200 x 200 m block of buildings (ours against a plain Recast tile loop over the same
// shapes' triangles), and one crowd update of 50 and 200 agents walking its streets on the same mesh
// (our per-frame layer against dtCrowd::update alone, the same fixed number of updates on each side),
// with the heap allocations per update counted through operator new and through Detour's allocator.
//
// Then the play scene's own: the mesh a mission builds at its start, for each of the twenty map
// sections (gathering the shown section's colliders and building from them, as the mission start
// does), the whole city's for comparison, and the agent-free queries on a section's mesh with their
// allocations per query.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include "alloc_counter.h"
#include "common/random.h"
#include "flow/level_manager.h"
#include "flow/mission_table.h"
#include "flow/progress_keys.h"
#include "platform/engine.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/navigation.h"
#include "platform/navigation/static_collider_geometry.h"
#include "platform/scene.h"
#include "platform/store/key_value_store.h"
#include "scenes/game_scenes.h"

namespace precinct {
namespace {

// The block: 200 x 200 m of ground, a 10 x 10 grid of 20 m plots, each holding a building that leaves
// 6 m streets between plots, and a crate on every street corner.
constexpr float kBlockHalf = 100.0f;
constexpr int kPlots = 10;
constexpr float kPlot = 20.0f;
constexpr float kBuildingHalf = 7.0f;
constexpr float kFrame = 1.0f / 60.0f;

// Plots are indexed 0 to kPlots-1 from the negative edge: plot 0 is centred at -90 and plot 9 at
// 90.
float plotCentre(int i) {
    return -kBlockHalf + kPlot * (static_cast<float>(i) + 0.5f);
}
// The centre line between plots i-1 and i: street(1) is -80 and street(9) is 80. Indices 0 and
// kPlots would give the edges of the ground, which are not streets, so callers stay within 1 to 9.
float street(int i) {
    return -kBlockHalf + kPlot * static_cast<float>(i);
}  // i in 1..kPlots-1

NavGeometry blockGeometry() {
    NavGeometry g;
    const glm::vec3 a{-kBlockHalf, 0, -kBlockHalf}, b{kBlockHalf, 0, -kBlockHalf},
        c{kBlockHalf, 0, kBlockHalf}, d{-kBlockHalf, 0, kBlockHalf};
    // Both ground triangles face down in this frame and up once z is negated for Recast.
    g.addTriangle(a, b, c);
    g.addTriangle(a, c, d);
    for (int x = 0; x < kPlots; ++x)
        for (int z = 0; z < kPlots; ++z) {
            // Heights vary from 6 to 18 m in steps of 3 by a fixed formula, so the geometry is the
            // same in each benchmark. Plot x = 1, z = 2 gives 13 % 5 = 3, a building of 15 m.
            const float height = 6.0f + static_cast<float>((x * 7 + z * 3) % 5) * 3.0f;
            g.addBox({plotCentre(x), height / 2, plotCentre(z)}, {kBuildingHalf, height / 2, kBuildingHalf});
        }
    // Only the 81 inner crossings get a crate. It spans 1 to 2 m off both street lines, so the
    // centre lines that the routes use stay free.
    for (int x = 1; x < kPlots; ++x)
        for (int z = 1; z < kPlots; ++z)
            g.addBox({street(x) + 1.5f, 0.5f, street(z) + 1.5f}, {0.5f, 0.5f, 0.5f});
    return g;
}

// Two street points far apart for each agent, walked back and forth.
struct Route {
    glm::vec3 a, b;
};

// The seed is fixed, so both crowd benchmarks get identical routes, and the 50 routes of the small
// run are the first 50 of the 200.
std::vector<Route> routes(int count) {
    std::vector<Route> out;
    std::uint32_t seed = 12345;
    // A linear congruential step that wraps modulo 2^32. The low bits of such a generator repeat
    // after short periods, so the lowest eight are dropped before the remainder is taken.
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    for (int i = 0; i < count; ++i) {
        // Ranges from -96 to 95, which keeps the ends off the rim of the ground. The first draw
        // from the seed is 156, so the first route has along = 60: a.z is 60 and b.x is -60.
        const float along = -kBlockHalf + 4.0f + static_cast<float>(next(192));
        // The start lies on a street running along z and the end on one running along x, with the
        // coordinate mirrored, so the walk has to turn at least once. The draws sit in separate
        // statements, which fixes their order and with it the routes.
        const glm::vec3 a{street(1 + next(kPlots - 1)), 0, along};
        const glm::vec3 b{-along, 0, street(1 + next(kPlots - 1))};
        out.push_back({a, b});
    }
    return out;
}

// Metres from the goal at which a walker turns back. The distance is taken in three dimensions, so
// the agent's height above the route point counts too.
constexpr float kArrived = 1.5f;
// Updates each crowd benchmark times, from the same warmed start: ours and the bare crowd walk the
// same stretch of their routes, so their ratio compares the same work.
constexpr benchmark::IterationCount kCrowdUpdates = 3000;

// --- Detour's allocations, counted alongside operator new's. ---
std::uint64_t g_detourAllocations = 0;
// Takes memory from malloc and not from operator new, so that one Detour allocation does not show
// up in both counters. Only allocations are counted; frees are not subtracted.
void* countingDetourAlloc(std::size_t size, dtAllocHint) {
    ++g_detourAllocations;
    return std::malloc(size);
}
void countingDetourFree(void* p) {
    std::free(p);
}

// Swaps Detour's process-wide allocator for the lifetime of the object; passing null restores the
// default. Meshes and crowds made before the swap may be freed during it, and the other way round,
// because Detour's defaults are malloc and free as well.
struct DetourAllocCounting {
    DetourAllocCounting() { dtAllocSetCustom(countingDetourAlloc, countingDetourFree); }
    ~DetourAllocCounting() { dtAllocSetCustom(nullptr, nullptr); }
};

// --- The bare library: Recast's tile loop over the same triangles, and a dtCrowd on its mesh. ---
struct BareMesh {
    dtNavMesh* mesh = nullptr;
    // Frees the tile data along with the mesh, since the tiles are added with DT_TILE_FREE_DATA. A
    // null mesh is ignored.
    ~BareMesh() { dtFreeNavMesh(mesh); }
};

// Turns the geometry into one triangle list, marks the walkable triangles once, then runs the
// whole Recast pipeline tile by tile and adds each result to a new Detour mesh. out.mesh is
// overwritten without being freed, so the caller passes an empty BareMesh.
void bareBuild(const NavGeometry& g, BareMesh& out) {
    const NavBuildSettings s;
    // The same triangles Recast sees from us, boxes as their twelve faces, in Recast's frame.
    std::vector<float> verts;
    std::vector<int> tris;
    // Appends a vertex with z negated and returns its index. Vertices are not shared between
    // triangles of the ground; the corners of a box are shared by its faces.
    auto vertex = [&](glm::vec3 p) {
        verts.insert(verts.end(), {p.x, p.y, -p.z});
        return static_cast<int>(verts.size() / 3) - 1;
    };
    auto at = [&](int i) {
        const auto k = static_cast<std::size_t>(i) * 3;
        return glm::vec3(verts[k], verts[k + 1], verts[k + 2]);
    };
    // Recast marks a triangle walkable by its winding: faces are wound to point away from `inside`.
    auto face = [&](int a, int b, int c, glm::vec3 inside) {
        // The normal is compared with the direction from `inside` to the face. If it points
        // inwards, swapping two corners reverses it. All of this happens in Recast's frame, so
        // `inside` must have its z negated too.
        const glm::vec3 n = glm::cross(at(b) - at(a), at(c) - at(a));
        if (glm::dot(n, at(a) - inside) < 0) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    };
    // A loose triangle has no interior, so a point 1 m below its first corner stands in for one,
    // which turns the triangle to face up. The first vertex is stored beforehand because that
    // point is derived from it.
    for (const NavTriangle& t : g.triangles()) {
        const int a = vertex(g.vertices()[t.a]);
        face(a, vertex(g.vertices()[t.b]), vertex(g.vertices()[t.c]), at(a) - glm::vec3(0, 1, 0));
    }
    for (const NavBox& b : g.boxes()) {
        int c[8];
        // The bits of i pick the corner: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5 is therefore
        // +x, -y, +z.
        for (int i = 0; i < 8; ++i)
            c[i] = vertex(b.center +
                          glm::vec3((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1) * b.halfExtents);
        const glm::vec3 inside{b.center.x, b.center.y, -b.center.z};
        // Each row walks round the rim of one face, so cutting it along the diagonal from its
        // first to its third corner gives two triangles that cover it. The direction of the walk
        // does not matter, as `face` settles the winding.
        const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                 {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
        for (const auto& f : faces) {
            face(c[f[0]], c[f[1]], c[f[2]], inside);
            face(c[f[0]], c[f[2]], c[f[3]], inside);
        }
    }
    // For the block this comes to 1454 vertices and 2174 triangles: 6 and 2 from the ground, 8 and
    // 12 from each of the 181 boxes.
    const int nv = static_cast<int>(verts.size() / 3), nt = static_cast<int>(tris.size() / 3);
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
    // False turns off Recast's logging and timers, which would otherwise add to the measured time.
    rcContext ctx(false);
    // Only triangles within the slope limit are given the walkable area; steeper ones keep the 0
    // they start with, which Recast treats as not walkable.
    rcMarkWalkableTriangles(&ctx, s.maxSlope, verts.data(), nv, tris.data(), nt, areas.data());
    float bmin[3], bmax[3];
    rcCalcBounds(verts.data(), nv, bmin, bmax);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Sizes become whole cells, rounded against the agent: height and radius up, climb down. A
    // radius of 2.5 cells counts as 3, and a climb of 2.5 cells as 2, so rounding does not open a
    // gap or a step the agent could not manage.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes are in cells: isolated regions under 64, an 8 x 8 patch, are dropped, and those
    // under 400, a 20 x 20 patch, are merged into a neighbour where possible.
    cfg.minRegionArea = 64;
    cfg.mergeRegionArea = 400;
    // Detour refuses tile data whose polygons have more corners than this.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileCells;
    // Each tile is built with a margin of its neighbours' ground. Without it, erosion would treat
    // the tile's edge as a wall, and adjoining tiles would not meet along their shared side.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    // Rounded up so that a partly filled last column or row still gets a tile: a width of 4.2
    // tiles makes 5.
    const int tw = static_cast<int>(std::ceil((bmax[0] - bmin[0]) / tileWorld));
    const int th = static_cast<int>(std::ceil((bmax[2] - bmin[2]) / tileWorld));

    out.mesh = dtAllocNavMesh();
    dtNavMeshParams np{};
    // The grid's origin is the same corner from which the loop below measures tile bounds, so tile
    // coordinates tx, ty mean the same place to Recast and to Detour.
    rcVcopy(np.orig, bmin);
    np.tileWidth = np.tileHeight = tileWorld;
    // With 32-bit polygon references, 256 tiles take 8 bits and 16384 polygons per tile take 14,
    // leaving 10 for the salt. That is the fewest Detour's init accepts, so neither limit can be
    // raised there.
    np.maxTiles = 256;
    np.maxPolys = 1 << 14;
    out.mesh->init(&np);
    std::vector<int> tileTris;
    std::vector<unsigned char> tileAreas;
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) {
            const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
            // The bounds handed to Recast are the tile's own square widened by the border on each
            // side, matching the width and height in cells set above.
            cfg.bmin[0] = bmin[0] + static_cast<float>(tx) * tileWorld - border;
            cfg.bmin[1] = bmin[1];
            cfg.bmin[2] = bmin[2] + static_cast<float>(ty) * tileWorld - border;
            cfg.bmax[0] = bmin[0] + static_cast<float>(tx + 1) * tileWorld + border;
            cfg.bmax[1] = bmax[1];
            cfg.bmax[2] = bmin[2] + static_cast<float>(ty + 1) * tileWorld + border;
            rcHeightfield* hf = rcAllocHeightfield();
            rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
            // Only the triangles that reach this tile, as any tiled build picks them.
            tileTris.clear();
            tileAreas.clear();
            for (int t = 0; t < nt; ++t) {
                float lo[3], hi[3];
                const float* v[3];
                for (int k = 0; k < 3; ++k)
                    v[k] = &verts[static_cast<std::size_t>(tris[static_cast<std::size_t>(t * 3 + k)]) * 3];
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::min({v[0][k], v[1][k], v[2][k]});
                    hi[k] = std::max({v[0][k], v[1][k], v[2][k]});
                }
                // Compares bounding boxes in x and z only, since a tile covers the full height.
                // The bounds include the border, so a triangle near an edge is rasterized in
                // several tiles.
                if (hi[0] < cfg.bmin[0] || lo[0] > cfg.bmax[0] || hi[2] < cfg.bmin[2] || lo[2] > cfg.bmax[2])
                    continue;
                tileTris.insert(tileTris.end(), {tris[static_cast<std::size_t>(t * 3)],
                                                 tris[static_cast<std::size_t>(t * 3 + 1)],
                                                 tris[static_cast<std::size_t>(t * 3 + 2)]});
                // One area is pushed for three indices, so this list's size is the triangle count
                // passed on below. The indices still refer to the full vertex array.
                tileAreas.push_back(areas[static_cast<std::size_t>(t)]);
            }
            rcRasterizeTriangles(&ctx, verts.data(), nv, tileTris.data(), tileAreas.data(),
                                 static_cast<int>(tileAreas.size()), *hf, cfg.walkableClimb);
            // Order matters: this filter can make low obstacles walkable again, so the ledge
            // filter has to come after it or its verdict would be overridden.
            rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
            rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
            rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
            rcCompactHeightfield* chf = rcAllocCompactHeightfield();
            rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
            // Nothing after the compact copy reads the heightfield. The compact one has to live
            // longer, because the detail mesh samples its heights.
            rcFreeHeightField(hf);
            // Shrinks the walkable area by the agent's radius, so an agent can be treated as a
            // point on the finished mesh. It precedes the distance field, from which the regions
            // are grown.
            rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
            rcBuildDistanceField(&ctx, *chf);
            rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
            rcContourSet* cset = rcAllocContourSet();
            rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
            rcPolyMesh* pm = rcAllocPolyMesh();
            rcPolyMeshDetail* dm = rcAllocPolyMeshDetail();
            // A tile without walkable ground yields no contours or polygons and adds nothing to
            // the mesh. The chain stops at the first failure, and the frees below run either way.
            if (cset->nconts > 0 && rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pm) &&
                pm->npolys > 0 &&
                rcBuildPolyMeshDetail(&ctx, *pm, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dm)) {
                // Recast leaves the flags at 0, and Detour's default filter accepts only polygons
                // with some flag set, so without this queries would find nothing.
                for (int i = 0; i < pm->npolys; ++i) pm->flags[i] = 1;
                dtNavMeshCreateParams p{};
                p.verts = pm->verts;
                p.vertCount = pm->nverts;
                p.polys = pm->polys;
                p.polyAreas = pm->areas;
                p.polyFlags = pm->flags;
                p.polyCount = pm->npolys;
                p.nvp = pm->nvp;
                p.detailMeshes = dm->meshes;
                p.detailVerts = dm->verts;
                p.detailVertsCount = dm->nverts;
                p.detailTris = dm->tris;
                p.detailTriCount = dm->ntris;
                // These three are in world units, unlike the cell counts in cfg.
                p.walkableHeight = s.agentHeight;
                p.walkableRadius = s.agentRadius;
                p.walkableClimb = s.maxClimb;
                p.tileX = tx;
                p.tileY = ty;
                rcVcopy(p.bmin, pm->bmin);
                rcVcopy(p.bmax, pm->bmax);
                p.cs = cfg.cs;
                p.ch = cfg.ch;
                p.buildBvTree = true;
                unsigned char* data = nullptr;
                int size = 0;
                // On success the buffer is Detour's own allocation, and the flag on addTile hands
                // it to the mesh, which frees it with the tile.
                if (dtCreateNavMeshData(&p, &data, &size))
                    out.mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr);
            }
            rcFreePolyMeshDetail(dm);
            rcFreePolyMesh(pm);
            rcFreeContourSet(cset);
            rcFreeCompactHeightfield(chf);
        }
}

// The geometry is made once outside the timed loop, so only the build is measured. The counters
// describe the last build.
void BM_NavBuildBlock(benchmark::State& state) {
    Engine engine;
    Navigation nav(engine);
    const NavGeometry g = blockGeometry();
    for (auto _ : state) benchmark::DoNotOptimize(nav.build(g));
    state.counters["tiles"] = nav.stats().tiles;
    state.counters["polygons"] = nav.stats().polygons;
}
BENCHMARK(BM_NavBuildBlock)->Unit(benchmark::kMillisecond);

void BM_NavBuildBlockBare(benchmark::State& state) {
    const NavGeometry g = blockGeometry();
    for (auto _ : state) {
        // Made anew in each iteration, so freeing the previous mesh is part of the measured time.
        BareMesh mesh;
        bareBuild(g, mesh);
        benchmark::DoNotOptimize(mesh.mesh);
    }
}
BENCHMARK(BM_NavBuildBlockBare)->Unit(benchmark::kMillisecond);

// Walks the agents through our layer: the scene is otherwise empty and the mesh comes straight
// from the block's geometry, not from colliders. The same routes, warm-up and turning rule are
// used in BM_NavCrowdBare; a change to one side belongs in the other too.
void BM_NavCrowd(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    engine.registerScene("Block", [](Scene&) {});
    engine.loadSceneNow(0);
    Navigation nav(engine);
    nav.build(blockGeometry());
    const std::vector<Route> route = routes(count);
    std::vector<Handle<NavAgent>> agents;
    std::vector<bool> towardsB(static_cast<std::size_t>(count), true);
    for (const Route& r : route) {
        SceneObject& o = engine.scene().create("Walker");
        o.transform.setPosition(r.a);
        NavAgent& a = o.add<NavAgent>();
        a.setDestination(r.b);
        agents.emplace_back(&a);
    }
    // Index i ties together an agent, its route and its direction. The direction is flipped first,
    // so the second lookup already yields the new goal. Both benchmarks run this inside the timed
    // loop.
    auto retarget = [&] {
        for (std::size_t i = 0; i < agents.size(); ++i) {
            NavAgent* a = agents[i].get();
            const glm::vec3 goal = towardsB[i] ? route[i].b : route[i].a;
            if (glm::length(a->transform().position() - goal) < kArrived) {
                towardsB[i] = !towardsB[i];
                a->setDestination(towardsB[i] ? route[i].b : route[i].a);
            }
        }
    };
    for (int i = 0; i < 120; ++i) {  // warm: paths found, buffers at their size
        engine.frame(kFrame);
        retarget();
    }

    DetourAllocCounting counting;
    std::uint64_t allocations = 0;
    // The counter is global and keeps its value from one benchmark to the next, so only the
    // difference from here is reported.
    const std::uint64_t detourBefore = g_detourAllocations;
    std::int64_t updates = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        // Called directly and not through engine.frame, so the rest of a frame is left out of the
        // comparison with dtCrowd::update.
        nav.afterRoutines(engine);  // the frame time stays at the last frame's 1/60 s
        retarget();
        allocations += scope.count();
        ++updates;
    }
    state.counters["agents_on_mesh"] = nav.stats().agentsOnMesh;
    state.counters["allocs_per_update"] = static_cast<double>(allocations) / static_cast<double>(updates);
    state.counters["detour_allocs_per_update"] =
        static_cast<double>(g_detourAllocations - detourBefore) / static_cast<double>(updates);
}
BENCHMARK(BM_NavCrowd)->Arg(50)->Arg(200)->Iterations(kCrowdUpdates)->Unit(benchmark::kMicrosecond);

void BM_NavCrowdBare(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // The very mesh our layer walks on, so that both crowds meet the same corners and walls.
    const NavMeshPtr mesh = buildNavMesh(blockGeometry(), NavBuildSettings{}, NavFrame{}).mesh;
    // The crowd refers to the mesh without owning it, so it is freed at the end of the function,
    // before `mesh` goes out of scope.
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(Navigation::kDefaultMaxAgents, Navigation::kMaxAgentRadius, mesh.get());
    // Copies slot 0's settings, changes four of them and writes them back. The agents use this
    // slot because their zeroed parameters leave the avoidance type at 0.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    const dtNavMeshQuery* query = crowd->getNavMeshQuery();
    const float* extents = crowd->getQueryHalfExtents();
    // Only read for its default radius, height, acceleration and speed, so that the bare agents
    // are the size and speed of ours.
    const NavAgent defaults;
    dtCrowdAgentParams p{};
    p.radius = defaults.radius;
    p.height = defaults.height;
    p.maxAcceleration = defaults.acceleration;
    p.maxSpeed = defaults.speed;
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

    auto toRecast = [](glm::vec3 v, float* out) {
        out[0] = v.x;
        out[1] = v.y;
        out[2] = -v.z;
    };
    // Snaps the goal to the mesh first, because Detour wants a polygon as well as a point. If none
    // lies within the search extents, ref stays 0 and the agent keeps its former target.
    auto request = [&](int agent, glm::vec3 goal) {
        float target[3], nearest[3];
        toRecast(goal, target);
        dtPolyRef ref = 0;
        query->findNearestPoly(target, extents, crowd->getFilter(0), &ref, nearest);
        if (ref) crowd->requestMoveTarget(agent, ref, nearest);
    };
    const std::vector<Route> route = routes(count);
    std::vector<bool> towardsB(static_cast<std::size_t>(count), true);
    for (int i = 0; i < count; ++i) {
        float at[3];
        toRecast(route[static_cast<std::size_t>(i)].a, at);
        // A new crowd hands out its slots in order, so agent i belongs to route i; request and
        // retarget rely on that and ignore the returned index. The count must not exceed the limit
        // given to init.
        crowd->addAgent(at, &p);
        request(i, route[static_cast<std::size_t>(i)].b);
    }
    auto retarget = [&] {
        for (int i = 0; i < count; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const float* npos = crowd->getAgent(i)->npos;
            // Back from Recast's frame by negating z, so the distance is measured in the same
            // frame as the routes.
            const glm::vec3 at{npos[0], npos[1], -npos[2]};
            const glm::vec3 goal = towardsB[k] ? route[k].b : route[k].a;
            if (glm::length(at - goal) < kArrived) {
                towardsB[k] = !towardsB[k];
                request(i, towardsB[k] ? route[k].b : route[k].a);
            }
        }
    };
    for (int i = 0; i < 120; ++i) {
        crowd->update(kFrame, nullptr);
        retarget();
    }

    DetourAllocCounting counting;
    std::uint64_t allocations = 0;
    const std::uint64_t detourBefore = g_detourAllocations;
    std::int64_t updates = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        crowd->update(kFrame, nullptr);
        retarget();
        allocations += scope.count();
        ++updates;
    }
    state.counters["allocs_per_update"] = static_cast<double>(allocations) / static_cast<double>(updates);
    state.counters["detour_allocs_per_update"] =
        static_cast<double>(g_detourAllocations - detourBefore) / static_cast<double>(updates);
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_NavCrowdBare)->Arg(50)->Arg(200)->Iterations(kCrowdUpdates)->Unit(benchmark::kMicrosecond);

// --- The play scene's meshes ---

// The play scene with the mission that plays in section `section` started: its mesh built once.
struct SectionMission {
    Engine engine;
    Navigation* nav = nullptr;

    // The mission number is stored before the scene is loaded, so that it is there when the
    // mission starts. If several rows name the section, the last one wins, as the loop does not
    // stop at a match. `nav` is borrowed from the engine and valid only as long as it.
    explicit SectionMission(int section) {
        registerGameScenes(engine);
        for (const MissionRow& row : missionTable())
            if (row.section == section) engine.store().setInt(progress::kLevels, row.mission);
        engine.loadSceneNow(engine.sceneIndex(kPlaySceneName));
        engine.frame(kFrame);  // the mission starts and asks for its mesh
        engine.frame(kFrame);
        nav = Navigation::of(engine);
    }
};

// Times gathering and building together. The collider list is emptied at the start of each pass,
// so the counters after the loop describe one pass and not a running total.
void buildFromScene(benchmark::State& state, Engine& engine, Navigation& nav) {
    NavGeometry geometry;
    for (auto _ : state) {
        geometry.clear();
        gatherSceneStaticColliders(engine.scene(), nav.settings.walkableLayers, geometry);
        benchmark::DoNotOptimize(nav.build(geometry));
    }
    state.counters["solids"] =
        static_cast<double>(geometry.boxes().size() + geometry.spheres().size() + geometry.capsules().size());
    state.counters["triangles"] = static_cast<double>(geometry.triangles().size());
    state.counters["tiles"] = nav.stats().tiles;
    state.counters["polygons"] = nav.stats().polygons;
}

void BM_NavBuildSection(benchmark::State& state) {
    SectionMission m(static_cast<int>(state.range(0)));
    buildFromScene(state, m.engine, *m.nav);
}
BENCHMARK(BM_NavBuildSection)->DenseRange(1, kMissionCount)->Unit(benchmark::kMillisecond);

// Every section shown at once: what a mesh of the whole city would cost to build.
void BM_NavBuildWholeCity(benchmark::State& state) {
    // Any mission would do to set up the scene; section 1's is used, and the other sections are
    // then switched on by hand.
    SectionMission m(1);
    Level_Manager& manager = *m.engine.scene().findFirst<Level_Manager>();
    // Numbers without a section object are skipped. No frame runs between this and the gathering,
    // so the sections are still active when their colliders are read.
    for (int n = 1; n <= kMissionCount; ++n)
        if (SceneObject* section = manager.section(n).get()) section->setActive(true);
    buildFromScene(state, m.engine, *m.nav);
}
BENCHMARK(BM_NavBuildWholeCity)->Unit(benchmark::kMillisecond);

// Section L1 lies round the origin: its streets run along x = 0 and z = 0.
enum class Query { Path, RandomPoint, Raycast, Snap };

// One body for four queries, picked by the captured argument. The mission is set up before the
// loop, and the same path object and random generator serve all iterations; the generator's fixed
// seed repeats the same points from run to run.
void BM_NavQuery(benchmark::State& state, Query query) {
    SectionMission m(1);
    const Navigation& nav = *m.nav;
    Random random(1);
    NavPath path;
    std::uint64_t allocations = 0, found = 0;
    std::int64_t queries = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        switch (query) {
            case Query::Path:  // from the start point's street round the crossing to the east arm
                // The comparison adds 1 for any status other than None, so a path that is only
                // partial would count as found.
                found += nav.findPath({0, 0, -50}, {50, 0, 2}, path) != NavPathStatus::None;
                break;
            case Query::RandomPoint:
                found += nav.randomPointAround({0, 0, 0}, 20, random).has_value();
                break;
            case Query::Raycast:
                found += nav.raycast({-2, 0, -50}, {-2, 0, 50}).has_value();
                break;
            case Query::Snap:
                found += nav.snapToMesh({3, 2, 20}, 3).has_value();
                break;
        }
        allocations += scope.count();
        ++queries;
    }
    // A share between 0 and 1: 98 results in 100 queries give 0.98. It shows whether the time
    // measured belongs to queries that return something or to ones that come back empty.
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(queries);
    state.counters["allocs_per_query"] = static_cast<double>(allocations) / static_cast<double>(queries);
}
BENCHMARK_CAPTURE(BM_NavQuery, path, Query::Path)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NavQuery, random_point, Query::RandomPoint)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NavQuery, raycast, Query::Raycast)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NavQuery, snap, Query::Snap)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace precinct
