/*
 * Records links, quitting and ad requests in the event log; accepted links also go to the backend
 * if one is set, and quitting only raises a flag.
 */
#include "platform/services.h"

#include "platform/event_log.h"
#include "platform/log.h"

namespace precinct {

bool WebLinks::acceptable(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || url.substr(0, scheme.size()) != scheme) return false;
    for (char ch : url) {
        // Where char is signed, bytes from 0x80 up would otherwise be negative and refused.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f || ch == '"' || ch == '\'' || ch == '\\' || ch == '`') return false;
    }
    return true;
}

bool WebLinks::open(std::string_view url) {
    if (!acceptable(url)) {
        logWarning("refused to open a link that is not a plain https: address");
        events_.record("link-refused", url);
        return false;
    }
    events_.record("link", url);
    if (backend) backend(std::string(url));
    return true;
}

void AppControl::quit() {
    events_.record("quit", "quit");
    quitRequested_ = true;
}

void AdRequests::request(std::string_view operation, std::string_view detail) {
    events_.record("ad", operation, detail);
}

}  // namespace precinct
