// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message boxes and modal windows. Every modal window of the program is shown through
// execModal, so tests can answer it in code (see modal::setTestMode) instead of a person.
#include <QFlags>
#include <QString>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/text/Message.h"

class Prompter;
class QDialog;

// What a modal window or message box was closed with. A dialog accepted gives Ok, one
// rejected (Escape, the close box, its Cancel button) gives Cancel.
enum class ModalResult { None, Ok, Cancel, Yes, No };

enum class MessageKind { Warning, Error, Confirmation, Plain };
enum class MessageButton { Yes = 1, No = 2, Ok = 4, Cancel = 8 };
Q_DECLARE_FLAGS(MessageButtons, MessageButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MessageButtons)

// A modal box of the kind (caption and icon), the text and the buttons, always in the order
// Yes, No, OK, Cancel; the pointer is put on Yes, or on OK when there is no Yes. Returns the
// button pressed (ModalResult::Yes ...). Escape and the close box answer Cancel when the box has
// it, else No, else OK.
ModalResult messageBox(const Message& text, MessageKind type, MessageButtons buttons);

// The default error report: "Parvelin", stop icon, OK, the message followed by ".".
void showErrorReport(const Message& message);

// The command runner: runs fn; an error it raises ends it and is shown once (reportFailure).
void runGuarded(const std::function<void()>& fn);
// Shows an error that ended a command, through the prompter set by setErrorPrompter (the
// message boxes directly while there is none): the default error report, or the box of its
// own that the error asks for (Exception::box).
void reportFailure(const std::exception& e);
void setErrorPrompter(Prompter* prompter);

// Shows dlg modally and returns its result.
ModalResult execModal(QDialog& dlg);
// The result a dialog was closed with: Ok when accepted, else Cancel.
ModalResult dialogResult(const QDialog& dlg);

// Item text and file names are bytes; what is shown is UTF-8 when valid, else Windows-1252.
QString toDisplay(const std::string& bytes);
// Typed text, as UTF-8 bytes.
std::string fromDisplay(const QString& text);

namespace modal {
// In test mode no modal window blocks: execModal shows it, hands it to the next queued
// answer and returns what the answer returns. With nothing queued it returns
// ModalResult::Cancel and counts the window as unanswered.
void setTestMode(bool on);
bool testMode();
// An answer that closes the window with the result it returns.
void answer(std::function<ModalResult(QDialog&)> answer);
// An answer that works the window itself (types, presses one of its buttons); the result is
// then the window's own.
void operate(std::function<void(QDialog&)> answer);
void answerWith(ModalResult result);  // answer the next window with this result
struct Shown {
    QString title;
    QString text;  // a message box's text; empty for other windows
};
const std::vector<Shown>& shownWindows();
int unanswered();
void reset();  // clears the queue, the record and the count
}  // namespace modal
