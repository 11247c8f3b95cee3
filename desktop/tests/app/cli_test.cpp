// The command line: how the argument list is read, and the program's
// output and exit status when run as a process.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app.h"
#include "shared/process.h"

namespace desk {
namespace {

// Three kinds of check run here: argument lists go straight into the parser, fixed texts and the
// icon are compared in the test process, and the built program is run to see its status, output
// and error text. A parse row holds the full list, program name first, and the kind, problem and
// options expected of it. An absent option is an empty optional, which differs from an option
// given an empty value. Rows that expect a refusal expect all three options absent.
struct ParseCase {
  std::vector<std::string> args;
  RunKind kind;
  std::string problem;
  std::optional<std::string> open, theme, ask;
};

TEST(CommandLine, VersionAndHelpWinAnywhereAndEveryOtherWordMustBeAnOption) {
  // Rows with two candidates settle precedence: "--help --version" gives Version although help
  // comes first, and "--bogus --help" gives Help, so both words are found before unknown options
  // are refused. In "--open --theme dark" the next option is not taken as the value, hence "needs
  // a value". The repeated theme "light", "purple" is accepted, so the value that does not count
  // is not checked either.
  const ParseCase cases[] = {
      {{"zeplor-tessary"}, RunKind::Interactive, "", {}, {}, {}},
      {{"p", "--selftest", "--version"}, RunKind::Version, "", {}, {}, {}},
      {{"p", "--help", "--version"}, RunKind::Version, "", {}, {}, {}},
      {{"p", "-h", "-V"}, RunKind::Version, "", {}, {}, {}},
      {{"p", "--selftest", "-h"}, RunKind::Help, "", {}, {}, {}},
      {{"p", "--bogus", "--help"}, RunKind::Help, "", {}, {}, {}},
      // The program's name takes part in the scan for version and help.
      {{"--version"}, RunKind::Version, "", {}, {}, {}},
      {{"p", "--open", "tessary", "--selftest"}, RunKind::Selftest, "", "tessary", {}, {}},
      {{"p", "--open", "tessary/percent_change"}, RunKind::Interactive, "", "tessary/percent_change", {}, {}},
      {{"p", "--open", "tessary/"}, RunKind::Interactive, "", "tessary/", {}, {}},
      {{"p", "--theme", "light", "--ask", "What is 15% of 80?"},
       RunKind::Interactive,
       "",
       {},
       "light",
       "What is 15% of 80?"},
      // Of an option given twice the first value counts.
      {{"p", "--ask", "first", "--ask", "second"}, RunKind::Interactive, "", {}, {}, "first"},
      {{"p", "--theme", "light", "--theme", "purple"}, RunKind::Interactive, "", {}, "light", {}},
      {{"p", "--ask", ""}, RunKind::Interactive, "", {}, {}, ""},
      // Matching is exact: no other case, no attached value.
      {{"p", "--VERSION", "-v"}, RunKind::Refused, "unknown option '--VERSION'", {}, {}, {}},
      {{"p", "-v"}, RunKind::Refused, "unknown option '-v'", {}, {}, {}},
      {{"p", "--theme=dark"}, RunKind::Refused, "unknown option '--theme=dark'", {}, {}, {}},
      {{"p", "--selftest", "--bogus"}, RunKind::Refused, "unknown option '--bogus'", {}, {}, {}},
      {{"p", "stray", "words"}, RunKind::Refused, "unexpected argument 'stray'", {}, {}, {}},
      {{"p", "--open", "--theme", "dark"}, RunKind::Refused, "--open needs a value", {}, {}, {}},
      {{"p", "--theme"}, RunKind::Refused, "--theme needs a value", {}, {}, {}},
      {{"p", "--ask", "--selftest"}, RunKind::Refused, "--ask needs a value", {}, {}, {}},
      {{"p", "--theme", "purple"}, RunKind::Refused, "--theme must be dark or light, not 'purple'", {}, {}, {}},
      {{"p", "--theme", "Light"}, RunKind::Refused, "--theme must be dark or light, not 'Light'", {}, {}, {}},
      {{"p", "--open", "nosuch/thing"},
       RunKind::Refused,
       "--open names no model or capability: 'nosuch/thing'",
       {},
       {},
       {}},
      {{"p", "--open", "tessary/nosuch"},
       RunKind::Refused,
       "--open names no model or capability: 'tessary/nosuch'",
       {},
       {},
       {}},
      {{"p", "--open", "Tessary"}, RunKind::Refused, "--open names no model or capability: 'Tessary'", {}, {}, {}},
  };
  for (const ParseCase& c : cases) {
    const CommandLine line = app_parse_command_line(c.args);
    // The brackets keep an empty argument visible in a failure message: the list p, --ask and an
    // empty word shows as [p][--ask][].
    std::string shown;
    for (const std::string& a : c.args) shown += "[" + a + "]";
    EXPECT_EQ(line.kind, c.kind) << shown;
    EXPECT_EQ(line.problem, c.problem) << shown;
    EXPECT_EQ(line.options.open, c.open) << shown;
    EXPECT_EQ(line.options.theme, c.theme) << shown;
    EXPECT_EQ(line.options.ask, c.ask) << shown;
  }
}

// Shared by the text test and the process tests, which compare it whole. The closing line feed
// belongs to it: the help's option lines are read from the offset right behind this text.
const std::string usage =
    "usage: zeplor-tessary [--open <model>/<capability>] [--theme dark|light] [--ask \"question\"] | --selftest | "
    "--version | --help\n";

TEST(CommandLine, VersionUsageAndHelpTexts) {
  EXPECT_EQ(app_title(), "ZEPLOR Tessary");
  EXPECT_EQ(app_program_name(), "zeplor-tessary");
  EXPECT_EQ(app_version_line(), "ZEPLOR Tessary 1.2.0 (model tessary)\n");
  EXPECT_EQ(app_usage_line(), usage);
  // The help: the usage line, then one line for each option it names.
  const std::string help = app_help_text();
  // The loop below starts at usage.size(), so a help text that does not begin with the usage line
  // must end the test here.
  ASSERT_TRUE(help.starts_with(usage));
  std::vector<std::string> lines;
  // Each pass cuts one line without its line feed and moves behind it: for a rest of "a\nb\n" the
  // lines are "a" and "b", and the loop ends when the offset reaches the size. The assertion on
  // the line feed also ends the test before npos + 1 could wrap to 0 and start the scan over
  // without end.
  for (size_t at = usage.size(); at < help.size();) {
    const size_t end = help.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "the help ends with a line feed";
    lines.push_back(help.substr(at, end - at));
    at = end + 1;
  }
  // In the order the help must list them. The two blanks at the end of each prefix pin where the
  // option's text stops, so an option with more text after it does not match.
  const char* options[] = {"  --open <model>/<capability>  ",
                           "  --theme dark|light  ",
                           "  --ask \"question\"  ",
                           "  --selftest  ",
                           "  -V, --version  ",
                           "  -h, --help  "};
  // An equal count is required before the loop, which uses one index for both lists.
  ASSERT_EQ(lines.size(), std::size(options));
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(lines[i].starts_with(options[i])) << lines[i];
  EXPECT_EQ(app_refusal_text(app_parse_command_line({"p", "--bogus"})),
            "zeplor-tessary: unknown option '--bogus'\n" + usage);
}

// The README's "Command line" section shows the help as the program prints
// it, indented by four blanks.
TEST(CommandLine, TheReadmeShowsTheHelpAsPrinted) {
  std::ifstream readme(QO_README_PATH);
  ASSERT_TRUE(readme) << QO_README_PATH;
  std::string line;
  // Stops at the introducing line or at the end of the README. A failed getline leaves the stream
  // in a failed state, so the assertion after the loop tells the two apart.
  while (std::getline(readme, line) && line != "`zeplor-tessary --help` prints:") {
  }
  ASSERT_TRUE(readme) << "no help in the README";
  // The blank line before the indented block is consumed here; left in place, it would end the
  // reading loop below at once, since it does not start with four blanks.
  std::getline(readme, line);
  EXPECT_EQ(line, "");
  std::string shown;
  while (std::getline(readme, line) && line.starts_with("    ")) shown += line.substr(4) + "\n";
  EXPECT_EQ(shown, app_help_text());
}

// ---- The built program as a process ----------------------------------------

TEST(WindowIcon, IsThe256PixelSquareRgbaImage) {
  const std::optional<RgbaImage> icon = app_icon();
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width, 256u);
  EXPECT_EQ(icon->height, 256u);
  // Four bytes for each pixel, 262144 in all. The size is asserted because the alpha checks below
  // index into the buffer.
  ASSERT_EQ(icon->pixels.size(), 256u * 256u * 4u);
  size_t opaque = 0;
  // Alpha is the fourth byte of a pixel, so the scan visits bytes 3, 7, 11 and so on. More than
  // 32768 of the 65536 pixels must be fully opaque.
  for (size_t i = 3; i < icon->pixels.size(); i += 4) opaque += icon->pixels[i] == 255;
  EXPECT_GT(opaque, 256u * 256u / 2) << "something is drawn";
  EXPECT_LT(icon->pixels[3], 128) << "the corner lies outside the rounded square";
}

TEST(ProgramProcess, PrintsVersionOrHelpAndExitsZero) {
  ASSERT_TRUE(std::filesystem::exists(program_path())) << program_path();
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::string version = "ZEPLOR Tessary 1.2.0 (model tessary)\n";
  const std::string help = app_help_text();
  // These lists leave out the program's name, unlike the parser's rows. Each needs at least one
  // argument, because the failure messages use the first one.
  const Case cases[] = {
      {{"--version"}, version},           {{"-V"}, version},  {{"--selftest", "--version"}, version},
      {{"--help", "--version"}, version}, {{"--help"}, help}, {{"--selftest", "-h"}, help},
      {{"--bogus", "-h"}, help},
  };
  for (const Case& c : cases) {
    const ProcessResult r = run_program(c.args);
    EXPECT_EQ(r.status, 0) << c.args[0];
    EXPECT_EQ(r.out, c.out) << c.args[0];
    EXPECT_EQ(r.err, "") << c.args[0];
  }
}

// Mistakes end the run before any window is tried: no display is needed to
// see them refused.
TEST(ProgramProcess, RefusesAMistakenCommandLineWithStatus2) {
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--theme", "purple"}, "--theme must be dark or light, not 'purple'"},
      {{"--open", "nosuch/thing"}, "--open names no model or capability: 'nosuch/thing'"},
      {{"--open", "--theme", "dark"}, "--open needs a value"},
      {{"stray", "--selftest"}, "unexpected argument 'stray'"},
  };
  for (const Case& c : cases) {
    const ProcessResult r = run_program(c.args);
    EXPECT_EQ(r.status, 2) << c.problem;
    EXPECT_EQ(r.out, "") << c.problem;
    // The whole error output is compared, not just its last line, so a refused run may write
    // nothing besides the problem and the usage line.
    EXPECT_EQ(r.err, "zeplor-tessary: " + c.problem + "\n" + usage) << c.problem;
  }
}

// The last line of a process's standard error: libraries of the display
// system may write their own lines before the program's report.
std::string last_line(const std::string& text) {
  // For "a\nb\n" the search starts at index 2, before the final line feed, finds the one at index
  // 1 and returns "b\n"; with one line only it finds none and returns all of it. Text without a
  // final line feed comes back whole.
  if (text.empty() || text.back() != '\n') return text;
  const size_t start = text.rfind('\n', text.size() - 2);
  return text.substr(start == std::string::npos ? 0 : start + 1);
}

TEST(ProgramProcess, InteractiveRunWithoutDisplayReportsTheWindowFailure) {
  // Argument lists the parser accepts, the empty one included, so the run gets past the command
  // line and fails at the window. Status 1 sets this failure apart from the 2 of a refused command
  // line.
  const std::vector<std::string> cases[] = {
      {},
      {"--theme", "dark"},
      {"--open", "tessary/percent_of_number"},
      {"--open", "tessary"},
      {"--ask", "first", "--ask", "second"},
      {"--ask", ""},
  };
  for (const std::vector<std::string>& args : cases) {
    std::string shown;
    for (const std::string& a : args) shown += "[" + a + "]";
    const ProcessResult r = run_program(args);
    EXPECT_EQ(r.status, 1) << shown;
    EXPECT_EQ(r.out, "") << shown;
    // A search limited to position 0 is a test for the prefix; the reason that follows the colon
    // is left open.
    EXPECT_EQ(last_line(r.err).rfind("ZEPLOR could not open its window: ", 0), 0u) << shown << r.err;
  }
}

TEST(ProgramProcess, SelftestExitsWithTheCodeOfItsSummary) {
  const ProcessResult r = run_program({"--selftest"});
  const std::string summary = last_line(r.out);
  ASSERT_EQ(summary.rfind("SUMMARY ", 0), 0u) << r.out;
  // The verdict is read from the summary and then held against the exit status. The test asks that
  // the two agree, so a reported FAIL with status 1 satisfies it as well.
  const bool passed = summary.ends_with("=> PASS\n");
  EXPECT_TRUE(passed || summary.ends_with("=> FAIL\n")) << summary;
  EXPECT_EQ(r.status, passed ? 0 : 1);
}

}  // namespace
}  // namespace desk
