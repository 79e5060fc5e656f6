// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Short texts: every text value of the program holds at most 255 characters. A character
// is a valid UTF-8 sequence, or any single byte that does not start one; a cut never
// splits a sequence.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

constexpr std::size_t kShortTextMax = 255;

// Byte length of the longest prefix of s holding at most maxChars characters.
std::size_t prefixBytesForChars(std::string_view s, std::size_t maxChars);

// Number of characters in s.
std::size_t charCount(std::string_view s);

// s cut to at most maxChars characters (255 by default).
std::string cutToChars(std::string_view s, std::size_t maxChars = kShortTextMax);
inline std::string shortText(std::string_view s) {
    return cutToChars(s);
}

// The text without the tab characters at its start; blanks, later tabs and line breaks stay.
std::string stripLeadingTabs(std::string_view s);

// The text without the blanks and tabs at its start. An item's text never starts with them:
// in a tree file they are its indentation.
std::string stripLeadingBlanks(std::string_view s);

// Left-to-right replacement of every occurrence of search in s. After a partial match
// fails, its characters are copied and matching restarts with the next character, so the
// character that broke the match never starts a new one. Every append cuts the result to
// 255 characters; an empty search leaves s unchanged.
std::string replaceText(std::string_view s, std::string_view search, std::string_view replacement);

// ASCII upper case (a to z only); other bytes stay as they are.
std::string upperCaseAscii(std::string_view s);

// True when s is valid UTF-8 throughout.
bool isValidUtf8(std::string_view s);

// Whether no byte of s is above 127, looked at eight bytes at a time.
inline bool isAscii(std::string_view s) {
    std::uint64_t high = 0;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        high |= w;
    }
    for (; i < s.size(); ++i) high |= static_cast<unsigned char>(s[i]);
    return (high & 0x8080808080808080u) == 0;
}

// Appends code point c encoded as UTF-8.
void appendUtf8(std::string& out, char32_t c);
