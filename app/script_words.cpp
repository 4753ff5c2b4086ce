/*
 * Turns one console line into words and converts between words and values. The splitter scans left
 * to right once, dropping quotes and escapes but recording in each word whether it was quoted. The
 * number readers take one word and give nullopt unless it is consumed to its last character.
 * asScriptWord goes the other way and shares isSpace with the splitter, so both agree on what
 * separates words.
 */
#include "app/script_words.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace precinct {
namespace {

// A carriage return counts as a space, so a line from a CRLF file does not end in a stray \r.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

bool splitScriptLine(std::string_view line, std::vector<ScriptWord>& words, std::string& error) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (isSpace(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        ScriptWord word;
        if (line[i] == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // A backslash as the last character leaves closed false, so the line is
                    // reported as an unterminated quote.
                    if (i == line.size()) break;
                    const char escaped = line[i++];
                    if (escaped != '"' && escaped != '\\') {
                        error = std::string("unknown escape \\") + escaped + " (only \\\" and \\\\)";
                        return false;
                    }
                    word.text += escaped;
                    continue;
                }
                word.text += c;
            }
            if (!closed) {
                error = "unterminated quote";
                return false;
            }
            if (i < line.size() && !isSpace(line[i]) && line[i] != '#') {
                error = "a closing quote must be followed by a space";
                return false;
            }
        } else {
            // A # ends a bare word too: a#b gives the word a, and the outer loop then drops the
            // rest.
            while (i < line.size() && !isSpace(line[i]) && line[i] != '#') {
                if (line[i] == '"') {
                    error = "a quote must start a word";
                    return false;
                }
                word.text += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return true;
}

std::optional<std::int64_t> readInteger(std::string_view word) {
    std::int64_t value = 0;
    const char* end = word.data() + word.size();
    const auto [last, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || last != end || word.empty()) return std::nullopt;
    return value;
}

std::optional<int> readSavedValue(std::string_view word) {
    const auto value = readInteger(word);
    // The range is tested at 64 bits, before narrowing: 2147483648 gives nullopt instead of
    // wrapping to a negative int.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<double> readNumber(std::string_view word) {
    double value = 0;
    const char* end = word.data() + word.size();
    const auto [last, ec] = std::from_chars(word.data(), end, value);
    // from_chars reads inf and nan as numbers, so they are turned away here.
    if (ec != std::errc() || last != end || word.empty() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string asScriptWord(std::string_view text) {
    // Empty text has to be quoted, since written bare it would leave no word at all.
    bool plain = !text.empty();
    for (char c : text)
        if (isSpace(c) || c == '"' || c == '\\' || c == '#' || c == '\n') plain = false;
    if (plain) return std::string(text);
    std::string word = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') word += '\\';
        word += c;
    }
    return word + '"';
}

}  // namespace precinct
