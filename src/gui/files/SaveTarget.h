// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a name chosen in the save dialog points, and whether a file there may be replaced.
#include <optional>
#include <string>
#include <utility>

#include "gui/common/Prompter.h"

// The full path of the typed name: a name without a directory lies in the directory the
// dialog showed. A mask left in the box, or a directory, names no file to write: raises
// FileCreateError ("Cannot create file NAME").
std::string chosenPath(const SaveChoice& choice);
// True when nothing is at path, or the user agrees to replace it.
bool mayReplace(Prompter& prompter, const std::string& path);

// Asks for a name with ask(name) (a Prompter call returning an optional SaveChoice or a kind
// of it) until the chosen path may be written; No to replacing goes back to the dialog with
// the typed name. Returns the choice and its full path, or nothing when the dialog was left.
template <typename Ask>
auto askWritableTarget(Prompter& prompter, std::string name, Ask ask)
    -> std::optional<std::pair<typename decltype(ask(name))::value_type, std::string>> {
    for (;;) {
        auto choice = ask(name);
        if (!choice) return std::nullopt;
        std::string full = chosenPath(*choice);
        if (mayReplace(prompter, full)) return std::pair{std::move(*choice), std::move(full)};
        name = choice->typed;
    }
}
