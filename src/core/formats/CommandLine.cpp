#include "core/formats/CommandLine.h"

#include "core/formats/Convert.h"
#include "core/text/Exceptions.h"

std::string commandLineHelp() {
    return "Usage: parvelin [FILE]\n"
           "       parvelin --convert IN OUT\n"
           "Parvelin, a desktop outliner.\n"
           "\n"
           "Arguments:\n"
           "  FILE               Tree file to open instead of the last one.\n"
           "\n"
           "Options:\n"
           "  --convert IN OUT   Convert the outline in IN and write it to OUT, without\n"
           "                     opening a window. The formats follow the extensions:\n"
           "                     .tre (tree file), .opml (OPML 2.0), .md (Markdown list)\n"
           "                     and .txt (indented text).\n"
           "  -h, --help         Show this help and exit.\n"
           "  -v, --version      Show the version and exit.\n";
}

std::optional<int> runCommandLine(const std::vector<std::string>& args, std::string_view version,
                                  std::string& out, std::string& err) {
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
    }
    if (args.empty() || args[0] != "--convert") {
        for (const std::string& a : args) {
            if (a == "--convert") {
                err += "parvelin: --convert takes no other arguments\n";
                return 2;
            }
        }
        return std::nullopt;
    }
    if (args.size() != 3) {
        err +=
            "parvelin: --convert needs an input and an output file\n"
            "Usage: parvelin --convert IN OUT\n";
        return 2;
    }
    try {
        const ImportReport report = convertOutlineFile(args[1], args[2]);
        if (report.dropped > 0)
            err += "parvelin: " + std::to_string(report.dropped) +
                   " notes or other attributes were left out\n";
        if (report.cutTexts > 0)
            err += "parvelin: " + std::to_string(report.cutTexts) +
                   " texts were cut to 255 characters\n";
        return 0;
    } catch (const Exception& e) {
        err += std::string("parvelin: ") + e.what() + "\n";
        return 1;
    }
}
