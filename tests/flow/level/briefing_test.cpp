// The briefing types itself out one character per frame plus 0.05 s, and OK becomes usable once all
// but the last character are on screen; on the real play scene, missions 8 and 10 share mission 1's
// briefing and missions 11 to 20 keep the scene's own.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "flow/level/play_scene_fixture.h"
#include "flow/objective_script.h"
#include "flow/progress_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scenes/play/briefings.h"

namespace precinct::testing {
namespace {

// Seconds passed to the engine per frame; the 0.05 s letter delay spans about five of these.
constexpr float kStep = 0.01f;

// A briefing panel with its text, OK and typing sound, and the briefing beside it.
class BriefingTest : public ::testing::Test {
protected:
    void start(std::string text) {
        engine.registerScene("Briefing", [this, text](Scene& scene) {
            SceneObject& panel = scene.create("Panel");
            Text& body = scene.create("Body", &panel).add<Text>();
            body.text = text;
            Button& ok = scene.create("OK", &panel).add<Button>();
            // OK, the panel and the typing sound start switched off, so a test that finds one of
            // them on knows the script did it.
            ok.interactable = false;
            panel.setActive(false);
            SceneObject& holder = scene.create("Briefing");
            // Silent at first, so that the rise to full volume in the OK test can be seen.
            holder.add<AudioSource>().volume = 0;
            SceneObject& typing = scene.create("Typing", &holder);
            typing.setActive(false);
            objectiveScript& b = holder.add<objectiveScript>();
            b.textComp = body;
            b.ok = ok;
            b.objectivePanel = panel;
            b.typingSound = typing;
        });
        // The script's references are wired up while the scene is being built, before the first
        // frame runs.
        engine.loadSceneNow(0);
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) engine.frame(kStep);
    }
    // The tests look up the panel and the typing sound while they are inactive, so the search has
    // to reach inactive objects too. The result is dereferenced directly, so the name must exist
    // in the scene.
    SceneObject& object(std::string_view name) { return *engine.scene().findByName(name, true); }
    std::string typed() { return object("Panel").find("Body")->get<Text>()->text; }
    bool okUsable() { return object("OK").get<Button>()->interactable; }
    objectiveScript& briefing() { return *object("Briefing").get<objectiveScript>(); }

    Engine engine;
};

TEST_F(BriefingTest, OkBecomesUsableTheFrameAfterTheLastButOneCharacterAndTheLastFollowsLater) {
    const std::string text(60, 'x');
    start(text);
    int frame = 0;
    // -1 means not seen yet, so the first frame of each event is the one recorded.
    int frame59 = -1, frame60 = -1, okFrame = -1;
    double time59 = 0, time60 = 0;
    // Sixty characters at six or seven frames apiece need at most about 414 frames, so the limit
    // of 1000 is reached just when typing stalls.
    while (frame < 1000 && frame60 < 0) {
        frames(1);
        ++frame;
        const std::size_t shown = typed().size();
        // In the frame that shows character 59, OK is still off; one frame later it is on with 59
        // characters still showing, and the typing sound has stopped.
        if (okFrame < 0 && okUsable()) {
            okFrame = frame;
            EXPECT_EQ(shown, 59u) << "OK waits for the last but one character, not the last";
            EXPECT_FALSE(object("Typing").activeSelf());
        }
        if (frame59 < 0 && shown == 59) {
            frame59 = frame;
            time59 = engine.time().now();
            EXPECT_FALSE(okUsable());
        }
        if (shown == 60) {
            frame60 = frame;
            time60 = engine.time().now();
        }
    }
    ASSERT_GT(frame60, 0);
    EXPECT_EQ(okFrame, frame59 + 1);
    // One frame, then 0.05 s of game time.
    EXPECT_GE(time60 - time59, kStep + objectiveScript::kLetterDelay - 1e-4);
    // The wait ends on a whole frame, so the gap lies between 0.06 and 0.07 s. The 1e-4 allows for
    // rounding in the summed time.
    EXPECT_LE(time60 - time59, 2 * kStep + objectiveScript::kLetterDelay + 1e-4);
    EXPECT_EQ(typed(), text);
    EXPECT_EQ(briefing().i, 60);
}

TEST_F(BriefingTest, EachCharacterFollowsTheLastAfterAFrameAndAFiftiethOfASecond) {
    start(std::string(20, 'y'));
    frames(1);
    EXPECT_EQ(typed().size(), 1u) << "the first character is typed at once";
    EXPECT_TRUE(object("Panel").activeSelf());
    EXPECT_TRUE(object("Typing").activeSelf());
    double last = engine.time().now();
    // The count goes up just when a new character has appeared, so frames spent waiting pass
    // through the loop without a check.
    for (std::size_t letters = 1; letters < 20;) {
        frames(1);
        if (typed().size() == letters) continue;
        ASSERT_EQ(typed().size(), letters + 1) << "one character at a time";
        const double gap = engine.time().now() - last;
        // The wait ends in the first frame at or past 0.05 s.
        EXPECT_GE(gap, kStep + objectiveScript::kLetterDelay - 1e-4);
        EXPECT_LE(gap, 2 * kStep + objectiveScript::kLetterDelay + 1e-4);
        last = engine.time().now();
        ++letters;
    }
}

TEST_F(BriefingTest, TypingStopsWhileTimeIsFrozen) {
    start(std::string(20, 'z'));
    // Ten frames are enough for two characters, so time freezes during the wait for the third.
    frames(10);
    const std::size_t before = typed().size();
    // Frames still run at scale 0 but game time stands still. At normal speed the next hundred
    // frames would have typed more than ten characters.
    engine.time().setTimeScale(0);
    frames(100);
    EXPECT_EQ(typed().size(), before);
}

struct ShortText {
    const char* name;
    const char* text;
};

class ShortBriefingTest : public BriefingTest, public ::testing::WithParamInterface<ShortText> {};

TEST_P(ShortBriefingTest, OkIsUsableAtOnce) {
    start(GetParam().text);
    // One frame is enough because none of these texts has a last-but-one character to wait for
    // beyond the first: in "Go" the G already is that one.
    frames(1);
    EXPECT_TRUE(okUsable());
    EXPECT_FALSE(briefing().flag);
    EXPECT_FALSE(object("Typing").activeSelf());
    // 0.2 s leaves room for the second character, which is still typed after OK has become usable.
    frames(20);
    EXPECT_EQ(typed(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, ShortBriefingTest,
                         ::testing::Values(ShortText{"Empty", ""}, ShortText{"OneCharacter", "!"},
                                           ShortText{"TwoCharacters", "Go"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BriefingTest, OkHidesThePanelAndBringsTheSoundUp) {
    start("Go");
    frames(1);
    // The handler is called directly, without a click, so this covers what OK does and not how the
    // button is wired.
    briefing().okButton();
    EXPECT_FALSE(object("Panel").activeSelf());
    EXPECT_EQ(object("Briefing").get<AudioSource>()->volume, 1.0f);
}

class PlaySceneBriefingTest : public PlaySceneTest {
protected:
    // The whole briefing of `mission`, typed out.
    std::string typedBriefing(int mission) {
        loadMission(mission, Briefing::Typed);
        frames(1);
        waitForBriefing();
        // The last character arrives after OK becomes usable, so a few more frames pass before the
        // text is read.
        frames(10);
        return object("instructionPanel").find("Body")->get<Text>()->text;
    }
};

TEST_F(PlaySceneBriefingTest, MissionsEightAndTenShowMissionOnesBriefing) {
    // A copy of the text, since loading the next mission replaces the panel it came from.
    const std::string first = typedBriefing(1);
    EXPECT_EQ(first, objectiveScript::briefing(1));
    EXPECT_EQ(typedBriefing(8), first);
    EXPECT_EQ(typedBriefing(10), first);
    EXPECT_NE(typedBriefing(2), first);
}

TEST_F(PlaySceneBriefingTest, LaterMissionsKeepTheScenesOwnBriefingEachItsOwn) {
    std::set<std::string> seen;
    for (int mission = 11; mission <= 20; ++mission) {
        SCOPED_TRACE(mission);
        const std::string text = typedBriefing(mission);
        EXPECT_EQ(text, sceneBriefing(mission));
        // The script has no text of its own for these missions, which is what leaves the text
        // stored in the scene in place.
        EXPECT_TRUE(objectiveScript::briefing(mission).empty());
        seen.insert(text);
    }
    // Ten different strings from ten missions: a text shared by two of them would make the set
    // smaller.
    EXPECT_EQ(seen.size(), 10u);
}

}  // namespace
}  // namespace precinct::testing
