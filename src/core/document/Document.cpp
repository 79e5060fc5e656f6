// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/document/Document.h"

#include <algorithm>

// The document registers with its own outline so that content changes reach contentChanged; the
// destructor removes it again.
Document::Document() {
    outline_.addListener(this);
}

Document::~Document() {
    outline_.removeListener(this);
}

void Document::setFileName(const std::string& fileName) {
    if (fileName == fileName_) return;
    fileName_ = fileName;
    // A new name comes with no known identity, so Save checks nothing against it; the same name
    // keeps the identity it had.
    identity_ = {};
    notifyState();
}

void Document::setFile(const std::string& fileName, const FileIdentity& identity, bool newFile) {
    fileName_ = fileName;
    identity_ = identity;
    newFile_ = newFile;
    // The listeners hear of the file once, with the modified state that goes with it.
    modified_ = !history_.atSavedState();
    notifyState();
}

void Document::loadedFrom(const std::string& fileName) {
    // Clearing before marking makes the empty history the saved state, so the loaded document
    // reads as unmodified.
    history_.clear();
    history_.markSaved();
    setFile(fileName, identityOf(fileName), false);
}

void Document::savedTo(const std::string& fileName) {
    history_.markSaved();
    setFile(fileName, identityOf(fileName), false);
}

void Document::restoredFrom(const std::string& fileName, const FileIdentity& identity) {
    // With no saved point the document stays modified until a save; an empty name marks an
    // untitled copy, which then counts as new.
    history_.markUnsaved();
    setFile(fileName, identity, fileName.empty());
}

void Document::startNew() {
    outline_.clear();
    history_.clear();
    history_.markSaved();
    setFile({}, {}, true);
}

void Document::detachFromFile() {
    history_.clear();
    history_.markUnsaved();
    setFile({}, {}, false);
}

void Document::beginStep(std::string_view label) {
    history_.beginStep(label);
}

void Document::endStep() {
    history_.endStep();
    updateModified();
}

void Document::cancelStep() {
    history_.cancelStep();
    updateModified();
}

std::int32_t Document::undo() {
    // The guard runs updateModified when history_.undo returns and also when it throws, which
    // happens after the history has been cleared, so the modified flag still follows.
    struct Update {
        Document& d;
        ~Update() { d.updateModified(); }
    } update{*this};
    return history_.undo();
}

std::int32_t Document::redo() {
    struct Update {
        Document& d;
        ~Update() { d.updateModified(); }
    } update{*this};
    return history_.redo();
}

void Document::clearHistory() {
    history_.clear();
    updateModified();
}

void Document::setHistoryLimit(std::size_t bytes) {
    history_.setLimit(bytes);
    updateModified();
}

void Document::markSaved() {
    history_.markSaved();
    updateModified();
}

void Document::markUnsaved() {
    history_.markUnsaved();
    updateModified();
}

void Document::contentChanged(const OutlineChange& change) {
    // Undo and redo settle the state once they are done.
    if (history_.applying()) return;
    history_.record(change);
    updateModified();
}

void Document::updateModified() {
    const bool modified = !history_.atSavedState();
    // Listeners hear only of real changes of the flag, not of every recorded change.
    if (modified == modified_) return;
    modified_ = modified;
    notifyState();
}

void Document::addListener(DocumentListener* listener) {
    listeners_.push_back(listener);
}

void Document::removeListener(DocumentListener* listener) {
    std::erase(listeners_, listener);
}

void Document::notifyState() {
    // Indexing instead of iterators keeps the loop valid if a listener adds another listener while
    // being told.
    for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->documentStateChanged();
}
