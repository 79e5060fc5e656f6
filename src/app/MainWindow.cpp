// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>

#include "app/ButtonPictures.h"
#include "app/Commands.h"
#include "core/settings/WindowLayout.h"
#include "gui/common/DesktopFont.h"
#include "gui/common/DocumentWatcher.h"
#include "gui/common/MessageBox.h"
#include "gui/files/DiskChangeBar.h"
#include "gui/files/DiskChangeWatch.h"
#include "gui/outline/BreadcrumbBar.h"
#include "gui/outline/FindBar.h"
#include "gui/outline/OutlineAccessible.h"
#include "gui/outline/OutlineView.h"

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    installOutlineAccessibility();
    // The window, its buttons and menu bar keep the application's font (the desktop's).
    createControls();
    createMenus();
    // The starting client area, which the rectangles in createControls fill.
    resize(618, 431 + menuBar()->sizeHint().height());
}

MainWindow::~MainWindow() = default;

void MainWindow::createControls() {
    auto* client = new QWidget(this);
    setCentralWidget(client);
    // The controls' rectangles below are the window's layout at its starting size (the client
    // area 618 by 431 pixels under the menu bar): the outline on a framed backdrop with a 3-pixel
    // margin, the four buttons 127 by 33 in a row under it. They give each widget a sensible first
    // geometry; the layout rule (layOut, WindowLayout) places everything again from the real size.
    // The icon sizes are the sizes the button pictures are drawn at (ButtonPictures).
    backdrop = new QFrame(client);
    backdrop->setObjectName(QStringLiteral("backdrop"));
    backdrop->setGeometry(8, 7, 600, 375);
    backdrop->setFrameShape(QFrame::Box);
    backdrop->setFrameShadow(QFrame::Plain);
    backdrop->setLineWidth(1);
    backdrop->setAutoFillBackground(true);
    // A shade between the window and the buttons, from the palette: a dark theme stays dark.
    backdrop->setBackgroundRole(QPalette::Midlight);

    auto makeButton = [client](const char* name, const QRect& r) {
        auto* b = new QPushButton(client);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(r);
        return b;
    };
    addItemButton = makeButton("addItemButton", {27, 391, 127, 33});
    addChildButton = makeButton("addChildButton", {173, 391, 127, 33});
    deleteButton = makeButton("deleteButton", {464, 391, 127, 33});
    editButton = makeButton("editButton", {318, 391, 127, 33});
    addItemButton->setText(QCoreApplication::translate("WindowLayout", " &Add parent"));
    addChildButton->setText(QCoreApplication::translate("WindowLayout", " Add &child"));
    editButton->setText(QCoreApplication::translate("WindowLayout", " &Edit item"));
    deleteButton->setText(QCoreApplication::translate("WindowLayout", " &Delete item"));
    // Screen readers hear one name whatever caption the window's width shows, and no padding.
    addItemButton->setAccessibleName(tr("Add parent"));
    addChildButton->setAccessibleName(tr("Add child"));
    editButton->setAccessibleName(tr("Edit item"));
    deleteButton->setAccessibleName(tr("Delete item"));
    addItemButton->setIcon(addParentPicture());
    addItemButton->setIconSize({18, 13});
    addChildButton->setIcon(addChildPicture());
    addChildButton->setIconSize({18, 13});
    deleteButton->setIcon(deletePicture());
    deleteButton->setIconSize({16, 17});
    editButton->setIcon(editPicture());
    editButton->setIconSize({16, 16});
    // Alt+A and Alt+C belong to the Edit menu items that run the same commands; as button
    // mnemonics too they would be ambiguous and run nothing (layOut clears them again
    // whenever it sets the captions).
    addItemButton->setShortcut(QKeySequence());
    addChildButton->setShortcut(QKeySequence());
    addItemButton->setToolTip(tr(" Create a new item at the current level "));
    addChildButton->setToolTip(tr(" Add an item below the current item "));
    editButton->setToolTip(tr(" Modify text in current item "));
    deleteButton->setToolTip(tr(" Remove all items below and including current item "));
    for (QPushButton* b : {addItemButton, addChildButton, editButton, deleteButton})
        b->setAccessibleDescription(b->toolTip().trimmed());

    outlineView = new OutlineView(client);
    outlineView->setObjectName(QStringLiteral("outlineView"));
    outlineView->setGeometry(11, 10, 593, 369);
    outlineView->setFont(desktopFont(true));
    outlineView->setToolTip(tr(" Right click for menu, Double left click to expand "));
    findBar = new FindBar(*outlineView, client);
    diskChangeBar = new DiskChangeBar(client);
    breadcrumbBar = new BreadcrumbBar(*outlineView, client);
    // Tab order as on screen: the disk-change bar and the focus path above the outline, the
    // outline, the find bar below it (each bar skipped while hidden), then the buttons from
    // left to right. The path's buttons come and go: they are put in order between the
    // disk-change bar and the outline each time.
    const auto pathBeforeOutline = [this] {
        QWidget* previous = diskChangeBar->keepButton();
        for (QWidget* part : breadcrumbBar->parts()) {
            setTabOrder(previous, part);
            previous = part;
        }
        setTabOrder(previous, outlineView);
    };
    connect(breadcrumbBar, &BreadcrumbBar::visibilityChanged, this, [this, pathBeforeOutline] {
        runGuarded([this, &pathBeforeOutline] {
            pathBeforeOutline();
            layOut();
        });
    });
    connect(outlineView, &OutlineView::focusChanged, this, pathBeforeOutline);
    auto* findText = findBar->findChild<QWidget*>(QStringLiteral("findText"));
    setTabOrder(diskChangeBar->reloadButton(), diskChangeBar->keepButton());
    setTabOrder(diskChangeBar->keepButton(), outlineView);
    setTabOrder(outlineView, findText);
    setTabOrder(findText, findBar->filterSwitch());
    setTabOrder(findBar->filterSwitch(), addItemButton);
    setTabOrder(addItemButton, addChildButton);
    setTabOrder(addChildButton, editButton);
    setTabOrder(editButton, deleteButton);
    connect(findBar, &FindBar::visibilityChanged, this,
            [this] { runGuarded([this] { layOut(); }); });
    connect(diskChangeBar, &DiskChangeBar::visibilityChanged, this,
            [this] { runGuarded([this] { layOut(); }); });

    setFocusProxy(outlineView);
    outlineView->setFocus();  // the outline has the focus when the window is first activated
}

void MainWindow::createMenus() {
    QMenuBar* bar = menuBar();
    auto item = [](QMenu* menu, const char* caption, const QKeySequence& shortcut = {}) {
        QAction* a = menu->addAction(tr(caption));
        if (!shortcut.isEmpty()) a->setShortcut(shortcut);
        return a;
    };
    using K = QKeySequence;
    fileMenu = bar->addMenu(tr("&File"));
    newFileAction = item(fileMenu, QT_TR_NOOP("&New file"), K(Qt::CTRL | Qt::Key_N));
    openAction = item(fileMenu, QT_TR_NOOP("&Open"), K(Qt::CTRL | Qt::Key_O));
    recentMenu = fileMenu->addMenu(tr("Open &recent"));
    saveAction = item(fileMenu, QT_TR_NOOP("&Save"), K(Qt::CTRL | Qt::Key_S));
    saveAsAction = item(fileMenu, QT_TR_NOOP("Save &As..."), K(Qt::CTRL | Qt::Key_A));
    // Beside each command's own key, the one the desktop's programs use; the menu shows the
    // first.
    saveAsAction->setShortcuts({K(Qt::CTRL | Qt::Key_A), K(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    fileMenu->addSeparator();
    importAction = item(fileMenu, QT_TR_NOOP("&Import..."));
    exportAction = item(fileMenu, QT_TR_NOOP("&Export..."));
    fileMenu->addSeparator();
    printAction = item(fileMenu, QT_TR_NOOP("Print"), K(Qt::CTRL | Qt::Key_P));
    pageSetupAction = item(fileMenu, QT_TR_NOOP("Page set&up"), K(Qt::CTRL | Qt::Key_U));
    fileMenu->addSeparator();
    exitAction = item(fileMenu, QT_TR_NOOP("E&xit"), K(Qt::CTRL | Qt::Key_Q));

    editMenu = bar->addMenu(tr("Edi&t"));
    undoAction = item(editMenu, QT_TR_NOOP("&Undo"), K(Qt::CTRL | Qt::Key_Z));
    redoAction = item(editMenu, QT_TR_NOOP("&Redo"), K(Qt::CTRL | Qt::Key_Y));
    redoAction->setShortcuts({K(Qt::CTRL | Qt::Key_Y), K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    editMenu->addSeparator();
    copyAction = item(editMenu, QT_TR_NOOP("&Copy to clipboard"), K(Qt::CTRL | Qt::Key_C));
    pasteAction = item(editMenu, QT_TR_NOOP("&Paste from clipboard"), K(Qt::CTRL | Qt::Key_V));
    copySubtreeAction = item(editMenu, QT_TR_NOOP("Cop&y item with its subtree"),
                             K(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    cutAction = item(editMenu, QT_TR_NOOP("Cu&t item with its subtree"), K(Qt::CTRL | Qt::Key_X));
    pasteLinesAction = item(editMenu, QT_TR_NOOP("Paste &lines as new items"),
                            K(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    editMenu->addSeparator();
    addItemAction =
        item(editMenu, QT_TR_NOOP("Add a new item &at current level"), K(Qt::ALT | Qt::Key_A));
    addChildAction = item(editMenu, QT_TR_NOOP("Add a new &child item"), K(Qt::ALT | Qt::Key_C));
    editMenu->addSeparator();
    deleteAction = item(editMenu, QT_TR_NOOP("&Delete selected item"), K(Qt::CTRL | Qt::Key_D));
    editAction = item(editMenu, QT_TR_NOOP("&Edit current item"), K(Qt::CTRL | Qt::Key_E));
    editInPlaceAction = item(editMenu, QT_TR_NOOP("Edit &in place"), K(Qt::Key_F2));
    addAfterAction =
        item(editMenu, QT_TR_NOOP("Add an item a&fter this one"), K(Qt::CTRL | Qt::Key_Return));
    structureMenu = editMenu->addMenu(tr("&Structure"));
    moveUpAction =
        item(structureMenu, QT_TR_NOOP("Move &up"), K(Qt::CTRL | Qt::SHIFT | Qt::Key_Up));
    moveDownAction =
        item(structureMenu, QT_TR_NOOP("Move &down"), K(Qt::CTRL | Qt::SHIFT | Qt::Key_Down));
    indentAction =
        item(structureMenu, QT_TR_NOOP("&Indent"), K(Qt::CTRL | Qt::SHIFT | Qt::Key_Right));
    outdentAction =
        item(structureMenu, QT_TR_NOOP("&Outdent"), K(Qt::CTRL | Qt::SHIFT | Qt::Key_Left));
    editMenu->addSeparator();
    findAction = item(editMenu, QT_TR_NOOP("Fi&nd..."), K(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    findNextAction = item(editMenu, QT_TR_NOOP("Find ne&xt"), K(Qt::Key_F3));
    findPreviousAction = item(editMenu, QT_TR_NOOP("Find pre&vious"), K(Qt::SHIFT | Qt::Key_F3));
    findNextAction->setShortcuts({K(Qt::Key_F3), K(Qt::CTRL | Qt::Key_G)});
    findPreviousAction->setShortcuts(
        {K(Qt::SHIFT | Qt::Key_F3), K(Qt::CTRL | Qt::SHIFT | Qt::Key_G)});
    filterAction =
        item(editMenu, QT_TR_NOOP("Filter as y&ou type"), K(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    filterAction->setCheckable(true);

    optionsMenu = bar->addMenu(tr("&Options"));
    confirmDeletionsAction = item(optionsMenu, QT_TR_NOOP("&Confirm deletions"));
    confirmDeletionsAction->setCheckable(true);
    confirmDeletionsAction->setChecked(true);
    hintsAction = item(optionsMenu, QT_TR_NOOP("&Hints"), K(Qt::CTRL | Qt::Key_H));
    hintsAction->setCheckable(true);
    hintsAction->setChecked(true);
    stayOnTopAction = item(optionsMenu, QT_TR_NOOP("Stay on &top always"), K(Qt::CTRL | Qt::Key_T));
    stayOnTopAction->setCheckable(true);
    optionsMenu->addSeparator();
    expandAllAction = item(optionsMenu, QT_TR_NOOP("&Collapse, Expand all levels"),
                           K(Qt::ALT | Qt::Key_Backspace));
    focusInAction =
        item(optionsMenu, QT_TR_NOOP("F&ocus on this item"), K(Qt::ALT | Qt::Key_Right));
    focusUpAction = item(optionsMenu, QT_TR_NOOP("Focus &up one level"), K(Qt::ALT | Qt::Key_Left));
    // Escape is the outline's own key (the find bar's Escape closes the bar): the menu shows
    // it, but as a shortcut of the menu alone it never takes the key from the window.
    wholeOutlineAction =
        item(optionsMenu, QT_TR_NOOP("Show the &whole outline"), K(Qt::Key_Escape));
    wholeOutlineAction->setShortcutContext(Qt::WidgetShortcut);
    optionsMenu->addSeparator();
    sortAction = item(optionsMenu, QT_TR_NOOP("&Sort the entire list"), K(Qt::CTRL | Qt::Key_L));
    optionsMenu->addSeparator();
    fontAction = item(optionsMenu, QT_TR_NOOP("&Font selection"), K(Qt::CTRL | Qt::Key_F));

    aboutMenu = bar->addMenu(tr("A&bout"));
    aboutAction = item(aboutMenu, QT_TR_NOOP("&About Parvelin"));
    helpAction = item(aboutMenu, QT_TR_NOOP("&Help"), K(Qt::Key_F1));

    popupMenu = new QMenu(this);
    popupUndoAction = item(popupMenu, QT_TR_NOOP("Undo"));
    popupRedoAction = item(popupMenu, QT_TR_NOOP("Redo"));
    popupMenu->addSeparator();
    popupEditAction = item(popupMenu, QT_TR_NOOP("Edit current item"));
    popupDeleteAction = item(popupMenu, QT_TR_NOOP("Delete current item"));
    popupMenu->addSeparator();
    popupCopyAction = item(popupMenu, QT_TR_NOOP("Copy to clipboard"));
    popupPasteAction = item(popupMenu, QT_TR_NOOP("Paste from clipboard"));
    popupMenu->addSeparator();
    popupExpandAllAction = item(popupMenu, QT_TR_NOOP("Collapse, Expand all levels"));
    popupMenu->addSeparator();
    popupSortAction = item(popupMenu, QT_TR_NOOP("Sort the entire list"));
    outlineView->setPopupMenu(popupMenu);

    // F10 opens the menu bar at its first menu, as on the desktop's other programs.
    auto* menuBarKey = new QShortcut(K(Qt::Key_F10), this);
    connect(menuBarKey, &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(fileMenu->menuAction()); });

    // Screen readers name a menu by its title without the mnemonic mark.
    bar->setAccessibleName(tr("Main menu"));
    for (QMenu* m : {fileMenu, recentMenu, editMenu, structureMenu, optionsMenu, aboutMenu})
        m->setAccessibleName(QString(m->title()).remove(QLatin1Char('&')));
    popupMenu->setAccessibleName(tr("Outline menu"));
}

void MainWindow::runCommand(const std::function<void()>& command) {
    diskChangeBar->commandStarted();
    if (finishEditing_) runGuarded(finishEditing_);
    runGuarded(command);
    refreshUndoActions();
    // However the command ended, the keys work the outline again: a clicked button took the
    // focus, and a dialog or message box may have left it nowhere. In a window that is not
    // active this only chooses where the focus goes when it is activated again.
    outlineView->setFocus();
}

void MainWindow::bind(QAction* action, std::function<void()> command) {
    connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
}

void MainWindow::bindKeepingFocus(QAction* action, std::function<void()> command) {
    connect(action, &QAction::triggered, this, [command] { runGuarded(command); });
}

void MainWindow::connectCommands(Commands& c) {
    finishEditing_ = [&c] { c.structure.finishEditing(); };
    auto button = [this](QPushButton* b, std::function<void()> command) {
        connect(b, &QPushButton::clicked, this, [this, command] { runCommand(command); });
    };
    button(addItemButton, [&c] { c.items.addItem(); });
    button(addChildButton, [&c] { c.items.addChildItem(); });
    button(editButton, [&c] { c.items.editItem(); });
    button(deleteButton, [&c] { c.items.deleteItem(); });

    for (QAction* a : {undoAction, popupUndoAction}) bind(a, [&c] { c.undo.undo(); });
    for (QAction* a : {redoAction, popupRedoAction}) bind(a, [&c] { c.undo.redo(); });
    syncUndo_ = [this, &c] {
        const QString undo = c.undo.undoCaption();
        const QString redo = c.undo.redoCaption();
        undoAction->setText(undo);
        redoAction->setText(redo);
        popupUndoAction->setText(QString(undo).remove(QLatin1Char('&')));
        popupRedoAction->setText(QString(redo).remove(QLatin1Char('&')));
        for (QAction* a : {undoAction, popupUndoAction}) a->setEnabled(c.document.canUndo());
        for (QAction* a : {redoAction, popupRedoAction}) a->setEnabled(c.document.canRedo());
    };
    new DocumentWatcher(
        c.document, [this] { refreshUndoActions(); }, this);
    diskChangeWatch = new DiskChangeWatch(c.document, c.files, *diskChangeBar, this);
    // A command the outline runs itself (a key, a drop, an edit in place) ends a report too.
    connect(outlineView, &OutlineView::commandDone, diskChangeBar, &DiskChangeBar::commandStarted);
    connect(diskChangeBar, &DiskChangeBar::reloadChosen, this, [this] {
        refreshUndoActions();
        outlineView->setFocus();
    });
    refreshUndoActions();

    // The recent files, built afresh each time the menu opens.
    connect(recentMenu, &QMenu::aboutToShow, this, [this, &c] {
        recentMenu->clear();
        const std::vector<std::string>& files = c.recentFiles.files();
        for (std::size_t i = 0; i < files.size(); ++i) {
            const QString caption = QStringLiteral("&%1 %2").arg(i + 1).arg(
                toDisplay(files[i]).replace(QLatin1Char('&'), QLatin1String("&&")));
            const std::string file = files[i];
            bind(recentMenu->addAction(caption), [&c, file] { c.files.openRecent(file); });
        }
        if (files.empty()) recentMenu->addAction(tr("No recent files"))->setEnabled(false);
    });

    bind(newFileAction, [&c] { c.files.newFile(); });
    bind(openAction, [&c] { c.files.openFile(); });
    bind(saveAction, [&c] { c.files.saveFile(); });
    bind(saveAsAction, [&c] { c.files.saveFileAs(); });
    bind(importAction, [&c] { c.exchange.importFile(); });
    bind(exportAction, [&c] { c.exchange.exportFile(); });
    bind(printAction, [&c] { c.print.printOutline(); });
    bind(pageSetupAction, [&c] { c.print.pageSetup(); });
    bind(exitAction, [this] { close(); });

    for (QAction* a : {copyAction, popupCopyAction}) bind(a, [&c] { c.clipboard.copyItemText(); });
    for (QAction* a : {pasteAction, popupPasteAction})
        bind(a, [&c] { c.clipboard.pasteItemText(); });
    bind(copySubtreeAction, [&c] { c.clipboard.copySubtree(); });
    bind(cutAction, [&c] { c.clipboard.cutSubtree(); });
    bind(pasteLinesAction, [&c] { c.clipboard.pasteLines(); });
    bind(addItemAction, [&c] { c.items.addItem(); });
    bind(addChildAction, [&c] { c.items.addChildItem(); });
    for (QAction* a : {deleteAction, popupDeleteAction}) bind(a, [&c] { c.items.deleteItem(); });
    for (QAction* a : {editAction, popupEditAction}) bind(a, [&c] { c.items.editItem(); });

    bind(confirmDeletionsAction, [this, &c] {
        c.options.toggleConfirmDeletions();
        refreshTicks();
    });
    bind(hintsAction, [this, &c] {
        c.options.toggleHints();
        refreshTicks();
    });
    // The menu item's own check has already flipped when triggered from the menu.
    bind(stayOnTopAction, [this] { setKeepAbove(stayOnTopAction->isChecked()); });
    for (QAction* a : {expandAllAction, popupExpandAllAction})
        bind(a, [&c] { c.items.expandOrCollapseAll(); });
    for (QAction* a : {sortAction, popupSortAction}) bind(a, [&c] { c.sort.sortEntireList(); });
    bind(focusInAction, [this] {
        const std::int32_t sel = outlineView->outline().selectedItem();
        if (sel <= 0)
            outlineView->beep();
        else
            outlineView->focusOn(sel);
    });
    bind(focusUpAction, [this] { outlineView->focusUp(); });
    bind(wholeOutlineAction, [this] { outlineView->focusOn(0); });
    bind(fontAction, [&c] { c.options.selectFont(); });
    bind(aboutAction, [&c] { c.help.showAbout(); });
    bind(helpAction, [&c] { c.help.showHelp(); });

    // The outline's own keys and drops; the view runs them inside its own error guard.
    outlineView->setKeyFilter([&c](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Insert)
            c.items.addItem();
        else if (key == Qt::Key_Delete)
            c.items.deleteItem();
    });
    connect(outlineView, &OutlineView::moveRequested, this,
            [this, &c](std::int32_t source, std::int32_t target, DropPlace place) {
                try {
                    c.structure.dropItem(source, target, place);
                } catch (...) {
                    outlineView->failDrop(std::current_exception());
                }
            });
    bind(moveUpAction, [&c] { c.structure.moveUp(); });
    bind(moveDownAction, [&c] { c.structure.moveDown(); });
    bind(indentAction, [&c] { c.structure.indent(); });
    bind(outdentAction, [&c] { c.structure.outdent(); });
    bindKeepingFocus(editInPlaceAction, [&c] { c.structure.editInPlace(); });
    bindKeepingFocus(addAfterAction, [&c] { c.structure.addAfterInPlace(); });
    bindKeepingFocus(findAction, [this] { findBar->open(); });
    bindKeepingFocus(findNextAction, [this] { findBar->findNext(); });
    bindKeepingFocus(findPreviousAction, [this] { findBar->findPrevious(); });
    bindKeepingFocus(filterAction, [this] { findBar->setFiltering(filterAction->isChecked()); });
    connect(findBar, &FindBar::filteringChanged, filterAction, &QAction::setChecked);
    // Sorting needs two items; so does the pop-up menu (the view decides that one).
    connect(outlineView, &OutlineView::commandDone, this, [this] {
        const bool enabled = outlineView->popupAllowed();
        sortAction->setEnabled(enabled);
        popupSortAction->setEnabled(enabled);
    });
    // The menu's ticks show the switches each time the window becomes active.
    syncTicks_ = [this, &c] {
        confirmDeletionsAction->setChecked(c.settings.confirmDeletions);
        hintsAction->setChecked(c.hints.on());
    };
    syncTicks_();
}

void MainWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        refreshTicks();
        // A change of the file while the program was in the background, however the watcher
        // heard of it (or did not).
        if (diskChangeWatch) {
            runGuarded([this] { diskChangeWatch->check(); });
            refreshUndoActions();
        }
    }
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (!mayClose || mayClose())
        e->accept();
    else
        e->ignore();
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    settleFrame();
    runGuarded([this] { layOut(); });
}

void MainWindow::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    settleFrame();  // the window manager moves the window as it puts the frame around it
}

void MainWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    settleFrame();
}

void MainWindow::paintEvent(QPaintEvent* e) {
    QMainWindow::paintEvent(e);
    afterPaint();
}

void MainWindow::afterPaint() {
    if (!firstPaintDone_) {
        firstPaintDone_ = true;
        // Changing window flags inside a paint is not allowed; it follows at once after it.
        QTimer::singleShot(0, this, [this] { setKeepAbove(stayOnTopAction->isChecked()); });
    }
}

// While the main window stays on top, every other window the program opens (message boxes,
// dialogs) must stay on top as well, or it would open hidden behind the main window.
class TopmostFollower : public QObject {
public:
    explicit TopmostFollower(MainWindow& window) : QObject(&window), window_(window) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show && window_.stayOnTopAction &&
            window_.stayOnTopAction->isChecked()) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w != &window_ && w->isWindow() && w->windowHandle() &&
                (w->windowType() == Qt::Dialog || w->windowType() == Qt::Window))
                w->windowHandle()->setFlag(Qt::WindowStaysOnTopHint, true);
        }
        return QObject::eventFilter(watched, e);
    }

private:
    MainWindow& window_;
};

void MainWindow::setKeepAbove(bool on) {
    if (on && !topmostFollower_) topmostFollower_ = new TopmostFollower(*this);
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
    QWindow* const handle = windowHandle();
    if (!handle) {
        setWindowFlag(Qt::WindowStaysOnTopHint, on);  // no native window yet
        return;
    }
    // The widget's own setter would hide the window and show it again (it flickers and may
    // lose its place); the native window changes its keep-above state in place, which the
    // window manager is told of while the window is mapped.
    overrideWindowFlags(windowFlags().setFlag(Qt::WindowStaysOnTopHint, on));
    handle->setFlag(Qt::WindowStaysOnTopHint, on);
}

QMargins MainWindow::frameMargins() const {
    if (frameMarginsHook) return frameMarginsHook(*this);
    const QWindow* handle = windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

QSize MainWindow::outerSize() const {
    const QMargins m = frameMargins();
    return size().grownBy(m);
}

void MainWindow::setOuterSize(int width, int height) {
    marginsApplied_ = frameMargins();
    resize(QSize(width, height).shrunkBy(marginsApplied_));
}

void MainWindow::settleFrame() {
    // Before the window is mapped its frame is unknown and the size was set as if it had
    // none. When the frame appears, the inside shrinks by it: the outer size, and with it the
    // layout, stay as they were. Only once: later frame changes (maximizing, another theme)
    // are the window manager's to make.
    if (frameSettled_) return;
    const QMargins m = frameMargins();
    if (m.isNull()) return;
    frameSettled_ = true;
    if (m == marginsApplied_ || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QSize outer = size().grownBy(marginsApplied_);
    marginsApplied_ = m;
    resize(outer.shrunkBy(m));
}
