// Reading the settings file at start and writing it at close.
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <memory>

#include "app/AppHints.h"
#include "app/MainWindow.h"
#include "core/settings/ProfileFile.h"
#include "core/settings/ProgramState.h"
#include "core/settings/SettingsPath.h"
#include "core/text/Numbers.h"
#include "gui/common/MessageDlg.h"

namespace {

constexpr const char* kProgram = "PARVELIN";
constexpr const char* kPosition = "Position";
constexpr const char* kFormStyle = "FormStyle";
constexpr const char* kFont = "Font";
constexpr const char* kMargins = "Print margins";
constexpr const char* kSpacing = "Line Spacing";

// The file opened by the first reading step at start, kept until the last one.
std::unique_ptr<ProfileFile> startupSettings;

SettingsPlaces Places() {
    return SettingsPlaces::FromEnvironment(
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
}

std::unique_ptr<ProfileFile> OpenSettings() {
    return std::make_unique<ProfileFile>(SettingsFilePath(Places()));
}

// The settings read at start. A PARVELIN.INI left in the current directory by an older
// version is read this once and copied to the configuration folder; when the copy cannot be
// written, the settings are still read from it and the write at close reports the failure.
std::unique_ptr<ProfileFile> OpenSettingsAtStart() {
    const SettingsPlaces places = Places();
    const std::string legacy = LegacySettingsFile(places);
    if (legacy.empty()) return std::make_unique<ProfileFile>(SettingsFilePath(places));
    try {
        MigrateSettingsFile(legacy, SettingsFilePath(places));
    } catch (const std::exception&) {
        return std::make_unique<ProfileFile>(legacy);
    }
    return std::make_unique<ProfileFile>(SettingsFilePath(places));
}

// Window position and size are 16-bit values.
int Low16(std::int32_t v) {
    return static_cast<std::int16_t>(v);
}

}  // namespace

void MainWindow::ReadSettingsBeforeLoad() {
    startupSettings = OpenSettingsAtStart();
    const ProfileFile& ini = *startupSettings;
    // The name keeps the case it was stored in: the file system tells names apart by case.
    CurrentFileName = ini.ReadString(kProgram, "LastFileLoaded", "");
    ConfirmDeletions = ini.ReadBool(kProgram, "ConfirmDeletions", true);
    confirmDeletionsAction->setChecked(ConfirmDeletions);
    const bool hints = ini.ReadBool(kProgram, "Hints", true);
    SetApplicationShowHint(hints);
    hintsAction->setChecked(hints);
}

void MainWindow::ReadSettingsAfterLoad() {
    const std::unique_ptr<ProfileFile> ini =
        startupSettings ? std::move(startupSettings) : OpenSettings();

    SetOuterSize(Low16(ini->ReadInteger(kPosition, "Width", 400)),
                 Low16(ini->ReadInteger(kPosition, "Height", 300)));
    move(Low16(ini->ReadInteger(kPosition, "Left", 1)),
         Low16(ini->ReadInteger(kPosition, "Top", 1)));

    // Only the tick: the window order follows on the first paint.
    stayOnTopAction->setChecked(ini->ReadBool(kFormStyle, "StayOnTop", false));

    QFont font = outlineView->font();
    font.setFamily(ToDisplay(ini->ReadString(kFont, "Name", "System")));
    const std::int32_t size = ini->ReadInteger(kFont, "Size", 10);
    if (size > 0)
        font.setPointSize(size);
    else if (size < 0)
        font.setPixelSize(-size);  // a negative size is a height in pixels
    if (ini->ReadBool(kFont, "FontStyleBold", false)) {
        font.setBold(true);
        font.setItalic(false);
        font.setUnderline(false);
        font.setStrikeOut(false);
    } else {
        font.setBold(false);
    }
    if (ini->ReadBool(kFont, "FontStyleItalic", false)) font.setItalic(true);
    outlineView->setFont(font);

    // A margin that is not a number is reported and keeps its value; the settings after it
    // are still read, so that closing writes them back.
    const auto readMargin = [&ini](const char* key, double& margin) {
        RunGuarded([&] { margin = ToReal48(StrToFloat(ini->ReadString(kMargins, key, "0.5"))); });
    };
    readMargin("Left", LeftMargin);
    readMargin("Top", TopMargin);
    readMargin("Right", RightMargin);
    readMargin("Bottom", BottomMargin);
    FooterText = ini->ReadString(kMargins, "Footer", "");
    HeaderText = ini->ReadString(kMargins, "Header", "Page: &p");
    LineSpacing = static_cast<std::uint8_t>(ini->ReadInteger(kSpacing, "Spacing", 1));
}

void MainWindow::WriteSettings() {
    const std::unique_ptr<ProfileFile> ini = OpenSettings();
    ini->WriteString(kProgram, "LastFileLoaded", CurrentFileName);
    ini->WriteBool(kProgram, "ConfirmDeletions", ConfirmDeletions);
    ini->WriteBool(kProgram, "Hints", ApplicationShowHint());
    const QSize outer = OuterSize();
    ini->WriteInteger(kPosition, "Width", outer.width());
    ini->WriteInteger(kPosition, "Height", outer.height());
    ini->WriteInteger(kPosition, "Top", y());
    ini->WriteInteger(kPosition, "Left", x());
    ini->WriteBool(kFormStyle, "StayOnTop", stayOnTopAction->isChecked());
    const QFont font = outlineView->font();
    ini->WriteString(kFont, "Name", FromDisplay(font.family()));
    ini->WriteInteger(kFont, "Size", font.pointSize() > 0 ? font.pointSize() : -font.pixelSize());
    ini->WriteBool(kFont, "FontStyleBold", font.bold());
    ini->WriteBool(kFont, "FontStyleItalic", font.italic());
    ini->WriteString(kMargins, "Left", FloatToStr(LeftMargin));
    ini->WriteString(kMargins, "Top", FloatToStr(TopMargin));
    ini->WriteString(kMargins, "Right", FloatToStr(RightMargin));
    ini->WriteString(kMargins, "Bottom", FloatToStr(BottomMargin));
    ini->WriteString(kMargins, "Footer", FooterText);
    ini->WriteString(kMargins, "Header", HeaderText);
    ini->WriteInteger(kSpacing, "Spacing", LineSpacing);
    PrepareSettingsFolder(ini->FileName());
    ini->UpdateFile();
}
