#include "core/document/Document.h"

#include <algorithm>

Document::Document() {
    outline_.addListener(this);
}

Document::~Document() {
    outline_.removeListener(this);
}

void Document::setFileName(const std::string& fileName) {
    if (fileName == fileName_) return;
    fileName_ = fileName;
    notifyState();
}

void Document::markSaved() {
    setModified(false);
}

void Document::markModified() {
    setModified(true);
}

void Document::contentChanged(const OutlineChange&) {
    setModified(true);
}

void Document::setModified(bool modified) {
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
    for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->documentStateChanged();
}
