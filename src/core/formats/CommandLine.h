// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line that needs no window: --help, --version and --convert. It is read before
// the GUI starts, so these work without a display.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/ImportReport.h"

// Shows a message in the user's language; englishText shows it as written.
using CommandLineTranslator = std::function<std::string(const Message&)>;
std::string englishText(const Message& message);

// The help text, listing FILE and every option.
Message commandLineHelp();

// The tree file to open: the first word that is no option, or the word after a first "--".
std::optional<std::string> fileArgument(const std::vector<std::string>& args);

// What a read left out or noted, one sentence each ("3 notes or other attributes were left
// out"); and what writing format (its name for people: "text", "Markdown") could not keep.
std::vector<Message> importNotes(const ImportReport& report);
std::vector<Message> exportNotes(const ImportReport& report, const Message& format);

// args without the program name. Returns the exit status when the arguments were handled
// here (what to print goes to out and err, each message shown through show), or none when
// the window should start (a FILE, no arguments, or options left to the GUI toolkit).
std::optional<int> runCommandLine(const std::vector<std::string>& args, std::string_view version,
                                  std::string& out, std::string& err,
                                  const CommandLineTranslator& show = englishText);
