// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the outline, the four command buttons, the menus and the pop-up menu,
// laid out by the window layout rule and wired to the commands.
#include <QMainWindow>
#include <QMargins>
#include <functional>

class DiskChangeBar;
class DiskChangeWatch;
class BreadcrumbBar;
class FindBar;
class OutlineView;
class QAction;
class QFrame;
class QMenu;
class QPushButton;
class TopmostFollower;
struct Commands;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Connects menu items, buttons and the outline's keys and drops to the commands.
    void connectCommands(Commands& commands);
    // Asked before the window closes; false keeps it open.
    std::function<bool()> mayClose;

    // Controls.
    QFrame* backdrop = nullptr;
    QPushButton* addItemButton = nullptr;
    QPushButton* addChildButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* editButton = nullptr;
    OutlineView* outlineView = nullptr;
    FindBar* findBar = nullptr;                  // below the outline while open
    DiskChangeBar* diskChangeBar = nullptr;      // above the outline while it tells something
    DiskChangeWatch* diskChangeWatch = nullptr;  // made by connectCommands
    BreadcrumbBar* breadcrumbBar = nullptr;      // above the outline while it is focused

    // Main menu.
    QMenu* fileMenu = nullptr;
    QAction* newFileAction = nullptr;
    QAction* openAction = nullptr;
    QMenu* recentMenu = nullptr;  // the last files opened or saved, numbered
    QAction* saveAction = nullptr;
    QAction* saveAsAction = nullptr;
    QAction* importAction = nullptr;
    QAction* exportAction = nullptr;
    QAction* printAction = nullptr;
    QAction* pageSetupAction = nullptr;
    QAction* exitAction = nullptr;
    QMenu* editMenu = nullptr;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
    QAction* copyAction = nullptr;
    QAction* pasteAction = nullptr;
    QAction* copySubtreeAction = nullptr;
    QAction* cutAction = nullptr;
    QAction* pasteLinesAction = nullptr;
    QAction* addItemAction = nullptr;
    QAction* addChildAction = nullptr;
    QAction* deleteAction = nullptr;
    QAction* editAction = nullptr;
    QAction* editInPlaceAction = nullptr;
    QAction* addAfterAction = nullptr;
    QAction* findAction = nullptr;
    QAction* findNextAction = nullptr;
    QAction* findPreviousAction = nullptr;
    QAction* filterAction = nullptr;  // the find bar's filter switch
    QMenu* structureMenu = nullptr;
    QAction* moveUpAction = nullptr;
    QAction* moveDownAction = nullptr;
    QAction* indentAction = nullptr;
    QAction* outdentAction = nullptr;
    QMenu* optionsMenu = nullptr;
    QAction* confirmDeletionsAction = nullptr;
    QAction* hintsAction = nullptr;
    QAction* stayOnTopAction = nullptr;
    QAction* expandAllAction = nullptr;
    QAction* focusInAction = nullptr;       // focus the outline on the selected branch
    QAction* focusUpAction = nullptr;       // one focus level up
    QAction* wholeOutlineAction = nullptr;  // end the focus
    QAction* sortAction = nullptr;
    QAction* fontAction = nullptr;
    QMenu* aboutMenu = nullptr;
    QAction* aboutAction = nullptr;
    QAction* helpAction = nullptr;

    // Right-click menu of the outline.
    QMenu* popupMenu = nullptr;
    QAction* popupUndoAction = nullptr;
    QAction* popupRedoAction = nullptr;
    QAction* popupEditAction = nullptr;
    QAction* popupDeleteAction = nullptr;
    QAction* popupCopyAction = nullptr;
    QAction* popupPasteAction = nullptr;
    QAction* popupExpandAllAction = nullptr;
    QAction* popupSortAction = nullptr;

    // After a paint: the first one applies the stay-on-top tick (the window has its native
    // handle by then).
    void afterPaint();
    bool firstPaintDone() const { return firstPaintDone_; }
    // Shows what Undo and Redo would do in their captions, greyed when nothing (after every
    // change, from the event loop).
    void refreshUndoActions() {
        if (syncUndo_) syncUndo_();
    }
    // Shows the switches' state in the menu's ticks (each time the window becomes active).
    void refreshTicks() {
        if (syncTicks_) syncTicks_();
    }

    // Lays the controls out for the window's present size.
    void layOut();
    // Keeps the window above other programs' windows, or not; windows the program opens
    // while it is on stay above as well.
    void setKeepAbove(bool on);

    // The window's outer size: frame, title bar and menu bar included. The settings file and
    // the layout rule speak of this size.
    QSize outerSize() const;
    void setOuterSize(int width, int height);
    // The frame the window manager puts around the window; empty until it is known (on X11,
    // once the window is mapped). Tests replace it to stand for a real frame.
    QMargins frameMargins() const;
    std::function<QMargins(const QWidget&)> frameMarginsHook;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void createControls();
    void createMenus();
    // Once the frame is first known, fits the inside to it so the outer size stays as set.
    void settleFrame();
    // Runs a command from a menu item or button: an error it raises is reported, and the
    // keyboard focus goes back to the outline afterwards.
    void runCommand(const std::function<void()>& command);
    void bind(QAction* action, std::function<void()> command);
    // For commands that put the keys somewhere else themselves (an editor, the find bar).
    void bindKeepingFocus(QAction* action, std::function<void()> command);
    std::function<void()> finishEditing_;  // keeps an in-place edit before a command

    QMargins marginsApplied_;  // the frame assumed when the size was last set
    bool frameSettled_ = false;
    bool firstPaintDone_ = false;
    TopmostFollower* topmostFollower_ = nullptr;
    std::function<void()> syncTicks_;
    std::function<void()> syncUndo_;
};
