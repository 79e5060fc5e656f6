#include "core/formats/OutlineFormats.h"

#include <pugixml.hpp>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "core/outline/Outline.h"
#include "core/text/ShortText.h"

namespace {

std::string LinePrefix(std::int64_t line) {
    return "Line " + std::to_string(line) + ": ";
}

// Places items by their wanted depth: never more than one below the item before, never deeper
// than the outline allows. Texts lose their leading blanks and are cut to 255 characters.
class Placer {
public:
    Placer(const ItemSink& add, ImportReport& report) : add_(add), report_(report) {}

    void Place(int depth, std::string_view text, std::int64_t line) {
        const int level = std::min(std::max(depth, 1), last_ + 1);
        if (level > Outline::kMaxLevel)
            throw EFormatError(LinePrefix(line) + "the outline is deeper than " +
                               std::to_string(Outline::kMaxLevel) + " levels");
        const std::size_t start = text.find_first_not_of(" \t");
        text = start == std::string_view::npos ? std::string_view() : text.substr(start);
        if (text.size() > kShortTextMax) {
            const std::size_t keep = PrefixBytesForChars(text, kShortTextMax);
            if (keep < text.size()) {
                text = text.substr(0, keep);
                ++report_.cutTexts;
            }
        }
        add_(level, text);
        ++report_.items;
        last_ = level;
    }

private:
    const ItemSink& add_;
    ImportReport& report_;
    int last_ = 0;
};

// Calls fn(line, lineNumber) for every line (LF, CR LF or CR ends one); a byte order mark at
// the start is skipped.
template <class Fn>
void ForEachLine(std::string_view data, Fn&& fn) {
    if (data.substr(0, 3) == "\xEF\xBB\xBF") data.remove_prefix(3);
    std::int64_t number = 0;
    const char* p = data.data();
    const char* const end = p + data.size();
    while (p < end) {
        const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        const char* q = lf ? static_cast<const char*>(lf) : end;
        // A CR ends the line too (alone or before the LF).
        if (const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(q - p)))
            q = static_cast<const char*>(cr);
        fn(std::string_view(p, static_cast<std::size_t>(q - p)), ++number);
        if (q < end && *q == '\r') ++q;
        if (q < end && *q == '\n') ++q;
        p = q;
    }
}

bool IsBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Length of a list marker at the start of s (`-`, `*`, `+`, or up to nine digits and `.` or
// `)`), followed by a blank or the end of the line; 0 when there is none.
std::size_t BulletLength(std::string_view s) {
    std::size_t n = 0;
    if (!s.empty() && (s[0] == '-' || s[0] == '*' || s[0] == '+')) {
        n = 1;
    } else {
        while (n < s.size() && n < 9 && s[n] >= '0' && s[n] <= '9') ++n;
        if (n == 0 || n >= s.size() || (s[n] != '.' && s[n] != ')')) return 0;
        ++n;
    }
    return (n == s.size() || s[n] == ' ' || s[n] == '\t') ? n : 0;
}

// The rank (1 to 6) of an ATX heading at the start of s, 0 when it is none.
int HeadingRank(std::string_view s) {
    std::size_t n = 0;
    while (n < s.size() && s[n] == '#') ++n;
    if (n == 0 || n > 6) return 0;
    return (n == s.size() || s[n] == ' ' || s[n] == '\t') ? static_cast<int>(n) : 0;
}

// Three or more of the same `-`, `*` or `_` and nothing else (a spaced `- - -` stays an item,
// so that an item whose text is dashes reads back).
bool IsThematicBreak(std::string_view s) {
    return s.size() >= 3 && (s[0] == '-' || s[0] == '*' || s[0] == '_') &&
           s.find_first_not_of(s[0]) == std::string_view::npos;
}

// Columns of leading blanks (a TAB to the next multiple of four) and the bytes they take.
std::pair<int, std::size_t> Indentation(std::string_view line) {
    int col = 0;
    std::size_t i = 0;
    for (; i < line.size() && (line[i] == ' ' || line[i] == '\t'); ++i)
        col = line[i] == '\t' ? (col / 4 + 1) * 4 : col + 1;
    return {col, i};
}

std::string_view TrimRight(std::string_view s) {
    const std::size_t end = s.find_last_not_of(" \t");
    return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

// ---- OPML ----

// Walks the body of a parsed OPML document; lineOf maps a byte offset to its line.
template <class LineOf>
ImportReport WalkOpml(const pugi::xml_document& doc, const ItemSink& add, LineOf&& lineOf) {
    const pugi::xml_node root = doc.document_element();
    if (!root) throw EFormatError(LinePrefix(1) + "no root element");
    if (std::strcmp(root.name(), "opml") != 0)
        throw EFormatError(LinePrefix(lineOf(root.offset_debug())) + "the root element is <" +
                           root.name() + ">, not <opml>");
    const pugi::xml_node body = root.child("body");
    if (!body) throw EFormatError(LinePrefix(lineOf(root.offset_debug())) + "<opml> has no <body>");
    ImportReport report;
    Placer placer(add, report);
    // Depth first without recursion (nesting has no limit in the file) and without a stack:
    // the nodes' own links lead back up.
    int depth = 1;
    for (pugi::xml_node n = body.first_child(); n;) {
        const bool outline =
            n.type() == pugi::node_element && std::strcmp(n.name(), "outline") == 0;
        if (outline) {
            std::string_view text;
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                if (text.empty() && std::strcmp(a.name(), "text") == 0) {
                    text = a.value();
                } else {
                    ++report.dropped;
                }
            }
            if (depth > Outline::kMaxLevel)
                throw EFormatError(LinePrefix(lineOf(n.offset_debug())) +
                                   "the outline is deeper than " +
                                   std::to_string(Outline::kMaxLevel) + " levels");
            // Attribute values hold line breaks only from character references; an item
            // holds one line.
            if (text.find_first_of("\r\n") != std::string_view::npos) {
                std::string oneLine(text);
                std::replace(oneLine.begin(), oneLine.end(), '\r', ' ');
                std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
                placer.Place(depth, oneLine, 0);
            } else {
                placer.Place(depth, text, 0);
            }
            if (n.first_child()) {
                n = n.first_child();
                ++depth;
                continue;
            }
        } else {
            ++report.dropped;  // text, a note element or anything else the outline cannot hold
        }
        while (n != body && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        n = n == body ? pugi::xml_node() : n.next_sibling();
    }
    return report;
}

std::int64_t LineAt(std::string_view data, std::ptrdiff_t offset) {
    if (offset < 0) return 1;
    const auto end =
        data.begin() + std::min<std::size_t>(static_cast<std::size_t>(offset), data.size());
    return 1 + std::count(data.begin(), end, '\n');
}

// Where a parse failed; a document without an element fails at its end (the parser's own
// offset for it depends on how the buffer was handed over).
std::ptrdiff_t ErrorOffset(const pugi::xml_parse_result& result, std::size_t size) {
    return result.status == pugi::status_no_document_element ? static_cast<std::ptrdiff_t>(size)
                                                             : result.offset;
}

constexpr unsigned kOpmlParse =
    pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_wconv_attribute;

}  // namespace

ImportReport ReadOpml(std::string& data, const ItemSink& add) {
    // Offsets are counted in the original bytes: mark the line feeds before the parse changes
    // the buffer, a bit a byte (an eighth of the file's size, whatever its lines).
    std::vector<std::uint64_t> feeds(data.size() / 64 + 1);
    for (const char *p = data.data(), *end = p + data.size();;) {
        const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (!lf) break;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(lf) - data.data());
        feeds[at / 64] |= std::uint64_t{1} << (at % 64);
        p = static_cast<const char*>(lf) + 1;
    }
    auto lineOf = [&feeds, size = data.size()](std::ptrdiff_t offset) -> std::int64_t {
        const std::size_t end =
            std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)), size);
        std::int64_t line = 1;
        for (std::size_t w = 0; w < end / 64; ++w) line += std::popcount(feeds[w]);
        if (end % 64)
            line += std::popcount(feeds[end / 64] & ((std::uint64_t{1} << (end % 64)) - 1));
        return line;
    };
    pugi::xml_document doc;
    const pugi::xml_parse_result result =
        doc.load_buffer_inplace(data.data(), data.size(), kOpmlParse, pugi::encoding_auto);
    if (!result)
        throw EFormatError(LinePrefix(lineOf(ErrorOffset(result, data.size()))) +
                           result.description());
    return WalkOpml(doc, add, lineOf);
}

ImportReport ReadOpmlText(std::string_view data, const ItemSink& add) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result =
        doc.load_buffer(data.data(), data.size(), kOpmlParse, pugi::encoding_auto);
    auto lineOf = [data](std::ptrdiff_t offset) { return LineAt(data, offset); };
    if (!result)
        throw EFormatError(LinePrefix(lineOf(ErrorOffset(result, data.size()))) +
                           result.description());
    return WalkOpml(doc, add, lineOf);
}

ImportReport ReadMarkdown(std::string_view data, const ItemSink& add) {
    ImportReport report;
    Placer placer(add, report);
    std::vector<int> headings;  // ranks of the open headings
    std::vector<int> lists;     // indentation of the open list levels
    bool inFence = false;
    ForEachLine(data, [&](std::string_view line, std::int64_t number) {
        if (IsBlankLine(line)) return;
        const auto [col, skip] = Indentation(line);
        std::string_view rest = TrimRight(line.substr(skip));
        if (col < 4 && (rest.starts_with("```") || rest.starts_with("~~~"))) {
            inFence = !inFence;  // the fence lines themselves hold no item
            return;
        }
        const int base = static_cast<int>(headings.size());
        if (!inFence && col < 4) {
            if (const int rank = HeadingRank(rest)) {
                while (!headings.empty() && headings.back() >= rank) headings.pop_back();
                std::string_view text = rest.substr(static_cast<std::size_t>(rank));
                // An optional closing run of #.
                const std::size_t hashes = text.find_last_not_of('#');
                if (hashes != std::string_view::npos && hashes + 1 < text.size() &&
                    (text[hashes] == ' ' || text[hashes] == '\t'))
                    text = TrimRight(text.substr(0, hashes));
                else if (hashes == std::string_view::npos)
                    text = {};
                placer.Place(static_cast<int>(headings.size()) + 1, text, number);
                headings.push_back(rank);
                lists.clear();
                return;
            }
            if (IsThematicBreak(rest)) return;
        }
        const std::size_t bullet = inFence ? 0 : BulletLength(rest);
        if (bullet == 0 && (lists.empty() || col == 0)) {
            // A line of its own: an item at the heading's level that ends any list.
            lists.clear();
            placer.Place(base + 1, rest, number);
            return;
        }
        while (!lists.empty() && lists.back() > col) lists.pop_back();
        if (lists.empty() || lists.back() < col) lists.push_back(col);
        placer.Place(base + static_cast<int>(lists.size()), rest.substr(bullet), number);
    });
    return report;
}

ImportReport ReadIndentedText(std::string_view data, const ItemSink& add) {
    // First pass: TABs or spaces, the least indentation and the space unit (the step from
    // the least indentation to the next larger one).
    bool tabs = false;
    std::size_t leastTabs = std::string_view::npos;
    std::size_t leastSpaces = std::string_view::npos, nextSpaces = std::string_view::npos;
    ForEachLine(data, [&](std::string_view line, std::int64_t) {
        if (IsBlankLine(line)) return;
        if (line[0] == '\t') tabs = true;
        leastTabs = std::min(leastTabs, line.find_first_not_of('\t'));
        const std::size_t n = line.find_first_not_of(' ');
        if (n < leastSpaces) {
            nextSpaces = leastSpaces;
            leastSpaces = n;
        } else if (n > leastSpaces && n < nextSpaces) {
            nextSpaces = n;
        }
    });
    const char indent = tabs ? '\t' : ' ';
    const std::size_t least = tabs ? leastTabs : leastSpaces;
    const std::size_t unit = tabs                                   ? 1
                             : nextSpaces == std::string_view::npos ? 0
                                                                    : nextSpaces - leastSpaces;
    ImportReport report;
    Placer placer(add, report);
    ForEachLine(data, [&](std::string_view line, std::int64_t number) {
        if (IsBlankLine(line)) return;
        const std::size_t depth = unit == 0 ? 0 : (line.find_first_not_of(indent) - least) / unit;
        placer.Place(static_cast<int>(std::min<std::size_t>(depth, 1u << 20)) + 1, TrimRight(line),
                     number);
    });
    return report;
}

ImportReport ReadPastedLines(std::string_view data, const ItemSink& add) {
    bool markdown = false;
    ForEachLine(data, [&](std::string_view line, std::int64_t) {
        if (markdown || IsBlankLine(line)) return;
        const std::string_view rest = line.substr(line.find_first_not_of(" \t"));
        const std::size_t bullet = BulletLength(rest);
        // A lone "-" or "1." is a text, not an empty bullet.
        if ((bullet > 0 && bullet < rest.size()) || HeadingRank(rest) > 0) markdown = true;
    });
    return markdown ? ReadMarkdown(data, add) : ReadIndentedText(data, add);
}

// ---- writers ----

namespace {

constexpr std::size_t kFlushAt = 1 << 20;

bool IsLineBreakByte(char c) {
    return c == '\r' || c == '\n' || c == '\0' || c == '\x1a';
}

// Appends the text as one line: line ends, NUL and Ctrl-Z as blanks, no blanks at the start.
void AppendOneLine(std::string& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || IsLineBreakByte(text[i]))) ++i;
    const std::size_t from = out.size();
    out.append(text.substr(i));
    for (std::size_t j = from; j < out.size(); ++j)
        if (IsLineBreakByte(out[j])) out[j] = ' ';
}

// Windows-1252 bytes 0x80 to 0x9F; the five unassigned ones stand for themselves.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendXmlEscaped(std::string& out, std::string_view text) {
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

std::string TextForXml(std::string_view text) {
    std::string utf8;
    if (IsValidUtf8(text)) {
        utf8.assign(text);
    } else {
        for (const char ch : text) {
            const auto b = static_cast<unsigned char>(ch);
            AppendUtf8(utf8, (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char32_t{b});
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

void OutlineTextWriter::Add(int level, std::string_view text) {
    level = std::clamp(level, 1, std::min(lastLevel_ + 1, Outline::kMaxLevel));
    lastLevel_ = level;
    Write(level, text);
    if (buf_.size() >= kFlushAt) Flush();
}

void OutlineTextWriter::Flush() {
    if (!buf_.empty()) out_(buf_);
    buf_.clear();
}

void OutlineTextWriter::Finish() {
    Flush();
}

OpmlWriter::OpmlWriter(Output out, std::string_view title) : OutlineTextWriter(std::move(out)) {
    buf_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<opml version=\"2.0\">\n<head>\n<title>";
    AppendXmlEscaped(buf_, TextForXml(title));
    buf_ += "</title>\n</head>\n<body>\n";
}

void OpmlWriter::CloseTo(int level) {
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

void OpmlWriter::Write(int level, std::string_view text) {
    CloseTo(level);
    if (pendingOpen_) buf_ += ">\n";  // the element before is this one's parent
    buf_.append(static_cast<std::size_t>(level) * 2, ' ');
    buf_ += "<outline text=\"";
    const std::size_t mark = buf_.size();
    // Plain ASCII text (the common case) is escaped in runs; anything else goes through
    // TextForXml first.
    std::size_t run = 0;
    bool plain = text.empty() || (text[0] != ' ' && text[0] != '\t');
    for (std::size_t i = 0; plain && i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x80 || (b < 0x20 && b != '\t')) {
            plain = false;
        } else if (b == '&' || b == '<' || b == '>' || b == '"' || b == '\t') {
            buf_.append(text.substr(run, i - run));
            AppendXmlEscaped(buf_, text.substr(i, 1));
            run = i + 1;
        }
    }
    if (plain) {
        buf_.append(text.substr(run));
    } else {
        buf_.resize(mark);  // drop what the plain pass wrote
        AppendXmlEscaped(buf_, TextForXml(text));
    }
    buf_ += '"';
    pendingOpen_ = true;
    open_ = level;
}

void OpmlWriter::Finish() {
    CloseTo(1);
    buf_ += "</body>\n</opml>\n";
    OutlineTextWriter::Finish();
}

void MarkdownWriter::Write(int level, std::string_view text) {
    buf_.append(static_cast<std::size_t>(level - 1) * 2, ' ');
    buf_ += "- ";
    AppendOneLine(buf_, text);
    buf_ += '\n';
}

void IndentedTextWriter::Write(int level, std::string_view text) {
    // A byte order mark at the very start of the file is skipped on reading: a first text
    // that starts with one gets a mark of the file's own in front.
    if (first_ && level == 1 && text.starts_with("\xEF\xBB\xBF")) buf_ += "\xEF\xBB\xBF";
    first_ = false;
    buf_.append(static_cast<std::size_t>(level - 1), '\t');
    AppendOneLine(buf_, text);
    buf_ += '\n';
}

ImportReport ImportInto(Outline& outline,
                        const std::function<ImportReport(const ItemSink&)>& reader) {
    Outline scratch;
    const ImportReport report =
        reader([&scratch](int level, std::string_view text) { scratch.AppendLoaded(level, text); });
    scratch.EndLoad();
    outline.SwapItems(scratch);
    return report;
}
