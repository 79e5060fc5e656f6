#pragma once
// The main window: the outline, the four command buttons, the menus and every command's
// handler. The handlers of each feature live in that feature's folder (item commands in
// outline/ItemCommands.cpp, file commands in files/FileCommands.cpp, and so on).
#include <QMainWindow>
#include <QMargins>
#include <cstdint>
#include <functional>
#include <string>

#include "core/files/Backup.h"
#include "gui/outline/OutlineView.h"

class QAction;
class QMenu;
class QPushButton;
class QFrame;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start and close. A file named on the command line is opened instead of the last file.
    void FormCreate(const std::string& fileToOpen = {});
    // The closing steps; false when a failed save keeps the window open.
    bool FormClose();
    void Exit1Click();

    Outline& Doc() { return OutlineNotes->Doc(); }

    // Controls.
    QFrame* WhiteBackDrop = nullptr;
    QPushButton* btnAddParent = nullptr;
    QPushButton* btnAddChild = nullptr;
    QPushButton* btnDeleteSelected = nullptr;
    QPushButton* btnEdit = nullptr;
    OutlineView* OutlineNotes = nullptr;

    // Main menu.
    QMenu* Files1 = nullptr;
    QAction* Createanewfile1 = nullptr;
    QAction* Openexistingnotefile1 = nullptr;
    QAction* Saveyourwork1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* menuPrint = nullptr;
    QAction* Pagesetup1 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* Edit1 = nullptr;
    QAction* mnuCopyToClipboard = nullptr;
    QAction* Pastefromclipboard1 = nullptr;
    QAction* Addanewparentitem1 = nullptr;
    QAction* Addanewchilditem1 = nullptr;
    QAction* Deleteselecteditem1 = nullptr;
    QAction* Editcurrentitem1 = nullptr;
    QMenu* Options1 = nullptr;
    QAction* MainMenuConfirmDeletions = nullptr;
    QAction* Toggleflyoverhints1 = nullptr;
    QAction* Stayontop1 = nullptr;
    QAction* CollapseAllLevels = nullptr;
    QAction* Sortentirelist1 = nullptr;
    QAction* Fontselection1 = nullptr;
    QMenu* About1 = nullptr;
    QAction* AboutCorvasta1 = nullptr;
    QAction* Help1 = nullptr;

    // Right-click menu of the outline.
    QMenu* PopupMenu1 = nullptr;
    QAction* Editcurrentitem2 = nullptr;
    QAction* Deletecurrentitem1 = nullptr;
    QAction* Copytoclipboard2 = nullptr;
    QAction* mnuPasteFrom = nullptr;
    QAction* Collapsealllevels2 = nullptr;
    QAction* Sorttheentirelist1 = nullptr;

    // --- window layout and view options (app/MainLayout.cpp) ---
    void FormResize();
    void FormPaint();
    void FormActivate();
    void Stayontop1Click();
    void Toggleflyoverhints1Click();
    void Fontselection1Click();
    // Keeps the window above other programs' windows, or not; windows the program opens
    // while it is on stay above as well.
    void SetKeepAbove(bool on);

    // --- help and About (app/AboutCommands.cpp) ---
    void AboutCorvasta1Click();
    void Help1Click();

    // --- settings file (app/SettingsIO.cpp) ---
    void ReadSettingsBeforeLoad();  // FormCreate steps 1, 5 and 6: last file, options
    void ReadSettingsAfterLoad();   // FormCreate steps 10 to 14: window, font, print settings
    void WriteSettings();           // FormClose step 2

    // --- item commands (outline/ItemCommands.cpp) ---
    void btnAddParentClick();
    void btnAddChildClick();
    void btnEditClick();
    void btnDeleteSelectedClick();
    void MainMenuConfirmDeletionsClick();
    void OutlineNotesClick();
    void OutlineNotesKeyDown(int& key, Qt::KeyboardModifiers shift);
    void AddItemAtCurrentLevel();
    void AddChildItem();
    void SelectAddedItem(std::int32_t added);
    void OfferChildItem();
    void ConfirmAndDeleteItem();
    void DeleteSelectedItem();
    void AfterItemCommand();

    // --- collapse and expand all (outline/ItemCommands.cpp) ---
    void CollapseAllLevelsClick();

    // --- drag and drop (outline/DragCommands.cpp) ---
    void OutlineNotesMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void OutlineNotesMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void OutlineNotesDragOver(QObject* source, int x, int y, DragState state, bool& accept);
    void OutlineNotesDragDrop(QObject* source, int x, int y);

    // --- clipboard (outline/ClipboardCommands.cpp) ---
    void mnuCopyToClipboardClick();
    void mnuPasteFromClick();

    // --- sorting (outline/SortCommand.cpp) ---
    void Sortentirelist1Click();

    // --- file commands (files/FileCommands.cpp) ---
    void Createanewfile1Click();
    void Openexistingnotefile1Click();
    void Saveyourwork1Click();
    void SaveAs1Click();
    // Asks whether to save unsaved changes; false when the command that asked must stop
    // (Cancel, or Yes and nothing was saved).
    bool ModifiedPrompt();
    bool SaveWork();    // Save; false when it was stopped or refused
    bool SaveAsStep();  // asks for a name, then saves under it; false when nothing was saved
    void OpenTreeFile(const std::string& fileName);  // loads a chosen file as the document
    // The document's file as last loaded or saved, to notice a change by another program.
    FileIdentity CurrentFileIdentity;

    // --- printing (print/PrintCommands.cpp) ---
    void menuPrintClick();
    void Pagesetup1Click();

    // Window title as shown.
    void SetTitle(const std::string& title);

    // The window's outer size: frame, title bar and menu bar included. The settings file and
    // the layout rule speak of this size.
    QSize OuterSize() const;
    void SetOuterSize(int width, int height);
    // The frame the window manager puts around the window; empty until it is known (on X11,
    // once the window is mapped). Tests replace it to stand for a real frame.
    QMargins FrameMargins() const;
    static std::function<QMargins(const QWidget&)> FrameMarginsHook;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    Document document_;
    // Once the frame is first known, fits the inside to it so the outer size stays as set.
    void SettleFrame();
    QMargins marginsApplied_;  // the frame assumed when the size was last set
    bool frameSettled_ = false;

    void ReopenLastFile();  // FormCreate steps 7 to 9
    void CreateMenus();
    void CreateControls();
    // Connects a menu item to a handler, run through RunCommand.
    void Bind(QAction* action, void (MainWindow::*handler)());
    // Runs a command from a menu item or button: an error it raises is reported, and the
    // keyboard focus goes back to the outline afterwards.
    void RunCommand(void (MainWindow::*handler)());
};

extern MainWindow* frmMainOutline;
