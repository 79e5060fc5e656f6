// SPDX-License-Identifier: GPL-3.0-or-later
// Restructuring from the keyboard, drops before and after a row, the find bar, editing in
// place and the unsaved mark, driven through the main window as a user would.
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include "gui/common/MessageBox.h"
#include "gui/outline/FindBar.h"
#include "gui/outline/InPlaceEditor.h"
#include "support/ViewTestSupport.h"

namespace {

using Lines_ = std::vector<std::string>;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

class StructureTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        view->setPopupMenu(nullptr);
        // A (A1, A2), B (B1 (B11)), C; everything expanded, B selected.
        setOutline({"A", "\tA1", "\tA2", "B", "\tB1", "\t\tB11", "C"});
        doc().fullExpand();
        doc().setSelectedItem(find("B"));
        app->document().clearHistory();
        app->document().markSaved();
        beeps = 0;
    }
    Document& document() { return app->document(); }
    InPlaceEditor& editor() { return commands().structure.editor(); }
    FindBar& findBar() { return *win->findBar; }
    void type(QWidget* w, const QString& text) { QTest::keyClicks(w, text); }

public:
    // A key to whatever has the focus (the editor, the find bar).
    void key0(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods);
    }
    void openFindBar() { win->findAction->trigger(); }
};

// Each move keeps the subtree together and the item selected, refuses at the end of its
// sibling group with a beep, and undoes and redoes as one named step.
TEST_F(StructureTest, KeyboardMovesWithUndoAndRedo) {
    struct Case {
        const char* name;
        int key;
        const char* item;
        Lines_ lines;  // after the move; unchanged when refused
        const char* label;
    };
    const Lines_ start{"A", "\tA1", "\tA2", "B", "\tB1", "\t\tB11", "C"};
    const Case cases[] = {
        {"up", Qt::Key_Up, "B", {"B", "\tB1", "\t\tB11", "A", "\tA1", "\tA2", "C"}, "Move Up"},
        {"up first", Qt::Key_Up, "A1", start, nullptr},
        {"down",
         Qt::Key_Down,
         "B",
         {"A", "\tA1", "\tA2", "C", "B", "\tB1", "\t\tB11"},
         "Move Down"},
        {"down last", Qt::Key_Down, "A2", start, nullptr},
        {"indent",
         Qt::Key_Right,
         "B",
         {"A", "\tA1", "\tA2", "\tB", "\t\tB1", "\t\t\tB11", "C"},
         "Indent"},
        {"indent first", Qt::Key_Right, "A1", start, nullptr},
        {"outdent",
         Qt::Key_Left,
         "A1",
         {"A", "\tA2", "A1", "B", "\tB1", "\t\tB11", "C"},
         "Outdent"},
        {"outdent top", Qt::Key_Left, "C", start, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setOutline({"A", "\tA1", "\tA2", "B", "\tB1", "\t\tB11", "C"});
        doc().fullExpand();
        document().clearHistory();
        document().markSaved();
        doc().setSelectedItem(find(c.item));
        beeps = 0;
        key(c.key, kCtrlShift);
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(selected(), c.item);
        EXPECT_EQ(beeps, c.label ? 0 : 1);
        EXPECT_EQ(document().modified(), c.label != nullptr);
        if (!c.label) {
            EXPECT_FALSE(document().canUndo());
            continue;
        }
        EXPECT_TRUE(doc().visibleOf(find(c.item)));
        const std::int32_t row = doc().rowOf(find(c.item));
        EXPECT_TRUE(row >= view->topRow() && row < view->topRow() + 10);
        EXPECT_EQ(document().undoLabel(), c.label);
        document().undo();
        EXPECT_EQ(lines(), start);
        EXPECT_FALSE(document().modified());
        document().redo();
        EXPECT_EQ(lines(), c.lines);
        EXPECT_FALSE(document().canRedo());
    }
}

// Ctrl+Shift+Up and Down move the item; they no longer select the sibling as Ctrl+Up does.
TEST_F(StructureTest, ShiftedKeysAreNotReadAsTheirPlainForms) {
    key(Qt::Key_Up, kCtrlShift);
    EXPECT_EQ(lines()[0], "B");
    EXPECT_EQ(selected(), "B");
    key(Qt::Key_Up, Qt::ControlModifier);  // B is first now: a beep, no move
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(lines()[0], "B");
    // Ctrl+Return adds an item; it does not collapse the selected one as Return does.
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(doc().expandedOf(find("B")));
    EXPECT_TRUE(editor().editing());
    editor().finish(false);
}

TEST_F(StructureTest, IndentPastTheDepthLimitIsRefusedAndReported) {
    // B, then a chain from level 2 to 256 below it; "A" stands before B as its sibling.
    Outline& o = doc();
    o.clear();
    o.appendLoaded(1, "A");
    o.appendLoaded(1, "B");
    for (int level = 2; level <= Outline::kMaxLevel; ++level) o.appendLoaded(level, "D");
    o.endLoad();
    document().clearHistory();
    document().markSaved();
    o.setSelectedItem(2);
    modal::answerWith(ModalResult::Ok);
    key(Qt::Key_Right, kCtrlShift);
    ASSERT_EQ(modal::shownWindows().size(), 1u);
    EXPECT_EQ(modal::shownWindows()[0].text, QStringLiteral("Maximum outline depth exceeded."));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(o.levelOf(2), 1);
    EXPECT_EQ(o.levelOf(o.itemCount()), Outline::kMaxLevel);
    EXPECT_FALSE(document().modified());
}

TEST_F(StructureTest, ClickOnThePictureExpandsAndCollapses) {
    // The picture sits in the item's level step, left of its text.
    const std::int32_t b = find("B");
    const QPoint picture(view->itemHeight() / 2, rowPoint(b).y());
    press(picture);
    release(picture);
    EXPECT_FALSE(doc().expandedOf(b));
    EXPECT_EQ(selected(), "B");
    press(picture);
    release(picture);
    EXPECT_TRUE(doc().expandedOf(b));
    // A click on the text only selects.
    press(rowPoint(b));
    release(rowPoint(b));
    EXPECT_TRUE(doc().expandedOf(b));
    EXPECT_FALSE(document().modified());
}

// The upper quarter of a row drops before it, the lower quarter after its subtree, the middle
// half onto it; each is one undo step "Move".
TEST_F(StructureTest, DropBeforeAfterAndOnto) {
    const int quarter = view->rowHeight() / 4;
    struct Case {
        const char* name;
        const char* source;
        const char* target;
        int dy;  // from the row's middle
        DropPlace place;
        Lines_ lines;
    };
    const Case cases[] = {
        {"before",
         "C",
         "A2",
         -(2 * quarter) + 1,
         DropPlace::Before,
         {"A", "\tA1", "\tC", "\tA2", "B", "\tB1", "\t\tB11"}},
        {"after",
         "A1",
         "B",
         2 * quarter - 2,
         DropPlace::After,
         {"A", "\tA2", "B", "\tB1", "\t\tB11", "A1", "C"}},
        {"onto",
         "C",
         "A1",
         0,
         DropPlace::Onto,
         {"A", "\tA1", "\t\tC", "\tA2", "B", "\tB1", "\t\tB11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setOutline({"A", "\tA1", "\tA2", "B", "\tB1", "\t\tB11", "C"});
        doc().fullExpand();
        document().clearHistory();
        document().markSaved();
        const QPoint to = rowPoint(find(c.target)) + QPoint(0, c.dy);
        press(rowPoint(find(c.source)));
        for (QPoint p = rowPoint(find(c.source)); p != to;) {
            const QPoint d = to - p;
            p += QPoint(0, std::clamp(d.y(), -3, 3));
            moveHeld(p);
        }
        EXPECT_EQ(view->dropPlace(), c.place);
        release(to);
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(selected(), c.place == DropPlace::Onto ? c.target : c.source);
        EXPECT_EQ(document().undoLabel(), "Move");
        document().undo();
        EXPECT_EQ(lines(), (Lines_{"A", "\tA1", "\tA2", "B", "\tB1", "\t\tB11", "C"}));
        EXPECT_FALSE(document().modified());
    }
}

TEST_F(StructureTest, DragNearTheEdgesScrolls) {
    Outline& o = doc();
    o.clear();
    for (int i = 0; i < 200; ++i) o.appendLoaded(1, "item " + std::to_string(i));
    o.endLoad();
    o.setSelectedItem(1);
    const QPoint start = rowPoint(1);
    press(start);
    const int bottom = view->viewport()->height() - 2;
    for (int y = start.y(); y <= bottom; y += 3) moveHeld({80, y});
    moveHeld({80, bottom});
    ASSERT_TRUE(view->dragActive());
    EXPECT_TRUE(view->dragScrolling());
    const std::int32_t top = view->topRow();
    EXPECT_TRUE(view->dragScrollTick());
    EXPECT_TRUE(view->dragScrollTick());
    EXPECT_EQ(view->topRow(), top + 2);
    // The target follows the rows sliding under the pointer.
    EXPECT_EQ(o.selectedItem(), view->itemAt(80, bottom));
    // Away from the edges the scrolling stops; at the top edge it goes back up.
    moveHeld({80, view->viewport()->height() / 2});
    EXPECT_FALSE(view->dragScrolling());
    moveHeld({80, 2});
    EXPECT_TRUE(view->dragScrolling());
    EXPECT_TRUE(view->dragScrollTick());
    EXPECT_EQ(view->topRow(), top + 1);
    release({80, 2});
    EXPECT_FALSE(view->dragScrolling());
}

// ---- find ---------------------------------------------------------------------------------

TEST_F(StructureTest, FindBarFindsAsYouTypeInCollapsedPartsAndWraps) {
    setOutline({"Alpha", "\tbeta one", "\t\tDeep Beta", "Gamma", "\tbeta two"});
    doc().fullCollapse();
    doc().setSelectedItem(find("Gamma"));
    const int outlineHeight = view->height();
    win->findAction->trigger();
    ASSERT_TRUE(findBar().isVisible());
    EXPECT_TRUE(findBar().textBox()->hasFocus());
    EXPECT_LT(view->height(), outlineHeight);  // the outline gives up the bar's height
    EXPECT_EQ(view->geometry().bottom() + 1, findBar().geometry().top());

    type(findBar().textBox(), QStringLiteral("BETA"));
    EXPECT_EQ(selected(), "Gamma");  // the search waits for the typing to pause
    findBar().searchPending();
    EXPECT_EQ(selected(), "beta two");  // from the selected item on, case folded
    EXPECT_TRUE(doc().visibleOf(find("beta two")));
    EXPECT_EQ(findBar().note(), QString());

    QTest::keyClick(findBar().textBox(), Qt::Key_Return);  // next: past the end, from the top
    EXPECT_EQ(selected(), "beta one");
    EXPECT_FALSE(findBar().note().isEmpty());
    QTest::keyClick(findBar().textBox(), Qt::Key_F3);
    EXPECT_EQ(selected(), "Deep Beta");  // inside a collapsed item: shown and selected
    EXPECT_TRUE(doc().visibleOf(find("Deep Beta")));
    EXPECT_TRUE(doc().expandedOf(find("beta one")));
    EXPECT_EQ(findBar().note(), QString());
    QTest::keyClick(findBar().textBox(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(selected(), "beta one");

    findBar().textBox()->clear();
    type(findBar().textBox(), QStringLiteral("zeta"));
    findBar().searchPending();
    EXPECT_EQ(selected(), "beta one");
    EXPECT_EQ(findBar().note(), QStringLiteral("Not found"));
    EXPECT_FALSE(document().modified());

    QTest::keyClick(findBar().textBox(), Qt::Key_Escape);
    EXPECT_FALSE(findBar().isVisible());
    EXPECT_TRUE(view->hasFocus());
    EXPECT_EQ(view->height(), outlineHeight);
}

// An item found far down the levels is brought into sight across as well as down, and an
// item found back at the first level brings the rows back.
TEST_F(StructureTest, FindBringsTheFoundItemsTextIntoSightAcross) {
    Outline& o = doc();
    o.clear();
    o.appendLoaded(1, "Top");
    for (int level = 1; level <= Outline::kMaxLevel; ++level)
        o.appendLoaded(level, std::string("L").append(std::to_string(level)));
    o.endLoad();
    o.fullCollapse();
    o.setSelectedItem(1);
    openFindBar();
    for (const char* text : {"L256", "L255", "Top", "L200"}) {
        SCOPED_TRACE(text);
        findBar().textBox()->setText(QString::fromLatin1(text));
        QTest::keyClick(findBar().textBox(), Qt::Key_Return);
        ASSERT_EQ(selected(), text);
        const QRect shown = view->itemTextRect(o.selectedItem());
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_GE(shown.left(), 0);
        EXPECT_LT(shown.left() + view->fontMetrics().horizontalAdvance(QString::fromLatin1(text)),
                  view->viewport()->width());
    }
}

// ---- edit in place ------------------------------------------------------------------------

TEST_F(StructureTest, EditInPlaceKeepsCancelsAndCuts) {
    struct Case {
        const char* name;
        QString typed;
        std::function<void(StructureTest&)> end;
        std::string text;  // of B afterwards
    };
    const QString longText(300, QLatin1Char('x'));
    const Case cases[] = {
        {"Enter keeps", QStringLiteral("Bee"), [](StructureTest& t) { t.key0(Qt::Key_Return); },
         "Bee"},
        {"Escape cancels", QStringLiteral("Bee"), [](StructureTest& t) { t.key0(Qt::Key_Escape); },
         "B"},
        {"focus leaving keeps", QStringLiteral("Bee"), [](StructureTest& t) { t.openFindBar(); },
         "Bee"},
        {"cut to 255", longText, [](StructureTest& t) { t.key0(Qt::Key_Enter); },
         std::string(255, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc().node(4).setText("B");
        document().clearHistory();
        document().markSaved();
        doc().setSelectedItem(4);
        key(Qt::Key_F2);
        ASSERT_TRUE(editor().editing());
        EXPECT_TRUE(editor().isVisible());
        EXPECT_EQ(editor().text(), QStringLiteral("B"));
        EXPECT_EQ(editor().geometry().top(), view->itemTextRect(4).top());
        editor().clear();
        type(&editor(), c.typed);
        c.end(*this);
        EXPECT_FALSE(editor().editing());
        EXPECT_EQ(doc().textOf(4), c.text);
        EXPECT_EQ(document().canUndo(), c.text != "B");
        if (c.text != "B") {
            EXPECT_EQ(document().undoLabel(), "Edit");
            document().undo();
            EXPECT_EQ(doc().textOf(4), "B");
            EXPECT_FALSE(document().modified());
        }
        findBar().close();
    }
}

TEST_F(StructureTest, AddAfterInPlace) {
    const Lines_ start{"A", "\tA1", "\tA2", "B", "\tB1", "\t\tB11", "C"};
    // Left empty, the new item goes again and leaves nothing to undo.
    for (int endKey : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
        SCOPED_TRACE(endKey);
        doc().setSelectedItem(find("A"));
        key(Qt::Key_Return, Qt::ControlModifier);
        ASSERT_TRUE(editor().editing());
        EXPECT_EQ(lines(), (Lines_{"A", "\tA1", "\tA2", "", "B", "\tB1", "\t\tB11", "C"}));
        EXPECT_EQ(selected(), "");
        key0(endKey);
        EXPECT_EQ(lines(), start);
        EXPECT_EQ(selected(), "A");
        EXPECT_FALSE(document().canUndo());
        EXPECT_FALSE(document().modified());
        EXPECT_FALSE(win->windowTitle().startsWith(QLatin1Char('*')));
    }
    // With text: one step "Add" that undoes to where it was.
    doc().setSelectedItem(find("B1"));
    key(Qt::Key_Return, Qt::ControlModifier);
    type(&editor(), QStringLiteral("B2"));
    key0(Qt::Key_Return);
    EXPECT_EQ(lines(), (Lines_{"A", "\tA1", "\tA2", "B", "\tB1", "\t\tB11", "\tB2", "C"}));
    EXPECT_EQ(selected(), "B2");
    EXPECT_EQ(document().undoLabel(), "Add");
    document().undo();
    EXPECT_EQ(lines(), start);
    EXPECT_FALSE(document().canUndo());
    EXPECT_FALSE(document().modified());
}

// ---- the unsaved mark ---------------------------------------------------------------------

TEST_F(StructureTest, TitleMarksUnsavedChangesWhateverChangedTheFile) {
    const QString title = win->windowTitle();
    ASSERT_FALSE(title.startsWith(QLatin1Char('*')));
    key(Qt::Key_Down, kCtrlShift);
    EXPECT_EQ(win->windowTitle(), QStringLiteral("*") + title);
    EXPECT_EQ(win->accessibleName(), QStringLiteral("*") + title);
    // A file named while the changes are there keeps the mark.
    document().setFileName("/notes/X.TRE");
    EXPECT_EQ(win->windowTitle(), QStringLiteral("*Parvelin - /notes/X.TRE"));
    document().undo();  // back at the saved state
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Parvelin - /notes/X.TRE"));
    document().redo();
    EXPECT_EQ(win->windowTitle(), QStringLiteral("*Parvelin - /notes/X.TRE"));
    document().markSaved();
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Parvelin - /notes/X.TRE"));
}

}  // namespace
