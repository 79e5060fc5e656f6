// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box and the help viewer.
#include <QPointer>
#include <QString>

#include "gui/help/HelpViewer.h"

class Prompter;
class QWidget;

class HelpCommands {
public:
    HelpCommands(Prompter& prompter, QWidget& window) : prompter_(prompter), window_(window) {}

    void showAbout();
    void showHelp();

    // Where the help file is looked for first: the program's folder unless set (tests).
    QString helpFileDirectory() const;
    void setHelpFileDirectory(const QString& dir) { helpDirectory_ = dir; }
    // The help file found; empty when there is none.
    QString helpFilePath() const;
    // The help file the viewer last showed.
    const QString& helpFile() const { return helpFile_; }
    // The help viewer while it is open.
    HelpViewer* viewer() const { return viewer_; }

private:
    Prompter& prompter_;
    QWidget& window_;
    QString helpDirectory_;
    QString helpFile_ = QStringLiteral("PARVELIN.HLP");
    QPointer<HelpViewer> viewer_;
};
