#pragma once
// Converting an outline file from one format to another, chosen by the file names'
// extensions (any case): .tre (tree file), .opml, .md (Markdown) and .txt (indented text).
#include <optional>
#include <string>
#include <string_view>

#include "core/formats/OutlineFormats.h"

enum class OutlineFormat { Tree, Opml, Markdown, Text };

// The format of a file name by its extension; none for any other.
std::optional<OutlineFormat> FormatOfFileName(std::string_view fileName);

// Reads in and writes its items to out, which is replaced only once the whole outline is
// written (never left partial). Raises on an unknown extension, an unreadable or malformed
// input and a failed write; returns what the read left out.
ImportReport ConvertOutlineFile(const std::string& in, const std::string& out);
