// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/print/PageSetupDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "core/text/Numbers.h"
#include "core/text/ShortText.h"
#include "gui/common/DesktopFont.h"
#include "gui/common/MessageBox.h"

namespace {

// The whole trimmed text must read as an integer; *value is written only on success, so a caller's
// preset value stays. Example: " 2 " gives 2, while "2.5" and "" give false.
bool isWholeNumber(const QString& text, int* value = nullptr) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok && value) *value = v;
    return ok;
}

// The user's decimal separator, when it is one plain character; "." is always read too.
char regionalSeparator() {
    // Example: a locale whose decimal point is "," yields ','; one given as a longer or non-ASCII
    // string falls back to '.'.
    const QString dp = QLocale().decimalPoint();
    return (dp.size() == 1 && dp[0].unicode() < 0x80) ? char(dp[0].unicode()) : '.';
}

}  // namespace

LineSpacingBox::LineSpacingBox(QWidget* parent) : QSpinBox(parent) {
    setRange(1, 3);
    setSingleStep(1);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

// A whole number in range is Acceptable and one out of range Intermediate, so "5" can be typed and
// fixup later clamps it to 3. Other text made only of digits, signs, points, the locale's
// separator and blanks stays Intermediate; any other character makes it Invalid.
QValidator::State LineSpacingBox::validate(QString& text, int&) const {
    int v = 0;
    if (isWholeNumber(text, &v))
        return (v >= minimum() && v <= maximum()) ? QValidator::Acceptable
                                                  : QValidator::Intermediate;
    const QString sep = locale().decimalPoint();
    for (const QChar c : text)
        if (!c.isDigit() && c != QLatin1Char('+') && c != QLatin1Char('-') &&
            c != QLatin1Char('.') && !sep.contains(c) && c != QLatin1Char(' '))
            return QValidator::Invalid;
    return QValidator::Intermediate;
}

void LineSpacingBox::fixup(QString& text) const {
    // Example: "1.5" is not whole, so v stays 1 and the text becomes "1"; "7" becomes "3".
    int v = minimum();  // a text that is not a whole number counts as the minimum
    isWholeNumber(text, &v);
    text = QString::number(std::clamp(v, minimum(), maximum()));
}

// Enter, and printable keys the box cannot take, beep and are swallowed, so Enter here does not
// move on as it does in the line edits. With Control or Alt held they pass on, so shortcuts and
// mnemonics still work.
void LineSpacingBox::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    bool refused = enter;
    if (!enter && t.size() == 1 && t[0].isPrint()) {
        const QChar c = t[0];
        refused = !c.isDigit() && c != QLatin1Char('+') && c != QLatin1Char('-') &&
                  c != QLatin1Char('.') && !locale().decimalPoint().contains(c);
    }
    if (refused && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QApplication::beep();
        e->accept();
        return;
    }
    QSpinBox::keyPressEvent(e);
}

PageSetupDialog::PageSetupDialog(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QCoreApplication::translate("PageSetupDialog", "Page Setup"));
    // Client area of a 362 × 306 window at (245, 156), for a 13-pixel font; the desktop's
    // font (inherited) may make it grow.
    resize(354, 279);
    move(245, 156);

    bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(17, 17, 321, 96);
    marginsLabel = new QLabel(
        QCoreApplication::translate("PageSetupDialog", " Print margins (in inches) "), this);
    // The filled background hides the bevel's top line where the caption sits over it, giving the
    // look of a group box.
    marginsLabel->setAutoFillBackground(true);
    marginsLabel->move(28, 11);
    marginsLabel->adjustSize();

    auto edit = [this](const char* name, const QRect& r) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(r);
        // Every line edit is watched by eventFilter, which turns Enter into a move to the next
        // box.
        e->installEventFilter(this);
        return e;
    };
    // A label right-aligned just left of its control.
    auto label = [this](const char* caption, QWidget* control) {
        auto* l = new QLabel(QCoreApplication::translate("PageSetupDialog", caption), this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const QRect r = control->geometry();
        // The label is 80 pixels wide and ends 6 pixels left of its control. Example:
        // rightMarginEdit at x 248 gives a label from 162 to 241.
        l->setGeometry(r.left() - 86, r.top(), 80, r.height());
        l->setBuddy(control);
        return l;
    };
    leftMarginEdit = edit("leftMarginEdit", {85, 40, 64, 24});
    rightMarginEdit = edit("rightMarginEdit", {248, 38, 64, 24});
    topMarginEdit = edit("topMarginEdit", {85, 70, 64, 24});
    bottomMarginEdit = edit("bottomMarginEdit", {248, 68, 64, 24});
    lineSpacingBox = new LineSpacingBox(this);
    lineSpacingBox->setObjectName(QStringLiteral("lineSpacingBox"));
    lineSpacingBox->setGeometry(120, 126, 49, 26);
    headerEdit = edit("headerEdit", {119, 157, 214, 24});
    footerEdit = edit("footerEdit", {119, 187, 214, 24});
    for (QLineEdit* e : {headerEdit, footerEdit}) e->setMaxLength(int(kShortTextMax));
    label(QT_TRANSLATE_NOOP("PageSetupDialog", "&Left:"), leftMarginEdit);
    label(QT_TRANSLATE_NOOP("PageSetupDialog", "&Right:"), rightMarginEdit);
    label(QT_TRANSLATE_NOOP("PageSetupDialog", "&Top:"), topMarginEdit);
    label(QT_TRANSLATE_NOOP("PageSetupDialog", "&Bottom:"), bottomMarginEdit);
    // Read without the blanks that pad it on screen.
    marginsLabel->setAccessibleName(marginsLabel->text().trimmed());
    QLabel* spacing = label(QT_TRANSLATE_NOOP("PageSetupDialog", "Line &spacing:"), lineSpacingBox);
    // Placed anew: the default would run from 34 to 113, too narrow for this caption, so it starts
    // at 12 with width 102 and still ends just left of the box at 120.
    spacing->setGeometry(12, 126, 102, 26);
    label(QT_TRANSLATE_NOOP("PageSetupDialog", "&Header:"), headerEdit);
    label(QT_TRANSLATE_NOOP("PageSetupDialog", "&Footer:"), footerEdit);

    okButton = new QPushButton(QCoreApplication::translate("PageSetupDialog", "&OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(68, 228, 99, 30);
    cancelButton = new QPushButton(QCoreApplication::translate("PageSetupDialog", "&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(186, 228, 99, 30);
    // No default button: Enter in a box moves on; on a focused button it presses it.
    for (QPushButton* b : {okButton, cancelButton}) {
        // With autoDefault off no button becomes the default when focused, so Enter on a button is
        // left to eventFilter.
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }

    setTabOrder(leftMarginEdit, rightMarginEdit);
    setTabOrder(rightMarginEdit, topMarginEdit);
    setTabOrder(topMarginEdit, bottomMarginEdit);
    setTabOrder(bottomMarginEdit, lineSpacingBox);
    setTabOrder(lineSpacingBox, headerEdit);
    setTabOrder(headerEdit, footerEdit);
    setTabOrder(footerEdit, okButton);
    setTabOrder(okButton, cancelButton);

    // okClicked runs through runGuarded, since reading the margins can fail before accept is
    // reached.
    connect(okButton, &QPushButton::clicked, this, [this] { runGuarded([this] { okClicked(); }); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    growWithFont(*this, desktopFontGrowth(13));
    marginsLabel->adjustSize();  // its size came from the font already
    // The boxes start from the member's default settings, so they hold values even before ask is
    // called.
    fill(chosen_);
    leftMarginEdit->setFocus();
}

std::optional<PrintSettings> PageSetupDialog::ask(const PrintSettings& current) {
    // chosen_ is replaced only by okClicked, so a cancelled dialog returns nothing and the caller
    // keeps its settings.
    fill(current);
    chosen_ = current;
    if (execModal(*this) != ModalResult::Ok) return std::nullopt;
    return chosen_;
}

void PageSetupDialog::fill(const PrintSettings& settings) {
    leftMarginEdit->setText(QString::fromStdString(floatToStr(settings.leftMargin)));
    topMarginEdit->setText(QString::fromStdString(floatToStr(settings.topMargin)));
    rightMarginEdit->setText(QString::fromStdString(floatToStr(settings.rightMargin)));
    bottomMarginEdit->setText(QString::fromStdString(floatToStr(settings.bottomMargin)));
    headerEdit->setText(toDisplay(settings.headerText));
    footerEdit->setText(toDisplay(settings.footerText));
    lineSpacingBox->setValue(settings.lineSpacing);
}

void PageSetupDialog::okClicked() {
    // A margin that does not read as a number is reported and the dialog stays open; nothing
    // is taken until every box has been read.
    const char sep = regionalSeparator();
    // Each margin goes from its display text through strToFloat, which also reads the user's
    // separator, and then through toReal48.
    auto margin = [sep](QLineEdit* e) { return toReal48(strToFloat(fromDisplay(e->text()), sep)); };
    PrintSettings s;
    s.leftMargin = margin(leftMarginEdit);
    s.topMargin = margin(topMarginEdit);
    s.rightMargin = margin(rightMarginEdit);
    s.bottomMargin = margin(bottomMarginEdit);
    s.footerText = shortText(fromDisplay(footerEdit->text()));
    s.headerText = shortText(fromDisplay(headerEdit->text()));
    // A number typed but not yet taken by the box is brought into its range first.
    lineSpacingBox->interpretText();
    // After interpretText the value lies within 1 to 3, so the mask never changes it.
    s.lineSpacing = static_cast<std::uint8_t>(lineSpacingBox->value() & 0xFF);
    chosen_ = s;
    accept();
}

bool PageSetupDialog::eventFilter(QObject* watched, QEvent* e) {
    // Enter in a line edit is consumed and moves focus along the tab order set in the constructor;
    // on OK or Cancel it clicks that button. Other keys and widgets get the default handling.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (qobject_cast<QLineEdit*>(watched)) {
                focusNextChild();
                return true;
            }
            if (auto* b = qobject_cast<QPushButton*>(watched)) {
                b->click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}
