#pragma once
// Outlines written as tree-file lines in tests: "A", "\tB" (leading tabs give the depth).
#include <functional>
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

// Hands an outline's notifications to the functions a test sets, for as long as it lives.
struct OutlineEvents : OutlineListener {
    explicit OutlineEvents(Outline& o) : outline(o) { outline.addListener(this); }
    ~OutlineEvents() { outline.removeListener(this); }
    OutlineEvents(const OutlineEvents&) = delete;
    OutlineEvents& operator=(const OutlineEvents&) = delete;

    Outline& outline;
    std::function<void()> onRows, onSelectionMoved;
    std::function<void(const OutlineChange&)> onContent;
    std::function<void(const std::string&)> onError;

    void rowsChanged() override {
        if (onRows) onRows();
    }
    void selectionMoved() override {
        if (onSelectionMoved) onSelectionMoved();
    }
    void contentChanged(const OutlineChange& c) override {
        if (onContent) onContent(c);
    }
    void errorReported(const std::string& m) override {
        if (onError) onError(m);
    }
};

}  // namespace testing_lines
