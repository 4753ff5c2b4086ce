#pragma once
// Number texts for the HUD and the menus. Each format comes in two forms: one returning a new string,
// and an append form for per-frame use that writes into a caller's string and allocates nothing while
// that string has room: every text here fits in 32 characters, bar F0 texts of values past +-1e31.
#include <string>

namespace precinct {

// The "f0" number format: rounded to a whole number, halves away from zero ("3" for 2.5, "-3" for
// -2.5), no grouping, never "-0". Non-finite values read "NaN", "Infinity", "-Infinity".
std::string formatF0(double value);
void appendF0(std::string& out, double value);

// The "{0:n0}" format with comma grouping in threes: "1,234", "-1,234,567", "0".
std::string formatGrouped(long long value);
void appendGrouped(std::string& out, long long value);

// Plain decimal: "-42".
std::string formatInt(long long value);
void appendInt(std::string& out, long long value);

// The shortest text that reads back as the same float: "0.5", "12", "0.1", "1e+10"; no trailing
// ".0". Negative zero reads "-0".
std::string formatShortest(float value);
void appendShortest(std::string& out, float value);

// Rounds to the nearest whole number, halves to the even one (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Non-finite values come back unchanged.
double roundHalfEven(double value);

}  // namespace precinct
