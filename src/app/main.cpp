// Program start: the start-up screen, the main window, the two kept dialogs, the event loop.
#include <QApplication>

#include "app/MainOutline.h"
#include "app/StartupScreen.h"
#include "files/LoadFileDialog.h"
#include "outline/EditItemDialog.h"

int main(int argc, char* argv[]) {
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
