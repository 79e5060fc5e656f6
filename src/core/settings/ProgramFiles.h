// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files the program ships with, the help file and the sorter: found beside the executable (a
// build folder, or a copy unpacked anywhere) or in the installed tree, where the executable
// is <prefix>/bin/parvelin, data lies in <prefix>/share/parvelin/ and helper programs in
// <prefix>/libexec/parvelin/. Never looked for in the current directory, which follows the
// folders the user browses.
#include <string>
#include <string_view>

enum class ProgramFileKind {
    Data,    // share/parvelin/
    Helper,  // libexec/parvelin/
};

// The installed folders below the prefix; the install rules use the same names.
inline constexpr const char* kDataSubdir = "share/parvelin";
inline constexpr const char* kHelperSubdir = "libexec/parvelin";

// The folder of the translations (parvelin_<locale>.qm), below the data folders.
inline constexpr const char* kTranslationsSubdir = "translations";

// The first of the places that holds a regular file of that name, or an empty string.
std::string findProgramFile(const std::string& executableDir, std::string_view name,
                            ProgramFileKind kind);
// The same for a folder of that name.
std::string findProgramFolder(const std::string& executableDir, std::string_view name,
                              ProgramFileKind kind);
