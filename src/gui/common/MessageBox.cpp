// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/MessageBox.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringDecoder>
#include <QTimer>
#include <deque>
#include <vector>

#include "core/text/Errors.h"
#include "core/text/ShortText.h"
#include "gui/common/DesktopFont.h"
#include "gui/common/Prompter.h"
#include "gui/common/Translation.h"

namespace {

// Test-mode state shared by execModal and the modal functions: answers taken from the front, the
// record of windows shown, and the count of windows shown with nothing queued.
bool g_testMode = false;
std::deque<std::function<ModalResult(QDialog&)>> g_answers;
std::vector<modal::Shown> g_shown;
int g_unanswered = 0;

// A message box that puts the pointer onto its Yes (else OK) button as it opens.
class MessageBox : public QMessageBox {
public:
    // Set by messageBox to the Yes or OK button; while it is null the pointer is not moved.
    QAbstractButton* pointerTarget = nullptr;

protected:
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        if (!pointerTarget) return;
        // Deferred to the event loop, so the box has its final frame and layout before their
        // positions are read.
        QTimer::singleShot(0, this, [this] {
            const QRect frame = frameGeometry();
            // mapTo gives the button's place in the client area; adding the client area's offset
            // from the frame's top-left turns it into frame coordinates.
            const QPoint inBox =
                pointerTarget->mapTo(this, QPoint(0, 0)) + (geometry().topLeft() - frame.topLeft());
            // x is 85% across the button, but y is 85% down the whole frame: a frame at top 100
            // and 200 high puts the pointer at y 270.
            QCursor::setPos(frame.left() + inBox.x() + int(0.85 * pointerTarget->width()),
                            frame.top() + int(0.85 * frame.height()));
        });
    }
};

// What a screen reader is given for a message: its words without the blanks and line breaks
// that lay it out on screen.
QString spoken(const QString& text) {
    return text.simplified();
}

// A message box as screen readers see it: the alert named by its title, its message as the
// value, read without padding.
class MessageBoxAccessible : public QAccessibleWidget {
public:
    explicit MessageBoxAccessible(QWidget* box)
        : QAccessibleWidget(box, QAccessible::AlertMessage) {}
    QString text(QAccessible::Text t) const override {
        const auto* box = static_cast<const QMessageBox*>(widget());
        switch (t) {
            case QAccessible::Name: {
                const QString title = spoken(box->windowTitle());
                // A box without a title is named by its message instead.
                return title.isEmpty() ? spoken(box->text()) : title;
            }
            case QAccessible::Value:
                return spoken(box->text());
            case QAccessible::Help:
                return spoken(box->informativeText());
            default:
                return QAccessibleWidget::text(t);
        }
    }
};

// Makes every message box of the program read as above; the label showing the message is
// read the same way.
void prepareForScreenReaders(QMessageBox& box) {
    // The static initializer installs the factory once, on the first box prepared.
    static const bool installed = [] {
        QAccessible::installFactory([](const QString& key, QObject* o) -> QAccessibleInterface* {
            // Either class name gets the alert interface; returning null for anything else leaves
            // other widgets to Qt's own interfaces.
            if ((key == QLatin1String("QMessageBox") || key == QLatin1String("MessageBox")) && o &&
                o->isWidgetType())
                return new MessageBoxAccessible(static_cast<QWidget*>(o));
            return nullptr;
        });
        return true;
    }();
    (void)installed;
    // The label is looked up by Qt's internal object name; when it is not found, nothing is set.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setAccessibleName(spoken(box.text()));
}

QString caption(MessageKind type) {
    switch (type) {
        case MessageKind::Warning:
            return QCoreApplication::translate("MessageBox", "Warning");
        case MessageKind::Error:
            return QCoreApplication::translate("MessageBox", "Error");
        case MessageKind::Confirmation:
            return QCoreApplication::translate("MessageBox", "Confirm");
        case MessageKind::Plain:
            break;
    }
    // Plain boxes are captioned with the executable's file name.
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QMessageBox::Icon iconOf(MessageKind type) {
    switch (type) {
        case MessageKind::Warning:
            return QMessageBox::Warning;
        case MessageKind::Error:
            return QMessageBox::Critical;
        case MessageKind::Confirmation:
            return QMessageBox::Question;
        case MessageKind::Plain:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QString toDisplay(const std::string& bytes) {
    // Bytes that are not valid UTF-8 are decoded as Windows-1252, or as Latin-1 when that decoder
    // is not available.
    if (isValidUtf8(bytes)) return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    QStringDecoder dec("windows-1252");
    if (dec.isValid()) return dec.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

std::string fromDisplay(const QString& text) {
    return text.toUtf8().toStdString();
}

ModalResult dialogResult(const QDialog& dlg) {
    return dlg.result() == QDialog::Accepted ? ModalResult::Ok : ModalResult::Cancel;
}

ModalResult execModal(QDialog& dlg) {
    // Outside test mode the call blocks in the dialog's own event loop.
    if (!g_testMode) {
        dlg.exec();
        return dialogResult(dlg);
    }
    modal::Shown shown{dlg.windowTitle(), {}};
    if (auto* box = qobject_cast<QMessageBox*>(&dlg)) shown.text = box->text();
    const std::size_t index = g_shown.size();
    g_shown.push_back(shown);
    // Rejected is preset, so an answer that leaves the dialog's result alone yields Cancel through
    // dialogResult.
    dlg.setResult(QDialog::Rejected);
    dlg.show();
    // Lets show events and queued work of the window run before the answer sees it.
    QCoreApplication::processEvents();
    // A window may set its caption as it is shown.
    g_shown[index].title = dlg.windowTitle();
    ModalResult result = ModalResult::Cancel;
    if (g_answers.empty()) {
        ++g_unanswered;
    } else {
        auto answer = std::move(g_answers.front());
        g_answers.pop_front();
        result = answer(dlg);
    }
    // An answer that did not close the window closes it here; Ok accepts, and every other result,
    // Yes included, rejects.
    if (dlg.isVisible())
        dlg.done(result == ModalResult::Ok ? QDialog::Accepted : QDialog::Rejected);
    return result;
}

ModalResult messageBox(const Message& text, MessageKind type, MessageButtons buttons) {
    MessageBox box;
    box.setWindowTitle(caption(type));
    box.setIcon(iconOf(type));
    box.setText(translated(text));
    box.setFont(desktopFont(true));
    prepareForScreenReaders(box);
    struct ButtonChoice {
        MessageButton flag;
        const char* caption;
        ModalResult result;
    };
    const ButtonChoice choices[] = {
        {MessageButton::Yes, QT_TRANSLATE_NOOP("MessageBox", "&Yes"), ModalResult::Yes},
        {MessageButton::No, QT_TRANSLATE_NOOP("MessageBox", "&No"), ModalResult::No},
        {MessageButton::Ok, QT_TRANSLATE_NOOP("MessageBox", "&OK"), ModalResult::Ok},
        {MessageButton::Cancel, QT_TRANSLATE_NOOP("MessageBox", "&Cancel"), ModalResult::Cancel}};
    std::vector<std::pair<QAbstractButton*, ModalResult>> made;
    for (const ButtonChoice& s : choices) {
        // For example, Yes|No|Cancel makes Yes, No and Cancel, puts the pointer and default on
        // Yes, and makes Cancel the escape.
        if (!(buttons & s.flag)) continue;
        // One role for all keeps them in the order given.
        QPushButton* b = box.addButton(QCoreApplication::translate("MessageBox", s.caption),
                                       QMessageBox::ActionRole);
        made.emplace_back(b, s.result);
        // Yes comes first in choices, so OK becomes the target only when the box has no Yes.
        if (s.flag == MessageButton::Yes ||
            (s.flag == MessageButton::Ok && !(buttons & MessageButton::Yes)))
            box.pointerTarget = b;
    }
    // The pointer target is also the default button, so Enter presses it.
    if (box.pointerTarget) box.setDefaultButton(static_cast<QPushButton*>(box.pointerTarget));
    // Escape and the close box give Cancel where there is one, else the harmless No (with OK
    // alone, OK).
    const ModalResult escape = (buttons & MessageButton::Cancel) ? ModalResult::Cancel
                               : (buttons & MessageButton::No)   ? ModalResult::No
                                                                 : ModalResult::Ok;
    for (const auto& [button, result] : made)
        if (result == escape) box.setEscapeButton(button);
    const ModalResult code = execModal(box);
    // The button clicked decides the result.
    for (const auto& [button, result] : made)
        if (box.clickedButton() == button) return result;
    // In test mode an answer may close the box without clicking a button; its returned result is
    // passed on as it is.
    if (modal::testMode()) return code;
    // A box closed without a button (Escape, the close box) answers as its escape button would.
    return escape;
}

void showErrorReport(const Message& message) {
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("Parvelin"));
    box.setIcon(QMessageBox::Critical);
    // "%1." appends the full stop after the translated message.
    box.setText(QCoreApplication::translate("MessageBox", "%1.").arg(translated(message)));
    prepareForScreenReaders(box);
    box.addButton(QCoreApplication::translate("MessageBox", "OK"), QMessageBox::AcceptRole);
    // The result is not used: the report has only OK.
    execModal(box);
}

namespace {
Prompter* g_errorPrompter = nullptr;
}  // namespace

void setErrorPrompter(Prompter* prompter) {
    g_errorPrompter = prompter;
}

void reportFailure(const std::exception& e) {
    // The program's own Exception supplies both the message and which box to show. Out-of-memory
    // gets a fixed translatable text, and other exceptions show what().
    const auto* ours = dynamic_cast<const Exception*>(&e);
    const Message text = dynamic_cast<const std::bad_alloc*>(&e)
                             ? Message(PARVELIN_TR_NOOP("MessageBox", "Out of memory"))
                         : ours ? ours->message()
                                : Message(e.what());
    // An exception that is not the program's own always gets the default report.
    const ErrorBox box = ours ? ours->box() : ErrorBox::Report;
    if (box == ErrorBox::Report) {
        if (g_errorPrompter)
            g_errorPrompter->reportError(text);
        else
            showErrorReport(text);
        return;
    }
    // Only ErrorBox::Error shows the error kind; any other value besides Report shows a plain box.
    const MessageKind kind = box == ErrorBox::Error ? MessageKind::Error : MessageKind::Plain;
    if (g_errorPrompter)
        g_errorPrompter->message(text, kind, MessageButton::Ok);
    else
        messageBox(text, kind, MessageButton::Ok);
}

void runGuarded(const std::function<void()>& fn) {
    // Only exceptions derived from std::exception are caught and reported; anything else
    // propagates out of runGuarded.
    try {
        fn();
    } catch (const std::exception& e) {
        reportFailure(e);
    }
}

namespace modal {
void setTestMode(bool on) {
    g_testMode = on;
}
bool testMode() {
    return g_testMode;
}
void answer(std::function<ModalResult(QDialog&)> answer) {
    g_answers.push_back(std::move(answer));
}
void operate(std::function<void(QDialog&)> answer) {
    // Runs the caller's actions on the window, then reads the window's own result: Ok when
    // accepted, else Cancel.
    g_answers.push_back([answer = std::move(answer)](QDialog& dlg) {
        answer(dlg);
        return dialogResult(dlg);
    });
}

void answerWith(ModalResult result) {
    answer([result](QDialog&) { return result; });
}
const std::vector<Shown>& shownWindows() {
    return g_shown;
}
int unanswered() {
    return g_unanswered;
}
// The test-mode flag itself is left as it is.
void reset() {
    g_answers.clear();
    g_shown.clear();
    g_unanswered = 0;
}
}  // namespace modal
