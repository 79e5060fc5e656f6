// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/CommandLine.h"

#include "core/formats/Convert.h"

#include <utility>
#include "core/text/Exceptions.h"

std::string commandLineHelp() {
    return "Usage: parvelin [--] [FILE]\n"
           "       parvelin --convert [--] IN OUT\n"
           "Parvelin, a desktop outliner.\n"
           "\n"
           "Arguments:\n"
           "  FILE               Tree file to open instead of the last one (after --, a\n"
           "                     name may start with -).\n"
           "\n"
           "Options:\n"
           "  --convert IN OUT   Convert the outline in IN and write it to OUT, without\n"
           "                     opening a window. The formats follow the extensions:\n"
           "                     .tre (tree file), .opml (OPML 2.0), .md (Markdown list)\n"
           "                     and .txt (indented text). Exits 0 on success (what\n"
           "                     the formats could not keep is counted on standard\n"
           "                     error), 1 when IN cannot be read or OUT written, and\n"
           "                     2 on wrong arguments or an unknown extension.\n"
           "  -h, --help         Show this help and exit.\n"
           "  -v, --version      Show the version and exit.\n";
}

std::vector<std::string> importNotes(const ImportReport& report) {
    std::vector<std::string> notes;
    auto count = [&notes](std::int64_t n, const std::string& one, const std::string& many) {
        if (n > 0) notes.push_back(std::to_string(n) + " " + (n == 1 ? one : many));
    };
    count(report.dropped, "note or other attribute was left out",
          "notes or other attributes were left out");
    count(report.misplaced, "outline element outside the body's outlines was left out",
          "outline elements outside the body's outlines were left out");
    count(report.linkDefinitions, "link reference definition was left out",
          "link reference definitions were left out");
    count(report.cutTexts, "text was cut to 255 characters", "texts were cut to 255 characters");
    if (report.entityLine > 0)
        notes.push_back("Line " + std::to_string(report.entityLine) +
                        ": entities the DOCTYPE declares are not expanded");
    return notes;
}

std::vector<Message> exportNotes(const ImportReport& report, const Message& format) {
    std::vector<Message> notes;
    const std::string n = std::to_string(report.lostEmptyItems);
    if (report.lostEmptyItems == 1)
        notes.push_back({PARVELIN_TR_NOOP("CommandLine",
                                          "%1 empty item could not be kept (%2 has no place for "
                                          "them; their subtrees moved up a level)"),
                         {n, format}});
    else if (report.lostEmptyItems > 1)
        notes.push_back({PARVELIN_TR_NOOP("CommandLine",
                                          "%1 empty items could not be kept (%2 has no place for "
                                          "them; their subtrees moved up a level)"),
                         {n, format}});
    const std::string b = std::to_string(report.lostTrailingBlanks);
    if (report.lostTrailingBlanks == 1)
        notes.push_back({PARVELIN_TR_NOOP("CommandLine",
                                          "%1 text lost blanks at their end (%2 has no place for "
                                          "them)"),
                         {b, format}});
    else if (report.lostTrailingBlanks > 1)
        notes.push_back({PARVELIN_TR_NOOP("CommandLine",
                                          "%1 texts lost blanks at their end (%2 has no place for "
                                          "them)"),
                         {b, format}});
    return notes;
}

namespace {

// IN and OUT of --convert: the words after it, a first "--" ending the options. A word that
// starts with "-" before it is an option --convert does not take.
std::optional<std::pair<std::string, std::string>> convertOperands(
    const std::vector<std::string>& args, std::string& err) {
    std::vector<std::string> operands;
    bool options = true;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (options && args[i] == "--") {
            options = false;
        } else if (options && args[i].size() > 1 && args[i][0] == '-') {
            err += "parvelin: --convert takes no option " + args[i] +
                   " (a file name starting with - goes after --)\n"
                   "Usage: parvelin --convert [--] IN OUT\n";
            return std::nullopt;
        } else {
            operands.push_back(args[i]);
        }
    }
    if (operands.size() != 2) {
        err +=
            "parvelin: --convert needs an input and an output file\n"
            "Usage: parvelin --convert [--] IN OUT\n";
        return std::nullopt;
    }
    for (const std::string& name : operands) {
        if (!formatOfFileName(name)) {
            err += "parvelin: " + name + ": unknown file type (use .tre, .opml, .md or .txt)\n";
            return std::nullopt;
        }
    }
    return std::pair{operands[0], operands[1]};
}

const char* formatName(OutlineFormat format) {
    switch (format) {
        case OutlineFormat::Tree:
            return "a tree file";
        case OutlineFormat::Opml:
            return "OPML";
        case OutlineFormat::Markdown:
            return "Markdown";
        case OutlineFormat::Text:
            return "text";
    }
    return "";
}

}  // namespace

std::optional<std::string> fileArgument(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--") return i + 1 < args.size() ? std::optional(args[i + 1]) : std::nullopt;
        if (!args[i].empty() && args[i][0] != '-') return args[i];
    }
    return std::nullopt;
}

std::optional<int> runCommandLine(const std::vector<std::string>& args, std::string_view version,
                                  std::string& out, std::string& err) {
    if (!args.empty() && args[0] == "--convert") {
        const auto files = convertOperands(args, err);
        if (!files) return 2;
        try {
            const ImportReport report = convertOutlineFile(files->first, files->second);
            for (const std::string& note : importNotes(report)) err += "parvelin: " + note + "\n";
            const OutlineFormat to = *formatOfFileName(files->second);
            if (!report.title.empty() && to != OutlineFormat::Opml)
                err += "parvelin: the title \"" + report.title + "\" was left out (" +
                       formatName(to) + " has no place for it)\n";
            for (const Message& note : exportNotes(report, std::string(formatName(to))))
                err += "parvelin: " + note.text() + "\n";
            return 0;
        } catch (const Exception& e) {
            err += std::string("parvelin: ") + e.what() + "\n";
            return 1;
        }
    }
    for (const std::string& a : args) {
        if (a == "--") break;
        if (a == "-h" || a == "--help" || a == "-?") {
            out += commandLineHelp();
            return 0;
        }
        if (a == "-v" || a == "--version") {
            out += "Parvelin " + std::string(version) + "\n";
            return 0;
        }
        if (a == "--convert") {
            err += "parvelin: --convert takes no other arguments\n";
            return 2;
        }
    }
    return std::nullopt;
}
