// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers to the item text dialog, queued in code before the command that shows it.
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "gui/common/MessageBox.h"
#include "gui/outline/ItemTextDialog.h"

// Types text and presses OK; records the text the box showed first when shown is given.
inline void answerText(const QString& text, QString* shown = nullptr) {
    modal::operate([text, shown](QDialog& d) {
        auto& dlg = static_cast<ItemTextDialog&>(d);
        if (shown) *shown = dlg.textEdit->text();
        dlg.textEdit->setText(text);
        dlg.okButton->click();
    });
}

// Presses Cancel.
inline void answerCancel() {
    modal::operate([](QDialog& d) { static_cast<ItemTextDialog&>(d).cancelButton->click(); });
}
