#include "core/settings/SettingsFile.h"

#include "core/text/Numbers.h"

namespace {

constexpr const char* kProgram = "PARVELIN";
constexpr const char* kPosition = "Position";
constexpr const char* kFormStyle = "FormStyle";
constexpr const char* kFont = "Font";
constexpr const char* kMargins = "Print margins";
constexpr const char* kSpacing = "Line Spacing";

// Window position and size are 16-bit values.
int Low16(std::int32_t v) {
    return static_cast<std::int16_t>(v);
}

}  // namespace

void SettingsFile::readStart(StoredSettings& s) {
    const std::string legacy = LegacySettingsFile(places_);
    std::string path = SettingsFilePath(places_);
    if (!legacy.empty()) {
        try {
            MigrateSettingsFile(legacy, path);
        } catch (const std::exception&) {
            path = legacy;
        }
    }
    startFile_ = std::make_unique<ProfileFile>(path);
    const ProfileFile& ini = *startFile_;
    // The name keeps the case it was stored in: the file system tells names apart by case.
    s.lastFile = ini.ReadString(kProgram, "LastFileLoaded", "");
    s.settings.confirmDeletions = ini.ReadBool(kProgram, "ConfirmDeletions", true);
    s.hints = ini.ReadBool(kProgram, "Hints", true);
    s.recent.read(ini);
}

std::vector<std::string> SettingsFile::readRest(StoredSettings& s) {
    const std::unique_ptr<ProfileFile> ini =
        startFile_ ? std::move(startFile_)
                   : std::make_unique<ProfileFile>(SettingsFilePath(places_));
    WindowPlacement& w = s.window;
    w.width = Low16(ini->ReadInteger(kPosition, "Width", 400));
    w.height = Low16(ini->ReadInteger(kPosition, "Height", 300));
    w.left = Low16(ini->ReadInteger(kPosition, "Left", 1));
    w.top = Low16(ini->ReadInteger(kPosition, "Top", 1));
    w.stayOnTop = ini->ReadBool(kFormStyle, "StayOnTop", false);

    FontChoice& f = s.font;
    f.name = ini->ReadString(kFont, "Name", "System");
    f.size = ini->ReadInteger(kFont, "Size", 10);
    f.bold = ini->ReadBool(kFont, "FontStyleBold", false);
    f.italic = ini->ReadBool(kFont, "FontStyleItalic", false);

    std::vector<std::string> errors;
    PrintSettings& p = s.settings.print;
    const auto readMargin = [&](const char* key, double& margin) {
        try {
            margin = ToReal48(StrToFloat(ini->ReadString(kMargins, key, "0.5")));
        } catch (const std::exception& e) {
            errors.emplace_back(e.what());
        }
    };
    readMargin("Left", p.LeftMargin);
    readMargin("Top", p.TopMargin);
    readMargin("Right", p.RightMargin);
    readMargin("Bottom", p.BottomMargin);
    p.FooterText = ini->ReadString(kMargins, "Footer", "");
    p.HeaderText = ini->ReadString(kMargins, "Header", "Page: &p");
    p.LineSpacing = static_cast<std::uint8_t>(ini->ReadInteger(kSpacing, "Spacing", 1));
    return errors;
}

void SettingsFile::write(const StoredSettings& s) const {
    ProfileFile ini(SettingsFilePath(places_));
    ini.WriteString(kProgram, "LastFileLoaded", s.lastFile);
    ini.WriteBool(kProgram, "ConfirmDeletions", s.settings.confirmDeletions);
    ini.WriteBool(kProgram, "Hints", s.hints);
    ini.WriteInteger(kPosition, "Width", s.window.width);
    ini.WriteInteger(kPosition, "Height", s.window.height);
    ini.WriteInteger(kPosition, "Top", s.window.top);
    ini.WriteInteger(kPosition, "Left", s.window.left);
    ini.WriteBool(kFormStyle, "StayOnTop", s.window.stayOnTop);
    ini.WriteString(kFont, "Name", s.font.name);
    ini.WriteInteger(kFont, "Size", s.font.size);
    ini.WriteBool(kFont, "FontStyleBold", s.font.bold);
    ini.WriteBool(kFont, "FontStyleItalic", s.font.italic);
    const PrintSettings& p = s.settings.print;
    ini.WriteString(kMargins, "Left", FloatToStr(p.LeftMargin));
    ini.WriteString(kMargins, "Top", FloatToStr(p.TopMargin));
    ini.WriteString(kMargins, "Right", FloatToStr(p.RightMargin));
    ini.WriteString(kMargins, "Bottom", FloatToStr(p.BottomMargin));
    ini.WriteString(kMargins, "Footer", p.FooterText);
    ini.WriteString(kMargins, "Header", p.HeaderText);
    ini.WriteInteger(kSpacing, "Spacing", p.LineSpacing);
    s.recent.write(ini);
    PrepareSettingsFolder(ini.FileName());
    ini.UpdateFile();
}
