// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/outline/ItemTextDialog.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "core/text/ShortText.h"
#include "gui/common/DesktopFont.h"
#include "gui/common/MessageBox.h"

// A title bar with a system menu and a close button, kept above other windows. Its children are
// placed at fixed pixel positions, and growWithFont runs last so it finds all of them in place.
ItemTextDialog::ItemTextDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("itemTextDialog"));
    setWindowTitle(QCoreApplication::translate("ItemTextDialog", "Edit Item"));
    // Laid out for a 14-pixel font; the desktop's font (inherited) may make it grow.
    setFixedSize(379, 172);

    promptLabel = new QLabel(this);
    promptLabel->setObjectName(QStringLiteral("promptLabel"));
    promptLabel->setGeometry(2, 20, 375, 45);
    promptLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    promptLabel->setTextFormat(Qt::PlainText);

    textEdit = new QLineEdit(this);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    textEdit->setGeometry(26, 67, 328, 34);
    textEdit->installEventFilter(this);
    textEdit->setAccessibleName(QCoreApplication::translate("ItemTextDialog", "Item text"));

    okButton = new QPushButton(QCoreApplication::translate("ItemTextDialog", "&OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(80, 121, 100, 32);
    // As the default button, OK is the one Enter presses while the text box has the keys.
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, [this] { okClicked(); });

    cancelButton = new QPushButton(QCoreApplication::translate("ItemTextDialog", "&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(200, 121, 100, 32);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    growWithFont(*this, desktopFontGrowth(14));
}

// mode_ and current_ are stored before the dialog runs, because prepare() reads them when it is
// shown. result_ is set only by okClicked, and anything but Ok gives nullopt.
std::optional<std::string> ItemTextDialog::ask(ItemTextMode mode, const std::string& current) {
    mode_ = mode;
    current_ = current;
    if (execModal(*this) != ModalResult::Ok) return std::nullopt;
    return result_;
}

// Both add modes clear the text box, so text left from an earlier use of the dialog does not show
// up. Edit starts from the item's text.
void ItemTextDialog::prepare() {
    switch (mode_) {
        case ItemTextMode::AddAtLevel:
            promptLabel->setText(QCoreApplication::translate(
                "ItemTextDialog",
                "Enter the name of the new item you are\ninserting into your outline:"));
            textEdit->clear();
            break;
        case ItemTextMode::AddChild:
            promptLabel->setText(QCoreApplication::translate(
                "ItemTextDialog",
                "Enter the name of the new child to add\nBELOW the current item:"));
            textEdit->clear();
            break;
        case ItemTextMode::Edit:
            promptLabel->setText(QCoreApplication::translate(
                "ItemTextDialog",
                "Make your modifications to the item below\nthen click OK to save it."));
            textEdit->setText(toDisplay(current_));
            break;
    }
    textEdit->setFocus(Qt::OtherFocusReason);
    // The caret goes to the start with nothing selected, so typing does not replace an edited
    // text.
    putCaretAtStart();
}

void ItemTextDialog::putCaretAtStart() {
    textEdit->deselect();
    textEdit->setCursorPosition(0);
}

// Three quarters across and halfway down the button: a 100 by 32 button puts the pointer at (75,
// 16) within it.
void ItemTextDialog::pointAtOk() {
    const int w = okButton->width();
    const int h = okButton->height();
    QCursor::setPos(okButton->mapToGlobal(QPoint(w - w / 4, h / 2)));
}

// Leading blanks are stripped before the cut, so they do not use up any of the allowed characters.
void ItemTextDialog::okClicked() {
    result_ = cutToChars(stripLeadingBlanks(fromDisplay(textEdit->text())));
    accept();
}

// prepare() runs after the base showEvent, on each showing of the dialog.
void ItemTextDialog::showEvent(QShowEvent* e) {
    // Centred on the screen rather than over the owner window.
    if (QScreen* s = screen()) {
        const QRect avail = s->availableGeometry();
        move(avail.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(e);
    prepare();
}

void ItemTextDialog::setVisible(bool visible) {
    QDialog::setVisible(visible);
    // Showing hands the focus to the text box as if by Tab, which selects all of it.
    if (visible) putCaretAtStart();
}

// This runs every time the dialog becomes active, not only the first time, so the pointer is moved
// onto OK each time.
void ItemTextDialog::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) pointAtOk();
}

void ItemTextDialog::keyPressEvent(QKeyEvent* e) {
    // Escape cancels only from the text box (see eventFilter); elsewhere it does nothing.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Escape in the text box rejects the dialog and is consumed. Every other key goes on as usual.
bool ItemTextDialog::eventFilter(QObject* watched, QEvent* e) {
    if (watched == textEdit && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}
