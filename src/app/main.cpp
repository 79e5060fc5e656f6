// SPDX-License-Identifier: GPL-3.0-or-later
// Program start: the start-up screen, the main window, the event loop.
#include <QApplication>
#include <QFile>
#include <QIcon>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/StartupScreen.h"
#include "core/formats/CommandLine.h"
#include "gui/common/Translation.h"

namespace {

// The folder the program runs from, before Qt can say it: the link the kernel keeps to it.
std::string programFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

}  // namespace

int main(int argc, char* argv[]) {
    // --help, --version and --convert are answered before any window system is needed.
    {
        std::string out, err;
        const auto status =
            runCommandLine(std::vector<std::string>(argv + 1, argv + argc), PARVELIN_VERSION, out,
                           err, commandLineTranslator(programFolder()));
        std::fputs(out.c_str(), stdout);
        std::fputs(err.c_str(), stderr);
        if (status) return *status;
    }
    QApplication app(argc, argv);
    // Qt's own texts and Parvelin's in the user's language, when there is a translation.
    installTranslations(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    QApplication::setApplicationName(QStringLiteral("Parvelin"));
    QApplication::setApplicationVersion(QStringLiteral(PARVELIN_VERSION));
    // The desktop entry's name, so that the window is matched to its launcher and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.parvelin.Parvelin"));
    // The icon theme's copy when installed, else the one built in.
    QIcon builtIn;
    for (int size : {16, 32, 48, 64, 128, 256})
        builtIn.addFile(QStringLiteral(":/icons/parvelin-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.parvelin.Parvelin"), builtIn));

    // A file named on the command line opens instead of the last one; the options were
    // checked above, and the toolkit's own are gone from argv. The name stays bytes (it need
    // not be UTF-8) and is made absolute now: the current directory follows the folders the
    // user browses.
    std::string fileToOpen;
    if (const auto file = fileArgument(std::vector<std::string>(argv + 1, argv + argc))) {
        std::error_code ec;
        const std::filesystem::path path(*file);
        fileToOpen = path.is_absolute()
                         ? *file
                         : (std::filesystem::current_path(ec) / path).lexically_normal().string();
        if (ec) fileToOpen = *file;
    }

    const QPointer<AboutBox> startupScreen = showStartupScreen();
    QApplication::setApplicationDisplayName(QString());
    Application parvelin;
    parvelin.start(fileToOpen);
    waitForStartupScreen(startupScreen);
    parvelin.window().show();
    return QApplication::exec();
}
