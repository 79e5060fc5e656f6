// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading indented plain text, and lines pasted from anywhere.
#include <string_view>

#include "core/formats/ImportReport.h"

// Indented text: a level per leading TAB or, in a file indented with spaces, per unit of
// spaces (the smallest indentation found). Blank lines are skipped.
ImportReport readIndentedText(std::string_view data, const ItemSink& add);

// Several pasted lines: OPML when the text is an OPML document, Markdown when any line starts
// with a bullet or a heading mark, else indented text. The least indented line stands at
// level 1.
ImportReport readPastedLines(std::string_view data, const ItemSink& add);
