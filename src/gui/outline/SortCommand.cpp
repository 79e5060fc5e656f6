// SPDX-License-Identifier: GPL-3.0-or-later
// Sorting the whole outline through the external sorter: the outline goes to "$$TEMP$$",
// the sorter (PARVSORT.X beside the program) writes "-$TEMP$-", and that answer becomes the
// outline. The sorter is asked for the sorted order only; the items are then rearranged here
// instead of read back, and a sorter that writes the whole sorted tree file is read as well.
// The two exchange files live in a private directory that each sort makes in the system's
// temporary folder and removes again; the sorter runs with it as its working directory.
// Nothing is written to the folder the user browses.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "gui/outline/SortCommand.h"

#include "core/document/Document.h"
#include "core/files/SortAnswer.h"
#include "core/files/TreeFile.h"
#include "core/settings/ProgramFiles.h"
#include "core/text/Errors.h"
#include "gui/common/Prompter.h"
#include "gui/common/WindowLock.h"
#include "gui/outline/ItemCommands.h"
#include "gui/outline/OutlineView.h"
#include "gui/outline/SortWaitWindow.h"

namespace {

const char* const kInput = "$$TEMP$$";
const char* const kOutput = "-$TEMP$-";

constexpr int kPollMs = 10;         // how often the wait looks for the output
constexpr int kExitGraceMs = 5000;  // how long a sorter may run on after its output

bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// A directory only this user can enter (mkdtemp makes it 0700), holding the exchange files
// of one sort; removed with whatever is in it when the sort ends.
class ExchangeDirectory {
public:
    ExchangeDirectory() {
        const std::string parent = QDir::tempPath().toStdString();
        std::string pattern = parent + "/parvelin-sort-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw FileCreateError(
                {PARVELIN_TR_NOOP("SortCommand", "Cannot create a folder for sorting in %1 (%2)"),
                 {parent, std::string(std::strerror(errno))}});
        dir_ = pattern;
    }
    ~ExchangeDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ExchangeDirectory(const ExchangeDirectory&) = delete;
    ExchangeDirectory& operator=(const ExchangeDirectory&) = delete;

    const std::string& path() const { return dir_; }
    std::string file(const char* name) const { return dir_ + "/" + name; }

private:
    std::string dir_;
};

// Everything a sort sets up, undone in order when it ends, whatever way it ends: the main
// window enabled again, the wait window destroyed, the cursor restored.
class SortRun {
public:
    explicit SortRun(QWidget& win) : win_(win) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorSet_ = true;
    }
    ~SortRun() { finish(); }

    void showWaitWindow() {
        wait_ = std::make_unique<SortWaitWindow>(win_.windowFlags() & Qt::WindowStaysOnTopHint);
        wait_->show();
        wait_->raise();
        QCoreApplication::processEvents();  // paint it before the outline is written
    }

    // While the sorter runs, the main window takes no input (commands would change an
    // outline that the result then replaces) and cannot be closed; it still repaints.
    void lockMainWindow() { lock_.emplace(win_); }

    void finish() {
        lock_.reset();
        wait_.reset();
        if (cursorSet_) {
            QApplication::restoreOverrideCursor();
            cursorSet_ = false;
        }
    }

private:
    QWidget& win_;
    std::unique_ptr<SortWaitWindow> wait_;
    std::optional<WindowLock> lock_;
    bool cursorSet_ = false;
};

Message sorterFailure(MessageText what, const Message& detail) {
    Message text{PARVELIN_TR_NOOP("SortCommand", "\r\n    %1    \r\n    "), {what}};
    if (!detail.empty()) text += {PARVELIN_TR_NOOP("SortCommand", "%1\r\n    "), {detail}};
    text += PARVELIN_TR_NOOP("SortCommand", "Your data tree is unchanged.");
    return text;
}

// The sorter's own report of what went wrong: the first line it wrote on its error output,
// else how it ended.
Message sorterReport(QProcess& proc) {
    QString err = QString::fromLocal8Bit(proc.readAllStandardError()).trimmed();
    err = err.section(QLatin1Char('\n'), 0, 0).trimmed().left(200);
    if (!err.isEmpty()) return fromDisplay(err);
    if (proc.exitStatus() == QProcess::CrashExit)
        return PARVELIN_TR_NOOP("SortCommand", "It was stopped before it had finished.");
    return {PARVELIN_TR_NOOP("SortCommand", "It ended with exit code %1."),
            {std::to_string(proc.exitCode())}};
}

// Runs the loop until the test holds, looking again every few milliseconds. Returns false
// when the loop was ended from outside (the program is quitting).
template <class Test>
bool waitUntil(Test&& done, QProcess& proc) {
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kPollMs);
    bool met = done();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) {
            met = true;
            loop.quit();
        }
    });
    QObject::connect(&proc, &QProcess::finished, &loop, [&] {
        if (done()) met = true;
        loop.quit();
    });
    if (!met) {
        poll.start();
        loop.exec();
    }
    return met || done();
}

}  // namespace

SortCommand::SortCommand(Document& document, OutlineView& view, Prompter& prompter, QWidget& window,
                         ItemCommands& items)
    : document_(document), view_(view), prompter_(prompter), window_(window), items_(items) {}

QString SortCommand::sorterPath() const {
    const QString dir =
        sorterDirectory_.isEmpty() ? QCoreApplication::applicationDirPath() : sorterDirectory_;
    // Beside the program or in the installed tree; a missing sorter keeps the first place for
    // the message.
    const std::string found =
        findProgramFile(QFile::encodeName(QDir(dir).absolutePath()).toStdString(), "PARVSORT.X",
                        ProgramFileKind::Helper);
    return found.empty() ? QDir(dir).absoluteFilePath(QStringLiteral("PARVSORT.X"))
                         : QFile::decodeName(found.c_str());
}

void SortCommand::setSorterDirectory(const QString& dir) {
    sorterDirectory_ = dir;
}

void SortCommand::sortEntireList() {
    if (running_) return;  // a second sort is never started from inside the wait
    running_ = true;
    struct Reset {
        bool& running;
        ~Reset() { running = false; }
    } reset{running_};

    SortRun run(window_);
    // A fresh directory per sort: no old result can be taken for the new one. Declared after
    // the run, so it is gone before the wait window and the hourglass.
    const ExchangeDirectory exchange;
    const std::string output = exchange.file(kOutput);
    run.showWaitWindow();
    writeSortInput(document_.outline(), exchange.file(kInput), exchange.file(kSortIndexFile));
    const QString sorter = sorterPath();
    if (!QFileInfo(sorter).isFile()) {
        prompter_.message(
            PARVELIN_TR_NOOP(
                "SortCommand",
                "\r\n    File PARVSORT.X is missing!    \r\n    Unable to sort your data tree."),
            MessageKind::Confirmation, MessageButton::Ok);
        return;
    }

    // Started by its full name, without a shell, in the background.
    QProcess proc;
    proc.setProgram(sorter);
    proc.setArguments({QStringLiteral("--order")});
    proc.setWorkingDirectory(QString::fromStdString(exchange.path()));
    proc.setStandardInputFile(QProcess::nullDevice());
    proc.setStandardOutputFile(QProcess::nullDevice());
    run.lockMainWindow();
    proc.start();
    if (!proc.waitForStarted()) {
        const std::string reason = fromDisplay(proc.errorString());
        run.finish();
        prompter_.message(
            sorterFailure(
                PARVELIN_TR_NOOP("SortCommand", "The sorter PARVSORT.X could not be started."),
                reason),
            MessageKind::Error, MessageButton::Ok);
        return;
    }

    // The sorter renames its output into place when it is complete, so the output may be
    // read as soon as it exists. A sorter that ends without it has failed.
    auto stopSorter = [&proc] {
        if (proc.state() == QProcess::NotRunning) return;
        proc.kill();
        proc.waitForFinished(1000);
    };
    const bool waited =
        waitUntil([&] { return exists(output) || proc.state() == QProcess::NotRunning; }, proc);
    if (!waited || !exists(output)) {
        stopSorter();
        if (!waited) return;  // the program is quitting
        const Message report = sorterReport(proc);
        run.finish();
        prompter_.message(
            sorterFailure(
                PARVELIN_TR_NOOP("SortCommand", "The sorter ended without sorting your data tree."),
                report),
            MessageKind::Error, MessageButton::Ok);
        return;
    }
    // It should end on its own right after its output appeared.
    QTimer grace;
    grace.setSingleShot(true);
    grace.start(kExitGraceMs);
    waitUntil([&] { return proc.state() == QProcess::NotRunning || !grace.isActive(); }, proc);
    stopSorter();

    // The result replaces the document only when it has loaded whole.
    Outline sorted;
    loadSortAnswer(document_.outline(), output, sorted);
    Outline& outline = document_.outline();
    // Sort has no branch of its own: inside a focus it sorts every item as well, and the
    // replaced outline shows whole again.
    const bool focused = view_.focusedItem() > 0;
    {
        Document::Step step(document_, QT_TRANSLATE_NOOP("UndoStep", "Sort"));
        outline.swapItems(sorted);
        outline.endLoad();
    }
    if (focused) view_.focusOn(0);

    run.finish();
    items_.setExpandAllNext(true);
    if (focused)
        prompter_.message(PARVELIN_TR_NOOP("SortCommand",
                                           "The entire list was sorted, not only the focused "
                                           "branch. The whole outline is shown again."),
                          MessageKind::Plain, MessageButton::Ok);
    if (!window_.isActiveWindow()) window_.activateWindow();
    view_.setFocus();
}
