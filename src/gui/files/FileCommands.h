#pragma once
// New, Open, Save and Save As, the question about unsaved changes, and opening the file the
// program starts with.
#include <string>

#include "core/document/ViewStore.h"
#include "core/files/Backup.h"

class Document;
class OutlineView;
class Prompter;
class QWidget;
class RecentFiles;

class FileCommands {
public:
    FileCommands(Document& document, OutlineView& view, Prompter& prompter, QWidget& window,
                 RecentFiles& recent);

    void newFile();
    void openFile();
    void saveFile() { save(); }
    void saveFileAs();

    // Asks whether to save unsaved changes; false when the command that asked must stop
    // (Cancel, or Yes and nothing was saved).
    bool confirmDiscard();
    // Only when the document is modified: the question above; true when it may go.
    bool mayDiscard();
    bool save();    // Save; false when it was stopped or refused
    bool saveAs();  // asks for a name, then saves under it; false when nothing was saved
    // Loads a chosen file as the document.
    void openTreeFile(const std::string& fileName);
    // Opens a file of the recent files list; a file that is gone is reported and leaves the
    // list.
    void openRecent(const std::string& fileName);
    // Remembers how the document's file is shown (expanded items, selection, first row) for
    // the next time it is opened, when the outline is what the file holds.
    void rememberView();
    // The document was restored from a recovery copy: the title names its file (or none), and
    // a later Save checks the file against identity, its state when the document was last
    // loaded or saved.
    void adoptRestored(const FileIdentity& identity);

    // Opens the file the program starts with (fileName may be relative or empty). Errors are
    // reported; the outline shown before stays when nothing could be read.
    void openAtStart(const std::string& fileName);

    // The file as last loaded or saved (tests stand for another program's change with it).
    void setFileIdentity(const FileIdentity& identity) { identity_ = identity; }

private:
    // After a load that failed part way or left text out: what was read stays but no longer
    // stands for the file, so a later Save asks for a name.
    void detachFromFile(const char* title);

    // Shows the file's remembered view when the file is as it was then.
    void restoreView();
    // Shows once why the remembered views are off, when they are.
    void reportViewProblem();

    Document& document_;
    OutlineView& view_;
    Prompter& prompter_;
    QWidget& window_;
    RecentFiles& recent_;
    ViewStore views_{ViewStore::defaultFolder()};
    // The document's file as last loaded or saved, to notice a change by another program.
    FileIdentity identity_;
};
