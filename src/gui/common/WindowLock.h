// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps a window from taking input while a job runs on the user-interface thread: the window
// is disabled (it still repaints) and refuses to close, until the lock goes. A job's own
// window (progress, wait) is a plain window beside it, not a modal one: the window manager
// hands the focus back to the main window when a dialog before the job closes, and a modal
// window would take that hand-back for itself and could be gone before the window manager
// acts on it, leaving the program with no active window and every key unheard.
#include <QObject>

class QWidget;

class WindowLock {
public:
    explicit WindowLock(QWidget& window);
    ~WindowLock();
    WindowLock(const WindowLock&) = delete;
    WindowLock& operator=(const WindowLock&) = delete;

private:
    // Refuses to close the window: the job would end half done.
    class CloseRefuser : public QObject {
    public:
        bool eventFilter(QObject* watched, QEvent* e) override;
    };

    QWidget& window_;
    CloseRefuser closeRefuser_;
};
