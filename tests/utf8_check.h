/*
 * Walks a text one sequence at a time: the lead byte gives the length, each continuation byte adds
 * six bits, and the finished code point is checked against what that length may hold. The first
 * bad sequence ends the walk with false; an empty text passes.
 */
#pragma once
// Strictly well-formed UTF-8, checked the long way for tests: decode each sequence and refuse overlong
// forms, surrogates and code points past U+10FFFF.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace precinct::testing {

inline bool wellFormedUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > text.size()) return false;
        // The mask strips the length marker. For the bytes C3 A9 it is 0x1F, leaving 3, and the
        // next byte adds 0x29: 3 * 64 + 41 = 233, or U+00E9.
        std::uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        const std::uint32_t shortest = length == 1 ? 0 : length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < shortest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace precinct::testing
