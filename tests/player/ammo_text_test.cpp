/*
 * Checks how AmmoText turns two counts into the string held by a Text on the same scene object.
 * The fixture builds both components, and show() writes the counts and the mode and then runs a
 * frame so that the component can react. The tests then read back the string, its colour or its
 * buffer.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/engine_fixture.h"
#include "platform/scene_object.h"
#include "platform/ui/text.h"
#include "player/ammo_text.h"

namespace precinct::testing {
namespace {

class AmmoTextTest : public EngineTest {
protected:
    AmmoTextTest() {
        SceneObject& readout = scene().create("Ammo");
        text = &readout.add<Text>();
        ammo = &readout.add<AmmoText>();
    }
    // Setting the fields alone does not alter the text; the one frame run here is what lets the
    // component notice them.
    void show(int magazine, int reserve, bool showMags) {
        ammo->ammoGui = magazine;
        ammo->ammoGui2 = reserve;
        ammo->showMags = showMags;
        frames(1);
    }

    Handle<Text> text;
    Handle<AmmoText> ammo;
};

struct AmmoCase {
    const char* name;
    int magazine, reserve;
    bool showMags;
    const char* shown;
};

const AmmoCase kAmmoCases[] = {
    {"MagazineAndReserve", 12, 48, true, "12 / 48"},
    {"ReserveAlone", 12, 48, false, "48"},
    {"Empty", 0, 0, true, "0 / 0"},
    {"ThrownWeapon", 0, 3, false, "3"},
    {"LargeReserve", 30, 999, true, "30 / 999"},
};

class AmmoTextCaseTest : public AmmoTextTest, public ::testing::WithParamInterface<AmmoCase> {};

TEST_P(AmmoTextCaseTest, ShowsTheCounts) {
    show(GetParam().magazine, GetParam().reserve, GetParam().showMags);
    EXPECT_EQ(text->text, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Counts, AmmoTextCaseTest, ::testing::ValuesIn(kAmmoCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AmmoTextTest, GivesTheTextItsColourAtStart) {
    ammo->textColor = {0.2f, 0.9f, 0.2f, 1.0f};
    frames(1);
    EXPECT_EQ(text->color, glm::vec4(0.2f, 0.9f, 0.2f, 1.0f));
}

TEST_F(AmmoTextTest, TheFirstFrameDrawsEvenZeroCounts) {
    // Both counts begin at 0, so the differing -512 is what makes the first frame count as a
    // change and write "0 / 0".
    EXPECT_EQ(ammo->oldAmmo, -512);
    EXPECT_EQ(ammo->oldAmmo2, -512);
    frames(1);
    EXPECT_EQ(text->text, "0 / 0");
    EXPECT_EQ(ammo->oldAmmo, 0);
}

TEST_F(AmmoTextTest, RedrawsOnlyWhenACountChanges) {
    show(30, 90, true);
    // A marker written from outside exposes needless redraws: a rewrite in the next three frames
    // would bring back "30 / 90".
    text->text = "stale";
    frames(3);
    EXPECT_EQ(text->text, "stale");
    show(29, 90, true);
    EXPECT_EQ(text->text, "29 / 90");
    show(29, 60, true);
    EXPECT_EQ(text->text, "29 / 60");
}

TEST_F(AmmoTextTest, ASwitchToASingleCountRedrawsAtOnce) {
    show(3, 3, true);
    // Neither count changes here, so comparing the counts alone would leave "3 / 3" on screen.
    show(3, 3, false);
    EXPECT_EQ(text->text, "3");
}

TEST_F(AmmoTextTest, RewritingKeepsTheTextsStorage) {
    show(30, 999, true);
    const char* storage = text->text.data();
    // The strings run "30 / 999", "998", "28 / 997" and so on, none longer than the first, so the
    // existing buffer has room for each.
    for (int i = 0; i < 30; ++i) show(30 - i, 999 - i, i % 2 == 0);
    EXPECT_EQ(text->text.data(), storage);
}

}  // namespace
}  // namespace precinct::testing
