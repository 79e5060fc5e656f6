// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the settings file PARVELIN.INI lives. A file of that name standing beside the program
// makes a portable install and is used where it stands; otherwise the file lives in the
// user's configuration folder, $XDG_CONFIG_HOME/parvelin/ (~/.config/parvelin/ when the
// variable is unset or not absolute). The current directory, which follows the folders the
// user browses, is never where settings are written: a PARVELIN.INI found there is only read
// once, on the first start that has no file in the configuration folder, and copied there.
#include <string>

extern const char* const kSettingsFileName;  // "PARVELIN.INI"

// What the settings file's place depends on. Each field is taken as given; fromEnvironment
// fills them from the process.
struct SettingsPlaces {
    std::string executablePath;  // the program's own file, absolute
    std::string configHome;      // $XDG_CONFIG_HOME, empty when unset
    std::string home;            // the user's home directory
    std::string currentDir;      // empty when the current directory is gone

    static SettingsPlaces fromEnvironment(const std::string& executablePath);
};

// The settings file: beside the program when one stands there, else in the configuration
// folder.
std::string settingsFilePath(const SettingsPlaces& places);
std::string settingsFilePath(const std::string& executablePath);

// A settings file left in the current directory by an older version, to be moved to the
// configuration folder: its path when the settings file is not a portable one, does not exist
// yet, and a PARVELIN.INI stands in the current directory, owned by the user and writable by
// no one else; empty otherwise.
std::string legacySettingsFile(const SettingsPlaces& places);

// Copies the legacy file byte for byte to the settings file's place, creating the folder.
// Raises IniFileError "Unable to write to <settings file>" when that fails; the legacy
// file is never changed.
void migrateSettingsFile(const std::string& legacyPath, const std::string& settingsPath);

// Creates the folder that will hold the settings file (only the user may enter a folder it
// creates). Failing is left to the write that follows, which reports it.
void prepareSettingsFolder(const std::string& settingsPath);

// The folder for state kept between runs (the remembered views of files):
// $XDG_STATE_HOME/parvelin, or ~/.local/state/parvelin when the variable is unset or not
// absolute.
std::string stateHomeDirectory();
