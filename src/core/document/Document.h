#pragma once
// The document being worked on: the outline, the tree file it belongs to and whether it has
// changes not saved there. The outline's own content notifications mark it modified, so no
// command has to; view changes (expanding, collapsing, selecting) never do.
#include <string>
#include <vector>

#include "core/outline/Outline.h"

class Document;

// Told when the document's file name or modified state changed (the window title shows both).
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

    // The tree file of the document; empty when it has none.
    const std::string& fileName() const { return fileName_; }
    void setFileName(const std::string& fileName);

    bool modified() const { return modified_; }
    // The outline now equals what its file holds (after a load or a save), or does not.
    void markSaved();
    void markModified();

    void addListener(DocumentListener* listener);
    void removeListener(DocumentListener* listener);

private:
    void contentChanged(const OutlineChange& change) override;
    void setModified(bool modified);
    void notifyState();

    Outline outline_;
    std::string fileName_;
    bool modified_ = false;
    std::vector<DocumentListener*> listeners_;
};
