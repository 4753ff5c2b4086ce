/*
 * Walks a built scene without changing it and gathers each fault as a line of text. checkPlayScene
 * finds the level manager, checks the objects it refers to by name, then compares each mission row
 * with its district, and last looks at the environments. The helpers append to one shared list, so
 * a single run can report many faults; only a missing manager ends it early. The name checks
 * report absent objects, which lets the later checks skip them silently.
 */
#include "scenes/play/play_scene_check.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "flow/level_manager.h"
#include "flow/mission_table.h"
#include "platform/scene.h"
#include "scenes/play/city.h"

namespace precinct {
namespace {

std::string quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// Exact, case-sensitive match. Sections are meant to be inactive as built and still have to count
// as one here, so the walk must reach inactive objects too.
int objectsNamed(const Scene& scene, std::string_view name) {
    int count = 0;
    scene.forEachObject([&](const SceneObject& o) {
        if (o.name == name) ++count;
    });
    return count;
}

// Reports at most one problem per reference: an empty handle or a wrong name returns before the
// count. Once the name matches, a count other than one means it is shared; two objects called L3
// give "2 objects are named".
void checkNamed(const Scene& scene, std::string_view field, const ObjectHandle& handle,
                std::vector<std::string>& problems) {
    const SceneObject* object = handle.get();
    if (!object) {
        problems.push_back("Level_Manager." + std::string(field) + " refers to no object");
        return;
    }
    if (object->name != field) {
        problems.push_back("Level_Manager." + std::string(field) + " refers to an object named " +
                           quoted(object->name));
        return;
    }
    if (const int n = objectsNamed(scene, field); n != 1)
        problems.push_back(std::to_string(n) + " objects are named " + quoted(field));
}

void checkDistrict(const Level_Manager& manager, const MissionRow& row, std::vector<std::string>& problems) {
    const std::string mission = "mission " + std::to_string(row.mission);
    const SceneObject* section = manager.section(row.section).get();
    if (!section) return;  // reported by the name check
    if (section->activeSelf()) problems.push_back(section->name + " is active as built");

    const SceneObject* markers = section->find(kNpcMarkersName);
    // Only direct children count as markers. A section without the marker group counts as 0, so
    // any positive kill target is then reported; 8 markers against a target of 10 are too few as
    // well.
    const int markerCount = markers ? static_cast<int>(markers->children().size()) : 0;
    if (markerCount < row.killTarget)
        problems.push_back(section->name + " has " + std::to_string(markerCount) +
                           " NPC markers, fewer than " + mission + "'s kill target of " +
                           std::to_string(row.killTarget));

    const SceneObject* start = manager.startPoint(row.startPoint).get();
    const SceneObject* ground = section->find(kDistrictGroundName);
    if (!start) return;
    if (!ground) {
        problems.push_back(section->name + " has no " + quoted(kDistrictGroundName) + " to hold " +
                           start->name);
        return;
    }
    // The ground's scale is its size in metres, so half of it is the reach from its centre. On a
    // 60 by 80 ground a start 31 along x lies outside, while one exactly 30 away passes. Height is
    // not compared, and the axes are the world's, so this holds for a ground that is not turned.
    const glm::vec3 offset = start->transform.position() - ground->transform.position();
    const glm::vec3 half = ground->transform.lossyScale() * 0.5f;
    if (std::abs(offset.x) > half.x || std::abs(offset.z) > half.z)
        problems.push_back(start->name + " lies outside " + section->name);
}

}  // namespace

std::vector<std::string> checkPlayScene(const Scene& scene) {
    std::vector<std::string> problems;
    const Level_Manager* manager = scene.findFirst<Level_Manager>(true);
    if (!manager) {
        problems.push_back("no Level_Manager");
        return problems;
    }
    // Each string is both the field's name in the report and the exact name its object must carry,
    // odd spellings included. The handles are pointed to, not copied.
    const std::pair<std::string_view, const ObjectHandle*> named[] = {
        {"skull", &manager->skull},
        {"headShotSkullAnimationImage", &manager->headShotSkullAnimationImage},
        {"instructionPanel", &manager->instructionPanel},
        {"Fail_Penal", &manager->Fail_Penal},
        {"_pauseButton", &manager->_pauseButton},
        {"pause_Penal", &manager->pause_Penal},
        {"_enemyCount", &manager->_enemyCount},
        {"_crossHair", &manager->_crossHair},
        {"_hitMark", &manager->_hitMark},
        {"_grenadeAmmo", &manager->_grenadeAmmo},
        {"_miniMap", &manager->_miniMap},
        {"_touchCanvas", &manager->_touchCanvas},
        {"Touch_penal", &manager->Touch_penal},
        {"Player", &manager->Player},
    };
    for (const auto& [field, handle] : named) checkNamed(scene, field, *handle, problems);
    // These fields refer to components, so the check needs the object that owns each one. An unset
    // field becomes an empty handle, which checkNamed reports as referring to no object.
    const auto objectOf = [](const auto& component) {
        return component ? ObjectHandle(&component->object()) : ObjectHandle{};
    };
    checkNamed(scene, "Timertext", objectOf(manager->Timertext), problems);
    checkNamed(scene, "playerWeapons", objectOf(manager->playerWeapons), problems);
    checkNamed(scene, kNpcManagerName, objectOf(manager->npcCount), problems);
    for (int n = 1; n <= kMissionCount; ++n) {
        checkNamed(scene, "L" + std::to_string(n), manager->section(n), problems);
        checkNamed(scene, "RL" + std::to_string(n), manager->startPoint(n), problems);
    }
    for (const MissionRow& row : missionTable()) checkDistrict(*manager, row, problems);
    for (int n = 1; n <= kEnvironmentCount; ++n) {
        const std::string name = "envirnment" + std::to_string(n);
        checkNamed(scene, name, manager->environment(n), problems);
        if (const SceneObject* e = manager->environment(n).get(); e && e->activeSelf())
            problems.push_back(name + " is active as built");
    }
    return problems;
}

}  // namespace precinct
