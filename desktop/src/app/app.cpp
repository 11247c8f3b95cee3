// Program entry, command line, title and model table (see app.h).
#include "app/app.h"

#include <algorithm>
#include <cstdio>

#include <stb_image.h>

#include "display/display_data.h"
#include "workers/form.h"
#include "app/frame.h"
#include "render/theme.h"
#include "app/window.h"
#include "qo/base/embed.h"
#include "binding/model.h"
#include "selftest/selftest.h"

QO_RESOURCE_DECLARE(icon);

namespace desk {
namespace {

bool has_argument(const std::vector<std::string>& args, std::string_view a, std::string_view b = {}) {
  return std::any_of(args.begin(), args.end(), [&](const std::string& s) { return s == a || (!b.empty() && s == b); });
}

// What --help prints under the usage line, one option a line; the README's
// "Command line" section shows the same text.
constexpr std::string_view option_lines =
    "  --open <model>/<capability>  start on that capability's page (its key is shown there), or <model>'s page\n"
    "  --theme dark|light           start in the dark or the light colours\n"
    "  --ask \"question\"             start by asking a question in words\n"
    "  --selftest                   compute every worked example and report; exit 0 on PASS, 1 on FAIL\n"
    "  -V, --version                print the program's version and exit\n"
    "  -h, --help                   print this help and exit\n";

// An element that is an option, so never the value of the option before it.
bool is_option_word(std::string_view arg) { return arg.starts_with("--") || arg == "-V" || arg == "-h"; }

// The slot of a valued option, or none for any other word.
std::optional<std::string>* valued_option(LaunchOptions& options, std::string_view arg) {
  if (arg == "--open") return &options.open;
  if (arg == "--theme") return &options.theme;
  if (arg == "--ask") return &options.ask;
  return nullptr;
}

// Whether --open names the own model, alone or with one of its capabilities,
// exactly as opening the first page will read it.
bool names_something_to_open(std::string_view target) {
  const size_t slash = target.find('/');
  const std::string_view model_id = target.substr(0, slash);
  const std::string_view key = slash == std::string_view::npos ? std::string_view() : target.substr(slash + 1);
  if (model_id != app_model_entry().id) return false;
  return key.empty() || catalog_capability_form(key).has_value();
}

CommandLine refused(std::string problem) { return {RunKind::Refused, {}, std::move(problem)}; }

// The options after the program's name, read strictly: every element is an
// option or the value of the valued option before it; of an option given
// twice, the first value counts.
CommandLine read_options(const std::vector<std::string>& args) {
  LaunchOptions options;
  bool selftest = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--selftest") {
      selftest = true;
      continue;
    }
    std::optional<std::string>* slot = valued_option(options, arg);
    if (!slot) {
      return refused(arg.starts_with('-') ? "unknown option '" + arg + "'" : "unexpected argument '" + arg + "'");
    }
    if (i + 1 == args.size() || is_option_word(args[i + 1])) return refused(arg + " needs a value");
    ++i;
    if (!*slot) *slot = args[i];
  }
  if (options.theme && *options.theme != "dark" && *options.theme != "light")
    return refused("--theme must be dark or light, not '" + *options.theme + "'");
  if (options.open && !names_something_to_open(*options.open))
    return refused("--open names no model or capability: '" + *options.open + "'");
  return {selftest ? RunKind::Selftest : RunKind::Interactive, std::move(options), {}};
}

void print(std::FILE* stream, const std::string& text) { std::fwrite(text.data(), 1, text.size(), stream); }

}  // namespace

std::optional<RgbaImage> app_icon() {
  const std::string_view png = QO_RESOURCE(icon);
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), static_cast<int>(png.size()),
                                          &width, &height, &channels, 4);
  if (!pixels) return std::nullopt;
  RgbaImage image{static_cast<uint32_t>(width), static_cast<uint32_t>(height), {}};
  image.pixels.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return image;
}

const ModelEntry& app_model_entry() {
  static const ModelEntry model_table[] = {{own_model_id, &tessary::model_pack, catalog_display_document()}};
  return model_table[0];
}

std::string app_title() {
  const IndexModel* own = catalog_find_entry(own_model_id);
  if (!own) return "ZEPLOR";
  return "ZEPLOR " + own->display;
}

std::string app_program_name() { return "zeplor-" + std::string(app_model_entry().id); }

std::string app_version_line() {
  return app_title() + " " + std::string(app_version) + " (model " + std::string(app_model_entry().id) + ")\n";
}

std::string app_usage_line() {
  return "usage: " + app_program_name() +
         " [--open <model>/<capability>] [--theme dark|light] [--ask \"question\"] | --selftest | --version | "
         "--help\n";
}

std::string app_help_text() { return app_usage_line() + std::string(option_lines); }

std::string app_refusal_text(const CommandLine& command) {
  return app_program_name() + ": " + command.problem + "\n" + app_usage_line();
}

CommandLine app_parse_command_line(const std::vector<std::string>& args) {
  if (has_argument(args, "-V", "--version")) return {RunKind::Version, {}, {}};
  if (has_argument(args, "-h", "--help")) return {RunKind::Help, {}, {}};
  return read_options(args);
}

int app_main(int argc, char** argv) {
  shell_mark_start("main");
  const std::vector<std::string> args(argv, argv + argc);
  const CommandLine command = app_parse_command_line(args);
  switch (command.kind) {
    case RunKind::Version: print(stdout, app_version_line()); return 0;
    case RunKind::Help: print(stdout, app_help_text()); return 0;
    case RunKind::Refused: print(stderr, app_refusal_text(command)); return 2;
    case RunKind::Selftest: return selftest_run(app_model_entry(), app_title());
    case RunKind::Interactive: break;
  }
  // The fonts are baked while the window opens.
  app_bake_fonts_ahead([] { shell_mark_start("baked"); });
  WindowOptions window;
  window.before_toolkit = app_await_baked_fonts;
  window.title = app_title();
  window.app_id = app_program_name();
  window.icon = app_icon();
  LaunchOptions launch = command.options;
  auto ran = shell_run(window, [launch = std::move(launch)](UiContext& ctx) { return app_create(ctx, launch); });
  if (!ran) {
    app_await_baked_fonts();
    print(stderr, "ZEPLOR could not open its window: " + ran.error() + "\n");
    return 1;
  }
  // Every worker of the window was stopped and joined as it closed, so
  // nothing runs any more over the process's static data.
  return 0;
}

}  // namespace desk
