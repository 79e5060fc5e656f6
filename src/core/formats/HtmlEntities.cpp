// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/HtmlEntities.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "core/text/ShortText.h"

namespace {

struct Entity {
    std::string_view name;
    std::string_view text;
};

// The HTML5 named character references that end with a semicolon, sorted by name, each with
// its characters in UTF-8. Generated once from the table Debian's Python standard library
// ships (libpython3.11-stdlib, /usr/lib/python3.11/html/entities.py, `html5`), which follows
// the WHATWG list; the names without a semicolon there are legacy forms Markdown does not take.
// The rows are data, one `{"name", "text"},` per line, kept in HtmlEntities.inc.
constexpr Entity kEntities[] = {
#include "core/formats/HtmlEntities.inc"
};

}  // namespace

std::optional<std::string_view> htmlEntityText(std::string_view name) {
    const auto it =
        std::lower_bound(std::begin(kEntities), std::end(kEntities), name,
                         [](const Entity& e, std::string_view n) { return e.name < n; });
    if (it == std::end(kEntities) || it->name != name) return std::nullopt;
    return it->text;
}

void appendCharacterReference(std::string& out, std::string_view reference) {
    if (reference.size() < 3 || reference.front() != '&' || reference.back() != ';') {
        out += reference;
        return;
    }
    const std::string_view name = reference.substr(1, reference.size() - 2);
    if (name[0] != '#') {
        if (const auto text = htmlEntityText(name)) {
            out += *text;
        } else {
            out += reference;
        }
        return;
    }
    const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    const std::string_view digits = name.substr(hex ? 2 : 1);
    std::uint32_t code = 0;
    bool valid = !digits.empty() && digits.size() <= (hex ? 6u : 7u);
    for (const char d : digits) {
        std::uint32_t v;
        if (d >= '0' && d <= '9') {
            v = static_cast<std::uint32_t>(d - '0');
        } else if (hex && (d | 0x20) >= 'a' && (d | 0x20) <= 'f') {
            v = static_cast<std::uint32_t>((d | 0x20) - 'a' + 10);
        } else {
            valid = false;
            break;
        }
        code = code * (hex ? 16 : 10) + v;
    }
    if (!valid) {
        out += reference;
        return;
    }
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    appendUtf8(out, static_cast<char32_t>(code));
}
