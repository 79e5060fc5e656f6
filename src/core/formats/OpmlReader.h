// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading OPML 2.0: the `text` attribute of every `outline` element under `body`, nested
// elements one level deeper. Anything else (notes, other attributes, other elements) is
// dropped and counted; outline elements elsewhere are counted as misplaced; the head's title
// is reported (and handed to title before the first item). Entities a DOCTYPE declares are
// not expanded (the report names the line of the first). A malformed file is an error naming
// the line, and so are a declared encoding that cannot be decoded and a character reference
// to a character XML does not allow. Encodings other than UTF-8, UTF-16, UTF-32 and
// ISO-8859-1 are decoded with iconv.
#include <string>
#include <string_view>

#include "core/formats/ImportReport.h"

// data is used as scratch space and left undefined. Plain files are read by readPlainOpml,
// all others by the XML library.
ImportReport readOpml(std::string& data, const ItemSink& add, const TitleSink& title = {});
// The same on bytes that stay untouched, always by the XML library (a copy is parsed).
ImportReport readOpmlText(std::string_view data, const ItemSink& add, const TitleSink& title = {});
// The fast reader alone: reads OPML made of elements, attributes, entity and character
// references and text outside the body, with the same result as the library, in one pass and
// without a document tree. Anything beyond that, and anything not well-formed, makes it return
// false without handing on an item (the library then reads the file or names its error).
bool readPlainOpml(std::string_view data, const ItemSink& add, ImportReport& report,
                   const TitleSink& title = {});

// A title on one line: line ends and TABs as blanks (CR LF as one), no blanks at either end.
// Both readers give the head's title so.
std::string oneLineTitle(std::string_view raw);

// Whether text starts (after blanks and a byte order mark, an XML declaration, comments and a
// DOCTYPE) with an <opml element: OPML offered as plain text.
bool looksLikeOpml(std::string_view text);
