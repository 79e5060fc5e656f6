// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/ShortText.h"

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when none starts there.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
    // A byte below 0x80 is a one-byte sequence.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return 1;
    std::size_t len;
    // Lead bytes C0, C1 and F5 to FF reach the final else and give 0. E0 and F0 raise the lowest
    // allowed second byte to rule out overlong forms, ED lowers the highest to rule out
    // surrogates, and F4 lowers it so the code point stays at most U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of s is invalid, so its lead byte then counts as a single
    // character.
    if (i + len > s.size()) return 0;
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    if (b1 < lo || b1 > hi) return 0;
    // Every byte after the second must be a plain continuation byte, 80 to BF.
    for (std::size_t k = 2; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (b < 0x80 || b > 0xBF) return 0;
    }
    return len;
}

std::size_t charLength(std::string_view s, std::size_t i) {
    const std::size_t n = sequenceLength(s, i);
    // An invalid byte counts as one character of one byte, so the loops that use this always
    // advance.
    return n == 0 ? 1 : n;
}

}  // namespace

std::size_t prefixBytesForChars(std::string_view s, std::size_t maxChars) {
    if (s.size() <= maxChars) return s.size();  // never more characters than bytes
    std::size_t i = 0;
    // The result always falls on a character boundary. For example, "éé" (4 bytes) with maxChars 1
    // gives 2.
    for (std::size_t chars = 0; chars < maxChars && i < s.size(); ++chars) i += charLength(s, i);
    return i;
}

std::size_t charCount(std::string_view s) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); i += charLength(s, i)) ++chars;
    return chars;
}

std::string cutToChars(std::string_view s, std::size_t maxChars) {
    return std::string(s.substr(0, prefixBytesForChars(s, maxChars)));
}

std::string stripLeadingTabs(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == '\t') ++i;
    return std::string(s.substr(i));
}

std::string stripLeadingBlanks(std::string_view s) {
    const std::size_t i = s.find_first_not_of(" \t");
    // npos means s holds only blanks and tabs, giving an empty string.
    return i == std::string_view::npos ? std::string() : std::string(s.substr(i));
}

std::string replaceText(std::string_view s, std::string_view search, std::string_view replacement) {
    if (search.empty()) return cutToChars(s);
    std::string result;
    std::string pending;
    // Cutting after every append keeps result at 255 characters at most, never splitting a UTF-8
    // sequence.
    auto append = [&result](std::string_view t) {
        result.append(t);
        if (result.size() > kShortTextMax)
            result.resize(prefixBytesForChars(result, kShortTextMax));
    };
    // Matching is byte by byte; pending holds the bytes of the current partial match.
    for (const char ch : s) {
        if (pending.size() < search.size() && search[pending.size()] == ch) {
            pending.push_back(ch);
            // A complete match appends the replacement instead of the matched bytes.
            if (pending.size() == search.size()) {
                append(replacement);
                pending.clear();
            }
        } else {
            // The byte that broke the match is copied along with the partial match, never retried
            // as a match start. For example, searching "aab" in "aaab" copies "aaa" and then "b",
            // so nothing is replaced.
            pending.push_back(ch);
            append(pending);
            pending.clear();
        }
    }
    // A partial match still open at the end of s is copied unchanged.
    append(pending);
    return result;
}

std::string upperCaseAscii(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

bool isValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = sequenceLength(s, i);
        // The first position where no valid sequence starts decides the result as false.
        if (n == 0) return false;
        i += n;
    }
    return true;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
