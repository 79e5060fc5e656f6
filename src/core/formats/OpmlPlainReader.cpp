// SPDX-License-Identifier: GPL-3.0-or-later
// The one-pass reader of plain OPML, tried before the XML library (see readPlainOpml).
#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <vector>

#include "core/formats/LineScan.h"
#include "core/formats/OpmlReader.h"
#include "core/outline/Outline.h"
#include "core/text/ShortText.h"

namespace {

// Reads OPML written the plain way most programs write it (elements, attributes, the
// predefined entities, character references and text outside the body) in one pass, without a
// document tree. Whatever else a file holds (a DOCTYPE, comments, processing instructions,
// CDATA, text inside the body, another encoding than UTF-8, names beyond ASCII) and anything
// not well-formed makes it give up, and the file goes to the XML library, which also names the
// line of an error. Items are kept until the whole file has been read, so giving up hands on
// nothing. What it accepts it reads as the library's walk does.
class PlainOpmlReader {
public:
    explicit PlainOpmlReader(std::string_view data)
        : data_(data), p_(data.data()), end_(data.data() + data.size()) {}

    bool read();
    void handOn(const ItemSink& add, ImportReport& report, const TitleSink& title) const;

private:
    enum class Role { Root, Head, Title, Body, Item, Other };
    struct Open {
        std::string_view name;
        Role role;
        int level;  // of the innermost item, 0 in the body
    };
    struct Item {
        std::size_t offset;  // into data_, or into texts_ when own
        std::uint32_t size;
        std::uint16_t level;
        bool own;
    };

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    bool skipSpace() {
        const char* const from = p_;
        while (p_ < end_ && isSpace(*p_)) ++p_;
        return p_ != from;
    }
    bool declaration();
    std::string_view readName();
    bool startTag(std::vector<Open>& open);
    bool value(bool keep, Item& item);
    static bool reference(std::string_view& rest, std::string& out);

    std::string_view data_;
    const char* p_;
    const char* end_;
    std::vector<Item> items_;
    std::string texts_;  // texts that differ from their bytes in the file
    std::int64_t dropped_ = 0;
    std::int64_t misplaced_ = 0;
    bool bodySeen_ = false;
    bool headSeen_ = false;
    bool titleSeen_ = false;
    std::string title_;  // the title's text as written, references replaced

public:
    std::string title() const { return oneLineTitle(title_); }
};

bool PlainOpmlReader::read() {
    // An item takes at least `<outline/>`: room for as many as could be is reserved, and only
    // what is used gets memory.
    items_.reserve(data_.size() / 10);
    if (data_.starts_with("\xEF\xBB\xBF")) p_ += 3;
    if (end_ - p_ > 5 && std::string_view(p_, 5) == "<?xml" && isSpace(p_[5]) && !declaration())
        return false;
    std::vector<Open> open;
    bool rootDone = false;
    for (;;) {
        if (open.empty()) {
            skipSpace();
            if (rootDone) return p_ == end_ && bodySeen_;
        } else if (const Role role = open.back().role; role == Role::Body || role == Role::Item) {
            skipSpace();  // text in the body is left to the library
        } else {
            const void* lt = std::memchr(p_, '<', static_cast<std::size_t>(end_ - p_));
            if (!lt) return false;
            const auto run = static_cast<std::size_t>(static_cast<const char*>(lt) - p_);
            if (std::memchr(p_, '\0', run)) return false;
            if (role == Role::Title) {
                for (std::string_view rest(p_, run); !rest.empty();) {
                    if (rest.front() == '&') {
                        if (!reference(rest, title_)) return false;
                    } else {
                        title_ += rest.front();
                        rest.remove_prefix(1);
                    }
                }
            }
            p_ = static_cast<const char*>(lt);
        }
        if (p_ == end_ || *p_ != '<') return false;
        ++p_;
        if (p_ == end_ || *p_ == '!' || *p_ == '?') return false;
        if (*p_ == '/') {
            ++p_;
            const std::string_view name = readName();
            if (open.empty() || name.empty() || name != open.back().name) return false;
            skipSpace();
            if (p_ == end_ || *p_ != '>') return false;
            ++p_;
            open.pop_back();
            rootDone = open.empty();
            continue;
        }
        if (!startTag(open)) return false;
        rootDone = open.empty();
    }
}

// `<?xml` followed by a blank, up to `?>`: UTF-8 unless it names another encoding.
bool PlainOpmlReader::declaration() {
    const std::string_view rest(p_, static_cast<std::size_t>(end_ - p_));
    const std::size_t close = rest.find("?>");
    if (close == std::string_view::npos) return false;
    const std::string_view decl = rest.substr(5, close - 5);
    if (decl.find_first_of(std::string_view("<\0", 2)) != std::string_view::npos) return false;
    const std::size_t at = decl.find("encoding");
    if (at != std::string_view::npos) {
        if (decl.find("encoding", at + 1) != std::string_view::npos) return false;
        std::string_view e = decl.substr(at + 8);
        auto skip = [&e] {
            while (!e.empty() && isSpace(e.front())) e.remove_prefix(1);
        };
        skip();
        if (!e.starts_with('=')) return false;
        e.remove_prefix(1);
        skip();
        if (e.size() < 7 || (e[0] != '"' && e[0] != '\'') || e[6] != e[0]) return false;
        std::string name(e.substr(1, 5));
        for (char& c : name) c = static_cast<char>(c | 0x20);
        if (name != "utf-8") return false;
    }
    p_ += close + 2;
    return true;
}

// An ASCII name; empty when there is none (or one with other characters).
std::string_view PlainOpmlReader::readName() {
    const char* const from = p_;
    auto start = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    };
    if (p_ == end_ || !start(*p_)) return {};
    ++p_;
    while (p_ < end_ && (start(*p_) || (*p_ >= '0' && *p_ <= '9') || *p_ == '-' || *p_ == '.'))
        ++p_;
    if (p_ < end_ && static_cast<unsigned char>(*p_) >= 0x80) return {};
    return std::string_view(from, static_cast<std::size_t>(p_ - from));
}

// The rest of a start tag after its `<`: the element's place in the outline, its attributes,
// and whether it closes at once.
bool PlainOpmlReader::startTag(std::vector<Open>& open) {
    const std::string_view name = readName();
    if (name.empty()) return false;
    Open element{name, Role::Other, 0};
    if (open.empty()) {
        if (name != "opml") return false;
        element.role = Role::Root;
    } else {
        const Open& parent = open.back();
        if (parent.role == Role::Title) return false;  // the library's title is its first text
        if (parent.role == Role::Root && !bodySeen_ && name == "body") {
            element.role = Role::Body;
            bodySeen_ = true;
        } else if (parent.role == Role::Root && !headSeen_ && name == "head") {
            element.role = Role::Head;
            headSeen_ = true;
        } else if (parent.role == Role::Head && !titleSeen_ && name == "title") {
            element.role = Role::Title;
            titleSeen_ = true;
        } else if (parent.role == Role::Body || parent.role == Role::Item) {
            if (name == "outline") {
                element.role = Role::Item;
                element.level = parent.level + 1;
                if (element.level > Outline::kMaxLevel) return false;
            } else {
                ++dropped_;  // a foreign element, not looked into
            }
        }
    }
    if (element.role == Role::Other && name == "outline") ++misplaced_;
    Item item{0, 0, static_cast<std::uint16_t>(element.level), false};
    bool hasText = false;
    for (;;) {
        const bool blank = skipSpace();
        if (p_ == end_) return false;
        if (*p_ == '/' || *p_ == '>') break;
        if (!blank) return false;
        const std::string_view attribute = readName();
        if (attribute.empty()) return false;
        skipSpace();
        if (p_ == end_ || *p_ != '=') return false;
        ++p_;
        skipSpace();
        const bool text = element.role == Role::Item && attribute == "text";
        if (text && hasText) return false;  // twice: not well-formed
        if (!value(text, item)) return false;
        if (text) {
            hasText = true;
        } else if (element.role == Role::Item) {
            ++dropped_;
        }
    }
    if (element.role == Role::Item) items_.push_back(item);
    if (*p_ == '/') {
        ++p_;
        if (p_ == end_ || *p_ != '>') return false;
        ++p_;
        return true;
    }
    ++p_;
    open.push_back(element);
    return true;
}

// A quoted attribute value; when keep, it becomes the item's text, blanks for line ends and
// TABs written as such and references replaced, as the library reads it.
bool PlainOpmlReader::value(bool keep, Item& item) {
    if (p_ == end_ || (*p_ != '"' && *p_ != '\'')) return false;
    const char quote = *p_++;
    const void* close = std::memchr(p_, quote, static_cast<std::size_t>(end_ - p_));
    if (!close) return false;
    const std::string_view raw(p_, static_cast<std::size_t>(static_cast<const char*>(close) - p_));
    p_ = static_cast<const char*>(close) + 1;
    if (raw.size() > UINT32_MAX) return false;
    std::size_t special = 0;
    // Eight bytes at a time up to the word holding a control character, `&` or `<`.
    constexpr std::uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
    auto hasZero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    for (; special + 8 <= raw.size(); special += 8) {
        std::uint64_t w;
        std::memcpy(&w, raw.data() + special, 8);
        if (((w - 0x20 * kOnes) & ~w & kHighs) || hasZero(w ^ ('&' * kOnes)) ||
            hasZero(w ^ ('<' * kOnes)))
            break;
    }
    for (; special < raw.size(); ++special) {
        const char c = raw[special];
        if (c == '&' || c == '<' || c == '\0' || c == '\t' || c == '\r' || c == '\n') break;
    }
    if (special == raw.size()) {
        if (keep)
            item = Item{static_cast<std::size_t>(raw.data() - data_.data()),
                        static_cast<std::uint32_t>(raw.size()), item.level, false};
        return true;
    }
    std::string scratch;
    std::string& out = keep ? texts_ : scratch;
    const std::size_t from = out.size();
    out.append(raw.substr(0, special));
    for (std::string_view rest = raw.substr(special); !rest.empty();) {
        const char c = rest.front();
        if (c == '<' || c == '\0') return false;
        if (c == '&') {
            if (!reference(rest, out)) return false;
            continue;
        }
        if (c == '\t' || c == '\r' || c == '\n') {
            out += ' ';
            rest.remove_prefix(c == '\r' && rest.size() > 1 && rest[1] == '\n' ? 2 : 1);
        } else {
            out += c;
            rest.remove_prefix(1);
        }
    }
    if (keep) {
        // Line ends from references become blanks too: an item holds one line.
        for (std::size_t i = from; i < out.size(); ++i)
            if (out[i] == '\r' || out[i] == '\n') out[i] = ' ';
        if (out.size() - from > UINT32_MAX) return false;
        item = Item{from, static_cast<std::uint32_t>(out.size() - from), item.level, true};
    }
    return true;
}

// A predefined entity or a character reference of a character XML allows, at the start of
// rest; the character is appended and rest moves past the reference.
bool PlainOpmlReader::reference(std::string_view& rest, std::string& out) {
    const std::size_t semicolon = rest.substr(0, 12).find(';');
    if (semicolon == std::string_view::npos) return false;
    const std::string_view name = rest.substr(1, semicolon - 1);
    rest.remove_prefix(semicolon + 1);
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, c] : kEntities) {
        if (name == entity) {
            out += c;
            return true;
        }
    }
    if (name.size() < 2 || name[0] != '#') return false;
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > (hex ? 6u : 7u)) return false;
    char32_t code = 0;
    for (const char d : digits) {
        int v;
        if (d >= '0' && d <= '9') {
            v = d - '0';
        } else if (hex && (d | 0x20) >= 'a' && (d | 0x20) <= 'f') {
            v = (d | 0x20) - 'a' + 10;
        } else {
            return false;
        }
        code = code * (hex ? 16 : 10) + static_cast<char32_t>(v);
    }
    const bool allowed = code == 0x9 || code == 0xA || code == 0xD ||
                         (code >= 0x20 && code <= 0xD7FF) || (code >= 0xE000 && code <= 0xFFFD) ||
                         (code >= 0x10000 && code <= 0x10FFFF);
    if (!allowed) return false;
    appendUtf8(out, code);
    return true;
}

void PlainOpmlReader::handOn(const ItemSink& add, ImportReport& report,
                             const TitleSink& title) const {
    report.dropped += dropped_;
    report.misplaced += misplaced_;
    report.title = this->title();
    if (title) title(report.title);
    Placer placer(add, report);
    for (const Item& item : items_) {
        const char* base = item.own ? texts_.data() : data_.data();
        placer.place(item.level, std::string_view(base + item.offset, item.size), 0);
    }
}

}  // namespace

bool readPlainOpml(std::string_view data, const ItemSink& add, ImportReport& report,
                   const TitleSink& title) {
    PlainOpmlReader reader(data);
    if (!reader.read()) return false;
    report = ImportReport();
    reader.handOn(add, report, title);
    return true;
}
