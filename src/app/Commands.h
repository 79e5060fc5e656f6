// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every command of the program, each feature's in its own object, built over one document,
// one outline view, one prompter and the program's settings.
#include "core/document/Document.h"
#include "core/settings/RecentFiles.h"
#include "core/settings/Settings.h"
#include "gui/common/HintSwitch.h"
#include "gui/files/ExchangeCommands.h"
#include "gui/files/FileCommands.h"
#include "gui/help/HelpCommands.h"
#include "gui/options/OptionsCommands.h"
#include "gui/outline/ClipboardCommands.h"
#include "gui/outline/ItemCommands.h"
#include "gui/outline/SortCommand.h"
#include "gui/outline/StructureCommands.h"
#include "gui/outline/UndoCommands.h"
#include "gui/print/PrintCommands.h"

struct Commands {
    // Members are built in declaration order, not the order listed here: items comes before sort
    // and files, and hints before options, so each of them gets a reference to an already built
    // object; reordering the fields would hand them unbuilt ones.
    Commands(Document& doc, Settings& programSettings, RecentFiles& recent, OutlineView& view,
             Prompter& prompter, QWidget& window)
        : document(doc),
          recentFiles(recent),
          settings(programSettings),
          undo(doc, view),
          items(doc, view, prompter, programSettings),
          structure(doc, view),
          clipboard(doc, view),
          sort(doc, view, prompter, window, items),
          files(doc, view, prompter, recent, items),
          exchange(doc, view, prompter),
          print(doc, view, prompter, programSettings, window),
          options(view, prompter, programSettings, hints),
          help(prompter, window) {}

    // References to objects the caller owns; they must outlive this struct.
    Document& document;
    RecentFiles& recentFiles;
    Settings& settings;
    HintSwitch hints;  // before the options, which switch it
    UndoCommands undo;
    // Shared with sort and files, so it must stay declared above them.
    ItemCommands items;
    StructureCommands structure;
    ClipboardCommands clipboard;
    SortCommand sort;
    FileCommands files;
    ExchangeCommands exchange;
    PrintCommands print;
    // Switches hints through the reference it is given.
    OptionsCommands options;
    // Needs only the prompter and the window, not the document.
    HelpCommands help;
};
