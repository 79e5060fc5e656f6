#pragma once
// Reading OPML 2.0: the `text` attribute of every `outline` element under `body`, nested
// elements one level deeper. Anything else (notes, other attributes, other elements) is
// dropped and counted; outline elements elsewhere are counted as misplaced; the head's title
// is reported. A malformed file is an error naming the line, and so is a declared encoding
// that cannot be decoded.
#include <string>
#include <string_view>

#include "core/formats/ImportReport.h"

// data is used as scratch space and left undefined. Plain files are read by readPlainOpml,
// all others by the XML library.
ImportReport readOpml(std::string& data, const ItemSink& add);
// The same on bytes that stay untouched, always by the XML library (a copy is parsed).
ImportReport readOpmlText(std::string_view data, const ItemSink& add);
// The fast reader alone: reads OPML made of elements, attributes, entity and character
// references and text outside the body, with the same result as the library, in one pass and
// without a document tree. Anything beyond that, and anything not well-formed, makes it return
// false without handing on an item (the library then reads the file or names its error).
bool readPlainOpml(std::string_view data, const ItemSink& add, ImportReport& report);

