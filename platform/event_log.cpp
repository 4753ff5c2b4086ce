#include "platform/event_log.h"

#include <cstdio>

#include "platform/log.h"
#include "platform/time.h"

namespace precinct {

EventLog::~EventLog() {
    if (file_) std::fclose(file_);
}

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

void EventLog::record(std::string_view kind, std::string_view name, std::string_view detail) {
    if (recording_) return;
    recording_ = true;
    events_.push_back(
        {time_.frameCount(), time_.now(), std::string(kind), std::string(name), std::string(detail)});
    if (file_) {
        std::string line = "{\"frame\":" + std::to_string(time_.frameCount());
        char t[32];
        std::snprintf(t, sizeof t, "%.6f", time_.now());
        line += ",\"time\":";
        line += t;
        line += ",\"kind\":";
        appendJsonString(line, kind);
        line += ",\"name\":";
        appendJsonString(line, name);
        if (!detail.empty()) {
            line += ",\"detail\":";
            appendJsonString(line, detail);
        }
        line += "}\n";
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fflush(file_);
    }
    recording_ = false;
}

std::size_t EventLog::count(std::string_view kind, std::string_view name) const {
    std::size_t n = 0;
    for (const Event& e : events_)
        if (e.kind == kind && (name.empty() || e.name == name)) ++n;
    return n;
}

bool EventLog::writeTo(const std::filesystem::path& file) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(file.c_str(), "w");
    if (!file_) {
        logError("cannot write the event file " + file.string());
        return false;
    }
    return true;
}

}  // namespace precinct
