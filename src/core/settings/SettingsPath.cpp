#include "core/settings/SettingsPath.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/files/AtomicFile.h"
#include "core/text/Exceptions.h"

const char* const kSettingsFileName = "PARVELIN.INI";

namespace {

namespace fs = std::filesystem;

bool IsFile(const std::string& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    return !ec && fs::exists(status) && !fs::is_directory(status);
}

std::string Join(std::string dir, const std::string& name) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir + name;
}

std::string BesideProgram(const std::string& executablePath) {
    const std::size_t slash = executablePath.rfind('/');
    return (slash == std::string::npos ? std::string() : executablePath.substr(0, slash + 1)) +
           kSettingsFileName;
}

std::string ConfigFolder(const SettingsPlaces& places) {
    // Relative values of XDG_CONFIG_HOME are to be ignored: they would follow the current
    // directory.
    if (!places.configHome.empty() && places.configHome.front() == '/')
        return Join(places.configHome, "parvelin");
    return Join(Join(places.home.empty() ? std::string("/") : places.home, ".config"), "parvelin");
}

}  // namespace

SettingsPlaces SettingsPlaces::FromEnvironment(const std::string& executablePath) {
    SettingsPlaces places;
    places.executablePath = executablePath;
    if (const char* v = std::getenv("XDG_CONFIG_HOME")) places.configHome = v;
    if (const char* v = std::getenv("HOME"); v && *v) {
        places.home = v;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        places.home = pw->pw_dir;
    }
    std::error_code ec;
    places.currentDir = fs::current_path(ec).string();
    return places;
}

std::string SettingsFilePath(const SettingsPlaces& places) {
    const std::string portable = BesideProgram(places.executablePath);
    if (IsFile(portable)) return portable;
    return Join(ConfigFolder(places), kSettingsFileName);
}

std::string SettingsFilePath(const std::string& executablePath) {
    return SettingsFilePath(SettingsPlaces::FromEnvironment(executablePath));
}

std::string LegacySettingsFile(const SettingsPlaces& places) {
    if (places.currentDir.empty()) return {};
    const std::string target = SettingsFilePath(places);
    if (target == BesideProgram(places.executablePath)) return {};  // portable
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec))) return {};  // already moved
    const std::string legacy = Join(places.currentDir, kSettingsFileName);
    return IsFile(legacy) ? legacy : std::string();
}

void MigrateSettingsFile(const std::string& legacyPath, const std::string& settingsPath) {
    std::ifstream in(legacyPath, std::ios::binary);
    std::ostringstream bytes;
    try {
        if (!in) throw std::runtime_error("cannot read " + legacyPath);
        bytes << in.rdbuf();
        PrepareSettingsFolder(settingsPath);
        WriteFileAtomically(settingsPath, bytes.str());
    } catch (const std::exception&) {
        throw EIniFileError("Unable to write to " + settingsPath);
    }
}

void PrepareSettingsFolder(const std::string& settingsPath) {
    const fs::path folder = fs::path(settingsPath).parent_path();
    std::error_code ec;
    if (folder.empty() || fs::exists(folder, ec)) return;
    fs::create_directories(folder.parent_path(), ec);
    ::mkdir(folder.c_str(), 0700);
}

std::string StateHomeDirectory() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return Join(state, "parvelin");
    std::string home;
    if (const char* v = std::getenv("HOME"); v && *v) {
        home = v;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    return Join(Join(Join(home.empty() ? std::string("/") : home, ".local"), "state"), "parvelin");
}
