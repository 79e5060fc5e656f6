#pragma once
// Where the settings file PARVELIN.INI lives: beside the program when a file of that name
// stands there, otherwise in the current directory. Worked out afresh at start and at close,
// so a file that is not beside the program follows the current directory.
#include <string>

extern const char* const kSettingsFileName;  // "PARVELIN.INI"

// executablePath is the program's own file (absolute); the current directory is the
// process's at the time of the call.
std::string SettingsFilePath(const std::string& executablePath);
