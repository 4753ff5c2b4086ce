/*
 * Brings the highest won mission up to date, then removes the locks it has earned.
 */
#include "flow/unlock.h"

#include "flow/progress_keys.h"
#include "platform/engine.h"
#include "platform/store/key_value_store.h"

namespace precinct {

void unlock::onStart() {
    KeyValueStore& store = engine().store();
    const int won = store.getInt(progress::kUnlock);
    if (store.getInt(progress::kUnlockStatus) < won) store.setInt(progress::kUnlockStatus, won);
    const int highest = store.getInt(progress::kUnlockStatus);
    // Index `highest` is the mission after the last one won: with 3 won, Locks[0] to Locks[3] go.
    for (int i = 0; i <= highest && i < static_cast<int>(Locks.size()); ++i)
        if (SceneObject* lock = Locks[static_cast<std::size_t>(i)].get()) lock->setActive(false);
}

}  // namespace precinct
