// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "gui/common/MessageBox.h"
#include "support/GuiTest.h"

using StartupTest = GuiTest;

TEST_F(StartupTest, FirstStartShowsTheSampleOutline) {
    app->start();
    const Outline& doc = app->document().outline();
    EXPECT_EQ(doc.itemCount(), 29);
    EXPECT_EQ(doc.rowCount(), 3);  // all collapsed
    EXPECT_EQ(doc.selectedItem(), 1);
    int deepest = 0;
    for (std::int32_t n = 1; n <= doc.itemCount(); ++n) deepest = std::max(deepest, doc.levelOf(n));
    EXPECT_EQ(deepest, 4);
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Parvelin"));
    EXPECT_FALSE(app->document().modified());
}

TEST_F(StartupTest, ErrorsAreReportedAsMessageWithFullStop) {
    // The Ok answer is queued before the error is raised, so the modal report that runGuarded
    // shows is answered with it.
    modal::answerWith(ModalResult::Ok);
    // runGuarded catches the OutlineError and reports its message with a full stop added: "Invalid
    // outline index" is shown as "Invalid outline index.".
    runGuarded([] { throw OutlineError("Invalid outline index"); });
    ASSERT_EQ(modal::shownWindows().size(), 1u);
    EXPECT_EQ(modal::shownWindows()[0].title, QStringLiteral("Parvelin"));
    EXPECT_EQ(modal::shownWindows()[0].text, QStringLiteral("Invalid outline index."));
}

TEST_F(StartupTest, MessageBoxKindsAndButtonOrder) {
    modal::answer([](QDialog& d) {
        // The dialog given to the answer callback is cast to QMessageBox, so these checks depend
        // on messageBox building one.
        auto& box = static_cast<QMessageBox&>(d);
        QStringList captions;
        // The captions are checked with contains, so the order buttons() returns them in does not
        // matter here.
        for (QAbstractButton* b : box.buttons()) captions << b->text();
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Warning"));
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        EXPECT_EQ(captions.size(), 2);
        EXPECT_TRUE(captions.contains(QStringLiteral("&Yes")));
        EXPECT_TRUE(captions.contains(QStringLiteral("&Cancel")));
        return ModalResult::Yes;
    });
    EXPECT_EQ(messageBox("Sure?", MessageKind::Warning, MessageButton::Yes | MessageButton::Cancel),
              ModalResult::Yes);
    modal::answerWith(ModalResult::No);
    EXPECT_EQ(
        messageBox("Save?", MessageKind::Confirmation, MessageButton::Yes | MessageButton::No),
        ModalResult::No);
    // shownWindows keeps every box shown in the test, so index 1 is the second one, the
    // Confirmation box titled "Confirm".
    EXPECT_EQ(modal::shownWindows()[1].title, QStringLiteral("Confirm"));
}

// Each real button of each set in use, pressed in turn, and Escape and the close box.
TEST_F(StartupTest, MessageBoxButtonsGiveTheirAnswersInOrder) {
    // Each case pairs a button set with its captions and their results at matching indexes, plus
    // the one result that Escape and the close box must both give.
    const struct {
        MessageButtons buttons;
        QStringList captions;  // left to right
        std::vector<ModalResult> results;
        ModalResult escape;  // Escape and the close box
    } cases[] = {
        {MessageButton::Ok, {QStringLiteral("&OK")}, {ModalResult::Ok}, ModalResult::Ok},
        {MessageButton::Yes | MessageButton::No,
         {QStringLiteral("&Yes"), QStringLiteral("&No")},
         {ModalResult::Yes, ModalResult::No},
         ModalResult::No},
        {MessageButton::Yes | MessageButton::Cancel,
         {QStringLiteral("&Yes"), QStringLiteral("&Cancel")},
         {ModalResult::Yes, ModalResult::Cancel},
         ModalResult::Cancel},
        {MessageButton::Yes | MessageButton::No | MessageButton::Cancel,
         {QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("&Cancel")},
         {ModalResult::Yes, ModalResult::No, ModalResult::Cancel},
         ModalResult::Cancel},
    };
    // The box's buttons from left to right.
    auto buttonsOf = [](QMessageBox& box) {
        // The buttons are sorted by the x position of each button's origin mapped into the box, so
        // index i is the i-th button from the left.
        QList<QAbstractButton*> list = box.buttons();
        std::sort(list.begin(), list.end(), [&box](QAbstractButton* a, QAbstractButton* b) {
            return a->mapTo(&box, QPoint()).x() < b->mapTo(&box, QPoint()).x();
        });
        return list;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.captions.join(QLatin1Char(' ')).toStdString());
        for (int i = 0; i < int(c.captions.size()); ++i) {
            modal::operate([&](QDialog& d) {
                auto& box = static_cast<QMessageBox&>(d);
                const QList<QAbstractButton*> buttons = buttonsOf(box);
                QStringList shown;
                for (QAbstractButton* b : buttons) shown << b->text();
                EXPECT_EQ(shown, c.captions);
                // The bounds check keeps a box with too few buttons from being indexed out of
                // range; the caption comparison above then reports the mismatch.
                if (i < buttons.size()) QTest::mouseClick(buttons[i], Qt::LeftButton);
                // Clicking the button must close the box before messageBox returns its result.
                EXPECT_FALSE(box.isVisible());
            });
            // For Yes|No|Cancel and i = 1, the second button from the left is No, so messageBox
            // must return ModalResult::No.
            EXPECT_EQ(messageBox("Which?", MessageKind::Confirmation, c.buttons), c.results[i])
                << c.captions[i].toStdString();
        }
        // The loop runs twice, first with Escape and then with close(); both must give the case's
        // escape result, for example Cancel for Yes|Cancel and Ok for a lone Ok.
        for (const bool byEscape : {true, false}) {
            modal::operate([&](QDialog& d) {
                if (byEscape)
                    QTest::keyClick(&d, Qt::Key_Escape);
                else
                    d.close();
                EXPECT_FALSE(d.isVisible());
            });
            EXPECT_EQ(messageBox("Which?", MessageKind::Confirmation, c.buttons), c.escape)
                << (byEscape ? "Escape" : "close box");
        }
    }
}

// A file named on the command line opens instead of the last file; one that cannot be opened
// is reported and the last file opens, so the settings keep pointing at it.
TEST_F(StartupTest, FileNamedOnTheCommandLineOpensInsteadOfTheLastFile) {
    // Writes the bytes to a binary file in tempDir and returns that file's path as a string.
    const auto write = [this](const char* name, const char* bytes) {
        std::ofstream(tempDir / name, std::ios::binary) << bytes;
        return (tempDir / name).string();
    };
    const std::string last = write("last.tre", "Last\n");
    const std::string named = write("named.tre", "Named\n\tChild\n");
    // The settings file names last.tre as LastFileLoaded, so opening named.tre shows the
    // command-line argument taking precedence.
    std::filesystem::create_directories(configHome / "parvelin");
    std::ofstream(configHome / "parvelin" / "PARVELIN.INI")
        << "[PARVELIN]\nLastFileLoaded=" << last << "\n";

    app->start(named);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Named", "\tChild"}));
    EXPECT_EQ(app->document().fileName(), named);

    newProgram();
    modal::answerWith(ModalResult::Ok);
    // A missing file gives exactly one report, "Cannot open file <path>.", and the start then
    // falls back to last.tre.
    app->start((tempDir / "missing.tre").string());
    ASSERT_EQ(modal::shownWindows().size(), 1u);
    EXPECT_EQ(
        modal::shownWindows()[0].text,
        QString::fromStdString("Cannot open file " + (tempDir / "missing.tre").string() + "."));
    // The fallback leaves fileName pointing at last.tre, so the stored settings still name a file
    // that opens.
    EXPECT_EQ(lines(), (std::vector<std::string>{"Last"}));
    EXPECT_EQ(app->document().fileName(), last);
}
