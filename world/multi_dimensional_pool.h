#pragma once
// One entry of the object pool's registry: a template and the copies made of it. A plain record the
// scene fills in; QorObjectPool makes the copies and walks the ring.
#include <vector>

#include "platform/handle.h"
#include "platform/scene.h"

namespace precinct {

struct MultiDimensionalPool {
    Template poolTemplate;                 // what this entry copies; an entry without one stays empty
    int poolSize = 0;                      // copies made at start
    int nextActive = 0;                    // index in pooledObjs of the copy handed out next
    bool ignorePlayerCollision = false;    // copies never collide with the player's body
    std::vector<ObjectHandle> pooledObjs;  // the copies, in the order they were made
};

}  // namespace precinct
