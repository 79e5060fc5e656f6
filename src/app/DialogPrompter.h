// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's prompter: asks through the real message boxes and dialogs, each dialog made
// once over the main window and kept, so that it remembers where it was (the file dialog's
// folder).
#include <QCoreApplication>
#include <QPointer>

#include "gui/common/Prompter.h"

class FileDialog;
class ItemTextDialog;
class PageSetupDialog;
class QFontDialog;
class QWidget;

// Gives the font dialog's lists of names, styles and sizes the names of their labels.
void nameFontDialogLists(QFontDialog& dialog);

class DialogPrompter : public Prompter {
    Q_DECLARE_TR_FUNCTIONS(DialogPrompter)

public:
    explicit DialogPrompter(QWidget& owner) : owner_(owner) {}

    ModalResult message(const Message& text, MessageKind type, MessageButtons buttons) override;
    void reportError(const Message& message) override;
    std::optional<std::string> askItemText(ItemTextMode mode, const std::string& current) override;
    std::optional<std::string> askOpenPath() override;
    std::optional<SaveChoice> askSavePath(const std::string& name) override;
    std::optional<ExchangeChoice> askImportPath() override;
    std::optional<ExchangeChoice> askExportPath(const std::string& name) override;
    std::optional<PrintSettings> askPageSetup(const PrintSettings& current) override;
    bool askPrinter(QPrinter& printer) override;
    std::optional<QFont> askFont(const QFont& current) override;
    RestoreChoice askRestore(const Message& question) override;

    // The dialogs, made on first use.
    ItemTextDialog& itemTextDialog();
    FileDialog& fileDialog();

private:
    QWidget& owner_;
    QPointer<ItemTextDialog> itemText_;
    QPointer<FileDialog> file_;
};
