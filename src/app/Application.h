// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The running program: the document, the settings, the main window with its prompter and
// commands, and the steps of start and close.
#include <QFont>
#include <memory>
#include <optional>
#include <string>

#include "app/Commands.h"
#include "app/DialogPrompter.h"
#include "app/MainWindow.h"
#include "core/document/Document.h"
#include "core/recovery/DocumentRecovery.h"
#include "core/recovery/RecoveryStore.h"
#include "core/settings/SettingsFile.h"
#include "gui/common/WindowTitle.h"

class QTimer;

class Application final : public RecoveryHost {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Reads the settings and opens the file to start with: fileToOpen when given (a file that
    // cannot be opened is reported and the last file opens instead), else the last file.
    // An error in any step is reported and start goes on with the next one.
    void start(const std::string& fileToOpen = {});
    // The closing steps, asked by the window; false when the window must stay open (Cancel,
    // or a save that failed).
    bool close();

    Document& document() { return document_; }
    Settings& settings() { return stored_.settings; }
    MainWindow& window() { return *window_; }
    OutlineView& view() { return *window_->outlineView; }
    DialogPrompter& prompter() { return *prompter_; }
    Commands& commands() { return *commands_; }

    DocumentRecovery& recovery() { return *recovery_; }

private:
    // Offers the copies that instances no longer running left behind, those of toOpen first,
    // then the others newest first, until one is restored. Returns the file of the copy
    // restored (it is then the document; empty for an untitled outline), none when nothing
    // was restored.
    std::optional<std::string> offerRecoveryCopies(const std::string& toOpen);
    void startRecoveryTimer(std::chrono::milliseconds delay) override;
    void showRecoveryProblem(const Message& message) override;
    void applyWindowSettings();
    void writeSettings();

    Document document_;
    StoredSettings stored_;
    // The outline font made from a stored font named "System" (the desktop's font); while the
    // outline keeps it, that name is what the settings file gets back.
    QFont desktopOutlineFont_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<DialogPrompter> prompter_;
    std::unique_ptr<Commands> commands_;
    RecoveryStore recoveryStore_{RecoveryStore::defaultDirectory()};
    QTimer* recoveryTimer_ = nullptr;  // owned by the window
    std::unique_ptr<DocumentRecovery> recovery_;
    std::unique_ptr<DocumentTitle> title_;
};
