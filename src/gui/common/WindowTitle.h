#pragma once
// A window's title from the program's bytes; screen readers get it without the leading blank
// some titles carry. While the window's document has unsaved changes the title starts with
// "*", whichever command set the title.
#include <string>

#include "core/document/Document.h"

class QWidget;

void applyWindowTitle(QWidget& window, const std::string& title);

// Shows or hides the leading "*" of the window's title (the title text set stays as it is).
void setUnsavedMark(QWidget& window, bool unsaved);

// Keeps the mark on a window's title in step with a document's modified state.
class UnsavedTitleMark final : private DocumentListener {
public:
    UnsavedTitleMark(Document& document, QWidget& window);
    ~UnsavedTitleMark();
    UnsavedTitleMark(const UnsavedTitleMark&) = delete;
    UnsavedTitleMark& operator=(const UnsavedTitleMark&) = delete;

private:
    void documentStateChanged() override;

    Document& document_;
    QWidget& window_;
};
