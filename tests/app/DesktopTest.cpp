// SPDX-License-Identifier: GPL-3.0-or-later
// The program as the desktop's users expect it: the conventional keys beside the program's
// own, Tab in the order of the screen, fonts that follow the desktop's (larger dialogs, no
// cut-off control), and message boxes read without the blanks that lay them out.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QContextMenuEvent>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTimer>
#include <fstream>
#include <iterator>

#include "app/DialogPrompter.h"
#include "gui/common/MessageBox.h"
#include "gui/files/FileDialog.h"
#include "gui/help/AboutBox.h"
#include "gui/help/HelpViewer.h"
#include "gui/outline/FindBar.h"
#include "gui/outline/ItemTextDialog.h"
#include "gui/outline/SortWaitWindow.h"
#include "gui/print/PageSetupDialog.h"
#include "support/ViewTestSupport.h"

namespace {

using DesktopKeysTest = ViewTest;

// Three ways the keyboard asks for the popup are tried in turn. Each is tried on a three-item
// outline with B selected, then on a one-item outline.
TEST_F(DesktopKeysTest, MenuKeyAndShiftF10OpenThePopupAtTheSelectedRowUnderTheRightClickRule) {
    const auto openWith = [this](const char* how) {
        const std::string way(how);
        if (way == "Shift+F10") {
            // The outline claims the key before the shortcuts: where the window system also
            // offers it as plain F10, the menu bar's shortcut would take it.
            QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_F10, Qt::ShiftModifier);
            // The event starts out ignored, so only the view can accept it, which shows the view
            // claims Shift+F10.
            override.ignore();
            QApplication::sendEvent(view, &override);
            EXPECT_TRUE(override.isAccepted());
            QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
        } else if (way == "Menu key") {
            QTest::keyClick(view, Qt::Key_Menu);
        } else {  // the Menu key, where the window system hands it on as a context menu event
            // This event is sent to the view itself with the Keyboard reason, not to its viewport.
            QContextMenuEvent e(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                view->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(view, &e);
        }
    };
    for (const char* how : {"Shift+F10", "Menu key", "Menu event"}) {
        // This names the way being tried in any failure message from this pass.
        SCOPED_TRACE(how);
        setOutline({"A", "B", "C"});
        view->commandFinished();  // two items or more: the menu may open
        app->document().outline().setSelectedItem(find("B"));
        // The counter is reset so that only a beep caused by this opening counts.
        beeps = 0;
        openWith(how);
        ASSERT_TRUE(win->popupMenu->isVisible());
        const QRect row = view->itemTextRect(find("B"));
        // The menu's position is mapped into viewport coordinates to compare it with the row.
        // QRect::bottom is top + height - 1, so bottom() + 1 allows a menu placed on the first
        // pixel below the row.
        const QPoint at = view->viewport()->mapFromGlobal(win->popupMenu->pos());
        EXPECT_GE(at.y(), row.top());
        EXPECT_LE(at.y(), row.bottom() + 1);
        EXPECT_EQ(beeps, 0);
        // The menu is closed again so that the one-item case starts with no menu showing.
        win->popupMenu->hide();

        // One item: as with a right click, no menu; the keyboard hears a beep.
        setOutline({"only"});
        view->commandFinished();
        openWith(how);
        EXPECT_FALSE(win->popupMenu->isVisible());
        EXPECT_EQ(beeps, 1);
    }
    // A right click's own context menu event opens nothing more (the press did).
    setOutline({"A", "B"});
    view->commandFinished();
    // The Mouse-reason event goes to the viewport, where mouse input arrives, unlike the keyboard
    // cases above.
    QContextMenuEvent mouse(QContextMenuEvent::Mouse, QPoint(5, 5),
                            view->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(view->viewport(), &mouse);
    EXPECT_FALSE(win->popupMenu->isVisible());
}

// Each command also answers to a second, conventional key sequence, while its menu shows only the
// program's own key.
TEST_F(DesktopKeysTest, ConventionalShortcutsRunTheSameCommandsAndMenusShowTheProgramsOwn) {
    struct Case {
        QAction* action;
        QKeySequence shown;  // the menu's key
        QKeySequence other;
    };
    const Case cases[] = {
        {win->saveAsAction, QKeySequence(Qt::CTRL | Qt::Key_A),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {win->findNextAction, QKeySequence(Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::Key_G)},
        {win->findPreviousAction, QKeySequence(Qt::SHIFT | Qt::Key_F3),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action->text().toStdString());
        // shortcut() gives the first key sequence of the action, which is the one the menu shows.
        EXPECT_EQ(c.action->shortcut(), c.shown);
        // The action is disconnected from its command so that no dialog opens.
        c.action->disconnect();
        // Exactly one trigger is expected: the other sequence must neither miss the action nor
        // fire it twice.
        QSignalSpy triggered(c.action, &QAction::triggered);
        QTest::keySequence(win, c.other);
        EXPECT_EQ(triggered.count(), 1);
    }
}

TEST_F(DesktopKeysTest, F10OpensTheMenuBar) {
    QTest::keyClick(win, Qt::Key_F10);
    // Plain F10 activates the menu bar with File highlighted. The menu is hidden again so that
    // nothing stays open after the test.
    EXPECT_EQ(win->menuBar()->activeAction(), win->fileMenu->menuAction());
    win->fileMenu->hide();
}

TEST_F(DesktopKeysTest, TabFollowsTheScreenOutlineFindBarAndTheButtonsLeftToRight) {
    // The lambda walks the focus chain from the outline and stops on returning to it. It skips
    // widgets without Tab focus, widgets hidden in the window and widgets that hand focus to a
    // proxy. Seven names cover the longest chain expected.
    const auto chain = [this] {
        std::vector<std::string> names;
        QWidget* w = view;
        for (int i = 0; i < 7; ++i) {
            names.push_back(w->objectName().toStdString());
            do w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(win) || w->focusProxy());
            if (w == view) break;
        }
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(chain(), (Names{"outlineView", "addItemButton", "addChildButton", "editButton",
                              "deleteButton"}));
    // Opening the find bar inserts its text box and its filter between the outline and the
    // buttons.
    win->findBar->open();
    EXPECT_EQ(chain(), (Names{"outlineView", "findText", "findFilter", "addItemButton",
                              "addChildButton", "editButton", "deleteButton"}));
    win->findBar->close();
}

// Every control that shows text has room for it: its size hint fits in its place.
std::string clipped(QWidget& window) {
    std::string out;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // Hidden widgets have no place to fit into, and separate windows such as popups are not
        // part of this window's layout.
        if (!w->isVisibleTo(&window) || w->isWindow()) continue;
        const bool showsText = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                               qobject_cast<QLineEdit*>(w);
        // The parts of boxes are placed by the box when it is shown.
        if (!showsText || w->parentWidget()->inherits("QComboBox") ||
            w->parentWidget()->inherits("QAbstractSpinBox"))
            continue;
        const auto* label = qobject_cast<QLabel*>(w);
        // An empty label has nothing to cut off.
        if (label && label->text().isEmpty()) continue;
        const QSize hint = w->sizeHint();
        // A label's text fits when its lines do; line edits only need the font's height.
        const QSize need = qobject_cast<QLineEdit*>(w) ? QSize(0, w->fontMetrics().height()) : hint;
        // Each control that is too small adds one line, e.g. editButton QPushButton "" needs 90x33
        // has 80x33.
        if (need.width() > w->width() || need.height() > w->height())
            out += w->objectName().toStdString() + " " + w->metaObject()->className() + " \"" +
                   (label ? label->text().toStdString() : std::string()) + "\" needs " +
                   std::to_string(need.width()) + "x" + std::to_string(need.height()) + " has " +
                   std::to_string(w->width()) + "x" + std::to_string(w->height()) + "\n";
    }
    return out;
}

// Tests here change the application font. saved_ is taken when the fixture is built and restored
// in TearDown, before the base class's own teardown runs.
class DesktopFontTest : public GuiTest {
protected:
    void TearDown() override {
        QApplication::setFont(saved_);
        GuiTest::TearDown();
    }
    const QFont saved_ = QApplication::font();
};

TEST_F(DesktopFontTest, DialogsTakeTheDesktopsFontAndGrowWithItWithoutCuttingAControl) {
    struct Sizes {
        QSize item, files, setup, about;
    };
    // The lambda builds every dialog afresh under the current application font. It checks that
    // each took that font and that none cuts off a control, then returns their sizes.
    const auto measure = [](const char* when) {
        SCOPED_TRACE(when);
        ItemTextDialog item;
        FileDialog files;
        files.setMode(FileDialog::Mode::Load);
        files.prepare();
        PageSetupDialog setup;
        AboutBox about;
        // The timer is stopped so the box cannot close while it is measured, and formActivate is
        // run as on activation.
        about.closeTimer->stop();
        about.formActivate();
        // The wait window is checked only for its font, which must be bold; it is left out of the
        // clipping check.
        SortWaitWindow wait(false);
        for (QWidget* w : std::initializer_list<QWidget*>{&item, &files, &setup, &about, &wait}) {
            EXPECT_EQ(w->font().family(), QApplication::font().family())
                << w->metaObject()->className();
            EXPECT_EQ(w->font().pointSizeF(), QApplication::font().pointSizeF());
        }
        EXPECT_EQ(about.nameLabel->font().family(), QApplication::font().family());
        EXPECT_TRUE(wait.font().bold());
        for (QWidget* w : std::initializer_list<QWidget*>{&item, &files, &setup, &about})
            EXPECT_EQ(clipped(*w), "") << w->metaObject()->className();
        return Sizes{item.size(), files.size(), setup.size(), about.size()};
    };
    QFont small = saved_;
    // At 12 pixels the dialogs have their designed sizes, e.g. 379 by 172 for the item dialog.
    small.setPixelSize(12);
    QApplication::setFont(small);
    const Sizes designed = measure("12 pixels");
    EXPECT_EQ(designed.item, QSize(379, 172));
    EXPECT_EQ(designed.files, QSize(466, 387));
    EXPECT_EQ(designed.about, QSize(466, 176));

    QFont large = saved_;
    large.setPointSize(20);
    QApplication::setFont(large);
    const Sizes grown = measure("20 points");
    // Each dialog must grow by more than half. The file dialog must exceed 466 * 3 / 2 = 699
    // pixels in width, and the item dialog 172 * 3 / 2 = 258 pixels in height.
    EXPECT_GT(grown.item.height(), designed.item.height() * 3 / 2);
    EXPECT_GT(grown.files.width(), designed.files.width() * 3 / 2);
    EXPECT_GT(grown.setup.width(), designed.setup.width() * 3 / 2);
    EXPECT_GT(grown.about.width(), designed.about.width() * 3 / 2);
}

TEST_F(DesktopFontTest, WindowMessageBoxesAndOutlineFollowTheDesktopsFont) {
    QFont large = saved_;
    large.setPointSize(20);
    QApplication::setFont(large);
    // A new program is built after the font change, so its window is created with the large font.
    newProgram();
    app->start();
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
    // The stored "System" font is the desktop's, bold as stored; the settings file keeps the
    // name.
    EXPECT_EQ(win->outlineView->font().family(), large.family());
    EXPECT_EQ(win->outlineView->font().pointSize(), 20);
    EXPECT_EQ(win->menuBar()->font().pointSize(), 20);
    for (QPushButton* b :
         {win->addItemButton, win->addChildButton, win->editButton, win->deleteButton}) {
        EXPECT_EQ(b->font().pointSize(), 20);
        // Each button must be at least as large as its size hint, so that its caption is not cut
        // off.
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
        EXPECT_GE(b->height(), b->sizeHint().height()) << b->text().toStdString();
    }
    // Message boxes take the desktop's 20-point size and are bold.
    modal::answer([](QDialog& box) {
        EXPECT_EQ(box.font().pointSize(), 20);
        EXPECT_TRUE(box.font().bold());
        return ModalResult::Ok;
    });
    messageBox("Done", MessageKind::Plain, MessageButton::Ok);
    // Closing the window writes PARVELIN.INI under configHome; the file is read back whole and
    // searched.
    ASSERT_TRUE(win->close());
    std::ifstream ini(configHome / "parvelin" / "PARVELIN.INI");
    const std::string text((std::istreambuf_iterator<char>(ini)), {});
    EXPECT_NE(text.find("Name=System"), std::string::npos) << text;
}

using DesktopAccessibleTest = GuiTest;

TEST_F(DesktopAccessibleTest, MessageBoxesHelpAndFontListsReadWithoutPaddingAndByName) {
    const std::string padded =
        "\r\n    You are about to delete item:     \r\n  Pets   \r\n\r\n  Are you sure?  ";
    modal::answer([](QDialog& box) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box);
        EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Confirm"));
        // The text read out collapses each run of blanks and line breaks into one space and trims
        // the ends. So "\r\n    You ... item:     \r\n  Pets" becomes "You are about to delete
        // item: Pets".
        EXPECT_EQ(iface->text(QAccessible::Value),
                  QStringLiteral("You are about to delete item: Pets Are you sure?"));
        // qt_msgbox_label is the object name of the text label inside a QMessageBox.
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name),
                  QStringLiteral("You are about to delete item: Pets Are you sure?"));
        // What is shown keeps its layout.
        EXPECT_TRUE(static_cast<QMessageBox&>(box).text().startsWith(QStringLiteral("\r\n    ")));
        return ModalResult::No;
    });
    messageBox(padded, MessageKind::Confirmation, MessageButton::Yes | MessageButton::No);

    HelpViewer help;
    auto* text = help.findChild<QTextBrowser*>();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(text)->text(QAccessible::Name),
              QStringLiteral("Help text"));

    QFontDialog fonts;
    // Only the non-native dialog has QListView children to name. nameFontDialogLists names them
    // Font, Font style and Size, in the order findChildren returns them.
    fonts.setOption(QFontDialog::DontUseNativeDialog);
    nameFontDialogLists(fonts);
    QStringList names;
    for (QListView* list : fonts.findChildren<QListView*>())
        names << QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Font"), QStringLiteral("Font style"),
                                  QStringLiteral("Size")}));
}

}  // namespace
