#include "platform/audio/mixer/spsc_queue.h"

#include <cstdint>
#include <thread>

#include <gtest/gtest.h>

namespace precinct::testing {
namespace {

TEST(SpscQueue, FullQueueRefusesThePushAndKeepsItsContents) {
    SpscQueue<int, 4> q;
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(q.tryPush(i));
    EXPECT_FALSE(q.tryPush(99));
    EXPECT_EQ(q.size(), 4u);
    int v = -1;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(q.tryPop(v));
        EXPECT_EQ(v, i);
    }
    EXPECT_FALSE(q.tryPop(v));
}

TEST(SpscQueue, KeepsOrderAcrossTheWrapOfItsIndices) {
    SpscQueue<int, 4> q;
    int next = 0;
    int expected = 0;
    int v = 0;
    // Three in, two out, many times over: the slots are reused at every offset.
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 3 && q.size() < 4; ++i) ASSERT_TRUE(q.tryPush(next++));
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(q.tryPop(v));
            EXPECT_EQ(v, expected++);
        }
    }
}

// A producer and a consumer on their own threads: every value that was accepted arrives once, in
// order, and refused pushes leave no trace.
TEST(SpscQueue, HandsValuesAcrossThreadsInOrder) {
    constexpr std::uint32_t kCount = 200000;
    SpscQueue<std::uint32_t, 64> q;
    std::thread producer([&] {
        for (std::uint32_t i = 0; i < kCount;) {
            if (q.tryPush(i)) {
                ++i;
            } else {
                std::this_thread::yield();
            }
        }
    });
    std::uint32_t expected = 0;
    std::uint32_t v = 0;
    std::uint32_t outOfOrder = 0;
    while (expected < kCount) {
        if (q.tryPop(v)) {
            if (v != expected) ++outOfOrder;
            expected = v + 1;
        } else {
            std::this_thread::yield();
        }
    }
    producer.join();
    EXPECT_EQ(outOfOrder, 0u);
    EXPECT_FALSE(q.tryPop(v));
}

}  // namespace
}  // namespace precinct::testing
