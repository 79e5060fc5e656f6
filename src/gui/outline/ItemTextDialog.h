// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The item text dialog: asks for an item's text when adding or editing. Its prompt and the
// text it starts with follow the mode; OK gives the text (at most 255 characters, without
// blanks or tabs at its start), Cancel (or Escape in the text box) gives nothing.
#include <QDialog>
#include <optional>
#include <string>

#include "gui/common/Prompter.h"

class QLabel;
class QLineEdit;
class QPushButton;

class ItemTextDialog : public QDialog {
    Q_OBJECT
public:
    explicit ItemTextDialog(QWidget* parent = nullptr);

    // Shows the dialog modally for mode (current: the text being edited).
    std::optional<std::string> ask(ItemTextMode mode, const std::string& current);

    QLabel* promptLabel = nullptr;
    QLineEdit* textEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    // OK: takes the typed text as the result and closes.
    void okClicked();
    // Puts the pointer on OK (when the dialog becomes active).
    void pointAtOk();
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void prepare();
    void putCaretAtStart();

    ItemTextMode mode_ = ItemTextMode::Edit;
    std::string current_;
    std::string result_;
};
