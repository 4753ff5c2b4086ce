/*
 * Checks what happens to objects a template builds during play, and to pooled copies when they or
 * their hosts go away. The spawn tests run frames and compare a shared journal, in which component
 * hooks and the spawner write in the order they run. The pool tests hang copies under host
 * objects, return or destroy something, and then look at parents, active flags and handles.
 * Handles are read again after a further frame, because destruction is completed there and not
 * inside the destroy call.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/scene.h"

namespace precinct::testing {
namespace {

using ::testing::ElementsAre;

// Kept as a separate base so that its lifetime can be ordered against the engine's in SpawnTest.
struct Journal {
    std::vector<std::string> journal;
};

// A component whose field the template's builder sets; its hooks write down what they saw.
class Fuse : public Component {
public:
    explicit Fuse(std::vector<std::string>& j) : journal(j) {}
    float seconds = 1.0f;
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); }
    // The number shows which value the field had when the hook ran: 1 would mean the default was
    // still in place, 3 or 4 that the builder had already set it.
    void note(const char* hook) { journal.push_back(std::string(hook) + " " + std::to_string(int(seconds))); }
    std::vector<std::string>& journal;
};

// Spawns the template from its first frame call, as a weapon spawns during play.
class Spawner : public Component {
public:
    Spawner(std::vector<std::string>& j, Template t) : journal(j), what(std::move(t)) {}
    void onFrame() override {
        // Once the handle refers to a live object, later frames do nothing, so one spawner adds
        // one grenade to the journal.
        if (spawned || !what) return;
        // The two markers bracket the spawn call. Whatever stands between them in the journal ran
        // inside it.
        journal.push_back("spawn");
        spawned = scene().spawn(what, {1, 2, 3}, glm::quat(1, 0, 0, 0));
        journal.push_back("spawned");
    }
    std::vector<std::string>& journal;
    Template what;
    ObjectHandle spawned;
};

// Journal comes first among the bases, so it is built before the engine fixture and destroyed
// after it. The components hold references to the vector and must not outlive it.
class SpawnTest : public Journal, public EngineTest {
protected:
    Template fuseTemplate() {
        return {"Grenade", [this](Scene& s) -> SceneObject& {
                    SceneObject& root = s.create("Grenade");
                    // The field is assigned after add() has returned, yet onCreate must already
                    // see 3. This works because the hooks are held back until the builder is done.
                    root.add<Fuse>(journal).seconds = 3.0f;
                    s.create("Pin", &root).add<Fuse>(journal).seconds = 4.0f;
                    return root;
                }};
    }
};

TEST_F(SpawnTest, DuringPlayTheBuilderSetsFieldsBeforeHooksAndStartWaitsForTheNextPass) {
    Spawner& spawner = scene().create("Thrower").add<Spawner>(journal, fuseTemplate());
    frames(1);
    // Create and enable run as a pair for the root and then for its child, all before spawn()
    // returns. No start or frame entry may appear in this frame.
    EXPECT_THAT(journal, ElementsAre("spawn", "create 3", "enable 3", "create 4", "enable 4", "spawned"));
    SceneObject* grenade = spawner.spawned.get();
    ASSERT_NE(grenade, nullptr);
    EXPECT_EQ(grenade->transform.position(), glm::vec3(1, 2, 3));
    journal.clear();
    frames(1);
    // Both start hooks come before the first frame hook, so a component's first frame can count on
    // its sibling parts having started.
    EXPECT_THAT(journal, ElementsAre("start 3", "start 4", "frame 3", "frame 4"));
}

TEST_F(SpawnTest, AnEmptyTemplateSpawnsNothing) {
    const std::size_t objects = scene().objectCount();
    EXPECT_FALSE(scene().spawn(Template{}, {}, glm::quat(1, 0, 0, 0)));
    EXPECT_EQ(scene().objectCount(), objects);
}

// A pool of its own: a home object and copies marked with it, as the game's pool makes them.
class PooledCopyTest : public EngineTest {
protected:
    SceneObject& copyOf(SceneObject& home, const char* name) {
        // The copy begins as an inactive child of its home, the same state that returnToPool()
        // must restore.
        SceneObject& copy = scene().create(name, &home);
        copy.setPoolHome(&home);
        copy.setActive(false);
        return copy;
    }
    // Takes the copy out, as the pool does, and hangs it under `host`.
    static void use(SceneObject& copy, SceneObject& host) {
        copy.setActive(true);
        copy.setParent(&host);
    }

    // Initialised after the EngineTest base, so the scene already exists here.
    SceneObject& pool = scene().create("Pool");
};

TEST_F(PooledCopyTest, ReturningPutsTheCopyBackInactiveUnderItsHomeWhereItWas) {
    SceneObject& decal = copyOf(pool, "Decal");
    SceneObject& wall = scene().create("Wall");
    wall.transform.setPosition({5, 0, 0});
    use(decal, wall);
    decal.transform.setPosition({5, 1, 0});
    EXPECT_TRUE(decal.returnToPool());
    EXPECT_EQ(decal.parent(), &pool);
    EXPECT_FALSE(decal.activeSelf());
    // The position stays at (5, 1, 0) although the parent changes from the wall at (5, 0, 0) to
    // the pool.
    EXPECT_EQ(decal.transform.position(), glm::vec3(5, 1, 0));
    EXPECT_FALSE(wall.returnToPool()) << "an object of no pool stays where it is";
    EXPECT_TRUE(wall.activeSelf());
}

TEST_F(PooledCopyTest, DestroyingAHostHandsItsCopiesBackAtOnceAndTheyOutliveIt) {
    SceneObject& decal = copyOf(pool, "Decal");
    SceneObject& arrow = copyOf(pool, "Arrow");
    SceneObject& onArrow = copyOf(pool, "Decal on the arrow");
    SceneObject& npc = scene().create("NPC");
    SceneObject& arm = scene().create("Arm", &npc);
    use(decal, npc);
    use(arrow, arm);
    // The tree is now NPC with the decal and the arm, the arm with the arrow, and the arrow with
    // its own decal. The arrow is thus two levels below the object being destroyed.
    use(onArrow, arrow);
    scene().destroy(npc);
    EXPECT_EQ(decal.parent(), &pool);
    EXPECT_EQ(arrow.parent(), &pool);
    EXPECT_EQ(onArrow.parent(), &arrow) << "what hangs on a returned copy goes back with it";
    EXPECT_FALSE(decal.activeSelf());
    EXPECT_FALSE(arrow.activeSelf());
    const ObjectHandle handles[] = {decal.handle(), arrow.handle(), onArrow.handle()};
    // The NPC can still be asked for its handle after destroy(). The handle turns empty in the
    // next frame.
    const ObjectHandle npcHandle = npc.handle();
    frames(1);
    EXPECT_FALSE(npcHandle);
    for (const ObjectHandle& h : handles) {
        ASSERT_TRUE(h);
        EXPECT_FALSE(h->pendingDestroy());
    }
}

TEST_F(PooledCopyTest, ACopyWhosePoolGoesTooIsDestroyedWithIt) {
    SceneObject& level = scene().create("Level");
    // The pool sits under the same level as the wall, so going back to it would not save the copy.
    SceneObject& ownPool = scene().create("Pool", &level);
    SceneObject& decal = copyOf(ownPool, "Decal");
    use(decal, scene().create("Wall", &level));
    const ObjectHandle handle = decal.handle();
    scene().destroy(level);
    frames(1);
    EXPECT_FALSE(handle);
}

TEST_F(PooledCopyTest, DestroyingTheCopyItselfDestroysIt) {
    SceneObject& decal = copyOf(pool, "Decal");
    use(decal, scene().create("Wall"));
    const ObjectHandle handle = decal.handle();
    // Having a pool home protects a copy when its host is destroyed, not when the copy itself is
    // the target.
    scene().destroy(decal);
    frames(1);
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace precinct::testing
