// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading Markdown as CommonMark reads it (md4c). Items are headings, list items and
// paragraphs: a heading is a level above what follows it up to the next heading of its rank
// or higher; a list item is an item, a nested list one level deeper, the item's later
// paragraphs its children; a paragraph outside a list is one item under the heading before
// it. The lines of a paragraph are joined with a blank. Block quotes are read as if their
// `>` were not there; a code block or HTML block gives an item per non-blank line; link
// reference definitions hold no item and are counted. Texts are the inline text: escapes
// resolved, character references decoded (an unknown name stays as written), emphasis, code
// and links written back as *em*, **strong**, `code`, [text](url).
#include <cstddef>
#include <string_view>

#include "core/formats/ImportReport.h"

ImportReport readMarkdown(std::string_view data, const ItemSink& add);

// readMarkdown reads a large document in pieces of about kMarkdownPieceBytes where that gives
// the same items (see the reader), which bounds the parser's memory. readMarkdownPieces takes
// the size; 0 reads the whole document at once.
inline constexpr std::size_t kMarkdownPieceBytes = std::size_t{1} << 18;
ImportReport readMarkdownPieces(std::string_view data, const ItemSink& add, std::size_t pieceBytes);
