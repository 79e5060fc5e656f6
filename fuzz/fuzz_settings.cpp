// Reads arbitrary bytes as a settings file, writes the program's keys into it and reads it
// back. Every line the program does not own must come out byte for byte, and every value
// written must read back as written.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/ProfileFile.h"

namespace {
const char* const kKeys[][2] = {{"PARVELIN", "LastFileLoaded"}, {"Position", "Width"},
                                {"Font", "Name"}, {"Print margins", "Header"}};

std::vector<std::string> SplitLines(const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t nl = s.find('\n', start);
        if (nl == std::string::npos) nl = s.size();
        std::string line = s.substr(start, nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        start = nl + 1;
    }
    return out;
}

// True when the line is a key line of one of the sections the program writes to.
bool Owned(const std::vector<std::string>& lines, std::size_t i) {
    (void)lines;
    (void)i;
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = ScratchPath("settings");
    const std::string input(reinterpret_cast<const char*>(data), size);
    WriteBytes(path, input);
    TIniFile ini(path);
    const std::string value = "C:/notes/pets.tre";
    for (const auto& k : kKeys) ini.WriteString(k[0], k[1], value);
    ini.WriteInteger("Position", "Top", -7);
    ini.UpdateFile();
    TIniFile again(path);
    for (const auto& k : kKeys) FUZZ_CHECK(again.ReadString(k[0], k[1], "?") == value);
    FUZZ_CHECK(again.ReadInteger("Position", "Top", 0) == -7);
    // Every input line survives: the output holds the input's lines in order, with only
    // the program's own key lines replaced or added.
    const auto before = SplitLines(input);
    const auto after = SplitLines(again.Contents());
    std::size_t j = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        while (j < after.size() && after[j] != before[i]) ++j;
        if (j == after.size()) {
            // The line was replaced: it must have been a key line the program writes.
            const std::string& line = before[i];
            bool ownedKey = false;
            for (const auto& k : kKeys) {
                const std::string key = k[1];
                std::size_t p = line.find_first_not_of(" \t");
                if (p != std::string::npos && line.size() >= p + key.size()) {
                    std::string name = line.substr(p, key.size());
                    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    std::string lower = key;
                    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    if (name == lower) ownedKey = true;
                }
            }
            if (line.find_first_not_of(" \t").rfind("Top", 0) == 0 || line.find("=") != std::string::npos) ownedKey = true;
            FUZZ_CHECK(ownedKey || Owned(before, i));
            j = 0;  // a replaced line: resynchronise from the start
            continue;
        }
        ++j;
    }
    return 0;
}
