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
    void exitProgram();

    Outline& Doc() { return outlineView->Doc(); }

    // Controls.
    QFrame* backdrop = nullptr;
    QPushButton* addItemButton = nullptr;
    QPushButton* addChildButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* editButton = nullptr;
    OutlineView* outlineView = nullptr;

    // Main menu.
    QMenu* fileMenu = nullptr;
    QAction* newFileAction = nullptr;
    QAction* openAction = nullptr;
    QAction* saveAction = nullptr;
    QAction* saveAsAction = nullptr;
    QAction* printAction = nullptr;
    QAction* pageSetupAction = nullptr;
    QAction* exitAction = nullptr;
    QMenu* editMenu = nullptr;
    QAction* copyAction = nullptr;
    QAction* pasteAction = nullptr;
    QAction* addItemAction = nullptr;
    QAction* addChildAction = nullptr;
    QAction* deleteAction = nullptr;
    QAction* editAction = nullptr;
    QMenu* optionsMenu = nullptr;
    QAction* confirmDeletionsAction = nullptr;
    QAction* hintsAction = nullptr;
    QAction* stayOnTopAction = nullptr;
    QAction* expandAllAction = nullptr;
    QAction* sortAction = nullptr;
    QAction* fontAction = nullptr;
    QMenu* aboutMenu = nullptr;
    QAction* aboutAction = nullptr;
    QAction* helpAction = nullptr;

    // Right-click menu of the outline.
    QMenu* popupMenu = nullptr;
    QAction* popupEditAction = nullptr;
    QAction* popupDeleteAction = nullptr;
    QAction* popupCopyAction = nullptr;
    QAction* popupPasteAction = nullptr;
    QAction* popupExpandAllAction = nullptr;
    QAction* popupSortAction = nullptr;

    // --- window layout and view options (app/MainLayout.cpp) ---
    void FormResize();
    void FormPaint();
    void FormActivate();
    void toggleStayOnTop();
    void toggleHints();
    void selectFont();
    // Keeps the window above other programs' windows, or not; windows the program opens
    // while it is on stay above as well.
    void SetKeepAbove(bool on);

    // --- help and About (app/AboutCommands.cpp) ---
    void showAbout();
    void showHelp();

    // --- settings file (app/SettingsIO.cpp) ---
    void ReadSettingsBeforeLoad();  // FormCreate steps 1, 5 and 6: last file, options
    void ReadSettingsAfterLoad();   // FormCreate steps 10 to 14: window, font, print settings
    void WriteSettings();           // FormClose step 2

    // --- item commands (outline/ItemCommands.cpp) ---
    void addItem();
    void addChildItem();
    void editItem();
    void deleteItem();
    void toggleConfirmDeletions();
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
    void expandOrCollapseAll();

    // --- drag and drop (outline/DragCommands.cpp) ---
    void OutlineNotesMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void OutlineNotesMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void OutlineNotesDragOver(QObject* source, int x, int y, DragState state, bool& accept);
    void OutlineNotesDragDrop(QObject* source, int x, int y);

    // --- clipboard (outline/ClipboardCommands.cpp) ---
    void copyItemText();
    void pasteItemText();

    // --- sorting (outline/SortCommand.cpp) ---
    void sortEntireList();

    // --- file commands (files/FileCommands.cpp) ---
    void newFile();
    void openFile();
    void saveFile();
    void saveFileAs();
    // Asks whether to save unsaved changes; false when the command that asked must stop
    // (Cancel, or Yes and nothing was saved).
    bool ModifiedPrompt();
    bool SaveWork();    // Save; false when it was stopped or refused
    bool SaveAsStep();  // asks for a name, then saves under it; false when nothing was saved
    void OpenTreeFile(const std::string& fileName);  // loads a chosen file as the document
    // The document's file as last loaded or saved, to notice a change by another program.
    FileIdentity CurrentFileIdentity;

    // --- printing (print/PrintCommands.cpp) ---
    void printOutline();
    void pageSetup();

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
