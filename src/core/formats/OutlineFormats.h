#pragma once
// Outlines in other programs' formats: OPML 2.0, Markdown bullet lists and indented plain
// text. Each reader hands on (level, text) items in document order, as Outline::appendLoaded
// takes them: levels start at 1 and never go more than one deeper than the item before (a
// line indented further is attached as a child of the item before it). Texts follow the
// outline's rules: no blanks or TABs at the start, at most 255 characters. A line or element
// deeper than Outline::kMaxLevel is an error, as is a malformed file; the error names the
// line. Writers take the same items and turn line ends inside a text into blanks.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/text/Exceptions.h"

class Outline;

using ItemSink = std::function<void(int level, std::string_view text)>;

// What a read left out or changed.
struct ImportReport {
    std::int64_t items = 0;
    std::int64_t dropped = 0;   // OPML notes, other attributes and foreign elements
    std::int64_t cutTexts = 0;  // texts cut to 255 characters
};

// A file that cannot be read as its format; the message names the line.
class EFormatError : public Exception {
    using Exception::Exception;
};

// OPML 2.0: the `text` attribute of every `outline` element under `body`, nested elements
// one level deeper. Anything else (notes, other attributes, other elements) is dropped and
// counted. data is used as scratch space and left undefined. Plain files are read by
// readPlainOpml, all others by the XML library.
ImportReport readOpml(std::string& data, const ItemSink& add);
// The same on bytes that stay untouched, always by the XML library (a copy is parsed).
ImportReport readOpmlText(std::string_view data, const ItemSink& add);
// The fast reader alone: reads OPML made of elements, attributes, entity and character
// references and text outside the body, with the same result as the library, in one pass and
// without a document tree. Anything beyond that, and anything not well-formed, makes it return
// false without handing on an item (the library then reads the file or names its error).
bool readPlainOpml(std::string_view data, const ItemSink& add, ImportReport& report);

// Markdown: bullet lists (`-`, `*`, `+`, `1.` or `1)`) nested by indentation; a heading is a
// level above the lines that follow it up to the next heading of its rank or higher. Other
// lines are items of their own, one level below the current heading (an indented one inside a
// list is placed by its indentation like a bullet). Blank lines, code fences and unspaced
// breaks (`---`) hold no item; trailing blanks are dropped.
ImportReport readMarkdown(std::string_view data, const ItemSink& add);

// Indented text: a level per leading TAB or, in a file indented with spaces, per unit of
// spaces (the smallest indentation found). Blank lines are skipped.
ImportReport readIndentedText(std::string_view data, const ItemSink& add);

// Several pasted lines: Markdown when any line starts with a bullet or a heading mark, else
// indented text. The least indented line stands at level 1.
ImportReport readPastedLines(std::string_view data, const ItemSink& add);

// Writers: Add each item in document order, then Finish; the output goes to the function
// given, in pieces of up to about a megabyte.
class OutlineTextWriter {
public:
    using Output = std::function<void(std::string_view bytes)>;
    explicit OutlineTextWriter(Output out) : out_(std::move(out)) {}
    virtual ~OutlineTextWriter() = default;
    void add(int level, std::string_view text);
    virtual void finish();

protected:
    virtual void write(int level, std::string_view text) = 0;
    void flush();
    std::string buf_;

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
    void finish() override;

protected:
    void write(int level, std::string_view text) override;

private:
    void closeTo(int level);
    int open_ = 0;              // elements open, the pending one included
    bool pendingOpen_ = false;  // the last element written may still get children
};

// Markdown: `- ` items indented by two spaces per level.
class MarkdownWriter : public OutlineTextWriter {
public:
    using OutlineTextWriter::OutlineTextWriter;

protected:
    void write(int level, std::string_view text) override;
};

// Indented text: a TAB per level below the first, LF line ends.
class IndentedTextWriter : public OutlineTextWriter {
public:
    using OutlineTextWriter::OutlineTextWriter;

protected:
    void write(int level, std::string_view text) override;

private:
    bool first_ = true;
};

// The text as XML-safe UTF-8 (see OpmlWriter), unescaped.
std::string textForXml(std::string_view text);

// Reads into a scratch outline and, only when the whole read succeeds, exchanges it with
// outline's items (follow with endLoad as after a load). reader is one of the Read functions.
ImportReport importInto(Outline& outline,
                        const std::function<ImportReport(const ItemSink&)>& reader);
