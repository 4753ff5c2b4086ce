/*
 * Runs one mission of the play scene from start to outcome. onStart arms the player, hands out
 * bought grenades and applies the mission row for the stored level number; onFrame then refreshes
 * the grenade readout and counts the clock down. Time running out and a reached goal both go
 * through settleOutcome, where the first result wins and later ones are refused. Kill count, enemy
 * total and headshot flag are static state shared with other components, and the remaining methods
 * switch panels, time scale and sound.
 */
#include "flow/level_manager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "common/formats.h"
#include "flow/ad_manager.h"
#include "flow/mission_table.h"
#include "flow/progress_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/navigation/navigation.h"
#include "platform/scene_object.h"
#include "platform/store/key_value_store.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "weapons/weapon_behavior.h"

namespace precinct {

// These statics outlive a scene load. onStart resets the kill and headshot counters and reassigns
// the handles and level number, while IsHeadshot is cleared by killIcon and next1 is not cleared
// in this class.
bool Level_Manager::IsHeadshot = false;
int Level_Manager::deathCount = 0;
int Level_Manager::next1 = 0;
int Level_Manager::totalEnemy = 0;
int Level_Manager::headSots = 0;
Handle<Level_Manager> Level_Manager::levelmanager;
Handle<Text> Level_Manager::_enemyCountTxt;
int Level_Manager::LevelNumber = 0;

// Position is the mapping: section n of a mission row uses entry n - 1, so the order must stay
// numeric.
const std::array<Level_Manager::SceneField, kMissionCount> Level_Manager::sectionFields{
    &Level_Manager::L1,  &Level_Manager::L2,  &Level_Manager::L3,  &Level_Manager::L4,  &Level_Manager::L5,
    &Level_Manager::L6,  &Level_Manager::L7,  &Level_Manager::L8,  &Level_Manager::L9,  &Level_Manager::L10,
    &Level_Manager::L11, &Level_Manager::L12, &Level_Manager::L13, &Level_Manager::L14, &Level_Manager::L15,
    &Level_Manager::L16, &Level_Manager::L17, &Level_Manager::L18, &Level_Manager::L19, &Level_Manager::L20};
// Same 1-based mapping for the spots where the player is placed.
const std::array<Level_Manager::SceneField, kMissionCount> Level_Manager::startPointFields{
    &Level_Manager::RL1,  &Level_Manager::RL2,  &Level_Manager::RL3,  &Level_Manager::RL4,
    &Level_Manager::RL5,  &Level_Manager::RL6,  &Level_Manager::RL7,  &Level_Manager::RL8,
    &Level_Manager::RL9,  &Level_Manager::RL10, &Level_Manager::RL11, &Level_Manager::RL12,
    &Level_Manager::RL13, &Level_Manager::RL14, &Level_Manager::RL15, &Level_Manager::RL16,
    &Level_Manager::RL17, &Level_Manager::RL18, &Level_Manager::RL19, &Level_Manager::RL20};
// Several missions can share an environment, as rows choose it separately from the section.
const std::array<Level_Manager::SceneField, kEnvironmentCount> Level_Manager::environmentFields{
    &Level_Manager::envirnment1, &Level_Manager::envirnment2, &Level_Manager::envirnment3};

namespace {

constexpr int kMenuScene = 0;
constexpr int kPlayScene = 1;
// Enough for "-2147483648:-2147483648" and "2147483647/2147483647": the readouts never reallocate.
constexpr std::size_t kReadoutCapacity = 32;
// A health kit is refused above this many hit points.
constexpr float kHealthKitThreshold = 75;
constexpr float kHealthKitHeal = 100;

// Numbers start at 1: n = 3 reads entry 2. Zero, negatives and anything above N give an empty
// handle, which callers treat as nothing to show or place.
template <std::size_t N>
ObjectHandle numbered(const Level_Manager& manager, const std::array<Level_Manager::SceneField, N>& fields,
                      int n) {
    if (n < 1 || n > static_cast<int>(N)) return {};
    return manager.*fields[static_cast<std::size_t>(n - 1)];
}

void setShown(const ObjectHandle& object, bool shown) {
    if (SceneObject* o = object.get()) o->setActive(shown);
}

// The facade lives on the menu scene's ad object; a play scene opened on its own has none, and an
// advertisement is never worth more than a log line.
void facadeShowInterstitial() {
    if (AdManager* ads = AdManager::instance.get()) {
        ads->showInterstitial();
    } else {
        logInfo("no ad facade: interstitial request dropped");
    }
}

}  // namespace

void Level_Manager::onStart() {
    Engine& e = engine();
    e.adMediation().hideBanner();
    facadeShowInterstitial();
    // Published so that a goal trigger can reach settleOutcome without a scene reference.
    levelmanager = this;
    armStartingWeapon();
    handOutGrenades();
    // Counters start from zero for each mission because, being static, they still hold the last
    // one's values.
    deathCount = 0;
    headSots = 0;
    // Cleared before the lookup, since a static handle from an earlier scene would otherwise
    // remain when this readout has no child.
    _enemyCountTxt = nullptr;
    if (SceneObject* readout = _enemyCount.get())
        if (SceneObject* first = readout->child(0)) _enemyCountTxt = first->get<Text>();
    if (Text* t = _enemyCountTxt.get()) t->text.reserve(kReadoutCapacity);
    if (Text* t = Timertext.get()) t->text.reserve(kReadoutCapacity);
    // LevelNumber must be read before applyMissionRow, which looks its row up by it.
    LevelNumber = e.store().getInt(progress::kLevels);
    applyMissionRow();
}

// Turns the slot saved by the shop into the starting weapon. With eight slots 0 to 7 are accepted;
// -1 or 8 logs a warning and becomes 0.
void Level_Manager::armStartingWeapon() {
    PlayerWeapons* weapons = playerWeapons.get();
    if (!weapons) return;
    int slot = engine().store().getInt(progress::kEquipeItem);
    if (slot < 0 || slot >= static_cast<int>(weapons->weaponOrder.size())) {
        logWarning("EquipeItem " + std::to_string(slot) + " is not a weapon slot; starting with slot 0");
        slot = 0;
    }
    weapons->firstWeapon = slot;
    // An empty list also ends up with slot 0, which would index past its end below.
    if (weapons->weaponOrder.empty()) return;
    if (SceneObject* weapon = weapons->weaponOrder[static_cast<std::size_t>(slot)].get()) {
        if (WeaponBehavior* behavior = weapon->get<WeaponBehavior>()) {
            behavior->haveWeapon = true;
            behavior->cycleSelect = true;
        }
    }
}

// Moves bought grenades from the store into the weapon up to its capacity and leaves the rest
// saved. With 2 of 5 loaded and 4 bought, room is 3, so the weapon gets 3 and 1 stays in the
// store.
void Level_Manager::handOutGrenades() {
    _grenadeAmmoTxt = nullptr;
    if (SceneObject* readout = _grenadeAmmo.get())
        if (SceneObject* first = readout->child(0)) _grenadeAmmoTxt = first->get<Text>();
    if (Text* t = _grenadeAmmoTxt.get()) t->text.reserve(kReadoutCapacity);
    grenadeWeapon = nullptr;
    // No count of zero or more equals -1, so the first write goes through.
    shownGrenades = -1;
    const PlayerWeapons* weapons = playerWeapons.get();
    const SceneObject* first =
        weapons && !weapons->grenadeOrder.empty() ? weapons->grenadeOrder.front().get() : nullptr;
    WeaponBehavior* grenades = first ? first->get<WeaponBehavior>() : nullptr;
    if (!grenades) return;
    grenadeWeapon = grenades;
    KeyValueStore& store = engine().store();
    const int bought = store.getInt(progress::kGrenade);
    // Held at zero or above, because std::clamp needs its upper bound not to lie below its lower
    // one when ammo exceeds maxAmmo.
    const int room = std::max(grenades->maxAmmo - grenades->ammo, 0);
    // A negative stored amount hands out nothing.
    const int taken = std::clamp(bought, 0, room);
    grenades->ammo += taken;
    if (taken != 0) store.setInt(progress::kGrenade, bought - taken);
    writeGrenadeCount();
}

// Called every frame, so it rewrites the text only when the ammo differs from the number last
// shown.
void Level_Manager::writeGrenadeCount() {
    const WeaponBehavior* grenades = grenadeWeapon.get();
    Text* text = _grenadeAmmoTxt.get();
    if (!grenades || !text || grenades->ammo == shownGrenades) return;
    shownGrenades = grenades->ammo;
    text->text.clear();
    appendInt(text->text, shownGrenades);
}

void Level_Manager::applyMissionRow() {
    const MissionRow* row = missionRow(LevelNumber);
    if (!row) return;  // time stays 0: the clock fails the mission in the first frame
    time = row->timeLimit;
    setShown(environment(row->environment), true);
    setShown(section(row->section), true);
    // The characters walk the shown section only.
    if (Navigation* navigation = Navigation::of(engine())) navigation->requestRebuild();
    // A provisional total: enemyTotal later replaces it with the registry's count if there is a
    // registry.
    totalEnemy = row->enemyTotal;
    SceneObject* player = Player.get();
    SceneObject* start = startPoint(row->startPoint).get();
    // Without both a player and a start point, the player stays where the scene put it.
    if (player && start) {
        player->transform.setPosition(start->transform.position());
        player->transform.setRotation(start->transform.rotation());
        // The body turns with the camera rig, so the rig takes the start point's heading too.
        const FPSRigidBodyWalker* walker = player->get<FPSRigidBodyWalker>();
        if (SceneObject* rig = walker ? walker->CameraObj.get() : nullptr) {
            rig->transform.setPosition(start->transform.position());
            rig->transform.setRotation(start->transform.rotation());
        }
    }
    facadeShowInterstitial();
    if (row->musicOff)
        if (AudioSource* music = object().get<AudioSource>()) music->setEnabled(false);
}

void Level_Manager::onFrame() {
    // Runs ahead of the outcome check, so the grenade readout keeps following the weapon after the
    // mission is decided.
    writeGrenadeCount();
    // An outcome stops the clock: a won mission cannot be failed by it, and it fails only once.
    if (time < 0 || outcome != MissionOutcome::None) return;
    // The qualifier is needed because the member named time hides the inherited function.
    time -= Component::time().frameTime();
    writeClock();
    if (time <= 0) failMission();
}

// Splits the remaining seconds: 125 gives 125 / 60 = 2 minutes, and fmod leaves 5 seconds. The
// string is cleared and refilled, which keeps its reserved storage.
void Level_Manager::writeClock() {
    Text* text = Timertext.get();
    if (!text) return;
    std::string& s = text->text;
    s.clear();
    appendInt(s, static_cast<int>(time) / 60);
    s.push_back(':');
    appendF0(s, std::fmod(time, 60.0f));
}

void Level_Manager::failMission() {
    // Claims the outcome before touching anything, so a mission that was already won shows no fail
    // panel.
    if (!settleOutcome(MissionOutcome::Failed)) return;
    Engine& e = engine();
    e.setListenerVolume(0);
    setShown(_touchCanvas, false);
    setShown(Touch_penal, false);
    setShown(Fail_Penal, true);
    e.time().setTimeScale(0);
    e.adMediation().initialise(True);
    facadeShowInterstitial();
}

// The single gate for ending a mission. It returns true to the first caller with a real result and
// false afterwards; None is refused, so it cannot be used to reopen a mission. Callers must act
// only on true.
bool Level_Manager::settleOutcome(MissionOutcome result) {
    if (outcome != MissionOutcome::None || result == MissionOutcome::None) return false;
    outcome = result;
    setShown(_pauseButton, false);
    return true;
}

// Redraws the readout, for example "3/12", without counting anything, so deathCount has to be
// raised before the call for a kill to show.
void Level_Manager::OnDeath() {
    Text* text = _enemyCountTxt.get();
    if (!text) return;
    std::string& s = text->text;
    s.clear();
    appendInt(s, deathCount);
    s.push_back('/');
    appendInt(s, totalEnemy);
}

// Switches the play HUD on and starts the delayed enemy recount.
void Level_Manager::hideplayer() {
    setShown(Touch_penal, true);
    setShown(_miniMap, true);
    setShown(_crossHair, true);
    setShown(_hitMark, true);
    setShown(_grenadeAmmo, true);
    // Once the mission has an outcome the pause button stays hidden.
    if (outcome == MissionOutcome::None) setShown(_pauseButton, true);
    startRoutine("EnemyTotal", enemyTotal());
}

// After 0.1 seconds the registry's size replaces the mission row's total: a row saying 10 with 8
// registered characters ends at 8. Without a registry the row's number stays, and the readout is
// redrawn either way.
Routine Level_Manager::enemyTotal() {
    co_await waitSeconds(0.1);
    if (NPCRegistry* registry = npcCount.get()) totalEnemy = static_cast<int>(registry->Npcs.size());
    OnDeath();
}

// Spends a stored kit only after every check has passed, so a refused use costs nothing. Exactly
// 75 hit points still allows a kit, while 76 does not.
void Level_Manager::useHealthKit() {
    SceneObject* player = Player.get();
    FPSPlayer* vitals = player ? player->get<FPSPlayer>() : nullptr;
    if (!vitals) return;
    // A dead player cannot be revived by a kit.
    if (vitals->hitPoints < 1 || vitals->hitPoints > kHealthKitThreshold) return;
    KeyValueStore& store = engine().store();
    const int kits = store.getInt(progress::kHealth);
    if (kits < 1) return;
    store.setInt(progress::kHealth, kits - 1);
    // Through the hub, so the health readouts and their colour follow.
    vitals->SetHealth(kHealthKitHeal);
}

void Level_Manager::Pause() {
    // A decided mission already has its own panel and stopped clock, so pausing is refused.
    if (outcome != MissionOutcome::None) return;
    Engine& e = engine();
    setShown(pause_Penal, true);
    e.time().setTimeScale(0);
    setShown(_touchCanvas, false);
    setShown(Touch_penal, false);
    e.setListenerVolume(0);
    e.adMediation().initialise(True);
    facadeShowInterstitial();
}

void Level_Manager::Resume() {
    // Without this check a resume after the end would set the time scale back to 1 and bring the
    // touch controls back.
    if (outcome != MissionOutcome::None) return;
    Engine& e = engine();
    setShown(_touchCanvas, true);
    setShown(Touch_penal, true);
    setShown(pause_Penal, false);
    e.time().setTimeScale(1);
    facadeShowInterstitial();
    e.setListenerVolume(1);
}

// Closes the instructions and turns on the controls, map and sound.
void Level_Manager::instruction_ok() {
    setShown(Touch_penal, true);
    setShown(_touchCanvas, true);
    setShown(_miniMap, true);
    setShown(instructionPanel, false);
    engine().setListenerVolume(1);
    // The objects in this list are switched on here, whatever its name suggests.
    for (const ObjectHandle& o : instructionfalse) setShown(o, true);
}

void Level_Manager::instruction_Complete() {
    setShown(Touch_penal, false);
    setShown(_touchCanvas, false);
    setShown(_miniMap, false);
}

void Level_Manager::next() {
    // Being static, the value survives the scene load that follows.
    next1 = 1;
    engine().loadScene(kMenuScene);
}

// Leaves the stored level number alone, so the reloaded play scene picks the same mission.
void Level_Manager::restart() {
    engine().adMediation().initialise(True);
    facadeShowInterstitial();
    engine().loadScene(kPlayScene);
}

// Goes to the same scene as next() but leaves next1 untouched.
void Level_Manager::Home() {
    engine().loadScene(kMenuScene);
}

// Entered from DeathAnimation when the kill animation's event fires.
void Level_Manager::animateSkull() {
    startRoutine("KillIcon", killIcon());
}

// Reads the headshot flag after the wait, so a flag raised during those 0.1 seconds still counts.
// One icon is shown and the other hidden, as the previous kill may have left either on.
Routine Level_Manager::killIcon() {
    co_await waitSeconds(0.1);
    if (IsHeadshot) {
        setShown(headShotSkullAnimationImage, true);
        setShown(skull, false);
    } else {
        setShown(skull, true);
        setShown(headShotSkullAnimationImage, false);
    }
    // Consumed here, so the next kill shows the plain skull unless the flag is raised again.
    IsHeadshot = false;
}

ObjectHandle Level_Manager::section(int n) const {
    return numbered(*this, sectionFields, n);
}

ObjectHandle Level_Manager::environment(int n) const {
    return numbered(*this, environmentFields, n);
}

ObjectHandle Level_Manager::startPoint(int n) const {
    return numbered(*this, startPointFields, n);
}

// The first eight entries are statics, so every instance reports the same values for them.
void Level_Manager::listFields(FieldVisitor& f) const {
    f.field("IsHeadshot", IsHeadshot);
    f.field("deathCount", deathCount);
    f.field("next1", next1);
    f.field("totalEnemy", totalEnemy);
    f.field("headSots", headSots);
    f.field("levelmanager", levelmanager);
    f.field("_enemyCountTxt", _enemyCountTxt);
    f.field("LevelNumber", LevelNumber);
    f.field("skull", skull);
    f.field("headShotSkullAnimationImage", headShotSkullAnimationImage);
    f.field("npcCount", npcCount);
    f.field("instructionPanel", instructionPanel);
    f.field("Fail_Penal", Fail_Penal);
    f.field("_pauseButton", _pauseButton);
    f.field("pause_Penal", pause_Penal);
    f.field("_enemyCount", _enemyCount);
    f.field("_crossHair", _crossHair);
    f.field("_hitMark", _hitMark);
    f.field("_grenadeAmmo", _grenadeAmmo);
    f.field("_grenadeAmmoTxt", _grenadeAmmoTxt);
    f.field("grenadeWeapon", grenadeWeapon);
    f.field("shownGrenades", shownGrenades);
    f.field("_miniMap", _miniMap);
    f.field("_touchCanvas", _touchCanvas);
    f.field("Touch_penal", Touch_penal);
    f.field("playerWeapons", playerWeapons);
    f.field("True", True);
    f.field("Player", Player);
    f.field("L1", L1);
    f.field("L2", L2);
    f.field("L3", L3);
    f.field("L4", L4);
    f.field("L5", L5);
    f.field("L6", L6);
    f.field("L7", L7);
    f.field("L8", L8);
    f.field("L9", L9);
    f.field("L10", L10);
    f.field("L11", L11);
    f.field("L12", L12);
    f.field("L13", L13);
    f.field("L14", L14);
    f.field("L15", L15);
    f.field("L16", L16);
    f.field("L17", L17);
    f.field("L18", L18);
    f.field("L19", L19);
    f.field("L20", L20);
    f.field("envirnment1", envirnment1);
    f.field("envirnment2", envirnment2);
    f.field("envirnment3", envirnment3);
    f.field("RL1", RL1);
    f.field("RL2", RL2);
    f.field("RL3", RL3);
    f.field("RL4", RL4);
    f.field("RL5", RL5);
    f.field("RL6", RL6);
    f.field("RL7", RL7);
    f.field("RL8", RL8);
    f.field("RL9", RL9);
    f.field("RL10", RL10);
    f.field("RL11", RL11);
    f.field("RL12", RL12);
    f.field("RL13", RL13);
    f.field("RL14", RL14);
    f.field("RL15", RL15);
    f.field("RL16", RL16);
    f.field("RL17", RL17);
    f.field("RL18", RL18);
    f.field("RL19", RL19);
    f.field("RL20", RL20);
    f.field("Timertext", Timertext);
    // Seconds left, counted down by onFrame; zero or below once the clock has run out.
    f.field("time", time);
}

}  // namespace precinct
