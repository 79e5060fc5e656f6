// Program start: the start-up screen, the main window, the two kept dialogs, the event loop.
#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "app/MainOutline.h"
#include "app/StartupScreen.h"
#include "files/LoadFileDialog.h"
#include "formats/CommandLine.h"
#include "outline/EditItemDialog.h"

int main(int argc, char* argv[]) {
    // --help, --version and --convert are answered before any window system is needed.
    {
        std::string out, err;
        const auto status = RunCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                           PARVELIN_VERSION, out, err);
        std::fputs(out.c_str(), stdout);
        std::fputs(err.c_str(), stderr);
        if (status) return *status;
    }
    QApplication app(argc, argv);
    ShowStartupScreen();
    QApplication::setApplicationName(QStringLiteral("Parvelin"));
    QApplication::setApplicationDisplayName(QString());
    frmMainOutline = new TfrmMainOutline;
    frmMainOutline->setAttribute(Qt::WA_DeleteOnClose);
    frmMainOutline->FormCreate();
    WaitForStartupScreen();
    frmMainOutline->show();
    frmEditItem = new TfrmEditItem(frmMainOutline);
    frmLoadFile = new TfrmLoadFile(frmMainOutline);
    return QApplication::exec();
}
