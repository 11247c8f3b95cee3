// The command line: how the argument list is read, and the program's
// output and exit status when run as a process.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/app.h"
#include "shared/process.h"

namespace desk {
namespace {

// Checks the command line at two levels. The first tests call the parser, the text functions and
// app_icon directly; the later ones run the built program through run_program and compare its exit
// status and output streams. Argument lists sit in tables, so a new case is one more row. The
// process tests need the program already built where program_path looks.
struct ParseCase {
  std::vector<std::string> args;
  RunKind kind;
  std::optional<std::string> open, theme, ask;
};

// Version beats help, help beats selftest, and selftest beats an interactive run, wherever each
// stands. An option takes the next element whatever it looks like, and the scan still sees that
// element: --open --theme dark sets open to --theme and theme to dark. An option at the very end
// stays unset, while an empty value is set but empty, which differs from unset.
TEST(CommandLine, ScansWholeListWithFirstOccurrenceAndFixedPrecedence) {
  const ParseCase cases[] = {
      {{"zeplor-tessary"}, RunKind::Interactive, {}, {}, {}},
      {{"p", "--selftest", "--version"}, RunKind::Version, {}, {}, {}},
      {{"p", "--help", "--version"}, RunKind::Version, {}, {}, {}},
      {{"p", "-h", "-V"}, RunKind::Version, {}, {}, {}},
      {{"p", "--selftest", "-h"}, RunKind::Help, {}, {}, {}},
      {{"p", "--open", "x", "--selftest"}, RunKind::Selftest, {}, {}, {}},
      // Matching is exact: no other case, no attached value.
      {{"p", "--VERSION", "-v", "--theme=dark", "--Help"}, RunKind::Interactive, {}, {}, {}},
      // The program name takes part in the scan like any other element.
      {{"--version"}, RunKind::Version, {}, {}, {}},
      {{"--open", "tessary"}, RunKind::Interactive, "tessary", {}, {}},
      {{"p", "--open", "--theme", "dark"}, RunKind::Interactive, "--theme", "dark", {}},
      {{"p", "--theme"}, RunKind::Interactive, {}, {}, {}},
      {{"p", "--ask", "first", "--ask", "second"}, RunKind::Interactive, {}, {}, "first"},
      {{"p", "--ask", ""}, RunKind::Interactive, {}, {}, ""},
      {{"p", "--theme", "Light", "--theme", "dark"}, RunKind::Interactive, {}, "Light", {}},
      {{"p", "stray", "words"}, RunKind::Interactive, {}, {}, {}},
  };
  for (const ParseCase& c : cases) {
    const CommandLine line = app_parse_command_line(c.args);
    std::string shown;
    // The brackets keep an empty argument visible in the failure message.
    for (const std::string& a : c.args) shown += "[" + a + "]";
    EXPECT_EQ(line.kind, c.kind) << shown;
    EXPECT_EQ(line.options.open, c.open) << shown;
    EXPECT_EQ(line.options.theme, c.theme) << shown;
    EXPECT_EQ(line.options.ask, c.ask) << shown;
  }
}

TEST(CommandLine, VersionAndUsageLines) {
  EXPECT_EQ(app_title(), "ZEPLOR Tessary");
  EXPECT_EQ(app_program_name(), "zeplor-tessary");
  EXPECT_EQ(app_version_line(), "ZEPLOR Tessary 1.2.0 (model tessary)\n");
  EXPECT_EQ(app_usage_line(),
            "usage: zeplor-tessary [--open <model>/<capability>] [--theme dark|light] [--ask \"question\"] | "
            "--selftest | --version\n");
}

// ---- The built program as a process ----------------------------------------

TEST(WindowIcon, IsThe256PixelSquareRgbaImage) {
  const std::optional<RgbaImage> icon = app_icon();
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width, 256u);
  EXPECT_EQ(icon->height, 256u);
  // Asserted because the code below reads alpha bytes by index: 3, 7, 11 and so on, four bytes a
  // pixel.
  ASSERT_EQ(icon->pixels.size(), 256u * 256u * 4u);
  size_t opaque = 0;
  for (size_t i = 3; i < icon->pixels.size(); i += 4) opaque += icon->pixels[i] == 255;
  EXPECT_GT(opaque, 256u * 256u / 2) << "something is drawn";
  EXPECT_LT(icon->pixels[3], 128) << "the corner lies outside the rounded square";
}

TEST(ProgramProcess, PrintsVersionOrUsageAndExitsZero) {
  ASSERT_TRUE(std::filesystem::exists(program_path())) << program_path();
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // Spelled out again, not taken from app_version_line, so a new version number must change in
  // both tests.
  const std::string version = "ZEPLOR Tessary 1.2.0 (model tessary)\n";
  const std::string usage =
      "usage: zeplor-tessary [--open <model>/<capability>] [--theme dark|light] [--ask \"question\"] | --selftest | "
      "--version\n";
  const Case cases[] = {
      {{"--version"}, version},           {{"-V"}, version},   {{"--selftest", "--version"}, version},
      {{"--help", "--version"}, version}, {{"--help"}, usage}, {{"--selftest", "-h"}, usage},
  };
  for (const Case& c : cases) {
    const ProcessResult r = run_program(c.args);
    EXPECT_EQ(r.status, 0) << c.args[0];
    EXPECT_EQ(r.out, c.out) << c.args[0];
    EXPECT_EQ(r.err, "") << c.args[0];
  }
}

// The last line of a process's standard error: libraries of the display
// system may write their own lines before the program's report.
std::string last_line(const std::string& text) {
  if (text.empty() || text.back() != '\n') return text;
  // The search skips the final newline: in "a\nb\n", of size 4, it starts at index 2, finds the
  // newline at 1 and returns "b\n". A single line has no earlier newline and comes back whole.
  const size_t start = text.rfind('\n', text.size() - 2);
  return text.substr(start == std::string::npos ? 0 : start + 1);
}

TEST(ProgramProcess, InteractiveRunWithoutDisplayReportsTheWindowFailure) {
  // None of these holds an exact --help, --version or --selftest, so each run must get as far as
  // the window; status 1 shows that --help=1 and --Selftest were not matched.
  const std::vector<std::string> cases[] = {
      {},
      {"--theme", "dark"},
      {"--theme"},
      {"--open", "--theme", "dark"},
      {"--open", "tessary/percent_of_number"},
      {"--ask", "first", "--ask", "second"},
      {"--ask", ""},
      {"stray", "words", "--VERSION", "-v", "--help=1", "--Selftest"},
  };
  for (const std::vector<std::string>& args : cases) {
    std::string shown;
    for (const std::string& a : args) shown += "[" + a + "]";
    const ProcessResult r = run_program(args);
    EXPECT_EQ(r.status, 1) << shown;
    EXPECT_EQ(r.out, "") << shown;
    EXPECT_EQ(last_line(r.err).rfind("ZEPLOR could not open its window: ", 0), 0u) << shown << r.err;
  }
}

TEST(ProgramProcess, SelftestExitsWithTheCodeOfItsSummary) {
  const ProcessResult r = run_program({"stray", "--selftest"});
  const std::string summary = last_line(r.out);
  ASSERT_EQ(summary.rfind("SUMMARY ", 0), 0u) << r.out;
  // Either verdict is accepted here: the test ties the exit status to the printed summary, 0 for
  // PASS and 1 for FAIL, and does not itself demand a pass.
  const bool passed = summary.ends_with("=> PASS\n");
  EXPECT_TRUE(passed || summary.ends_with("=> FAIL\n")) << summary;
  EXPECT_EQ(r.status, passed ? 0 : 1);
}

}  // namespace
}  // namespace desk
