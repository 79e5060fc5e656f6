#pragma once
// The command line that needs no window: --help, --version and --convert. It is read before
// the GUI starts, so these work without a display.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The help text, listing FILE and every option.
std::string commandLineHelp();

// args without the program name. Returns the exit status when the arguments were handled
// here (what to print goes to out and err), or none when the window should start (a FILE,
// no arguments, or options left to the GUI toolkit).
std::optional<int> runCommandLine(const std::vector<std::string>& args, std::string_view version,
                                  std::string& out, std::string& err);
