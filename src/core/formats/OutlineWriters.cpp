// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/OutlineWriters.h"

#include <algorithm>

#include "core/outline/Outline.h"
#include "core/text/ShortText.h"

namespace {

constexpr std::size_t kFlushAt = 1 << 20;

bool isLineBreakByte(char c) {
    return c == '\r' || c == '\n' || c == '\0' || c == '\x1a';
}

// Appends the text as one line: line ends, NUL and Ctrl-Z as blanks, no blanks at the start.
void appendOneLine(std::string& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || isLineBreakByte(text[i]))) ++i;
    const std::size_t from = out.size();
    out.append(text.substr(i));
    for (std::size_t j = from; j < out.size(); ++j)
        if (isLineBreakByte(out[j])) out[j] = ' ';
}

// Windows-1252 bytes 0x80 to 0x9F; the five unassigned ones stand for themselves.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void appendXmlEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\t':
                out += "&#9;";
                break;
            default:
                out += c;
        }
    }
}

}  // namespace

std::string textForXml(std::string_view text) {
    std::string utf8;
    if (isValidUtf8(text)) {
        utf8.assign(text);
    } else {
        for (const char ch : text) {
            const auto b = static_cast<unsigned char>(ch);
            appendUtf8(utf8, (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char32_t{b});
        }
    }
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x20 && b != '\t') {
            out += ' ';  // XML 1.0 cannot hold other control characters
        } else if (b == 0xEF && i + 2 < utf8.size() && utf8[i + 1] == '\xBF' &&
                   (utf8[i + 2] == '\xBE' || utf8[i + 2] == '\xBF')) {
            out += "\xEF\xBF\xBD";  // U+FFFE and U+FFFF are not characters
            i += 2;
        } else {
            out += utf8[i];
        }
    }
    const std::size_t start = out.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : out.substr(start);
}

void OutlineTextWriter::add(int level, std::string_view text) {
    level = std::clamp(level, 1, std::min(lastLevel_ + 1, Outline::kMaxLevel));
    lastLevel_ = level;
    write(level, text);
    if (buf_.size() >= kFlushAt) flush();
}

void OutlineTextWriter::flush() {
    if (!buf_.empty()) out_(buf_);
    buf_.clear();
}

void OutlineTextWriter::finish() {
    flush();
}

OpmlWriter::OpmlWriter(Output out, std::string_view title)
    : OpmlWriter(std::move(out), [t = std::string(title)] { return t; }) {}

OpmlWriter::OpmlWriter(Output out, std::function<std::string()> title)
    : OutlineTextWriter(std::move(out)), title_(std::move(title)) {}

void OpmlWriter::writeHead() {
    if (headWritten_) return;
    headWritten_ = true;
    buf_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<opml version=\"2.0\">\n<head>\n<title>";
    appendXmlEscaped(buf_, textForXml(title_()));
    buf_ += "</title>\n</head>\n<body>\n";
}

void OpmlWriter::closeTo(int level) {
    while (open_ >= level) {
        if (pendingOpen_) {
            buf_ += "/>\n";
            pendingOpen_ = false;
        } else {
            buf_.append(static_cast<std::size_t>(open_) * 2, ' ');
            buf_ += "</outline>\n";
        }
        --open_;
    }
}

void OpmlWriter::write(int level, std::string_view text) {
    writeHead();
    closeTo(level);
    if (pendingOpen_) buf_ += ">\n";  // the element before is this one's parent
    buf_.append(static_cast<std::size_t>(level) * 2, ' ');
    buf_ += "<outline text=\"";
    const std::size_t mark = buf_.size();
    // Plain ASCII text (the common case) is escaped in runs; anything else goes through
    // textForXml first.
    std::size_t run = 0;
    bool plain = text.empty() || (text[0] != ' ' && text[0] != '\t');
    for (std::size_t i = 0; plain && i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x80 || (b < 0x20 && b != '\t')) {
            plain = false;
        } else if (b == '&' || b == '<' || b == '>' || b == '"' || b == '\t') {
            buf_.append(text.substr(run, i - run));
            appendXmlEscaped(buf_, text.substr(i, 1));
            run = i + 1;
        }
    }
    if (plain) {
        buf_.append(text.substr(run));
    } else {
        buf_.resize(mark);  // drop what the plain pass wrote
        appendXmlEscaped(buf_, textForXml(text));
    }
    buf_ += '"';
    pendingOpen_ = true;
    open_ = level;
}

void OpmlWriter::finish() {
    writeHead();
    closeTo(1);
    buf_ += "</body>\n</opml>\n";
    OutlineTextWriter::finish();
}

namespace {

// Markdown syntax a character can open anywhere in a text: escapes, references, HTML and
// autolinks, links, emphasis and code spans.
bool opensMarkdownAnywhere(char c) {
    return c == '\\' || c == '&' || c == '<' || c == '[' || c == ']' || c == '*' || c == '_' ||
           c == '`';
}

// Appends a one-line text so that a CommonMark reader sees exactly these characters as the
// list item's text: what would open syntax is backslash-escaped (at the start of the text also
// headings, quotes, bullets, ordered-list numbers, fences and breaks).
void appendMarkdownText(std::string& out, std::string_view line) {
    std::size_t i = 0;
    if (!line.empty() && std::string_view("#>+-=~").find(line[0]) != std::string_view::npos) {
        out += '\\';
    } else {
        while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
        if (i > 0 && i < line.size() && (line[i] == '.' || line[i] == ')')) {
            out.append(line.substr(0, i));
            out += '\\';
        } else {
            i = 0;
        }
    }
    for (; i < line.size(); ++i) {
        if (opensMarkdownAnywhere(line[i])) out += '\\';
        out += line[i];
    }
}

}  // namespace

void MarkdownWriter::write(int level, std::string_view text) {
    std::string line;
    appendOneLine(line, text);
    // Blanks at the end of a line are no part of a CommonMark text.
    const std::size_t end = line.find_last_not_of(" \t");
    if (end + 1 < line.size()) {
        ++lost_.trailingBlanks;
        line.resize(end == std::string::npos ? 0 : end + 1);
    }
    const auto indent = static_cast<std::size_t>(level - 1) * 2;
    if (line.empty()) {
        // An empty item right after a text would turn that text into a heading; after a blank
        // line it stays an item. After another empty item it needs none: a blank line there
        // would end the list that holds them both.
        if (afterText_) buf_ += '\n';
        buf_.append(indent, ' ');
        buf_ += "-\n";
    } else {
        buf_.append(indent, ' ');
        buf_ += "- ";
        appendMarkdownText(buf_, line);
        buf_ += '\n';
    }
    afterText_ = !line.empty();
}

void IndentedTextWriter::write(int level, std::string_view text) {
    // Text has no mark for an empty item: it is left out and its subtree moves up a level in
    // its place, rather than under the item before it.
    while (!emptyLevels_.empty() && emptyLevels_.back() >= level) emptyLevels_.pop_back();
    std::string line;
    appendOneLine(line, text);
    const std::size_t end = line.find_last_not_of(" \t");
    if (end + 1 < line.size()) {
        ++lost_.trailingBlanks;  // the reader trims them
        line.resize(end == std::string::npos ? 0 : end + 1);
    }
    if (line.empty()) {
        ++lost_.emptyItems;
        emptyLevels_.push_back(level);
        return;
    }
    level -= static_cast<int>(emptyLevels_.size());
    // A byte order mark at the very start of the file is skipped on reading: a first text
    // that starts with one gets a mark of the file's own in front.
    if (first_ && level == 1 && line.starts_with("\xEF\xBB\xBF")) buf_ += "\xEF\xBB\xBF";
    first_ = false;
    buf_.append(static_cast<std::size_t>(level - 1), '\t');
    buf_ += line;
    buf_ += '\n';
}
