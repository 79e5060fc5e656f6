// Reads arbitrary bytes as a settings file and writes keys into it. Every byte of the input
// must stay as it was (the new section comes after it), and every value must read back as
// written, also through an existing section of the input.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/settings/ProfileFile.h"

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = ScratchPath("settings");
    const std::string input(reinterpret_cast<const char*>(data), size);
    const char* const kNew = "Fuzz Only Section";
    if (Lower(input).find(Lower(kNew)) != std::string::npos) return 0;

    // Into a section the input does not have: the input stays byte for byte in front.
    WriteBytes(path, input);
    {
        ProfileFile ini(path);
        ini.WriteString(kNew, "LastFileLoaded", "/home/me/notes.tre");
        ini.WriteInteger(kNew, "Width", -400);
        ini.UpdateFile();
        const std::string out = ProfileFile(path).Contents();
        FUZZ_CHECK(out.compare(0, input.size(), input) == 0);
        ProfileFile again(path);
        FUZZ_CHECK(again.ReadString(kNew, "LastFileLoaded", "") == "/home/me/notes.tre");
        FUZZ_CHECK(again.ReadInteger(kNew, "Width", 0) == -400);
    }
    // Into whatever sections the input has: the values read back as written.
    WriteBytes(path, input);
    {
        ProfileFile ini(path);
        ini.WriteString("PARVELIN", "LastFileLoaded", " spaced name ");
        ini.WriteBool("PARVELIN", "Hints", false);
        ini.WriteString("Print margins", "Header", "Page: &p");
        ini.UpdateFile();
        ProfileFile again(path);
        FUZZ_CHECK(again.ReadString("PARVELIN", "LastFileLoaded", "") == " spaced name ");
        FUZZ_CHECK(again.ReadBool("PARVELIN", "Hints", true) == false);
        FUZZ_CHECK(again.ReadString("Print margins", "Header", "") == "Page: &p");
    }
    return 0;
}
