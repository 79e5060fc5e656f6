#pragma once
// Outlines written as tree-file lines in tests: "A", "\tB" (leading tabs give the depth).
#include <string>
#include <vector>

#include "core/outline/Outline.h"

namespace testing_lines {

// Replaces the document by the items the lines describe, as a file load would.
inline void Build(Outline& doc, const std::vector<std::string>& lines) {
    doc.Clear();
    for (const std::string& l : lines) {
        std::size_t tabs = l.find_first_not_of('\t');
        if (tabs == std::string::npos) tabs = l.size();
        doc.AppendLoaded(static_cast<int>(tabs) + 1, l.substr(tabs));
    }
    doc.EndLoad();
}

// The document's lines.
inline std::vector<std::string> Lines(const Outline& doc) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < doc.ItemCount(); ++i) out.push_back(doc.Lines(i));
    return out;
}

}  // namespace testing_lines
