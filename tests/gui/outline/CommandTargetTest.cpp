// SPDX-License-Identifier: GPL-3.0-or-later
// Commands act on the item the user chose (the pop-up menu after a right press, Copy after a
// drag), and the keyboard is back on the outline after every command and its dialogs.
#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include "gui/common/MessageBox.h"
#include "gui/outline/ItemTextDialog.h"
#include "support/ItemDialogAnswers.h"
#include "support/ViewTestSupport.h"

namespace {

using Lines_ = std::vector<std::string>;

class CommandTargetTest : public ViewTest {
protected:
    void TearDown() override {
        win->popupMenu->hide();
        ViewTest::TearDown();
    }
    // Items "i1" ... "i<count>" at the top level.
    void manyItems(int count) {
        Outline& doc = app->document().outline();
        doc.clear();
        for (int i = 1; i <= count; ++i)
            doc.appendLoaded(1, std::string("i").append(std::to_string(i)));
        doc.endLoad();
    }
    // The window's focus widget, which has the keyboard whenever the window is active (the
    // window manager activates it again when a dialog closes).
    bool outlineHasFocus() const { return win->focusWidget() == view; }
    std::string focusName() const {
        return win->focusWidget() ? win->focusWidget()->objectName().toStdString() : "none";
    }
    bool activate() {
        QApplication::setActiveWindow(win);
        return QTest::qWaitForWindowActive(win);
    }
    QString shownText_;  // what the item dialog showed
};

TEST_F(CommandTargetTest, PopupMenuActsOnTheItemUnderThePointer) {
    struct Case {
        const char* name;
        std::function<QAction*(MainWindow&)> action;
        std::function<void()> answers;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"delete", [](MainWindow& w) { return w.popupDeleteAction; },
         [] { modal::answerWith(ModalResult::Yes); },
         [this] {
             EXPECT_EQ(app->document().outline().itemCount(), 39);
             EXPECT_EQ(find("i30"), 0);
             EXPECT_EQ(find("i1"), 1);
             ASSERT_EQ(modal::shownWindows().size(), 1u);
             EXPECT_TRUE(modal::shownWindows()[0].text.contains(QStringLiteral("i30")));
         }},
        {"edit", [](MainWindow& w) { return w.popupEditAction; },
         [this] { answerText(QStringLiteral("edited"), &shownText_); },
         [this] {
             EXPECT_EQ(shownText_, QStringLiteral("i30"));
             EXPECT_EQ(app->document().outline().textOf(30), "edited");
             EXPECT_EQ(app->document().outline().textOf(1), "i1");
         }},
        {"copy", [](MainWindow& w) { return w.popupCopyAction; }, [] {},
         [] { EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("i30")); }},
        {"paste", [](MainWindow& w) { return w.popupPasteAction; },
         [] { QGuiApplication::clipboard()->setText(QStringLiteral("pasted")); },
         [this] {
             EXPECT_EQ(app->document().outline().textOf(30), "pasted");
             EXPECT_EQ(app->document().outline().textOf(1), "i1");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modal::reset();
        manyItems(40);
        win->outlineView->commandFinished();  // enables the pop-up menu
        app->document().outline().setSelectedItem(1);
        view->verticalScrollBar()->setValue(25);  // item 1 is scrolled out of sight
        ASSERT_GT(app->document().outline().rowOf(30), view->topRow());
        press(rowPoint(30), Qt::RightButton);
        ASSERT_TRUE(win->popupMenu->isVisible());
        EXPECT_EQ(selected(), "i30");
        c.answers();
        c.action(*win)->trigger();
        win->popupMenu->hide();
        c.check();
    }
}

TEST_F(CommandTargetTest, CopyAfterADropCopiesTheTarget) {
    setOutline({"A", "\tB", "C", "D"});
    app->document().outline().node(1).expand();
    drag(rowPoint(find("B")), rowPoint(find("D")));
    ASSERT_EQ(lines(), (Lines_{"A", "C", "D", "\tB"}));
    ASSERT_EQ(selected(), "D");
    win->copyAction->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("D"));
}

// A new outline, its first item added with the Add button (which takes the focus when
// clicked): the keys must work the outline again.
TEST_F(CommandTargetTest, FocusIsBackOnTheOutlineAfterAButtonCommand) {
    struct Case {
        const char* name;
        std::function<QPushButton*(MainWindow&)> button;
        std::function<void()> answers;
    };
    const Case cases[] = {
        {"add the first item", [](MainWindow& w) { return w.addItemButton; },
         [] {
             answerText(QStringLiteral("first"));
             modal::answerWith(ModalResult::No);
         }},
        {"add a child", [](MainWindow& w) { return w.addChildButton; },
         [] {
             answerText(QStringLiteral("child"));
             modal::answerWith(ModalResult::No);
         }},
        {"edit", [](MainWindow& w) { return w.editButton; },
         [] { answerText(QStringLiteral("edited")); }},
        {"delete, cancelled", [](MainWindow& w) { return w.deleteButton; },
         [] { modal::answerWith(ModalResult::Cancel); }},
        {"delete", [](MainWindow& w) { return w.deleteButton; },
         [] { modal::answerWith(ModalResult::Yes); }},
        {"delete the last item", [](MainWindow& w) { return w.deleteButton; },
         [] { modal::answerWith(ModalResult::Yes); }},
        {"delete in an empty outline", [](MainWindow& w) { return w.deleteButton; }, [] {}},
    };
    win->newFileAction->trigger();
    ASSERT_EQ(app->document().outline().itemCount(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.answers();
        QTest::mouseClick(c.button(*win), Qt::LeftButton);
        EXPECT_EQ(modal::unanswered(), 0);
        EXPECT_TRUE(outlineHasFocus()) << focusName();
        ASSERT_TRUE(activate());
    }
    // Insert reaches the outline and adds an item.
    answerText(QStringLiteral("by key"));
    modal::answerWith(ModalResult::No);
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Insert);  // to the focus widget
    EXPECT_EQ(lines(), (Lines_{"by key"}));
}

TEST_F(CommandTargetTest, FocusIsBackOnTheOutlineAfterMenuCommands) {
    setOutline({"A", "B"});
    // Commands that show no dialog, or one answered here; each starts with the focus on a
    // button, as after a click on it.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"stay on top on", [this] { win->stayOnTopAction->trigger(); }},
        {"stay on top off", [this] { win->stayOnTopAction->trigger(); }},
        {"collapse", [this] { win->expandAllAction->trigger(); }},
        {"copy", [this] { win->copyAction->trigger(); }},
        {"font, cancelled",
         [this] {
             modal::answerWith(ModalResult::Cancel);
             win->fontAction->trigger();
         }},
        {"paste into an empty outline, reported",
         [this] {
             setOutline({});
             QGuiApplication::clipboard()->setText(QStringLiteral("x"));
             modal::answerWith(ModalResult::Ok);
             win->pasteAction->trigger();
         }},
    };
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(activate());
        win->editButton->setFocus();
        run();
        EXPECT_TRUE(outlineHasFocus()) << focusName();
    }
    EXPECT_EQ(modal::unanswered(), 0);
}

}  // namespace
