// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/files/SaveTarget.h"

#include <filesystem>

#include "core/text/Errors.h"

std::string chosenPath(const SaveChoice& choice) {
    const std::string& typed = choice.typed;
    const std::string& dir = choice.directory;
    // A leading '/' keeps the name as a full path; otherwise it is joined to the directory with
    // one slash, so "/home/a/" or "/home/a" with "x.tre" both give "/home/a/x.tre".
    const std::string full = typed.empty() || typed.front() == '/' ? typed
                             : (!dir.empty() && dir.back() == '/') ? dir + typed
                                                                   : dir + "/" + typed;
    std::error_code ec;
    // A '*' or '?' is a mask left in the box; with ec, a failed directory check counts as no
    // directory instead of throwing.
    if (typed.empty() || typed.find_first_of("*?") != std::string::npos || typed.back() == '/' ||
        std::filesystem::is_directory(full, ec))
        throw FileCreateError({PARVELIN_TR_NOOP("Files", "Cannot create file %1"), {typed}});
    return full;
}

bool mayReplace(Prompter& prompter, const std::string& path) {
    std::error_code ec;
    // A failed existence check also counts as nothing there, so no question is asked.
    return !std::filesystem::exists(path, ec) ||
           prompter.message(
               {PARVELIN_TR_NOOP("SaveTarget", "%1\r\nReplace the existing file?"), {path}},
               MessageKind::Confirmation,
               MessageButton::Yes | MessageButton::No) == ModalResult::Yes;
}
