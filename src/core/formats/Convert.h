// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Converting an outline file from one format to another, chosen by the file names'
// extensions (any case): .tre (tree file), .opml, .md (Markdown) and .txt (indented text).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/formats/OutlineFormats.h"

enum class OutlineFormat { Tree, Opml, Markdown, Text };

// The format of a file name by its extension; none for any other.
std::optional<OutlineFormat> formatOfFileName(std::string_view fileName);

// Reads in and writes its items to out, which is replaced only once the whole outline is
// written (never left partial). Raises on an unknown extension, an unreadable or malformed
// input and a failed write; returns what the read left out.
ImportReport convertOutlineFile(const std::string& in, const std::string& out);

// Reads the file in as format, handing its items to add (an OPML file's title to title
// first); a malformed file raises FormatError naming the file and the line, an unreadable
// one (or anything but a regular file) FileOpenError or StreamError.
ImportReport readOutlineFile(const std::string& in, OutlineFormat format, const ItemSink& add,
                             const TitleSink& title = {});

// Writes the items feed hands on to out as format; out is replaced only once the whole outline
// is written, through a symbolic link; a folder or a read-only file is refused
// (FileCreateError). title names the outline in formats that hold one (OPML), asked for before
// the first item is written. Returns what feed returns, with what the format could not keep.
ImportReport writeOutlineFile(const std::string& out, OutlineFormat format,
                              const std::function<ImportReport(const ItemSink&)>& feed,
                              const std::function<std::string()>& title);

// The file that writing out replaces: out, or the file its symbolic link points to. Raises
// FileCreateError when out is a folder or a file that may not be written.
std::string outputTarget(const std::string& out);

// The name part of path without its extension (an OPML outline's title).
std::string titleOfFileName(const std::string& path);
