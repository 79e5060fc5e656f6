// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// HTML character references as Markdown takes them: named ones from the HTML5 table, numeric
// ones in decimal or hexadecimal.
#include <optional>
#include <string>
#include <string_view>

// The characters (UTF-8) of the named reference `&name;`, given the name alone; none for a
// name the table does not hold.
std::optional<std::string_view> htmlEntityText(std::string_view name);

// Appends what the reference `&...;` stands for: a named one from the table, a numeric one as
// its character (0, surrogates and values beyond Unicode as U+FFFD). A name the table does not
// hold is appended as written.
void appendCharacterReference(std::string& out, std::string_view reference);
