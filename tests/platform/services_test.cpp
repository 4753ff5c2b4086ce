/*
 * Calls the engine's side services (links, ads, quitting, listener volume, saved values, logging)
 * and checks what they leave in the event log. The fixture-based tests share one pattern: make the
 * call, then count events by kind and, where it matters, by name. Two further tests run without an
 * engine. One gives an event log a clock of its own and reads the written file back, and the other
 * works on the shared handle table, so it releases what it acquires.
 */
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/store/key_value_store.h"

namespace precinct::testing {
namespace {

struct LinkCase {
    const char* url;
    bool accepted;
};

// Besides other schemes, the refusals cover an upper-case scheme, a missing host, and spaces,
// quotes and line breaks in an otherwise valid address.
const LinkCase kLinkCases[] = {
    {"https://store.example/apps/details?id=com.example.precinct", true},
    {"https://a", true},
    {"http://store.example/", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"https://", false},
    {"HTTPS://store.example/", false},
    {"https://store.example/a b", false},
    {"https://store.example/$(reboot)`x`", false},
    {"https://store.example/\"; rm -rf ~", false},
    {"https://store.example/\nsecond", false},
    {"", false},
};

class LinkTest : public EngineTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkTest, OnlyPlainHttpsLinksAreOpenedAndEachTryIsRecorded) {
    const LinkCase& c = GetParam();
    std::string opened;
    // The backend is replaced before open() is called, so the test sees which address would be
    // opened. After a refusal `opened` keeps its initial empty value.
    engine.links().backend = [&](const std::string& url) { opened = url; };
    EXPECT_EQ(engine.links().open(c.url), c.accepted);
    EXPECT_EQ(opened, c.accepted ? c.url : "");
    EXPECT_EQ(engine.events().count(c.accepted ? "link" : "link-refused"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Services, LinkTest, ::testing::ValuesIn(kLinkCases));

TEST_F(EngineTest, QuitAndAdRequestsAreRecordedAsEvents) {
    engine.ads().request("showInterstitial");
    engine.ads().request("showInterstitial", "shown");
    engine.app().quit();
    EXPECT_TRUE(engine.app().quitRequested());
    EXPECT_EQ(engine.events().count("ad", "showInterstitial"), 2u);
    EXPECT_EQ(engine.events().count("ad"), 2u);
    EXPECT_EQ(engine.events().count("quit"), 1u);
}

TEST_F(EngineTest, ListenerVolumeIsClampedAndChangesAreRecordedOnce) {
    // The first 0 is a change and is recorded, the second is not, and 3 is stored as 1 and
    // recorded, which makes two events.
    engine.setListenerVolume(0);
    engine.setListenerVolume(0);
    engine.setListenerVolume(3);
    EXPECT_FLOAT_EQ(engine.listenerVolume(), 1);
    EXPECT_EQ(engine.events().count("volume"), 2u);
}

TEST_F(EngineTest, SavedValueWritesAndLogLinesBecomeEvents) {
    engine.store().setInt("Coin", 200);
    logWarning("something odd");
    EXPECT_EQ(engine.events().count("pref", "Coin"), 1u);
    EXPECT_EQ(engine.events().events().back().name, "something odd");
}

TEST(EventFileTest, WritesOneJsonObjectPerLineWithEscapedText) {
    Time time;
    // The process id in the name keeps test processes that run side by side from writing to the
    // same file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("precinct-events-test-" + std::to_string(getpid()) + ".jsonl");
    {
        // The log has its own block so that it is destroyed before the file is opened for reading.
        EventLog log(time);
        ASSERT_TRUE(log.writeTo(path));
        log.record("log", "a \"quoted\"\nline");
        log.record("scene", "Game_Play", "1");
    }
    std::ifstream in(path);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    // The clock never advances, so frame and time stay 0. A record without a detail has no such
    // key, and the line break is escaped to keep the record on one line.
    EXPECT_EQ(first, R"({"frame":0,"time":0.000000,"kind":"log","name":"a \"quoted\"\nline"})");
    EXPECT_EQ(second, R"({"frame":0,"time":0.000000,"kind":"scene","name":"Game_Play","detail":"1"})");
    std::filesystem::remove(path);
}

TEST(HandleTableTest, AReusedSlotNeverMatchesAnOldHandle) {
    HandleTable& table = HandleTable::instance();
    int a = 0, b = 0;
    HandleId first = table.acquire(&a);
    table.release(first);
    // The second acquire gets the same index as the first, so an index alone cannot tell the two
    // owners apart. The old id must still resolve to null.
    HandleId second = table.acquire(&b);
    EXPECT_EQ(second.index, first.index) << "the freed slot is reused";
    EXPECT_EQ(table.resolve(first), nullptr);
    EXPECT_EQ(table.resolve(second), &b);
    table.release(first);  // releasing a stale id is harmless
    EXPECT_EQ(table.resolve(second), &b);
    table.release(second);
    EXPECT_EQ(table.resolve(HandleId{}), nullptr);
}

}  // namespace
}  // namespace precinct::testing
