// SPDX-License-Identifier: GPL-3.0-or-later
// The outline view driven like a user would: keys, mouse, rows under points, scrolling,
// drawing and the events raised.
#include <QImage>
#include <QPushButton>
#include <QScrollBar>

#include "support/ViewTestSupport.h"

namespace {

class OutlineViewTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // A: B (B1, B2), C; D; E (E1). Everything with children expanded, A selected.
        setOutline({"A", "\tB", "\t\tB1", "\t\tB2", "\tC", "D", "E", "\tE1"});
        app->document().outline().fullExpand();
        clicks = 0;
    }
};

TEST_F(OutlineViewTest, NavigationKeysFollowTheTable) {
    struct Step {
        int key;
        Qt::KeyboardModifiers mods;
        const char* selected;
        int beeps;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier;
    const Step steps[] = {
        {Qt::Key_Down, none, "B", 0},
        {Qt::Key_Down, none, "B1", 0},
        {Qt::Key_Down, none, "B2", 0},
        {Qt::Key_Down, none, "C", 0},
        {Qt::Key_Up, none, "B2", 0},
        {Qt::Key_Left, none, "B", 0},  // a leaf goes to its parent
        {Qt::Key_Left, none, "B", 0},  // an expanded item collapses
        {Qt::Key_Left, none, "A", 0},  // a collapsed one goes to its parent
        {Qt::Key_Left, none, "A", 0},
        {Qt::Key_Left, none, "A", 1},   // top level beeps
        {Qt::Key_Right, none, "A", 0},  // a collapsed item expands
        {Qt::Key_Right, none, "B", 0},  // an expanded one goes to its first child
        {Qt::Key_Right, none, "B", 0},
        {Qt::Key_Right, none, "B1", 0},
        {Qt::Key_Right, none, "B1", 1},  // a leaf beeps
        {Qt::Key_Down, ctrl, "B2", 0},
        {Qt::Key_Down, ctrl, "B2", 1},  // last child beeps
        {Qt::Key_Up, ctrl, "B1", 0},
        {Qt::Key_Up, ctrl, "B1", 1},  // first child beeps
        {Qt::Key_End, none, "E1", 0},
        {Qt::Key_Home, none, "A", 0},
        {Qt::Key_Down, ctrl, "D", 0},
        {Qt::Key_Up, none, "C", 0},
        {Qt::Key_PageDown, none, "E1", 0},  // the whole outline fits in one screenful
        {Qt::Key_PageUp, none, "A", 0},
        {Qt::Key_Up, none, "A", 0},  // nothing above the first row, and no beep
    };
    int expectedBeeps = 0;
    for (const Step& s : steps) {
        key(s.key, s.mods);
        expectedBeeps += s.beeps;
        EXPECT_EQ(selected(), s.selected) << "after key " << s.key;
        EXPECT_EQ(beeps, expectedBeeps) << "after key " << s.key;
    }
    // One click event per selection change: 17 moves to another row in the table above.
    EXPECT_EQ(clicks, 17);
}

// Expanding and collapsing from the keyboard changes no content: nothing to undo or save.
TEST_F(OutlineViewTest, RightAndLeftExpandAndCollapseWithoutModifying) {
    Outline& doc = app->document().outline();
    app->document().markSaved();
    doc.node(find("E")).collapse();
    doc.setSelectedItem(find("E"));
    key(Qt::Key_Right);
    EXPECT_TRUE(doc.expandedOf(find("E")));
    EXPECT_TRUE(doc.visibleOf(find("E1")));
    key(Qt::Key_Left);
    EXPECT_FALSE(doc.expandedOf(find("E")));
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(selected(), "E");
    EXPECT_FALSE(app->document().modified());
    EXPECT_FALSE(app->document().canUndo());
    // With Ctrl the arrows are other commands' keys, not these.
    key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_FALSE(doc.expandedOf(find("E")));
}

// Shift+Right and Shift+Left expand and collapse the selected item's whole subtree; Shift on a
// picture does the same for the item under the pointer and leaves the selection alone.
TEST_F(OutlineViewTest, ShiftExpandsAndCollapsesWholeSubtrees) {
    Outline& doc = app->document().outline();
    const std::int32_t a = find("A"), b = find("B"), e = find("E");
    app->document().markSaved();
    doc.fullCollapse();
    doc.setSelectedItem(a);
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(doc.expandedOf(a) && doc.expandedOf(b) && doc.visibleOf(find("B2")));
    EXPECT_FALSE(doc.expandedOf(e));
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_FALSE(doc.expandedOf(a) || doc.expandedOf(b));
    EXPECT_EQ(selected(), "A");
    doc.setSelectedItem(find("D"));
    key(Qt::Key_Right, Qt::ShiftModifier);  // a leaf has nothing to expand
    EXPECT_EQ(beeps, 1);

    // The picture of A sits in its first indentation step.
    const QPoint pic(view->itemHeight() / 2, rowPoint(a).y());
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, pic, Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, pic, Qt::ShiftModifier);
    EXPECT_TRUE(doc.expandedOf(a) && doc.expandedOf(b));
    EXPECT_EQ(selected(), "D");
    doc.setSelectedItem(find("B1"));
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, pic, Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, pic, Qt::ShiftModifier);
    EXPECT_FALSE(doc.expandedOf(a) || doc.expandedOf(b));
    EXPECT_EQ(selected(), "A");  // the selection inside the collapsed subtree goes to its top
    EXPECT_FALSE(app->document().modified());
}

TEST_F(OutlineViewTest, ExpansionKeys) {
    Outline& doc = app->document().outline();
    const std::int32_t a = find("A"), b = find("B");
    // "-" collapses the selected item with its whole subtree and keeps it selected.
    QTest::keyClick(view, '-');
    EXPECT_FALSE(doc.expandedOf(a));
    EXPECT_FALSE(doc.expandedOf(b));
    EXPECT_EQ(selected(), "A");
    // "+" shows the children only, each still collapsed.
    QTest::keyClick(view, '+');
    EXPECT_TRUE(doc.expandedOf(a));
    EXPECT_FALSE(doc.expandedOf(b));
    // Enter toggles.
    key(Qt::Key_Return);
    EXPECT_FALSE(doc.expandedOf(a));
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(doc.expandedOf(a));
    // "*" expands the selected item's whole subtree, and nothing else.
    key(Qt::Key_Return);
    doc.node(find("E")).collapse();
    QTest::keyClick(view, '*');
    EXPECT_TRUE(doc.expandedOf(a));
    EXPECT_TRUE(doc.expandedOf(b));
    EXPECT_FALSE(doc.expandedOf(find("E")));
    // Ctrl + keypad "*" expands the whole outline.
    doc.fullCollapse();
    key(Qt::Key_Asterisk, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_TRUE(doc.expandedOf(a) && doc.expandedOf(b) && doc.expandedOf(find("E")));
    // Enter on a leaf only sets its flag.
    doc.setSelectedItem(find("D"));
    key(Qt::Key_Return);
    EXPECT_TRUE(doc.expandedOf(find("D")));
    EXPECT_EQ(doc.rowCount(), 8);
    EXPECT_EQ(beeps, 0);
}

TEST_F(OutlineViewTest, KeyDownHandlerRunsFirstAndMayChangeTheKey) {
    std::vector<int> seen;
    view->setKeyFilter([&](int& key, Qt::KeyboardModifiers) {
        seen.push_back(key);
        if (key == Qt::Key_Down) key = Qt::Key_End;  // redirected
        if (key == Qt::Key_Home) key = 0;            // swallowed
    });
    key(Qt::Key_Down);
    EXPECT_EQ(selected(), "E1");
    key(Qt::Key_Home);
    EXPECT_EQ(selected(), "E1");
    EXPECT_EQ(seen, (std::vector<int>{Qt::Key_Down, Qt::Key_Home}));
}

TEST_F(OutlineViewTest, EmptyDocumentShowsOneRowAndIgnoresKeys) {
    setOutline({});
    int keyDowns = 0;
    view->setKeyFilter([&](int&, Qt::KeyboardModifiers) { ++keyDowns; });
    for (int k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right, Qt::Key_Return,
                  Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown})
        key(k);
    QTest::keyClick(view, '+');
    EXPECT_EQ(keyDowns, 9);  // the program still hears every key (Insert adds the first item)
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(view->itemAt(5, 5), -1);
    EXPECT_EQ(view->itemAt(5, 300), -1);
    view->viewport()->repaint();  // the empty row, with its focus rectangle
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
}

TEST_F(OutlineViewTest, GetItemFindsTheRowUnderThePoint) {
    const int h = view->itemHeight();
    EXPECT_EQ(h, 25);
    EXPECT_EQ(view->itemAt(0, 0), find("A"));
    EXPECT_EQ(view->itemAt(500, h - 1), find("A"));
    EXPECT_EQ(view->itemAt(3, h), find("B"));
    EXPECT_EQ(view->itemAt(3, 7 * h + 3), find("E1"));
    EXPECT_EQ(view->itemAt(3, 8 * h), 0);  // below the last row
    // Rows follow the collapsed state and the scroll position.
    app->document().outline().node(find("B")).collapse();
    EXPECT_EQ(view->itemAt(3, 2 * h), find("C"));
    setOutline({});
    for (int i = 0; i < 100; ++i) app->document().outline().addChild(0, "row " + std::to_string(i));
    app->document().outline().setSelectedItem(100);
    ASSERT_GT(view->topRow(), 0);
    EXPECT_EQ(view->itemAt(0, 0), view->topRow() + 1);
}

TEST_F(OutlineViewTest, SelectionIsScrolledIntoSightAndScrollBarsShowOnlyWhenNeeded) {
    QScrollBar* v = view->verticalScrollBar();
    QScrollBar* hz = view->horizontalScrollBar();
    QApplication::processEvents();
    EXPECT_FALSE(v->isVisible());
    EXPECT_FALSE(hz->isVisible());

    setOutline({});
    for (int i = 0; i < 200; ++i) app->document().outline().addChild(0, "row " + std::to_string(i));
    QApplication::processEvents();
    EXPECT_TRUE(v->isVisible());
    const int page = view->viewport()->height() / view->itemHeight();
    key(Qt::Key_End);
    EXPECT_EQ(view->topRow(), 200 - page);
    key(Qt::Key_PageUp);
    EXPECT_EQ(app->document().outline().rowOf(app->document().outline().selectedItem()),
              199 - page);
    EXPECT_GE(app->document().outline().rowOf(app->document().outline().selectedItem()),
              view->topRow());
    key(Qt::Key_Home);
    EXPECT_EQ(view->topRow(), 0);

    // A long text makes the rows wider than the view: the horizontal bar appears, and goes
    // again when that row is gone.
    app->document().outline().node(5).setText(std::string(200, 'W'));
    QApplication::processEvents();
    EXPECT_TRUE(hz->isVisible());
    EXPECT_GT(view->contentWidth(), view->viewport()->width());
    setOutline({"short", "\tdeeper"});
    QApplication::processEvents();
    EXPECT_FALSE(hz->isVisible());
    EXPECT_FALSE(v->isVisible());
}

TEST_F(OutlineViewTest, HorizontalExtentIsTheWidestVisibleRow) {
    setOutline({"A",
                "\t"
                "a long text hidden below A",
                "B"});
    const int h = view->itemHeight();
    const QFontMetrics fm(view->font());
    const int visibleWidest = h +
                              std::max(fm.horizontalAdvance(QStringLiteral("A")),
                                       fm.horizontalAdvance(QStringLiteral("B"))) +
                              6;
    EXPECT_EQ(view->contentWidth(), visibleWidest);
    app->document().outline().node(1).expand();
    EXPECT_EQ(view->contentWidth(),
              2 * h + fm.horizontalAdvance(QStringLiteral("a long text hidden below A")) + 6);
    app->document().outline().node(1).collapse();
    EXPECT_EQ(view->contentWidth(), visibleWidest);
    app->document().outline().node(3).setText(std::string(80, 'W'));
    EXPECT_EQ(view->contentWidth(), h + fm.horizontalAdvance(QString(80, QLatin1Char('W'))) + 6);
    app->document().outline().node(3).setText("B");  // a shorter text narrows the extent again
    EXPECT_EQ(view->contentWidth(), visibleWidest);
}

TEST_F(OutlineViewTest, PressesSelectTheItemAndRaiseTheClick) {
    const std::int32_t c = find("C");
    std::vector<std::string> events;
    QObject::connect(view, &OutlineView::mousePressed, [&](Qt::MouseButton b) {
        events.push_back((b == Qt::LeftButton ? "down L " : "down R ") + selected());
    });
    QObject::connect(view, &OutlineView::mouseReleased,
                     [&] { events.push_back("up " + selected()); });
    QObject::connect(view, &OutlineView::clicked, [&] { events.push_back("click " + selected()); });
    win->editButton->setFocus();  // focus elsewhere: the press takes it
    press(rowPoint(c));
    release(rowPoint(c));
    EXPECT_TRUE(view->hasFocus());
    // A left click on the item already selected still reports the click.
    press(rowPoint(c));
    release(rowPoint(c));
    // A right press selects the item under the pointer and reports the click at once, before
    // the pop-up menu would open; below the rows neither button moves the selection.
    view->setPopupMenu(nullptr);
    win->editButton->setFocus();
    press(rowPoint(find("D")), Qt::RightButton);
    EXPECT_TRUE(view->hasFocus());
    release(rowPoint(find("D")), Qt::RightButton);
    press(QPoint(40, 9 * view->itemHeight()));
    release(QPoint(40, 9 * view->itemHeight()));
    press(QPoint(40, 9 * view->itemHeight()), Qt::RightButton);
    release(QPoint(40, 9 * view->itemHeight()), Qt::RightButton);
    EXPECT_EQ(events, (std::vector<std::string>{"down L C", "click C", "up C", "down L C",
                                                "click C", "up C", "click D", "down R D", "up D",
                                                "down L D", "up D", "down R D", "up D"}));
}

TEST_F(OutlineViewTest, DoubleClickTogglesTheItem) {
    const std::int32_t b = find("B");
    const QPoint pt = rowPoint(b);
    press(pt);
    release(pt);
    mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, pt);
    release(pt);
    EXPECT_FALSE(app->document().outline().expandedOf(b));
    EXPECT_EQ(selected(), "B");
    mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, pt);
    release(pt);
    EXPECT_TRUE(app->document().outline().expandedOf(b));
}

TEST_F(OutlineViewTest, DrawsTreeLinesPicturesHighlightAndFocus) {
    // Rows: A, B, B1, B2, C, D, E, E1; select B1 (level 3).
    app->document().outline().setSelectedItem(find("B1"));
    view->setFocus();
    QApplication::processEvents();
    const QImage img = view->viewport()->grab().toImage();
    const int h = view->itemHeight();
    const QColor highlight = view->palette().highlight().color();
    auto at = [&](int x, int y) { return img.pixelColor(x, y); };
    const int rowB1 = 2 * h, mid = rowB1 + h / 2;
    // The connector from B1 to B runs in B's picture column, and A's column carries the line
    // on to C, A's later child.
    EXPECT_EQ(at(h + h / 2, rowB1 + 2), QColor(Qt::black));
    EXPECT_EQ(at(h / 2, rowB1 + 2), QColor(Qt::black));
    // A picture sits in B1's own step.
    bool picture = false;
    for (int x = 2 * h; x < 3 * h; ++x)
        if (at(x, mid) != at(2, 2)) picture = true;
    EXPECT_TRUE(picture);
    // The highlight box is as wide as the text, not the row.
    const int textX = 3 * h;
    const int textW = QFontMetrics(view->font()).horizontalAdvance(QStringLiteral("B1"));
    EXPECT_EQ(at(textX + 1, mid - 4), highlight);
    EXPECT_NE(at(textX + textW + 20, mid - 4), highlight);
    // With the focus, a focus rectangle runs from the text to the right edge.
    const int right = view->viewport()->width() - 1;
    auto focusLine = [&](const QImage& im) {
        for (int x = right - 12; x < right; ++x)
            if (im.pixelColor(x, rowB1 + 1) != im.pixelColor(x, mid)) return true;
        return false;
    };
    EXPECT_TRUE(focusLine(img));
    win->editButton->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(focusLine(view->viewport()->grab().toImage()));
}

// A large font makes the rows taller, so its lines neither overlap nor clip; the indentation
// step stays the item height.
TEST_F(OutlineViewTest, RowsFollowTheFontsLineSpacing) {
    QFont big(QStringLiteral("DejaVu Sans"));
    big.setPointSize(28);
    view->setFont(big);
    app->document().outline().setSelectedItem(find("B"));
    QApplication::processEvents();
    const QFontMetrics fm(big);
    const int h = view->rowHeight();
    const int step = view->itemHeight();
    EXPECT_EQ(step, 25);
    EXPECT_GE(h, fm.lineSpacing());
    EXPECT_EQ(view->itemAt(0, h - 1), find("A"));
    EXPECT_EQ(view->itemAt(0, h), find("B"));
    EXPECT_EQ(view->itemAt(0, 4 * h + h - 1), find("C"));
    EXPECT_EQ(view->verticalScrollBar()->pageStep(), view->viewport()->height() / h);
    EXPECT_EQ(view->contentWidth(),
              3 * step + fm.horizontalAdvance(QStringLiteral("B1")) + 6);  // B1, level 3

    // B's highlight box holds a whole line of the font, inside B's row.
    const QImage img = view->viewport()->grab().toImage();
    const QColor highlight = view->palette().highlight().color();
    const int x = 2 * step + 1;
    int top = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        if (img.pixelColor(x, y) == highlight) {
            if (top < 0) top = y;
            bottom = y;
        }
    EXPECT_GE(bottom - top + 1, fm.height());
    EXPECT_GE(top, h);
    EXPECT_LT(bottom, 2 * h);
}

// Tree lines and the pictures' outlines take the palette's text colour, so they stay visible
// on a dark background.
TEST_F(OutlineViewTest, DrawsInThePalettesColours) {
    QPalette dark = view->palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    view->setPalette(dark);
    app->document().outline().setSelectedItem(find("D"));
    QApplication::processEvents();
    const QImage img = view->viewport()->grab().toImage();
    const int h = view->rowHeight();
    const int step = view->itemHeight();
    const int rowB1 = 2 * h;
    EXPECT_EQ(img.pixelColor(step + step / 2, rowB1 + 2), dark.color(QPalette::Text));
    EXPECT_EQ(img.pixelColor(step / 2, rowB1 + 2), dark.color(QPalette::Text));
    // A's folder has an outline in the text colour.
    int outline = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < step; ++x)
            if (img.pixelColor(x, y) == dark.color(QPalette::Text)) ++outline;
    EXPECT_GT(outline, 20);
}

// At a scale factor of 2 the pictures are drawn at twice the resolution, not enlarged: their
// outlines are one device pixel thin, which an enlarged bitmap never has.
TEST_F(OutlineViewTest, PicturesAreSharpAtScaleFactorTwo) {
    QWidget* vp = view->viewport();
    QImage img(vp->size() * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    img.fill(Qt::white);
    vp->render(&img);
    const int h = view->rowHeight();
    for (const std::int32_t n : {find("A"), find("B1")}) {  // an open folder and a page
        SCOPED_TRACE(app->document().outline().textOf(n));
        const int row = app->document().outline().rowOf(n);
        // The picture's 18 x 13 box, centred in the item's step.
        const int left = (app->document().outline().levelOf(n) - 1) * view->itemHeight() +
                         (view->itemHeight() - 18) / 2;
        const int top = row * h + (h - 13) / 2;
        bool fine = false;
        for (int y = 2 * top; y < 2 * (top + 13); y += 2)
            for (int x = 2 * left; x < 2 * (left + 18); x += 2) {
                const QRgb c = img.pixel(x, y);
                if (img.pixel(x + 1, y) != c || img.pixel(x, y + 1) != c ||
                    img.pixel(x + 1, y + 1) != c)
                    fine = true;
            }
        EXPECT_TRUE(fine);
    }
}

TEST_F(OutlineViewTest, AmpersandAndLineBreaksShowOnOneLine) {
    setOutline({"a&b", "x\r\ny"});
    QApplication::processEvents();
    const QImage img = view->viewport()->grab().toImage();
    const int h = view->itemHeight();
    const QFontMetrics fm(view->font());
    // "a&b" is drawn with its "&": ink reaches as far as the whole text, not "ab".
    auto lastInk = [&](int row) {
        int last = -1;
        for (int x = h; x < img.width(); ++x)
            for (int y = row * h + 2; y < row * h + h - 2; ++y)
                if (img.pixelColor(x, y).lightness() < 128) last = x;
        return last;
    };
    const int textX = h + 2;
    EXPECT_GT(lastInk(0), textX + fm.horizontalAdvance(QStringLiteral("ab")));
    EXPECT_GT(lastInk(1), textX + fm.horizontalAdvance(QStringLiteral("x")));
}

}  // namespace
