#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolTip>
#include <filesystem>

#include "app/ButtonPictures.h"
#include "core/files/TreeFile.h"
#include "core/outline/SampleOutline.h"
#include "core/settings/ProgramState.h"
#include "core/text/Exceptions.h"
#include "core/text/ShortText.h"
#include "gui/common/MessageDlg.h"
#include "gui/files/LoadWarning.h"
#include "gui/outline/OutlineAccessible.h"

MainWindow* frmMainOutline = nullptr;

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    InstallOutlineAccessibility();
    SetTitle(" Parvelin");
    QFont f(QStringLiteral("System"));
    f.setPixelSize(14);
    setFont(f);
    CreateControls();
    CreateMenus();
    LoadSampleOutline(Doc());
    resize(618, 431 + menuBar()->sizeHint().height());
}

MainWindow::~MainWindow() {
    if (frmMainOutline == this) frmMainOutline = nullptr;
}

void MainWindow::CreateControls() {
    auto* client = new QWidget(this);
    setCentralWidget(client);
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
    addItemButton->setText(QStringLiteral(" &Add parent"));
    addChildButton->setText(QStringLiteral(" Add &child"));
    editButton->setText(QStringLiteral(" &Edit item"));
    deleteButton->setText(QStringLiteral(" &Delete item"));
    // Screen readers hear one name whatever caption the window's width shows, and no padding.
    addItemButton->setAccessibleName(QStringLiteral("Add parent"));
    addChildButton->setAccessibleName(QStringLiteral("Add child"));
    editButton->setAccessibleName(QStringLiteral("Edit item"));
    deleteButton->setAccessibleName(QStringLiteral("Delete item"));
    addItemButton->setIcon(AddParentPicture());
    addItemButton->setIconSize({18, 13});
    addChildButton->setIcon(AddChildPicture());
    addChildButton->setIconSize({18, 13});
    deleteButton->setIcon(DeletePicture());
    deleteButton->setIconSize({16, 17});
    editButton->setIcon(EditPicture());
    editButton->setIconSize({16, 16});
    // Alt+A and Alt+C belong to the Edit menu items that run the same commands; as button
    // mnemonics too they would be ambiguous and run nothing (FormResize clears them again
    // whenever it sets the captions).
    addItemButton->setShortcut(QKeySequence());
    addChildButton->setShortcut(QKeySequence());
    addItemButton->setToolTip(QStringLiteral(" Create a new item at the current level "));
    addChildButton->setToolTip(QStringLiteral(" Add an item below the current item "));
    editButton->setToolTip(QStringLiteral(" Modify text in current item "));
    deleteButton->setToolTip(QStringLiteral(" Remove all items below and including current item "));
    for (QPushButton* b : {addItemButton, addChildButton, editButton, deleteButton})
        b->setAccessibleDescription(b->toolTip().trimmed());

    outlineView = new OutlineView(client);
    outlineView->setDocument(&document_);
    outlineView->setObjectName(QStringLiteral("outlineView"));
    outlineView->setGeometry(11, 10, 593, 369);
    QFont of(QStringLiteral("System"));
    of.setPixelSize(11);
    of.setBold(true);
    outlineView->setFont(of);
    outlineView->setToolTip(QStringLiteral(" Right click for menu, Double left click to expand "));
    // Tab order: the buttons, then the outline.
    setTabOrder(addItemButton, addChildButton);
    setTabOrder(addChildButton, deleteButton);
    setTabOrder(deleteButton, editButton);
    setTabOrder(editButton, outlineView);

    auto bindButton = [this](QPushButton* b, void (MainWindow::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { RunCommand(handler); });
    };
    bindButton(addItemButton, &MainWindow::addItem);
    bindButton(addChildButton, &MainWindow::addChildItem);
    bindButton(editButton, &MainWindow::editItem);
    bindButton(deleteButton, &MainWindow::deleteItem);

    // The view raises its events inside its own error guard.
    outlineView->OnClick = [this] { OutlineNotesClick(); };
    outlineView->OnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        OutlineNotesKeyDown(key, shift);
    };
    outlineView->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
        OutlineNotesMouseDown(b, s, x, y);
    };
    outlineView->OnMouseMove = [this](Qt::MouseButtons b, Qt::KeyboardModifiers s, int x, int y) {
        OutlineNotesMouseMove(b, s, x, y);
    };
    outlineView->OnDragOver = [this](QObject* src, int x, int y, DragState st, bool& accept) {
        OutlineNotesDragOver(src, x, y, st, accept);
    };
    outlineView->OnDragDrop = [this](QObject* src, int x, int y) {
        OutlineNotesDragDrop(src, x, y);
    };
    setFocusProxy(outlineView);
    outlineView->setFocus();  // the outline has the focus when the window is first activated
}

void MainWindow::Bind(QAction* action, void (MainWindow::*handler)()) {
    connect(action, &QAction::triggered, this, [this, handler] { RunCommand(handler); });
}

void MainWindow::RunCommand(void (MainWindow::*handler)()) {
    RunGuarded([&] { (this->*handler)(); });
    // However the command ended, the keys work the outline again: a clicked button took the
    // focus, and a dialog or message box may have left it nowhere. In a window that is not
    // active this only chooses where the focus goes when it is activated again.
    outlineView->SetFocus();
}

void MainWindow::CreateMenus() {
    QMenuBar* bar = menuBar();
    auto item = [this](QMenu* menu, const char* caption, const QKeySequence& shortcut,
                       void (MainWindow::*handler)()) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        if (!shortcut.isEmpty()) a->setShortcut(shortcut);
        Bind(a, handler);
        return a;
    };
    using K = QKeySequence;
    fileMenu = bar->addMenu(QStringLiteral("&File"));
    newFileAction = item(fileMenu, "&New file", K(Qt::CTRL | Qt::Key_N), &MainWindow::newFile);
    openAction = item(fileMenu, "&Open", K(Qt::CTRL | Qt::Key_O), &MainWindow::openFile);
    saveAction = item(fileMenu, "&Save", K(Qt::CTRL | Qt::Key_S), &MainWindow::saveFile);
    saveAsAction = item(fileMenu, "Save &As...", K(Qt::CTRL | Qt::Key_A), &MainWindow::saveFileAs);
    fileMenu->addSeparator();
    printAction = item(fileMenu, "Print", K(Qt::CTRL | Qt::Key_P), &MainWindow::printOutline);
    pageSetupAction =
        item(fileMenu, "Page set&up", K(Qt::CTRL | Qt::Key_U), &MainWindow::pageSetup);
    fileMenu->addSeparator();
    exitAction = item(fileMenu, "E&xit", K(Qt::CTRL | Qt::Key_Q), &MainWindow::exitProgram);

    editMenu = bar->addMenu(QStringLiteral("Edi&t"));
    copyAction =
        item(editMenu, "&Copy to clipboard", K(Qt::CTRL | Qt::Key_C), &MainWindow::copyItemText);
    pasteAction = item(editMenu, "&Paste from clipboard", K(Qt::CTRL | Qt::Key_V),
                       &MainWindow::pasteItemText);
    editMenu->addSeparator();
    addItemAction = item(editMenu, "Add a new item &at current level", K(Qt::ALT | Qt::Key_A),
                         &MainWindow::addItem);
    addChildAction =
        item(editMenu, "Add a new &child item", K(Qt::ALT | Qt::Key_C), &MainWindow::addChildItem);
    editMenu->addSeparator();
    deleteAction =
        item(editMenu, "&Delete selected item", K(Qt::CTRL | Qt::Key_D), &MainWindow::deleteItem);
    editAction =
        item(editMenu, "&Edit current item", K(Qt::CTRL | Qt::Key_E), &MainWindow::editItem);

    optionsMenu = bar->addMenu(QStringLiteral("&Options"));
    confirmDeletionsAction =
        item(optionsMenu, "&Confirm deletions", K(), &MainWindow::toggleConfirmDeletions);
    confirmDeletionsAction->setCheckable(true);
    confirmDeletionsAction->setChecked(true);
    hintsAction = item(optionsMenu, "&Hints", K(Qt::CTRL | Qt::Key_H), &MainWindow::toggleHints);
    hintsAction->setCheckable(true);
    hintsAction->setChecked(true);
    stayOnTopAction = item(optionsMenu, "Stay on &top always", K(Qt::CTRL | Qt::Key_T),
                           &MainWindow::toggleStayOnTop);
    stayOnTopAction->setCheckable(true);
    optionsMenu->addSeparator();
    expandAllAction = item(optionsMenu, "&Collapse, Expand all levels",
                           K(Qt::ALT | Qt::Key_Backspace), &MainWindow::expandOrCollapseAll);
    optionsMenu->addSeparator();
    sortAction = item(optionsMenu, "&Sort the entire list", K(Qt::CTRL | Qt::Key_L),
                      &MainWindow::sortEntireList);
    optionsMenu->addSeparator();
    fontAction =
        item(optionsMenu, "&Font selection", K(Qt::CTRL | Qt::Key_F), &MainWindow::selectFont);

    aboutMenu = bar->addMenu(QStringLiteral("A&bout"));
    aboutAction = item(aboutMenu, "&About Parvelin", K(), &MainWindow::showAbout);
    helpAction = item(aboutMenu, "&Help", K(Qt::Key_F1), &MainWindow::showHelp);

    popupMenu = new QMenu(this);
    popupEditAction = item(popupMenu, "Edit current item", K(), &MainWindow::editItem);
    popupDeleteAction = item(popupMenu, "Delete current item", K(), &MainWindow::deleteItem);
    popupMenu->addSeparator();
    popupCopyAction = item(popupMenu, "Copy to clipboard", K(), &MainWindow::copyItemText);
    popupPasteAction = item(popupMenu, "Paste from clipboard", K(), &MainWindow::pasteItemText);
    popupMenu->addSeparator();
    popupExpandAllAction =
        item(popupMenu, "Collapse, Expand all levels", K(), &MainWindow::expandOrCollapseAll);
    popupMenu->addSeparator();
    popupSortAction = item(popupMenu, "Sort the entire list", K(), &MainWindow::sortEntireList);
    outlineView->PopupMenu = popupMenu;
    outlineView->AutoPopup = true;

    // Screen readers name a menu by its title without the mnemonic mark.
    bar->setAccessibleName(QStringLiteral("Main menu"));
    for (QMenu* m : {fileMenu, editMenu, optionsMenu, aboutMenu})
        m->setAccessibleName(QString(m->title()).remove(QLatin1Char('&')));
    popupMenu->setAccessibleName(QStringLiteral("Outline menu"));
}

void MainWindow::SetTitle(const std::string& title) {
    setWindowTitle(ToDisplay(title));
    setAccessibleName(windowTitle().trimmed());  // read without the leading blank
}

void MainWindow::FormCreate(const std::string& fileToOpen) {
    // An error in any step is reported and start-up goes on with the next one.
    QFont hintFont(QStringLiteral("System"));
    hintFont.setPointSize(12);
    QToolTip::setFont(hintFont);
    FileModified = false;
    RunGuarded([this] { ReadSettingsBeforeLoad(); });
    if (!fileToOpen.empty()) {
        // A file that cannot be opened is reported; the last file then opens as usual, so
        // the settings keep pointing at it.
        RunGuarded([&] {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(fileToOpen, ec))
                throw EFOpenError("Cannot open file " + fileToOpen);
            CurrentFileName = fileToOpen;
        });
    }
    ReopenLastFile();
    RunGuarded([this] { ReadSettingsAfterLoad(); });
    RunGuarded([this] { FormResize(); });
}

void MainWindow::ReopenLastFile() {
    RunGuarded([this] {
        std::error_code ec;
        if (!CurrentFileName.empty() && std::filesystem::is_regular_file(CurrentFileName, ec)) {
            // A relative name is anchored here: the file dialog changes the current
            // directory, and a later Save must still find this file.
            const std::filesystem::path full = std::filesystem::absolute(CurrentFileName, ec);
            if (!ec) CurrentFileName = full.string();
            SetTitle(" Parvelin - " + CurrentFileName);
            const std::string fileName = CurrentFileName;
            // What was read stays, but after a failure or a load that left text out the
            // document no longer stands for the file: a later Save asks for a name.
            const auto standAlone = [this] {
                CurrentFileName.clear();
                FileModified = true;
                SetTitle(" Parvelin");
            };
            try {
                const TreeLoadReport report = LinesLoadFromFile(Doc(), fileName);
                CurrentFileIdentity = IdentityOf(fileName);
                if (report.Lossy()) {
                    standAlone();
                    WarnOfDroppedText(fileName, report);
                }
            } catch (...) {
                standAlone();
                throw;
            }
        } else {
            CurrentFileName.clear();
        }
    });
    CurrentItemText =
        Doc().SelectedItem() > 0 ? std::string(Doc().TextOf(Doc().SelectedItem())) : std::string();
    outlineView->SetItemHeight(25);
}

void MainWindow::exitProgram() {
    close();
}

bool MainWindow::FormClose() {
    try {
        if (FileModified && !ModifiedPrompt()) return false;
    } catch (const std::exception& ex) {
        // The save failed: report it and keep the window open so the user can try again.
        ShowErrorReport(ex.what());
        return false;
    }
    RunGuarded([this] { WriteSettings(); });
    if (stayOnTopAction->isChecked()) SetKeepAbove(false);
    return true;
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (FormClose())
        e->accept();
    else
        e->ignore();
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    SettleFrame();
    RunGuarded([this] { FormResize(); });
}

void MainWindow::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    SettleFrame();  // the window manager moves the window as it puts the frame around it
}

void MainWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    SettleFrame();
}

void MainWindow::paintEvent(QPaintEvent* e) {
    QMainWindow::paintEvent(e);
    FormPaint();
}

void MainWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}
