/*
 * Picks the settings file's path: PARVELIN.INI beside the executable when an entry of that name
 * stands there and is not a directory, otherwise that name in the process's current directory, or
 * the bare name when no current directory can be read.
 */
#include "app/SettingsPath.h"

#include <filesystem>

const char* const kSettingsFileName = "PARVELIN.INI";

std::string SettingsFilePath(const std::string& executablePath) {
    // A path with no slash gives the bare name, so the check runs against the current directory.
    const std::size_t slash = executablePath.rfind('/');
    const std::string besideProgram =
        (slash == std::string::npos ? std::string() : executablePath.substr(0, slash + 1)) +
        kSettingsFileName;
    std::error_code ec;
    const auto status = std::filesystem::status(besideProgram, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status))
        return besideProgram;
    std::string dir = std::filesystem::current_path(ec).string();
    if (dir.empty()) return kSettingsFileName;  // the current directory is gone
    // At the root the directory already ends with the separator.
    if (dir.back() != '/') dir += '/';
    return dir + kSettingsFileName;
}
