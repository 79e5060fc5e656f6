// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/Message.h"

std::string Message::text() const {
    std::vector<std::string> english;
    english.reserve(args_.size());
    // Arguments are Messages themselves, so their English is built recursively before
    // substitution; following messages are appended with no separator.
    for (const Message& a : args_) english.push_back(a.text());
    std::string out = substituteArgs(source_, english);
    for (const Message& m : next_) out += m.text();
    return out;
}
