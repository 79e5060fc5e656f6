// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery copies at start: a copy left by an instance that was killed is offered, and
// Restore, Discard and Later do what they say.
#include <sys/wait.h>
#include <unistd.h>
#include <QMessageBox>
#include <QPushButton>
#include <csignal>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/recovery/DocumentRecovery.h"
#include "core/recovery/RecoveryStore.h"
#include "support/GuiTest.h"
#include "support/OutlineLines.h"

namespace {

using namespace std::chrono_literals;

struct NoHost : RecoveryHost {
    void startRecoveryTimer(std::chrono::milliseconds) override {}
    void showRecoveryProblem(const Message&) override {}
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

namespace {

void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Two instances were killed; the program is started on a.tre. a.tre's copy is offered first
// even though b.tre's is newer; a Restore of b.tre's instead leaves a.tre unopened and says so.
TEST_F(RecoveryStartTest, TheNamedFilesCopyComesFirst) {
    const std::string a = (tempDir / "a.tre").string(), b = (tempDir / "b.tre").string();
    writeText(a, "A saved\r\n");
    writeText(b, "B saved\r\n");
    killedInstance(a, {"A changed"});
    killedInstance(b, {"B changed"});

    QString question;
    answerRestore(QStringLiteral("Restore"), &question);
    newProgram();
    app->start(a);
    EXPECT_TRUE(question.startsWith(QString::fromStdString("Restore the unsaved changes to " + a)))
        << question.toStdString();
    EXPECT_EQ(modal::shownWindows().size(), 1u) << "b.tre's copy waits for the next start";
    EXPECT_EQ(app->document().fileName(), a);
    EXPECT_EQ(lines(), std::vector<std::string>{"A changed"});

    // This program ends as if killed: both copies are left. Now b.tre's is taken instead.
    modal::reset();
    QString second;
    answerRestore(QStringLiteral("Later"));
    answerRestore(QStringLiteral("Restore"), &second);
    modal::answerWith(ModalResult::Ok);
    newProgram();
    app->start(a);
    ASSERT_EQ(modal::shownWindows().size(), 3u);
    EXPECT_TRUE(second.startsWith(QString::fromStdString("Restore the unsaved changes to " + b)))
        << second.toStdString();
    EXPECT_EQ(app->document().fileName(), b);
    EXPECT_EQ(lines(), std::vector<std::string>{"B changed"});
    EXPECT_EQ(modal::shownWindows()[2].text,
              QString::fromStdString(a + " was not opened: the unsaved changes to " + b +
                                     " were restored instead."));
}

// The copy records the file as the document last loaded it: a Save after Restore asks before
// it replaces a file another program changed since, and so does one whose copy does not say
// (written by an older version).
TEST_F(RecoveryStartTest, SaveAfterRestoreAsksWhenTheFileMayHaveChanged) {
    const std::filesystem::path file = tempDir / "notes.tre";
    for (const bool oldCopy : {false, true}) {
        SCOPED_TRACE(oldCopy ? "a copy without the file's state" : "the file changed since");
        writeText(file, "Saved\r\n");
        killedInstance(file.string(), {"Mine"});
        if (oldCopy) {
            for (const auto& e :
                 std::filesystem::directory_iterator(stateHome / "parvelin" / "recovery")) {
                if (e.path().extension() == ".info")
                    writeText(e.path(), "parvelin recovery 1\npath=" + file.string() + "\n");
            }
        } else {
            writeText(file, "Saved\r\nChanged by another program\r\n");
        }
        const std::string outside = readText(file);
        modal::reset();
        answerRestore(QStringLiteral("Restore"));
        restart();
        ASSERT_EQ(app->document().fileName(), file.string());
        QString asked;
        modal::answer([&asked](QDialog& d) {
            asked = static_cast<QMessageBox&>(d).text();
            return ModalResult::No;
        });
        EXPECT_FALSE(app->commands().files.save());
        EXPECT_TRUE(asked.contains(QStringLiteral("has been changed by another program")))
            << asked.toStdString();
        EXPECT_EQ(readText(file), outside);
        app->recovery().discard();  // the next round starts with no copy
        app->recovery().waitIdle();
    }
}
