// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/MarkdownReader.h"

#include <md4c.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "core/formats/HtmlEntities.h"
#include "core/formats/LineScan.h"
#include "core/outline/Outline.h"

namespace {

// Lines that may be link reference definitions: `[` after nothing but blanks, `>` and list
// markers, and `]:` later on. md4c takes a definition without a word; such a line whose bytes
// never reach a callback was one, and is counted.
class DefinitionLines {
public:
    // scan: the data may hold a definition (it holds "]:"); without, every line is left alone.
    DefinitionLines(std::string_view data, bool scan) : data_(data) {
        if (!scan) return;
        forEachLine(data, [this](std::string_view line, std::int64_t) {
            std::size_t i = 0;
            while (i < line.size()) {
                const char c = line[i];
                if (c == ' ' || c == '\t' || c == '>') {
                    ++i;
                } else if (const std::size_t bullet = bulletLength(line.substr(i))) {
                    i += bullet;
                } else {
                    break;
                }
            }
            if (i < line.size() && line[i] == '[' && line.find("]:", i) != std::string_view::npos)
                lines_.push_back(
                    {static_cast<std::size_t>(line.data() - data_.data()),
                     static_cast<std::size_t>(line.data() - data_.data()) + line.size(), false});
        });
    }

    // Bytes at p were handed on as text.
    void seen(const char* p) {
        if (lines_.empty() || p < data_.data() || p >= data_.data() + data_.size()) return;
        const auto at = static_cast<std::size_t>(p - data_.data());
        auto it = std::upper_bound(lines_.begin(), lines_.end(), at,
                                   [](std::size_t v, const Line& l) { return v < l.begin; });
        if (it == lines_.begin()) return;
        --it;
        if (at < it->end) it->seen = true;
    }

    std::int64_t unseen() const {
        return std::count_if(lines_.begin(), lines_.end(), [](const Line& l) { return !l.seen; });
    }

private:
    struct Line {
        std::size_t begin, end;
        bool seen;
    };
    std::string_view data_;
    std::vector<Line> lines_;
};

// True when c stands first on its line after nothing but blanks.
bool startsLine(std::string_view data, const char* c) {
    while (c > data.data() && c[-1] == ' ') --c;
    return c == data.data() || c[-1] == '\n';
}

// Whether anything in data stops it from being read in pieces (see piecesAllowed): "]:" (a
// link definition needs its label's end and the colon), a TAB or a CR anywhere, or a '`', '~'
// or '<' first on a line. One pass, sixteen bytes at a time.
bool holdsWholeOnly(std::string_view data) {
    using Bytes = unsigned char __attribute__((vector_size(16)));
    auto hit = [&](std::size_t i) {
        const char c = data[i];
        if (c == '\t' || c == '\r') return true;
        if (c == ']') return i + 1 < data.size() && data[i + 1] == ':';
        if (c == '`' || c == '~' || c == '<') return startsLine(data, data.data() + i);
        return false;
    };
    std::size_t i = 0;
    for (; i + 16 <= data.size(); i += 16) {
        Bytes v;
        std::memcpy(&v, data.data() + i, 16);
        const Bytes m =
            (v == '\t') | (v == '\r') | (v == ']') | (v == '`') | (v == '~') | (v == '<');
#ifdef __SSE2__
        if (_mm_movemask_epi8(reinterpret_cast<__m128i>(m)) == 0) continue;
#else
        std::uint64_t halves[2];
        std::memcpy(halves, &m, 16);
        if ((halves[0] | halves[1]) == 0) continue;
#endif
        for (std::size_t k = 0; k < 16; ++k)
            if (hit(i + k)) return true;
    }
    for (; i < data.size(); ++i)
        if (hit(i)) return true;
    return false;
}

// md4c keeps every block of a document (the offsets of its lines) until the document's end,
// since a link definition at the end may serve a link at the start: a whole file costs about
// as much again as the file. A large document is read in pieces instead where nothing passes
// from one piece to the next. That holds when it has no link definitions and no line opens a
// fenced code block or an HTML block (both may hold blank lines and lines at the left edge),
// and each piece starts at a list item at the left edge whose text begins with a letter, a
// digit or a non-ASCII character: such an item closes everything open (it continues no list
// item or block quote and interrupts a paragraph), and a list cut in two reads as two lists
// with the same items. md4c reads some documents differently depending on what stands before
// (TABs in indentation, CR line ends, an empty list item before a blank line), so documents
// with a TAB or a CR are read whole, the line before a cut must be such an item too (at any
// depth), and a piece is handed on with the line feed before it, as it stands in the
// document. An outline's own Markdown (every line a text item) is cut wherever a top-level
// item starts.
bool piecesAllowed(std::string_view data) {
    return !holdsWholeOnly(data);
}

// A bullet list item whose text begins with a letter, a digit or a non-ASCII character.
bool startsTextItem(std::string_view line) {
    if (line.size() < 3 || (line[0] != '-' && line[0] != '+' && line[0] != '*') || line[1] != ' ')
        return false;
    const auto c = static_cast<unsigned char>(line[2]);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
}

// The first offset at or after from (> 0) where a piece may start, or data.size().
std::size_t nextPieceStart(std::string_view data, std::size_t from) {
    const char* const begin = data.data();
    const char* const end = begin + data.size();
    const char* p = begin + from - 1;  // the line feed ending the line before, or later
    while (const char* lf =
               static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) {
        const char* line = lf + 1;
        const char* lineEnd =
            static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
        if (!lineEnd) lineEnd = end;
        if (startsTextItem({line, static_cast<std::size_t>(lineEnd - line)})) {
            // The line before: a text item too, at any depth.
            const char* before = lf;
            while (before > begin && before[-1] != '\n') --before;
            while (*before == ' ') ++before;
            if (startsTextItem({before, static_cast<std::size_t>(lf - before)}))
                return static_cast<std::size_t>(line - begin);
        }
        p = lineEnd;
        if (p == end) break;
    }
    return data.size();
}

// Turns md4c's blocks, spans and texts into items.
class MarkdownItems {
public:
    MarkdownItems(std::string_view data, const ItemSink& add, ImportReport& report, bool pieces)
        : data_(data), placer_(add, report), definitions_(data, !pieces) {}

    // pieceBytes: read in pieces of at least that many bytes where that reads the same
    // (0: the whole document at once).
    void read(ImportReport& report, std::size_t pieceBytes) {
        if (pieceBytes == 0) {
            parse(data_);
        } else {
            for (std::size_t at = 0; at < data_.size();) {
                const std::size_t next = data_.size() - at > pieceBytes
                                             ? nextPieceStart(data_, at + pieceBytes)
                                             : data_.size();
                // A later piece starts with the line feed before it: md4c reads a document's
                // first line differently in some cases (a list item whose next paragraph
                // follows a line of blanks), and a blank line before the piece changes nothing.
                const std::size_t from = at > 0 ? at - 1 : 0;
                parse(data_.substr(from, next - from));
                at = next;
            }
        }
        report.linkDefinitions += definitions_.unseen();
    }

private:
    void parse(std::string_view text) {
        const MD_PARSER parser = {
            0,      MD_DIALECT_COMMONMARK, &enter, &leave, &enterSpan, &leaveSpan, &onText, nullptr,
            nullptr};
        const int status = md_parse(text.data(), static_cast<MD_SIZE>(text.size()), &parser, this);
        if (error_) std::rethrow_exception(error_);
        if (status != 0)
            throw FormatError(PARVELIN_TR_NOOP("Formats", "The Markdown text could not be read"));
    }

    enum class Collect { None, Paragraph, Implicit, Heading, Verbatim };
    struct ListItem {
        int level;
        bool emitted;
    };

    // The level of what stands inside the innermost list item (or under the last heading).
    int contentLevel() const {
        return items_.empty() ? static_cast<int>(headings_.size()) + 1 : items_.back().level + 1;
    }
    bool insideListItem() const { return !items_.empty(); }

    void emit(int level, std::string_view text) {
        // The line is worked out only for the error.
        const std::int64_t line = level > Outline::kMaxLevel
                                      ? lineAt(data_, lastSeen_ ? lastSeen_ - data_.data() : 0)
                                      : 0;
        placer_.place(level, text, line);
    }

    // The innermost list item gets its place before anything inside it: empty when no text of
    // its own came first.
    void emitPendingItem() {
        if (insideListItem() && !items_.back().emitted) {
            items_.back().emitted = true;
            emit(items_.back().level, {});
        }
    }

    // The level a paragraph's text goes to: the innermost list item's own when it has none yet.
    int textLevel() {
        if (insideListItem() && !items_.back().emitted) {
            items_.back().emitted = true;
            return items_.back().level;
        }
        return contentLevel();
    }

    void finishText() {
        switch (collect_) {
            case Collect::None:
                return;
            case Collect::Paragraph:
            case Collect::Implicit:
                emit(textLevel(), text_);
                break;
            case Collect::Heading:
                emit(static_cast<int>(headings_.size()) + 1, text_);
                headings_.push_back(headingRank_);
                break;
            case Collect::Verbatim: {
                emitPendingItem();
                const int level = contentLevel();
                forEachLine(text_, [&](std::string_view line, std::int64_t) {
                    if (!isBlankLine(line)) emit(level, line);
                });
                break;
            }
        }
        collect_ = Collect::None;
        text_.clear();
    }

    // Text or a span straight inside a list item: a tight list's paragraph.
    void startImplicitText() {
        if (collect_ == Collect::None && !blocks_.empty() && blocks_.back() == MD_BLOCK_LI)
            collect_ = Collect::Implicit;
    }

    void enterBlock(MD_BLOCKTYPE type, const void* detail) {
        if (collect_ == Collect::Implicit) finishText();
        switch (type) {
            case MD_BLOCK_LI:
                items_.push_back({contentLevel(), false});
                break;
            case MD_BLOCK_UL:
            case MD_BLOCK_OL:
                emitPendingItem();
                break;
            case MD_BLOCK_H:
                if (insideListItem()) {
                    collect_ = Collect::Paragraph;
                } else {
                    headingRank_ =
                        static_cast<int>(static_cast<const MD_BLOCK_H_DETAIL*>(detail)->level);
                    while (!headings_.empty() && headings_.back() >= headingRank_)
                        headings_.pop_back();
                    collect_ = Collect::Heading;
                }
                break;
            case MD_BLOCK_P:
                collect_ = Collect::Paragraph;
                break;
            case MD_BLOCK_CODE:
            case MD_BLOCK_HTML:
                collect_ = Collect::Verbatim;
                break;
            default:
                break;  // the document, block quotes and breaks hold no item of their own
        }
        blocks_.push_back(type);
    }

    void leaveBlock(MD_BLOCKTYPE type) {
        blocks_.pop_back();
        switch (type) {
            case MD_BLOCK_LI:
                finishText();
                emitPendingItem();
                items_.pop_back();
                break;
            case MD_BLOCK_H:
            case MD_BLOCK_P:
            case MD_BLOCK_CODE:
            case MD_BLOCK_HTML:
                finishText();
                break;
            default:
                break;
        }
    }

    void enterSpanOf(MD_SPANTYPE type) {
        startImplicitText();
        switch (type) {
            case MD_SPAN_EM:
                text_ += '*';
                break;
            case MD_SPAN_STRONG:
                text_ += "**";
                break;
            case MD_SPAN_A:
                text_ += '[';
                break;
            case MD_SPAN_IMG:
                text_ += "![";
                break;
            case MD_SPAN_CODE:
                codeStart_ = text_.size();
                break;
            default:
                break;
        }
    }

    void appendAttribute(const MD_ATTRIBUTE& a) {
        if (!a.substr_offsets) {
            text_.append(a.text, a.size);
            return;
        }
        for (std::size_t i = 0; a.substr_offsets[i] < a.size; ++i) {
            const std::string_view part(a.text + a.substr_offsets[i],
                                        a.substr_offsets[i + 1] - a.substr_offsets[i]);
            if (a.substr_types[i] == MD_TEXT_ENTITY) {
                appendCharacterReference(text_, part);
            } else if (a.substr_types[i] == MD_TEXT_NULLCHAR) {
                text_ += "\xEF\xBF\xBD";
            } else {
                text_ += part;
            }
        }
    }

    void leaveSpanOf(MD_SPANTYPE type, const void* detail) {
        switch (type) {
            case MD_SPAN_EM:
                text_ += '*';
                break;
            case MD_SPAN_STRONG:
                text_ += "**";
                break;
            case MD_SPAN_A:
            case MD_SPAN_IMG: {
                const MD_ATTRIBUTE& href =
                    type == MD_SPAN_A ? static_cast<const MD_SPAN_A_DETAIL*>(detail)->href
                                      : static_cast<const MD_SPAN_IMG_DETAIL*>(detail)->src;
                text_ += "](";
                appendAttribute(href);
                text_ += ')';
                break;
            }
            case MD_SPAN_CODE: {
                // Backticks one more than the longest run inside, a blank between them and
                // a backtick at either end of the code.
                const std::string code = text_.substr(codeStart_);
                std::size_t longest = 0, run = 0;
                for (const char c : code) {
                    run = c == '`' ? run + 1 : 0;
                    longest = std::max(longest, run);
                }
                const std::string fence(longest + 1, '`');
                const bool pad = !code.empty() && (code.front() == '`' || code.back() == '`');
                text_.resize(codeStart_);
                text_ += fence;
                if (pad) text_ += ' ';
                text_ += code;
                if (pad) text_ += ' ';
                text_ += fence;
                break;
            }
            default:
                break;
        }
    }

    void textOf(MD_TEXTTYPE type, const char* p, std::size_t size) {
        startImplicitText();
        definitions_.seen(p);
        if (p >= data_.data() && p < data_.data() + data_.size()) lastSeen_ = p;
        switch (type) {
            case MD_TEXT_NULLCHAR:
                text_ += "\xEF\xBF\xBD";
                break;
            case MD_TEXT_BR:
            case MD_TEXT_SOFTBR:
                if (collect_ == Collect::Verbatim) {
                    text_ += '\n';
                } else {
                    text_ += ' ';
                }
                break;
            case MD_TEXT_ENTITY:
                appendCharacterReference(text_, {p, size});
                break;
            default:
                text_.append(p, size);
                break;
        }
    }

    // md4c is C: an exception must not pass through it. The first one is kept, the parse
    // stopped, and the exception raised again once md_parse has returned.
    template <class Fn>
    static int guarded(void* self, Fn&& fn) {
        auto* items = static_cast<MarkdownItems*>(self);
        try {
            fn(*items);
            return 0;
        } catch (...) {
            items->error_ = std::current_exception();
            return 1;
        }
    }
    static int enter(MD_BLOCKTYPE type, void* detail, void* self) {
        return guarded(self, [&](MarkdownItems& m) { m.enterBlock(type, detail); });
    }
    static int leave(MD_BLOCKTYPE type, void*, void* self) {
        return guarded(self, [&](MarkdownItems& m) { m.leaveBlock(type); });
    }
    static int enterSpan(MD_SPANTYPE type, void*, void* self) {
        return guarded(self, [&](MarkdownItems& m) { m.enterSpanOf(type); });
    }
    static int leaveSpan(MD_SPANTYPE type, void* detail, void* self) {
        return guarded(self, [&](MarkdownItems& m) { m.leaveSpanOf(type, detail); });
    }
    static int onText(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* self) {
        return guarded(self, [&](MarkdownItems& m) { m.textOf(type, text, size); });
    }

    std::string_view data_;
    Placer placer_;
    DefinitionLines definitions_;
    std::vector<MD_BLOCKTYPE> blocks_;
    std::vector<ListItem> items_;
    std::vector<int> headings_;  // ranks of the open headings
    int headingRank_ = 0;
    Collect collect_ = Collect::None;
    std::string text_;
    std::size_t codeStart_ = 0;
    const char* lastSeen_ = nullptr;
    std::exception_ptr error_;
};

}  // namespace

ImportReport readMarkdown(std::string_view data, const ItemSink& add) {
    return readMarkdownPieces(data, add, kMarkdownPieceBytes);
}

ImportReport readMarkdownPieces(std::string_view data, const ItemSink& add,
                                std::size_t pieceBytes) {
    if (data.starts_with("\xEF\xBB\xBF")) data.remove_prefix(3);
    if (data.size() > std::numeric_limits<MD_SIZE>::max())
        throw FormatError(PARVELIN_TR_NOOP("Formats", "The Markdown file is too large"));
    ImportReport report;
    const bool pieces = pieceBytes > 0 && data.size() > pieceBytes && piecesAllowed(data);
    MarkdownItems items(data, add, report, pieces);
    items.read(report, pieces ? pieceBytes : 0);
    return report;
}
