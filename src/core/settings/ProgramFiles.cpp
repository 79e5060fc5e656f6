// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/ProgramFiles.h"

#include <filesystem>

namespace {

// Tries beside the executable first, then the installed folder one level up: executableDir
// /usr/bin with Data gives /usr/share/parvelin/name. The error-code overloads make a place that
// cannot be checked count as absent. An empty executableDir returns empty rather than searching
// relative to the current directory.
std::string findProgramEntry(const std::string& executableDir, std::string_view name,
                             ProgramFileKind kind, bool folder) {
    namespace fs = std::filesystem;
    if (executableDir.empty()) return {};
    const fs::path dir(executableDir);
    const fs::path candidates[] = {
        dir / name,
        (dir.parent_path() / (kind == ProgramFileKind::Data ? kDataSubdir : kHelperSubdir) / name)
            .lexically_normal(),
    };
    for (const fs::path& p : candidates) {
        std::error_code ec;
        // A folder and a regular file are told apart here, so an entry of the wrong kind with the
        // wanted name is passed over.
        if (folder ? fs::is_directory(p, ec) : fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

}  // namespace

std::string findProgramFile(const std::string& executableDir, std::string_view name,
                            ProgramFileKind kind) {
    return findProgramEntry(executableDir, name, kind, false);
}

std::string findProgramFolder(const std::string& executableDir, std::string_view name,
                              ProgramFileKind kind) {
    return findProgramEntry(executableDir, name, kind, true);
}
