// The About command and Help.
#include <QFileInfo>

#include "app/AboutBox.h"
#include "app/HelpViewer.h"
#include "app/MainWindow.h"
#include "gui/common/MessageDlg.h"

void MainWindow::showAbout() {
    AboutBox box(this);
    box.closeTimer->stop();  // the command's box stays until OK
    frmAbout = &box;
    ExecModal(box);
    if (frmAbout == &box) frmAbout = nullptr;
}

void MainWindow::showHelp() {
    // Only the program's own places count, never the current directory.
    const QString path = HelpFilePath();
    if (path.isEmpty()) {
        MessageDlg("  Unable to locate file:   \r\n   PARVELIN.HLP", MsgDlgType::Plain, mbOK);
        return;
    }
    ApplicationHelpFile() = path;
    OpenHelpViewer(this).ShowTopic(path, QStringLiteral("Contents"));
}
