/*
 * Turns numbers into text through std::to_chars, which ignores the locale, so the output is the
 * same under any regional setting. The append functions build the text in a stack buffer and add
 * it after whatever the caller's string already holds; the format functions wrap them around a
 * fresh string.
 */
#include "common/formats.h"

#include <charconv>
#include <cmath>

namespace precinct {
namespace {

// The longest fixed text of a double: 309 digits and a sign.
constexpr int kFixedDoubleChars = 320;

}  // namespace

void appendF0(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0.0 ? "Infinity" : "-Infinity";
        return;
    }
    // Halves go away from zero here, so 2.5 gives "3" and -2.5 gives "-3"; to_chars then gets a
    // whole number and has nothing left to round.
    const double rounded = std::round(value);
    if (rounded == 0.0) {  // also catches -0 and values that round to it
        out += '0';
        return;
    }
    char buf[kFixedDoubleChars];
    const auto res = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, 0);
    out.append(buf, res.ptr);
}

void appendGrouped(std::string& out, long long value) {
    // The magnitude is taken as unsigned so that the most negative value has one too.
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    const int count = static_cast<int>(end - digits);
    // The widest result is 26 characters: 19 digits, six commas and a sign.
    char buf[32];
    char* p = buf;
    if (value < 0) *p++ = '-';
    for (int i = 0; i < count; ++i) {
        // A comma precedes a digit when a multiple of three digits remains: 1234567 gets them at i
        // = 1 and i = 4, giving 1,234,567.
        if (i > 0 && (count - i) % 3 == 0) *p++ = ',';
        *p++ = digits[i];
    }
    out.append(buf, p);
}

void appendInt(std::string& out, long long value) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

// Writes the fewest digits that read back as the same float, in scientific form when that is
// shorter.
void appendShortest(std::string& out, float value) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

std::string formatF0(double value) {
    std::string s;
    appendF0(s, value);
    return s;
}

std::string formatGrouped(long long value) {
    std::string s;
    appendGrouped(s, value);
    return s;
}

std::string formatInt(long long value) {
    std::string s;
    appendInt(s, value);
    return s;
}

std::string formatShortest(float value) {
    std::string s;
    appendShortest(s, value);
    return s;
}

double roundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double below = std::floor(value);
    const double fraction = value - below;  // exact for the doubles that have a fraction
    if (fraction < 0.5) return below;
    if (fraction > 0.5) return below + 1.0;
    // An exact tie picks the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5, with below at -3,
    // gives -2.
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

}  // namespace precinct
