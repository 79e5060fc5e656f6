// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "core/text/Errors.h"

const char* const kSettingsFileName = "PARVELIN.INI";

namespace {

namespace fs = std::filesystem;

// False on any error, for a missing path and for a directory; status follows links, so a link to a
// file counts as a file.
bool isFile(const std::string& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    return !ec && fs::exists(status) && !fs::is_directory(status);
}

// Adds a slash only when dir lacks one at its end: join("/home/u", ".config") gives
// "/home/u/.config", join("/x/", "y") gives "/x/y", and an empty dir gives "/y".
std::string join(std::string dir, const std::string& name) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir + name;
}

// Keeps everything up to and including the last slash: "/opt/app/bin/prog" gives "/opt/app/bin/"
// plus the file name, while a path with no slash gives the bare file name.
std::string besideProgram(const std::string& executablePath) {
    const std::size_t slash = executablePath.rfind('/');
    return (slash == std::string::npos ? std::string() : executablePath.substr(0, slash + 1)) +
           kSettingsFileName;
}

std::string configFolder(const SettingsPlaces& places) {
    // Relative values of XDG_CONFIG_HOME are to be ignored: they would follow the current
    // directory.
    if (!places.configHome.empty() && places.configHome.front() == '/')
        return join(places.configHome, "parvelin");
    // With no home known, the folder is placed under the root, as "/.config/" plus the program's
    // folder.
    return join(join(places.home.empty() ? std::string("/") : places.home, ".config"), "parvelin");
}

}  // namespace

SettingsPlaces SettingsPlaces::fromEnvironment(const std::string& executablePath) {
    SettingsPlaces places;
    places.executablePath = executablePath;
    if (const char* v = std::getenv("XDG_CONFIG_HOME")) places.configHome = v;
    // HOME counts only when set and non-empty; otherwise the password entry for the real user id
    // supplies the home, and when neither is there home stays empty.
    if (const char* v = std::getenv("HOME"); v && *v) {
        places.home = v;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        places.home = pw->pw_dir;
    }
    std::error_code ec;
    // On error the error-code form of current_path gives an empty path, which legacySettingsFile
    // takes as no current directory.
    places.currentDir = fs::current_path(ec).string();
    return places;
}

std::string settingsFilePath(const SettingsPlaces& places) {
    // The portable file is checked on every call, so the result changes as soon as such a file
    // appears or goes away.
    const std::string portable = besideProgram(places.executablePath);
    if (isFile(portable)) return portable;
    return join(configFolder(places), kSettingsFileName);
}

std::string settingsFilePath(const std::string& executablePath) {
    return settingsFilePath(SettingsPlaces::fromEnvironment(executablePath));
}

std::string legacySettingsFile(const SettingsPlaces& places) {
    if (places.currentDir.empty()) return {};
    const std::string target = settingsFilePath(places);
    if (target == besideProgram(places.executablePath)) return {};  // portable
    std::error_code ec;
    // symlink_status is used, so a link standing at the target counts as present even when it
    // points nowhere.
    if (fs::exists(fs::symlink_status(target, ec))) return {};  // already moved
    const std::string legacy = join(places.currentDir, kSettingsFileName);
    // The current directory may be a shared one such as /tmp: only a file that the user owns
    // and no one else can change is taken as the user's own.
    struct stat st {};
    // stat follows links; the file reached must be regular, owned by the effective user, and have
    // neither the group nor the other write bit set.
    if (::stat(legacy.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return {};
    return legacy;
}

void migrateSettingsFile(const std::string& legacyPath, const std::string& settingsPath) {
    std::ifstream in(legacyPath, std::ios::binary);
    std::ostringstream bytes;
    try {
        // Every failure here (opening, reading, making the folder, writing) ends in the same
        // IniFileError, which names the settings path.
        if (!in) throw std::runtime_error("cannot read " + legacyPath);
        bytes << in.rdbuf();
        prepareSettingsFolder(settingsPath);
        writeFileAtomically(settingsPath, bytes.str());
    } catch (const std::exception&) {
        throw IniFileError({PARVELIN_TR_NOOP("Settings", "Unable to write to %1"), {settingsPath}});
    }
}

void prepareSettingsFolder(const std::string& settingsPath) {
    const fs::path folder = fs::path(settingsPath).parent_path();
    std::error_code ec;
    if (folder.empty() || fs::exists(folder, ec)) return;
    // Parent folders get the default mode and any error is ignored; only the last folder is made
    // with 0700, which the umask can narrow further.
    fs::create_directories(folder.parent_path(), ec);
    ::mkdir(folder.c_str(), 0700);
}

std::string stateHomeDirectory() {
    // Reads the environment itself instead of a SettingsPlaces; an empty or relative
    // XDG_STATE_HOME falls back to the home, found as in fromEnvironment.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return join(state, "parvelin");
    std::string home;
    if (const char* v = std::getenv("HOME"); v && *v) {
        home = v;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    return join(join(join(home.empty() ? std::string("/") : home, ".local"), "state"), "parvelin");
}
