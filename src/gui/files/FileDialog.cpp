#include "gui/files/FileDialog.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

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

#include "app/MainWindow.h"
#include "gui/common/MessageDlg.h"
#include "core/settings/ProgramState.h"

FileDialog* frmLoadFile = nullptr;

FileDialog& LoadFileDialog() {
    if (!frmLoadFile) frmLoadFile = new FileDialog(frmMainOutline);
    return *frmLoadFile;
}

namespace {

constexpr int kRowHeight = 20;
constexpr int kPathRole = Qt::UserRole;

std::string CurrentDirectory() {
    std::vector<char> buf(4096);
    while (!::getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return "/";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (!dir.empty() && dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

QByteArray Bytes(const std::string& s) {
    return QByteArray(s.data(), qsizetype(s.size()));
}
std::string FromBytes(const QVariant& v) {
    return v.toByteArray().toStdString();
}

// Names in dir (no hidden ones) that are directories (wantDirs) or files, sorted by name
// ignoring case.
std::vector<std::string> ReadNames(const std::string& dir, bool wantDirs) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.') continue;
        struct stat st {};
        if (::stat(JoinPath(dir, e->d_name).c_str(), &st) != 0) continue;
        if (wantDirs ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) names.emplace_back(e->d_name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int c = ::strcasecmp(a.c_str(), b.c_str());
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

// Whether name matches one of the masks joined by ";". Masks ignore case, so files named in
// upper case by older systems are listed too; "*.*" means every file.
bool MatchesMask(const std::string& name, const std::string& masks) {
    std::size_t start = 0;
    while (start <= masks.size()) {
        std::size_t end = masks.find(';', start);
        if (end == std::string::npos) end = masks.size();
        std::string mask = masks.substr(start, end - start);
        if (mask == "*.*") mask = "*";
        if (!mask.empty() && ::fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Whether path lies in the directory tree under root.
bool IsUnder(const std::string& path, const std::string& root) {
    if (root == "/") return true;
    return path.compare(0, root.size(), root) == 0 &&
           (path.size() == root.size() || path[root.size()] == '/');
}

}  // namespace

FileDialog::FileDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Load Tree File"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    QFont f(QStringLiteral("System"));
    f.setPixelSize(13);
    setFont(f);
    // 474 by 414 pixels with its frame.
    setFixedSize(466, 387);

    lblLoadPrompt = new QLabel(this);
    lblLoadPrompt->setObjectName(QStringLiteral("lblLoadPrompt"));
    lblLoadPrompt->setGeometry(34, 26, 400, 29);
    lblLoadPrompt->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    Label2 = new QLabel(QStringLiteral("&File Name:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(51, 65, 166, 24);

    edtLoadFile = new QLineEdit(QStringLiteral("*.tre"), this);
    edtLoadFile->setObjectName(QStringLiteral("edtLoadFile"));
    edtLoadFile->setGeometry(49, 88, 185, 28);
    Label2->setBuddy(edtLoadFile);

    LoadFileFileList = new QListWidget(this);
    LoadFileFileList->setObjectName(QStringLiteral("LoadFileFileList"));
    LoadFileFileList->setGeometry(49, 123, 185, 136);
    LoadFileFileList->setUniformItemSizes(true);
    LoadFileFileList->setSelectionMode(QAbstractItemView::SingleSelection);

    FilterComboBox1 = new QComboBox(this);
    FilterComboBox1->setObjectName(QStringLiteral("FilterComboBox1"));
    FilterComboBox1->setGeometry(49, 266, 185, 24);
    // "shown text|mask" pairs.
    const QStringList filter =
        QStringLiteral("Tree files (*.tre)|*.tre|All files (*.*)|*.*").split(QLatin1Char('|'));
    for (int i = 0; i + 1 < filter.size(); i += 2)
        FilterComboBox1->addItem(filter[i], filter[i + 1]);

    Label3 = new QLabel(QStringLiteral("Drive and directory:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(240, 64, 177, 21);

    LoadFileDriveList = new QComboBox(this);
    LoadFileDriveList->setObjectName(QStringLiteral("LoadFileDriveList"));
    LoadFileDriveList->setGeometry(241, 88, 176, 22);

    LoadFileDirList = new QTreeWidget(this);
    LoadFileDirList->setObjectName(QStringLiteral("LoadFileDirList"));
    LoadFileDirList->setGeometry(241, 116, 176, 174);
    LoadFileDirList->setHeaderHidden(true);
    LoadFileDirList->setRootIsDecorated(false);
    LoadFileDirList->setItemsExpandable(false);
    LoadFileDirList->setExpandsOnDoubleClick(false);
    LoadFileDirList->setUniformRowHeights(true);
    LoadFileDirList->setIndentation(10);
    // The rows show a path, not a tree to fold: no branch marks.
    LoadFileDirList->setStyleSheet(QStringLiteral("QTreeView::branch { image: none; }"));
    LoadFileDirList->installEventFilter(this);
    Label3->setBuddy(LoadFileDirList);
    // Names for screen readers (lists and trees do not take them from a label).
    LoadFileFileList->setAccessibleName(QStringLiteral("Files"));
    LoadFileDirList->setAccessibleName(QStringLiteral("Directories"));
    FilterComboBox1->setAccessibleName(QStringLiteral("List files of type"));
    FilterComboBox1->view()->setAccessibleName(QStringLiteral("List files of type"));
    LoadFileDriveList->setAccessibleName(QStringLiteral("Drive"));
    LoadFileDriveList->view()->setAccessibleName(QStringLiteral("Drive"));

    btnLoadFile = new QPushButton(this);
    btnLoadFile->setObjectName(QStringLiteral("btnLoadFile"));
    btnLoadFile->setGeometry(96, 316, 129, 37);
    btnLoadFile->setDefault(true);

    btnCancelLoad = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancelLoad->setObjectName(QStringLiteral("btnCancelLoad"));
    btnCancelLoad->setGeometry(240, 316, 129, 37);

    setTabOrder(edtLoadFile, LoadFileFileList);
    setTabOrder(LoadFileFileList, FilterComboBox1);
    setTabOrder(FilterComboBox1, LoadFileDriveList);
    setTabOrder(LoadFileDriveList, LoadFileDirList);
    setTabOrder(LoadFileDirList, btnLoadFile);
    setTabOrder(btnLoadFile, btnCancelLoad);

    connect(btnLoadFile, &QPushButton::clicked, this, [this] { btnLoadFileClick(); });
    connect(btnCancelLoad, &QPushButton::clicked, this, [this] { reject(); });
    connect(LoadFileFileList, &QListWidget::itemDoubleClicked, this,
            [this] { LoadFileFileListDblClick(); });
    connect(LoadFileFileList, &QListWidget::itemSelectionChanged, this,
            [this] { FileSelectionChanged(); });
    connect(FilterComboBox1, &QComboBox::currentIndexChanged, this,
            [this](int i) { MaskChosen(i); });
    connect(LoadFileDriveList, &QComboBox::currentIndexChanged, this,
            [this](int i) { DriveChosen(i); });
    connect(LoadFileDirList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { DirRowOpened(item); });

    directory_ = CurrentDirectory();
    FillDriveList();
    FillDirList();
    RefreshFileList();
}

FileDialog::~FileDialog() {
    if (frmLoadFile == this) frmLoadFile = nullptr;
}

void FileDialog::accept() {
    done(mrOk);
}
void FileDialog::reject() {
    done(mrCancel);
}

void FileDialog::btnLoadFileClick() {
    // The selected file's name (which may hold a "*" itself) closes the dialog.
    const QList<QListWidgetItem*> sel = LoadFileFileList->selectedItems();
    if (!sel.isEmpty() && sel.front()->text() == edtLoadFile->text()) {
        accept();
        return;
    }
    // A typed mask is applied to the list and a typed directory is entered; the dialog stays.
    const std::string typed = FileNameText();
    if (typed.find_first_of("*?") != std::string::npos) {
        typedMask_ = typed;
        RefreshFileList();
        ShowMaskInBox();
        return;
    }
    struct stat st {};
    if (!typed.empty() && ::stat(TypedPath().c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        ChangeDirectory(TypedPath());
        return;
    }
    accept();
}
void FileDialog::LoadFileFileListDblClick() {
    accept();
}

std::string FileDialog::Mask() const {
    if (!typedMask_.empty()) return typedMask_;
    return FilterComboBox1->currentData().toString().toStdString();
}

void FileDialog::SetFileNameText(const std::string& name) {
    edtLoadFile->setText(ToDisplay(name));
    presetName_ = name;
    hasPresetName_ = true;
}

std::string FileDialog::TypedPath() const {
    const std::string typed = FromDisplay(edtLoadFile->text());
    if (typed.empty() || typed.front() == '/') return typed;
    return JoinPath(directory_, typed);
}

std::string FileDialog::FileNameText() const {
    std::string typed = FromDisplay(edtLoadFile->text());
    if (FileDialogMode != 1 || typed.empty() || typed.back() == '/' ||
        typed.find_first_of("*?") != std::string::npos)
        return typed;
    // Without an extension the file would not show under the "Tree files" filter later; a
    // leading dot is no extension.
    const std::size_t slash = typed.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = typed.rfind('.');
    struct stat st {};
    if ((dot == std::string::npos || dot <= start) &&
        !(::stat(TypedPath().c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
        typed += ".tre";
    return typed;
}

std::string FileDialog::SelectedFilePath() const {
    const QList<QListWidgetItem*> sel = LoadFileFileList->selectedItems();
    if (!sel.isEmpty() && sel.front()->text() == edtLoadFile->text())
        return JoinPath(directory_, FromBytes(sel.front()->data(kPathRole)));
    // A name typed over the selection or the mask counts; a mask names no file.
    const std::string typed = FromDisplay(edtLoadFile->text());
    if (typed.empty() || typed.find_first_of("*?") != std::string::npos) return {};
    return TypedPath();
}

void FileDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (QScreen* s = screen()) {
        const QRect avail = s->availableGeometry();
        const QRect frame = frameGeometry();
        move(avail.center() - QPoint(frame.width() / 2, frame.height() / 2));
    }
    FormShow();
}

void FileDialog::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void FileDialog::FormShow() {
    RefreshFileList();
    ShowMaskInBox();
    if (FileDialogMode == 1) {
        setWindowTitle(QStringLiteral("Save Tree File"));
        lblLoadPrompt->setText(QStringLiteral("Save your note file as:"));
        btnLoadFile->setText(QStringLiteral("&Save file"));
        if (hasPresetName_ && !presetName_.empty()) edtLoadFile->setText(ToDisplay(presetName_));
        edtLoadFile->setFocus();
        edtLoadFile->selectAll();
    } else if (FileDialogMode == 2) {
        setWindowTitle(QStringLiteral("Load Tree File"));
        lblLoadPrompt->setText(QStringLiteral("Select the note file you wish to load:"));
        btnLoadFile->setText(QStringLiteral("&Load file"));
    }
    hasPresetName_ = false;
    presetName_.clear();
}

void FileDialog::FormActivate() {
    QCursor::setPos(LoadFileFileList->mapToGlobal(
        QPoint(LoadFileFileList->width() / 2, LoadFileFileList->height() / 2)));
}

void FileDialog::ShowMaskInBox() {
    edtLoadFile->setText(QString::fromStdString(Mask()));
    edtLoadFile->selectAll();
}

void FileDialog::FileSelectionChanged() {
    const QList<QListWidgetItem*> sel = LoadFileFileList->selectedItems();
    if (sel.isEmpty()) {
        ShowMaskInBox();
        return;
    }
    edtLoadFile->setText(sel.front()->text());
    edtLoadFile->selectAll();
}

void FileDialog::RefreshFileList() {
    const bool hadSelection = !LoadFileFileList->selectedItems().isEmpty();
    {
        const QSignalBlocker block(LoadFileFileList);
        LoadFileFileList->clear();
        const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
        const std::string masks = Mask();
        for (const std::string& name : ReadNames(directory_, false)) {
            if (!MatchesMask(name, masks)) continue;
            auto* item = new QListWidgetItem(icon, ToDisplay(name), LoadFileFileList);
            item->setData(kPathRole, Bytes(name));
            item->setSizeHint(QSize(0, kRowHeight));
        }
        LoadFileFileList->setCurrentRow(-1);
        LoadFileFileList->clearSelection();
    }
    if (hadSelection) ShowMaskInBox();
}

void FileDialog::MaskChosen(int) {
    typedMask_.clear();
    // A name the user typed stays; a mask or a selected file's name gives way to the new mask.
    const bool typed = LoadFileFileList->selectedItems().isEmpty() &&
                       !edtLoadFile->text().contains(QLatin1Char('*'));
    RefreshFileList();
    if (!typed) ShowMaskInBox();
}

void FileDialog::FillDirList() {
    const QSignalBlocker block(LoadFileDirList);
    LoadFileDirList->clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    auto makeItem = [&](QTreeWidgetItem* parent, const QIcon& icon, const std::string& label,
                        const std::string& path) {
        QTreeWidgetItem* item =
            parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(LoadFileDirList);
        item->setIcon(0, icon);
        item->setText(0, ToDisplay(label));
        item->setData(0, kPathRole, Bytes(path));
        item->setSizeHint(0, QSize(0, kRowHeight));
        item->setToolTip(0, ToDisplay(path));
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
    for (const std::string& name : ReadNames(directory_, true))
        makeItem(current, closed, name, JoinPath(directory_, name));
    LoadFileDirList->expandAll();
    LoadFileDirList->setCurrentItem(current);
    LoadFileDirList->scrollToItem(current);
}

void FileDialog::FillDriveList() {
    std::vector<std::string> roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid()) continue;
        const std::string root = QFile::encodeName(volume.rootPath()).toStdString();
        struct stat st {};
        if (::stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    if (std::find(roots.begin(), roots.end(), "/") == roots.end()) roots.push_back("/");
    std::sort(roots.begin(), roots.end(), [](const std::string& a, const std::string& b) {
        if (a == "/" || b == "/") return a == "/" && b != "/";
        return a < b;
    });
    fillingDrives_ = true;
    LoadFileDriveList->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const std::string& root : roots)
        LoadFileDriveList->addItem(icon, ToDisplay(root), Bytes(root));
    fillingDrives_ = false;
    SelectDriveFor(directory_);
}

void FileDialog::SelectDriveFor(const std::string& dir) {
    int best = -1;
    std::size_t bestLen = 0;
    for (int i = 0; i < LoadFileDriveList->count(); ++i) {
        const std::string root = FromBytes(LoadFileDriveList->itemData(i));
        if (IsUnder(dir, root) && (best < 0 || root.size() > bestLen)) {
            best = i;
            bestLen = root.size();
        }
    }
    fillingDrives_ = true;
    LoadFileDriveList->setCurrentIndex(best);
    fillingDrives_ = false;
    if (best >= 0) lastDirOnDrive_[FromBytes(LoadFileDriveList->itemData(best))] = dir;
}

void FileDialog::DriveChosen(int index) {
    if (fillingDrives_ || index < 0) return;
    const std::string root = FromBytes(LoadFileDriveList->itemData(index));
    if (IsUnder(directory_, root) && root != "/") return;
    const auto last = lastDirOnDrive_.find(root);
    const std::string target = last != lastDirOnDrive_.end() ? last->second : root;
    if (!ChangeDirectory(target) && target != root && !ChangeDirectory(root))
        SelectDriveFor(directory_);
}

void FileDialog::DirRowOpened(QTreeWidgetItem* item) {
    if (item) ChangeDirectory(FromBytes(item->data(0, kPathRole)));
}

bool FileDialog::ChangeDirectory(const std::string& dir) {
    const std::string target = dir.empty() || dir.front() == '/' ? dir : JoinPath(directory_, dir);
    if (::chdir(target.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        MessageDlg("Cannot open the directory " + target + "\r\n" + reason + ".", MsgDlgType::Error,
                   mbOK);
        FillDirList();  // it may have gone; show what is there now
        return false;
    }
    const QString oldMask = QString::fromStdString(Mask());
    const bool untouched =
        !LoadFileFileList->selectedItems().isEmpty() || edtLoadFile->text() == oldMask;
    directory_ = CurrentDirectory();
    FillDirList();
    SelectDriveFor(directory_);
    RefreshFileList();
    if (untouched) ShowMaskInBox();
    return true;
}

bool FileDialog::eventFilter(QObject* watched, QEvent* e) {
    // Enter in the directory list opens the directory rather than closing the dialog.
    if (watched == LoadFileDirList && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            DirRowOpened(LoadFileDirList->currentItem());
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
