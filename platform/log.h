#pragma once
// The engine's debug log: plain diagnostic lines. No game behaviour depends on them.
#include <functional>
#include <string_view>

namespace precinct {

enum class LogLevel { Info, Warning, Error };

// Writes a line to the current sink (stderr by default). Safe to call before an engine exists.
void logLine(LogLevel level, std::string_view message);
inline void logInfo(std::string_view m) {
    logLine(LogLevel::Info, m);
}
inline void logWarning(std::string_view m) {
    logLine(LogLevel::Warning, m);
}
inline void logError(std::string_view m) {
    logLine(LogLevel::Error, m);
}

// The default sink's output, for sinks that add to it rather than replace it.
void writeLogToStderr(LogLevel level, std::string_view message);

using LogSink = std::function<void(LogLevel, std::string_view)>;
// Replaces the sink; returns the previous one so a caller can restore it. An empty sink means stderr.
LogSink setLogSink(LogSink sink);

}  // namespace precinct
