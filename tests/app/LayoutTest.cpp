// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's layout, its menus and the view options.

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFrame>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <map>

#include "gui/common/MessageBox.h"
#include "support/GuiTest.h"

namespace {

// These helpers resize the main window and read back the outline, backdrop and button geometries
// and captions in a fixed order. A whole layout can then be compared with one EXPECT_EQ.
class LayoutTest : public GuiTest {
protected:
    // Offscreen windows have no frame: the outer size and the client width are the same.
    void resizeTo(int w, int h) {
        win->resize(w, h);
        // layOut places the controls for the new size, so the geometries read afterwards reflect
        // it.
        win->layOut();
    }
    std::vector<QRect> geometries() const {
        return {win->outlineView->geometry(),   win->backdrop->geometry(),
                win->addItemButton->geometry(), win->addChildButton->geometry(),
                win->editButton->geometry(),    win->deleteButton->geometry()};
    }
    QStringList captions() const {
        return {win->addItemButton->text(), win->addChildButton->text(), win->editButton->text(),
                win->deleteButton->text()};
    }
};

TEST_F(LayoutTest, ResizeLaysOutButtonsOutlineAndBackdrop) {
    // At 392 wide the short captions apply. Four 80-wide buttons, 8 apart, start at 24, 112, 200
    // and 288. The outline spans 11 to 373, and the backdrop is 3 pixels bigger on each side (8 to
    // 376).
    resizeTo(392, 300);
    EXPECT_EQ(captions(), (QStringList{QStringLiteral(" &Add"), QStringLiteral(" &Child"),
                                       QStringLiteral(" &Edit"), QStringLiteral(" &Delete")}));
    EXPECT_EQ(win->addItemButton->geometry(), QRect(24, 205, 80, 33));
    EXPECT_EQ(win->addChildButton->geometry(), QRect(112, 205, 80, 33));
    EXPECT_EQ(win->editButton->geometry(), QRect(200, 205, 80, 33));
    EXPECT_EQ(win->deleteButton->geometry(), QRect(288, 205, 80, 33));
    EXPECT_EQ(win->outlineView->geometry(), QRect(11, 10, 362, 180));
    EXPECT_EQ(win->backdrop->geometry(), QRect(8, 7, 368, 186));

    // At 379 wide the buttons lose their captions and shrink to 40 wide.
    resizeTo(379, 300);
    EXPECT_EQ(captions(), (QStringList{QString(), QString(), QString(), QString()}));
    EXPECT_EQ(win->editButton->width(), 40);
    // At 560 wide the long captions return, and the delete button widens to 127.
    resizeTo(560, 300);
    EXPECT_EQ(captions(),
              (QStringList{QStringLiteral(" &Add parent"), QStringLiteral(" Add &child"),
                           QStringLiteral(" &Edit item"), QStringLiteral(" &Delete item")}));
    // Here the delete button ends at 419 + 127 = 546, which leaves 14 pixels to the right edge at
    // 560.
    EXPECT_EQ(win->deleteButton->geometry(), QRect(419, 205, 127, 33));
}

// A width under 200 is ignored: nothing moves and no caption changes. From 200 on, the layout runs
// again.
TEST_F(LayoutTest, Width199LeavesEveryControlAsItWas) {
    resizeTo(560, 400);
    const auto before = geometries();
    const QStringList captionsBefore = captions();
    resizeTo(199, 300);
    EXPECT_EQ(geometries(), before);
    EXPECT_EQ(captions(), captionsBefore);
    resizeTo(200, 300);
    // The outline is 30 pixels narrower than the window: 200 - 30 = 170, just as 392 - 30 = 362
    // above.
    EXPECT_EQ(win->outlineView->geometry(), QRect(11, 10, 170, 180));
}

// Each button's picture has its own size. Its disabled form differs from the normal one and is all
// grey.
TEST_F(LayoutTest, ButtonsCarryPicturesWithGreyedVersions) {
    struct Case {
        QPushButton* button;
        QSize size;
    };
    for (const Case& c : {Case{win->addItemButton, {18, 13}}, Case{win->addChildButton, {18, 13}},
                          Case{win->deleteButton, {16, 17}}, Case{win->editButton, {16, 16}}}) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        EXPECT_EQ(c.button->iconSize(), c.size);
        const QImage normal = c.button->icon().pixmap(c.size, QIcon::Normal).toImage();
        const QImage greyed = c.button->icon().pixmap(c.size, QIcon::Disabled).toImage();
        EXPECT_EQ(normal.size(), c.size);
        EXPECT_NE(normal, greyed);
        for (int y = 0; y < greyed.height(); ++y)
            for (int x = 0; x < greyed.width(); ++x) {
                const QRgb p = greyed.pixel(x, y);
                // Transparent pixels carry no colour to check. Every other greyed pixel must have
                // equal red, green and blue.
                if (qAlpha(p) == 0) continue;
                EXPECT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
            }
    }
}

// At a scale factor of 2 the pictures are drawn at twice the resolution (thin outlines of one
// device pixel, which an enlarged bitmap never has), and their outlines follow the palette.
TEST_F(LayoutTest, ButtonPicturesAreSharpAtScaleTwoAndFollowThePalette) {
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, QColor(240, 240, 240));
    // The test sets a dark palette with light button text, and the old palette is put back at the
    // end.
    QApplication::setPalette(dark);
    for (QPushButton* b :
         {win->addItemButton, win->addChildButton, win->deleteButton, win->editButton}) {
        SCOPED_TRACE(b->objectName().toStdString());
        // Asking for a device pixel ratio of 2 gives an image twice the icon size, e.g. 36 by 26
        // for an 18 by 13 icon.
        const QPixmap pm = b->icon().pixmap(b->iconSize(), 2.0);
        EXPECT_EQ(pm.devicePixelRatio(), 2.0);
        const QImage img = pm.toImage();
        ASSERT_EQ(img.size(), b->iconSize() * 2);
        bool fine = false;
        int outline = 0;
        // The image is scanned in 2x2 blocks. An enlarged bitmap fills each block with one colour,
        // so any block with differing pixels shows detail drawn at device resolution.
        for (int y = 0; y + 1 < img.height(); y += 2)
            for (int x = 0; x + 1 < img.width(); x += 2) {
                const QRgb c = img.pixel(x, y);
                if (img.pixel(x + 1, y) != c || img.pixel(x, y + 1) != c ||
                    img.pixel(x + 1, y + 1) != c)
                    fine = true;
            }
        // This counts the pixels that have exactly the palette's button text colour. More than 8
        // of them show that the outlines are drawn in it.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == dark.color(QPalette::ButtonText)) ++outline;
        EXPECT_TRUE(fine);
        EXPECT_GT(outline, 8);
    }
    QApplication::setPalette(before);
}

// One row per menu entry: caption ("-" a separator), shortcut as the platform writes it.
struct MenuRow {
    const char* caption;
    const char* shortcut;
};

// The menu is compared row by row against the table: separators by kind, and other entries by
// caption, portable shortcut text and enabled state.
void expectMenu(QMenu* menu, std::initializer_list<MenuRow> rows) {
    SCOPED_TRACE(menu->title().toStdString());
    const QList<QAction*> actions = menu->actions();
    // The counts must match first, because the loop indexes actions by row and would otherwise run
    // past the end.
    ASSERT_EQ(actions.size(), qsizetype(rows.size()));
    int i = 0;
    for (const MenuRow& row : rows) {
        // i is incremented as it is read, so failure messages count rows from 1.
        QAction* a = actions[i++];
        // A "-" row expects a separator and checks nothing else.
        if (std::string(row.caption) == "-") {
            EXPECT_TRUE(a->isSeparator()) << "row " << i;
            continue;
        }
        EXPECT_EQ(a->text(), QString::fromLatin1(row.caption));
        EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), QLatin1String(row.shortcut))
            << row.caption;
        // Undo and Redo are greyed while there is nothing to undo or redo.
        const bool history =
            a->text().endsWith(QLatin1String("Undo")) || a->text().endsWith(QLatin1String("Redo"));
        EXPECT_EQ(a->isEnabled(), !history) << row.caption;
    }
}

// The menu bar holds four titles; Structure is reached through the Edit menu's "&Structure" entry.
TEST_F(LayoutTest, MainMenuTable) {
    QStringList titles;
    for (QAction* a : win->menuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("&File"), QStringLiteral("Edi&t"),
                                   QStringLiteral("&Options"), QStringLiteral("A&bout")}));
    expectMenu(win->fileMenu, {{"&New file", "Ctrl+N"},
                               {"&Open", "Ctrl+O"},
                               {"Open &recent", ""},
                               {"&Save", "Ctrl+S"},
                               {"Save &As...", "Ctrl+A"},
                               {"-", ""},
                               {"&Import...", ""},
                               {"&Export...", ""},
                               {"-", ""},
                               {"Print", "Ctrl+P"},
                               {"Page set&up", "Ctrl+U"},
                               {"-", ""},
                               {"E&xit", "Ctrl+Q"}});
    expectMenu(win->editMenu, {{"&Undo", "Ctrl+Z"},
                               {"&Redo", "Ctrl+Y"},
                               {"-", ""},
                               {"&Copy to clipboard", "Ctrl+C"},
                               {"&Paste from clipboard", "Ctrl+V"},
                               {"Cop&y item with its subtree", "Ctrl+Shift+C"},
                               {"Cu&t item with its subtree", "Ctrl+X"},
                               {"Paste &lines as new items", "Ctrl+Shift+V"},
                               {"-", ""},
                               {"Add a new item &at current level", "Alt+A"},
                               {"Add a new &child item", "Alt+C"},
                               {"-", ""},
                               {"&Delete selected item", "Ctrl+D"},
                               {"&Edit current item", "Ctrl+E"},
                               {"Edit &in place", "F2"},
                               {"Add an item a&fter this one", "Ctrl+Return"},
                               {"&Structure", ""},
                               {"-", ""},
                               {"Fi&nd...", "Ctrl+Shift+F"},
                               {"Find ne&xt", "F3"},
                               {"Find pre&vious", "Shift+F3"},
                               {"Filter as y&ou type", "Ctrl+Shift+L"}});
    expectMenu(win->structureMenu, {{"Move &up", "Ctrl+Shift+Up"},
                                    {"Move &down", "Ctrl+Shift+Down"},
                                    {"&Indent", "Ctrl+Shift+Right"},
                                    {"&Outdent", "Ctrl+Shift+Left"}});
    expectMenu(win->optionsMenu, {{"&Confirm deletions", ""},
                                  {"&Hints", "Ctrl+H"},
                                  {"Stay on &top always", "Ctrl+T"},
                                  {"-", ""},
                                  {"&Collapse, Expand all levels", "Alt+Backspace"},
                                  {"F&ocus on this item", "Alt+Right"},
                                  {"Focus &up one level", "Alt+Left"},
                                  {"Show the &whole outline", "Esc"},
                                  {"-", ""},
                                  {"&Sort the entire list", "Ctrl+L"},
                                  {"-", ""},
                                  {"&Font selection", "Ctrl+F"}});
    expectMenu(win->aboutMenu, {{"&About Parvelin", ""}, {"&Help", "F1"}});
    expectMenu(win->popupMenu, {{"Undo", ""},
                                {"Redo", ""},
                                {"-", ""},
                                {"Edit current item", ""},
                                {"Delete current item", ""},
                                {"-", ""},
                                {"Copy to clipboard", ""},
                                {"Paste from clipboard", ""},
                                {"-", ""},
                                {"Collapse, Expand all levels", ""},
                                {"-", ""},
                                {"Sort the entire list", ""}});
    // A new window starts with confirm deletions and hints on, and with stay-on-top off but
    // tickable.
    EXPECT_TRUE(win->confirmDeletionsAction->isChecked());
    EXPECT_TRUE(win->hintsAction->isChecked());
    EXPECT_TRUE(win->stayOnTopAction->isCheckable());
    EXPECT_FALSE(win->stayOnTopAction->isChecked());
    // The outline view's right-click menu is the window's popup menu.
    EXPECT_EQ(win->outlineView->popupMenu(), win->popupMenu);
}

// A letter pressed in an open menu runs its item only when no other item of that menu has the
// same letter. The one shared letter a menu may keep is the "c" the older captions have always
// shared (Copy to clipboard with Add a new child item, Confirm deletions with Collapse).
TEST_F(LayoutTest, EveryMenuLetterRunsOneItem) {
    for (QMenu* menu :
         {win->fileMenu, win->editMenu, win->structureMenu, win->optionsMenu, win->aboutMenu}) {
        std::map<QChar, QStringList> byLetter;
        for (QAction* a : menu->actions()) {
            // Only the letter after the first ampersand counts, lower-cased: "Fi&nd..." is filed
            // under 'n'. An ampersand at the very end adds nothing.
            const qsizetype amp = a->text().indexOf(QLatin1Char('&'));
            if (amp >= 0 && amp + 1 < a->text().size())
                byLetter[a->text().at(amp + 1).toLower()] << a->text();
        }
        for (const auto& [letter, captions] : byLetter) {
            if (letter == QLatin1Char('c')) continue;
            EXPECT_EQ(captions.size(), 1) << captions.join(QStringLiteral(", ")).toStdString();
        }
    }
}

// Counts the tooltip requests that get through to a widget.
class ToolTipCounter : public QObject {
public:
    int count = 0;
    // Returning false lets the event go on to the widget; the filter only counts what arrives.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ToolTip) ++count;
        return false;
    }
};

// The Hints command flips the hint setting and its tick together. While hints are off, the button
// keeps its tooltip text, but tooltip events no longer reach it.
TEST_F(LayoutTest, HintsCommandFlipsHintsAndTickTogether) {
    ToolTipCounter counter;
    win->addItemButton->installEventFilter(&counter);
    auto askForHint = [&] {
        // A tooltip help event is sent straight to the button, as hovering would produce one.
        QHelpEvent e(QEvent::ToolTip, QPoint(5, 5), win->addItemButton->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(win->addItemButton, &e);
    };
    EXPECT_EQ(win->addItemButton->toolTip(),
              QStringLiteral(" Create a new item at the current level "));
    askForHint();
    EXPECT_EQ(counter.count, 1);

    win->hintsAction->trigger();
    EXPECT_FALSE(app->commands().hints.on());
    EXPECT_FALSE(win->hintsAction->isChecked());
    askForHint();
    EXPECT_EQ(counter.count, 1) << "no hint may show while hints are off";

    win->hintsAction->trigger();
    EXPECT_TRUE(app->commands().hints.on());
    EXPECT_TRUE(win->hintsAction->isChecked());
    askForHint();
    EXPECT_EQ(counter.count, 2);
}

// refreshTicks copies the confirm-deletions setting and the hint state into their ticks. It leaves
// the stay-on-top tick as it was set.
TEST_F(LayoutTest, ActivationRefreshesConfirmAndHintTicksOnly) {
    app->settings().confirmDeletions = false;
    app->commands().hints.setOn(false);
    // The stay-on-top tick is set by hand so the test can see that refreshTicks leaves it alone.
    win->stayOnTopAction->setChecked(true);
    win->refreshTicks();
    EXPECT_FALSE(win->confirmDeletionsAction->isChecked());
    EXPECT_FALSE(win->hintsAction->isChecked());
    EXPECT_TRUE(win->stayOnTopAction->isChecked());
}

TEST_F(LayoutTest, StayOnTopFollowsTheTickFromTheFirstPaint) {
    // Stay-on-top follows the tick once the first paint is done. processEvents lets anything
    // afterPaint posted run before the flags are read.
    win->stayOnTopAction->setChecked(true);
    win->afterPaint();
    QCoreApplication::processEvents();
    EXPECT_TRUE(win->firstPaintDone());
    EXPECT_TRUE(win->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    win->stayOnTopAction->trigger();
    EXPECT_FALSE(win->stayOnTopAction->isChecked());
    EXPECT_FALSE(win->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    win->afterPaint();  // later paints do not apply the tick again
    QCoreApplication::processEvents();
    EXPECT_FALSE(win->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // A second trigger turns the flag back on at once, without waiting for a paint.
    win->stayOnTopAction->trigger();
    EXPECT_TRUE(win->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// Counts the times a window is hidden.
class HideCounter : public QObject {
public:
    int count = 0;
    // This counts Hide events, so any hiding during the flag changes shows up.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) ++count;
        return false;
    }
};

// The keep-above state changes on the window as it is: it is neither hidden nor given a new
// native window, either of which flickers and can lose its place.
TEST_F(LayoutTest, StayOnTopKeepsTheNativeWindow) {
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
    HideCounter hides;
    win->installEventFilter(&hides);
    // The QWindow and its WId are noted here, because a recreated native window would have new
    // ones.
    const QWindow* handle = win->windowHandle();
    const WId id = win->winId();
    for (const bool on : {true, false}) {
        // Each trigger flips the tick: on after the first, off after the second.
        win->stayOnTopAction->trigger();
        EXPECT_EQ(win->stayOnTopAction->isChecked(), on);
        EXPECT_EQ(win->windowHandle(), handle);
        EXPECT_EQ(win->winId(), id);
        EXPECT_TRUE(win->isVisible());
        EXPECT_EQ(hides.count, 0);
        // The flag must be set both on the native window and among the widget's window flags.
        EXPECT_EQ(win->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), on);
        EXPECT_EQ(win->windowFlags().testFlag(Qt::WindowStaysOnTopHint), on);
    }
}

// A box opened while the main window stays on top must not open hidden behind it.
TEST_F(LayoutTest, BoxesOpenedWhileStayingOnTopStayOnTopToo) {
    // This opens a plain message box and reports whether its native window carries the stay-on-top
    // flag.
    auto boxIsTopmost = [] {
        bool topmost = false;
        // The handler reads the flags while the box is open, then answers OK.
        modal::answer([&](QDialog& d) {
            topmost =
                d.windowHandle() && d.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
            return ModalResult::Ok;
        });
        messageBox("Note", MessageKind::Plain, MessageButton::Ok);
        return topmost;
    };
    win->stayOnTopAction->trigger();
    // The box carries the flag only while the main window does.
    EXPECT_TRUE(boxIsTopmost());
    win->stayOnTopAction->trigger();
    EXPECT_FALSE(boxIsTopmost());
}

// With the tick off, the first paint leaves the window's flags without stay-on-top.
TEST_F(LayoutTest, FirstPaintWithTheOptionOffLeavesAnOrdinaryWindow) {
    win->afterPaint();
    QCoreApplication::processEvents();
    EXPECT_TRUE(win->firstPaintDone());
    EXPECT_FALSE(win->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// This returns the first family the font database lists, or "Sans" when it lists none.
QString someFamily() {
    const QStringList families = QFontDatabase::families();
    return families.isEmpty() ? QStringLiteral("Sans") : families.first();
}

// The font dialog is offered the outline's font with its size, italic and strike-out intact.
// Changes made in the dialog and then cancelled leave the outline's font as it was, and only one
// window is shown.
TEST_F(LayoutTest, FontDialogOffersTheOutlineFontAndCancelChangesNothing) {
    QFont f(someFamily());
    f.setPointSize(14);
    f.setItalic(true);
    f.setStrikeOut(true);
    win->outlineView->setFont(f);
    const QFont before = win->outlineView->font();
    modal::answer([&](QDialog& d) {
        auto& dlg = static_cast<QFontDialog&>(d);
        // The dialog's current font is the one it was offered on opening.
        const QFont offered = dlg.currentFont();
        EXPECT_EQ(offered.pointSize(), 14);
        EXPECT_TRUE(offered.italic());
        EXPECT_TRUE(offered.strikeOut());
        EXPECT_FALSE(offered.underline());
        QFont other = offered;
        other.setPointSize(30);
        // Size 30 and underline are set in the dialog only to show that Cancel discards them.
        other.setUnderline(true);
        dlg.setCurrentFont(other);
        return ModalResult::Cancel;
    });
    win->fontAction->trigger();
    EXPECT_EQ(win->outlineView->font(), before);
    EXPECT_EQ(modal::shownWindows().size(), 1u);
}

// DejaVu Sans calls its upright style "Book" and lists "Oblique" before it: a dialog that is
// offered the family alone picks a style by itself.
TEST_F(LayoutTest, FontDialogOkWithoutAChangeKeepsTheFont) {
    // The test is skipped where the family is not installed.
    if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
        GTEST_SKIP() << "needs the DejaVu Sans family";
    for (const bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "regular");
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSize(12);
        f.setBold(bold);
        win->outlineView->setFont(f);
        // OK is clicked with nothing changed, once with the regular font and once with the bold
        // one. The outline must keep its family, size and weight and must not turn oblique.
        modal::operate([](QDialog& d) {
            auto* buttons = d.findChild<QDialogButtonBox*>();
            EXPECT_NE(buttons, nullptr);
            if (buttons) buttons->button(QDialogButtonBox::Ok)->click();
        });
        win->fontAction->trigger();
        const QFont after = win->outlineView->font();
        EXPECT_FALSE(after.italic());
        EXPECT_EQ(after.bold(), bold);
        EXPECT_EQ(after.family(), QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(after.pointSize(), 12);
        // QFontInfo reports the font actually matched, so this checks the face in use, not only
        // the one requested.
        EXPECT_FALSE(QFontInfo(after).italic());
    }
}

// The outline takes the chosen family, size, bold and underline. The red text colours set on the
// dialog never reach the outline's palette.
TEST_F(LayoutTest, ChosenFontIsTakenButItsColourNever) {
    const QColor textBefore = win->outlineView->palette().color(QPalette::Text);
    const QColor windowTextBefore = win->outlineView->palette().color(QPalette::WindowText);
    const QString family = someFamily();
    modal::answer([&](QDialog& d) {
        auto& dlg = static_cast<QFontDialog&>(d);
        // The dialog's own colours are not the outline's business.
        QPalette red = dlg.palette();
        red.setColor(QPalette::Text, Qt::red);
        red.setColor(QPalette::WindowText, Qt::red);
        dlg.setPalette(red);
        QFont chosen(family);
        chosen.setPointSize(16);
        chosen.setUnderline(true);
        chosen.setBold(true);
        dlg.setCurrentFont(chosen);
        return ModalResult::Ok;
    });
    win->fontAction->trigger();
    const QFont f = win->outlineView->font();
    EXPECT_TRUE(f.underline());
    EXPECT_TRUE(f.bold());
    EXPECT_FALSE(f.italic());
    EXPECT_EQ(f.pointSize(), 16);
    EXPECT_EQ(f.family(), family);
    EXPECT_EQ(win->outlineView->palette().color(QPalette::Text), textBefore);
    EXPECT_EQ(win->outlineView->palette().color(QPalette::WindowText), windowTextBefore);
}

}  // namespace
