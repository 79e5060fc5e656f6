// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// New, Open, Save and Save As, the question about unsaved changes, and opening the file the
// program starts with. The document keeps its file's name and identity (and the window title
// follows it); these commands tell it what happened and keep the recent files.
#include <string>

#include "core/document/ViewStore.h"

class Document;
class ItemCommands;
class OutlineView;
class Prompter;
class RecentFiles;

class FileCommands {
public:
    FileCommands(Document& document, OutlineView& view, Prompter& prompter, RecentFiles& recent,
                 ItemCommands& items);

    void newFile();
    void openFile();
    void saveFile() { save(); }
    void saveFileAs();

    // Asks whether to save unsaved changes; false when the command that asked must stop
    // (Cancel, or Yes and nothing was saved).
    bool confirmDiscard();
    // Only when the document is modified: the question above; true when it may go.
    bool mayDiscard();
    bool save();    // Save; false when it was stopped (a refused save raises its error)
    bool saveAs();  // asks for a name, then saves under it; false when nothing was saved
    // Loads a chosen file as the document.
    void openTreeFile(const std::string& fileName);
    // Opens a file of the recent files list; a file that is gone is reported and leaves the
    // list.
    void openRecent(const std::string& fileName);
    // Remembers how the document's file is shown (expanded items, selection, first row) for
    // the next time it is opened, when the outline is what the file holds.
    void rememberView();
    // Reads the document's file again as another program left it: the outline becomes what
    // the file holds, with nothing to undo, keeping expansion and selection where the items
    // still match (carryView). A file that cannot be read whole raises its error and leaves
    // the outline as it was.
    void reloadFromDisk();
    // The document was restored from a recovery copy: the view's commands follow its items.
    void adoptRestored();

    // Opens the file the program starts with (fileName may be relative or empty). Errors are
    // reported; the outline shown before stays when nothing could be read.
    void openAtStart(const std::string& fileName);

private:
    // Shows the file's remembered view when the file is as it was then.
    void restoreView();
    // Shows once why the remembered views are off, when they are.
    void reportViewProblem();

    Document& document_;
    OutlineView& view_;
    Prompter& prompter_;
    RecentFiles& recent_;
    ItemCommands& items_;  // its collapse-or-expand-all starts over with each new outline
    ViewStore views_{ViewStore::defaultFolder()};
};
