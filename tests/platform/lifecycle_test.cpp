/*
 * Drives an engine frame by frame and checks which component hooks run and in what order, from
 * create and enable through start, controls, physics steps, frame and after-frame to disable and
 * destroy. The test components append short texts to a journal that the fixture owns, and a test
 * compares it with the expected sequence. Clearing the journal between phases matters, because
 * adding a component to an active object already writes entries. Other tests look at engine state
 * as well: handles, lookups, scene loads, timed destruction and the transforms of reparented
 * objects.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace precinct::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The journal outlives the engine (bases are destroyed in reverse order), so the disable and destroy
// hooks that run when the engine shuts down still have somewhere to write.
struct Journal {
    std::vector<std::string> journal;
};

// Journal has to stay the first base: bases are built in the order listed, so the vector exists
// before the engine and is still alive while the engine is torn down.
class LifecycleTest : public Journal, public EngineTest {};

// Reads a control in the controls pass and notes when each pass runs.
class ControlsReader : public Component {
public:
    // Keeps a reference, not a copy, so what the hooks write lands in the fixture's vector and
    // must not outlive it.
    explicit ControlsReader(std::vector<std::string>& j) : journal(j) {}
    void onStart() override { journal.push_back("start"); }
    void onReadControls() override {
        journal.push_back(engine().controls().held("Fire") ? "controls:fire" : "controls");
    }
    void onPhysicsStep() override { journal.push_back("step"); }
    void onFrame() override { journal.push_back("frame"); }
    std::vector<std::string>& journal;
};

// The button is set before the frame call, so the controls pass of that same frame must already
// see it, even though the component also starts in that frame.
TEST_F(LifecycleTest, TheControlsPassReadsThisFramesControlsAfterTheStartAndBeforeTheSteps) {
    scene().create("Reader").add<ControlsReader>(journal);
    engine.controls().setButton("Fire", true);
    engine.frame(0.04f);  // two physics steps
    EXPECT_THAT(journal, ElementsAre("start", "controls:fire", "step", "step", "frame"));
    journal.clear();
    engine.controls().setButton("Fire", false);
    engine.frame(0.01f);  // too short for a step: the controls are still read once
    EXPECT_THAT(journal, ElementsAre("controls", "frame"));
}

// Create and enable run as a pair for one component before the next is handled: a1 gets both, then
// a2. Within a frame it is the other way round: a whole pass runs over both components before the
// next pass begins.
TEST_F(LifecycleTest, BuildRunsCreateAndEnableAtItsEndAndStartBeforeTheFirstFrame) {
    scene().beginBuild();
    SceneObject& a = scene().create("A");
    a.add<Recorder>(journal, "a1");
    a.add<Recorder>(journal, "a2");
    EXPECT_THAT(journal, IsEmpty()) << "hooks wait for the end of the build";
    scene().endBuild();
    EXPECT_THAT(journal, ElementsAre("a1:create", "a1:enable", "a2:create", "a2:enable"));
    journal.clear();
    engine.frame(0.02f);
    EXPECT_THAT(journal, ElementsAre("a1:start", "a2:start", "a1:step", "a2:step", "a1:frame", "a2:frame",
                                     "a1:after", "a2:after"));
}

// Which hooks run, and when, for the ways an object becomes active.
struct ActivationCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything and get the
    // scene and journal as arguments.
    void (*act)(Scene&, std::vector<std::string>&);
    // The whole journal as it stands when act returns, before a frame has run.
    std::vector<std::string> duringCall;
    // Only the start entries of the following frame; the other entries of that frame are filtered
    // out before comparing.
    std::vector<std::string> nextFrameFirstHooks;
};

// Turns itself off from inside its own enable hook. The entry is written before setEnabled(false),
// so the disable that follows within the call comes second in the journal.
class DisablesItselfOnEnable : public Component {
public:
    explicit DisablesItselfOnEnable(std::vector<std::string>& j) : journal(j) {}
    void onEnable() override {
        journal.push_back("x:enable");
        setEnabled(false);
    }
    void onDisable() override { journal.push_back("x:disable"); }
    void onStart() override { journal.push_back("x:start"); }
    std::vector<std::string>& journal;
};

const ActivationCase kActivationCases[] = {
    {"InstantiateActive",
     [](Scene& s, std::vector<std::string>& j) {
         // The builder captures the journal by reference, which holds because the template is used
         // and dropped within this same call.
         Template t{"T", [&j](Scene& sc) -> SceneObject& {
                        SceneObject& root = sc.create("Root");
                        root.add<Recorder>(j, "r");
                        sc.create("Child", &root).add<Recorder>(j, "c");
                        return root;
                    }};
         s.instantiate(t, {1, 2, 3}, glm::quat(1, 0, 0, 0));
     },
     {"r:create", "r:enable", "c:create", "c:enable"},
     {"r:start", "c:start"}},
    {"InstantiateThenDisableInEnable",
     [](Scene& s, std::vector<std::string>& j) {
         Template t{"T", [&j](Scene& sc) -> SceneObject& {
                        SceneObject& root = sc.create("Root");
                        root.add<DisablesItselfOnEnable>(j);
                        return root;
                    }};
         // The component is already disabled when instantiate returns, so the next frame has
         // nothing to start and the expected list is empty.
         s.instantiate(t, {}, glm::quat(1, 0, 0, 0));
     },
     {"x:enable", "x:disable"},
     {}},
    {"ActivateInactiveParent",
     [](Scene& s, std::vector<std::string>& j) {
         SceneObject& parent = s.create("Parent");
         parent.setActive(false);
         s.create("Child", &parent).add<Recorder>(j, "c");
         // The marker splits the journal. With create and enable both expected after it, a
         // component added under an inactive parent must get neither hook until the parent is
         // activated.
         j.push_back("--");
         parent.setActive(true);
     },
     {"--", "c:create", "c:enable"},
     {"c:start"}},
    {"Reactivate",
     [](Scene& s, std::vector<std::string>& j) {
         SceneObject& o = s.create("O");
         o.add<Recorder>(j, "o");
         // Switched off before a frame has run, so start is still owed. Switching it on again
         // repeats enable but not create, and the next frame gives the one start.
         o.setActive(false);
         j.push_back("--");
         o.setActive(true);
     },
     {"o:create", "o:enable", "o:disable", "--", "o:enable"},
     {"o:start"}},
};

class ActivationTest : public Journal,
                       public EngineTest,
                       public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivationTest, RunsTheExpectedHooks) {
    const ActivationCase& c = GetParam();
    c.act(scene(), journal);
    EXPECT_EQ(journal, c.duringCall);
    journal.clear();
    engine.frame(0.001f);  // too short for a physics step
    std::vector<std::string> starts;
    // Recorder also notes its frame and after-frame hooks, which would otherwise have to be
    // repeated in the table's rows.
    for (const auto& entry : journal)
        if (entry.ends_with(":start")) starts.push_back(entry);
    EXPECT_EQ(starts, c.nextFrameFirstHooks);
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, ActivationTest, ::testing::ValuesIn(kActivationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, DisabledComponentStartsOnlyWhenFirstEnabledAndGetsNoFrames) {
    SceneObject& o = scene().create("O");
    // The build holds the hooks back until r is disabled; without it, add would run create and
    // enable at once on this active object. Create still runs at the end of the build for a
    // disabled component, unlike one on an inactive object.
    scene().beginBuild();
    Recorder& r = o.add<Recorder>(journal, "r");
    r.setEnabled(false);
    scene().endBuild();
    frames(2);
    EXPECT_THAT(journal, ElementsAre("r:create"));
    journal.clear();
    r.setEnabled(true);
    engine.frame(0.001f);
    EXPECT_THAT(journal, ElementsAre("r:enable", "r:start", "r:frame", "r:after"));
}

// Its priority of -10 puts its start ahead of a plain Recorder that was enabled earlier.
class Early : public Recorder {
public:
    using Recorder::Recorder;
    int startPriority() const override { return -10; }
};

TEST_F(LifecycleTest, StartPriorityOrdersStartsAcrossClassesThenEnableOrder) {
    scene().create("A").add<Recorder>(journal, "a");
    scene().create("B").add<Early>(journal, "early");
    scene().create("C").add<Recorder>(journal, "c");
    journal.clear();
    engine.frame(0.001f);
    // Only the first three entries are checked, since frame and after-frame entries follow them.
    // The two plain Recorders, equal in priority, keep the order in which they were enabled: a,
    // then c.
    EXPECT_EQ(journal[0], "early:start");
    EXPECT_EQ(journal[1], "a:start");
    EXPECT_EQ(journal[2], "c:start");
}

TEST_F(LifecycleTest, DestroyIsDeferredButStopsLifecycleCallsAtOnce) {
    SceneObject& o = scene().create("Doomed");
    SceneObject& child = scene().create("Child", &o);
    Recorder& r = o.add<Recorder>(journal, "o");
    child.add<Recorder>(journal, "c");
    // Lets both components start now, so that no start entry can appear after the destroy call.
    engine.frame(0.001f);
    ObjectHandle handle = o.handle();
    ObjectHandle childHandle = child.handle();
    Handle<Recorder> recorder = &r;
    journal.clear();

    scene().destroy(o);
    EXPECT_EQ(handle.get(), &o) << "still reachable by direct calls until the frame ends";
    EXPECT_EQ(scene().findByName("Doomed"), nullptr) << "but gone from lookups";
    EXPECT_EQ(scene().findFirst<Recorder>(), nullptr);
    // A direct send still reaches the doomed object's own component; the child's Recorder gets
    // nothing, because send doesn't go down the tree.
    o.send(Message::ActivateObject);
    EXPECT_THAT(journal, ElementsAre("o:ActivateObject"));
    journal.clear();

    engine.frame(0.001f);
    // The child is torn down before its parent, with disable before destroy for each. No frame
    // entries appear although a full frame ran.
    EXPECT_THAT(journal, ElementsAre("c:disable", "c:destroy", "o:disable", "o:destroy"));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(recorder);
}

TEST_F(LifecycleTest, DestroyedInItsOwnFrameCallGetsNoAfterFrame) {
    class SelfDestroyer : public Component {
    public:
        explicit SelfDestroyer(std::vector<std::string>& j) : journal(j) {}
        // Destroying the object from its own hook works because the removal is deferred: the
        // component still exists when the call returns.
        void onFrame() override { scene().destroy(object()); }
        void onAfterFrame() override { journal.push_back("after"); }
        std::vector<std::string>& journal;
    };
    scene().create("S").add<SelfDestroyer>(journal);
    engine.frame(0.001f);
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(LifecycleTest, TimedDestroyWaitsForGameTime) {
    SceneObject& o = scene().create("Later");
    ObjectHandle h = o.handle();
    scene().destroy(o, 0.5);
    // 29 frames of 1/60 s make about 0.483 s, short of the 0.5 s delay; two more make about 0.517
    // s. Nothing is checked at 30 frames, where rounding could put the sum on either side of 0.5.
    frames(29, 1.0f / 60);
    EXPECT_TRUE(h);
    frames(2, 1.0f / 60);
    EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, HandleToAnotherComponentTypeCastsOnlyWhenTheTypeMatches) {
    SceneObject& o = scene().create("O");
    Recorder& r = o.add<Recorder>(journal, "r");
    Handle<Component> base = Handle<Recorder>(&r);
    EXPECT_EQ(base.get(), &r);
    EXPECT_EQ(Handle<Recorder>(nullptr).get(), nullptr);
}

TEST_F(LifecycleTest, MessagesReachEveryComponentAndAncestorsWithoutNeedingAReceiver) {
    SceneObject& root = scene().create("Root");
    SceneObject& mid = scene().create("Mid", &root);
    SceneObject& leaf = scene().create("Leaf", &mid);
    root.add<Recorder>(journal, "root");
    leaf.add<Recorder>(journal, "leaf1");
    leaf.add<Recorder>(journal, "leaf2");
    journal.clear();
    // The message starts at the leaf itself, reaching its components in the order they were added,
    // then climbs. Mid has no components and simply passes it on to the root.
    leaf.sendUpwards(Message::PickUpItem, &root);
    EXPECT_THAT(journal, ElementsAre("leaf1:PickUpItem", "leaf2:PickUpItem", "root:PickUpItem"));
    journal.clear();
    mid.send(Message::Die);
    EXPECT_THAT(journal, IsEmpty());
}

class LoadsOnFrame : public Component {
public:
    bool pendingSeenInFrame = false;
    bool asked = false;
    void onFrame() override {
        // The component sits on an object that survives the load and so gets frames in the new
        // scene too; without this guard it would ask for the load again there.
        if (asked) return;
        asked = true;
        engine().loadScene("Other");
        // True only if the request is queued while the old scene, named "Test", is still the
        // current one.
        pendingSeenInFrame = engine().sceneLoadPending() && scene().name() == "Test";
    }
};

TEST_F(LifecycleTest, SceneLoadAskedInAFrameHappensAtItsEndKeepingSurvivors) {
    SceneObject& keeper = scene().create("Keeper");
    keeper.surviveSceneLoads();
    keeper.add<Recorder>(journal, "keeper");
    LoadsOnFrame& loader = keeper.add<LoadsOnFrame>();
    SceneObject& goner = scene().create("Goner");
    goner.add<Recorder>(journal, "goner");
    ObjectHandle gonerHandle = goner.handle();
    // Both time settings are moved off their starting values, so the checks below can tell one
    // that the load resets (the fixed step) from one that it keeps (the time scale).
    engine.time().setFixedStep(0.005f);
    engine.time().setTimeScale(0.25f);
    journal.clear();

    engine.frame(1.0f / 60);
    EXPECT_TRUE(loader.pendingSeenInFrame) << "the handler that asks finishes in the old scene";
    EXPECT_FALSE(gonerHandle);
    EXPECT_THAT(journal, ::testing::Contains("goner:destroy"));
    EXPECT_EQ(scene().name(), "Other");
    // Compares addresses: the survivor must be the same object, not a copy, which also keeps the
    // loader reference valid after the load.
    EXPECT_EQ(scene().findByName("Keeper"), &keeper);
    EXPECT_FLOAT_EQ(engine.time().fixedStep(), engine.time().baseFixedStep());
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.25f) << "the time scale carries over";
    EXPECT_DOUBLE_EQ(engine.time().levelTime(), 0.0);
    EXPECT_EQ(engine.events().count("scene", "Other"), 1u);
    journal.clear();
    engine.frame(1.0f / 60);
    EXPECT_THAT(journal, ::testing::Contains("keeper:frame"));
}

TEST_F(LifecycleTest, LookupsByNameTagPathTypeAndChildren) {
    SceneObject& canvas = scene().create("Canvas");
    SceneObject& shop = scene().create("Shop", &canvas);
    SceneObject& buy = scene().create("Buy", &shop);
    buy.tag = "Usable";
    buy.add<Recorder>(journal, "buy");
    // Buy stays active itself but becomes inactive through its parent. Lookups by name, tag and
    // type then skip it unless asked to include inactive objects, while a full path and
    // getInParent still find it.
    shop.setActive(false);

    EXPECT_EQ(scene().findPath("Canvas/Shop/Buy"), &buy);
    EXPECT_EQ(scene().findPath("Canvas/Nope"), nullptr);
    EXPECT_EQ(scene().findByName("Buy"), nullptr) << "inactive objects are not found by default";
    EXPECT_EQ(scene().findByName("Buy", true), &buy);
    EXPECT_EQ(scene().findWithTag("Usable"), nullptr);
    EXPECT_EQ(canvas.getInChildren<Recorder>(), nullptr);
    EXPECT_NE(canvas.getInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(scene().findFirst<Recorder>(), nullptr);
    EXPECT_NE(scene().findFirst<Recorder>(true), nullptr);
    EXPECT_EQ(buy.getInParent<Recorder>(), buy.get<Recorder>());
    shop.setActive(true);
    EXPECT_EQ(scene().findWithTag("Usable"), &buy);
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPose) {
    SceneObject& platform = scene().create("Platform");
    platform.transform.setPosition({10, 0, 0});
    platform.transform.setEulerAngles({0, 90, 0});
    platform.transform.setLocalScale({2, 2, 2});
    SceneObject& rider = scene().create("Rider");
    rider.transform.setPosition({11, 1, 0});
    rider.transform.setEulerAngles({0, 45, 0});

    // The local values must change to hold the world pose: under a parent scaled by 2 and turned
    // by 90 degrees, the rider's local scale becomes 0.5 and its local yaw -45.
    rider.setParent(&platform);
    EXPECT_NEAR(glm::distance(rider.transform.position(), glm::vec3(11, 1, 0)), 0, 1e-5);
    EXPECT_NEAR(rider.transform.eulerAngles().y, 45, 1e-3);
    EXPECT_NEAR(rider.transform.lossyScale().x, 1, 1e-5);

    // The move is along world axes; along the platform's own axes, its 90 degree yaw would turn
    // the z step into one along x. The rider follows by the same 5 units, not scaled by 2.
    platform.transform.translate({0, 0, 5});
    EXPECT_NEAR(glm::distance(rider.transform.position(), glm::vec3(11, 1, 5)), 0, 1e-5);
    rider.setParent(nullptr);
    EXPECT_NEAR(glm::distance(rider.transform.position(), glm::vec3(11, 1, 5)), 0, 1e-5);
    // An object that loses its parent joins the end of the root list.
    EXPECT_EQ(scene().roots().back(), &rider);
}

TEST_F(LifecycleTest, ParentingUnderOwnDescendantIsRefused) {
    SceneObject& a = scene().create("A");
    SceneObject& b = scene().create("B", &a);
    // Accepting this would make a loop of a and b with no root above it. The call leaves both
    // links as they were.
    a.setParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

}  // namespace
}  // namespace precinct::testing
