#pragma once
// A scene with an object pool whose registry a test fills, started by one frame.
#include <initializer_list>

#include <gtest/gtest.h>

#include "platform/engine_fixture.h"
#include "platform/scene.h"
#include "world/qor_object_pool.h"

namespace precinct::testing {

struct PoolEntry {
    Template poolTemplate;
    int poolSize = 0;
    bool ignorePlayerCollision = false;
};

// A plain object named after its template: what a decal's root is to the pool.
inline Template plainTemplate(const char* name) {
    return {name, [name](Scene& s) -> SceneObject& { return s.create(name); }};
}

// Builds the pool "Pool" at `at` (inside the scene's build, so it starts with the scene's other
// components in the next start pass).
inline QorObjectPool& buildTestPool(Scene& scene, std::initializer_list<PoolEntry> entries,
                                    glm::vec3 at = {0, -100, 0}) {
    SceneObject& holder = scene.create("Pool");
    holder.transform.setPosition(at);
    QorObjectPool& pool = holder.add<QorObjectPool>();
    for (const PoolEntry& e : entries) {
        MultiDimensionalPool& entry = pool.objRegistry.emplace_back();
        entry.poolTemplate = e.poolTemplate;
        entry.poolSize = e.poolSize;
        entry.ignorePlayerCollision = e.ignorePlayerCollision;
    }
    return pool;
}

class PoolTest : public EngineTest {
protected:
    QorObjectPool& makePool(std::initializer_list<PoolEntry> entries) {
        scene().beginBuild();
        QorObjectPool& made = buildTestPool(scene(), entries);
        scene().endBuild();
        frames(1);
        return made;
    }
    static SceneObject* copy(QorObjectPool& pool, int index, int i) {
        return pool.objRegistry[index].pooledObjs[i].get();
    }
    static constexpr glm::quat kIdentity{1, 0, 0, 0};
};

}  // namespace precinct::testing
