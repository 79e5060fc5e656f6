// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing outlines as OPML 2.0, Markdown and indented text. Writers take (level, text) items
// in document order and turn line ends inside a text into blanks.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Writers: Add each item in document order, then Finish; the output goes to the function
// given, in pieces of up to about a megabyte.
class OutlineTextWriter {
public:
    using Output = std::function<void(std::string_view bytes)>;
    explicit OutlineTextWriter(Output out) : out_(std::move(out)) {}
    virtual ~OutlineTextWriter() = default;
    void add(int level, std::string_view text);
    virtual void finish();

    // What the format could not keep.
    struct Losses {
        std::int64_t emptyItems = 0;      // items without text (text files have no mark for one)
        std::int64_t trailingBlanks = 0;  // texts whose blanks at the end were dropped
    };
    const Losses& lost() const { return lost_; }

protected:
    virtual void write(int level, std::string_view text) = 0;
    void flush();
    std::string buf_;
    Losses lost_;

private:
    Output out_;
    int lastLevel_ = 0;
};

// OPML 2.0 in UTF-8. A text that is not valid UTF-8 is taken as Windows-1252 (as the program
// shows it) and written as the same characters in UTF-8. Control characters, which XML cannot
// hold, are written as blanks; a TAB is kept as a character reference.
class OpmlWriter : public OutlineTextWriter {
public:
    OpmlWriter(Output out, std::string_view title);
    // The title is asked for when the head is written, before the first item.
    OpmlWriter(Output out, std::function<std::string()> title);
    void finish() override;

protected:
    void write(int level, std::string_view text) override;

private:
    void writeHead();
    void closeTo(int level);
    std::function<std::string()> title_;
    bool headWritten_ = false;
    int open_ = 0;              // elements open, the pending one included
    bool pendingOpen_ = false;  // the last element written may still get children
};

// Markdown: `- ` items indented by two spaces per level, written so that a CommonMark reader
// sees exactly the outline: characters that would open syntax are backslash-escaped, an empty
// item is a lone `-` after a blank line. Blanks at the end of a text are dropped and counted.
class MarkdownWriter : public OutlineTextWriter {
public:
    using OutlineTextWriter::OutlineTextWriter;

protected:
    void write(int level, std::string_view text) override;

private:
    bool afterText_ = false;  // the line before is an item with text
};

// Indented text: a TAB per level below the first, LF line ends. An empty item is left out
// (its subtree moves up a level in its place) and blanks at the end of a text are dropped;
// both are counted.
class IndentedTextWriter : public OutlineTextWriter {
public:
    using OutlineTextWriter::OutlineTextWriter;

protected:
    void write(int level, std::string_view text) override;

private:
    bool first_ = true;
    std::vector<int> emptyLevels_;  // levels of the empty items whose subtree is being written
};

// The text as XML-safe UTF-8 (see OpmlWriter), unescaped.
std::string textForXml(std::string_view text);
