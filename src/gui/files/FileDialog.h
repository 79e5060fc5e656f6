// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open and save file dialog: a file name box, a file list with a file type box, and a
// drive box with a directory list. Entering a directory makes it the process's current
// directory, which stays so after the dialog closes.
#include <QDialog>
#include <map>
#include <optional>
#include <string>

#include "gui/common/Prompter.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class FileDialog : public QDialog {
    Q_OBJECT
public:
    explicit FileDialog(QWidget* parent = nullptr);

    // Tree files are loaded and saved; outlines in other formats are imported and exported,
    // with a file type per format.
    enum class Mode { Save, Load, Import, Export };
    // Shows the dialog modally to choose a file to open.
    std::optional<std::string> askOpen();
    // Shows the dialog modally to choose a name to save under; name is put into the file name
    // box (when not empty).
    std::optional<SaveChoice> askSave(const std::string& name);
    // Shows the dialog modally to choose a file to import.
    std::optional<ExchangeChoice> askImport();
    // Shows the dialog modally to choose a name to export to (name as in askSave).
    std::optional<ExchangeChoice> askExport(const std::string& name);
    Mode mode() const { return mode_; }
    void setMode(Mode mode) { mode_ = mode; }

    QLabel* nameLabel = nullptr;
    QLabel* fileTypeLabel = nullptr;
    QLineEdit* nameEdit = nullptr;
    QListWidget* fileList = nullptr;
    QComboBox* fileTypeBox = nullptr;
    QLabel* driveLabel = nullptr;
    QComboBox* driveList = nullptr;
    QTreeWidget* directoryTree = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void fileListDoubleClicked();
    void okClicked();

    // Puts a name into the file name box; the next showing keeps it there.
    void setFileNameText(const std::string& name);
    // The name to save under: the text of the file name box, with ".tre" (exporting: the
    // file type's extension) added when its name part has no extension and it names no
    // directory.
    std::string fileNameText() const;
    // The file to open: the file selected in the file list, or the name typed into the file
    // name box (from the list's directory unless it is a full path); empty when neither.
    std::string selectedFilePath() const;
    // The file list's directory and mask ("*.tre", "*.*" or one typed into the name box).
    const std::string& directory() const { return directory_; }
    std::string currentMask() const;
    // The format the file type box names; none for all files.
    std::optional<OutlineFormat> typeFormat() const;

    // Makes dir the current directory and shows it; a directory that cannot be entered is
    // reported and the dialog stays where it was. Returns whether it was entered.
    bool changeDirectory(const std::string& dir);
    // Reads the file list's directory again with its mask; afterwards no file is selected.
    void refreshFileList();

    // Captions for the mode, the file list read again (each time the dialog shows).
    void prepare();
    // Puts the pointer on the file list (when the dialog becomes active).
    void pointAtFileList();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Fills the file type box with the mode's file types (when they are not there already).
    void fillFileTypes();
    // The extension of the file type box's type (".opml"); empty for all files.
    std::string extensionOfType() const;
    void fillDriveList();
    void fillDirList();
    void selectDriveFor(const std::string& dir);
    void driveChosen(int index);
    void dirRowOpened(QTreeWidgetItem* item);
    void maskChosen(int index);
    void fileSelectionChanged();
    void showMaskInBox();
    // The file name box's text as a path: from the list's directory unless it is a full path.
    std::string typedPath() const;

    Mode mode_ = Mode::Load;
    std::string directory_;
    std::string presetName_;
    std::string typedMask_;  // a mask typed into the name box; empty: the file type box's
    std::map<std::string, std::string> lastDirOnDrive_;  // mount point -> directory last shown
    bool fillingDrives_ = false;
    QString fileTypes_;  // what the file type box holds ("shown text|mask|...")
};
