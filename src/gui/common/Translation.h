// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program in the user's language: the translations of Qt's own texts and of Parvelin's
// (both found at start for the system's locale), and the core's messages shown in it.
#include <QString>
#include <functional>
#include <string>

#include "core/text/Message.h"

class QCoreApplication;

// The message in the user's language: its text translated, then each argument, translated
// the same way, put in at its %1, %2 ... A text that is not translatable (a file name, the
// system's words) is shown as toDisplay shows bytes.
QString translated(const Message& message);

// Loads and installs Qt's own translation (qtbase_<locale>.qm from Qt's translations folder)
// and Parvelin's (parvelin_<locale>.qm, beside the program in translations/ or in the
// installed share/parvelin/translations/) for locale, a name such as "de_DE" ("" for the
// system's locale). Returns how many were installed; none in an English locale.
int installTranslations(const std::string& executableDir, const QString& locale = {});

// The command line's messages in the user's language, as UTF-8 for the terminal: usable
// before any QCoreApplication exists (the command line is answered before the window system
// is touched). Parvelin's translation for locale ("" for the system's) is looked up on the
// first message; names put into a text (file names) keep their bytes.
std::function<std::string(const Message&)> commandLineTranslator(const std::string& executableDir,
                                                                 const QString& locale = {});
