// The hub's vitals over time: healing, regeneration, hunger and thirst, and the death sequence.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "player/fps_player.h"
#include "player/hub_fixture.h"

namespace precinct::testing {
namespace {

// Each test sets the hub up, then runs its first frame (the hub's start).
using VitalsTest = HubTest;

// --- Healing ---

struct HealCase {
    const char* name;
    // Written straight into hitPoints, which lets a row start from a dead value such as -5.
    float healthBefore;
    float amount;
    bool hungryThirsty;
    float healthAfter;
    bool cries;  // a negative amount not from hunger or thirst is a hit
};

// The result is the start value plus the amount, capped at 200: 180 + 50 would be 230 and must
// come out as 200. The last row starts below zero, where healing must change nothing, so -5 stays
// -5 instead of becoming 45.
const HealCase kHeals[] = {
    {"Heals", 100.0f, 50.0f, false, 150.0f, false},
    {"StopsAtTheMaximum", 180.0f, 50.0f, false, 200.0f, false},
    {"ANegativeAmountIsAHit", 100.0f, -10.0f, false, 90.0f, true},
    {"HungerHurtsWithoutACry", 100.0f, -10.0f, true, 90.0f, false},
    {"TheDeadStayDead", -5.0f, 50.0f, false, -5.0f, false},
};

class HealTest : public VitalsTest, public ::testing::WithParamInterface<HealCase> {};

// The first frame comes before the write to hitPoints, so the hub's start is over when the row's
// value goes in. No frame runs after the heal, so the new health and the cry must both come from
// the call itself.
TEST_P(HealTest, HealPlayerAddsUpToTheMaximum) {
    const HealCase& c = GetParam();
    frame();
    hub->hitPoints = c.healthBefore;
    hub->HealPlayer(c.amount, c.hungryThirsty);
    EXPECT_FLOAT_EQ(hub->hitPoints, c.healthAfter);
    EXPECT_EQ(sounds("painLittle") > 0, c.cries);
}

INSTANTIATE_TEST_SUITE_P(Amounts, HealTest, ::testing::ValuesIn(kHeals),
                         [](const auto& info) { return std::string(info.param.name); });

// From 100, the hit leaves 20 and the heal brings it to 50. The second frame is needed because the
// readout redraws in its own update, not in the call that changes the health.
TEST_F(VitalsTest, HealingRefreshesTheReadout) {
    frame();
    hub->ApplyDamage(80.0f, nullptr, false);
    hub->HealPlayer(30.0f, false);
    frame();
    EXPECT_EQ(healthText().text, "Health : 50");
    EXPECT_EQ(healthText().color, kReadoutColour);
}

// --- Regeneration ---

TEST_F(VitalsTest, RegenerationWaitsSevenSecondsThenHealsTwentyFivePerSecond) {
    // The hit leaves 50 and starts the wait. The two runs add up to 8 s, one second past the
    // delay, so 50 + 25 = 75. The tolerance is one frame's healing, 25 × 0.02 = 0.5, as the delay
    // may end a frame earlier or later.
    hub->regenerateHealth = true;
    frame();
    hub->ApplyDamage(50.0f, nullptr, false);
    run(6.9f);
    EXPECT_FLOAT_EQ(hub->hitPoints, 50.0f);
    run(1.1f);  // one second past the delay
    EXPECT_NEAR(hub->hitPoints, 75.0f, 25.0f * kFrame);
}

TEST_F(VitalsTest, RegenerationStopsAtItsLimit) {
    // Twelve seconds leave five for healing, enough for 125 points, so the limit and not the time
    // must end it. The last step may pass the limit, but by less than one frame's healing.
    hub->regenerateHealth = true;
    frame();
    hub->ApplyDamage(50.0f, nullptr, false);
    run(12.0f);
    EXPECT_GE(hub->hitPoints, hub->maxRegenHealth);
    EXPECT_LT(hub->hitPoints, hub->maxRegenHealth + 25.0f * kFrame);
}

TEST_F(VitalsTest, WithoutRegenerationHealthStaysDown) {
    frame();
    hub->ApplyDamage(50.0f, nullptr, false);
    run(10.0f);
    EXPECT_FLOAT_EQ(hub->hitPoints, 50.0f);
}

// --- Hunger and thirst ---

TEST_F(VitalsTest, UnusedNeedsHideTheirReadouts) {
    frame();
    EXPECT_FALSE(shown(*hunger));
    EXPECT_FALSE(hub->hungerUiObjShadow->activeInHierarchy());
    EXPECT_FALSE(shown(*thirst));
}

TEST_F(VitalsTest, HungerGrowsByOneEveryInterval) {
    hub->usePlayerHunger = true;
    frame();
    EXPECT_TRUE(shown(*hunger));
    run(7.1f);
    EXPECT_FLOAT_EQ(hub->hungerPoints, 1.0f);
    run(7.1f);
    EXPECT_FLOAT_EQ(hub->hungerPoints, 2.0f);
}

TEST_F(VitalsTest, StarvingCostsFiveHitPointsEveryThreeSecondsWithAFlash) {
    // With hunger at 100 from the outset, the loss is timed from the hub's start: nothing by about
    // 2.85 s, 95 by 3.05 s and 90 by 6.05 s.
    hub->usePlayerHunger = true;
    hub->hungerPoints = 100.0f;
    frame();
    run(2.85f);
    EXPECT_FLOAT_EQ(hub->hitPoints, 100.0f);
    EXPECT_FALSE(painFade().activeInHierarchy());
    run(0.2f);
    EXPECT_FLOAT_EQ(hub->hitPoints, 95.0f);
    EXPECT_TRUE(painFade().activeInHierarchy());
    run(3.0f);
    EXPECT_FLOAT_EQ(hub->hitPoints, 90.0f);
}

TEST_F(VitalsTest, StarvingAtOneHitPointStartsTheDeathSequence) {
    addAdFacade();
    hub->usePlayerHunger = true;
    hub->hungerPoints = 100.0f;
    frame();
    hub->SetHealth(1.0f);
    // Counted after the first frame, so a request made during the start isn't mistaken for the one
    // death makes.
    const std::size_t interstitials = engine.events().count("ad", "showInterstitial");
    run(3.05f);
    // 1 - 5 = -4: the hit points are not held at zero.
    EXPECT_FLOAT_EQ(hub->hitPoints, -4.0f);
    EXPECT_EQ(sounds("die"), 1u);
    EXPECT_FALSE(failPanel().activeInHierarchy());
    run(0.5f);
    EXPECT_TRUE(failPanel().activeInHierarchy());
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_EQ(engine.listenerVolume(), 0.0f);
    EXPECT_EQ(engine.events().count("ad", "showInterstitial"), interstitials + 1);
}

TEST_F(VitalsTest, ThirstAtOneHitPointStartsTheDeathSequence) {
    // No ad facade is added here, so the sequence must reach the failed panel without one.
    hub->usePlayerThirst = true;
    hub->thirstPoints = 100.0f;
    frame();
    hub->SetHealth(1.0f);
    run(3.05f);
    EXPECT_EQ(sounds("die"), 1u);
    run(0.5f);
    EXPECT_TRUE(failPanel().activeInHierarchy());
}

struct NeedCase {
    const char* name;
    float points;
    const char* text;  // whole numbers, halves to the even neighbour; kept in 0..100
    glm::vec4 colour;  // the readout's own up to 65, yellow up to 85, red above
};

// The halves show the rounding: 20.5 goes down to 20, while 65.5 and 85.5 go up to 66 and 86. The
// latter two also sit just past the colour limits, with 65 and 85 still in the band below.
const NeedCase kNeeds[] = {
    {"Peckish", 20.5f, "Hunger : 20", HubTest::kReadoutColour},
    {"SixtyFiveIsNormal", 65.0f, "Hunger : 65", HubTest::kReadoutColour},
    {"AboveSixtyFiveIsYellow", 65.5f, "Hunger : 66", HubTest::kYellow},
    {"EightyFiveIsYellow", 85.0f, "Hunger : 85", HubTest::kYellow},
    {"AboveEightyFiveIsRed", 85.5f, "Hunger : 86", HubTest::kRed},
    {"NeverAboveTheMaximum", 150.0f, "Hunger : 100", HubTest::kRed},
    {"NeverBelowZero", -5.0f, "Hunger : 0", HubTest::kReadoutColour},
};

class NeedTest : public VitalsTest, public ::testing::WithParamInterface<NeedCase> {};

TEST_P(NeedTest, TheHungerReadoutShowsTheRoundedValueInItsColour) {
    const NeedCase& c = GetParam();
    hub->usePlayerHunger = true;
    frame();
    // Hunger starts at 0, so the amount passed is the value under test before clamping. The frame
    // that draws it is far too short to add a point of its own.
    hub->UpdateHunger(c.points);
    frame();
    const Text& text = *hunger->object().get<Text>();
    EXPECT_EQ(text.text, c.text);
    EXPECT_EQ(text.color, c.colour);
}

INSTANTIATE_TEST_SUITE_P(Values, NeedTest, ::testing::ValuesIn(kNeeds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VitalsTest, TheDeadGetNoHungrier) {
    frame();
    hub->ApplyDamage(150.0f, nullptr, false);
    hub->UpdateHunger(10.0f);
    hub->UpdateThirst(10.0f);
    EXPECT_FLOAT_EQ(hub->hungerPoints, 0.0f);
    EXPECT_FLOAT_EQ(hub->thirstPoints, 0.0f);
}

// --- Death ---

class DyingTest : public VitalsTest {
protected:
    // More than the starting 100, so a single call kills and leaves the hit points at -50.
    void kill() { hub->ApplyDamage(150.0f, nullptr, false); }
};

TEST_F(DyingTest, TheFailedPanelShowsHalfASecondAfterDeath) {
    frame();
    kill();
    // The two runs bracket the half second: 22 frames, 0.44 s, is too early and 27 frames, 0.54 s,
    // is past it.
    run(0.44f);
    EXPECT_FALSE(failPanel().activeInHierarchy());
    EXPECT_TRUE(hub->touch_canvas->activeInHierarchy());
    run(0.1f);
    EXPECT_TRUE(failPanel().activeInHierarchy());
    EXPECT_FALSE(hub->touch_canvas->activeInHierarchy());
    EXPECT_FALSE(hub->touch_Penal->activeInHierarchy());
}

TEST_F(DyingTest, DeathStopsTimeAndSilencesTheGame) {
    frame();
    kill();
    run(0.6f);
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_EQ(engine.listenerVolume(), 0.0f);
}

TEST_F(DyingTest, DeathAsksForAnInterstitialWithoutConsent) {
    addAdFacade();
    frame();
    // Marks the end of the log before the kill, so events from the hub's start are left out below.
    const std::size_t mark = engine.events().events().size();
    kill();
    run(0.6f);
    std::vector<std::string> asked;
    const auto& events = engine.events().events();
    for (std::size_t i = mark; i < events.size(); ++i)
        if (events[i].kind == "ad" &&
            (events[i].name.starts_with("service.") || events[i].name == "showInterstitial"))
            asked.push_back(events[i].name + ":" + events[i].detail);
    // Stops the test if the count is wrong, since asked[0] and asked[1] could otherwise read past
    // the end. The order matters too: the service is initialised before the interstitial is asked
    // for.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "service.initialise:no-consent");
    EXPECT_TRUE(asked[1].starts_with("showInterstitial:"));
}

TEST_F(DyingTest, DeathFadesToBlackAndStopsThePlayer) {
    // The walker is disabled and can't clear its own input, so a 0 after the kill must come from
    // the hub. No frame follows the kill, so the fade and the stop belong to the same call.
    walker->inputY = 1.0f;
    frame();
    kill();
    EXPECT_TRUE(hub->levelLoadFadeObj->activeInHierarchy());
    EXPECT_TRUE(hub->levelLoadFadeRef->isRoutineRunning("FadeOut"));
    EXPECT_EQ(walker->inputY, 0.0f);
    EXPECT_TRUE(walker->cancelSprint);
}

TEST_F(DyingTest, DrowningHasItsOwnDeathCry) {
    walker->drowning = true;
    frame();
    kill();
    EXPECT_EQ(sounds("dieDrown"), 1u);
    EXPECT_EQ(sounds("die"), 0u);
}

TEST_F(DyingTest, DeathEndsBulletTime) {
    frame();
    hub->bulletTimeActive = true;
    kill();
    EXPECT_FALSE(hub->bulletTimeActive);
}

TEST_F(DyingTest, TheDieMessageStartsTheSequence) {
    frame();
    hub->object().send(Message::Die);
    run(0.6f);
    EXPECT_TRUE(failPanel().activeInHierarchy());
}

// --- Start-up ---

TEST_F(VitalsTest, StartingSetsTimeToNormalAndFadesInFromBlack) {
    // A death leaves the time scale at 0, so the next start has to undo it.
    engine.time().setTimeScale(0.0f);
    frame();
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_TRUE(hub->levelLoadFadeRef->isRoutineRunning("FadeIn"));
}

TEST_F(VitalsTest, StartingMovesThePlayerOutOfItsTemplate) {
    SceneObject& root = scene().create("Player Template");
    SceneObject& sibling = scene().create("Sibling", &root);
    hub->object().setParent(&root);
    // A handle, because the start destroys the root and a reference to it would dangle; the handle
    // then reads as false. The sibling survives because the start unparents it as well.
    const ObjectHandle templateRoot = root;
    frame();
    EXPECT_EQ(hub->object().parent(), nullptr);
    EXPECT_EQ(sibling.parent(), nullptr);
    EXPECT_FALSE(templateRoot);
}

TEST_F(VitalsTest, StartingFindsTheCollaborators) {
    frame();
    EXPECT_EQ(hub->InputComponent, input);
    EXPECT_EQ(hub->FPSWalkerComponent, walker);
    EXPECT_EQ(hub->IronsightsComponent, aim);
    EXPECT_EQ(hub->MouseLookComponent, look);
    EXPECT_EQ(hub->CameraControlComponent, view);
    EXPECT_EQ(hub->PlayerWeaponsComponent, weapons);
    EXPECT_EQ(hub->MainMenuComponent, menu);
    EXPECT_EQ(hub->otherfx, otherfx);
    EXPECT_EQ(hub->hitmarkfx, hitmarkfx);
    EXPECT_EQ(hub->PainColor, kPainColour);
    EXPECT_FALSE(painFade().activeInHierarchy());
}

}  // namespace
}  // namespace precinct::testing
