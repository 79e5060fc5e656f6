// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sorting the entire outline through the external sorter program.
#include <QString>

class Document;
class ItemCommands;
class OutlineView;
class Prompter;
class QWidget;

class SortCommand {
public:
    SortCommand(Document& document, OutlineView& view, Prompter& prompter, QWidget& window,
                ItemCommands& items);

    void sortEntireList();

    // Where the sorter is looked for: the program's own folder unless set (tests).
    QString sorterPath() const;
    void setSorterDirectory(const QString& dir);

private:
    Document& document_;
    OutlineView& view_;
    Prompter& prompter_;
    QWidget& window_;      // locked while the sorter runs
    ItemCommands& items_;  // its collapse-or-expand-all starts over after a sort
    QString sorterDirectory_;
    bool running_ = false;
};
