// The "+1" pop-ups of the kill icons: shown with "+1", hidden after their time, restarted at every
// showing; and the unused count-up's arithmetic.
#include <string>

#include <gtest/gtest.h>

#include "flow/level/mission_win_fixture.h"
#include "flow/points_popup.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui/text.h"

namespace precinct::testing {
namespace {

// Frame length in seconds for the pop-up tests; hide times are checked with a margin of 0.05 s,
// five of these frames.
constexpr float kStep = 0.01f;

template <class Popup>
class PopupTest : public ::testing::Test {
protected:
    // The icon is made inactive before the pop-up is added, so its first showing happens inside a
    // test, after `points` has been set.
    PopupTest() {
        engine.registerScene("Icons", [](Scene&) {});
        engine.loadSceneNow(0);
        SceneObject& icon = engine.scene().create("Icon");
        Text& points = engine.scene().create("points", &icon).add<Text>();
        icon.setActive(false);
        popup = &icon.add<Popup>();
        popup->points = points;
    }
    // Adding 0.5 rounds to the nearest frame count: 0.1 s gives 10 frames even if the float
    // quotient falls just under 10.
    void seconds(float s) {
        for (int k = 0; k < static_cast<int>(s / kStep + 0.5f); ++k) engine.frame(kStep);
    }
    SceneObject& icon() { return popup->object(); }
    std::string shown() { return popup->points->text; }

    Engine engine;
    Popup* popup = nullptr;
};

using Popups = ::testing::Types<PointsCount, HeadShootPointsCountAnimation>;
TYPED_TEST_SUITE(PopupTest, Popups);

// The text is read with no frame in between, so showing the icon must set it at once. The waits
// then straddle the hide time: 0.05 s before it the icon is still up, 0.05 s after it the icon is
// gone.
TYPED_TEST(PopupTest, ShowingTheIconReadsPlusOneAndHidesItAfterItsTime) {
    this->icon().setActive(true);
    EXPECT_EQ(this->shown(), "+1");
    EXPECT_EQ(this->popup->scoreTo, TypeParam::kCountTo);
    this->seconds(TypeParam::kShownFor - 0.05f);
    EXPECT_TRUE(this->icon().activeSelf());
    this->seconds(0.1f);
    EXPECT_FALSE(this->icon().activeSelf());
}

// The direct calls advance the count, so "+1" and a zero `lerp` prove that hiding and showing
// reset both. The final wait is measured from the second showing, not the first.
TYPED_TEST(PopupTest, ShowingItAgainStartsOverFromPlusOne) {
    this->icon().setActive(true);
    this->seconds(0.1f);
    this->popup->startAnimatePoints();
    this->popup->startAnimatePoints();
    this->icon().setActive(false);
    this->icon().setActive(true);
    EXPECT_EQ(this->shown(), "+1");
    EXPECT_EQ(this->popup->lerp, 0.0f);
    this->seconds(TypeParam::kShownFor + 0.05f);
    EXPECT_FALSE(this->icon().activeSelf());
}

// After c calls with a step of 0.06 s and a duration of 0.6 s, lerp is 0.1 c and the count the integer
// part of 1 + 9 x 0.1 c, not clamped at 10.
struct CountUp {
    int calls;
    const char* shows;
};

class CountUpTest : public PopupTest<PointsCount>, public ::testing::WithParamInterface<CountUp> {};

// The single frame sets the step to 0.06 s; the calls then run without frames between them, so
// they add equal parts. Five calls give 1 + 9 x 0.5 = 5.5, shown as "+5".
TEST_P(CountUpTest, TheCountUpIsTheIntegerPartOfTheBlendFromOneToTen) {
    icon().setActive(true);
    engine.frame(0.06f);
    for (int c = 0; c < GetParam().calls; ++c) popup->startAnimatePoints();
    EXPECT_EQ(shown(), GetParam().shows);
}

// The blends are 1.9, 5.5, 4.6 and 23.5, so rounding to nearest instead of cutting would fail, and
// 25 calls go past 10 to show there is no clamp.
INSTANTIATE_TEST_SUITE_P(Calls, CountUpTest,
                         ::testing::Values(CountUp{1, "+1"}, CountUp{5, "+5"}, CountUp{4, "+4"},
                                           CountUp{25, "+23"}));

TEST_F(MissionWinTest, AKillShowsTheKillIconWithPlusOneAndAHeadShotTheOtherIcon) {
    play(1);
    kill(*enemies(1)[0]);
    seconds(0.5f);
    EXPECT_TRUE(shown("skull"));
    EXPECT_EQ(object("skull").find("points")->get<Text>()->text, "+1");
    // The icon was already up at the check above, so a further full showing time takes it past its
    // end before the second kill.
    seconds(PointsCount::kShownFor);
    EXPECT_FALSE(shown("skull"));
    kill(*enemies(1)[1], Limb::Head);
    seconds(0.5f);
    EXPECT_TRUE(shown("headShotSkullAnimationImage"));
    EXPECT_FALSE(shown("skull"));
}

}  // namespace
}  // namespace precinct::testing
