// Commands act on the item the user chose (the pop-up menu after a right press, Copy after a
// drag), and the keyboard is back on the outline after every command and its dialogs.
#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include "ViewTestSupport.h"
#include "gui/common/MessageDlg.h"
#include "gui/outline/ItemTextDialog.h"

namespace {

using Lines_ = std::vector<std::string>;

// Answers the next item dialog by typing text and pressing OK; records the text it showed.
void AnswerText(const QString& text, QString* shown = nullptr) {
    modal::Answer([text, shown](QDialog& d) {
        auto& dlg = static_cast<ItemTextDialog&>(d);
        if (shown) *shown = dlg.textEdit->text();
        dlg.textEdit->setText(text);
        dlg.okButton->click();
        return -1;
    });
}

class CommandTargetTest : public ViewTest {
protected:
    void TearDown() override {
        win->popupMenu->hide();
        ViewTest::TearDown();
    }
    // Items "i1" ... "i<count>" at the top level.
    void ManyItems(int count) {
        Outline& doc = app->document().outline();
        doc.Clear();
        for (int i = 1; i <= count; ++i) doc.AppendLoaded(1, "i" + std::to_string(i));
        doc.EndLoad();
    }
    // The window's focus widget, which has the keyboard whenever the window is active (the
    // window manager activates it again when a dialog closes).
    bool OutlineHasFocus() const { return win->focusWidget() == view; }
    std::string FocusName() const {
        return win->focusWidget() ? win->focusWidget()->objectName().toStdString() : "none";
    }
    bool Activate() {
        QApplication::setActiveWindow(win);
        return QTest::qWaitForWindowActive(win);
    }
    QString shownText;  // what the item dialog showed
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
         [] { modal::AnswerWith(mrYes); },
         [this] {
             EXPECT_EQ(app->document().outline().ItemCount(), 39);
             EXPECT_EQ(Find("i30"), 0);
             EXPECT_EQ(Find("i1"), 1);
             ASSERT_EQ(modal::ShownWindows().size(), 1u);
             EXPECT_TRUE(modal::ShownWindows()[0].text.contains(QStringLiteral("i30")));
         }},
        {"edit", [](MainWindow& w) { return w.popupEditAction; },
         [this] { AnswerText(QStringLiteral("edited"), &shownText); },
         [this] {
             EXPECT_EQ(shownText, QStringLiteral("i30"));
             EXPECT_EQ(app->document().outline().TextOf(30), "edited");
             EXPECT_EQ(app->document().outline().TextOf(1), "i1");
         }},
        {"copy", [](MainWindow& w) { return w.popupCopyAction; }, [] {},
         [] { EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("i30")); }},
        {"paste", [](MainWindow& w) { return w.popupPasteAction; },
         [] { QGuiApplication::clipboard()->setText(QStringLiteral("pasted")); },
         [this] {
             EXPECT_EQ(app->document().outline().TextOf(30), "pasted");
             EXPECT_EQ(app->document().outline().TextOf(1), "i1");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modal::Reset();
        ManyItems(40);
        win->outlineView->commandFinished();  // enables the pop-up menu
        app->document().outline().SetSelectedItem(1);
        view->verticalScrollBar()->setValue(25);  // item 1 is scrolled out of sight
        ASSERT_GT(app->document().outline().RowOf(30), view->TopRow());
        Press(RowPoint(30), Qt::RightButton);
        ASSERT_TRUE(win->popupMenu->isVisible());
        EXPECT_EQ(Selected(), "i30");
        c.answers();
        c.action(*win)->trigger();
        win->popupMenu->hide();
        c.check();
    }
}

TEST_F(CommandTargetTest, CopyAfterADropCopiesTheTarget) {
    SetOutline({"A", "\tB", "C", "D"});
    app->document().outline().Items(1).Expand();
    Drag(RowPoint(Find("B")), RowPoint(Find("D")));
    ASSERT_EQ(Lines(), (Lines_{"A", "C", "D", "\tB"}));
    ASSERT_EQ(Selected(), "D");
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
             AnswerText(QStringLiteral("first"));
             modal::AnswerWith(mrNo);
         }},
        {"add a child", [](MainWindow& w) { return w.addChildButton; },
         [] {
             AnswerText(QStringLiteral("child"));
             modal::AnswerWith(mrNo);
         }},
        {"edit", [](MainWindow& w) { return w.editButton; },
         [] { AnswerText(QStringLiteral("edited")); }},
        {"delete, cancelled", [](MainWindow& w) { return w.deleteButton; },
         [] { modal::AnswerWith(mrCancel); }},
        {"delete", [](MainWindow& w) { return w.deleteButton; }, [] { modal::AnswerWith(mrYes); }},
        {"delete the last item", [](MainWindow& w) { return w.deleteButton; },
         [] { modal::AnswerWith(mrYes); }},
        {"delete in an empty outline", [](MainWindow& w) { return w.deleteButton; }, [] {}},
    };
    win->newFileAction->trigger();
    ASSERT_EQ(app->document().outline().ItemCount(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.answers();
        QTest::mouseClick(c.button(*win), Qt::LeftButton);
        EXPECT_EQ(modal::Unanswered(), 0);
        EXPECT_TRUE(OutlineHasFocus()) << FocusName();
        ASSERT_TRUE(Activate());
    }
    // Insert reaches the outline and adds an item.
    AnswerText(QStringLiteral("by key"));
    modal::AnswerWith(mrNo);
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Insert);  // to the focus widget
    EXPECT_EQ(Lines(), (Lines_{"by key"}));
}

TEST_F(CommandTargetTest, FocusIsBackOnTheOutlineAfterMenuCommands) {
    SetOutline({"A", "B"});
    // Commands that show no dialog, or one answered here; each starts with the focus on a
    // button, as after a click on it.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"stay on top on", [this] { win->stayOnTopAction->trigger(); }},
        {"stay on top off", [this] { win->stayOnTopAction->trigger(); }},
        {"collapse", [this] { win->expandAllAction->trigger(); }},
        {"copy", [this] { win->copyAction->trigger(); }},
        {"font, cancelled",
         [this] {
             modal::AnswerWith(mrCancel);
             win->fontAction->trigger();
         }},
        {"paste into an empty outline, reported",
         [this] {
             SetOutline({});
             QGuiApplication::clipboard()->setText(QStringLiteral("x"));
             modal::AnswerWith(mrOk);
             win->pasteAction->trigger();
         }},
    };
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Activate());
        win->editButton->setFocus();
        run();
        EXPECT_TRUE(OutlineHasFocus()) << FocusName();
    }
    EXPECT_EQ(modal::Unanswered(), 0);
}

}  // namespace
