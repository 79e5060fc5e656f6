// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/OpmlReader.h"

#include <pugixml.hpp>

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <vector>

#include "core/formats/LineScan.h"
#include "core/outline/Outline.h"
#include "core/text/ShortText.h"

namespace {

// string_view::find_first_of looks up each byte in the set with a call of its own; two scans
// for single bytes are many times faster on the long run of texts without either.
bool hasLineBreak(std::string_view text) {
    return !text.empty() && (std::memchr(text.data(), '\n', text.size()) ||
                             std::memchr(text.data(), '\r', text.size()));
}

// The outline elements in node's subtree, node itself included.
std::int64_t outlinesIn(pugi::xml_node node) {
    std::int64_t count = 0;
    for (pugi::xml_node n = node; n;) {
        if (n.type() == pugi::node_element && std::strcmp(n.name(), "outline") == 0) ++count;
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n != node && !n.next_sibling()) n = n.parent();
        n = n == node ? pugi::xml_node() : n.next_sibling();
    }
    return count;
}

// Walks the body of a parsed OPML document; lineOf maps a byte offset to its line. The head's
// title goes to title before the first item.
template <class LineOf>
ImportReport walkOpml(const pugi::xml_document& doc, const ItemSink& add, LineOf&& lineOf,
                      const TitleSink& title) {
    const pugi::xml_node root = doc.document_element();
    if (!root) throw FormatError(lineError(1, PARVELIN_TR_NOOP("Formats", "no root element")));
    if (std::strcmp(root.name(), "opml") != 0)
        throw FormatError(
            lineError(lineOf(root.offset_debug()),
                      {PARVELIN_TR_NOOP("Formats", "the root element is <%1>, not <opml>"),
                       {std::string(root.name())}}));
    const pugi::xml_node body = root.child("body");
    if (!body)
        throw FormatError(lineError(lineOf(root.offset_debug()),
                                    PARVELIN_TR_NOOP("Formats", "<opml> has no <body>")));
    ImportReport report;
    report.title = oneLineTitle(root.child("head").child("title").child_value());
    if (title) title(report.title);
    // Outline elements outside the body's tree of outlines (in the head, after the body, in
    // a foreign element) are left out, and counted.
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling())
        if (n != body) report.misplaced += outlinesIn(n);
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
                throw FormatError(
                    lineError(lineOf(n.offset_debug()),
                              {PARVELIN_TR_NOOP("Formats", "the outline is deeper than %1 levels"),
                               {std::to_string(Outline::kMaxLevel)}}));
            // Attribute values hold line breaks only from character references; an item
            // holds one line.
            if (hasLineBreak(text)) {
                std::string oneLine(text);
                std::replace(oneLine.begin(), oneLine.end(), '\r', ' ');
                std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
                placer.place(depth, oneLine, 0);
            } else {
                placer.place(depth, text, 0);
            }
            if (n.first_child()) {
                n = n.first_child();
                ++depth;
                continue;
            }
        } else {
            ++report.dropped;  // text, a note element or anything else the outline cannot hold
            report.misplaced += outlinesIn(n);
        }
        while (n != body && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        n = n == body ? pugi::xml_node() : n.next_sibling();
    }
    return report;
}

// Where a parse failed; a document without an element fails at its end (the parser's own
// offset for it depends on how the buffer was handed over).
std::ptrdiff_t errorOffset(const pugi::xml_parse_result& result, std::size_t size) {
    return result.status == pugi::status_no_document_element ? static_cast<std::ptrdiff_t>(size)
                                                             : result.offset;
}

// Whether the parser takes these bytes as UTF-8 as they stand: no byte order mark or start of
// UTF-16 or UTF-32, and no declaration of another encoding where the parser looks for one (the
// first "en" of `<?xml `, before any `?`). Unsure answers are false.
bool parsedAsTheyAre(std::string_view d) {
    if (d.size() < 4) return true;  // too short for the parser to guess
    const auto b0 = static_cast<unsigned char>(d[0]), b1 = static_cast<unsigned char>(d[1]);
    if (b0 == 0 || b1 == 0 || (b0 == 0xFE && b1 == 0xFF) || (b0 == 0xFF && b1 == 0xFE))
        return false;
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    if (d.size() < 6 || !d.starts_with("<?xml") || !space(d[5])) return true;
    std::size_t i = 6;
    for (; i + 1 < d.size(); ++i) {
        if (d[i] == '?') return true;
        if (d[i] == 'e' && d[i + 1] == 'n') break;
    }
    if (i + 1 >= d.size()) return true;
    std::string_view e = d.substr(i);
    if (!e.starts_with("encoding")) return true;
    e.remove_prefix(8);
    while (!e.empty() && space(e.front())) e.remove_prefix(1);
    if (!e.starts_with('=')) return true;
    e.remove_prefix(1);
    while (!e.empty() && space(e.front())) e.remove_prefix(1);
    if (e.empty() || (e[0] != '"' && e[0] != '\'')) return true;
    // A named encoding: only UTF-8 is sure to be taken as it stands.
    if (e.size() < 7 || e[6] != e[0]) return false;
    std::string name(e.substr(1, 5));
    for (char& c : name) c = static_cast<char>(c | 0x20);
    return name == "utf-8";
}

// The encoding the XML declaration at the start names, as written; empty when there is none
// (or the bytes start with a byte order mark, which settles the encoding).
std::string_view declaredEncoding(std::string_view d) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    if (d.size() < 6 || !d.starts_with("<?xml") || !space(d[5])) return {};
    const std::string_view decl = d.substr(0, d.find("?>"));
    const std::size_t at = decl.find("encoding");
    if (at == std::string_view::npos) return {};
    std::string_view e = decl.substr(at + 8);
    while (!e.empty() && space(e.front())) e.remove_prefix(1);
    if (!e.starts_with('=')) return {};
    e.remove_prefix(1);
    while (!e.empty() && space(e.front())) e.remove_prefix(1);
    if (e.empty() || (e[0] != '"' && e[0] != '\'')) return {};
    const std::size_t close = e.find(e[0], 1);
    return close == std::string_view::npos ? std::string_view() : e.substr(1, close - 1);
}

// Bytes in an encoding the XML library does not decode itself (it reads UTF-8, UTF-16,
// UTF-32 and ISO-8859-1, and takes any other name for UTF-8) are converted to UTF-8 with
// iconv; data then holds UTF-8 and the result says so. A name iconv does not know, or bytes
// that are not in the encoding, are an error: undecoded bytes never reach an item.
pugi::xml_encoding decodeDeclared(std::string& data) {
    const std::string_view declared = declaredEncoding(data);
    std::string name(declared);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.empty() || name == "utf-8" || name == "iso-8859-1" || name == "latin1" ||
        name.starts_with("utf-16") || name.starts_with("utf-32") || name == "ucs-2")
        return pugi::encoding_auto;
    const iconv_t cd = ::iconv_open("UTF-8", std::string(declared).c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw FormatError(
            lineError(1, {PARVELIN_TR_NOOP("Formats", "the encoding \"%1\" cannot be read"),
                          {std::string(declared)}}));
    std::string out(data.size() * 3 + 16, '\0');
    char* in = data.data();
    std::size_t inLeft = data.size();
    char* to = out.data();
    std::size_t outLeft = out.size();
    const std::size_t done = ::iconv(cd, &in, &inLeft, &to, &outLeft);
    ::iconv_close(cd);
    if (done == static_cast<std::size_t>(-1))
        throw FormatError(lineError(
            lineAt(data, in - data.data()),
            {PARVELIN_TR_NOOP("Formats", "a byte that is not %1"), {std::string(declared)}}));
    out.resize(out.size() - outLeft);
    data = std::move(out);
    return pugi::encoding_utf8;
}

// Whether XML allows the character.
bool xmlAllows(std::uint32_t code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// A character reference to a character XML does not allow (&#0;, &#1;, &#xFFFE;) outside
// comments and CDATA sections is an error naming its line: the library would cut the text
// at a NUL or pass the character on.
void refuseForbiddenReferences(std::string_view d) {
    for (std::size_t at = d.find("&#"); at != std::string_view::npos; at = d.find("&#", at + 2)) {
        const std::size_t semicolon = d.substr(at, 12).find(';');
        if (semicolon == std::string_view::npos) continue;
        const std::string_view ref = d.substr(at, semicolon + 1);
        const bool hex = ref.size() > 2 && ref[2] == 'x';
        std::uint32_t code = 0;
        bool digits = ref.size() > (hex ? 4u : 3u);
        for (const char c : ref.substr(hex ? 3 : 2, ref.size() - (hex ? 4 : 3))) {
            const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : hex && std::isxdigit(static_cast<unsigned char>(c))
                              ? (c | 0x20) - 'a' + 10
                              : -1;
            if (v < 0) digits = false;
            code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(std::max(v, 0));
        }
        if (!digits || xmlAllows(code)) continue;
        const std::string_view before = d.substr(0, at);
        const std::size_t comment = before.rfind("<!--"), cdata = before.rfind("<![CDATA[");
        if (comment != std::string_view::npos &&
            before.find("-->", comment) == std::string_view::npos)
            continue;
        if (cdata != std::string_view::npos && before.find("]]>", cdata) == std::string_view::npos)
            continue;
        throw FormatError(lineError(
            lineAt(d, static_cast<std::ptrdiff_t>(at)),
            {PARVELIN_TR_NOOP(
                 "Formats", "the character reference %1 stands for a character XML does not allow"),
             {std::string(ref)}}));
    }
}

// The line of the first entity a DOCTYPE declares, 0 when it declares none.
std::int64_t declaredEntityLine(std::string_view d) {
    const std::size_t doctype = d.find("<!DOCTYPE");
    if (doctype == std::string_view::npos) return 0;
    const std::size_t entity = d.find("<!ENTITY", doctype);
    if (entity == std::string_view::npos || entity > d.find("]>", doctype)) return 0;
    return lineAt(d, static_cast<std::ptrdiff_t>(entity));
}

constexpr unsigned kOpmlParse =
    pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_wconv_attribute;

}  // namespace

// A title on one line: line ends and TABs as blanks (CR LF as one), no blanks at either end.
std::string oneLineTitle(std::string_view raw) {
    std::string t;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        t += (c == '\r' || c == '\n' || c == '\t') ? ' ' : c;
    }
    const std::size_t first = t.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return t.substr(first, t.find_last_not_of(' ') - first + 1);
}

ImportReport readOpml(std::string& data, const ItemSink& add, const TitleSink& title) {
    if (ImportReport report; readPlainOpml(data, add, report, title)) return report;
    const pugi::xml_encoding encoding = decodeDeclared(data);
    refuseForbiddenReferences(data);
    const std::int64_t entityLine = declaredEntityLine(data);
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
    // In place, the parser takes the buffer's last byte for its end mark and places an error
    // at the end of the document on that byte (a line too early when it is a line feed); a
    // NUL of our own after the data gives it the end a copying parse has. Only for bytes it
    // parses as they are: other encodings are converted into a buffer of its own either way,
    // and there the NUL would count as a character.
    const std::size_t size = data.size();
    std::string head(data.substr(0, 3));
    head += '\0';
    const bool endMark = encoding == pugi::encoding_utf8 ||
                         (parsedAsTheyAre(data) && parsedAsTheyAre(size < 4 ? head : data));
    if (endMark) data.push_back('\0');
    pugi::xml_document doc;
    const pugi::xml_parse_result result =
        doc.load_buffer_inplace(data.data(), size + (endMark ? 1 : 0), kOpmlParse, encoding);
    if (!result)
        throw FormatError(lineError(lineOf(errorOffset(result, size)), result.description()));
    ImportReport report = walkOpml(doc, add, lineOf, title);
    report.entityLine = entityLine;
    return report;
}

ImportReport readOpmlText(std::string_view data, const ItemSink& add, const TitleSink& title) {
    std::string decoded;
    pugi::xml_encoding encoding = pugi::encoding_auto;
    if (!declaredEncoding(data).empty()) {
        decoded.assign(data);
        encoding = decodeDeclared(decoded);
        if (encoding == pugi::encoding_utf8) data = decoded;
    }
    refuseForbiddenReferences(data);
    pugi::xml_document doc;
    const pugi::xml_parse_result result =
        doc.load_buffer(data.data(), data.size(), kOpmlParse, encoding);
    auto lineOf = [data](std::ptrdiff_t offset) { return lineAt(data, offset); };
    if (!result)
        throw FormatError(
            lineError(lineOf(errorOffset(result, data.size())), result.description()));
    ImportReport report = walkOpml(doc, add, lineOf, title);
    report.entityLine = declaredEntityLine(data);
    return report;
}

bool looksLikeOpml(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    auto skipBlanks = [&text] {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
            text.remove_prefix(1);
    };
    // The declaration, comments and a DOCTYPE may come before the root.
    for (skipBlanks(); !text.empty(); skipBlanks()) {
        std::size_t end;
        if (text.starts_with("<?")) {
            end = text.find("?>");
        } else if (text.starts_with("<!--")) {
            end = text.find("-->");
        } else if (text.starts_with("<!DOCTYPE")) {
            const std::size_t subset = text.find('['), close = text.find('>');
            end = subset < close ? text.find("]>") : close;
        } else {
            break;
        }
        if (end == std::string_view::npos) return false;
        text.remove_prefix(text.find('>', end) + 1);
    }
    return text.starts_with("<opml") && text.size() > 5 &&
           (std::isspace(static_cast<unsigned char>(text[5])) || text[5] == '>' || text[5] == '/');
}
