// SPDX-License-Identifier: GPL-3.0-or-later
// Two properties on arbitrary bytes. Read as a tree file: a file that loads must save and
// load again to the same items, and the outline's numbering and rows must agree with its
// levels. Read as an outline (a level and a text per item): it must save and load back with
// the same levels and the texts as written (line ends, NUL and Ctrl-Z as blanks, no blanks
// or TABs at the start), and that load must report nothing left out.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/files/TreeFile.h"
#include "core/outline/Outline.h"
#include "core/text/ShortText.h"

namespace {

using Items = std::vector<std::pair<int, std::string>>;

Items itemsOf(const Outline& doc) {
    Items out;
    doc.forEachItem(
        [&](int level, std::string_view text) { out.emplace_back(level, std::string(text)); });
    return out;
}

Items saveAndLoad(const Outline& doc, const std::string& path) {
    linesSaveToFile(doc, path);
    Outline again;
    try {
        const TreeLoadReport report = loadTreeFile(again, path);
        FUZZ_CHECK(!report.lossy());
    } catch (const Exception& e) {
        std::fprintf(stderr, "a saved outline does not load again: %s\n", e.what());
        std::abort();
    }
    return itemsOf(again);
}

std::string asWritten(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\0' || c == '\x1a') c = ' ';
    const std::size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first);
}

// Each item: a byte choosing its level (at most one deeper than the item before; a byte
// from 0xF0 up goes one deeper, so long inputs reach the deepest level), a byte for its
// length in bytes, then the text, cut to 255 characters as the outline holds it.
Items outlineFrom(std::string_view data) {
    Items items;
    int level = 0;
    std::size_t i = 0;
    while (i + 2 <= data.size()) {
        const auto pick = static_cast<unsigned char>(data[i]);
        const int deeper = std::min(level + 1, Outline::kMaxLevel);
        level = pick >= 0xF0 ? deeper : 1 + pick % deeper;
        const std::size_t length =
            std::min<std::size_t>(static_cast<unsigned char>(data[i + 1]), data.size() - i - 2);
        items.emplace_back(level, cutToChars(data.substr(i + 2, length)));
        i += 2 + length;
    }
    return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string& in = scratchPath("tree-in");
    const std::string& out = scratchPath("tree-out");

    const Items model = outlineFrom(bytes);
    Outline built;
    for (const auto& [level, text] : model) built.appendLoaded(level, text);
    built.endLoad();
    const Items back = saveAndLoad(built, out);
    FUZZ_CHECK(back.size() == model.size());
    for (std::size_t i = 0; i < model.size(); ++i) {
        FUZZ_CHECK(back[i].first == model[i].first);
        FUZZ_CHECK(back[i].second == asWritten(model[i].second));
    }

    writeBytes(in, bytes);
    Outline doc;
    try {
        loadTreeFile(doc, in);
    } catch (const Exception&) {
        return 0;  // a refused file; what was read must still be a sound outline
    }
    const Items items = itemsOf(doc);
    int previous = 0;
    for (const auto& [level, text] : items) {
        FUZZ_CHECK(level >= 1 && level <= previous + 1 && level <= Outline::kMaxLevel);
        FUZZ_CHECK(charCount(text) <= kShortTextMax);
        previous = level;
    }
    FUZZ_CHECK(doc.rowCount() <= doc.itemCount());
    FUZZ_CHECK(saveAndLoad(doc, out) == items);
    return 0;
}
