// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/CommandLine.h"

#include "core/formats/Convert.h"

#include <utility>
#include "core/text/Errors.h"

// Returned untranslated; runCommandLine passes it through show when printing, so the help appears
// in the user's language. The exit statuses it lists (0, 1 and 2) are the ones runCommandLine
// returns for --convert.
Message commandLineHelp() {
    return PARVELIN_TR_NOOP(
        "CommandLine",
        "Usage: parvelin [--] [FILE]\n"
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
        "  -v, --version      Show the version and exit.\n");
}

// Notes come in a fixed order: dropped, misplaced, linkDefinitions, cutTexts, then the entity
// line. A zero count adds nothing, so a clean read gives an empty vector.
std::vector<Message> importNotes(const ImportReport& report) {
    std::vector<Message> notes;
    // Picks the singular text only for exactly one and passes the count as the decimal string for
    // %1. For example, dropped = 3 gives "3 notes or other attributes were left out". A count of
    // zero or below adds no note.
    auto count = [&notes](std::int64_t n, MessageText one, MessageText many) {
        if (n > 0) notes.push_back({n == 1 ? one : many, {std::to_string(n)}});
    };
    count(report.dropped,
          PARVELIN_TR_NOOP("CommandLine", "%1 note or other attribute was left out"),
          PARVELIN_TR_NOOP("CommandLine", "%1 notes or other attributes were left out"));
    count(report.misplaced,
          PARVELIN_TR_NOOP("CommandLine",
                           "%1 outline element outside the body's outlines was left out"),
          PARVELIN_TR_NOOP("CommandLine",
                           "%1 outline elements outside the body's outlines were left out"));
    count(report.linkDefinitions,
          PARVELIN_TR_NOOP("CommandLine", "%1 link reference definition was left out"),
          PARVELIN_TR_NOOP("CommandLine", "%1 link reference definitions were left out"));
    count(report.cutTexts, PARVELIN_TR_NOOP("CommandLine", "%1 text was cut to 255 characters"),
          PARVELIN_TR_NOOP("CommandLine", "%1 texts were cut to 255 characters"));
    // entityLine is a line number, not a count, so it has no plural form; 0 means no such line was
    // seen.
    if (report.entityLine > 0)
        notes.push_back(
            {PARVELIN_TR_NOOP("CommandLine",
                              "Line %1: entities the DOCTYPE declares are not expanded"),
             {std::to_string(report.entityLine)}});
    return notes;
}

// format is the reader-facing name from formatName and fills %2 in both notes; each kind of loss
// yields at most one note.
std::vector<Message> exportNotes(const ImportReport& report, const Message& format) {
    std::vector<Message> notes;
    // Turned into a string before the checks; it is used only when there is at least one lost
    // item.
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
    // Same singular/plural split as above, for texts whose trailing blanks the writer dropped.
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
    const std::vector<std::string>& args, std::vector<Message>& err) {
    std::vector<std::string> operands;
    bool options = true;
    // Starts at 1 because args[0] is "--convert" itself. After the first "--", every word is an
    // operand, including a second "--". A lone "-" is too short to count as an option, so it is
    // taken as a name.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (options && args[i] == "--") {
            options = false;
        } else if (options && args[i].size() > 1 && args[i][0] == '-') {
            err.push_back({PARVELIN_TR_NOOP("CommandLine",
                                            "--convert takes no option %1 (a file name starting "
                                            "with - goes after --)"),
                           {args[i]}});
            // The usage line follows the error; runCommandLine prints lines that start with
            // "Usage:" without the program's name.
            err.push_back(PARVELIN_TR_NOOP("CommandLine", "Usage: parvelin --convert [--] IN OUT"));
            return std::nullopt;
        } else {
            operands.push_back(args[i]);
        }
    }
    // Exactly two names are needed: "--convert a.tre" or "--convert a.tre b.md c.txt" both end
    // here.
    if (operands.size() != 2) {
        err.push_back(
            PARVELIN_TR_NOOP("CommandLine", "--convert needs an input and an output file"));
        err.push_back(PARVELIN_TR_NOOP("CommandLine", "Usage: parvelin --convert [--] IN OUT"));
        return std::nullopt;
    }
    // Names are checked in order and only the first unknown one is reported, without a usage line;
    // the caller exits with 2.
    for (const std::string& name : operands) {
        if (!formatOfFileName(name)) {
            err.push_back({PARVELIN_TR_NOOP("CommandLine",
                                            "%1: unknown file type (use .tre, .opml, .md or .txt)"),
                           {name}});
            return std::nullopt;
        }
    }
    return std::pair{operands[0], operands[1]};
}

// OPML and Markdown are names that stay the same in every language, so only the other two are
// marked for translation. The empty Message after the switch covers an enum value outside the four
// cases.
Message formatName(OutlineFormat format) {
    switch (format) {
        case OutlineFormat::Tree:
            return PARVELIN_TR_NOOP("CommandLine", "a tree file");
        case OutlineFormat::Opml:
            return "OPML";
        case OutlineFormat::Markdown:
            return "Markdown";
        case OutlineFormat::Text:
            return PARVELIN_TR_NOOP("CommandLine", "text");
    }
    return {};
}

// Each message on a line of its own after the program's name, as shown to the user.
void appendLines(std::string& to, const std::vector<Message>& messages,
                 const CommandLineTranslator& show) {
    // Every message, note or error, gets the "parvelin: " prefix.
    for (const Message& m : messages) to += "parvelin: " + show(m) + "\n";
}

}  // namespace

// Scans from index 0 because args holds no program name. Empty words and words starting with "-"
// are skipped as options. For example, {"--", "-notes.tre"} gives "-notes.tre", and a trailing
// "--" gives none.
std::optional<std::string> fileArgument(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--") return i + 1 < args.size() ? std::optional(args[i + 1]) : std::nullopt;
        if (!args[i].empty() && args[i][0] != '-') return args[i];
    }
    return std::nullopt;
}

std::string englishText(const Message& message) {
    return message.text();
}

std::optional<int> runCommandLine(const std::vector<std::string>& args, std::string_view version,
                                  std::string& out, std::string& err,
                                  const CommandLineTranslator& show) {
    // --convert is recognized only as the first word; anywhere else the loop below refuses it.
    if (!args.empty() && args[0] == "--convert") {
        std::vector<Message> problems;
        const auto files = convertOperands(args, problems);
        if (!files) {
            // The usage line stands alone, without the program's name before it.
            for (const Message& m : problems)
                err += (m.source().starts_with("Usage:") ? "" : "parvelin: ") + show(m) + "\n";
            return 2;
        }
        // Any Exception from reading or writing ends with exit status 1 and its message on err.
        // Unknown extensions were already refused above with status 2.
        try {
            const ImportReport report = convertOutlineFile(files->first, files->second);
            std::vector<Message> notes = importNotes(report);
            // convertOperands has already checked that both names have a known format, so this
            // optional holds a value.
            const OutlineFormat to = *formatOfFileName(files->second);
            // Only the OPML writer has a place for a title, so for any other output a non-empty
            // title is reported as lost.
            if (!report.title.empty() && to != OutlineFormat::Opml)
                notes.push_back({PARVELIN_TR_NOOP("CommandLine",
                                                  "the title \"%1\" was left out (%2 has no "
                                                  "place for it)"),
                                 {report.title, formatName(to)}});
            // Export notes come after the import notes and the title note.
            for (Message& note : exportNotes(report, formatName(to)))
                notes.push_back(std::move(note));
            // A successful convert still writes its notes to err, while the exit status stays 0.
            appendLines(err, notes, show);
            return 0;
        } catch (const Exception& e) {
            appendLines(err, {e.message()}, show);
            return 1;
        }
    }
    // Options are searched only before a "--", so a file called "-h" after it is not taken as
    // help. The first match wins: {"-v", "-h"} prints the version.
    for (const std::string& a : args) {
        if (a == "--") break;
        if (a == "-h" || a == "--help" || a == "-?") {
            out += show(commandLineHelp());
            return 0;
        }
        if (a == "-v" || a == "--version") {
            out += "Parvelin " + std::string(version) + "\n";
            return 0;
        }
        if (a == "--convert") {
            appendLines(
                err, {PARVELIN_TR_NOOP("CommandLine", "--convert takes no other arguments")}, show);
            return 2;
        }
    }
    // No option handled here: the caller starts the window, which may read FILE through
    // fileArgument.
    return std::nullopt;
}
