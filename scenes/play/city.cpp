#include "scenes/play/city.h"

#include <array>
#include <cstdint>
#include <string>

#include "common/random.h"
#include "common/tags.h"
#include "platform/scene.h"
#include "scenes/play/district_boundary.h"
#include "scenes/play/district_hazards.h"
#include "scenes/play/district_kinds.h"
#include "scenes/play/district_layout.h"
#include "scenes/play/mission_cast.h"
#include "scenes/play/palette.h"
#include "scenes/play/shapes.h"
#include "scenes/play/street_props.h"

namespace precinct {
namespace {

// Every load builds the same city whatever the run's seed: each district has its own sequence from this.
constexpr std::uint64_t kCitySeed = 0x50524543494E4354ULL;

constexpr float kHalf = kDistrictSize * 0.5f;
constexpr float kGroundDepth = 0.5f;
// Markers keep to the middle of the streets, clear of parked cars and the kerbs.
constexpr float kMarkerLateral = 3;
constexpr float kMarkerNear = 8;
constexpr float kMarkerFar = 45;
// The start point stands on the southern street near the district's edge, facing the crossing,
// with the player's body centre this high above the street.
constexpr float kStartInset = 6;
constexpr float kStartHeight = 1;
// Friendly soldiers wait this far to either side of the start point, and this far ahead of it.
constexpr float kSoldierSide = 2.5f;
constexpr float kSoldierAhead = 4;

void buildStreets(Scene& scene, SceneObject& district) {
    addSolid(scene, district, kDistrictGroundName, {0.0f, -kGroundDepth, 0.0f},
             {kDistrictSize, kGroundDepth, kDistrictSize}, {palette::kAsphalt, tag::kStone});
    SceneObject& streets = addGroup(scene, district, "Streets");
    addShape(scene, streets, "North-South Line", {0.0f, 0.0f, 0.0f}, {0.2f, 0.01f, kDistrictSize},
             {palette::kRoadMarking, {}});
    addShape(scene, streets, "East-West Line", {0.0f, 0.0f, 0.0f}, {kDistrictSize, 0.01f, 0.2f},
             {palette::kRoadMarking, {}});
    SceneObject& pavements = addGroup(scene, district, "Pavements");
    int n = 0;
    for (const Quadrant& q : districtQuadrants()) {
        addSolid(scene, pavements, "Pavement " + std::to_string(++n), {q.centre.x, 0.0f, q.centre.z},
                 {q.size, kKerbHeight, q.size}, {palette::kPavement, tag::kStone});
        // A lamp on the pavement corner at the crossing.
        const glm::vec3 corner{q.centre.x > 0 ? 1.0f : -1.0f, 0.0f, q.centre.z > 0 ? 1.0f : -1.0f};
        addLampPost(scene, streets, "Lamp " + std::to_string(n),
                    corner * (kStreetWidth * 0.5f + 1.5f) + glm::vec3(0.0f, kKerbHeight, 0.0f));
    }
}

// A point on one of the four street arms (0 north, 1 east, 2 south, 3 west) `along` metres from the
// crossing and `across` metres to the side.
glm::vec3 onStreetArm(int arm, float along, float across) {
    switch (arm % 4) {
        case 0:
            return {across, 0.0f, along};
        case 1:
            return {along, 0.0f, across};
        case 2:
            return {across, 0.0f, -along};
        default:
            return {-along, 0.0f, across};
    }
}

// The markers, the patrol route, and the mission's characters: an enemy on every marker and the
// friendly soldiers beside the start point.
void buildCast(Scene& scene, SceneObject& district, const MissionRow& row, Random& random) {
    const int count = row.killTarget;
    const MissionCast cast = missionCast(row.mission);
    SceneObject& route = addGroup(scene, district, kPatrolRouteName);
    for (int arm = 0; arm < 4; ++arm)
        addGroup(scene, route, "Waypoint " + std::to_string(arm + 1), onStreetArm(arm, 20, 0));

    SceneObject& markers = addGroup(scene, district, kNpcMarkersName);
    SceneObject& characters = addGroup(scene, district, kCharactersName);
    std::array<int, 4> perFaction{};
    for (int k = 0; k < count; ++k) {
        const float along = random.range(kMarkerNear, kMarkerFar);
        const float across = random.range(-kMarkerLateral, kMarkerLateral);
        const float yaw = random.range(0.0f, 360.0f);
        const glm::vec3 at = onStreetArm(k, along, across);
        SceneObject& marker = addGroup(scene, markers, "NPC " + std::to_string(k + 1), at);
        marker.transform.setLocalEulerAngles({0.0f, yaw, 0.0f});

        CharacterPlacement placement;
        placement.faction = markerFaction(cast, count, k);
        placement.post = markerPost(cast, count, k);
        placement.position = at;
        placement.yaw = yaw;
        placement.route = route;
        placement.firstWaypoint = k % 4 + 1;
        placement.smg = k % 3 == 2;
        const int n = ++perFaction[static_cast<std::size_t>(placement.faction)];
        buildCharacter(scene, characters,
                       std::string(factionName(placement.faction)) + " " + std::to_string(n), placement);
    }
    for (int s = 0; s < cast.soldiers; ++s) {
        CharacterPlacement placement;
        placement.faction = Faction::Soldier;
        placement.post = Post::Guard;
        placement.position = {(s % 2 == 0 ? 1.0f : -1.0f) * kSoldierSide * static_cast<float>(s / 2 + 1),
                              0.0f, -(kHalf - kStartInset) + kSoldierAhead};
        buildCharacter(scene, characters, "Soldier " + std::to_string(s + 1), placement);
    }
}

SceneObject& buildDistrict(Scene& scene, SceneObject& city, const MissionRow& row) {
    const int n = row.section;
    Random random(Random::mix(kCitySeed, static_cast<std::uint64_t>(n)));
    SceneObject& district = addGroup(scene, city, "L" + std::to_string(n), districtCentre(n));
    buildStreets(scene, district);
    DistrictBuild build{scene, addGroup(scene, district, "Buildings"), addGroup(scene, district, "Props"),
                        random};
    buildDistrictOfKind(districtKind(n), build);
    buildCast(scene, district, row, random);
    buildDistrictHazards(scene, district, n);
    buildDistrictBoundary(scene, addGroup(scene, district, kBoundaryName), districtKind(n), random);
    district.setActive(false);
    return district;
}

}  // namespace

City buildCity(Scene& scene) {
    City out;
    SceneObject& city = scene.create("City");
    SceneObject& starts = scene.create("Start Points");
    for (const MissionRow& row : missionTable()) {
        const auto i = static_cast<std::size_t>(row.mission - 1);
        out.sections[i] = buildDistrict(scene, city, row);
        SceneObject& start =
            addGroup(scene, starts, "RL" + std::to_string(row.startPoint),
                     districtCentre(row.section) + glm::vec3(0.0f, kStartHeight, -(kHalf - kStartInset)));
        out.startPoints[i] = start;
    }
    return out;
}

}  // namespace precinct
