// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <map>

#include "core/print/PageText.h"
#include "gui/common/MessageBox.h"
#include "gui/print/PrintProgressWindow.h"
#include "gui/print/QtPrintDevice.h"
#include "support/GuiTest.h"

namespace {

class PrintCommandTest : public GuiTest {
protected:
    // Prints through the Print command, choosing PDF output to path in the print dialog.
    void printTo(const QString& path, const std::function<void(QPrinter&)>& setup = {}) {
        modal::answer([&](QDialog& d) {
            auto* dialog = qobject_cast<QPrintDialog*>(&d);
            EXPECT_NE(dialog, nullptr);
            if (!dialog) return ModalResult::Cancel;
            QPrinter* printer = dialog->printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            printer->setPageSize(QPageSize(QPageSize::A4));
            if (setup) setup(*printer);
            return ModalResult::Ok;
        });
        win->printAction->trigger();
    }

    static int pageCount(const QString& pdf) {
        QFile f(pdf);
        if (!f.open(QIODevice::ReadOnly)) return -1;
        return int(QString::fromLatin1(f.readAll())
                       .count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
    }

    // The PDF's text without white space (wrapping splits lines), or empty without pdftotext.
    static QString pdfText(const QString& pdf) {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (tool.isEmpty()) return {};
        QProcess p;
        p.start(tool, {pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput())
            .remove(QRegularExpression(QStringLiteral("\\s")));
    }
    // Without the headers and footers, which stand between an item's lines at a page break.
    static QString bodyText(QString text) {
        return text.remove(QRegularExpression(QStringLiteral("Page:\\d+|Pets\\.tre-\\d+")));
    }
};

}  // namespace

TEST_F(PrintCommandTest, CancelledDialogPrintsNothing) {
    modal::answerWith(ModalResult::Cancel);
    win->printAction->trigger();
    ASSERT_EQ(modal::shownWindows().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(tempDir));
}

TEST_F(PrintCommandTest, PrintsAWholeOutlineToPdf) {
    // 200 items over five levels, every tenth long enough to wrap.
    Outline& doc = app->document().outline();
    doc.clear();
    std::vector<std::string> texts;
    for (int i = 0; i < 200; ++i) {
        std::string t = "item" + std::to_string(1000 + i);
        if (i % 10 == 0)
            for (int w = 0; w < 30; ++w) t += " word" + std::to_string(w);
        doc.appendLoaded(1 + (i % 5 == 0 ? 0 : i % 4), t);
        texts.push_back(t);
    }
    doc.endLoad();
    app->settings().print.headerText = "Page: &p";
    app->settings().print.footerText = "&f - &p";
    app->document().setFileName("/tmp/notes/Pets.tre");
    const char* keep = std::getenv("PARVELIN_PRINT_PDF");  // set it to look at the pages
    const QString pdf = keep ? QString::fromLocal8Bit(keep)
                             : QString::fromStdString((tempDir / "out.pdf").string());
    printTo(pdf);
    ASSERT_EQ(modal::shownWindows().size(), 1u) << "only the print dialog";
    const int pages = pageCount(pdf);
    EXPECT_GE(pages, 3);
    const QString text = pdfText(pdf);
    if (text.isEmpty()) GTEST_SKIP() << "pdftotext not found";
    const QString body = bodyText(text);
    for (const std::string& t : texts) {
        QString squeezed = QString::fromStdString(t);
        squeezed.remove(QLatin1Char(' '));
        EXPECT_TRUE(body.contains(squeezed)) << t;
    }
    for (int p = 1; p <= pages; ++p) {
        EXPECT_TRUE(text.contains(QStringLiteral("Page:") + QString::number(p))) << p;
        EXPECT_TRUE(text.contains(QStringLiteral("Pets.tre-") + QString::number(p))) << p;
    }
}

// Where each word starts on the first page (pdftotext -bbox), or empty without pdftotext.
static std::map<QString, double> wordLefts(const QString& pdf) {
    std::map<QString, double> lefts;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return lefts;
    QProcess p;
    p.start(tool, {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                   QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        lefts.emplace(m.captured(2), m.captured(1).toDouble());
    }
    return lefts;
}

// On paper, a right-to-left item starts where a left-to-right item of its level starts.
TEST_F(PrintCommandTest, RightToLeftItemPrintsAtItsLevelsIndentation) {
    setOutline({"top", "\tmiddle", "\t\tdeep", "\t\t\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7"});
    app->settings().print.headerText.clear();
    const QString pdf = QString::fromStdString((tempDir / "rtl.pdf").string());
    printTo(pdf);
    const auto lefts = wordLefts(pdf);
    if (lefts.empty()) GTEST_SKIP() << "pdftotext not found";
    // pdftotext gives each Arabic letter as a word of its own: the leftmost is where it starts.
    double arabic = 1e9;
    for (const auto& [word, x] : lefts)
        if (!word.isEmpty() && word.at(0).unicode() >= 0x600) arabic = std::min(arabic, x);
    ASSERT_TRUE(lefts.count(QStringLiteral("top")) && lefts.count(QStringLiteral("deep")));
    EXPECT_GT(lefts.at(QStringLiteral("deep")), lefts.at(QStringLiteral("top")) + 20);
    EXPECT_NEAR(arabic, lefts.at(QStringLiteral("deep")), 2.0);
}

TEST_F(PrintCommandTest, EmptyOutlinePrintsOnePage) {
    app->document().outline().clear();
    app->settings().print.footerText = "the end";
    const QString pdf = QString::fromStdString((tempDir / "empty.pdf").string());
    printTo(pdf);
    EXPECT_EQ(pageCount(pdf), 1);
    const QString text = pdfText(pdf);
    EXPECT_EQ(text, QStringLiteral("theend"));
}

TEST_F(PrintCommandTest, PaperTooSmall) {
    const QString pdf = QString::fromStdString((tempDir / "small.pdf").string());
    printTo(pdf, [](QPrinter& p) {
        modal::answerWith(ModalResult::Ok);  // the paper message
        p.setPageSize(QPageSize(QSizeF(3, 6), QPageSize::Inch));
        p.setPageMargins(QMarginsF(0, 0, 0, 0));
    });
    ASSERT_EQ(modal::shownWindows().size(), 2u);
    EXPECT_EQ(modal::shownWindows()[1].title, QStringLiteral("Error"));
    EXPECT_EQ(modal::shownWindows()[1].text,
              QStringLiteral("The paper size is too small to print on."));
    EXPECT_EQ(pageCount(pdf), 1);  // the document was begun and ended empty
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PrintCommandTest, UnwritableOutputIsReported) {
    printTo(QStringLiteral("/nonexistent-dir/out.pdf"),
            [](QPrinter&) { modal::answerWith(ModalResult::Ok); });
    ASSERT_EQ(modal::shownWindows().size(), 2u);
    EXPECT_EQ(modal::shownWindows()[1].title, QStringLiteral("Parvelin"));
    EXPECT_EQ(modal::shownWindows()[1].text,
              QStringLiteral("Cannot create file /nonexistent-dir/out.pdf."));
}

TEST_F(PrintCommandTest, NoBlankSheetAfterTheLastLine) {
    // Room for less than a line: every page holds one line and breaks after it.
    setOutline({"one", "two", "three"});
    app->settings().print.headerText.clear();
    app->settings().print.topMargin = 0.5;
    app->settings().print.bottomMargin =
        QPageSize(QPageSize::A4).size(QPageSize::Inch).height() - 0.55;
    const QString pdf = QString::fromStdString((tempDir / "three.pdf").string());
    printTo(pdf, [](QPrinter& p) { p.setPageMargins(QMarginsF(0, 0, 0, 0)); });
    EXPECT_EQ(pageCount(pdf), 3);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A long job shows its progress, and Cancel ends it with the file discarded.
TEST_F(PrintCommandTest, CancelInTheProgressWindowDiscardsThePdf) {
    Outline& doc = app->document().outline();
    doc.clear();
    for (int i = 0; i < 1000; ++i) doc.appendLoaded(1, "item " + std::to_string(i));
    doc.endLoad();
    const QString pdf = QString::fromStdString((tempDir / "cancelled.pdf").string());
    QStringList labels;
    bool modal = true;
    bool mainEnabled = true;
    // Looks at the window each time the job lets events through; cancels from page 3 on.
    std::function<void()> watch = [&] {
        auto* w = win->findChild<PrintProgressWindow*>();
        if (w && w->isVisible()) {
            w->eventIntervalMs = 0;  // let events through as often as it can from now on
            labels << w->pagesLabel->text();
            modal = w->isModal();
            mainEnabled = win->isEnabled();
            if (labels.back().section(QLatin1Char(' '), 2).toInt() >= 3) {
                QTest::mouseClick(w->cancelButton, Qt::LeftButton);
                return;
            }
        }
        QTimer::singleShot(0, win, watch);
    };
    printTo(pdf, [&](QPrinter&) { QTimer::singleShot(0, win, watch); });
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.front(), QStringLiteral("Printing page 1"));
    EXPECT_GE(labels.back().section(QLatin1Char(' '), 2).toInt(), 3) << labels.back().toStdString();
    EXPECT_FALSE(modal);
    EXPECT_FALSE(mainEnabled);  // the outline cannot change under the job
    EXPECT_TRUE(win->isEnabled());
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(win->findChild<PrintProgressWindow*>(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The next job runs to its end.
    printTo(pdf);
    EXPECT_GE(pageCount(pdf), 10);
}

// The job's window never blocks the main window: a window manager that hands the focus back
// to the main window as the print dialog closes would otherwise find that hand-back passed on
// to the progress window, which is gone before the window manager acts on it, and no window
// of the program would be active (every shortcut and key unheard). After the job nothing is
// modal, popped up or grabbing, and Ctrl+Q reaches Exit.
TEST_F(PrintCommandTest, AfterPrintingTheNextShortcutWorks) {
    win->show();
    win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    struct BlockWatch : QObject {
        int blockedByJob = 0;
        bool eventFilter(QObject* watched, QEvent* e) override {
            if (e->type() == QEvent::WindowBlocked && watched->findChild<PrintProgressWindow*>())
                ++blockedByJob;
            return false;
        }
    } watch;
    win->installEventFilter(&watch);
    printTo(QString::fromStdString((tempDir / "out.pdf").string()));
    win->removeEventFilter(&watch);
    EXPECT_EQ(watch.blockedByJob, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    EXPECT_TRUE(win->isEnabled());
    // The window manager's hand-back, which the offscreen platform has none of.
    win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    int exits = 0;
    QObject::connect(win->exitAction, &QAction::triggered, [&exits] { ++exits; });
    QTest::keyClick(win, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(win->isVisible());
}

TEST(SystemTimeFormat, FollowsTheLocale) {
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const TimeFormat us = systemTimeFormat();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const TimeFormat de = systemTimeFormat();
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    const TimeFormat fi = systemTimeFormat();
    // Hours, minutes and seconds with different signs between them: H:MM:SS.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    const TimeFormat ja = systemTimeFormat();
    QLocale::setDefault(old);
    const ClockReading t{2026, 12, 9, 14, 5, 9};
    EXPECT_EQ(formatPageTime(t, us), "2:05:09 PM");
    EXPECT_EQ(formatPageTime(t, de), "14:05:09");
    EXPECT_EQ(formatPageTime(t, fi), "14.05.09");
    EXPECT_EQ(formatPageTime({2026, 12, 9, 13, 24, 1}, ja), "13:24:01");
    EXPECT_EQ(formatPageTime({2026, 12, 9, 7, 5, 9}, de), "07:05:09");
}
