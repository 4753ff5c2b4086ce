// The hub's controls: menu and pause, bullet time with the physics step, and the zoom tap and hold.
#include <string>

#include <gtest/gtest.h>

#include "player/fps_player.h"
#include "player/hub_fixture.h"

namespace precinct::testing {
namespace {

constexpr float kTolerance = 1e-5f;

class ControlsTest : public HubTest {
protected:
    // A frame runs before each test body, so the tests act on a hub that is already updating.
    ControlsTest() { frame(); }
    float timeScale() const { return engine.time().timeScale(); }
    float step() const { return engine.time().fixedStep(); }
    // The control goes down for the next frame, which runs; it stays held until released.
    void hold(std::string_view control) {
        engine.controls().setButton(control, true);
        frame();
    }
    // This runs a frame too, so hold() followed by release() spans exactly two frames, which the
    // easing test below relies on.
    void release(std::string_view control) {
        engine.controls().setButton(control, false);
        frame();
    }
};

// --- Menu and pause ---

TEST_F(ControlsTest, PauseStopsTimeAndASecondPauseRestoresIt) {
    press("Pause");
    EXPECT_TRUE(hub->paused);
    EXPECT_EQ(timeScale(), 0.0f);
    press("Pause");
    EXPECT_FALSE(hub->paused);
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(ControlsTest, PauseRestoresTheScaleItInterrupted) {
    // Starting from 0.5 tells restoring the interrupted scale apart from simply setting it to 1.
    engine.time().setTimeScale(0.5f);
    hub->allowBulletTime = false;  // bullet time would ease the scale back to 1
    press("Pause");
    press("Pause");
    EXPECT_EQ(timeScale(), 0.5f);
}

TEST_F(ControlsTest, TheMenuOpensOverStoppedTimeAndClosesBackIntoIt) {
    // This flag is what lets the control open the menu; the next test leaves it alone and the same
    // press has no effect.
    menu->useMainMenu = true;
    press("Main Menu");
    EXPECT_TRUE(menu->enabled());
    EXPECT_TRUE(hub->menuDisplayed);
    EXPECT_EQ(timeScale(), 0.0f);
    press("Main Menu");
    EXPECT_FALSE(menu->enabled());
    EXPECT_FALSE(hub->menuDisplayed);
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(ControlsTest, WithoutAMenuTheMenuControlDoesNothing) {
    press("Main Menu");
    EXPECT_FALSE(menu->enabled());
    EXPECT_EQ(timeScale(), 1.0f);
}

// --- Bullet time ---

TEST_F(ControlsTest, BulletTimeSpeedsThePlayerUpAndAnnouncesItself) {
    press("Bullet Time");
    EXPECT_TRUE(hub->bulletTimeActive);
    EXPECT_EQ(walker->moveSpeedMult, 2.0f);
    EXPECT_EQ(sounds("enterBulletTimeFx"), 1u);
}

TEST_F(ControlsTest, BulletTimeEasesTheTimeScaleDownAndTheStepWithIt) {
    // Each frame the step follows the scale the frame began with, then the scale moves 3 x the
    // frame's game time towards 0.35.
    hold("Bullet Time");
    EXPECT_NEAR(step(), kFrame * 1.0f, kTolerance);
    EXPECT_NEAR(timeScale(), 1.0f - 3.0f * kFrame, kTolerance);
    // Letting go does not end bullet time, since a press toggles it; the call only supplies the
    // second frame.
    release("Bullet Time");
    // The second frame is itself slowed. With 0.02 s frames the scale is 0.94 after the first, so
    // the step becomes 0.0188 and the scale drops by a further 0.0564 to 0.8836.
    const float second = 1.0f - 3.0f * kFrame;
    EXPECT_NEAR(step(), kFrame * second, kTolerance);
    EXPECT_NEAR(timeScale(), second - 3.0f * kFrame * second, kTolerance);
}

TEST_F(ControlsTest, BulletTimeSettlesAtItsSpeed) {
    press("Bullet Time");
    run(2.0f);
    // With 0.02 s frames each one leaves 0.94 of the scale, so 0.35 is reached after about 17
    // frames. The exact comparison requires the ease to stop on the target instead of stepping
    // past it.
    EXPECT_EQ(timeScale(), 0.35f);
    EXPECT_NEAR(step(), kFrame * 0.35f, kTolerance);
    EXPECT_EQ(otherfx->pitch, 0.35f);
    EXPECT_EQ(hitmarkfx->pitch, 0.35f);
}

TEST_F(ControlsTest, EndingBulletTimeEasesBackToExactlyOne) {
    press("Bullet Time");
    run(2.0f);
    press("Bullet Time");
    EXPECT_EQ(sounds("exitBulletTimeFx"), 1u);
    EXPECT_EQ(walker->moveSpeedMult, 1.0f);
    // The player's speed multiplier is back at once, but the time scale has to climb gradually, so
    // it is still below 1 here.
    EXPECT_LT(timeScale(), 1.0f);
    run(2.0f);
    EXPECT_EQ(timeScale(), 1.0f);
    // The step is the base step times the scale, so it matches kFrame exactly only because the
    // scale ends at exactly 1.
    EXPECT_EQ(step(), kFrame);
}

TEST_F(ControlsTest, BulletTimeNeverSlowsThePlayer) {
    // A multiplier below 1 is raised to 1, whereas the default setting gives the 2 seen in the
    // earlier test.
    hub->sloMoMoveSpeed = 0.5f;
    press("Bullet Time");
    EXPECT_EQ(walker->moveSpeedMult, 1.0f);
}

TEST_F(ControlsTest, BulletTimeHoldsWhilePaused) {
    press("Bullet Time");
    // Stopping after 0.2 s leaves the ease unfinished, so a scale or step that kept moving during
    // the pause would show up.
    run(0.2f);
    const float scale = timeScale();
    const float slowStep = step();
    press("Pause");
    run(0.2f);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(step(), slowStep);
    press("Pause");
    // The saved scale is compared instead of the current one because easing can resume in the same
    // frame that ends the pause.
    EXPECT_EQ(hub->pauseTime, scale);
}

TEST_F(ControlsTest, TheBulletTimeRoutineLastsItsDuration) {
    const double start = now();
    hub->startRoutine(hub->ActivateBulletTime(0.5f));
    // No frame has run since the routine was started, so starting it must switch bullet time on
    // immediately.
    EXPECT_TRUE(hub->bulletTimeActive);
    // The cap of 500 frames keeps the test from hanging if the routine never clears the flag.
    int frames = 0;
    while (hub->bulletTimeActive && frames++ < 500) frame();
    // Checked every 0.1 s of game time, so it ends within one check of the duration.
    EXPECT_GT(now() - start, 0.5);
    // The latest allowed end is the duration, one check interval and one frame: 0.5 + 0.1 + 0.02 =
    // 0.62 s with 0.02 s frames.
    EXPECT_LT(now() - start, 0.5 + 0.1 + kFrame);
}

TEST_F(ControlsTest, TheBulletTimeRoutineLeavesARunningBulletTimeAlone) {
    // The flag is set by hand to act as bullet time begun elsewhere. The run goes well past the
    // routine's 0.1 s, so a routine that took ownership would have cleared it by then.
    hub->bulletTimeActive = true;
    hub->startRoutine(hub->ActivateBulletTime(0.1f));
    run(1.0f);
    EXPECT_TRUE(hub->bulletTimeActive);
}

TEST_F(ControlsTest, AHubStartingDuringBulletTimeTakesTheBaseStep) {
    press("Bullet Time");
    run(1.0f);
    // Without a slowed step at this point, the current and the base step would be equal and the
    // final check would prove nothing.
    ASSERT_LT(step(), engine.time().baseFixedStep());
    FPSPlayer& late = scene().create("Late Player").add<FPSPlayer>();
    frame();
    // Taking the current step instead would have recorded roughly 0.35 of the base one.
    EXPECT_EQ(late.initialFixedTime, engine.time().baseFixedStep());
}

// --- Zoom ---

struct ZoomCase {
    const char* name;
    Ironsights::zoomType mode;
    // Counted in frames of kFrame: 15 make 0.3 s and 25 make 0.5 s, one on each side of the 0.4 s
    // limit that matters in the both mode.
    int holdFrames;
    bool zoomedAfterRelease;  // hold: never; toggle: always; both: when the press lasted 0.4 s at most
};

const ZoomCase kZooms[] = {
    {"HoldShortPress", Ironsights::zoomType::hold, 15, false},
    {"HoldLongPress", Ironsights::zoomType::hold, 25, false},
    {"ToggleShortPress", Ironsights::zoomType::toggle, 15, true},
    {"ToggleLongPress", Ironsights::zoomType::toggle, 25, true},
    {"BothTapOfPointThreeSeconds", Ironsights::zoomType::both, 15, true},
    {"BothHoldOfPointFiveSeconds", Ironsights::zoomType::both, 25, false},
};

class ZoomTest : public ControlsTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomTest, AimingWhileHeldAndAfterTheReleaseByMode) {
    const ZoomCase& c = GetParam();
    aim->zoomMode = c.mode;
    // The button is set directly because hold() would run an extra frame and lengthen the press
    // beyond holdFrames.
    engine.controls().setButton("Zoom", true);
    frames(c.holdFrames, kFrame);
    // The sights are up during the press in every mode; the modes differ only in what the release
    // does.
    EXPECT_TRUE(hub->zoomed);
    release("Zoom");
    EXPECT_EQ(hub->zoomed, c.zoomedAfterRelease);
}

INSTANTIATE_TEST_SUITE_P(Modes, ZoomTest, ::testing::ValuesIn(kZooms),
                         [](const auto& info) { return std::string(info.param.name); });

struct SecondTapCase {
    const char* name;
    Ironsights::zoomType mode;
};

// The hold mode is left out because its sights already drop on release, leaving nothing for a
// second tap to lower.
class SecondTapTest : public ControlsTest, public ::testing::WithParamInterface<SecondTapCase> {};

TEST_P(SecondTapTest, ASecondTapLowersTheSights) {
    aim->zoomMode = GetParam().mode;
    tap("Zoom", 5);
    // Sights that never went up would make the last check pass for the wrong reason, so the test
    // stops here in that case.
    ASSERT_TRUE(hub->zoomed);
    tap("Zoom", 5);
    EXPECT_FALSE(hub->zoomed);
}

INSTANTIATE_TEST_SUITE_P(Modes, SecondTapTest,
                         ::testing::Values(SecondTapCase{"Toggle", Ironsights::zoomType::toggle},
                                           SecondTapCase{"Both", Ironsights::zoomType::both}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, AWeaponThatCannotZoomNeverAims) {
    pistol->canZoom = false;
    tap("Zoom", 5);
    EXPECT_FALSE(hub->zoomed);
}

TEST_F(ControlsTest, NoAimingDuringAReload) {
    // The reload is under way before the tap, so it is the raising of the sights that gets
    // refused; the crawling test covers sights that are already up.
    aim->reloading = true;
    tap("Zoom", 5);
    EXPECT_FALSE(hub->zoomed);
}

TEST_F(ControlsTest, CrawlingLowersTheSights) {
    // Toggle mode keeps the sights up with the button released, so only the crawl can lower them.
    aim->zoomMode = Ironsights::zoomType::toggle;
    tap("Zoom", 5);
    ASSERT_TRUE(hub->zoomed);
    walker->proneMove = true;
    frame();
    EXPECT_FALSE(hub->zoomed);
}

TEST_F(ControlsTest, LoweringTheSightsStampsTheTime) {
    // In hold mode the release itself lowers the sights, so the stamp should match the time at the
    // end of the tap.
    aim->zoomMode = Ironsights::zoomType::hold;
    tap("Zoom", 5);
    EXPECT_NEAR(hub->zoomStopTime, now(), kTolerance);
    EXPECT_TRUE(hub->zoomBtnState);
}

}  // namespace
}  // namespace precinct::testing
