#include "platform/kits/typewriter_text.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/scene_object.h"
#include "platform/time.h"

namespace precinct {
namespace {

// Bytes of the UTF-8 sequence that starts with `lead`; a stray byte counts as one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void TypewriterText::onCreate() {
    restart();
}

Text* TypewriterText::target() {
    if (!text_) text_ = Handle<Text>(object().get<Text>());
    Text* t = text_.get();
    if (t && !roomMade_) {
        // Typing then rewrites the Text within this room, without allocating.
        std::size_t longest = 0;
        for (const std::string& s : strings_) longest = std::max(longest, s.size());
        t->text.reserve(longest);
        roomMade_ = true;
    }
    return t;
}

void TypewriterText::setStrings(std::vector<std::string> strings) {
    strings_ = std::move(strings);
    current_ = 0;
    roomMade_ = false;
    restart();
}

void TypewriterText::next() {
    if (current_ + 1 < strings_.size()) ++current_;
    restart();
}

void TypewriterText::previous() {
    if (current_ > 0) --current_;
    restart();
}

void TypewriterText::restart() {
    elapsed_ = 0;
    shownBytes_ = 0;
    shownPoints_ = 0;
    if (charactersPerSecond <= 0) shownBytes_ = currentString().size();
    showTyped();
}

std::string_view TypewriterText::currentString() const {
    return current_ < strings_.size() ? std::string_view(strings_[current_]) : std::string_view{};
}

void TypewriterText::onFrame() {
    const std::string_view full = currentString();
    if (shownBytes_ >= full.size()) return;
    elapsed_ += time().unscaledFrameTime();
    // The small allowance keeps sums of float frame times that land on a step from falling short.
    const double due = charactersPerSecond > 0 ? std::floor(elapsed_ * charactersPerSecond + 1e-4) : INFINITY;
    const std::size_t before = shownBytes_;
    while (shownBytes_ < full.size() && static_cast<double>(shownPoints_) < due) {
        shownBytes_ = std::min(full.size(),
                               shownBytes_ + sequenceLength(static_cast<unsigned char>(full[shownBytes_])));
        ++shownPoints_;
    }
    if (shownBytes_ != before) showTyped();
}

void TypewriterText::showTyped() {
    if (Text* t = target()) t->text.assign(currentString().substr(0, shownBytes_));
}

}  // namespace precinct
