// Recovery copies at start: a copy left by an instance that was killed is offered, and
// Restore, Discard and Later do what they say.
#include <sys/wait.h>
#include <unistd.h>
#include <QMessageBox>
#include <QPushButton>
#include <csignal>

#include <chrono>

#include "core/recovery/DocumentRecovery.h"
#include "core/recovery/RecoveryStore.h"
#include "support/GuiTest.h"
#include "support/OutlineLines.h"

namespace {

using namespace std::chrono_literals;

struct NoHost : RecoveryHost {
    void startRecoveryTimer(std::chrono::milliseconds) override {}
    void showRecoveryProblem(const std::string&) override {}
};

// Another instance of the program (a child process, core only) changes an outline of file,
// has its recovery copy written, and is killed.
void killedInstance(const std::string& file, const std::vector<std::string>& lines) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Document doc;
        testing_lines::build(doc.outline(), {"Saved"});
        doc.clearHistory();
        doc.setFileName(file);
        doc.markSaved();
        RecoveryStore store(RecoveryStore::defaultDirectory());
        NoHost host;
        auto now = std::chrono::steady_clock::now();
        DocumentRecovery recovery(doc, store, host, RecoveryTiming{}, [&now] { return now; });
        testing_lines::build(doc.outline(), lines);
        now += 10s;
        recovery.onTimer();
        recovery.waitIdle();
        kill(getpid(), SIGKILL);
        _exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
}

// Answers the next recovery question with the button captioned caption.
void answerRestore(const QString& caption, QString* question = nullptr) {
    modal::operate([caption, question](QDialog& d) {
        auto& box = static_cast<QMessageBox&>(d);
        if (question) *question = box.text();
        for (QAbstractButton* b : box.buttons())
            if (b->text().remove(QLatin1Char('&')) == caption) b->click();
    });
}

class RecoveryStartTest : public GuiTest {};

}  // namespace

TEST_F(RecoveryStartTest, ACopyOfAKilledInstanceIsRestoredAsAModifiedDocumentOfItsFile) {
    const std::string file = (tempDir / "notes.tre").string();
    const std::vector<std::string> written = {"Plan", "\tStep one", "\tStep two", "Done"};
    killedInstance(file, written);
    QString question;
    answerRestore(QStringLiteral("Restore"), &question);
    restart();
    EXPECT_TRUE(question.startsWith(
        QString::fromStdString("Restore the unsaved changes to " + file + " from ")))
        << question.toStdString();
    EXPECT_EQ(lines(), written);
    EXPECT_EQ(app->document().fileName(), file);
    EXPECT_TRUE(app->document().modified());
    EXPECT_EQ(win->windowTitle(), QString::fromStdString("*Parvelin - " + file));
    // The copy is this instance's now: a second start while it runs offers nothing.
    Application second;
    second.start();
    EXPECT_EQ(modal::unanswered(), 0);
}

TEST_F(RecoveryStartTest, LaterKeepsTheCopyAndDiscardRemovesIt) {
    killedInstance({}, {"Untitled work"});
    QString question;
    answerRestore(QStringLiteral("Later"), &question);
    restart();
    EXPECT_EQ(question.left(question.indexOf(QStringLiteral(" from "))),
              QStringLiteral("Restore the unsaved changes to an untitled outline"));
    EXPECT_FALSE(app->document().modified());  // the sample outline, as always

    answerRestore(QStringLiteral("Discard"));
    restart();
    EXPECT_EQ(modal::shownWindows().size(), 2u);

    restart();  // nothing left to offer
    EXPECT_EQ(modal::shownWindows().size(), 2u);
}

// The question comes before the main window is shown. Under a window manager the frame is
// known only once the window is mapped, so the window must not be made before it is placed:
// made early (by a box owned by it), it is placed without its frame and creeps up and grows
// by the frame at every start that asked.
TEST_F(RecoveryStartTest, TheQuestionLeavesTheMainWindowUnmadeUntilItIsShown) {
    killedInstance({}, {"Untitled work"});
    answerRestore(QStringLiteral("Later"));
    restart();
    ASSERT_EQ(modal::shownWindows().size(), 1u);
    EXPECT_EQ(win->windowHandle(), nullptr);
    EXPECT_FALSE(win->testAttribute(Qt::WA_WState_Created));
}
