#include "gui/print/PageSetupDialog.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "gui/common/MessageDlg.h"
#include "core/settings/ProgramState.h"
#include "core/text/Numbers.h"
#include "core/text/ShortText.h"

namespace {

bool IsWholeNumber(const QString& text, int* value = nullptr) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok && value) *value = v;
    return ok;
}

// The user's decimal separator, when it is one plain character; "." is always read too.
char RegionalSeparator() {
    const QString dp = QLocale().decimalPoint();
    return (dp.size() == 1 && dp[0].unicode() < 0x80) ? char(dp[0].unicode()) : '.';
}

}  // namespace

LineSpacingBox::LineSpacingBox(QWidget* parent) : QSpinBox(parent) {
    setRange(1, 3);
    setSingleStep(1);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

QValidator::State LineSpacingBox::validate(QString& text, int&) const {
    int v = 0;
    if (IsWholeNumber(text, &v))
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
    int v = minimum();  // a text that is not a whole number counts as the minimum
    IsWholeNumber(text, &v);
    text = QString::number(std::clamp(v, minimum(), maximum()));
}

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
    setWindowTitle(QStringLiteral("Page Setup"));
    QFont f(QStringLiteral("System"));
    f.setPixelSize(13);
    setFont(f);
    // Client area of a 362 × 306 window at (245, 156).
    resize(354, 279);
    move(245, 156);

    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(17, 17, 321, 96);
    lblMargins = new QLabel(QStringLiteral(" Print margins (in inches) "), this);
    lblMargins->setAutoFillBackground(true);
    lblMargins->move(28, 11);
    lblMargins->adjustSize();

    auto edit = [this](const char* name, const QRect& r) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(r);
        e->installEventFilter(this);
        return e;
    };
    // A label right-aligned just left of its control.
    auto label = [this](const char* caption, QWidget* control) {
        auto* l = new QLabel(QString::fromLatin1(caption), this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const QRect r = control->geometry();
        l->setGeometry(r.left() - 86, r.top(), 80, r.height());
        l->setBuddy(control);
        return l;
    };
    edtLeftMargin = edit("edtLeftMargin", {85, 40, 64, 24});
    edtRightMargin = edit("edtRightMargin", {248, 38, 64, 24});
    edtTopMargin = edit("edtTopMargin", {85, 70, 64, 24});
    edtBottomMargin = edit("edtBottomMargin", {248, 68, 64, 24});
    SpinLineSpacing = new LineSpacingBox(this);
    SpinLineSpacing->setObjectName(QStringLiteral("SpinLineSpacing"));
    SpinLineSpacing->setGeometry(120, 126, 49, 26);
    edtHeader = edit("edtHeader", {119, 157, 214, 24});
    edtFooter = edit("edtFooter", {119, 187, 214, 24});
    for (QLineEdit* e : {edtHeader, edtFooter}) e->setMaxLength(int(kShortTextMax));
    label("&Left:", edtLeftMargin);
    label("&Right:", edtRightMargin);
    label("&Top:", edtTopMargin);
    label("&Bottom:", edtBottomMargin);
    // Read without the blanks that pad it on screen.
    lblMargins->setAccessibleName(lblMargins->text().trimmed());
    QLabel* spacing = label("Line &spacing:", SpinLineSpacing);
    spacing->setGeometry(12, 126, 102, 26);
    label("&Header:", edtHeader);
    label("&Footer:", edtFooter);

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(68, 228, 99, 30);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(186, 228, 99, 30);
    // No default button: Enter in a box moves on; on a focused button it presses it.
    for (QPushButton* b : {btnOK, btnCancel}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }

    setTabOrder(edtLeftMargin, edtRightMargin);
    setTabOrder(edtRightMargin, edtTopMargin);
    setTabOrder(edtTopMargin, edtBottomMargin);
    setTabOrder(edtBottomMargin, SpinLineSpacing);
    setTabOrder(SpinLineSpacing, edtHeader);
    setTabOrder(edtHeader, edtFooter);
    setTabOrder(edtFooter, btnOK);
    setTabOrder(btnOK, btnCancel);

    connect(btnOK, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    FormCreate();
    edtLeftMargin->setFocus();
}

void PageSetupDialog::FormCreate() {
    edtLeftMargin->setText(QString::fromStdString(FloatToStr(LeftMargin)));
    edtTopMargin->setText(QString::fromStdString(FloatToStr(TopMargin)));
    edtRightMargin->setText(QString::fromStdString(FloatToStr(RightMargin)));
    edtBottomMargin->setText(QString::fromStdString(FloatToStr(BottomMargin)));
    edtHeader->setText(ToDisplay(HeaderText));
    edtFooter->setText(ToDisplay(FooterText));
    SpinLineSpacing->setValue(LineSpacing);
}

void PageSetupDialog::btnOKClick() {
    // Stored one by one: a margin that does not read as a number ends the storing there,
    // and what was stored before it stays stored.
    const char sep = RegionalSeparator();
    auto margin = [sep](QLineEdit* e) { return ToReal48(StrToFloat(FromDisplay(e->text()), sep)); };
    LeftMargin = margin(edtLeftMargin);
    TopMargin = margin(edtTopMargin);
    RightMargin = margin(edtRightMargin);
    BottomMargin = margin(edtBottomMargin);
    FooterText = ShortText(FromDisplay(edtFooter->text()));
    HeaderText = ShortText(FromDisplay(edtHeader->text()));
    // A number typed but not yet taken by the box is brought into its range first.
    SpinLineSpacing->interpretText();
    LineSpacing = static_cast<std::uint8_t>(SpinLineSpacing->value() & 0xFF);
    done(mrOk);
}

void PageSetupDialog::btnCancelClick() {
    done(mrCancel);
}

bool PageSetupDialog::eventFilter(QObject* watched, QEvent* e) {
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
