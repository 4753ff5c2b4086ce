// A purchase in the shop of a game whose progress is saved on disk, with the game killed at a moment of
// it: the coins taken and what they bought are saved together or not at all.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "flow/gun_selection.h"
#include "flow/level_manager.h"
#include "platform/engine.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/button_click.h"
#include "platform/ui/selectable.h"
#include "scenes/game_scenes.h"
#include "scenes/menu/shop_items.h"

namespace precinct::testing {
namespace {

namespace fs = std::filesystem;

struct KilledPurchase {
    const char* name;
    int item;
    const char* boughtKey;   // the key the purchase records beside the coins
    bool killedAtThatWrite;  // killed as the purchase writes `boughtKey`, else just after the press
};

const KilledPurchase kKilledPurchases[] = {
    {"WeaponKilledAsItsOwnershipIsWritten", 1, "Gun1", true},
    {"GrenadeKilledAsItsStockIsWritten", 4, "Grenade", true},
    {"WeaponKilledAfterThePress", 1, "Gun1", false},
};

void PrintTo(const KilledPurchase& c, std::ostream* out) {
    *out << c.name;
}

// Presses the one shown button with this caption and runs that frame; the child has no test to fail,
// so a button that is not there ends it with an exit status the parent reports.
void press(Engine& engine, std::string_view caption) {
    std::vector<Selectable*> found;
    findButtonsByCaption(engine.scene(), caption, found);
    if (found.size() != 1 || !clickButton(engine.scene(), *found.front()).clicked()) _exit(2);
    engine.frame(1.0f / 60.0f);
}

class PurchaseKillTest : public ::testing::TestWithParam<KilledPurchase> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "precinct-purchase-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // The game, started afresh in a child with `coins` saved, opens the shop, browses to the item and
    // buys it; the child is killed where the case says.
    void buyInAKilledGame(int coins) {
        const KilledPurchase c = GetParam();
        std::fflush(stdout);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            Level_Manager::next1 = 0;
            GunSelection::y = 0;
            EngineSettings settings;
            settings.dataFolder = folder_;
            Engine engine(settings);
            registerGameScenes(engine);
            engine.loadSceneNow(0);
            engine.frame(1.0f / 60.0f);
            engine.store().setInt("Coin", coins);
            press(engine, "PLAY");
            for (int i = 0; i < c.item; ++i) press(engine, ">");
            if (c.killedAtThatWrite) {
                engine.store().onWrite = [&c](std::string_view key, int) {
                    if (key == c.boughtKey) kill(getpid(), SIGKILL);
                };
            }
            press(engine, "BUY");
            kill(getpid(), SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended otherwise, status " << status;
    }

    fs::path folder_;
};

TEST_P(PurchaseKillTest, SavesTheCoinsTakenAndTheItemBoughtTogetherOrNeither) {
    const KilledPurchase c = GetParam();
    const int price = shopItems()[static_cast<std::size_t>(c.item)].price;
    const int coins = price + 5;
    buyInAKilledGame(coins);
    const auto saved = KeyValueStore::open(folder_);
    const bool landed = !c.killedAtThatWrite;
    EXPECT_EQ(saved->getInt("Coin"), landed ? coins - price : coins);
    EXPECT_EQ(saved->getInt(c.boughtKey), landed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Moments, PurchaseKillTest, ::testing::ValuesIn(kKilledPurchases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace precinct::testing
