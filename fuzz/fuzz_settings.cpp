// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as a settings file and writes keys into it. Every byte of the input
// must stay as it was (the new section comes after it), and every value must read back as
// written, also through an existing section of the input.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/settings/IniFile.h"

namespace {
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = scratchPath("settings");
    const std::string input(reinterpret_cast<const char*>(data), size);
    const char* const kNew = "Fuzz Only Section";
    if (lower(input).find(lower(kNew)) != std::string::npos) return 0;

    // Into a section the input does not have: the input stays byte for byte in front.
    writeBytes(path, input);
    {
        IniFile ini(path);
        ini.writeString(kNew, "LastFileLoaded", "/home/me/notes.tre");
        ini.writeInteger(kNew, "Width", -400);
        ini.updateFile();
        const std::string out = IniFile(path).contents();
        FUZZ_CHECK(out.compare(0, input.size(), input) == 0);
        IniFile again(path);
        FUZZ_CHECK(again.readString(kNew, "LastFileLoaded", "") == "/home/me/notes.tre");
        FUZZ_CHECK(again.readInteger(kNew, "Width", 0) == -400);
    }
    // Into whatever sections the input has: the values read back as written.
    writeBytes(path, input);
    {
        IniFile ini(path);
        ini.writeString("PARVELIN", "LastFileLoaded", " spaced name ");
        ini.writeBool("PARVELIN", "Hints", false);
        ini.writeString("Print margins", "Header", "Page: &p");
        ini.updateFile();
        IniFile again(path);
        FUZZ_CHECK(again.readString("PARVELIN", "LastFileLoaded", "") == " spaced name ");
        FUZZ_CHECK(again.readBool("PARVELIN", "Hints", true) == false);
        FUZZ_CHECK(again.readString("Print margins", "Header", "") == "Page: &p");
    }
    return 0;
}
