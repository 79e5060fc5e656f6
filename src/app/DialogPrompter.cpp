// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DialogPrompter.h"

#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

#include "gui/common/Translation.h"
#include "gui/files/FileDialog.h"
#include "gui/outline/ItemTextDialog.h"
#include "gui/print/PageSetupDialog.h"

ModalResult DialogPrompter::message(const Message& text, MessageKind type, MessageButtons buttons) {
    return static_cast<ModalResult>(messageBox(text, type, buttons));
}

void DialogPrompter::reportError(const Message& message) {
    showErrorReport(message);
}

ItemTextDialog& DialogPrompter::itemTextDialog() {
    if (!itemText_) itemText_ = new ItemTextDialog(&owner_);
    return *itemText_;
}

FileDialog& DialogPrompter::fileDialog() {
    if (!file_) file_ = new FileDialog(&owner_);
    return *file_;
}

std::optional<std::string> DialogPrompter::askItemText(ItemTextMode mode,
                                                       const std::string& current) {
    return itemTextDialog().ask(mode, current);
}

std::optional<std::string> DialogPrompter::askOpenPath() {
    return fileDialog().askOpen();
}

std::optional<SaveChoice> DialogPrompter::askSavePath(const std::string& name) {
    return fileDialog().askSave(name);
}

std::optional<ExchangeChoice> DialogPrompter::askImportPath() {
    return fileDialog().askImport();
}

std::optional<ExchangeChoice> DialogPrompter::askExportPath(const std::string& name) {
    return fileDialog().askExport(name);
}

std::optional<PrintSettings> DialogPrompter::askPageSetup(const PrintSettings& current) {
    PageSetupDialog dialog(&owner_);
    return dialog.ask(current);
}

bool DialogPrompter::askPrinter(QPrinter& printer) {
    QPrintDialog dialog(&printer, &owner_);
    // The whole outline is printed: no page range, selection or current page to choose.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return execModal(dialog) == ModalResult::Ok;
}

void nameFontDialogLists(QFontDialog& dialog) {
    // Qt's font dialog heads each column (name, style, size: a box above a list) with a label,
    // but screen readers do not take a list's name from a label: each list and box without a
    // name is named after the label at the top of its column.
    for (auto* grid : dialog.findChildren<QGridLayout*>()) {
        for (int i = 0; i < grid->count(); ++i) {
            auto* label = qobject_cast<QLabel*>(grid->itemAt(i)->widget());
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            if (!label || row != 0) continue;
            const QString name = label->text().remove(QLatin1Char('&')).trimmed();
            for (int r = 1; r < grid->rowCount(); ++r) {
                QLayoutItem* below = grid->itemAtPosition(r, column);
                QWidget* w = below ? below->widget() : nullptr;
                if (w && w->accessibleName().isEmpty() &&
                    (qobject_cast<QListView*>(w) || qobject_cast<QLineEdit*>(w)))
                    w->setAccessibleName(name);
            }
        }
    }
}

std::optional<QFont> DialogPrompter::askFont(const QFont& current) {
    QFontDialog dialog(current, &owner_);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setWindowTitle(tr("Font"));
    nameFontDialogLists(dialog);
    if (execModal(dialog) != ModalResult::Ok) return std::nullopt;
    return dialog.selectedFont();
}

RestoreChoice DialogPrompter::askRestore(const Message& question) {
    // Asked at start, before the main window is shown. A box owned by the hidden window would
    // make its native window early, before its frame is known: the stored place and outer size
    // would then be taken for the inside's, and the window would creep up and grow by its
    // frame at every start that asked.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Parvelin"), translated(question),
                    QMessageBox::NoButton, owner_.isVisible() ? &owner_ : nullptr);
    QPushButton* restore = box.addButton(tr("&Restore"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(tr("&Discard"), QMessageBox::DestructiveRole);
    QPushButton* later = box.addButton(tr("&Later"), QMessageBox::RejectRole);
    box.setDefaultButton(restore);
    box.setEscapeButton(later);
    execModal(box);
    if (box.clickedButton() == restore) return RestoreChoice::Restore;
    if (box.clickedButton() == discard) return RestoreChoice::Discard;
    return RestoreChoice::Later;  // a copy is never removed without being asked
}
