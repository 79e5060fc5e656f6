// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/SettingsFile.h"

#include "core/text/Errors.h"
#include "core/text/Numbers.h"

namespace {

// Section names in the settings file; readStart, readRest and write each use the same section for
// a given key, so a renamed section would lose the values stored under the old one.
constexpr const char* kProgram = "PARVELIN";
constexpr const char* kPosition = "Position";
constexpr const char* kFormStyle = "FormStyle";
constexpr const char* kFont = "Font";
constexpr const char* kMargins = "Print margins";
constexpr const char* kSpacing = "Line Spacing";

// Window position and size are 16-bit values.
int low16(std::int32_t v) {
    // Keeps the low 16 bits as a signed value: a stored 65535 reads as -1 and 70000 as 4464, so
    // the size check below sees the width as it will be used.
    return static_cast<std::int16_t>(v);
}

}  // namespace

void SettingsFile::readStart(StoredSettings& s) {
    const std::string legacy = legacySettingsFile(places_);
    std::string path = settingsFilePath(places_);
    // With a legacy file, it is copied to the configuration folder first; if the copy throws, the
    // legacy file itself is read instead, and readPath_ records which file that was.
    if (!legacy.empty()) {
        try {
            migrateSettingsFile(legacy, path);
        } catch (const std::exception&) {
            path = legacy;
        }
    }
    readPath_ = path;
    // Kept until readRest so both halves of the start read the same contents without opening the
    // file a second time.
    startFile_ = std::make_unique<IniFile>(path);
    const IniFile& ini = *startFile_;
    // The name keeps the case it was stored in: the file system tells names apart by case.
    s.lastFile = ini.readString(kProgram, "LastFileLoaded", "");
    s.settings.confirmDeletions = ini.readBool(kProgram, "ConfirmDeletions", true);
    s.hints = ini.readBool(kProgram, "Hints", true);
    s.recent.read(ini);
}

Message SettingsFile::readRest(StoredSettings& s) {
    // Without a readStart before it, or on a second call after the first has moved startFile_ out,
    // the file is found again from places_ and read afresh, and no legacy file is considered then.
    if (!startFile_) readPath_ = settingsFilePath(places_);
    const std::unique_ptr<IniFile> ini =
        startFile_ ? std::move(startFile_) : std::make_unique<IniFile>(readPath_);
    WindowPlacement& w = s.window;
    const WindowPlacement usual;
    w.width = low16(ini->readInteger(kPosition, "Width", usual.width));
    w.height = low16(ini->readInteger(kPosition, "Height", usual.height));
    // A window without an inside is never shown.
    if (w.width < 1 || w.height < 1) {
        // Both values fall back together: a stored width of 0 with a height of 500 gives 400 by
        // 300.
        w.width = usual.width;
        w.height = usual.height;
    }
    // Left and top are not checked, so a negative position read through low16 stays negative.
    w.left = low16(ini->readInteger(kPosition, "Left", 1));
    w.top = low16(ini->readInteger(kPosition, "Top", 1));
    w.stayOnTop = ini->readBool(kFormStyle, "StayOnTop", false);

    FontChoice& f = s.font;
    f.name = ini->readString(kFont, "Name", "System");
    // The size is kept as read, with no 16-bit cut and no range check.
    f.size = ini->readInteger(kFont, "Size", 10);
    f.bold = ini->readBool(kFont, "FontStyleBold", false);
    f.italic = ini->readBool(kFont, "FontStyleItalic", false);

    Message errors;
    PrintSettings& p = s.settings.print;
    // On failure the margin keeps the value it had, and errors gains a line of the form "[Print
    // margins] Left: reason", so the remaining keys are still read.
    const auto readMargin = [&](const char* key, double& margin) {
        try {
            margin = toReal48(strToFloat(ini->readString(kMargins, key, "0.5")));
        } catch (const Exception& e) {
            errors += std::string("\n[") + kMargins + "] " + key + ": ";
            errors += e.message();
        } catch (const std::exception& e) {
            errors += std::string("\n[") + kMargins + "] " + key + ": " + e.what();
        }
    };
    readMargin("Left", p.leftMargin);
    readMargin("Top", p.topMargin);
    readMargin("Right", p.rightMargin);
    readMargin("Bottom", p.bottomMargin);
    p.footerText = ini->readString(kMargins, "Footer", "");
    p.headerText = ini->readString(kMargins, "Header", "Page: &p");
    // The cast keeps the low 8 bits: a stored 257 gives 1, and -1 gives 255.
    p.lineSpacing = static_cast<std::uint8_t>(ini->readInteger(kSpacing, "Spacing", 1));
    if (errors.empty()) return {};
    Message report{PARVELIN_TR_NOOP("Settings",
                                    "Some settings in %1 cannot be read and keep their usual "
                                    "values:"),
                   {readPath_}};
    // report is not empty, so errors goes in as a following message: the heading naming readPath_,
    // then each failed key on its own line, since every entry starts with a line break.
    report += std::move(errors);
    return report;
}

void SettingsFile::write(const StoredSettings& s) const {
    // Always writes to settingsFilePath, even when readStart had to read a legacy file, so that
    // legacy file is never written back.
    IniFile ini(settingsFilePath(places_));
    ini.writeString(kProgram, "LastFileLoaded", s.lastFile);
    ini.writeBool(kProgram, "ConfirmDeletions", s.settings.confirmDeletions);
    ini.writeBool(kProgram, "Hints", s.hints);
    ini.writeInteger(kPosition, "Width", s.window.width);
    ini.writeInteger(kPosition, "Height", s.window.height);
    ini.writeInteger(kPosition, "Top", s.window.top);
    ini.writeInteger(kPosition, "Left", s.window.left);
    ini.writeBool(kFormStyle, "StayOnTop", s.window.stayOnTop);
    ini.writeString(kFont, "Name", s.font.name);
    ini.writeInteger(kFont, "Size", s.font.size);
    ini.writeBool(kFont, "FontStyleBold", s.font.bold);
    ini.writeBool(kFont, "FontStyleItalic", s.font.italic);
    const PrintSettings& p = s.settings.print;
    ini.writeString(kMargins, "Left", floatToStr(p.leftMargin));
    ini.writeString(kMargins, "Top", floatToStr(p.topMargin));
    ini.writeString(kMargins, "Right", floatToStr(p.rightMargin));
    ini.writeString(kMargins, "Bottom", floatToStr(p.bottomMargin));
    ini.writeString(kMargins, "Footer", p.footerText);
    ini.writeString(kMargins, "Header", p.headerText);
    ini.writeInteger(kSpacing, "Spacing", p.lineSpacing);
    s.recent.write(ini);
    // The folder is created only now, after every value has been set in ini and just before
    // updateFile puts them on disk.
    prepareSettingsFolder(ini.fileName());
    ini.updateFile();
}
