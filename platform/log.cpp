/*
 * Sends each diagnostic line to one sink shared by the whole program, or to stderr while that sink
 * is empty.
 */
#include "platform/log.h"

#include <cstdio>
#include <utility>

namespace precinct {
namespace {
LogSink& currentSink() {
    // Built on the first call, so logging works even during the static initialisation of other
    // files.
    static LogSink sink;
    return sink;
}
const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void writeLogToStderr(LogLevel level, std::string_view message) {
    // A view need not end in a null byte, so its length bounds the print.
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()), message.data());
}

void logLine(LogLevel level, std::string_view message) {
    if (auto& sink = currentSink()) {
        sink(level, message);
        return;
    }
    writeLogToStderr(level, message);
}

LogSink setLogSink(LogSink sink) {
    return std::exchange(currentSink(), std::move(sink));
}

}  // namespace precinct
