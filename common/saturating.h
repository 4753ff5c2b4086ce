#pragma once
// Whole-number arithmetic for saved counts (coins, stock, pay-outs): every one is a 32-bit signed
// integer, and a sum or difference past either end stops at that end instead of wrapping round.
#include <climits>

namespace precinct {

// a + b, held within [INT_MIN, INT_MAX].
constexpr int saturatingAdd(int a, int b) {
    int sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT_MAX : INT_MIN;
    return sum;
}

// a - b, held within [INT_MIN, INT_MAX].
constexpr int saturatingSubtract(int a, int b) {
    int difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) return b < 0 ? INT_MAX : INT_MIN;
    return difference;
}

}  // namespace precinct
