#pragma once
// Tree files: one item per line, its depth given by leading TABs, CR LF after every line.
#include <string>

class TOutline;

// Replaces the whole outline by the file's items. Raises "Cannot open file %s" (outline
// unchanged), "Line too long", "File load error" or "Maximum outline depth exceeded" (the
// items read before the failing line stay).
void LinesLoadFromFile(TOutline& outline, const std::string& fileName);

// Writes every line of the outline to the file, replacing it. Raises "Cannot create file %s"
// or "Stream write error" (a full disk).
void LinesSaveToFile(const TOutline& outline, const std::string& fileName);
