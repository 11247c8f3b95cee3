// The program itself: its command line, its name and title, and the static
// record of the one model compiled into it.
//
// This module decides what a run is (a one-line print, the batch self-test or
// an interactive window) and hands an interactive run to the window shell. It
// owns no window and draws nothing; it never reads a file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/transitions.h"
#include "app/model_entry.h"
#include "app/window.h"

namespace desk {

// "ZEPLOR " and the display name of the catalogue entry of the own model, or
// "ZEPLOR" alone when the catalogue has no such entry.
std::string app_title();
// "zeplor-tessary": the family word, a hyphen and the model name.
std::string app_program_name();

// What a run does, as decided from the whole argument list. A refused
// command line ends the run before any window opens.
enum class RunKind { Version, Help, Selftest, Interactive, Refused };

struct CommandLine {
  RunKind kind = RunKind::Interactive;
  LaunchOptions options;
  std::string problem;  // what was wrong, for a refused command line
};

// Reads the argument list. "-V"/"--version", then "-h"/"--help", anywhere in
// it (the program's name included) decide the run alone. Otherwise every
// element after the name must be "--selftest", or "--open", "--theme" or
// "--ask" followed by its value; an unknown word, a valued option without
// its value, a theme other than "dark" or "light" and an --open target that
// names neither the model nor one of its capabilities are refused.
CommandLine app_parse_command_line(const std::vector<std::string>& args);

// "ZEPLOR Tessary 1.2.0 (model tessary)", the usage line, the help (the
// usage line and one line per option) and the refusal of a command line
// (the program's name and the problem on one line, then the usage line),
// each ending in a line feed.
std::string app_version_line();
std::string app_usage_line();
std::string app_help_text();
std::string app_refusal_text(const CommandLine& command);

// The window's icon: the embedded 256×256 PNG decoded to RGBA, or none when
// it does not decode.
std::optional<RgbaImage> app_icon();

// The program's main function: returns the process exit status, 0 for an
// interactive run whose window opened, once it has closed and every worker
// of the window has been joined.
int app_main(int argc, char** argv);

}  // namespace desk
