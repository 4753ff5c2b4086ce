/*
 * Compares the shared kill count with the mission's target each frame and, once it is reached,
 * claims the win, stores the unlock and pays the reward. The claim comes before any payment.
 * `complete` starts the delayed panel routine, and `DisplayTotal` pays in that same frame, so it
 * reads the stored bonus before the routine overwrites it for the next reward.
 */
#include "flow/complete_condition.h"

#include "common/formats.h"
#include "flow/ad_manager.h"
#include "flow/level_manager.h"
#include "flow/mission_table.h"
#include "flow/progress_keys.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/store/key_value_store.h"

namespace precinct {
namespace {

void writeNumber(const Handle<Text>& target, long long value, bool grouped) {
    Text* text = target.get();
    if (!text) return;
    text->text.clear();
    if (grouped) {
        appendGrouped(text->text, value);
    } else {
        appendInt(text->text, value);
    }
}

}  // namespace

void Complete_Condition::onStart() {
    // Read once here, so the unlock written on a win uses the number stored when this component
    // started.
    a = engine().store().getInt(progress::kLevels);
}

void Complete_Condition::onFrame() {
    if (!check) return;
    Level_Manager* manager = Level_Manager::levelmanager.get();
    // A failed mission (clock or death) is never won afterwards.
    if (manager && manager->outcome != MissionOutcome::None) {
        check = false;
        return;
    }
    const MissionRow* row = missionRow(Level_Manager::LevelNumber);
    // At or above the target: a blast or a shotgun can take the count past it within one frame.
    if (!row || Level_Manager::deathCount < row->killTarget) return;
    check = false;
    // A refused claim pays nothing and is not retried, since `check` is already down. Without a
    // manager the win goes ahead unclaimed.
    if (manager && !manager->settleOutcome(MissionOutcome::Won)) return;
    if (manager) manager->instruction_Complete();
    complete();
    DisplayTotal();
}

void Complete_Condition::complete() {
    engine().store().setInt(progress::kUnlock, a);
    startRoutine("End", endRoutine());
}

long long Complete_Condition::DisplayTotal() {
    KeyValueStore& store = engine().store();
    const long long k = Level_Manager::deathCount;
    const long long h = Level_Manager::headSots;
    const long long b = store.getInt(progress::kMission);
    const long long c = mission_completion_coin;
    writeNumber(Deathcount, k * kKillPoints, false);
    writeNumber(HeadShot, h * kHeadShotPoints, false);
    // For example, 12 kills, 3 head shots, a stored bonus of 200 and a completion coin of 500 give
    // 120 + 60 + 200 + 500 = 880.
    const long long total = b + k * kKillPoints + h * kHeadShotPoints + c;
    writeNumber(grand_totaltext, total, true);
    store.setInt(progress::kCoin, static_cast<int>(store.getInt(progress::kCoin) + total));
    return total;
}

Routine Complete_Condition::endRoutine() {
    co_await waitSeconds(kPanelDelay);
    if (SceneObject* panel = Complete_penal.get()) panel->setActive(true);
    Engine& e = engine();
    e.store().setInt(progress::kMission, kNextMissionBonus);
    // Has to follow the wait above: that delay runs on game time and would not finish at scale 0.
    e.time().setTimeScale(0);
    e.setListenerVolume(1);
    e.adMediation().initialise(True);
    if (AdManager* ads = AdManager::instance.get()) {
        ads->showInterstitial();
    } else {
        logInfo("no ad facade: interstitial request dropped");
    }
}

void Complete_Condition::listFields(FieldVisitor& f) const {
    f.field("Complete_penal", Complete_penal);
    f.field("HeadShot", HeadShot);
    f.field("Deathcount", Deathcount);
    f.field("grand_totaltext", grand_totaltext);
    f.field("mission_completion_coin", mission_completion_coin);
    f.field("check", check);
    f.field("True", True);
    f.field("a", a);
}

}  // namespace precinct
