// SPDX-License-Identifier: GPL-3.0-or-later
#include "TreeGen.h"

#include "core/files/TreeFile.h"
#include "core/outline/Outline.h"

#include <map>
#include <memory>
#include <random>
#include <vector>

// Builds a vocabulary of 4,000 random words of one to four consonant-vowel syllables, each
// syllable ending in an extra consonant 30% of the time, then adds ten common words 40 times each.
// That makes 400 of the 4,400 entries, so about one pick in eleven is a common word. One
// std::mt19937 drives every choice, so the same seed with the same standard library gives the same
// text.
std::string generateTree(std::int32_t items, std::uint32_t seed) {
    std::mt19937 rng(seed);
    auto uniform = [&rng](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    auto chance = [&rng] { return std::uniform_real_distribution<double>(0, 1)(rng); };
    const char* cons = "bcdfghjklmnprstvwz";
    const char* vow = "aeiou";
    std::vector<std::string> vocab;
    for (int i = 0; i < 4000; ++i) {
        std::string w;
        for (int k = uniform(1, 4); k > 0; --k) {
            w += cons[uniform(0, 17)];
            w += vow[uniform(0, 4)];
            if (chance() < 0.3) w += cons[uniform(0, 17)];
        }
        vocab.push_back(w);
    }
    for (const char* w : {"the", "a", "of", "and", "to", "in", "for", "on", "with", "is"})
        for (int k = 0; k < 40; ++k) vocab.emplace_back(w);

    std::string out;
    // An estimate of the bytes per line, made to avoid regrowth; it is not a bound.
    out.reserve(static_cast<std::size_t>(items) * 55);
    int level = 0;
    for (std::int32_t i = 0; i < items; ++i) {
        // The first item stays at level 0. After that, 5% of items return to 0, and a level-0 item
        // is always followed by level 1. Otherwise r below 0.38 goes one deeper while under 7, r
        // of 0.75 or more jumps to a random level from 1 to the current one, and the rest stay.
        // Levels are never above 7 tabs.
        if (i > 0) {
            if (chance() < 0.05)
                level = 0;
            else if (level == 0)
                level = 1;
            else if (const double r = chance(); r < 0.38 && level < 7)
                ++level;
            else if (r >= 0.75)
                level = uniform(1, level);
        }
        // Words are added until the text reaches the target, so it can overshoot: target 10 with
        // "Ba", " the", " kozu" stops at 11 bytes. Over 80 is cut, possibly mid-word, and a
        // trailing space left by the cut is dropped.
        const int target = uniform(10, 80);
        std::string text;
        while (static_cast<int>(text.size()) < target) {
            if (!text.empty()) text += ' ';
            std::string w = vocab[static_cast<std::size_t>(uniform(0, int(vocab.size()) - 1))];
            // Every vocabulary word starts with a lowercase letter, so this capitalises the first
            // word.
            if (text.empty()) w[0] = static_cast<char>(w[0] - 'a' + 'A');
            text += w;
        }
        if (text.size() > 80) text.resize(80);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        out.append(static_cast<std::size_t>(level), '\t');
        out += text;
        out += "\r\n";
    }
    return out;
}

void appendGeneratedTree(Outline& doc, std::int32_t items, std::uint32_t seed, int extraLevels) {
    // The text is read back by the tree-file reader, so items get the levels a file load would
    // give them, each shifted by extraLevels.
    parseTreeData(generateTree(items, seed), [&](int level, std::string_view text) {
        doc.appendLoaded(level + extraLevels, text);
    });
}

void loadGeneratedTree(Outline& doc, std::int32_t items) {
    doc.clear();
    appendGeneratedTree(doc, items);
    doc.endLoad();
}

void loadWithBigItem(Outline& doc, std::int32_t items, std::int32_t bigSubtree) {
    doc.clear();
    // These two appends make "Big item" item 2, which is kBigItem. Its subtree uses its own seed
    // and sits one level deeper, under it. The rest fills up to items in all, for example
    // 1,000,000 − 100,000 − 2 = 899,998.
    doc.appendLoaded(1, "Lead item");
    doc.appendLoaded(1, "Big item");
    appendGeneratedTree(doc, bigSubtree, kDefaultTreeSeed + 1, 1);
    appendGeneratedTree(doc, items - bigSubtree - 2);
    doc.endLoad();
    doc.fullExpand();
}

Outline& generatedDocument(std::int32_t items) {
    // Built on first request for a size and kept until exit, so later callers get the same loaded
    // outline.
    static std::map<std::int32_t, std::unique_ptr<Outline>> docs;
    auto& doc = docs[items];
    if (!doc) {
        doc = std::make_unique<Outline>();
        loadGeneratedTree(*doc, items);
    }
    return *doc;
}
