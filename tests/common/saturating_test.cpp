/*
 * Checks int addition and subtraction that stop at INT_MIN and INT_MAX instead of overflowing. The
 * tables hold the exact answer in long long, and clampToInt turns it into the expected result.
 */
#include "common/saturating.h"

#include <climits>

#include <gtest/gtest.h>

namespace precinct {
namespace {

struct Case {
    int a;
    int b;
    long long exact;  // the true result, which the saturated one clamps
};

long long clampToInt(long long value) {
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : value;
}

TEST(Saturating, AddStopsAtEitherEndOfTheIntRange) {
    const Case cases[] = {
        {0, 200, 200},
        {INT_MAX - 200, 200, 1LL * INT_MAX},
        {INT_MAX - 199, 200, 1LL * INT_MAX + 1},
        {INT_MAX, 200, 1LL * INT_MAX + 200},
        {INT_MAX, INT_MAX, 2LL * INT_MAX},
        {INT_MIN, -1, 1LL * INT_MIN - 1},
        {INT_MIN, INT_MIN, 2LL * INT_MIN},
        {INT_MIN, 200, 1LL * INT_MIN + 200},
        {-5, 3, -2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(saturatingAdd(c.a, c.b), clampToInt(c.exact)) << c.a << " + " << c.b;
}

TEST(Saturating, SubtractStopsAtEitherEndOfTheIntRange) {
    // 0 - INT_MIN is 2^31, one more than INT_MAX, so it must give INT_MAX. Subtracting by adding
    // -b would fail here, since -INT_MIN does not fit an int.
    const Case cases[] = {
        {250, 250, 0},
        {0, 1, -1},
        {INT_MIN, 1, 1LL * INT_MIN - 1},
        {INT_MIN + 1, 1, 1LL * INT_MIN},
        {0, INT_MIN, -1LL * INT_MIN},
        {INT_MAX, -1, 1LL * INT_MAX + 1},
        {-1, INT_MAX, -1LL - INT_MAX},
        {INT_MAX, INT_MIN, 1LL * INT_MAX - INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(saturatingSubtract(c.a, c.b), clampToInt(c.exact)) << c.a << " - " << c.b;
}

}  // namespace
}  // namespace precinct
