#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "common/layers.h"
#include "platform/engine_fixture.h"
#include "platform/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/health_text.h"
#include "player/hunger_text.h"
#include "player/level_load_fade.h"
#include "player/pain_fade.h"
#include "player/thirst_text.h"

namespace precinct::testing {
namespace {

// A power of two, so frame times and the fades' sums of them are exact.
constexpr float kFrame = 1.0f / 64.0f;
constexpr float kTolerance = 1e-5f;

class HudTest : public EngineTest {
protected:
    void frame() { engine.frame(kFrame); }
    // Frames until `seconds` of game time have passed (a whole number of frames).
    void run(float seconds) { frames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
};

// --- Health readout ---

// The readout and its bar as the HUD has them: the text on the readout's object, the bar elsewhere.
class HealthReadoutTest : public HudTest {
protected:
    HealthReadoutTest() {
        SceneObject& readout = scene().create("Health");
        text = &readout.add<Text>();
        health = &readout.add<HealthText>();
        bar = &scene().create("Health Bar").add<Image>();
        health->health_bar = bar;
    }
    // The hub's first write, drawn in the first frame.
    void show(float hitPoints) {
        health->healthGui = hitPoints;
        frame();
    }

    Handle<Text> text;
    Handle<HealthText> health;
    Handle<Image> bar;
};

TEST_F(HealthReadoutTest, GivesTheTextItsColourAtStart) {
    health->textColor = {0.9f, 0.1f, 0.1f, 1.0f};
    frame();
    EXPECT_EQ(text->color, glm::vec4(0.9f, 0.1f, 0.1f, 1.0f));
}

TEST_F(HealthReadoutTest, FirstFrameDrawsTheValueWithAFullBar) {
    show(100);
    EXPECT_EQ(text->text, "Health : 100");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
}

TEST_F(HealthReadoutTest, RedrawsOnlyWhenTheValueChanges) {
    show(75);
    text->text = "scribbled";
    frame();
    EXPECT_EQ(text->text, "scribbled");
    health->healthGui = 74;
    frame();
    EXPECT_EQ(text->text, "Health : 74");
}

struct HealthChange {
    const char* name;
    float from;
    float to;
    bool showNegativeHP;
    const char* text;
};

// The bar starts full; a shown value moves it by (to - from) / 100 within [0, 1]; a hidden negative
// value empties it.
float expectedFill(const HealthChange& c) {
    if (c.to < 0 && !c.showNegativeHP) return 0.0f;
    return std::clamp(1.0f + (c.to - c.from) / 100.0f, 0.0f, 1.0f);
}

const HealthChange kHealthChanges[] = {
    {"Hit", 75, 60, true, "Health : 60"},
    {"BigHit", 100, 40, true, "Health : 40"},
    {"Healed", 60, 75, true, "Health : 75"},
    {"NegativeShown", 75, -20, true, "Health : -20"},
    {"NegativeHidden", 75, -20, false, "Health : 0"},
    {"DeadAtZero", 30, 0, false, "Health : 0"},
};

class HealthChangeTest : public HealthReadoutTest, public ::testing::WithParamInterface<HealthChange> {};

TEST_P(HealthChangeTest, RedrawsTextAndBar) {
    const HealthChange& c = GetParam();
    health->showNegativeHP = c.showNegativeHP;
    show(c.from);
    health->healthGui = c.to;
    frame();
    EXPECT_EQ(text->text, c.text);
    EXPECT_NEAR(bar->fillAmount(), expectedFill(c), kTolerance);
    EXPECT_EQ(health->oldHealthGui, c.to);
}

INSTANTIATE_TEST_SUITE_P(Readout, HealthChangeTest, ::testing::ValuesIn(kHealthChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HealthReadoutTest, WorksWithoutABar) {
    health->health_bar = nullptr;
    show(50);
    EXPECT_EQ(text->text, "Health : 50");
}

// --- Hunger and thirst readouts ---

TEST_F(HudTest, HungerReadoutShowsItsValue) {
    SceneObject& readout = scene().create("Hunger");
    Text& text = readout.add<Text>();
    HungerText& hunger = readout.add<HungerText>();
    hunger.textColor = {0.2f, 0.8f, 0.2f, 1.0f};
    hunger.hungerGui = 40;
    frame();
    EXPECT_EQ(text.text, "Hunger : 40");
    EXPECT_EQ(text.color, hunger.textColor);
}

TEST_F(HudTest, ThirstReadoutShowsItsValue) {
    SceneObject& readout = scene().create("Thirst");
    Text& text = readout.add<Text>();
    ThirstText& thirst = readout.add<ThirstText>();
    thirst.thirstGui = 12;
    frame();
    EXPECT_EQ(text.text, "Thirst : 12");
    thirst.thirstGui = 13;
    frame();
    EXPECT_EQ(text.text, "Thirst : 13");
}

// --- Pain flash ---

constexpr glm::vec4 kPainColor{0.8f, 0.0f, 0.0f, 0.9f};
constexpr float kPainFadeLength = 0.75f;

class PainFadeTest : public HudTest {
protected:
    PainFadeTest() {
        SceneObject& flash = scene().create("Pain Fade");
        image = &flash.add<Image>();
        pain = &flash.add<PainFade>();
        frame();  // so the fade's first step has a frame time to count
    }
    // As the hub does: the routine is started by the caller. Its first step runs inside the start,
    // adding the frame time of the frame just run.
    void flash(glm::vec4 color, float fadeLength) { pain->startRoutine(pain->FadeIn(color, fadeLength)); }

    Handle<Image> image;
    Handle<PainFade> pain;
};

// After the start and `framesAfter` frames, the fade has counted (framesAfter + 1) frames × 1.15.
float expectedPainAlpha(int framesAfter) {
    const float t = static_cast<float>(framesAfter + 1) * kFrame * 1.15f;
    return std::max(0.0f, kPainColor.w * (1.0f - t / kPainFadeLength));
}

TEST_F(HudTest, PainFlashShowsInTheCallThatFirstActivatesIt) {
    SceneObject& object = scene().create("Pain Fade");
    Image& image = object.add<Image>();
    image.color = glm::vec4(0.0f);
    PainFade& pain = object.add<PainFade>();
    object.setActive(false);
    frame();
    object.setActive(true);
    pain.startRoutine(pain.FadeIn(kPainColor, kPainFadeLength));
    EXPECT_GT(image.color.w, 0.0f);
}

TEST_F(PainFadeTest, TakesTheColoursRgb) {
    flash(kPainColor, kPainFadeLength);
    EXPECT_FLOAT_EQ(image->color.x, kPainColor.x);
    EXPECT_FLOAT_EQ(image->color.y, kPainColor.y);
    EXPECT_FLOAT_EQ(image->color.z, kPainColor.z);
}

class PainCheckpointTest : public PainFadeTest, public ::testing::WithParamInterface<int> {};

TEST_P(PainCheckpointTest, AlphaFollowsTheFade) {
    flash(kPainColor, kPainFadeLength);
    frames(GetParam(), kFrame);
    EXPECT_NEAR(image->color.w, expectedPainAlpha(GetParam()), kTolerance);
}

// From the start (full strength) through 0.1, 0.3, 0.5 and 0.625 s.
INSTANTIATE_TEST_SUITE_P(Flash, PainCheckpointTest, ::testing::Values(0, 6, 19, 32, 40));

TEST_F(PainFadeTest, IsGoneAboutFadeLengthOver115SecondsLater) {
    flash(kPainColor, kPainFadeLength);
    // 0.75 / 1.15 = 0.652 s: the first frame boundary at or past it, counting the starting frame.
    const int gone = static_cast<int>(std::ceil(kPainFadeLength / 1.15f / kFrame)) - 1;
    frames(gone - 1, kFrame);
    EXPECT_GT(image->color.w, 0.0f);
    frame();
    EXPECT_EQ(image->color.w, 0.0f);
}

TEST_F(PainFadeTest, EndsAfterThreeFadeLengths) {
    flash(kPainColor, kPainFadeLength);
    const int end = static_cast<int>(std::ceil(3.0f * kPainFadeLength / 1.15f / kFrame)) - 1;
    frames(end - 1, kFrame);
    EXPECT_EQ(pain->runningRoutineCount(), 1);
    frame();
    EXPECT_EQ(pain->runningRoutineCount(), 0);
}

// --- Black fade ---

constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// The fade as the HUD has it: a full-screen image whose object carries the fade component too, so
// the fade switches off its own object at the end.
class LevelLoadFadeTest : public HudTest {
protected:
    LevelLoadFadeTest() {
        SceneObject& object = scene().create("Level Load Fade");
        image = &object.add<Image>();
        fade = &object.add<LevelLoadFade>();
        fade->LevelLoadFadeobj = object;
        fade->fadeImage = image;
        object.setActive(false);
        fadeObject = object;
    }
    bool shown() const { return fadeObject->activeSelf(); }

    Handle<Image> image;
    Handle<LevelLoadFade> fade;
    ObjectHandle fadeObject;
};

TEST_F(LevelLoadFadeTest, ShowsTheColourOnTheScreenFadeLayer) {
    fade->FadeAndLoadLevel(kBlack, 1.5f, true);
    EXPECT_TRUE(shown());
    EXPECT_EQ(fadeObject->layer(), layer::kScreenFade);
    EXPECT_EQ(image->color, kBlack);
}

// The level-start fade: 1.5 s from black, started as the level loads.
constexpr float kStartFadeLength = 1.5f;
constexpr int kHoldFrames = 51;  // the last frame at or before 0.8 s of level time (51 / 64 = 0.797 s)

TEST_F(LevelLoadFadeTest, LevelStartFadeHoldsUntil08SecondsOfLevelTime) {
    fade->FadeAndLoadLevel(kBlack, kStartFadeLength, true);
    frames(kHoldFrames, kFrame);
    EXPECT_EQ(image->color.w, 1.0f);
    frame();
    EXPECT_FLOAT_EQ(image->color.w, 1.0f - kFrame / kStartFadeLength);
}

TEST_F(LevelLoadFadeTest, LevelStartFadeClearsOverItsLengthThenHides) {
    fade->FadeAndLoadLevel(kBlack, kStartFadeLength, true);
    const int clearFrames = static_cast<int>(kStartFadeLength / kFrame);  // 96
    frames(kHoldFrames + clearFrames / 2, kFrame);
    EXPECT_NEAR(image->color.w, 0.5f, kTolerance);
    frames(clearFrames / 2 - 1, kFrame);
    EXPECT_TRUE(shown());
    frame();
    EXPECT_FALSE(shown());
    EXPECT_EQ(image->color.w, 0.0f);
}

// The death fade: 1.2 s to black, frozen when the time scale goes to 0.
constexpr float kDeathFadeLength = 1.2f;

TEST_F(LevelLoadFadeTest, FadeOutStopsAdvancingAtTimeScaleZero) {
    frame();
    fade->FadeAndLoadLevel(kBlack, kDeathFadeLength, false);
    frames(31, kFrame);  // with the starting step, 0.5 s of fade
    const float frozen = image->color.w;
    EXPECT_NEAR(frozen, 0.5f / kDeathFadeLength, kTolerance);
    engine.time().setTimeScale(0);
    run(2.0f);
    EXPECT_EQ(image->color.w, frozen);
    EXPECT_TRUE(shown());
}

TEST_F(LevelLoadFadeTest, FadeOutHoldsTheColourForASecondThenHides) {
    frame();
    fade->FadeAndLoadLevel(kBlack, kDeathFadeLength, false);
    run(kDeathFadeLength);
    EXPECT_EQ(image->color.w, 1.0f);
    run(0.95f);
    EXPECT_TRUE(shown());
    run(0.1f);
    EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace precinct::testing
