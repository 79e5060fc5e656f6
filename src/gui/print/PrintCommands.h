// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing the outline and the page setup.
class Document;
class OutlineView;
class Prompter;
class QWidget;
struct Settings;

class PrintCommands {
public:
    PrintCommands(Document& document, OutlineView& view, Prompter& prompter, Settings& settings,
                  QWidget& window);

    void printOutline();
    void pageSetup();

private:
    Document& document_;
    OutlineView& view_;
    Prompter& prompter_;
    Settings& settings_;
    QWidget& window_;  // owns the progress window
};
