#pragma once
// New, Open, Save and Save As, the question about unsaved changes, and opening the file the
// program starts with.
#include <string>

#include "core/files/Backup.h"

class Document;
class OutlineView;
class Prompter;
class QWidget;

class FileCommands {
public:
    FileCommands(Document& document, OutlineView& view, Prompter& prompter, QWidget& window);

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
    // Opens the file the program starts with (fileName may be relative or empty). Errors are
    // reported; the outline shown before stays when nothing could be read.
    void openAtStart(const std::string& fileName);

    // The file as last loaded or saved (tests stand for another program's change with it).
    void setFileIdentity(const FileIdentity& identity) { identity_ = identity; }

private:
    // After a load that failed part way or left text out: what was read stays but no longer
    // stands for the file, so a later Save asks for a name.
    void detachFromFile(const char* title);

    Document& document_;
    OutlineView& view_;
    Prompter& prompter_;
    QWidget& window_;
    // The document's file as last loaded or saved, to notice a change by another program.
    FileIdentity identity_;
};
