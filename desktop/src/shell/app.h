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

#include "pages/state.h"
#include "shell/model_entry.h"
#include "shell/window.h"

namespace desk {

// "ZEPLOR " and the display name of the catalogue entry of the own model, or
// "ZEPLOR" alone when the catalogue has no such entry.
std::string app_title();
// "zeplor-tessary": the family word, a hyphen and the model name.
std::string app_program_name();

// What a run does, as decided from the whole argument list.
enum class RunKind { Version, Help, Selftest, Interactive };

struct CommandLine {
  RunKind kind = RunKind::Interactive;
  LaunchOptions options;
};

// Reads the argument list, program name included (it takes part in every
// scan like any other element).
CommandLine app_parse_command_line(const std::vector<std::string>& args);

// "ZEPLOR Tessary 1.2.0 (model tessary)" and the usage line, each with its
// line feed.
std::string app_version_line();
std::string app_usage_line();

// The window's icon: the embedded 256×256 PNG decoded to RGBA, or none when
// it does not decode.
std::optional<RgbaImage> app_icon();

// The program's main function: returns the process exit status. An
// interactive run whose window opened ends the process itself when the
// window closes.
int app_main(int argc, char** argv);

}  // namespace desk
