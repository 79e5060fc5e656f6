// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file (PARVELIN.INI in the configuration folder): what is read at start and
// written at close. Start reads it in two parts, before and after the last file is opened,
// from one reading of the file.
#include <cstdint>
#include <memory>
#include <string>

#include "core/settings/IniFile.h"
#include "core/settings/RecentFiles.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsPath.h"
#include "core/text/Message.h"

// The window's place, outer size and keep-above switch.
struct WindowPlacement {
    int left = 1, top = 1, width = 400, height = 300;
    bool stayOnTop = false;
};

// The outline's font: a size above 0 is in points, below 0 a height in pixels.
struct FontChoice {
    std::string name = "System";
    std::int32_t size = 10;
    bool bold = false, italic = false;
};

struct StoredSettings {
    std::string lastFile;  // the document's file at the last close; empty for none
    RecentFiles recent;
    bool hints = true;
    Settings settings;
    WindowPlacement window;
    FontChoice font;
};

class SettingsFile {
public:
    explicit SettingsFile(SettingsPlaces places) : places_(std::move(places)) {}

    // The last file, the confirm-deletions and hints switches. A settings file left in the
    // current directory by an older version is read this once and copied to the
    // configuration folder; when the copy cannot be written it is still read.
    void readStart(StoredSettings& s);
    // The window, the font and the print settings. A margin that is not a number keeps its
    // value, and the settings after it are still read; the result is one message naming the
    // file and each such key with its error, empty when every value was read. A width or
    // height below 1 gives the default size.
    Message readRest(StoredSettings& s);
    // Raises IniFileError when the file cannot be written.
    void write(const StoredSettings& s) const;

private:
    SettingsPlaces places_;
    std::unique_ptr<IniFile> startFile_;  // read at start, kept until readRest
    std::string readPath_;                // the file read at start
};
