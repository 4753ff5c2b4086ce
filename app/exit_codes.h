#pragma once
// What the precinct executable returns.
namespace precinct {

inline constexpr int kExitPassed = 0;  // ran to the end (or a quit) and nothing failed
inline constexpr int kExitFailed = 1;  // an expect, click or until failed
inline constexpr int kExitError = 2;   // bad arguments, an unreadable file or a script line that cannot run

}  // namespace precinct
