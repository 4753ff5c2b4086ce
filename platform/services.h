#pragma once
// Platform services with recording stand-ins: web links, quitting and ad requests. Each records an
// event; the desktop build attaches real backends (opening a browser) behind the same calls.
#include <functional>
#include <string>
#include <string_view>

namespace precinct {

class EventLog;

class WebLinks {
public:
    explicit WebLinks(EventLog& events) : events_(events) {}
    // Opens an https: link in the user's browser. Anything else (other schemes, spaces, control
    // characters) is refused with a log line: links are never handed to a shell. Returns acceptance.
    bool open(std::string_view url);
    static bool acceptable(std::string_view url);
    // The desktop build sets this to the real opener; by default links are only recorded.
    std::function<void(const std::string&)> backend;

private:
    EventLog& events_;
};

class AppControl {
public:
    explicit AppControl(EventLog& events) : events_(events) {}
    void quit();
    bool quitRequested() const { return quitRequested_; }

private:
    EventLog& events_;
    bool quitRequested_ = false;
};

// Every advertisement request goes through here: fire-and-forget, never blocking, never reporting back.
class AdRequests {
public:
    explicit AdRequests(EventLog& events) : events_(events) {}
    void request(std::string_view operation, std::string_view detail = {});

private:
    EventLog& events_;
};

}  // namespace precinct
