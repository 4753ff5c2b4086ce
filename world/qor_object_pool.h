#pragma once
// The play scene's object pool: fixed numbers of copies of short-lived objects (one-shot sound
// emitters, decals, shells, projectiles, placed explosives), made once when the pool starts and kept
// inactive under the pool's own object, handed out in a ring so play never creates or destroys them.
//
// Callers name an entry by its index in `objRegistry`. Index 0 holds the one-shot sound emitters
// (PlayAudioAtPos); the scene decides the others. The ring hands out copies strictly in turn: when a
// copy is still in use it is taken over (counted), so the copy handed out is always the one handed out
// longest ago. A copy parented under another object goes back to the pool when that object is
// destroyed (SceneObject::returnToPool); one destroyed all the same is made again from the template
// when its turn comes (counted), so the pool never hands out a destroyed object.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/component.h"
#include "platform/handle.h"
#include "world/multi_dimensional_pool.h"

namespace precinct {

class CapsuleCollider;
class Collider;
class SceneObject;

class QorObjectPool : public Component {
public:
    // Counters that only grow, for tuning the entries' sizes.
    struct Stats {
        std::uint64_t takenOver = 0;       // copies handed out while still in use
        std::uint64_t replacedCopies = 0;  // destroyed copies made again from their template
    };

    // The player's body collider, found at start through the main camera's view component.
    Handle<CapsuleCollider> FPSWalkerCapsule;
    // The one pool of the scene, set when the pool is created; class-wide, so it reads empty once the
    // scene that held the pool is gone.
    static Handle<QorObjectPool> instance;
    ObjectHandle myTransform;
    std::vector<MultiDimensionalPool> objRegistry;  // filled by the scene before the pool starts

    Stats stats;

    // Starts after the player rig's components: the view camera names the walker in its start.
    int startPriority() const override { return 10; }
    void onCreate() override;
    void onStart() override;
    void listFields(FieldVisitor& f) const override;

    // The next copy of the entry, activated and placed; null for an index the registry does not hold
    // or an entry with no copies (logged once per pool).
    SceneObject* SpawnPooledObj(int objRegIndex, glm::vec3 spawnPosition, glm::quat spawnRotation);
    // Puts `obj` back, inactive, under the pool and returns it; `nextActive` is left alone. An object
    // that is not one of the entry's copies is left alone, and null is returned.
    SceneObject* RecyclePooledObj(int objRegIndex, SceneObject& obj);

private:
    SceneObject* makeCopy(const MultiDimensionalPool& entry);
    void ignorePlayer(SceneObject& copy);
    MultiDimensionalPool* entryAt(int objRegIndex);

    // Where each copy sits, sorted by handle, so recycling finds a copy without walking its entry.
    struct CopySlot {
        HandleId id;
        int entry;
        int slot;
    };
    void indexCopies();
    int findCopy(int objRegIndex, HandleId id) const;

    std::vector<CopySlot> copyIndex_;
    std::vector<Collider*> colliders_;  // scratch for ignorePlayer
    bool reportedEmpty_ = false;
};

}  // namespace precinct
