// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help viewer: a window of the program showing the help file (HTML) at a topic.
#include <QString>
#include <QWidget>

class QTextBrowser;

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Shows the file at the anchor named topic and brings the window to the front. Returns
    // false, showing a note in the window instead, when the file cannot be read.
    bool showTopic(const QString& path, const QString& topic);

    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
    QString path_;
};

// The help file later help requests open: the bare name at start, the full path after the
// Help command has found it.
