// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/files/FileDialog.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>

#include <strings.h>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "gui/common/DesktopFont.h"
#include "gui/common/MessageBox.h"

namespace {

// Each row is at least this tall; a taller font uses its height plus 2. For example, a font 24
// pixels high gives rows of 26.
constexpr int kRowHeight = 20;  // at least; a larger font takes its own height
// The on-disk name bytes are stored under this role next to the shown text, and paths are built
// from these bytes, not from the text.
constexpr int kPathRole = Qt::UserRole;

// The buffer starts at 4096 bytes and doubles for as long as getcwd reports ERANGE. Any other
// failure gives "/".
std::string currentDirectory() {
    std::vector<char> buf(4096);
    while (!::getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return "/";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

// A directory that already ends in "/" gets no second slash. For example, "/" and "a" give "/a",
// while "/usr" and "a" give "/usr/a".
std::string joinPath(const std::string& dir, const std::string& name) {
    if (!dir.empty() && dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// Exactly s.size() bytes are copied, with no text conversion. fromBytes below turns these bytes
// back into a std::string.
QByteArray bytes(const std::string& s) {
    return QByteArray(s.data(), qsizetype(s.size()));
}
std::string fromBytes(const QVariant& v) {
    return v.toByteArray().toStdString();
}

// Names in dir (no hidden ones) that are directories (wantDirs) or files, sorted by name
// ignoring case.
std::vector<std::string> readNames(const std::string& dir, bool wantDirs) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    // An unreadable directory gives an empty list, not an error.
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) {
        // Names starting with a dot are skipped, which also drops "." and "..".
        if (e->d_name[0] == '.') continue;
        struct stat st {};
        // stat follows links, so a link to a directory is listed as a directory. An entry that
        // cannot be examined, such as a broken link, is left out.
        if (::stat(joinPath(dir, e->d_name).c_str(), &st) != 0) continue;
        if (wantDirs ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) names.emplace_back(e->d_name);
    }
    ::closedir(d);
    // Equal names ignoring case fall back to byte order, so "A" sorts before "a" and the order
    // stays fixed.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int c = ::strcasecmp(a.c_str(), b.c_str());
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

// Whether name matches one of the masks joined by ";". Masks ignore case, so files named in
// upper case by older systems are listed too; "*.*" means every file.
bool matchesMask(const std::string& name, const std::string& masks) {
    std::size_t start = 0;
    // The loop uses <=, so the piece after the last ";" (or an empty mask string) is visited;
    // empty pieces are skipped. For example, "*.tre;*.TXT" matches "notes.txt" through its second
    // piece.
    while (start <= masks.size()) {
        std::size_t end = masks.find(';', start);
        if (end == std::string::npos) end = masks.size();
        std::string mask = masks.substr(start, end - start);
        // "*.*" becomes "*", so that names without any dot match too.
        if (mask == "*.*") mask = "*";
        if (!mask.empty() && ::fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Whether path lies in the directory tree under root.
bool isUnder(const std::string& path, const std::string& root) {
    // The root contains everything. Any other root needs a matching prefix followed by the end of
    // the path or a "/". For example, "/media/usb" contains "/media/usb/x" but not "/media/usb2".
    if (root == "/") return true;
    return path.compare(0, root.size(), root) == 0 &&
           (path.size() == root.size() || path[root.size()] == '/');
}

}  // namespace

// Sets up the fixed-position controls, the tab order, the screen-reader names and the signal
// connections. It then reads the process's current directory and fills the drive list, the
// directory rows and the file list from it.
FileDialog::FileDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QCoreApplication::translate("FileDialog", "Load Tree File"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // 474 by 414 pixels with its frame, for a 13-pixel font; the desktop's font (inherited)
    // may make it grow.
    setFixedSize(466, 387);

    nameLabel = new QLabel(this);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    nameLabel->setGeometry(34, 26, 400, 29);
    nameLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    fileTypeLabel = new QLabel(QCoreApplication::translate("FileDialog", "&File Name:"), this);
    fileTypeLabel->setObjectName(QStringLiteral("fileTypeLabel"));
    fileTypeLabel->setGeometry(51, 65, 166, 24);

    // This starting mask is replaced by showMaskInBox once the file list has been filled.
    nameEdit = new QLineEdit(QStringLiteral("*.tre"), this);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    nameEdit->setGeometry(49, 88, 185, 28);
    // The label's mnemonic moves the focus to the name field.
    fileTypeLabel->setBuddy(nameEdit);

    fileList = new QListWidget(this);
    fileList->setObjectName(QStringLiteral("fileList"));
    fileList->setGeometry(49, 123, 185, 136);
    fileList->setUniformItemSizes(true);
    fileList->setSelectionMode(QAbstractItemView::SingleSelection);

    fileTypeBox = new QComboBox(this);
    fileTypeBox->setObjectName(QStringLiteral("fileTypeBox"));
    fileTypeBox->setGeometry(49, 266, 185, 24);
    // The list is filled here and again in prepare once the mode is set. fillFileTypes leaves the
    // box alone when the list of types is unchanged.
    fillFileTypes();

    driveLabel =
        new QLabel(QCoreApplication::translate("FileDialog", "Drive and directory:"), this);
    driveLabel->setObjectName(QStringLiteral("driveLabel"));
    driveLabel->setGeometry(240, 64, 177, 21);

    driveList = new QComboBox(this);
    driveList->setObjectName(QStringLiteral("driveList"));
    driveList->setGeometry(241, 88, 176, 22);

    directoryTree = new QTreeWidget(this);
    directoryTree->setObjectName(QStringLiteral("directoryTree"));
    directoryTree->setGeometry(241, 116, 176, 174);
    directoryTree->setHeaderHidden(true);
    directoryTree->setRootIsDecorated(false);
    directoryTree->setItemsExpandable(false);
    directoryTree->setExpandsOnDoubleClick(false);
    directoryTree->setUniformRowHeights(true);
    directoryTree->setIndentation(10);
    // The rows show a path, not a tree to fold: no branch marks.
    directoryTree->setStyleSheet(QStringLiteral("QTreeView::branch { image: none; }"));
    // Enter in the tree is caught in eventFilter, so that it opens a row instead of pressing the
    // default button.
    directoryTree->installEventFilter(this);
    driveLabel->setBuddy(directoryTree);
    // Names for screen readers (lists and trees do not take them from a label).
    fileList->setAccessibleName(QCoreApplication::translate("FileDialog", "Files"));
    directoryTree->setAccessibleName(QCoreApplication::translate("FileDialog", "Directories"));
    fileTypeBox->setAccessibleName(QCoreApplication::translate("FileDialog", "List files of type"));
    fileTypeBox->view()->setAccessibleName(
        QCoreApplication::translate("FileDialog", "List files of type"));
    driveList->setAccessibleName(QCoreApplication::translate("FileDialog", "Drive"));
    driveList->view()->setAccessibleName(QCoreApplication::translate("FileDialog", "Drive"));

    okButton = new QPushButton(this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(96, 316, 129, 37);
    // As the default button, OK also takes Enter in the name field, and okClicked decides whether
    // the dialog closes.
    okButton->setDefault(true);

    cancelButton = new QPushButton(QCoreApplication::translate("FileDialog", "&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(240, 316, 129, 37);

    setTabOrder(nameEdit, fileList);
    setTabOrder(fileList, fileTypeBox);
    setTabOrder(fileTypeBox, driveList);
    setTabOrder(driveList, directoryTree);
    setTabOrder(directoryTree, okButton);
    setTabOrder(okButton, cancelButton);

    connect(okButton, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(fileList, &QListWidget::itemDoubleClicked, this, [this] { fileListDoubleClicked(); });
    connect(fileList, &QListWidget::itemSelectionChanged, this, [this] { fileSelectionChanged(); });
    connect(fileTypeBox, &QComboBox::currentIndexChanged, this, [this](int i) { maskChosen(i); });
    connect(driveList, &QComboBox::currentIndexChanged, this, [this](int i) { driveChosen(i); });
    connect(directoryTree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { dirRowOpened(item); });

    growWithFont(*this, desktopFontGrowth(13));

    // The directory has to be known before the drive, the directory rows and the file list are
    // filled, because all three read directory_.
    directory_ = currentDirectory();
    fillDriveList();
    fillDirList();
    refreshFileList();
}

// The result may be an empty string when nothing usable was typed; a typed mask never closes the
// dialog.
std::optional<std::string> FileDialog::askOpen() {
    mode_ = Mode::Load;
    if (execModal(*this) != ModalResult::Ok) return std::nullopt;
    return selectedFilePath();
}

std::optional<SaveChoice> FileDialog::askSave(const std::string& name) {
    mode_ = Mode::Save;
    // The name is kept in presetName_ so that prepare can restore it after it has put the mask in
    // the field.
    if (!name.empty()) setFileNameText(name);
    if (execModal(*this) != ModalResult::Ok) return std::nullopt;
    return SaveChoice{fileNameText(), directory()};
}

std::optional<ExchangeChoice> FileDialog::askImport() {
    mode_ = Mode::Import;
    if (execModal(*this) != ModalResult::Ok) return std::nullopt;
    // An "All files" type gives no format, and the caller then relies on the file's extension.
    return ExchangeChoice{{selectedFilePath(), directory()}, typeFormat()};
}

std::optional<ExchangeChoice> FileDialog::askExport(const std::string& name) {
    mode_ = Mode::Export;
    if (!name.empty()) setFileNameText(name);
    if (execModal(*this) != ModalResult::Ok) return std::nullopt;
    return ExchangeChoice{{fileNameText(), directory()}, typeFormat()};
}

// The types string holds "shown text|mask" pairs. Each pair becomes one box entry, with the mask
// as its data, and an unpaired last piece is ignored. Because an unchanged string returns early,
// the type last chosen stays selected when the dialog opens again in a mode with the same types.
// Signals are blocked while the box is refilled, so maskChosen does not run, and any typed mask is
// dropped because it was made for the old list.
void FileDialog::fillFileTypes() {
    // "shown text|mask" pairs.
    QString types;
    switch (mode_) {
        case Mode::Load:
        case Mode::Save:
            types = QCoreApplication::translate("FileDialog",
                                                "Tree files (*.tre)|*.tre|All files (*.*)|*.*");
            break;
        case Mode::Import:
        case Mode::Export:
            types =
                QCoreApplication::translate("FileDialog",
                                            "OPML files (*.opml)|*.opml|Markdown files (*.md)|*.md|"
                                            "Indented text files (*.txt)|*.txt");
            // Any file can be read as the type chosen; only a known type can be written.
            if (mode_ == Mode::Import)
                types += QCoreApplication::translate("FileDialog", "|All files (*.*)|*.*");
            break;
    }
    if (types == fileTypes_) return;
    fileTypes_ = types;
    const QSignalBlocker block(fileTypeBox);
    fileTypeBox->clear();
    const QStringList filter = types.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < filter.size(); i += 2) fileTypeBox->addItem(filter[i], filter[i + 1]);
    typedMask_.clear();
}

// A mask of the form "*.ext" gives ".ext". "*.*" and any other mask give an empty extension.
std::string FileDialog::extensionOfType() const {
    // "*.opml" gives ".opml".
    const std::string mask = fileTypeBox->currentData().toString().toStdString();
    return mask.starts_with("*.") && mask != "*.*" ? mask.substr(1) : std::string();
}

std::optional<OutlineFormat> FileDialog::typeFormat() const {
    const std::string mask = fileTypeBox->currentData().toString().toStdString();
    // "All files" stands for no particular format. Any other mask, such as "*.md", is read as a
    // file name.
    if (mask == "*.*") return std::nullopt;
    return formatOfFileName(mask);
}

void FileDialog::okClicked() {
    // The selected file's name (which may hold a "*" itself) closes the dialog.
    const QList<QListWidgetItem*> sel = fileList->selectedItems();
    // Only a selection whose name is still in the field counts. A name typed over the selection
    // goes through the checks below.
    if (!sel.isEmpty() && sel.front()->text() == nameEdit->text()) {
        accept();
        return;
    }
    // A typed mask is applied to the list and a typed directory is entered; the dialog stays.
    const std::string typed = fileNameText();
    // A name holding "*" or "?" is taken as a filter: the list is filtered with it and the mask is
    // shown again, and the dialog stays open.
    if (typed.find_first_of("*?") != std::string::npos) {
        typedMask_ = typed;
        refreshFileList();
        showMaskInBox();
        return;
    }
    struct stat st {};
    // A relative name is looked up under directory_ through typedPath.
    if (!typed.empty() && ::stat(typedPath().c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        changeDirectory(typedPath());
        return;
    }
    // Anything else closes the dialog, including a name that does not exist yet, which is needed
    // for Save and Export.
    accept();
}
void FileDialog::fileListDoubleClicked() {
    accept();
}

std::string FileDialog::currentMask() const {
    // A typed mask takes the place of the chosen type's mask until the type box or the type list
    // changes.
    if (!typedMask_.empty()) return typedMask_;
    return fileTypeBox->currentData().toString().toStdString();
}

void FileDialog::setFileNameText(const std::string& name) {
    nameEdit->setText(toDisplay(name));
    presetName_ = name;
}

std::string FileDialog::typedPath() const {
    const std::string typed = fromDisplay(nameEdit->text());
    // An absolute or empty name is returned as it is, and a relative name is joined to directory_.
    if (typed.empty() || typed.front() == '/') return typed;
    return joinPath(directory_, typed);
}

std::string FileDialog::fileNameText() const {
    std::string typed = fromDisplay(nameEdit->text());
    // Only names typed in Save and Export get an extension. Empty names, names ending in "/" and
    // masks are returned unchanged.
    if ((mode_ != Mode::Save && mode_ != Mode::Export) || typed.empty() || typed.back() == '/' ||
        typed.find_first_of("*?") != std::string::npos)
        return typed;
    // Without an extension the file would not show under the "Tree files" filter later; a
    // leading dot is no extension.
    const std::size_t slash = typed.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = typed.rfind('.');
    struct stat st {};
    // The extension is added only when no dot follows the last "/", or the only dot starts the
    // name, and the name is not an existing directory. For example, "notes" becomes "notes.tre" in
    // Save, ".plan" becomes ".plan.tre", and "a.b" stays as it is.
    if ((dot == std::string::npos || dot <= start) &&
        !(::stat(typedPath().c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
        typed += mode_ == Mode::Save ? std::string(".tre") : extensionOfType();
    return typed;
}

std::string FileDialog::selectedFilePath() const {
    const QList<QListWidgetItem*> sel = fileList->selectedItems();
    // The path is built from the stored name bytes, not from the shown text.
    if (!sel.isEmpty() && sel.front()->text() == nameEdit->text())
        return joinPath(directory_, fromBytes(sel.front()->data(kPathRole)));
    // A name typed over the selection or the mask counts; a mask names no file.
    const std::string typed = fromDisplay(nameEdit->text());
    // An empty name or a mask gives an empty path.
    if (typed.empty() || typed.find_first_of("*?") != std::string::npos) return {};
    return typedPath();
}

void FileDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The dialog is centred on the screen's available area by its frame size, which includes the
    // title bar.
    if (QScreen* s = screen()) {
        const QRect avail = s->availableGeometry();
        const QRect frame = frameGeometry();
        move(avail.center() - QPoint(frame.width() / 2, frame.height() / 2));
    }
    // Runs on every show, so each ask call gets the titles, types and name field of its own mode.
    prepare();
}

void FileDialog::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // Each time the dialog becomes active, the mouse pointer is moved to the middle of the file
    // list.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) pointAtFileList();
}

void FileDialog::prepare() {
    // The types are set before the list is refreshed, so the list is filtered with the current
    // mode's mask. The mask then fills the field until a preset name replaces it.
    fillFileTypes();
    refreshFileList();
    showMaskInBox();
    switch (mode_) {
        case Mode::Save:
            setWindowTitle(QCoreApplication::translate("FileDialog", "Save Tree File"));
            nameLabel->setText(
                QCoreApplication::translate("FileDialog", "Save your note file as:"));
            okButton->setText(QCoreApplication::translate("FileDialog", "&Save file"));
            break;
        case Mode::Load:
            setWindowTitle(QCoreApplication::translate("FileDialog", "Load Tree File"));
            nameLabel->setText(QCoreApplication::translate(
                "FileDialog", "Select the note file you wish to load:"));
            okButton->setText(QCoreApplication::translate("FileDialog", "&Load file"));
            break;
        case Mode::Import:
            setWindowTitle(QCoreApplication::translate("FileDialog", "Import Outline"));
            nameLabel->setText(
                QCoreApplication::translate("FileDialog", "Select the file you wish to import:"));
            okButton->setText(QCoreApplication::translate("FileDialog", "&Import"));
            break;
        case Mode::Export:
            setWindowTitle(QCoreApplication::translate("FileDialog", "Export Outline"));
            nameLabel->setText(QCoreApplication::translate("FileDialog", "Export the outline as:"));
            okButton->setText(QCoreApplication::translate("FileDialog", "&Export"));
            break;
    }
    // In Save and Export the field shows the preset name, or else the mask, and gets the focus
    // with its text selected so that typing replaces it.
    if (mode_ == Mode::Save || mode_ == Mode::Export) {
        if (!presetName_.empty()) nameEdit->setText(toDisplay(presetName_));
        nameEdit->setFocus();
        nameEdit->selectAll();
    }
    // The name is cleared so that it is not offered again the next time the dialog is shown.
    presetName_.clear();
}

void FileDialog::pointAtFileList() {
    QCursor::setPos(fileList->mapToGlobal(QPoint(fileList->width() / 2, fileList->height() / 2)));
}

void FileDialog::showMaskInBox() {
    // The mask is converted from UTF-8 text, while file names go through toDisplay.
    nameEdit->setText(QString::fromStdString(currentMask()));
    nameEdit->selectAll();
}

void FileDialog::fileSelectionChanged() {
    const QList<QListWidgetItem*> sel = fileList->selectedItems();
    // Clearing the selection puts the mask back in the field. Selecting a file copies its shown
    // name into the field, where okClicked matches it.
    if (sel.isEmpty()) {
        showMaskInBox();
        return;
    }
    nameEdit->setText(sel.front()->text());
    nameEdit->selectAll();
}

void FileDialog::refreshFileList() {
    // Checked before clearing, because a selected file's name in the field would no longer name a
    // listed file.
    const bool hadSelection = !fileList->selectedItems().isEmpty();
    {
        // With signals blocked, clearing the list does not run fileSelectionChanged. The field is
        // updated once at the end instead.
        const QSignalBlocker block(fileList);
        fileList->clear();
        const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
        const std::string masks = currentMask();
        for (const std::string& name : readNames(directory_, false)) {
            if (!matchesMask(name, masks)) continue;
            auto* item = new QListWidgetItem(icon, toDisplay(name), fileList);
            item->setData(kPathRole, bytes(name));
            item->setSizeHint(QSize(0, std::max(kRowHeight, fontMetrics().height() + 2)));
        }
        // The list is left with no current row and no selection, so no file is chosen until the
        // user picks one.
        fileList->setCurrentRow(-1);
        fileList->clearSelection();
    }
    if (hadSelection) showMaskInBox();
}

void FileDialog::maskChosen(int) {
    typedMask_.clear();
    // A name the user typed stays; a mask or a selected file's name gives way to the new mask.
    const bool typed =
        fileList->selectedItems().isEmpty() && !nameEdit->text().contains(QLatin1Char('*'));
    refreshFileList();
    if (!typed) showMaskInBox();
}

void FileDialog::fillDirList() {
    const QSignalBlocker block(directoryTree);
    directoryTree->clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    auto makeItem = [&](QTreeWidgetItem* parent, const QIcon& icon, const std::string& label,
                        const std::string& path) {
        QTreeWidgetItem* item =
            parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(directoryTree);
        item->setIcon(0, icon);
        item->setText(0, toDisplay(label));
        item->setData(0, kPathRole, bytes(path));
        item->setSizeHint(0, QSize(0, std::max(kRowHeight, fontMetrics().height() + 2)));
        item->setToolTip(0, toDisplay(path));
        return item;
    };
    // The path from the root down to the directory, then the directory's subdirectories.
    QTreeWidgetItem* current = makeItem(nullptr, open, "/", "/");
    std::string path;
    std::size_t pos = 1;
    while (pos < directory_.size()) {
        std::size_t next = directory_.find('/', pos);
        if (next == std::string::npos) next = directory_.size();
        const std::string part = directory_.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty()) continue;
        path += "/" + part;
        current = makeItem(current, open, part, path);
    }
    for (const std::string& name : readNames(directory_, true))
        makeItem(current, closed, name, joinPath(directory_, name));
    // Every row is expanded, because the rows cannot be folded.
    directoryTree->expandAll();
    directoryTree->setCurrentItem(current);
    directoryTree->scrollToItem(current);
}

void FileDialog::fillDriveList() {
    std::vector<std::string> roots;
    // Only valid volumes whose root exists as a directory are kept, and each root appears once.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid()) continue;
        const std::string root = QFile::encodeName(volume.rootPath()).toStdString();
        struct stat st {};
        if (::stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    // "/" is always offered and always sorted first; the other roots follow in byte order.
    if (std::find(roots.begin(), roots.end(), "/") == roots.end()) roots.push_back("/");
    std::sort(roots.begin(), roots.end(), [](const std::string& a, const std::string& b) {
        if (a == "/" || b == "/") return a == "/" && b != "/";
        return a < b;
    });
    // While the box is being refilled, driveChosen ignores the index changes that result.
    fillingDrives_ = true;
    driveList->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const std::string& root : roots) driveList->addItem(icon, toDisplay(root), bytes(root));
    fillingDrives_ = false;
    selectDriveFor(directory_);
}

// Picks the longest root that contains dir. For example, both "/" and "/media/usb" contain
// "/media/usb/docs", and "/media/usb" is chosen. No match leaves no drive selected. The directory
// is recorded as the last one used on that drive.
void FileDialog::selectDriveFor(const std::string& dir) {
    int best = -1;
    std::size_t bestLen = 0;
    for (int i = 0; i < driveList->count(); ++i) {
        const std::string root = fromBytes(driveList->itemData(i));
        if (isUnder(dir, root) && (best < 0 || root.size() > bestLen)) {
            best = i;
            bestLen = root.size();
        }
    }
    fillingDrives_ = true;
    driveList->setCurrentIndex(best);
    fillingDrives_ = false;
    if (best >= 0) lastDirOnDrive_[fromBytes(driveList->itemData(best))] = dir;
}

void FileDialog::driveChosen(int index) {
    if (fillingDrives_ || index < 0) return;
    const std::string root = fromBytes(driveList->itemData(index));
    // Choosing the drive already in use does nothing. "/" contains every path, so it is exempt
    // from this check and always moves.
    if (isUnder(directory_, root) && root != "/") return;
    const auto last = lastDirOnDrive_.find(root);
    const std::string target = last != lastDirOnDrive_.end() ? last->second : root;
    // Tries the last directory used on that drive, then the drive's root. If both fail, the box
    // goes back to the drive of the current directory. Each failure shows its own message.
    if (!changeDirectory(target) && target != root && !changeDirectory(root))
        selectDriveFor(directory_);
}

void FileDialog::dirRowOpened(QTreeWidgetItem* item) {
    if (item) changeDirectory(fromBytes(item->data(0, kPathRole)));
}

bool FileDialog::changeDirectory(const std::string& dir) {
    // A relative name is resolved against directory_. chdir changes the working directory of the
    // whole process.
    const std::string target = dir.empty() || dir.front() == '/' ? dir : joinPath(directory_, dir);
    if (::chdir(target.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        messageBox({PARVELIN_TR_NOOP("FileDialog", "Cannot open the directory %1\r\n%2."),
                    {target, reason}},
                   MessageKind::Error, MessageButton::Ok);
        // The rows are rebuilt because the directory may have been removed since they were listed.
        fillDirList();  // it may have gone; show what is there now
        return false;
    }
    const QString oldMask = QString::fromStdString(currentMask());
    // Worked out before the list changes. If the field still holds the old mask or a selected
    // file's name, it gets the new mask; a name the user typed stays.
    const bool untouched = !fileList->selectedItems().isEmpty() || nameEdit->text() == oldMask;
    // The directory is read back from the process, so it is stored in the form getcwd gives rather
    // than as it was typed.
    directory_ = currentDirectory();
    fillDirList();
    selectDriveFor(directory_);
    refreshFileList();
    if (untouched) showMaskInBox();
    return true;
}

bool FileDialog::eventFilter(QObject* watched, QEvent* e) {
    // Enter in the directory list opens the directory rather than closing the dialog.
    if (watched == directoryTree && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Return and Enter open the current row and are consumed; every other key goes on as
        // usual.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            dirRowOpened(directoryTree->currentItem());
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
