// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <filesystem>

#include "core/files/AtomicFile.h"
#include "core/outline/SampleOutline.h"
#include "core/text/Errors.h"
#include "gui/common/DesktopFont.h"
#include "gui/outline/OutlineView.h"

namespace {

SettingsPlaces places() {
    return SettingsPlaces::fromEnvironment(
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
}

// Calls onChange when the application's font changes (the window is told so).
class FontChangeFilter : public QObject {
public:
    FontChangeFilter(QWidget& window, std::function<void()> onChange)
        : QObject(&window), onChange_(std::move(onChange)) {
        window.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::ApplicationFontChange) onChange_();
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> onChange_;
};

}  // namespace

Application::Application()
    : window_(std::make_unique<MainWindow>()),
      prompter_(std::make_unique<DialogPrompter>(*window_)),
      commands_(std::make_unique<Commands>(document_, stored_.settings, stored_.recent,
                                           *window_->outlineView, *prompter_, *window_)) {
    window_->outlineView->setDocument(&document_);
    setErrorPrompter(prompter_.get());
    loadSampleOutline(document_.outline());
    document_.clearHistory();
    document_.markSaved();
    window_->connectCommands(*commands_);
    window_->mayClose = [this] { return close(); };
    recoveryTimer_ = new QTimer(window_.get());
    recoveryTimer_->setSingleShot(true);
    QObject::connect(recoveryTimer_, &QTimer::timeout, window_.get(),
                     [this] { runGuarded([this] { recovery_->onTimer(); }); });
    recovery_ = std::make_unique<DocumentRecovery>(document_, recoveryStore_, *this);
    title_ = std::make_unique<DocumentTitle>(document_, *window_);
    // A change of the desktop's font reaches the outline while it shows the desktop's font
    // (the stored "System"); a font the user chose stays. Dialogs take the new font as they open.
    new FontChangeFilter(*window_, [this] {
        if (view().font() != desktopOutlineFont_) return;
        QFont font = desktopFont(desktopOutlineFont_.bold());
        font.setItalic(desktopOutlineFont_.italic());
        view().setFont(font);
        desktopOutlineFont_ = font;
    });
}

void Application::startRecoveryTimer(std::chrono::milliseconds delay) {
    recoveryTimer_->start(static_cast<int>(delay.count()));
}

void Application::showRecoveryProblem(const Message& message) {
    prompter_->message(message, MessageKind::Warning, MessageButton::Ok);
}

std::optional<std::string> Application::offerRecoveryCopies(const std::string& toOpen) {
    RecoveryListing listing = recoveryStore_.findOrphans();
    for (const Message& problem : listing.problems) showRecoveryProblem(problem);
    // The copies of the file about to be opened come first; the others stay newest first.
    const std::string wanted = absolutePath(toOpen);
    std::stable_partition(
        listing.copies.begin(), listing.copies.end(),
        [&](const RecoveryCopy& copy) { return !wanted.empty() && copy.originalPath == wanted; });
    std::optional<std::string> restored;
    for (const RecoveryCopy& copy : listing.copies) {
        if (restored) break;  // the rest wait for the next start
        const QDateTime when = QDateTime::fromSecsSinceEpoch(
            std::chrono::duration_cast<std::chrono::seconds>(copy.time.time_since_epoch()).count());
        const Message file = copy.originalPath.empty()
                                 ? Message(PARVELIN_TR_NOOP("Application", "an untitled outline"))
                                 : Message(copy.originalPath);
        const Message question{
            PARVELIN_TR_NOOP("Application", "Restore the unsaved changes to %1 from %2?"),
            {file, fromDisplay(QLocale().toString(when, QLocale::ShortFormat))}};
        switch (prompter_->askRestore(question)) {
            case RestoreChoice::Restore:
                runGuarded([&] {
                    recovery_->restore(copy);
                    restored = copy.originalPath;
                    commands_->files.adoptRestored();
                });
                break;
            case RestoreChoice::Discard:
                runGuarded([&] { recoveryStore_.discard(copy); });
                break;
            case RestoreChoice::Later:
                break;
        }
    }
    recoveryStore_.releaseOrphans();
    return restored;
}

Application::~Application() {
    setErrorPrompter(nullptr);
    title_.reset();
    recovery_.reset();  // stops listening before the document goes
    // The view stops listening before the document goes.
    if (window_) window_->outlineView->setDocument(nullptr);
}

void Application::start(const std::string& fileToOpen) {
    QToolTip::setFont(desktopFont());
    // The places follow the environment as it is at start.
    SettingsFile settingsFile(places());
    runGuarded([&] {
        settingsFile.readStart(stored_);
        commands_->hints.setOn(stored_.hints);
        window_->refreshTicks();
    });
    std::string first = stored_.lastFile;
    if (!fileToOpen.empty()) {
        // A file that cannot be opened is reported; the last file then opens as usual, so
        // the settings keep pointing at it.
        runGuarded([&] {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(fileToOpen, ec))
                throw FileOpenError(
                    {PARVELIN_TR_NOOP("Files", "Cannot open file %1"), {fileToOpen}});
            first = fileToOpen;
        });
    }
    std::optional<std::string> restored;
    runGuarded([&] { restored = offerRecoveryCopies(fileToOpen.empty() ? first : fileToOpen); });
    if (!restored) {
        commands_->files.openAtStart(first);
    } else if (!fileToOpen.empty() && *restored != absolutePath(fileToOpen)) {
        const Message what = restored->empty()
                                 ? Message(PARVELIN_TR_NOOP("Application", "an untitled outline"))
                                 : Message(*restored);
        prompter_->message({PARVELIN_TR_NOOP("Application",
                                             "%1 was not opened: the unsaved "
                                             "changes to %2 were restored instead."),
                            {fileToOpen, what}},
                           MessageKind::Warning, MessageButton::Ok);
    }
    view().setItemHeight(25);
    runGuarded([&] {
        const Message errors = settingsFile.readRest(stored_);
        applyWindowSettings();
        if (!errors.empty()) prompter_->reportError(errors);
    });
    runGuarded([this] { window_->layOut(); });
}

void Application::applyWindowSettings() {
    MainWindow& w = *window_;
    WindowPlacement& p = stored_.window;
    // A place and size that show no part of the window on any screen give the usual ones.
    const QRect wanted(p.left, p.top, p.width, p.height);
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (!screens.isEmpty() && std::none_of(screens.begin(), screens.end(), [&](QScreen* s) {
            return s->geometry().intersects(wanted);
        })) {
        const WindowPlacement usual;
        p.left = usual.left;
        p.top = usual.top;
        p.width = usual.width;
        p.height = usual.height;
    }
    w.setOuterSize(p.width, p.height);
    w.move(p.left, p.top);
    // Only the tick: the window order follows on the first paint.
    w.stayOnTopAction->setChecked(p.stayOnTop);

    const FontChoice& fc = stored_.font;
    if (fc.name == "System") {
        // The default name stands for the desktop's font, at its size; bold and italic as
        // stored.
        QFont font = desktopFont(fc.bold);
        font.setItalic(fc.italic);
        view().setFont(font);
        desktopOutlineFont_ = font;
        return;
    }
    QFont font = view().font();
    font.setFamily(toDisplay(fc.name));
    if (fc.size > 0)
        font.setPointSize(fc.size);
    else if (fc.size < 0)
        font.setPixelSize(-fc.size);  // a negative size is a height in pixels
    if (fc.bold) {
        font.setBold(true);
        font.setItalic(false);
        font.setUnderline(false);
        font.setStrikeOut(false);
    } else {
        font.setBold(false);
    }
    if (fc.italic) font.setItalic(true);
    view().setFont(font);
}

bool Application::close() {
    // Text being typed over a row belongs to the document before the question is asked.
    runGuarded([this] { commands_->structure.finishEditing(); });
    try {
        if (!commands_->files.mayDiscard()) return false;
    } catch (const std::exception& ex) {
        // The save failed: report it and keep the window open so the user can try again.
        reportFailure(ex);
        return false;
    }
    // Closing without saving throws the changes away, and their recovery copy with them.
    if (document_.modified()) runGuarded([this] { recovery_->discard(); });
    runGuarded([this] { commands_->files.rememberView(); });
    runGuarded([this] { writeSettings(); });
    if (window_->stayOnTopAction->isChecked()) window_->setKeepAbove(false);
    return true;
}

void Application::writeSettings() {
    MainWindow& w = *window_;
    stored_.lastFile = document_.fileName();
    stored_.hints = commands_->hints.on();
    const QSize outer = w.outerSize();
    stored_.window = {w.x(), w.y(), outer.width(), outer.height(), w.stayOnTopAction->isChecked()};
    const QFont font = view().font();
    // A font chosen in the font dialog is stored by its name; the desktop's stays "System".
    if (font != desktopOutlineFont_)
        stored_.font = {fromDisplay(font.family()),
                        font.pointSize() > 0 ? font.pointSize() : -font.pixelSize(), font.bold(),
                        font.italic()};
    SettingsFile(places()).write(stored_);
}
