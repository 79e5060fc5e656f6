// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The document being worked on: the outline, the tree file it belongs to (its name and, to
// notice another program's change, its identity as last loaded or saved), the history of its
// changes and whether it has changes not saved there. The outline's own content
// notifications feed the history, so no command has to; view changes (expanding, collapsing,
// selecting) never do. The document is modified unless its history stands at the saved state.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/History.h"
#include "core/files/FileIdentity.h"
#include "core/outline/ItemSelection.h"
#include "core/outline/Outline.h"
#include "core/outline/OutlineFilter.h"

class Document;

// Told when the document's file or modified state changed (the window title shows both).
class DocumentListener {
public:
    virtual void documentStateChanged() = 0;

protected:
    ~DocumentListener() = default;
};

class Document : private OutlineListener {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    Outline& outline() { return outline_; }
    const Outline& outline() const { return outline_; }
    // The rows selected besides the current one (view state, never recorded).
    ItemSelection& selection() { return selection_; }
    const ItemSelection& selection() const { return selection_; }
    // The filter over the rows (view state, never recorded).
    OutlineFilter& filter() { return filter_; }
    const OutlineFilter& filter() const { return filter_; }

    // The tree file of the document; empty when it has none.
    const std::string& fileName() const { return fileName_; }
    // The file as it was when the document last loaded or saved it (or when a restored copy
    // was taken): Save asks before replacing a file that no longer matches it.
    const FileIdentity& fileIdentity() const { return identity_; }
    // Without a file: whether the outline was started by New (or restored from an untitled
    // outline's copy) rather than left without one (the outline shown at start, a load that
    // failed part way). The window title tells them apart.
    bool isNewFile() const { return fileName_.empty() && newFile_; }

    // The one place the document's file changes, for each way it can:
    // the outline was loaded whole from fileName: it is that file now, with nothing to undo;
    void loadedFrom(const std::string& fileName);
    // the outline was written to fileName (Save, Save As): it now belongs to that file;
    void savedTo(const std::string& fileName);
    // the outline was restored from a recovery copy of the changes to fileName (empty for an
    // untitled outline), which then was the file identity tells: it has unsaved changes;
    void restoredFrom(const std::string& fileName, const FileIdentity& identity);
    // New: the outline is emptied and belongs to no file, with nothing to undo or save;
    void startNew();
    // what the outline holds is not its file (a load failed part way or dropped text): it
    // belongs to no file, has nothing to undo and counts as changed.
    void detachFromFile();
    // Names the file without knowing its state (Save then checks nothing against it).
    void setFileName(const std::string& fileName);

    // One undo step: every content change while it lives undoes as one, named label
    // ("Delete" gives "Undo Delete"). Steps inside steps fold into the outermost one.
    class Step {
    public:
        Step(Document& document, std::string_view label) : document_(document) {
            document_.beginStep(label);
        }
        ~Step() { document_.endStep(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        Document& document_;
    };
    void beginStep(std::string_view label);
    void endStep();
    // Ends the step unrecorded; the caller has taken back what it changed (History::cancelStep).
    void cancelStep();

    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    std::string undoLabel() const { return history_.undoLabel(); }
    std::string redoLabel() const { return history_.redoLabel(); }
    // Take back the latest step, or do it again. Return the item the step concerned (1-based,
    // 0 when none) for the caller to select and bring into sight (makeVisible).
    std::int32_t undo();
    std::int32_t redo();
    // After New and Open: nothing to undo; follow with markSaved or markUnsaved.
    void clearHistory();
    // Memory of recorded changes before the oldest steps are dropped (256 MB by default).
    void setHistoryLimit(std::size_t bytes);
    const History& history() const { return history_; }

    bool modified() const { return modified_; }
    // The outline now equals what its file holds (after a load or a save).
    void markSaved();
    // No point of the history equals the file (a load that dropped data, a recovered copy).
    void markUnsaved();

    void addListener(DocumentListener* listener);
    void removeListener(DocumentListener* listener);

private:
    void contentChanged(const OutlineChange& change) override;
    void updateModified();
    void notifyState();
    // Sets the file and tells the listeners once, with the modified state that follows.
    void setFile(const std::string& fileName, const FileIdentity& identity, bool newFile);

    Outline outline_;
    History history_{outline_};
    ItemSelection selection_{outline_};
    OutlineFilter filter_{outline_};
    std::string fileName_;
    FileIdentity identity_;
    bool newFile_ = false;
    bool modified_ = false;
    std::vector<DocumentListener*> listeners_;
};
