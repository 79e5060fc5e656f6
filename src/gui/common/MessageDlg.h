#pragma once
// Message boxes and modal windows. Every modal window of the program is shown through
// ExecModal, so tests can answer it in code (see modal::SetTestMode) instead of a person.
#include <QString>
#include <functional>
#include <string>

class QDialog;

// Results of modal windows and message boxes.
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

enum class MsgDlgType { Warning, Error, Confirmation, Plain };
enum MsgDlgButton { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };

// A modal box of the kind (caption and icon), the text and the buttons, always in the order
// Yes, No, OK, Cancel; the pointer is put on Yes, or on OK when there is no Yes. Returns the
// button pressed (mrYes ...). Escape and the close box answer Cancel when the box has it,
// else No, else OK.
int messageDlg(const std::string& text, MsgDlgType type, int buttons);

// The default error report: "Parvelin", stop icon, OK, the message followed by ".".
void showErrorReport(const std::string& message);

// Runs fn; an error it raises ends it and is shown by the default error report.
void runGuarded(const std::function<void()>& fn);

// Shows dlg modally and returns its result.
int execModal(QDialog& dlg);

// Item text and file names are bytes; what is shown is UTF-8 when valid, else Windows-1252.
QString toDisplay(const std::string& bytes);
// Typed text, as UTF-8 bytes.
std::string fromDisplay(const QString& text);

namespace modal {
// In test mode no modal window blocks: ExecModal shows it, hands it to the next queued
// answer and returns what the answer returns (-1: the dialog's own result after the answer
// pressed one of its buttons). With nothing queued it returns mrCancel and counts the window
// as unanswered.
void setTestMode(bool on);
bool testMode();
void answer(std::function<int(QDialog&)> answer);
void answerWith(int result);  // answer the next window with this result
struct Shown {
    QString title;
    QString text;  // a message box's text; empty for other windows
};
const std::vector<Shown>& shownWindows();
int unanswered();
void reset();  // clears the queue, the record and the count
}  // namespace modal
