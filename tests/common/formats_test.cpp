/*
 * Holds the number-to-text helpers to exact strings and roundHalfEven to exact values. The format
 * functions return a new string and the append functions add to one the caller owns, which is how
 * text can be rebuilt without allocating. The cases lean on the edges: halves, signs lost in
 * rounding, the largest and smallest values, and non-finite input. Two rounding rules live side by
 * side: formatF0 takes halves away from zero, roundHalfEven takes them to the even neighbour.
 */
#include "common/formats.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace precinct {
namespace {

struct F0Case {
    double value;
    const char* text;
};

TEST(FormatF0, RoundsHalvesAwayFromZeroAndNeverShowsMinusZero) {
    // Whether a minus sign appears is settled by the rounded value: -0.4 becomes "0", while -0.5
    // goes out to "-1".
    const F0Case cases[] = {
        {std::fmod(125.3, 60.0), "5"},  // the mission clock at 2:05.3 shows seconds "5"
        {59.7, "60"},                   // and at 0:59.7 shows "60"
        {2.5, "3"},
        {-2.5, "-3"},
        {0.5, "1"},
        {2.4999, "2"},
        {-0.4, "0"},
        {-0.0, "0"},
        {-0.5, "-1"},
        {1234567.0, "1234567"},  // no grouping
        {-42.0, "-42"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatF0(c.value), c.text) << c.value;
    }
}

TEST(FormatF0, NamesNonFiniteValues) {
    EXPECT_EQ(formatF0(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(formatF0(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(formatF0(-std::numeric_limits<double>::infinity()), "-Infinity");
}

TEST(FormatF0, WritesTheLargestDoubleInFull) {
    const std::string s = formatF0(std::numeric_limits<double>::max());
    // The largest double is about 1.8e308, which takes 309 digits before the point, so a small
    // fixed buffer would not hold it.
    EXPECT_EQ(s.size(), 309u);
    EXPECT_EQ(s.substr(0, 6), "179769");
}

TEST(AppendFormats, ComposeTheClockTextInAReservedStringWithoutReallocating) {
    std::string clock;
    clock.reserve(32);
    // Kept to detect a reallocation: if the string outgrew its reserve, its characters would move
    // elsewhere.
    const char* storage = clock.data();
    for (const double time : {125.3, 59.7}) {
        clock.clear();
        // Minutes are cut down and seconds rounded, each by itself, with no carry between them.
        // 125.3 gives 2 and 5.3, shown as "2:5"; 59.7 gives 0 and 59.7, shown as "0:60".
        appendInt(clock, static_cast<long long>(time) / 60);
        clock += ':';
        appendF0(clock, std::fmod(time, 60.0));
        EXPECT_EQ(clock, time > 60.0 ? "2:5" : "0:60");
    }
    // The longest texts of the other forms fit the same 32 characters.
    clock.clear();
    appendGrouped(clock, LLONG_MIN);
    clock.clear();
    appendShortest(clock, -1.17549435e-38f);
    clock.clear();
    // 31 digits and a sign fill the 32 characters exactly.
    appendF0(clock, -9.9e30);
    EXPECT_EQ(clock.data(), storage);
}

struct GroupedCase {
    long long value;
    const char* text;
};

TEST(FormatGrouped, GroupsDigitsInThreesWithCommas) {
    // The cases sit on both sides of a group boundary, and 100000 must not start with a comma.
    // LLONG_MIN has no positive counterpart in long long, so negating it to get at its digits
    // would overflow.
    const GroupedCase cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {1234, "1,234"},
        {-1234, "-1,234"},
        {100000, "100,000"},
        {-1234567, "-1,234,567"},
        {LLONG_MAX, "9,223,372,036,854,775,807"},
        {LLONG_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatGrouped(c.value), c.text) << c.value;
    }
}

TEST(FormatInt, WritesPlainDecimal) {
    EXPECT_EQ(formatInt(0), "0");
    EXPECT_EQ(formatInt(-42), "-42");
    EXPECT_EQ(formatInt(1234567), "1234567");
    EXPECT_EQ(formatInt(LLONG_MIN), "-9223372036854775808");
}

struct RoundCase {
    double value, expected;
};

TEST(RoundHalfEven, RoundsHalvesToTheEvenNeighbour) {
    // Adding 0.5 and taking the floor fails here beyond the ties: 0.49999999999999994 + 0.5 rounds
    // up to 1, and 2^52 + 1 plus 0.5 rounds to 2^52 + 2.
    const RoundCase cases[] = {
        {2.5, 2.0},
        {3.5, 4.0},
        {-2.5, -2.0},
        {-3.5, -4.0},
        {0.5, 0.0},
        {1.5, 2.0},
        {2.4, 2.0},
        {2.6, 3.0},
        {-0.4, 0.0},
        {-0.6, -1.0},
        {0.49999999999999994, 0.0},                // the double just below a half
        {4503599627370497.0, 4503599627370497.0},  // 2^52 + 1: already whole
        {1e300, 1e300},
    };
    for (const auto& c : cases) {
        // Zero and minus zero compare equal, so the sign of the result for -0.4 is left open.
        EXPECT_EQ(roundHalfEven(c.value), c.expected) << c.value;
    }
    // NaN differs from itself, so it needs isnan and cannot be a row of the table.
    EXPECT_TRUE(std::isnan(roundHalfEven(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(roundHalfEven(std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());
}

struct ShortestCase {
    float value;
    const char* text;
};

TEST(FormatShortest, WritesTheShortestTextWithNoTrailingPoint) {
    // Exponent form appears where it is shorter: "1e+10" beats eleven digits, while "100" beats
    // "1e+02". One third needs eight digits to be told from its neighbouring floats.
    const ShortestCase cases[] = {
        {0.5f, "0.5"},     {12.0f, "12"},   {0.1f, "0.1"},
        {-2.25f, "-2.25"}, {0.0f, "0"},     {1.0f / 3.0f, "0.33333334"},
        {1e10f, "1e+10"},  {100.0f, "100"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatShortest(c.value), c.text) << c.value;
    }
}

TEST(FormatShortest, ReadsBackAsTheSameFloat) {
    // Includes the largest float, the smallest normal one and the smallest of all. 16777217 is
    // 2^24 + 1, which a float cannot hold, so the value tested is already 16777216.
    const float values[] = {0.1f,
                            0.2f,
                            1.0f / 3.0f,
                            123456.789f,
                            -7.5e-5f,
                            3.4028235e38f,
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            16777217.0f};
    for (const float v : values) {
        const std::string s = formatShortest(v);
        float back = 0.0f;
        const auto res = std::from_chars(s.data(), s.data() + s.size(), back);
        ASSERT_EQ(res.ec, std::errc()) << s;
        // Exact equality, because the text has to name this very float and not one close to it.
        EXPECT_EQ(back, v) << s;
    }
}

}  // namespace
}  // namespace precinct
