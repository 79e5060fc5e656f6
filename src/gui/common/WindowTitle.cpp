#include "gui/common/WindowTitle.h"

#include <QWidget>

#include "gui/common/MessageDlg.h"

void SetWindowTitle(QWidget& window, const std::string& title) {
    window.setWindowTitle(ToDisplay(title));
    window.setAccessibleName(window.windowTitle().trimmed());
}
