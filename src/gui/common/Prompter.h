// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything a command asks the user goes through one Prompter: message boxes, the item text
// dialog, the file dialog, page setup, the printer and font choices. The program's prompter
// shows the real windows; a test can answer through its own.
#include <optional>
#include <string>

#include "core/formats/Convert.h"
#include "core/print/PrintSettings.h"
#include "gui/common/MessageBox.h"

class QFont;
class QPrinter;

// What the item text dialog asks for.
enum class ItemTextMode { Edit, AddChild, AddAtLevel };

// The answer to the offer of a recovery copy at start.
enum class RestoreChoice { Restore, Discard, Later };

// A name typed into the save dialog and the directory it showed.
struct SaveChoice {
    std::string typed;
    std::string directory;
};

// A file chosen to import from or export to: the name as typed (a full path for an import),
// the directory the dialog showed, and the format its file type box named (none: all files).
struct ExchangeChoice : SaveChoice {
    std::optional<OutlineFormat> format;
};

class Prompter {
public:
    virtual ~Prompter() = default;

    // A message box (see MessageBox); returns the button pressed.
    virtual ModalResult message(const Message& text, MessageKind type, MessageButtons buttons) = 0;
    // The default error report.
    virtual void reportError(const Message& message) = 0;
    // The item's text, or nothing when the dialog was cancelled.
    virtual std::optional<std::string> askItemText(ItemTextMode mode,
                                                   const std::string& current) = 0;
    // The file to open, or nothing when cancelled.
    virtual std::optional<std::string> askOpenPath() = 0;
    // The name to save under, starting from name; nothing when cancelled.
    virtual std::optional<SaveChoice> askSavePath(const std::string& name) = 0;
    // The file to import, or nothing when cancelled.
    virtual std::optional<ExchangeChoice> askImportPath() = 0;
    // The name to export to, starting from name; nothing when cancelled.
    virtual std::optional<ExchangeChoice> askExportPath(const std::string& name) = 0;
    // New print settings, or nothing when cancelled.
    virtual std::optional<PrintSettings> askPageSetup(const PrintSettings& current) = 0;
    // Sets up printer in the print dialog; false when cancelled.
    virtual bool askPrinter(QPrinter& printer) = 0;
    // "Restore the unsaved changes to ...?" with Restore (the default), Discard and Later;
    // Later when the box is closed.
    virtual RestoreChoice askRestore(const Message& question) = 0;
    // A new font, or nothing when cancelled.
    virtual std::optional<QFont> askFont(const QFont& current) = 0;
};
