// Loads arbitrary bytes as a tree file. A file that loads must save and load again to the
// same items, and the outline's numbering and rows must agree with its levels.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "files/TreeFile.h"
#include "outline/Outline.h"

namespace {
std::vector<std::pair<int, std::string>> Items(const TOutline& doc) {
    std::vector<std::pair<int, std::string>> out;
    doc.ForEachItem(
        [&](int level, std::string_view text) { out.emplace_back(level, std::string(text)); });
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& in = ScratchPath("tree-in");
    const std::string& out = ScratchPath("tree-out");
    WriteBytes(in, {reinterpret_cast<const char*>(data), size});
    TOutline doc;
    try {
        LinesLoadFromFile(doc, in);
    } catch (const Exception&) {
        return 0;  // a refused file; what was read must still be a sound outline
    }
    const auto items = Items(doc);
    int previous = 0;
    for (const auto& [level, text] : items) {
        FUZZ_CHECK(level >= 1 && level <= previous + 1 && level <= TOutline::kMaxLevel);
        previous = level;
    }
    FUZZ_CHECK(doc.RowCount() <= doc.ItemCount());
    LinesSaveToFile(doc, out);
    TOutline again;
    try {
        LinesLoadFromFile(again, out);
    } catch (const Exception& e) {
        std::fprintf(stderr, "a saved outline does not load again: %s\n", e.what());
        std::abort();
    }
    FUZZ_CHECK(Items(again) == items);
    return 0;
}
