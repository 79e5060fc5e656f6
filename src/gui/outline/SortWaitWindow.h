// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window that says a sort is in progress. It has no behaviour of its own: the sort
// command creates it, shows it while the sorter runs and destroys it afterwards.
#include <QWidget>

class QLabel;

class SortWaitWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOuterWidth = 299;
    static constexpr int kOuterHeight = 136;

    // stayOnTop: keep it above other windows (when the main window stays on top).
    explicit SortWaitWindow(bool stayOnTop = false);

    // Sizes the window so that its outer size, frame included, is 299 by 136 and centres it
    // on the screen. The frame is known only once the window manager has framed the window,
    // so the window calls this again as its frame changes.
    void fitOuterSize();

    // The hourglass picture: 33 by 33 pixels in the 16 colours of the standard palette.
    static QImage hourglassPicture();

    QLabel* waitLabel = nullptr;       // "Please wait..."
    QLabel* sortingLabel = nullptr;    // "Sorting in progress!"
    QLabel* hourglassLabel = nullptr;  // the picture, centred in its box

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    int refits_ = 0;
    double growth_ = 1;  // how much larger than designed the desktop's font makes the window
};
