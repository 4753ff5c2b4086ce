#pragma once
// The words of one console line: bare words end at a space, quoted strings keep their spaces and take
// the escapes \" and \\. A # outside quotes starts a comment that runs to the end of the line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace precinct {

struct ScriptWord {
    std::string text;
    bool quoted = false;  // written in double quotes (a caption, a name with spaces, a text)
    friend bool operator==(const ScriptWord&, const ScriptWord&) = default;
};

// Replaces `words` with the line's words. False, with `error` set, on an unterminated quote, an
// unknown escape or a quote glued to a bare word.
bool splitScriptLine(std::string_view line, std::vector<ScriptWord>& words, std::string& error);

// Whole words only: no spaces, no trailing characters. Floats must be finite.
std::optional<std::int64_t> readInteger(std::string_view word);
// A whole number that fits a saved value (32-bit signed).
std::optional<int> readSavedValue(std::string_view word);
std::optional<double> readNumber(std::string_view word);

// The text as a script would have to write it: bare when it is one plain word, else quoted and escaped.
std::string asScriptWord(std::string_view text);

}  // namespace precinct
