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
    WhiteBackDrop = new QFrame(client);
    WhiteBackDrop->setObjectName(QStringLiteral("WhiteBackDrop"));
    WhiteBackDrop->setGeometry(8, 7, 600, 375);
    WhiteBackDrop->setFrameShape(QFrame::Box);
    WhiteBackDrop->setFrameShadow(QFrame::Plain);
    WhiteBackDrop->setLineWidth(1);
    WhiteBackDrop->setAutoFillBackground(true);
    // A shade between the window and the buttons, from the palette: a dark theme stays dark.
    WhiteBackDrop->setBackgroundRole(QPalette::Midlight);

    auto makeButton = [client](const char* name, const QRect& r) {
        auto* b = new QPushButton(client);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(r);
        return b;
    };
    btnAddParent = makeButton("btnAddParent", {27, 391, 127, 33});
    btnAddChild = makeButton("btnAddChild", {173, 391, 127, 33});
    btnDeleteSelected = makeButton("btnDeleteSelected", {464, 391, 127, 33});
    btnEdit = makeButton("btnEdit", {318, 391, 127, 33});
    btnAddParent->setText(QStringLiteral(" &Add parent"));
    btnAddChild->setText(QStringLiteral(" Add &child"));
    btnEdit->setText(QStringLiteral(" &Edit item"));
    btnDeleteSelected->setText(QStringLiteral(" &Delete item"));
    // Screen readers hear one name whatever caption the window's width shows, and no padding.
    btnAddParent->setAccessibleName(QStringLiteral("Add parent"));
    btnAddChild->setAccessibleName(QStringLiteral("Add child"));
    btnEdit->setAccessibleName(QStringLiteral("Edit item"));
    btnDeleteSelected->setAccessibleName(QStringLiteral("Delete item"));
    btnAddParent->setIcon(AddParentPicture());
    btnAddParent->setIconSize({18, 13});
    btnAddChild->setIcon(AddChildPicture());
    btnAddChild->setIconSize({18, 13});
    btnDeleteSelected->setIcon(DeletePicture());
    btnDeleteSelected->setIconSize({16, 17});
    btnEdit->setIcon(EditPicture());
    btnEdit->setIconSize({16, 16});
    // Alt+A and Alt+C belong to the Edit menu items that run the same commands; as button
    // mnemonics too they would be ambiguous and run nothing (FormResize clears them again
    // whenever it sets the captions).
    btnAddParent->setShortcut(QKeySequence());
    btnAddChild->setShortcut(QKeySequence());
    btnAddParent->setToolTip(QStringLiteral(" Create a new item at the current level "));
    btnAddChild->setToolTip(QStringLiteral(" Add an item below the current item "));
    btnEdit->setToolTip(QStringLiteral(" Modify text in current item "));
    btnDeleteSelected->setToolTip(
        QStringLiteral(" Remove all items below and including current item "));
    for (QPushButton* b : {btnAddParent, btnAddChild, btnEdit, btnDeleteSelected})
        b->setAccessibleDescription(b->toolTip().trimmed());

    OutlineNotes = new OutlineView(client);
    OutlineNotes->setDocument(&document_);
    OutlineNotes->setObjectName(QStringLiteral("OutlineNotes"));
    OutlineNotes->setGeometry(11, 10, 593, 369);
    QFont of(QStringLiteral("System"));
    of.setPixelSize(11);
    of.setBold(true);
    OutlineNotes->setFont(of);
    OutlineNotes->setToolTip(QStringLiteral(" Right click for menu, Double left click to expand "));
    // Tab order: the buttons, then the outline.
    setTabOrder(btnAddParent, btnAddChild);
    setTabOrder(btnAddChild, btnDeleteSelected);
    setTabOrder(btnDeleteSelected, btnEdit);
    setTabOrder(btnEdit, OutlineNotes);

    auto bindButton = [this](QPushButton* b, void (MainWindow::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { RunCommand(handler); });
    };
    bindButton(btnAddParent, &MainWindow::btnAddParentClick);
    bindButton(btnAddChild, &MainWindow::btnAddChildClick);
    bindButton(btnEdit, &MainWindow::btnEditClick);
    bindButton(btnDeleteSelected, &MainWindow::btnDeleteSelectedClick);

    // The view raises its events inside its own error guard.
    OutlineNotes->OnClick = [this] { OutlineNotesClick(); };
    OutlineNotes->OnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        OutlineNotesKeyDown(key, shift);
    };
    OutlineNotes->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
        OutlineNotesMouseDown(b, s, x, y);
    };
    OutlineNotes->OnMouseMove = [this](Qt::MouseButtons b, Qt::KeyboardModifiers s, int x, int y) {
        OutlineNotesMouseMove(b, s, x, y);
    };
    OutlineNotes->OnDragOver = [this](QObject* src, int x, int y, DragState st, bool& accept) {
        OutlineNotesDragOver(src, x, y, st, accept);
    };
    OutlineNotes->OnDragDrop = [this](QObject* src, int x, int y) {
        OutlineNotesDragDrop(src, x, y);
    };
    setFocusProxy(OutlineNotes);
    OutlineNotes->setFocus();  // the outline has the focus when the window is first activated
}

void MainWindow::Bind(QAction* action, void (MainWindow::*handler)()) {
    connect(action, &QAction::triggered, this, [this, handler] { RunCommand(handler); });
}

void MainWindow::RunCommand(void (MainWindow::*handler)()) {
    RunGuarded([&] { (this->*handler)(); });
    // However the command ended, the keys work the outline again: a clicked button took the
    // focus, and a dialog or message box may have left it nowhere. In a window that is not
    // active this only chooses where the focus goes when it is activated again.
    OutlineNotes->SetFocus();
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
    Files1 = bar->addMenu(QStringLiteral("&File"));
    Createanewfile1 =
        item(Files1, "&New file", K(Qt::CTRL | Qt::Key_N), &MainWindow::Createanewfile1Click);
    Openexistingnotefile1 =
        item(Files1, "&Open", K(Qt::CTRL | Qt::Key_O), &MainWindow::Openexistingnotefile1Click);
    Saveyourwork1 = item(Files1, "&Save", K(Qt::CTRL | Qt::Key_S), &MainWindow::Saveyourwork1Click);
    SaveAs1 = item(Files1, "Save &As...", K(Qt::CTRL | Qt::Key_A), &MainWindow::SaveAs1Click);
    Files1->addSeparator();
    menuPrint = item(Files1, "Print", K(Qt::CTRL | Qt::Key_P), &MainWindow::menuPrintClick);
    Pagesetup1 = item(Files1, "Page set&up", K(Qt::CTRL | Qt::Key_U), &MainWindow::Pagesetup1Click);
    Files1->addSeparator();
    Exit1 = item(Files1, "E&xit", K(Qt::CTRL | Qt::Key_Q), &MainWindow::Exit1Click);

    Edit1 = bar->addMenu(QStringLiteral("Edi&t"));
    mnuCopyToClipboard = item(Edit1, "&Copy to clipboard", K(Qt::CTRL | Qt::Key_C),
                              &MainWindow::mnuCopyToClipboardClick);
    Pastefromclipboard1 = item(Edit1, "&Paste from clipboard", K(Qt::CTRL | Qt::Key_V),
                               &MainWindow::mnuPasteFromClick);
    Edit1->addSeparator();
    Addanewparentitem1 = item(Edit1, "Add a new item &at current level", K(Qt::ALT | Qt::Key_A),
                              &MainWindow::btnAddParentClick);
    Addanewchilditem1 =
        item(Edit1, "Add a new &child item", K(Qt::ALT | Qt::Key_C), &MainWindow::btnAddChildClick);
    Edit1->addSeparator();
    Deleteselecteditem1 = item(Edit1, "&Delete selected item", K(Qt::CTRL | Qt::Key_D),
                               &MainWindow::btnDeleteSelectedClick);
    Editcurrentitem1 =
        item(Edit1, "&Edit current item", K(Qt::CTRL | Qt::Key_E), &MainWindow::btnEditClick);

    Options1 = bar->addMenu(QStringLiteral("&Options"));
    MainMenuConfirmDeletions =
        item(Options1, "&Confirm deletions", K(), &MainWindow::MainMenuConfirmDeletionsClick);
    MainMenuConfirmDeletions->setCheckable(true);
    MainMenuConfirmDeletions->setChecked(true);
    Toggleflyoverhints1 =
        item(Options1, "&Hints", K(Qt::CTRL | Qt::Key_H), &MainWindow::Toggleflyoverhints1Click);
    Toggleflyoverhints1->setCheckable(true);
    Toggleflyoverhints1->setChecked(true);
    Stayontop1 = item(Options1, "Stay on &top always", K(Qt::CTRL | Qt::Key_T),
                      &MainWindow::Stayontop1Click);
    Stayontop1->setCheckable(true);
    Options1->addSeparator();
    CollapseAllLevels = item(Options1, "&Collapse, Expand all levels",
                             K(Qt::ALT | Qt::Key_Backspace), &MainWindow::CollapseAllLevelsClick);
    Options1->addSeparator();
    Sortentirelist1 = item(Options1, "&Sort the entire list", K(Qt::CTRL | Qt::Key_L),
                           &MainWindow::Sortentirelist1Click);
    Options1->addSeparator();
    Fontselection1 = item(Options1, "&Font selection", K(Qt::CTRL | Qt::Key_F),
                          &MainWindow::Fontselection1Click);

    About1 = bar->addMenu(QStringLiteral("A&bout"));
    AboutCorvasta1 = item(About1, "&About Parvelin", K(), &MainWindow::AboutCorvasta1Click);
    Help1 = item(About1, "&Help", K(Qt::Key_F1), &MainWindow::Help1Click);

    PopupMenu1 = new QMenu(this);
    Editcurrentitem2 = item(PopupMenu1, "Edit current item", K(), &MainWindow::btnEditClick);
    Deletecurrentitem1 =
        item(PopupMenu1, "Delete current item", K(), &MainWindow::btnDeleteSelectedClick);
    PopupMenu1->addSeparator();
    Copytoclipboard2 =
        item(PopupMenu1, "Copy to clipboard", K(), &MainWindow::mnuCopyToClipboardClick);
    mnuPasteFrom = item(PopupMenu1, "Paste from clipboard", K(), &MainWindow::mnuPasteFromClick);
    PopupMenu1->addSeparator();
    Collapsealllevels2 =
        item(PopupMenu1, "Collapse, Expand all levels", K(), &MainWindow::CollapseAllLevelsClick);
    PopupMenu1->addSeparator();
    Sorttheentirelist1 =
        item(PopupMenu1, "Sort the entire list", K(), &MainWindow::Sortentirelist1Click);
    OutlineNotes->PopupMenu = PopupMenu1;
    OutlineNotes->AutoPopup = true;

    // Screen readers name a menu by its title without the mnemonic mark.
    bar->setAccessibleName(QStringLiteral("Main menu"));
    for (QMenu* m : {Files1, Edit1, Options1, About1})
        m->setAccessibleName(QString(m->title()).remove(QLatin1Char('&')));
    PopupMenu1->setAccessibleName(QStringLiteral("Outline menu"));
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
    OutlineNotes->SetItemHeight(25);
}

void MainWindow::Exit1Click() {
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
    if (Stayontop1->isChecked()) SetKeepAbove(false);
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
