// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/help/HelpCommands.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include "core/settings/ProgramFiles.h"
#include "gui/common/Prompter.h"
#include "gui/help/AboutBox.h"

void HelpCommands::showAbout() {
    AboutBox box(&window_);
    box.closeTimer->stop();  // the command's box stays until OK
    execModal(box);
}

QString HelpCommands::helpFileDirectory() const {
    return helpDirectory_.isEmpty() ? QCoreApplication::applicationDirPath() : helpDirectory_;
}

QString HelpCommands::helpFilePath() const {
    return QFile::decodeName(findProgramFile(QFile::encodeName(helpFileDirectory()).toStdString(),
                                             "PARVELIN.HLP", ProgramFileKind::Data)
                                 .c_str());
}

void HelpCommands::showHelp() {
    // Only the program's own places count, never the current directory.
    const QString path = helpFilePath();
    if (path.isEmpty()) {
        prompter_.message(
            PARVELIN_TR_NOOP("HelpCommands", "  Unable to locate file:   \r\n   PARVELIN.HLP"),
            MessageKind::Plain, MessageButton::Ok);
        return;
    }
    helpFile_ = path;
    if (!viewer_) {
        viewer_ = new HelpViewer(&window_);
        // Beside the program's window rather than wherever the window manager puts it.
        viewer_->move(window_.frameGeometry().topLeft() + QPoint(40, 40));
    }
    viewer_->showTopic(path, QStringLiteral("Contents"));
}
