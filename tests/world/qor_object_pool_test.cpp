/*
 * Checks a pool that makes all its copies at the start and then hands them out in a ring, one ring
 * for each registry entry. A spawn places and activates the copy whose turn it is, even if that
 * copy is still in use, and moves the entry's nextActive on; recycling switches a copy off and
 * puts it back under the pool without touching the turn. Further tests cover copies that are
 * destroyed, or whose host is, and what handles to them read afterwards. The fixture's makePool
 * runs one frame, because the copies exist only once the pool has started.
 */
#include "world/qor_object_pool.h"

#include <gtest/gtest.h>

#include "pool_fixture.h"

namespace precinct::testing {
namespace {

// Both entries are checked, so copies of one template must not end up in the other's list. They
// wait at the pool's own position, away from the scene's ground.
TEST_F(PoolTest, StartMakesTheCopiesInactiveUnderThePool) {
    QorObjectPool& pool = makePool({{plainTemplate("Decal"), 3}, {plainTemplate("Shell"), 2}});
    ASSERT_EQ(pool.objRegistry[0].pooledObjs.size(), 3u);
    ASSERT_EQ(pool.objRegistry[1].pooledObjs.size(), 2u);
    for (int index = 0; index < 2; ++index)
        for (const ObjectHandle& c : pool.objRegistry[index].pooledObjs) {
            ASSERT_TRUE(c);
            EXPECT_EQ(c->parent(), &pool.object());
            EXPECT_FALSE(c->activeSelf());
            EXPECT_EQ(c->transform.position(), pool.transform().position());
        }
    EXPECT_EQ(QorObjectPool::instance.get(), &pool);
}

// Nothing is recycled between the calls, so the fourth finds copy 0 still active and has to take
// it over.
TEST_F(PoolTest, ASizeOfThreeHandsOutCopiesZeroOneTwoZeroTakingOverTheOldest) {
    QorObjectPool& pool = makePool({{plainTemplate("Decal"), 3}});
    const int expected[] = {0, 1, 2, 0};
    for (int call = 0; call < 4; ++call) {
        const glm::vec3 at(call, 1, 0);
        const glm::quat turn = glm::angleAxis(glm::radians(10.0f * call), glm::vec3(0, 1, 0));
        SceneObject* given = pool.SpawnPooledObj(0, at, turn);
        ASSERT_NE(given, nullptr);
        EXPECT_EQ(given, copy(pool, 0, expected[call])) << "call " << call;
        EXPECT_TRUE(given->activeInHierarchy());
        EXPECT_EQ(given->transform.position(), at);
        // For unit quaternions a dot product of 1 means the same rotation, with a little room for
        // rounding.
        EXPECT_NEAR(glm::dot(given->transform.rotation(), turn), 1.0f, 1e-5f);
    }
    // Four handouts from a ring of three leave the turn at 4 mod 3 = 1.
    EXPECT_EQ(pool.objRegistry[0].nextActive, 1);
    EXPECT_EQ(pool.stats.takenOver, 1u) << "copy 0 was still in use when it came round again";
}

TEST_F(PoolTest, RecyclingPutsTheCopyBackInactiveUnderThePoolAndLeavesNextActive) {
    QorObjectPool& pool = makePool({{plainTemplate("Arrow"), 3}, {plainTemplate("Shell"), 2}});
    SceneObject& target = scene().create("Target");
    SceneObject* arrow = pool.SpawnPooledObj(0, {0, 1, 5}, kIdentity);
    pool.SpawnPooledObj(0, {0, 1, 6}, kIdentity);
    // The arrow now hangs under something else, as when it sticks in a target, so recycling has to
    // bring it back as well as switch it off.
    arrow->setParent(&target);

    EXPECT_EQ(pool.RecyclePooledObj(0, *arrow), arrow);
    EXPECT_EQ(arrow->parent(), &pool.object());
    EXPECT_FALSE(arrow->activeSelf());
    // Two spawns moved the turn to 2. Returning copy 0 does not rewind it, so a freed copy waits
    // until the ring reaches it again.
    EXPECT_EQ(pool.objRegistry[0].nextActive, 2);
    EXPECT_EQ(pool.SpawnPooledObj(0, {}, kIdentity), copy(pool, 0, 2)) << "the ring goes on in turn";
}

TEST_F(PoolTest, RecyclingSomethingNotOfTheEntryLeavesItAlone) {
    QorObjectPool& pool = makePool({{plainTemplate("Arrow"), 2}, {plainTemplate("Shell"), 2}});
    SceneObject& stranger = scene().create("Barrel");
    SceneObject* shell = pool.SpawnPooledObj(1, {}, kIdentity);
    // A spawned copy would otherwise still be a child of the pool, and the parent check below
    // could not show that a refused recycle left it in place.
    shell->setParent(&scene().create("Ejection port"));
    struct Case {
        int index;
        SceneObject* object;
    };
    // In order: an object no entry owns, a copy that belongs to the other entry, an index one past
    // the last of the two entries, and a negative index.
    const Case cases[] = {{0, &stranger}, {0, shell}, {2, shell}, {-1, shell}};
    for (const Case& c : cases) {
        EXPECT_EQ(pool.RecyclePooledObj(c.index, *c.object), nullptr) << "index " << c.index;
        EXPECT_TRUE(c.object->activeSelf());
        EXPECT_NE(c.object->parent(), &pool.object());
    }
}

TEST_F(PoolTest, AnEntryWithNoTemplateMakesNoCopiesAndSpawnsNothing) {
    QorObjectPool& pool = makePool({{Template{}, 5}, {plainTemplate("Shell"), 2}});
    EXPECT_TRUE(pool.objRegistry[0].pooledObjs.empty());
    const std::size_t logs = engine.events().count("log");
    EXPECT_EQ(pool.SpawnPooledObj(0, {}, kIdentity), nullptr);
    EXPECT_EQ(pool.SpawnPooledObj(0, {}, kIdentity), nullptr);
    EXPECT_EQ(pool.SpawnPooledObj(7, {}, kIdentity), nullptr);
    // Three spawns fail, two on the empty entry and one on an index past the end, yet the log
    // grows by a single line.
    EXPECT_EQ(engine.events().count("log"), logs + 1) << "logged once";
    EXPECT_EQ(pool.SpawnPooledObj(1, {}, kIdentity), copy(pool, 1, 0))
        << "the other entries keep their index";
}

// A decal on a crate, an arrow in a body: the copy lives under its host until the host goes.
TEST_F(PoolTest, DestroyingTheHostOfACopyHandsItBackAndThePoolKeepsIt) {
    QorObjectPool& pool = makePool({{plainTemplate("Decal"), 2}});
    SceneObject& crate = scene().create("Crate");
    SceneObject* decal = pool.SpawnPooledObj(0, {0, 1, 0}, kIdentity);
    decal->setParent(&crate);
    scene().destroy(crate);
    frames(1);
    ASSERT_TRUE(pool.objRegistry[0].pooledObjs[0]);
    EXPECT_EQ(decal->parent(), &pool.object());
    EXPECT_FALSE(decal->activeSelf());
    // This call uses up copy 1, so the next one wraps round to copy 0, the decal that was handed
    // back.
    pool.SpawnPooledObj(0, {}, kIdentity);
    EXPECT_EQ(pool.SpawnPooledObj(0, {}, kIdentity), decal);
    // Zero replacements shows that the very same object survived its host, not that a new one was
    // made in its place.
    EXPECT_EQ(pool.stats.replacedCopies, 0u);
}

TEST_F(PoolTest, ADestroyedCopyIsMadeAgainWhenItsTurnComesAndCounted) {
    QorObjectPool& pool = makePool({{plainTemplate("Grenade"), 2}});
    SceneObject* first = pool.SpawnPooledObj(0, {}, kIdentity);
    const ObjectHandle stale = *first;
    scene().destroy(*first);
    // Takes copy 1, so that the next spawn comes round to the destroyed copy 0.
    pool.SpawnPooledObj(0, {}, kIdentity);
    SceneObject* again = pool.SpawnPooledObj(0, {2, 0, 0}, kIdentity);  // in the frame of the destroy
    ASSERT_NE(again, nullptr);
    // Destruction waits for the end of the frame, so the old object still exists here and the pool
    // must not hand it out again.
    EXPECT_NE(again, first);
    EXPECT_FALSE(again->pendingDestroy());
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->parent(), &pool.object());
    EXPECT_EQ(again->transform.position(), glm::vec3(2, 0, 0));
    EXPECT_EQ(pool.stats.replacedCopies, 1u);
    frames(1);
    EXPECT_FALSE(stale) << "a handle to the destroyed copy reads empty, never the replacement";
    EXPECT_EQ(pool.objRegistry[0].pooledObjs[0].get(), again);
    // The replacement takes over the old slot; the ring does not grow.
    EXPECT_EQ(pool.objRegistry[0].pooledObjs.size(), 2u);
}

// A caller that kept a handle to its copy after the copy went back sees the same object: pooled copies
// live as long as the scene. Inactive under the pool, it is free; handed out again, it is someone else's.
TEST_F(PoolTest, AHandleToARecycledCopyReadsTheCopyWhereverThePoolPutIt) {
    // With a single copy every spawn gives the same object, so the second one below is bound to
    // reuse what the handle points to.
    QorObjectPool& pool = makePool({{plainTemplate("Arrow"), 1}});
    const ObjectHandle kept = *pool.SpawnPooledObj(0, {0, 1, 5}, kIdentity);
    pool.RecyclePooledObj(0, *kept);
    frames(1);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->activeSelf());
    pool.SpawnPooledObj(0, {9, 9, 9}, kIdentity);
    EXPECT_TRUE(kept->activeSelf());
    EXPECT_EQ(kept->transform.position(), glm::vec3(9, 9, 9));
}

TEST_F(PoolTest, TheInstanceReadsEmptyOnceItsSceneIsGone) {
    makePool({{plainTemplate("Decal"), 1}});
    ASSERT_TRUE(QorObjectPool::instance);
    engine.loadSceneNow(1);  // "Other", which has no pool
    // The static instance does not keep the pool alive, nor does it dangle after a scene change;
    // callers can test it before use.
    EXPECT_FALSE(QorObjectPool::instance);
}

TEST_F(PoolTest, SpawnAndRecycleCreateNoObjectsOnceStarted) {
    QorObjectPool& pool = makePool({{plainTemplate("Decal"), 4}});
    const std::size_t objects = scene().objectCount();
    // Fifty rounds through four copies go round the ring twelve times and two further, each copy
    // being returned before the next is taken, so a spawn that made objects would show in the
    // count.
    for (int i = 0; i < 50; ++i) pool.RecyclePooledObj(0, *pool.SpawnPooledObj(0, {0, 0, i}, kIdentity));
    frames(1);
    EXPECT_EQ(scene().objectCount(), objects);
}

}  // namespace
}  // namespace precinct::testing
