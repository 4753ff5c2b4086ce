#include "scenes/play/district_boundary.h"

#include <span>
#include <string>
#include <string_view>

#include "common/tags.h"
#include "platform/scene.h"
#include "scenes/play/palette.h"
#include "scenes/play/shapes.h"

namespace precinct {
namespace {

constexpr float kHalf = kDistrictSize * 0.5f;
constexpr float kRoadBlockHeight = 7;
// Red and white road barriers stand in front of the road block's wall, across the street.
constexpr int kRoadBarriers = 3;
constexpr glm::vec3 kRoadBarrierSize{3.6f, 1.0f, 0.5f};

struct Facade {
    glm::vec4 colour;
    std::string_view surface;
};

// The row of buildings along a district's sides: pieces of random width and height, each a facade
// picked from the list, with a flat roof slab on top where `roofed`.
struct Frontage {
    const char* name;
    float minWidth, maxWidth;
    float minHeight, maxHeight;
    std::span<const Facade> facades;
    bool roofed = false;
};

constexpr Facade kDowntownFacades[] = {{palette::kGlass, tag::kGlass}, {palette::kConcrete, tag::kStone}};
constexpr Facade kHouseFacades[] = {{palette::kBrick, tag::kStone}, {palette::kPlaster, tag::kStone}};
constexpr Facade kShedFacades[] = {{palette::kSteel, tag::kMetal}, {palette::kDarkSteel, tag::kMetal}};
constexpr float kRoofThickness = 0.6f;

Frontage frontageOf(DistrictKind kind) {
    switch (kind) {
        case DistrictKind::Downtown:
            return {"Office Block", 10, 16, 16, 36, kDowntownFacades};
        case DistrictKind::Residential:
            return {"Row House", 8, 11, kBoundaryMinHeight, 8.5f, kHouseFacades, true};
        case DistrictKind::Industrial:
            return {"Shed", 12, 20, 7, 11, kShedFacades};
        case DistrictKind::Market:
            break;
    }
    return {"Market Hall", 8, 12, kBoundaryMinHeight, 9, kHouseFacades};
}

// One side of the district: `out` points across the edge, `along` runs the length of the side.
struct Side {
    const char* name;
    glm::vec3 out;
    glm::vec3 along;
    float reach;  // the side's pieces run from -reach to +reach along it
};

// North and south reach into the corners; east and west stop at their inner faces.
constexpr Side kSides[] = {
    {"North Edge", {0, 0, 1}, {1, 0, 0}, kHalf},
    {"East Edge", {1, 0, 0}, {0, 0, 1}, kHalf - kBoundaryDepth},
    {"South Edge", {0, 0, -1}, {1, 0, 0}, kHalf},
    {"West Edge", {-1, 0, 0}, {0, 0, 1}, kHalf - kBoundaryDepth},
};

// The base and size of a box on `side` spanning [from, to] along it, `depth` deep, whose outer face is
// `inset` metres inside the edge.
struct Box {
    glm::vec3 base;
    glm::vec3 size;
};
Box onSide(const Side& side, float from, float to, float inset, float depth, float height) {
    const glm::vec3 base = side.along * ((from + to) * 0.5f) + side.out * (kHalf - inset - depth * 0.5f);
    const glm::vec3 size = glm::abs(side.along) * (to - from) + glm::abs(side.out) * depth;
    return {base, size + glm::vec3(0.0f, height, 0.0f)};
}

void buildRow(Scene& scene, SceneObject& edge, const Side& side, const Frontage& f, float from, float to,
              Random& random, int& count) {
    float at = from;
    while (at < to) {
        float width = random.range(f.minWidth, f.maxWidth);
        // The last piece takes what is left rather than leave a sliver.
        if (to - (at + width) < f.minWidth) width = to - at;
        const float next = at + width < to ? at + width : to;
        const float height = random.range(f.minHeight, f.maxHeight);
        const Facade& facade = f.facades[random.pickIndex(f.facades.size())];
        const std::string name = std::string(f.name) + " " + std::to_string(++count);
        const Box box = onSide(side, at, next, 0, kBoundaryDepth, height);
        addSolid(scene, edge, name, box.base, box.size, {facade.colour, facade.surface});
        if (f.roofed)
            addSolid(scene, edge, name + " Roof", box.base + glm::vec3(0.0f, height, 0.0f),
                     {box.size.x, kRoofThickness, box.size.z}, {palette::kRoofTile, tag::kStone});
        at = next;
    }
}

// A wall across the street's end with road barriers in front of it.
void buildRoadBlock(Scene& scene, SceneObject& edge, const Side& side) {
    SceneObject& block = addGroup(scene, edge, "Road Block");
    const float half = kStreetWidth * 0.5f;
    const Box wall = onSide(side, -half, half, 0, kBoundaryDepth, kRoadBlockHeight);
    addSolid(scene, block, "Wall", wall.base, wall.size, {palette::kConcrete, tag::kStone});
    const float spacing = kStreetWidth / kRoadBarriers;
    for (int k = 0; k < kRoadBarriers; ++k) {
        const float centre = -half + spacing * (static_cast<float>(k) + 0.5f);
        const Box barrier =
            onSide(side, centre - kRoadBarrierSize.x * 0.5f, centre + kRoadBarrierSize.x * 0.5f,
                   kBoundaryDepth + 0.3f, kRoadBarrierSize.z, kRoadBarrierSize.y);
        addSolid(scene, block, "Barrier " + std::to_string(k + 1), barrier.base, barrier.size,
                 {k % 2 ? palette::kRoadMarking : palette::kBarrierRed, tag::kStone});
    }
}

}  // namespace

void buildDistrictBoundary(Scene& scene, SceneObject& boundary, DistrictKind kind, Random& random) {
    const Frontage frontage = frontageOf(kind);
    const float kerb = kStreetWidth * 0.5f;
    int count = 0;
    for (const Side& side : kSides) {
        SceneObject& edge = addGroup(scene, boundary, side.name);
        buildRow(scene, edge, side, frontage, -side.reach, -kerb, random, count);
        buildRoadBlock(scene, edge, side);
        buildRow(scene, edge, side, frontage, kerb, side.reach, random, count);
    }
}

}  // namespace precinct
