// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The find bar below the outline: finds items by a piece of their text as it is typed (case
// ignored as the sorter folds it), Enter and F3 the next match, Shift+F3 the previous, with a
// note when the search went round the end; Escape closes it and the outline has the keys
// again. A match in a collapsed part is brought into sight and selected. With its Filter
// switch on, the outline shows only the matches and their ancestors as the text is typed
// (OutlineFilter); clearing the text, switching it off or closing the bar ends the filter.
#include <QWidget>
#include <cstdint>
#include <string>

#include "core/outline/Find.h"

class OutlineView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTimer;

class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(OutlineView& view, QWidget* parent = nullptr);

    // Shows the bar with the keys in its text box.
    void open();
    // Hides it and gives the keys back to the outline.
    void close();
    // The next or previous match after the selected item; opens the bar when no text is
    // there to find.
    void findNext();
    void findPrevious();
    // The search as you type runs from a zero-delay timer, so typing never waits for it;
    // this runs it at once (when one is due).
    void searchPending();

    // The filter switch: on, the outline shows only what matches the text (opening the bar);
    // off, the outline shows as before the filter.
    bool filtering() const;
    void setFiltering(bool on);

    QLineEdit* textBox() const { return edit_; }
    QCheckBox* filterSwitch() const { return filter_; }
    // What the bar says about the last search ("" when it found a match without wrapping).
    QString note() const;

signals:
    // The bar was shown or hidden: the window lays out again.
    void visibilityChanged();
    // The filter switch was turned on or off.
    void filteringChanged(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void find(FindDirection direction, bool includeFrom);
    // Find next or previous: opens the bar while nothing is typed yet.
    void findAgain(FindDirection direction);
    // As you type with the filter on: filters the rows and selects a match.
    void filterRows(const std::string& text);
    void showNote(bool found, bool wrapped, FindDirection direction);

    OutlineView& view_;
    QLineEdit* edit_;
    QLabel* note_;
    QCheckBox* filter_;
    QTimer* typed_;
};
