// Program entry, command line, title and model table (see app.h).
#include "shell/app.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <stb_image.h>

#include "pages/display_data.h"
#include "pages/state.h"
#include "shell/window.h"
#include "qo/base/embed.h"
#include "binding/model.h"
#include "selftest/selftest.h"

// Takes the program from its arguments to an exit status. The command line is first reduced to one
// kind of run; version and help print a line and return, the self-test returns its own status, and
// an interactive run gathers title, id and icon and hands them to the shell with a callback that
// creates the app. The title and the names shown to the user are derived from the one model entry
// or its catalogue record.
QO_RESOURCE_DECLARE(icon);

namespace desk {
namespace {

bool has_argument(const std::vector<std::string>& args, std::string_view a, std::string_view b = {}) {
  // An empty b means there is no second spelling; without that test an empty argument would match
  // it.
  return std::any_of(args.begin(), args.end(), [&](const std::string& s) { return s == a || (!b.empty() && s == b); });
}

// The element after the first occurrence of `name`; later occurrences are
// never looked at, and a first occurrence in last place means absent.
std::optional<std::string> option_value(const std::vector<std::string>& args, std::string_view name) {
  auto it = std::find(args.begin(), args.end(), name);
  if (it == args.end() || std::next(it) == args.end()) return std::nullopt;
  return *std::next(it);
}

void print(std::FILE* stream, const std::string& text) { std::fwrite(text.data(), 1, text.size(), stream); }

}  // namespace

std::optional<RgbaImage> app_icon() {
  const std::string_view png = QO_RESOURCE(icon);
  int width = 0, height = 0, channels = 0;
  // The final 4 makes the decoder return four bytes per pixel whatever the image holds; channels
  // only reports the source's own count.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), static_cast<int>(png.size()),
                                          &width, &height, &channels, 4);
  if (!pixels) return std::nullopt;
  RgbaImage image{static_cast<uint32_t>(width), static_cast<uint32_t>(height), {}};
  // The size is worked out in size_t because the cast comes first, so 64 by 64 gives 16384 bytes.
  // The pixels are copied before the decoder's buffer is freed.
  image.pixels.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return image;
}

const ModelEntry& app_model_entry() {
  // Built once, on the first call, and kept for the life of the process, so callers may hold on to
  // the returned reference.
  static const ModelEntry model_table[] = {{app_model_id, &tessary::model_pack, catalog_display_document()}};
  return model_table[0];
}

std::string app_title() {
  const IndexModel* own = catalog_find_entry(app_model_id);
  // A model the catalogue doesn't list still gets a usable title, the bare program name.
  if (!own) return "ZEPLOR";
  return "ZEPLOR " + own->display;
}

std::string app_program_name() { return "zeplor-" + std::string(app_model_entry().id); }

std::string app_version_line() {
  return app_title() + " " + std::string(app_version) + " (model " + std::string(app_model_entry().id) + ")\n";
}

std::string app_usage_line() {
  return "usage: " + app_program_name() +
         " [--open <model>/<capability>] [--theme dark|light] [--ask \"question\"] | --selftest | --version\n";
}

CommandLine app_parse_command_line(const std::vector<std::string>& args) {
  // The order of these tests is the precedence: version, help, self-test, then interactive. They
  // match anywhere in the arguments, so --selftest together with --help prints the usage, and the
  // options are read only when none of the three is present.
  if (has_argument(args, "-V", "--version")) return {RunKind::Version, {}};
  if (has_argument(args, "-h", "--help")) return {RunKind::Help, {}};
  if (has_argument(args, "--selftest")) return {RunKind::Selftest, {}};
  return {RunKind::Interactive,
          {option_value(args, "--open"), option_value(args, "--theme"), option_value(args, "--ask")}};
}

int app_main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  const CommandLine command = app_parse_command_line(args);
  switch (command.kind) {
    case RunKind::Version: print(stdout, app_version_line()); return 0;
    case RunKind::Help: print(stdout, app_usage_line()); return 0;
    case RunKind::Selftest: return selftest_run();
    case RunKind::Interactive: break;
  }
  // Only an interactive run gets this far. The launch options are copied out of the const command
  // and then moved into the callback, which owns them from there on.
  WindowOptions window;
  window.title = app_title();
  window.app_id = app_program_name();
  window.icon = app_icon();
  LaunchOptions launch = command.options;
  auto ran = shell_run(window, [launch = std::move(launch)](UiContext& ctx) { return app_create(ctx, launch); });
  if (!ran) {
    print(stderr, "ZEPLOR could not open its window: " + ran.error() + "\n");
    return 1;
  }
  // Detached workers may still be computing over the process's static data
  // (catalogue, pack, fonts); ending without the static destructors keeps
  // them from meeting that data half torn down.
  std::fflush(nullptr);
  // _Exit need not flush the standard streams, so the flush has to come before it.
  std::_Exit(0);
}

}  // namespace desk
