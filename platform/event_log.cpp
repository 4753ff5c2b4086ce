/*
 * Keeps events in memory, writes them to a file as one JSON object per line, or does both. record
 * stamps each event with the frame count and clock time, and appendJsonString turns arbitrary
 * bytes into a valid JSON string with the help of utf8Sequence. writeTo opens the file and
 * finishWriting closes it. A write error closes the file early and stays in writeError_, so
 * finishWriting can still report it, while recording in memory goes on.
 */
#include "platform/event_log.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/log.h"
#include "platform/time.h"

namespace precinct {

EventLog::~EventLog() {
    if (file_) std::fclose(file_);
}

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0 when it is not one; then
// `bad` is the length of its maximal bad prefix (at least 1), which is replaced as one character.
std::size_t utf8Sequence(std::string_view text, std::size_t& bad) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    // Leads 0xC0 and 0xC1 are left out because they could only start overlong forms; 0x80 to 0xBF
    // are continuation bytes and cannot lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // shorter forms are overlong
        if (lead == 0xED) high = 0x9F;  // U+D800..U+DFFF are surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
        bad = 1;
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const bool fits =
            i < text.size() && byte(i) >= (i == 1 ? low : 0x80) && byte(i) <= (i == 1 ? high : 0xBF);
        if (!fits) {
            // The bytes before the misfit form one bad prefix. E2 82 at the end of the text fails
            // at i = 2 and gives one replacement; E0 80 80 fails at i = 1, and each leftover 80 is
            // then a bad lead, so it gives three.
            bad = i;
            return 0;
        }
    }
    return length;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const char ch = text[i];
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) {
            std::size_t bad = 0;
            const std::size_t length = utf8Sequence(text.substr(i), bad);
            if (length) {
                out += text.substr(i, length);
                i += length;
            } else {
                out += kReplacement;
                i += bad;
            }
            continue;
        }
        ++i;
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
    // The flag drops an event that arrives while another is being recorded, such as a log line
    // turned into an event, which would otherwise recurse.
    if (recording_ || (!keepInMemory_ && !file_)) return;
    recording_ = true;
    if (keepInMemory_)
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
        const bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size();
        // Flushed after each line, so finished lines have left the process's buffer if it dies.
        // The flush runs even after a short write.
        if (std::fflush(file_) != 0 || !written) failWriting();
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
    writeError_.clear();
    // Mode "w" empties an existing file. On failure file_ is null, so no closed handle remains.
    file_ = std::fopen(file.c_str(), "w");
    if (!file_) {
        logError("cannot write the event file " + file.string());
        return false;
    }
    return true;
}

bool EventLog::finishWriting() {
    // After an earlier write error file_ is already null, so that first error is kept and the
    // result is false. With no file and no error the result is true.
    if (file_ && std::fclose(file_) != 0 && writeError_.empty())
        writeError_ = std::generic_category().message(errno);
    file_ = nullptr;
    return writeError_.empty();
}

void EventLog::failWriting() {
    // Read before fclose, which may change errno.
    writeError_ = std::generic_category().message(errno);
    std::fclose(file_);
    file_ = nullptr;
}

}  // namespace precinct
