#include "gui/common/WindowTitle.h"

#include <QVariant>
#include <QWidget>

#include "gui/common/MessageBox.h"

namespace {

// The title as last set, and whether the mark shows, kept on the window itself.
constexpr const char* kTitleProperty = "parvelinTitle";
constexpr const char* kUnsavedProperty = "parvelinUnsaved";

void showTitle(QWidget& window) {
    const QString title = window.property(kTitleProperty).toString();
    const bool unsaved = window.property(kUnsavedProperty).toBool();
    window.setWindowTitle(unsaved ? QStringLiteral("*") + title : title);
    window.setAccessibleName(window.windowTitle().trimmed());
}

}  // namespace

void applyWindowTitle(QWidget& window, const std::string& title) {
    window.setProperty(kTitleProperty, toDisplay(title));
    showTitle(window);
}

void setUnsavedMark(QWidget& window, bool unsaved) {
    if (window.property(kUnsavedProperty).toBool() == unsaved) return;
    window.setProperty(kUnsavedProperty, unsaved);
    if (!window.property(kTitleProperty).isValid())
        window.setProperty(kTitleProperty, window.windowTitle());
    showTitle(window);
}

UnsavedTitleMark::UnsavedTitleMark(Document& document, QWidget& window)
    : document_(document), window_(window) {
    document_.addListener(this);
    documentStateChanged();
}

UnsavedTitleMark::~UnsavedTitleMark() {
    document_.removeListener(this);
}

void UnsavedTitleMark::documentStateChanged() {
    setUnsavedMark(window_, document_.modified());
}
