#pragma once
// The typewriter-text kit: sits on an object with a Text, holds a list of strings and types the
// current one into that Text one code point (UTF-8) at a time. It runs on real time, so it types
// while the game's time scale is 0. Typing pauses while the object is hidden.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/ui/text.h"

namespace precinct {

class TypewriterText : public Component {
public:
    // Code points typed per real second; 0 or less shows each string whole at once.
    float charactersPerSecond = 30.0f;

    // Replaces the strings and restarts typing at the first.
    void setStrings(std::vector<std::string> strings);
    const std::vector<std::string>& strings() const { return strings_; }

    // Steps to the next or previous string, staying put at either end, and restarts typing it.
    void next();
    void previous();
    // Types the current string again from its start.
    void restart();

    // The index of the current string; 0 while there are none.
    std::size_t current() const { return current_; }
    // The current string in full; empty while there are none.
    std::string_view currentString() const;
    // The current string is not fully shown yet.
    bool typing() const { return shownBytes_ < currentString().size(); }

    void onCreate() override;
    void onFrame() override;

private:
    void showTyped();
    Text* target();  // the Text on this object, found on first use

    std::vector<std::string> strings_;
    std::size_t current_ = 0;
    std::size_t shownBytes_ = 0;  // of the current string: whole code points only
    std::size_t shownPoints_ = 0;
    double elapsed_ = 0;  // real seconds since typing (re)started
    Handle<Text> text_;
    bool roomMade_ = false;  // the Text has room for the longest string
};

}  // namespace precinct
