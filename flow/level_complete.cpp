/*
 * Splits reaching the goal into an immediate part, which settles the outcome, plays the effects
 * and stores the unlock, and a delayed routine, which freezes the game, adds the score and opens
 * the panel.
 */
#include "flow/level_complete.h"

#include "common/tags.h"
#include "flow/ad_manager.h"
#include "flow/level_manager.h"
#include "flow/progress_keys.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/store/key_value_store.h"

namespace precinct {

void LevelComplete::onTriggerEnter(Collider& other) {
    if (other.object().tag != tag::kPlayer) return;
    // settleOutcome accepts only the first result, so later entries must bypass it or this goal's
    // own win would shut them out. With no manager the goal accepts the entry by itself.
    if (!reached) {
        Level_Manager* manager = Level_Manager::levelmanager.get();
        if (manager && !manager->settleOutcome(MissionOutcome::Won)) return;
        reached = true;
    }
    if (SceneObject* effect = particals.get()) effect->setActive(true);
    if (AudioSource* sound = completesound.get()) sound->play();
    startRoutine("Goal", goalRoutine());
    KeyValueStore& store = engine().store();
    a = store.getInt(progress::kLevels);
    // Written on entry, not after the delay, so leaving during that second keeps the unlock.
    store.setInt(progress::kUnlock, a);
}

Routine LevelComplete::goalRoutine() {
    co_await waitSeconds(kPanelDelay);
    Engine& e = engine();
    // Stopping time comes after the wait, which itself runs on game time.
    e.time().setTimeScale(0);
    KeyValueStore& store = e.store();
    store.setInt(progress::kSecore, store.getInt(progress::kSecore) + kGoalScore);
    e.setListenerVolume(0);
    if (SceneObject* panel = complete.get()) panel->setActive(true);
    if (AdManager* ads = AdManager::instance.get()) {
        ads->showInterstitial();
    } else {
        logInfo("no ad facade: interstitial request dropped");
    }
}

void LevelComplete::start() {
    if (AdManager* ads = AdManager::instance.get()) ads->loadInterstitial();
}

void LevelComplete::listFields(FieldVisitor& f) const {
    f.field("complete", complete);
    f.field("particals", particals);
    f.field("completesound", completesound);
    f.field("a", a);
    f.field("reached", reached);
}

}  // namespace precinct
