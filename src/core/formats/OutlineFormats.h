// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Outlines in other programs' formats: OPML 2.0, Markdown and indented plain text. Each reader
// hands on (level, text) items in document order, as Outline::appendLoaded takes them: levels
// start at 1 and never go more than one deeper than the item before (a line indented further
// is attached as a child of the item before it). Texts follow the outline's rules: no blanks
// or TABs at the start, at most 255 characters. A line or element deeper than
// Outline::kMaxLevel is an error, as is a malformed file; the error names the line. Each
// format has a file of its own; this header gathers them.
#include "core/formats/ImportReport.h"
#include "core/formats/MarkdownReader.h"
#include "core/formats/OpmlReader.h"
#include "core/formats/OutlineWriters.h"
#include "core/formats/TextReader.h"
