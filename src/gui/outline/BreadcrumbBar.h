// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The path to a focused branch, above the outline while the view is focused: "Whole outline"
// and then each item from the top level down to the focused one, each a button that focuses
// the view there (the first returns to the whole outline).
#include <QWidget>
#include <vector>

class OutlineView;
class QHBoxLayout;
class QPushButton;

class BreadcrumbBar : public QWidget {
    Q_OBJECT
public:
    explicit BreadcrumbBar(OutlineView& view, QWidget* parent = nullptr);

    // The buttons, the whole outline first.
    const std::vector<QPushButton*>& parts() const { return parts_; }

signals:
    // The bar was shown or hidden: the window lays out again.
    void visibilityChanged();

private:
    void rebuild();

    OutlineView& view_;
    QHBoxLayout* layout_;
    std::vector<QPushButton*> parts_;
    std::vector<QWidget*> separators_;
};
