/*
 * Fills the four quadrants of a district with buildings and props, one function per kind, and
 * buildDistrictOfKind picks the function. Each builder walks the quadrants, derives the direction
 * away from the crossing with outward, and turns corners and insets into positions with
 * cornerPoint, so one set of numbers serves all four quadrants. Sizes, colours and some positions
 * are drawn from the district's shared random sequence: adding or removing a draw changes what
 * later draws give. Cars are the exception to the quadrant scheme, standing on the street at y =
 * 0.
 */
#include "scenes/play/district_kinds.h"

#include <string>

#include "common/tags.h"
#include "platform/scene.h"
#include "scenes/play/palette.h"
#include "scenes/play/shapes.h"
#include "scenes/play/street_props.h"

namespace precinct {
namespace {

// Buildings keep this far from a quadrant's edge, so the pavement stays walkable around them.
constexpr float kSetback = 3;

std::string numbered(const char* what, int n) {
    return std::string(what) + " " + std::to_string(n);
}

// The direction from the crossing out to a quadrant's far corner, on the ground plane.
glm::vec3 outward(const Quadrant& q) {
    // Gives +-1 per axis and no height. Quadrant centres lie 33 m from the crossing on both axes,
    // so neither coordinate is zero; a centre at (33, 0.15, -33) gives (1, 0, -1), and negating
    // the result points at the corner by the crossing.
    return {q.centre.x > 0 ? 1.0f : -1.0f, 0.0f, q.centre.z > 0 ? 1.0f : -1.0f};
}

// The point `inset` metres in from the corner of the quadrant that `corner` points to (+-1 per axis).
glm::vec3 cornerPoint(const Quadrant& q, glm::vec3 corner, float insetX, float insetZ) {
    // Half is 27 m. For the quadrant centred on (33, 0.15, 33), corner (1, 0, 1) with both insets
    // 10 gives 33 + 17 = 50 on x and z, while the height stays that of the kerb. An inset of half
    // the size lands on the centre line, whatever the corner's sign.
    const float half = q.size * 0.5f;
    return q.centre + glm::vec3(corner.x * (half - insetX), 0.0f, corner.z * (half - insetZ));
}

// Returns a reference into the caller's colours, so they must outlive its use, and the span must
// hold at least one.
const glm::vec4& pick(Random& random, std::span<const glm::vec4> colours) {
    return colours[random.pickIndex(colours.size())];
}

}  // namespace

void buildDowntownDistrict(DistrictBuild& d) {
    int n = 0;
    for (const Quadrant& q : districtQuadrants()) {
        const glm::vec3 out = outward(q);
        const float tower = d.random.range(18.0f, 28.0f);
        const float height = d.random.range(30.0f, 70.0f);
        // The facade colour also decides the tag further down: the comparison is by colour value,
        // so glass walls get the glass tag and concrete ones the stone tag.
        const glm::vec4& facade = d.random.value() < 0.5f ? palette::kGlass : palette::kConcrete;
        // Adding half the width to the setback puts the outer faces, not the centre, 3 m inside
        // the edge. A 20 m tower is centred 13 m in and spans 3 to 23 m from the corner.
        addSolid(d.scene, d.buildings, numbered("Tower", ++n),
                 cornerPoint(q, out, kSetback + tower * 0.5f, kSetback + tower * 0.5f),
                 {tower, height, tower}, {facade, facade == palette::kGlass ? tag::kGlass : tag::kStone});
        const float annex = d.random.range(8.0f, 12.0f);
        // The annex starts 4 m in from the crossing's corner and ends at 16 m at most. The widest
        // tower reaches 31 m in from the far corner, 23 m from the near one, so at least 7 m stays
        // free between them on each axis.
        addSolid(d.scene, d.buildings, numbered("Annex", n),
                 cornerPoint(q, -out, kSetback + 1 + annex * 0.5f, kSetback + 1 + annex * 0.5f),
                 {annex, d.random.range(10.0f, 18.0f), annex}, {palette::kConcrete, tag::kStone});
        addBench(d.scene, d.props, numbered("Bench", n), cornerPoint(q, {-out.x, 0, out.z}, 2, 12),
                 out.x > 0 ? 90.0f : 270.0f);
    }
    // Half the street is 6 m wide, so z = -4.5 keeps the car beside the middle, and x from 15 m up
    // keeps it out of the crossing.
    addCar(d.scene, d.props, "Taxi", {d.random.range(15.0f, 50.0f), 0.0f, -4.5f}, 90, palette::kCarPaints[4]);
}

void buildResidentialDistrict(DistrictBuild& d) {
    int n = 0;
    for (const Quadrant& q : districtQuadrants()) {
        const glm::vec3 out = outward(q);
        // Houses in three corners, the garden with its tree in the corner by the crossing.
        const glm::vec3 corners[3] = {out, {out.x, 0, -out.z}, {-out.x, 0, out.z}};
        for (const glm::vec3& corner : corners) {
            // Braces evaluate from left to right, so width, height and depth are drawn in that
            // order.
            const glm::vec3 size{d.random.range(9.0f, 13.0f), d.random.range(5.0f, 8.0f),
                                 d.random.range(8.0f, 11.0f)};
            // Walls begin 3 + 4 = 7 m in from the edges. The widest houses end at 20 m, so two
            // along one side still leave 54 - 40 = 14 m between them.
            const glm::vec3 base =
                cornerPoint(q, corner, kSetback + 4 + size.x * 0.5f, kSetback + 4 + size.z * 0.5f);
            const glm::vec4& walls = d.random.value() < 0.5f ? palette::kBrick : palette::kPlaster;
            addSolid(d.scene, d.buildings, numbered("House", ++n), base, size, {walls, tag::kStone});
            // The roof rests on the walls' top and is 1 m larger each way, an overhang of 0.5 m
            // per side. It shares the house's number because only the house raises n.
            addSolid(d.scene, d.buildings, numbered("Roof", n), base + glm::vec3(0, size.y, 0),
                     {size.x + 1, 0.6f, size.z + 1}, {palette::kRoofTile, tag::kStone});
        }
        const glm::vec3 garden = cornerPoint(q, -out, 12, 12);
        // By now n has risen by three, so lawns and trees are numbered 3, 6, 9 and 12.
        addLawn(d.scene, d.props, numbered("Lawn", n), garden, 14);
        addTree(d.scene, d.props, numbered("Tree", n), garden, d.random.range(5.0f, 8.0f));
    }
    addCar(d.scene, d.props, "Parked Car", {-d.random.range(15.0f, 50.0f), 0.0f, 4.5f}, 270,
           pick(d.random, palette::kCarPaints));
}

void buildIndustrialDistrict(DistrictBuild& d) {
    int n = 0;
    for (const Quadrant& q : districtQuadrants()) {
        const glm::vec3 out = outward(q);
        const glm::vec3 hall{d.random.range(30.0f, 38.0f), d.random.range(8.0f, 12.0f),
                             d.random.range(20.0f, 26.0f)};
        addSolid(d.scene, d.buildings, numbered("Warehouse", ++n),
                 cornerPoint(q, out, kSetback + hall.x * 0.5f, kSetback + hall.z * 0.5f), hall,
                 {palette::kSteel, tag::kMetal});
        const glm::vec3 yard = cornerPoint(q, -out, 10, 8);
        // Two containers per quadrant: n = 1 gives 1 and 2, n = 2 gives 3 and 4. The second stands
        // 6 m farther from the street on x and is never turned.
        addContainer(d.scene, d.props, numbered("Container", 2 * n - 1), yard,
                     d.random.value() < 0.5f ? 0.0f : 90.0f, pick(d.random, palette::kContainerPaints));
        addContainer(d.scene, d.props, numbered("Container", 2 * n), yard + glm::vec3(out.x * 6, 0, 0), 0,
                     pick(d.random, palette::kContainerPaints));
        addBarrel(d.scene, d.props, numbered("Barrel", n), cornerPoint(q, {-out.x, 0, out.z}, 3, 14));
        addCrate(d.scene, d.props, numbered("Crate", n), cornerPoint(q, {out.x, 0, -out.z}, 14, 2.5f),
                 d.random.range(0.8f, 1.4f));
    }
}

void buildMarketDistrict(DistrictBuild& d) {
    const auto quadrants = districtQuadrants();
    // One quadrant, drawn at random, becomes the plaza; the other three hold nine shops in all.
    const std::size_t plaza = d.random.pickIndex(quadrants.size());
    int shops = 0;
    for (std::size_t i = 0; i < quadrants.size(); ++i) {
        const Quadrant& q = quadrants[i];
        const glm::vec3 out = outward(q);
        if (i == plaza) {
            addLawn(d.scene, d.props, "Plaza Lawn", q.centre, 40);
            addSolid(d.scene, d.props, "Fountain", q.centre, {6, 0.8f, 6},
                     {palette::kConcrete, tag::kStone, MeshKind::Cylinder});
            // The water starts at the fountain's top and is 0.6 m narrower, which leaves a rim of
            // 0.3 m around it.
            addShape(d.scene, d.props, "Fountain Water", q.centre + glm::vec3(0, 0.8f, 0),
                     {5.4f, 0.05f, 5.4f}, {palette::kWater, tag::kWater, MeshKind::Cylinder});
            for (int t = 0; t < 4; ++t) {
                // t runs through (-1, 1), (1, 1), (-1, -1) and (1, -1). An inset of 9 m puts the
                // trees 18 m from the centre on each axis, within the lawn's 20 m.
                const glm::vec3 corner{t % 2 ? 1.0f : -1.0f, 0, t < 2 ? 1.0f : -1.0f};
                addTree(d.scene, d.props, numbered("Plaza Tree", t + 1), cornerPoint(q, corner, 9, 9),
                        d.random.range(5.0f, 7.0f));
            }
            addBench(d.scene, d.props, "Plaza Bench 1", q.centre + glm::vec3(0, 0, 6), 180);
            addBench(d.scene, d.props, "Plaza Bench 2", q.centre + glm::vec3(0, 0, -6), 0);
            continue;
        }
        // Shops face the street that runs along the quadrant's inner x edge.
        for (int s = 0; s < 3; ++s) {
            const glm::vec3 size{10, d.random.range(4.0f, 6.0f), 12};
            // Offsets are -15, 0 and 15 m. Shops 12 m long leave 3 m gaps, and the row ends 21 m
            // from the centre, 6 m short of the quadrant's edges.
            const float along = (static_cast<float>(s) - 1.0f) * 15.0f;
            const glm::vec3 base =
                cornerPoint(q, -out, kSetback + size.x * 0.5f, q.size * 0.5f) + glm::vec3(0, 0, along);
            addSolid(d.scene, d.buildings, numbered("Shop", ++shops), base, size,
                     {d.random.value() < 0.5f ? palette::kPlaster : palette::kBrick, tag::kStone});
            // The awning's centre lies 0.8 m in front of the wall, half its depth of 1.6 m, so its
            // back edge touches the shop. At 2.6 m up it stays below the lowest roof, 4 m.
            addShape(d.scene, d.props, numbered("Awning", shops),
                     base + glm::vec3(-out.x * (size.x * 0.5f + 0.8f), 2.6f, 0), {1.6f, 0.15f, 10},
                     {palette::kAwning, {}});
            addShopFront(d.scene, d.props, numbered("Shop Front", shops),
                         base + glm::vec3(-out.x * size.x * 0.5f, 0, 0), out.x > 0 ? 270.0f : 90.0f, size.z);
        }
        // The count stands at 3, 6 or 9 here. Four metres in from the outer edge puts the crate in
        // the 6 m left free at the end of the row.
        addCrate(d.scene, d.props, numbered("Market Crate", shops), cornerPoint(q, {-out.x, 0, out.z}, 5, 4),
                 0.9f);
    }
    addCar(d.scene, d.props, "Delivery Van", {d.random.range(15.0f, 50.0f), 0.0f, 4.5f}, 270,
           pick(d.random, palette::kCarPaints));
}

void buildDistrictOfKind(DistrictKind kind, DistrictBuild& d) {
    // There is no default: a kind without a case here would build nothing.
    switch (kind) {
        case DistrictKind::Downtown:
            return buildDowntownDistrict(d);
        case DistrictKind::Residential:
            return buildResidentialDistrict(d);
        case DistrictKind::Industrial:
            return buildIndustrialDistrict(d);
        case DistrictKind::Market:
            return buildMarketDistrict(d);
    }
}

}  // namespace precinct
