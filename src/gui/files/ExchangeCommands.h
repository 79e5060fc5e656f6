// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Import and Export: outlines in other programs' formats (OPML, Markdown, indented text)
// read in after the selected item, and the whole outline written out. Neither changes which
// tree file the document belongs to.
#include <optional>
#include <string>

#include "core/formats/Convert.h"

class Document;
class OutlineView;
class Prompter;

class ExchangeCommands {
public:
    ExchangeCommands(Document& document, OutlineView& view, Prompter& prompter)
        : document_(document), view_(view), prompter_(prompter) {}

    // Asks for a file and inserts its items after the selected item at its level (into an
    // empty outline, as the outline); undoes as one step. A malformed file is reported with
    // its line and nothing is imported; what the outline cannot hold (notes, other
    // attributes) is left out and counted.
    void importFile();
    // Asks for a file name and writes the whole outline there in the format of its
    // extension (or file type); the file is replaced only once all of it is written.
    void exportFile();

    // The two commands after the dialog: the format is the file's extension's, else
    // typeFormat (the file type chosen); a file of neither is refused.
    void importFrom(const std::string& path, std::optional<OutlineFormat> typeFormat);
    void exportTo(const std::string& path, std::optional<OutlineFormat> typeFormat);

private:
    Document& document_;
    OutlineView& view_;
    Prompter& prompter_;
};
