// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The remembered views of files (see document/ViewState.h), one small file each in a folder of
// the user's state ($XDG_STATE_HOME/parvelin/views), named after a hash of the document's
// absolute path. Each is replaced crash-safely and readable by the user alone; the last kMax
// documents are kept, older ones removed as new ones come. The folders are the user's alone
// (see StateFolder.h): one that is a link or another user's turns the views off for the
// session.
//
// A view file: "PVIEW001", the document's path, the item count, fingerprint, selected and top
// items, the runs of expanded items as gaps and lengths (LEB128 numbers), the focused item
// when the view was focused (left out otherwise, as in files written before there was a
// focus), and a checksum of everything before it. A file that is damaged, cut short, or for another
// path is ignored.
#include <cstddef>
#include <string>

#include "core/document/ViewState.h"
#include "core/text/Message.h"

class ViewStore {
public:
    static constexpr std::size_t kMax = 50;

    // folder: where the view files live (ViewStore::defaultFolder() for the program's own).
    explicit ViewStore(std::string folder);
    static std::string defaultFolder();

    enum class Load { Found, None, Damaged };
    // The view remembered for the document at path (made absolute); Damaged for a file that
    // cannot be read back, None when there is none. view is changed only when Found.
    Load load(const std::string& path, ViewState& view) const;
    // Remembers the view; false when it cannot be written (the view is then lost, nothing
    // else changes).
    bool save(const std::string& path, const ViewState& view) const;

    // The file holding path's view, and the bytes written into it.
    std::string fileFor(const std::string& path) const;
    static std::string encode(const std::string& path, const ViewState& view);
    // Why the views are off for the session, once: empty every other time.
    Message takeProblem();
    // false when bytes are not a sound view file of path.
    static bool decode(std::string_view bytes, const std::string& path, ViewState& view);

private:
    // Makes or checks the folder; false when it is not to be used (now, or for the session).
    bool usable() const;
    void removeOldest() const;
    std::string folder_;
    mutable Message refusal_;  // why the folder is off for the session
    bool reported_ = false;
};
