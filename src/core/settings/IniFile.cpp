// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/IniFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/files/AtomicFile.h"
#include "core/text/Errors.h"
#include "core/text/ShortText.h"

namespace {

// Applied to every value read, defaults included; writing does not cut, so a longer value is
// stored whole but reads back shortened.
constexpr std::size_t kValueMaxBytes = 255;

// A CR counts as a blank, so one left inside a line's text, such as the first CR of a CR CR LF
// ending, is trimmed off.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only ASCII letters are folded; any other byte must match exactly.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// The line's text as the parser sees it: a UTF-8 byte order mark at the start of the file
// is not part of the first line.
std::string_view content(const std::string& text, std::size_t index) {
    // Only findSection passes index 0; findKey and sectionEnd start after a header, so they read
    // the text directly.
    std::string_view t = text;
    if (index == 0 && t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);
    return t;
}

// The name is what lies before the first ']', or the rest of the line when there is none, trimmed:
// "[ Colors ] x" gives "Colors".
bool sectionName(std::string_view text, std::string_view& name) {
    text = trim(text);
    if (text.empty() || text.front() != '[') return false;
    text.remove_prefix(1);
    name = trim(text.substr(0, text.find(']')));
    return true;
}

// Headers and lines without '=' give no key and are skipped; the split is at the first '=', so "a
// = b=c" gives key "a" and value "b=c".
bool keyAndValue(std::string_view text, std::string_view& key, std::string_view& value) {
    text = trim(text);
    if (text.empty() || text.front() == '[') return false;
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return false;
    key = trim(text.substr(0, eq));
    value = trim(text.substr(eq + 1));
    return true;
}

bool isQuote(char c) {
    return c == '"' || c == '\'';
}

bool isQuoted(std::string_view v) {
    return v.size() >= 2 && isQuote(v.front()) && v.back() == v.front();
}

// At most max bytes, cut before a UTF-8 sequence that would not fit whole.
std::string cutToBytes(std::string_view s, std::size_t max) {
    if (s.size() <= max) return std::string(s);
    // Steps one character at a time, as prefixBytesForChars measures it, and stops before the
    // first that would pass max: 254 ASCII bytes followed by a two-byte character give 254 bytes.
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t len = prefixBytesForChars(s.substr(pos), 1);
        if (pos + len > max) break;
        pos += len;
    }
    return std::string(s.substr(0, pos));
}

std::string encodeValue(std::string_view value) {
    if (value.find_first_of("\r\n") != std::string_view::npos) return {};
    // readString takes off exactly one outer pair, so a value that is itself quoted gets a second
    // pair and reads back with its own quotes.
    const bool quote =
        !value.empty() && (isBlank(value.front()) || isBlank(value.back()) || isQuoted(value));
    if (!quote) return std::string(value);
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted.append(1, '"').append(value).append(1, '"');
    return quoted;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

IniFile::IniFile(std::string fileName) : fileName_(std::move(fileName)) {
    // Only a regular file is read: a directory or a pipe of that name counts as no file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName_, ec)) return;
    std::ifstream in(fileName_, std::ios::binary);
    if (!in) return;
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return;
    bool newlineFound = false;
    std::size_t start = 0;
    while (start < data.size()) {
        // Lines split at LF only; a CR just before it joins the line end, a CR elsewhere stays in
        // the text, and a file ending in LF gets no empty last line.
        const std::size_t lf = data.find('\n', start);
        if (lf == std::string::npos) {
            lines_.push_back({data.substr(start), {}});
            break;
        }
        // lf > start keeps an empty line from taking the previous line's LF, or a byte before the
        // data, for its CR.
        const bool crlf = lf > start && data[lf - 1] == '\r';
        const std::size_t textEnd = crlf ? lf - 1 : lf;
        lines_.push_back({data.substr(start, textEnd - start), crlf ? "\r\n" : "\n"});
        if (!newlineFound) {
            newline_ = lines_.back().end;
            newlineFound = true;
        }
        start = lf + 1;
    }
}

std::size_t IniFile::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::string_view name;
        // The first header of that name wins; keys under a later repeat of the same section are
        // never found.
        if (sectionName(content(lines_[i].text, i), name) && sameName(name, section)) return i;
    }
    return lines_.size();
}

std::size_t IniFile::sectionEnd(std::size_t header) const {
    for (std::size_t i = header + 1; i < lines_.size(); ++i) {
        std::string_view name;
        if (sectionName(lines_[i].text, name)) return i;
    }
    return lines_.size();
}

std::size_t IniFile::findKey(std::size_t header, std::string_view key) const {
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        std::string_view k, v;
        if (keyAndValue(lines_[i].text, k, v) && sameName(k, key)) return i;
    }
    return lines_.size();
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    const std::size_t header = findSection(section);
    if (header == lines_.size()) return cutToBytes(defaultValue, kValueMaxBytes);
    const std::size_t line = findKey(header, key);
    if (line == lines_.size()) return cutToBytes(defaultValue, kValueMaxBytes);
    std::string_view k, value;
    keyAndValue(lines_[line].text, k, value);
    // Trimming came first, so blanks inside the quotes are kept.
    if (isQuoted(value)) value = value.substr(1, value.size() - 2);
    return cutToBytes(value, kValueMaxBytes);
}

bool IniFile::parseInteger(std::string_view text, std::int32_t& value) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    text.remove_prefix(i);
    std::size_t hexStart = 0;
    if (!text.empty() && text[0] == '$')
        hexStart = 1;
    else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        hexStart = 2;
    // Hexadecimal takes no sign; any value up to 0xFFFFFFFF is read as 32 unsigned bits, so
    // "$FFFFFFFF" gives -1 and "0x80000000" gives INT32_MIN, while "$" or "0x" alone is no number.
    if (hexStart > 0) {
        text.remove_prefix(hexStart);
        if (text.empty()) return false;
        std::uint64_t v = 0;
        for (const char c : text) {
            const int d = hexDigit(c);
            if (d < 0) return false;
            v = v * 16 + static_cast<std::uint64_t>(d);
            if (v > 0xFFFFFFFFu) return false;
        }
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        return true;
    }
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    std::int64_t v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // The limit is 2^31, not INT32_MAX, so "-2147483648" passes; "2147483648" gets past it and
        // then fails the range check below.
        if (v > std::int64_t{1} << 31) return false;
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

std::int32_t IniFile::readInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
    std::int32_t value = 0;
    // The empty default makes a missing key fail to parse, like a non-number, so both give
    // defaultValue.
    return parseInteger(readString(section, key, {}), value) ? value : defaultValue;
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool defaultValue) const {
    // Passing the default as 1 or 0 lets a missing or unreadable value return it; any other
    // number, negative ones too, is true.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string encoded = encodeValue(value);
    const std::size_t header = findSection(section);
    // The last line gets an end if it lacks one, so the heading does not join it, and a blank line
    // goes before the heading when the last line is not blank.
    if (header == lines_.size()) {
        if (!lines_.empty()) {
            if (lines_.back().end.empty()) lines_.back().end = newline_;
            if (!trim(lines_.back().text).empty()) lines_.push_back({{}, newline_});
        }
        std::string heading;
        heading.append(1, '[').append(section).append(1, ']');
        lines_.push_back({std::move(heading), newline_});
        std::string entry(key);
        entry.append(1, '=').append(encoded);
        lines_.push_back({std::move(entry), newline_});
        return;
    }
    const std::size_t line = findKey(header, key);
    if (line != lines_.size()) {
        std::string& text = lines_[line].text;
        // Everything up to and including the first '=' stays, with the key's own spelling and
        // blanks: "  Name = old" becomes "  Name =new".
        text.erase(text.find('=') + 1);
        text += encoded;
        return;
    }
    // Add the key after the section's last line that is not blank.
    std::size_t pos = sectionEnd(header);
    while (pos > header + 1 && trim(lines_[pos - 1].text).empty()) --pos;
    if (lines_[pos - 1].end.empty()) lines_[pos - 1].end = newline_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(pos),
                  Line{std::string(key) + "=" + encoded, newline_});
}

void IniFile::writeInteger(std::string_view section, std::string_view key, std::int32_t value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

std::string IniFile::contents() const {
    std::string out;
    for (const Line& l : lines_) {
        out += l.text;
        out += l.end;
    }
    return out;
}

void IniFile::updateFile() const {
    // A settings file that is a link is written through the link, not replaced by a file.
    std::string target = fileName_;
    std::error_code ec;
    // When the link cannot be resolved, the write goes to the link's own path.
    if (std::filesystem::is_symlink(fileName_, ec)) {
        const auto resolved = std::filesystem::weakly_canonical(fileName_, ec);
        if (!ec) target = resolved.string();
    }
    try {
        writeFileAtomically(target, contents());
    } catch (const std::exception&) {
        throw IniFileError({PARVELIN_TR_NOOP("Settings", "Unable to write to %1"), {fileName_}});
    }
}
