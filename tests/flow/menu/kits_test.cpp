// The loading-screen and typewriter-text kits, on a small test scene of their own.
#include <string>

#include <gtest/gtest.h>

#include "platform/engine_fixture.h"
#include "platform/kits/loading_screen.h"
#include "platform/kits/typewriter_text.h"
#include "platform/ui/text.h"

namespace precinct::testing {
namespace {

class TypewriterTest : public EngineTest {
protected:
    TypewriterTest() {
        SceneObject& o = scene().create("Line");
        text = &o.add<Text>();
        typing = &o.add<TypewriterText>();
        typing->charactersPerSecond = 10;  // one code point per 0.1 s
        // The literal is split because a hex escape takes in every hex digit that follows, and "f"
        // is one. The string has three code points in four bytes.
        typing->setStrings({"abc",
                            "d\xC3\xA9"
                            "f",
                            "xyz"});
    }
    // Runs real time in 1/100 s frames.
    void realSeconds(double s) { frames(static_cast<int>(s * 100 + 0.5), 0.01f); }

    Text* text;
    TypewriterText* typing;
};

// With the time scale at 0 game time stands still, so progress here proves that typing runs on
// real time. The last second is far more than the 0.1 s still needed, and the text simply stays
// complete.
TEST_F(TypewriterTest, TypesOneCodePointPerStepOfRealTimeEvenWithTimeStopped) {
    engine.time().setTimeScale(0);
    EXPECT_EQ(text->text, "");
    realSeconds(0.1);
    EXPECT_EQ(text->text, "a");
    realSeconds(0.1);
    EXPECT_EQ(text->text, "ab");
    realSeconds(1);
    EXPECT_EQ(text->text, "abc");
    EXPECT_FALSE(typing->typing());
}

// Two steps must show three bytes, "d" plus the two-byte letter; stepping by bytes would cut that
// letter in half.
TEST_F(TypewriterTest, NeverShowsHalfACodePoint) {
    typing->next();
    realSeconds(0.2);
    EXPECT_EQ(text->text, "d\xC3\xA9");
    realSeconds(0.1);
    EXPECT_EQ(text->text,
              "d\xC3\xA9"
              "f");
}

TEST_F(TypewriterTest, NextAndPreviousStopAtTheEndsAndRestartTyping) {
    realSeconds(1);
    // Already at the first string, so the index stays at 0, yet the finished text is cleared and
    // typed again.
    typing->previous();
    EXPECT_EQ(typing->current(), 0u);
    EXPECT_EQ(text->text, "") << "typing restarts even when staying put";
    typing->next();
    typing->next();
    // The third call finds the last string current: the index goes 1, 2, 2 and does not wrap.
    typing->next();
    EXPECT_EQ(typing->current(), 2u);
    EXPECT_EQ(typing->currentString(), "xyz");
    realSeconds(1);
    EXPECT_EQ(text->text, "xyz");
}

TEST_F(TypewriterTest, SetStringsStartsOverAtTheFirst) {
    typing->next();
    typing->setStrings({"new"});
    EXPECT_EQ(typing->current(), 0u);
    realSeconds(1);
    EXPECT_EQ(text->text, "new");
}

TEST_F(TypewriterTest, ASpeedOfZeroShowsEachStringWhole) {
    // Zero switches typing off rather than stalling it: the whole string is there as soon as next
    // returns, without a frame.
    typing->charactersPerSecond = 0;
    typing->next();
    EXPECT_EQ(text->text,
              "d\xC3\xA9"
              "f");
}

// An empty list keeps the index at 0, and neither next nor later frames may read a string from it.
TEST_F(TypewriterTest, NoStringsShowNothing) {
    typing->setStrings({});
    typing->next();
    frames(5);
    EXPECT_EQ(typing->current(), 0u);
    EXPECT_EQ(text->text, "");
}

class LoadingScreenTest : public EngineTest {
protected:
    // The readout is a child of the loading object, so it is hidden and shown along with it. The
    // object starts hidden because load has to be what shows it.
    LoadingScreenTest() {
        SceneObject& o = scene().create("Loading");
        progress = &scene().create("Progress", &o).add<Text>();
        loading = &o.add<LoadingScreen>();
        loading->minimumSeconds = 0.5f;
        loading->progressText = Handle<Text>(progress);
        o.setActive(false);
    }
    LoadingScreen* loading;
    Text* progress;
};

TEST_F(LoadingScreenTest, ShowsItselfAndLoadsTheSceneAfterItsTimeEvenWithTimeStopped) {
    engine.time().setTimeScale(0);
    ASSERT_TRUE(loading->load("Other"));
    EXPECT_TRUE(loading->object().activeInHierarchy());
    EXPECT_EQ(progress->text, "LOADING 0%");
    // 15 frames of 0.02 s are 0.3 s of the 0.5 s minimum, hence 60%. The next 10 frames complete
    // the 0.5 s, and the scene changes although game time is stopped.
    frames(15, 0.02f);  // 0.3 s
    EXPECT_EQ(scene().name(), "Test");
    EXPECT_EQ(progress->text, "LOADING 60%");
    frames(10, 0.02f);
    EXPECT_EQ(scene().name(), "Other");
}

// The refused call must not replace the target: 0.6 s later the first scene asked for is current,
// after a single change.
TEST_F(LoadingScreenTest, ASecondLoadWhileLoadingIsIgnored) {
    ASSERT_TRUE(loading->load("Other"));
    EXPECT_FALSE(loading->load("Test"));
    frames(30, 0.02f);
    EXPECT_EQ(scene().name(), "Other");
    EXPECT_EQ(engine.events().count("scene"), 2u) << "the fixture's load and this one";
}

// The name is checked before the screen is shown, so a refusal leaves it hidden and idle.
TEST_F(LoadingScreenTest, AnUnknownSceneIsRefusedAndShowsNothing) {
    EXPECT_FALSE(loading->load("Nowhere"));
    EXPECT_FALSE(loading->object().activeInHierarchy());
    EXPECT_FALSE(loading->loading());
}

// Even with no minimum time, load does not change the scene inside the call; the change happens in
// the frame that follows.
TEST_F(LoadingScreenTest, ALoadAskedBetweenFramesWithNoWaitStillHappensInAFrame) {
    loading->minimumSeconds = 0;
    ASSERT_TRUE(loading->load("Other"));
    EXPECT_EQ(scene().name(), "Test");
    frames(1);
    EXPECT_EQ(scene().name(), "Other");
}

}  // namespace
}  // namespace precinct::testing
