// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's layout: the outline, the bars about it and the four buttons placed by the
// window's rectangles, grown where the desktop's font needs more room.
#include <QCoreApplication>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>
#include <array>

#include "app/MainWindow.h"
#include "core/settings/WindowLayout.h"
#include "gui/common/DesktopFont.h"
#include "gui/files/DiskChangeBar.h"
#include "gui/outline/BreadcrumbBar.h"
#include "gui/outline/FindBar.h"
#include "gui/outline/OutlineView.h"

namespace {

// Room kept between the buttons and the window's bottom edge when a large font pushes them.
constexpr int kButtonBottomGap = 6;

QRect toQRect(const LayoutRect& r) {
    return {r.left, r.top, r.width, r.height};
}

}  // namespace

void MainWindow::layOut() {
    // Outer size: frame and menu bar included; client width: the area below the menu bar.
    const QSize outer = outerSize();
    const auto layout = layOutMainWindow(outer.width(), outer.height(), width());
    if (!layout) return;
    QRect outline = toQRect(layout->outline);
    QPushButton* const buttons[] = {addItemButton, addChildButton, editButton, deleteButton};
    // A large desktop font may not fit the captions the width allows: then the shorter ones, or
    // the pictures alone, are shown, and the buttons grow upwards to the font's height, the
    // outline giving way.
    std::array<std::string, 4> captions = layout->captions;
    for (const int narrower : {559, 379, 0}) {
        bool fit = true;
        for (std::size_t i = 0; i < 4; ++i) {
            buttons[i]->setText(QCoreApplication::translate("WindowLayout", captions[i].c_str()));
            fit = fit && buttons[i]->sizeHint().width() <= layout->buttons[i].width;
        }
        if (fit || narrower == 0) break;
        if (const auto shorter = layOutMainWindow(std::max(200, std::min(outer.width(), narrower)),
                                                  outer.height(), width()))
            captions = shorter->captions;
    }
    int extra = 0;
    for (QPushButton* b : buttons)
        extra = std::max(extra, b->sizeHint().height() - layout->buttons[0].height);
    // The menu bar of a font larger than designed leaves less room below it than the rule
    // counts on: the buttons then keep a gap above the window's bottom edge.
    if (desktopFontGrowth(14) > 1) {
        const int below = height() - menuBar()->sizeHint().height() -
                          (layout->buttons[0].top + layout->buttons[0].height);
        extra = std::max(extra, kButtonBottomGap - below);
    }
    extra = std::clamp(extra, 0, outline.height() / 2);
    outline.setHeight(outline.height() - extra);
    QRect backdropRect = toQRect(layout->backdrop);
    backdropRect.setHeight(backdropRect.height() - extra);
    // A bar about the file on disk takes its height from the top of the outline.
    if (diskChangeBar && !diskChangeBar->isHidden()) {
        // Its text wraps: as tall as the text needs at the outline's width.
        int wanted = diskChangeBar->heightForWidth(outline.width());
        if (wanted < 0) wanted = diskChangeBar->sizeHint().height();
        const int barHeight = std::min(wanted, outline.height() / 2);
        diskChangeBar->setGeometry(outline.left(), outline.top(), outline.width(), barHeight);
        outline.setTop(outline.top() + barHeight);
        diskChangeBar->raise();
    }
    // The focus path takes its height from the top of the outline.
    if (breadcrumbBar && !breadcrumbBar->isHidden()) {
        const int barHeight = std::min(breadcrumbBar->sizeHint().height(), outline.height() / 3);
        breadcrumbBar->setGeometry(outline.left(), outline.top(), outline.width(), barHeight);
        outline.setTop(outline.top() + barHeight);
        breadcrumbBar->raise();
    }
    // An open find bar takes its height from the bottom of the outline.
    if (findBar && !findBar->isHidden()) {
        const int barHeight = std::min(findBar->sizeHint().height(), outline.height() / 2);
        outline.setHeight(outline.height() - barHeight);
        findBar->setGeometry(outline.left(), outline.bottom() + 1, outline.width(), barHeight);
        findBar->raise();
    }
    outlineView->setGeometry(outline);
    backdrop->setGeometry(backdropRect);
    for (std::size_t i = 0; i < 4; ++i)
        buttons[i]->setGeometry(toQRect(layout->buttons[i]).adjusted(0, -extra, 0, 0));
    addItemButton->setShortcut(QKeySequence());  // Alt+A and Alt+C are the Edit menu's
    addChildButton->setShortcut(QKeySequence());
}
