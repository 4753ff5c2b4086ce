#pragma once
// What the game did that a tester or a bug report wants to see: scene loads, saved-value writes,
// ad requests, sounds, web links, quits, time-scale and listener-volume changes and log lines.
// Kept in memory for the console's counts and optionally written as one JSON object per line.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace precinct {

class Time;

struct Event {
    std::uint64_t frame = 0;
    double time = 0;  // game time ("now") when it happened
    std::string kind;
    std::string name;
    std::string detail;
};

class EventLog {
public:
    explicit EventLog(const Time& time) : time_(time) {}
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    ~EventLog();

    void record(std::string_view kind, std::string_view name, std::string_view detail = {});
    // Every event is kept in memory for the console's counts and the tests. A player's game reads
    // none of them, so it stops keeping them: the log then stays its size however long the session
    // (the events file, when one is asked for, still gets every line).
    void setKeepInMemory(bool keep) { keepInMemory_ = keep; }
    // Events of that kind (and name, when given) recorded so far.
    std::size_t count(std::string_view kind, std::string_view name = {}) const;
    const std::vector<Event>& events() const { return events_; }

    // Starts writing every later event to the file; false (and a log line) when it can't be opened.
    bool writeTo(const std::filesystem::path& file);
    // Closes the file. A write that failed (a full disk) stops the writing; false once one has, with
    // the reason in writeError().
    bool finishWriting();
    // Why writing the file failed; empty while every line went out.
    const std::string& writeError() const { return writeError_; }

private:
    // Keeps the reason and stops writing: later lines would leave holes in the file.
    void failWriting();

    const Time& time_;
    std::vector<Event> events_;
    std::FILE* file_ = nullptr;
    std::string writeError_;
    bool recording_ = false;  // a log line written while recording must not recurse
    bool keepInMemory_ = true;
};

// JSON string escaping for the event file and the console. Bytes that are not UTF-8 (a stray
// continuation byte, a cut sequence, an overlong form, a surrogate, a code point past U+10FFFF)
// become U+FFFD, one for each maximal bad run, so every string written is valid JSON.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace precinct
