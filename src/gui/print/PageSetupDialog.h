// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Page Setup dialog: the four print margins in inches, the line spacing and the header
// and footer templates. It shows the print settings it is given and gives the new ones on OK.
#include <QDialog>
#include <QSpinBox>
#include <optional>

#include "core/print/PrintSettings.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

// The line-spacing box: a whole number, 1 to 3. A typed number outside the range is kept
// until the box loses the focus, then replaced by the nearest bound; keys that cannot be
// part of a number are refused with a beep.
class LineSpacingBox final : public QSpinBox {
    Q_OBJECT
public:
    explicit LineSpacingBox(QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
    void keyPressEvent(QKeyEvent* e) override;
};

class PageSetupDialog final : public QDialog {
    Q_OBJECT
public:
    explicit PageSetupDialog(QWidget* owner = nullptr);

    // Shows the dialog modally with current; the settings chosen, or nothing on Cancel.
    std::optional<PrintSettings> ask(const PrintSettings& current);

    void okClicked();  // reads the controls into new settings, then closes with OK

    QFrame* bevel = nullptr;
    QLabel* marginsLabel = nullptr;
    QLineEdit* leftMarginEdit = nullptr;
    QLineEdit* rightMarginEdit = nullptr;
    QLineEdit* topMarginEdit = nullptr;
    QLineEdit* bottomMarginEdit = nullptr;
    LineSpacingBox* lineSpacingBox = nullptr;
    QLineEdit* headerEdit = nullptr;
    QLineEdit* footerEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    void fill(const PrintSettings& settings);
    PrintSettings chosen_;

protected:
    // Enter in an edit box moves the focus on, as Tab does.
    bool eventFilter(QObject* watched, QEvent* e) override;
};
