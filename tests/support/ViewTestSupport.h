// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared ground for tests that drive the outline view: the main window shown offscreen,
// beeps and clicks counted, and mouse events with explicit button state.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "support/GuiTest.h"

class ViewTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        view = win->outlineView;
        QObject::connect(view, &OutlineView::beeped, [this] { ++beeps; });
        QObject::connect(view, &OutlineView::clicked, [this] { ++clicks; });
        win->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
        win->activateWindow();
        view->setFocus();
    }

    // Text of the selected item ("" when none).
    std::string selected() const {
        const std::int32_t n = app->document().outline().selectedItem();
        return n > 0 ? std::string(app->document().outline().textOf(n)) : std::string();
    }
    // Index of the first item with this text.
    std::int32_t find(const std::string& text) const {
        for (std::int32_t n = 1; n <= app->document().outline().itemCount(); ++n)
            if (app->document().outline().textOf(n) == text) return n;
        return 0;
    }
    // Middle of an item's row, in viewport coordinates.
    QPoint rowPoint(std::int32_t n) const {
        const int h = view->rowHeight();
        return {80, (app->document().outline().rowOf(n) - view->topRow()) * h + h / 2};
    }

    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint pt,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* vp = view->viewport();
        QMouseEvent e(type, QPointF(pt), QPointF(vp->mapToGlobal(pt)), button, buttons, mods);
        QApplication::sendEvent(vp, &e);
    }
    void press(QPoint pt, Qt::MouseButton b = Qt::LeftButton) {
        mouse(QEvent::MouseButtonPress, b, b, pt);
    }
    void moveHeld(QPoint pt, Qt::MouseButtons b = Qt::LeftButton) {
        mouse(QEvent::MouseMove, Qt::NoButton, b, pt);
    }
    void release(QPoint pt, Qt::MouseButton b = Qt::LeftButton) {
        mouse(QEvent::MouseButtonRelease, b, Qt::NoButton, pt);
    }
    // Press at from, move to `to` in steps of 3 pixels, release there.
    void drag(QPoint from, QPoint to) {
        press(from);
        QPoint p = from;
        while (p != to) {
            const QPoint d = to - p;
            p += QPoint(std::clamp(d.x(), -3, 3), std::clamp(d.y(), -3, 3));
            moveHeld(p);
        }
        release(to);
    }
    void key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(view, Qt::Key(key), mods);
    }

public:
    // What every view test drives and counts, as plain fields.
    OutlineView* view = nullptr;
    int beeps = 0;
    int clicks = 0;
};
