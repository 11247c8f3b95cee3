// The self-test: its report lines and verdict from given records, its checks
// over small fixtures (a capability that is solved, unsolved, missing or
// stops; questions read as their own capability or not; formulas that
// typeset or not), and the whole run as a process.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "render/theme.h"
#include "typesetter/formula_tree.h"
#include "shared/process.h"
#include "selftest/phase.h"

namespace desk {
namespace {

// Exercises the self-test at three depths: its formatters and verdict on hand-filled totals, its
// checks on fixtures, and the program itself started with --selftest. In the capability tests,
// catalogue entries become one flat list of jobs, worker threads check them, and the results are
// gathered into one row per model. lines_of and count_prefixed take report text apart for
// formatter and process tests alike, and lines_of also expects the text to end in a line feed.
// Messages told by workers collect in a list shared by the file, so a test that counts them clears
// it first.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
    lines.push_back(text.substr(from, end - from));
  EXPECT_EQ(from, text.size()) << "every line ends in a line feed";
  return lines;
}

// The prefix must stand at the start of a line, so callers include the two leading spaces of list
// lines. Splitting through lines_of also checks the final line feed.
size_t count_prefixed(const std::string& text, std::string_view prefix) {
  size_t count = 0;
  for (const std::string& line : lines_of(text)) count += line.starts_with(prefix);
  return count;
}

// Numbering starts at 0, so 45 entries end in 44, and a list cut after forty ends with the entry
// numbered 39.
std::vector<std::string> numbered(std::string_view stem, size_t count) {
  std::vector<std::string> entries;
  for (size_t i = 0; i < count; ++i) entries.push_back(std::string(stem) + std::to_string(i));
  return entries;
}

// ---- report lines ----

TEST(SelftestReport, FixedLinesAndTableColumns) {
  // The version is written out here and in both process tests, so a new version number has to be
  // changed in all three.
  EXPECT_EQ(selftest_banner("ZEPLOR Tessary", 1), "ZEPLOR Tessary 1.2.0 self-test: 1 models\n");
  EXPECT_EQ(selftest_table_header(), "model                       caps  solved  figures  explain        ms\n");
  SelftestRow row;
  row.capabilities = 100;
  row.solved = 36;
  row.figures = 69;
  row.explained = 35;
  row.total_ms = 512.6;
  // Milliseconds are rounded to the nearest whole number, not cut: 512.6 prints as 513 and 0.4 as
  // 0.
  EXPECT_EQ(selftest_table_row("tessary", row),
            "tessary                      100      36       69       35       513\n");
  row.total_ms = 0.4;
  EXPECT_TRUE(selftest_table_row("tessary", row).ends_with("        0\n"));
}

TEST(SelftestReport, ListsAreCutAfterFortyExceptTheCrashed) {
  SelftestTotals totals;
  totals.not_answered = numbered("tessary/a", 45);
  totals.crashed = numbered("tessary/c", 45);
  totals.figures_not_drawn = numbered("tessary/f#", 41);
  const std::string text = selftest_list_lines(totals);
  EXPECT_EQ(count_prefixed(text, "  not answered: "), 40u);
  EXPECT_EQ(count_prefixed(text, "  crashed: "), 45u);
  EXPECT_EQ(count_prefixed(text, "  figure not drawn: "), 40u);
  const std::vector<std::string> lines = lines_of(text);
  // 40 unanswered, 45 crashed and 40 undrawn figures make 125 lines. The crashed therefore start
  // at index 40, and index 124 holds the last figure kept, f#39.
  ASSERT_EQ(lines.size(), 125u);
  EXPECT_EQ(lines[0], "  not answered: tessary/a0");
  EXPECT_EQ(lines[40], "  crashed: tessary/c0");
  EXPECT_EQ(lines[124], "  figure not drawn: tessary/f#39");
  EXPECT_EQ(selftest_list_lines(SelftestTotals{}), "");

  // The summary gives the full counts, 45 and 41, even though the lists above it were cut at
  // forty.
  const std::string summary = selftest_summary_line(1, totals, 0, 2, false);
  EXPECT_NE(summary.find(" not_answered=45 crashed=45 "), std::string::npos) << summary;
  EXPECT_NE(summary.find(" figures_not_drawn=41 "), std::string::npos) << summary;
}

TEST(SelftestReport, AskAndMathLinesWithTheirPercentages) {
  // With no questions asked the percentages must print as 0.0% instead of dividing by zero. In the
  // second case 3 of 7 is 42.86, shown as 42.9, and 6 of 7 is 85.71, shown as 85.7.
  EXPECT_EQ(selftest_ask_line({}), "ASK example_questions=0 read_as_own_capability=0 (0.0%) own_in_top6=0 (0.0%)\n");
  EXPECT_EQ(selftest_ask_line({7, 3, 6}),
            "ASK example_questions=7 read_as_own_capability=3 (42.9%) own_in_top6=6 (85.7%)\n");

  EXPECT_EQ(selftest_math_lines({}),
            "MATH formulas=0 typeset=0 (0.00%) shown_as_text=0 conditions=0 conditions_with_typeset_math=0 "
            "failed=0\n");
  // In order: formulas, typeset, conditions, conditions typeset, failures. The failure list is cut
  // after twenty while the MATH line still reports 25, and shown_as_text is the 3 formulas less
  // the 2 typeset.
  SelftestMath math{3, 2, 5, 4, numbered("tessary/k: fault ", 25)};
  const std::string text = selftest_math_lines(math);
  EXPECT_EQ(count_prefixed(text, "  formula not typeset: "), 20u);
  EXPECT_EQ(lines_of(text).front(), "  formula not typeset: tessary/k: fault 0");
  EXPECT_EQ(lines_of(text).back(),
            "MATH formulas=3 typeset=2 (66.67%) shown_as_text=1 conditions=5 conditions_with_typeset_math=4 "
            "failed=25");
}

TEST(SelftestReport, SummaryLine) {
  SelftestTotals totals;
  totals.capabilities = 100;
  totals.solved = 99;
  totals.figures = 180;
  totals.with_figures = 90;
  totals.explained = 98;
  totals.not_answered = {"tessary/x: NOT_SOLVED no"};
  // 1234.5 is an exact tie and is expected as its even neighbour 1234. The total of 12.345 seconds
  // keeps one decimal, 12.3.
  totals.slowest_ms = 1234.5;
  totals.slowest_label = "tessary/quartic_roots";
  EXPECT_EQ(selftest_summary_line(1, totals, 12.345, 8, false),
            "SUMMARY models=1 capabilities=100 solved=99 not_answered=1 crashed=0 figures=180 (capabilities with "
            "figures 90) figures_not_drawn=0 explained=98 slowest=1234ms (tessary/quartic_roots) total=12.3s "
            "threads=8 => FAIL\n");
  // The verdict printed is the last argument, not one worked out from the totals: empty totals
  // print PASS here, although selftest_passed refuses them. With no slowest capability the
  // parentheses stay empty.
  EXPECT_TRUE(selftest_summary_line(1, SelftestTotals{}, 0, 2, true)
                  .ends_with(" slowest=0ms () total=0.0s threads=2 => PASS\n"));
}

TEST(SelftestReport, PassNeedsEverythingCheckedAndSound) {
  SelftestTotals sound;
  sound.capabilities = sound.solved = 3;
  sound.figures = 4;
  struct Case {
    const char* what;
    SelftestTotals totals;
    SelftestMath math;
    bool passed;
  };
  // Three copies each spoil one thing in the sound totals, so a failing row points at a single
  // condition. The default totals hold zero solved of zero capabilities, which match, so an empty
  // run has to be refused by a condition of its own.
  SelftestTotals unsolved = sound, crashed = sound, not_drawn = sound, nothing;
  unsolved.solved = 2;
  crashed.crashed = {"tessary/k"};
  not_drawn.figures_not_drawn = {"tessary/k#plot"};
  SelftestMath bad_formula;
  bad_formula.failures = {"tessary/k: fault"};
  const Case cases[] = {
      {"all sound", sound, {}, true},
      {"one not solved", unsolved, {}, false},
      {"one crashed", crashed, {}, false},
      {"one figure without image", not_drawn, {}, false},
      {"one formula not typeset", sound, bad_formula, false},
      {"no capability checked", nothing, {}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(selftest_passed(c.totals, c.math), c.passed) << c.what;
}

TEST(SelftestReport, ThreadCountIsProcessorsUpToEightOrTwoWhenUnknown) {
  // A processor count of 0 is treated like a missing one and gives 2, whereas a known single
  // processor gives 1.
  const std::pair<std::optional<size_t>, unsigned> cases[] = {{16, 8},           {8, 8}, {3, 3}, {1, 1},
                                                              {std::nullopt, 2}, {0, 2}};
  for (auto [processors, threads] : cases)
    EXPECT_EQ(selftest_thread_count(processors), threads) << processors.value_or(999);
}

TEST(SelftestReport, TotalsKeepModelOrderAndTheFirstOfEqualSlowest) {
  // The first two rows tie at 40 ms, so a later row must be strictly slower to replace the label.
  // The third, at 41 ms, does.
  SelftestRow first, second, third;
  first.capabilities = 2, first.solved = 1, first.figures = 3, first.with_figures = 1, first.explained = 1;
  first.not_answered = {"a/x: NOT_SOLVED"};
  first.slowest_ms = 40, first.slowest_label = "a/y";
  second.capabilities = 1, second.solved = 1;
  second.not_answered = {"b/z: not in the model's data"};
  second.crashed = {"b/w"};
  second.slowest_ms = 40, second.slowest_label = "b/w";
  third.figures_not_drawn = {"c/v#plot"};
  third.slowest_ms = 41, third.slowest_label = "c/v";
  SelftestTotals totals;
  selftest_add_row(totals, first);
  selftest_add_row(totals, second);
  EXPECT_EQ(totals.capabilities, 3u);
  EXPECT_EQ(totals.solved, 2u);
  EXPECT_EQ(totals.figures, 3u);
  EXPECT_EQ(totals.with_figures, 1u);
  EXPECT_EQ(totals.explained, 1u);
  EXPECT_EQ(totals.not_answered, (std::vector<std::string>{"a/x: NOT_SOLVED", "b/z: not in the model's data"}));
  EXPECT_EQ(totals.crashed, std::vector<std::string>{"b/w"});
  EXPECT_EQ(totals.slowest_label, "a/y");
  selftest_add_row(totals, third);
  EXPECT_EQ(totals.slowest_label, "c/v");
  EXPECT_EQ(totals.figures_not_drawn, std::vector<std::string>{"c/v#plot"});
}

// ---- the capability check ----

std::mutex told_lock;
// The reference is handed out without the lock, so a test may read or clear the list only while no
// worker is running, that is, before the threads start or after they are joined.
std::vector<std::string>& told() {
  static std::vector<std::string> messages;
  return messages;
}
// Workers tell their failures from their own threads.
void keep_told(std::string_view message) {
  // The message is a view that may not outlive the call, so a string copy is stored, under the
  // lock because several workers can fail at once.
  const std::lock_guard guard(told_lock);
  told().emplace_back(message);
}

// A figure counts as drawn when its image pointer is set; an empty raster is enough, since no test
// here looks at pixels.
FigureImage figure(std::string slug, bool drawn) {
  FigureImage f;
  f.slug = std::move(slug);
  if (drawn) f.image = std::make_shared<const FigureRaster>();
  return f;
}

// A capability per behaviour: the key says what its run does.
CapabilitySteps fixture_steps() {
  CapabilitySteps steps;
  steps.form = [](std::string_view key) -> std::optional<CapabilityForm> {
    // No form for a key stands for a capability that the catalogue lists but the model's data
    // lacks.
    if (key == "missing") return std::nullopt;
    CapabilityForm form;
    form.key = std::string(key);
    return form;
  };
  steps.run = [](const CapabilityForm& form) -> CapabilityRun {
    CapabilityRun run;
    if (form.key == "throws") throw std::runtime_error("index out of range");
    // An int is not a std::exception, so a handler for that type alone would let it through, and
    // an exception that leaves a thread's body ends the whole process.
    if (form.key == "throws_other") throw 42;
    if (form.key == "unsolved") {
      run.result.outcome = "INVALID_INPUT";
      run.result.message = "p must be positive";
      return run;
    }
    run.result.outcome = "SOLVED";
    run.result.solved = true;
    if (form.key == "explained") run.result.explanation = "Because.";
    // One figure with an image and one without: both count as figures, the capability counts once
    // under with_figures, and the sweep is listed as not drawn.
    if (form.key == "drawn") run.figures = {figure("plot", true), figure("sweep", false)};
    return run;
  };
  return steps;
}

// The rows of the entries (by position) checked by `threads` workers.
std::vector<SelftestRow> check_on_workers(const std::vector<const IndexModel*>& entries, const CapabilitySteps& steps,
                                          int threads) {
  SelftestJobs jobs;
  for (size_t position = 0; position < entries.size(); ++position) {
    // Labels are built from these ids, not from the entry's own id, which is why the expected
    // texts begin with m0 or m2. An id is added even for a null entry, so that model still gets
    // its row.
    jobs.model_ids.push_back("m" + std::to_string(position));
    for (CapabilityJob& job : selftest_capability_jobs(position, entries[position]))
      jobs.capabilities.push_back(std::move(job));
  }
  // The results are sized before a thread starts, because growing the vector while workers use it
  // would move its elements under them.
  jobs.checks.resize(jobs.capabilities.size());
  jobs.check = [&](const CapabilityJob& job) {
    return selftest_check_capability(jobs.model_ids[job.model_index], job.key, steps, keep_told);
  };
  std::vector<std::thread> workers;
  for (int i = 0; i < threads; ++i) workers.emplace_back([&] { selftest_worker(jobs); });
  // The check refers to jobs and steps by reference, so the threads must end before this function
  // returns. Joining also makes their results visible before the rows are gathered.
  for (std::thread& worker : workers) worker.join();
  return selftest_rows(jobs);
}

TEST(SelftestCheck, EachCapabilityIsCountedOnceByWhatItsRunGave) {
  IndexModel entry;
  entry.id = "tessary";
  entry.topics = {{"One", {{"explained", "", ""}, {"unsolved", "", ""}, {"missing", "", ""}}},
                  {"Two", {{"throws", "", ""}, {"drawn", "", ""}, {"throws_other", "", ""}}}};
  // One worker and four must give the same row, so the counts and list order cannot depend on
  // scheduling. Of the six capabilities two are solved, two not answered and two crash.
  for (int threads : {1, 4}) {
    told().clear();
    const std::vector<SelftestRow> rows = check_on_workers({&entry}, fixture_steps(), threads);
    ASSERT_EQ(rows.size(), 1u);
    const SelftestRow& row = rows[0];
    EXPECT_EQ(row.capabilities, 6u);
    EXPECT_EQ(row.solved, 2u);
    EXPECT_EQ(row.explained, 1u);
    EXPECT_EQ(row.figures, 2u);
    EXPECT_EQ(row.with_figures, 1u);
    // In catalogue order, whichever worker took which capability.
    EXPECT_EQ(row.not_answered, (std::vector<std::string>{"m0/unsolved: INVALID_INPUT p must be positive",
                                                          "m0/missing: not in the model's data"}));
    EXPECT_EQ(row.crashed, (std::vector<std::string>{"m0/throws", "m0/throws_other"}));
    EXPECT_EQ(row.figures_not_drawn, std::vector<std::string>{"m0/drawn#sweep"});
    // Timings differ from run to run, so the checks stop at a slowest capability being named and
    // the total being no less than its time.
    EXPECT_FALSE(row.slowest_label.empty());
    EXPECT_GE(row.total_ms, row.slowest_ms);
    ASSERT_EQ(told().size(), 2u) << "both failures reach the hook";
    // Workers may report in either order. After sorting, "m0/throws stopped" comes before the
    // message about m0/throws_other, because a space sorts before an underscore.
    std::ranges::sort(told());
    EXPECT_NE(told()[0].find("m0/throws stopped"), std::string::npos);
    EXPECT_NE(told()[0].find("index out of range"), std::string::npos);
  }
}

TEST(SelftestCheck, ModelWithoutCatalogueEntryOrCapabilitiesChecksNothing) {
  const IndexModel* none = nullptr;
  IndexModel empty;
  empty.id = "tessary";
  empty.topics = {{"Empty topic", {}}};
  // The cast gives both elements the same pointer type; without it the type of the braced list
  // could not be deduced.
  for (const IndexModel* entry : {none, static_cast<const IndexModel*>(&empty)}) {
    const std::vector<SelftestRow> rows = check_on_workers({entry}, fixture_steps(), 2);
    // A model with nothing to check still yields a row, but its zero capabilities keep the verdict
    // at FAIL.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].capabilities, 0u);
    EXPECT_EQ(rows[0].total_ms, 0);
    SelftestTotals totals;
    selftest_add_row(totals, rows[0]);
    EXPECT_FALSE(selftest_passed(totals, {}));
    EXPECT_TRUE(selftest_summary_line(1, totals, 0, 2, false).ends_with("=> FAIL\n"));
  }
}

TEST(SelftestCheck, WorkersTakeEveryCapabilityExactlyOnceAndRowsFollowTheModels) {
  std::vector<IndexModel> entries(3);
  // The three models get 7, 14 and 21 topics of one capability each. The middle one is then
  // emptied, leaving 7, 0 and 21, so the third row goes wrong if a model without jobs is skipped
  // when rows are matched to models.
  for (size_t m = 0; m < entries.size(); ++m)
    for (size_t c = 0; c < 7 * (m + 1); ++c) entries[m].topics.push_back({"T", {{"c" + std::to_string(c), "", ""}}});
  entries[1].topics.clear();
  std::mutex lock;
  std::vector<std::string> checked;
  CapabilitySteps steps = fixture_steps();
  steps.run = [&](const CapabilityForm& form) {
    // Five workers call this step at once and append to one vector, so the lock covers the append.
    const std::lock_guard guard(lock);
    checked.push_back(form.key);
    CapabilityRun run;
    // Key c3 occurs in the first and the third model, so each of them loses one solved capability:
    // 6 of 7 in the first.
    run.result.outcome = form.key == "c3" ? "NO_SOLUTION" : "SOLVED";
    run.result.solved = form.key != "c3";
    return run;
  };
  const std::vector<SelftestRow> rows = check_on_workers({&entries[0], &entries[1], &entries[2]}, steps, 5);
  EXPECT_EQ(checked.size(), 7u + 21u);
  ASSERT_EQ(rows.size(), 3u);
  for (size_t m = 0; m < rows.size(); ++m) EXPECT_EQ(rows[m].model_index, m);
  EXPECT_EQ(rows[0].capabilities, 7u);
  EXPECT_EQ(rows[1].capabilities, 0u);
  EXPECT_EQ(rows[2].capabilities, 21u);
  EXPECT_EQ(rows[0].solved, 6u);
  // The outcome and the message are joined by a space even when the message is empty, hence the
  // trailing space.
  EXPECT_EQ(rows[2].not_answered, std::vector<std::string>{"m2/c3: NO_SOLUTION "});
}

// ---- questions and formulas ----

SearchRow row_of(std::string key, std::string model = "tessary") {
  SearchRow row;
  row.key = std::move(key);
  row.model_id = std::move(model);
  return row;
}

CapData cap_asking(std::string question) {
  CapData cap;
  cap.question = std::move(question);
  return cap;
}

TEST(SelftestQuestions, CountsOwnReadingsAndOwnAlternatives) {
  ModelData data;
  // Here "own" counts as both read and listed, and "listed" counts through its alternatives alone,
  // which gives 1 and 2. "elsewhere" has the right key under another model and does not count.
  // "unread" gets a fallback, and its own row among the suggestions does not count either.
  data.caps = {{"own", cap_asking("read as own")},
               {"listed", cap_asking("read as another, own listed")},
               {"elsewhere", cap_asking("own listed under another model")},
               {"unread", cap_asking("not read")},
               {"silent", cap_asking("")}};
  std::vector<std::string> asked;
  const auto ask = [&](std::string_view question) -> AskRoute {
    asked.emplace_back(question);
    AskReply reply;
    if (question == "read as own") reply.hit = row_of("own");
    if (question == "read as another, own listed") {
      reply.hit = row_of("other");
      reply.alternatives = {row_of("third"), row_of("listed")};
    }
    if (question == "own listed under another model") {
      reply.hit = row_of("other");
      reply.alternatives = {row_of("elsewhere", "other_model")};
    }
    if (question == "not read") return AskFallback{"No model reads this question.", {row_of("unread")}};
    return reply;
  };
  const SelftestAsk counts = selftest_ask_questions("tessary", data, ask);
  EXPECT_EQ(asked.size(), 4u) << "an empty worked question is not asked";
  EXPECT_EQ(counts.questions, 4u);
  EXPECT_EQ(counts.read_as_own, 1u);
  EXPECT_EQ(counts.own_in_top6, 2u);
}

class SelftestFormulas : public ::testing::Test {
 protected:
  // The test opens a toolkit frame, which needs a current context, so one is made before the
  // suite's first test.
  static void SetUpTestSuite() { app_create_headless_context(1320, 860); }
};

qo::Json tree(std::string_view text) {
  // Text that does not parse is reported and replaced by a JSON null, so the caller never reads a
  // missing value.
  auto parsed = qo::json_parse(text);
  EXPECT_TRUE(parsed.has_value()) << text;
  return parsed.value_or(qo::Json::null());
}

TEST_F(SelftestFormulas, CountsAndListsFormulasAndConditions) {
  const qo::Json sound = tree(R"(["g",[["i","x"],["o","="],["f",["n","1"],["n","2"]]]])");
  const qo::Json unsound = tree(R"(["f",["n","1"]])");
  // The fault's wording is taken from the validator and reused in the expected failures, so a
  // reworded message does not break this test. The tree is faulty because its "f" has one operand
  // where the sound one has two.
  const std::optional<std::string> fault = typeset_validate(unsound);
  ASSERT_TRUE(fault);

  CapData good;
  good.math = sound;
  good.conditions = {qo::Json::string("x > 0"), qo::Json::string("x < 9"), qo::Json::string("y")};
  // cond_math runs parallel to conditions: the first is typeset, the second has no tree and is no
  // failure, the third fails. Three conditions thus give one typeset and one entry in the
  // failures.
  good.cond_math = {sound, std::nullopt, unsound};
  CapData text_only;
  // An equation given only as text counts as a formula but neither as typeset nor as a failure.
  // With "good" and "bad" that makes three formulas; the empty "none" adds nothing.
  text_only.eq = {{"y = x", 0}};
  CapData bad;
  bad.math = unsound;
  ModelData data;
  data.caps = {{"good", good}, {"text_only", text_only}, {"bad", bad}, {"none", CapData{}}};

  ImGui::NewFrame();
  const SelftestMath math = selftest_typeset_formulas("tessary", data);
  ImGui::EndFrame();
  EXPECT_EQ(math.formulas, 3u);
  EXPECT_EQ(math.typeset, 1u);
  EXPECT_EQ(math.conditions, 3u);
  EXPECT_EQ(math.conditions_typeset, 1u);
  std::vector<std::string> failures = math.failures;
  // Sorting a copy keeps the comparison independent of the order in which capabilities and
  // conditions are visited.
  std::ranges::sort(failures);
  EXPECT_EQ(failures, (std::vector<std::string>{"tessary/bad: " + *fault, "tessary/good (condition): " + *fault}));
}

// ---- the whole run as a process ----

ProcessResult run_selftest(std::vector<std::string> environment) {
  return run_program({"--selftest"}, std::move(environment));
}

// The report's lines in their order: each line's kind must not come before
// the kind of the line above it.
int line_kind(const std::string& line) {
  const std::pair<std::string_view, int> kinds[] = {
      {"  not answered: ", 3},
      {"  crashed: ", 4},
      {"  figure not drawn: ", 5},
      {"ASK ", 6},
      {"  formula not typeset: ", 7},
      {"MATH ", 8},
      {"SUMMARY ", 9},
  };
  for (auto [prefix, kind] : kinds)
    if (line.starts_with(prefix)) return kind;
  // Banner and header are checked by position, so table rows are the lowest kind here, 2. An
  // unknown line gets -1, which is below any accepted predecessor and so fails the order check.
  return line.starts_with("tessary ") ? 2 : -1;
}

TEST(SelftestProcess, ReportHasItsLinesInOrderAndTheExitCodeFollowsTheVerdict) {
  const ProcessResult r = run_selftest({});
  const std::vector<std::string> lines = lines_of(r.out);
  // Six is the least a report can have: banner, header, one table row, ASK, MATH and SUMMARY. The
  // check is fatal because the lines are indexed next.
  ASSERT_GE(lines.size(), 6u) << r.out << r.err;
  EXPECT_EQ(lines[0], "ZEPLOR Tessary 1.2.0 self-test: 1 models");
  EXPECT_EQ(lines[1], "model                       caps  solved  figures  explain        ms");
  EXPECT_EQ(line_kind(lines[2]), 2) << lines[2];
  int previous = 2;
  for (size_t i = 3; i < lines.size(); ++i) {
    const int kind = line_kind(lines[i]);
    // Equal kinds may follow one another, since a list has many lines; that ASK and MATH come
    // exactly once is counted separately below.
    EXPECT_GE(kind, previous) << lines[i];
    previous = kind;
  }
  EXPECT_EQ(count_prefixed(r.out, "ASK "), 1u);
  EXPECT_EQ(count_prefixed(r.out, "MATH "), 1u);
  const std::string& summary = lines.back();
  ASSERT_TRUE(summary.starts_with("SUMMARY models=1 capabilities=100 ")) << summary;
  // Either verdict is accepted here. What must hold is the agreement: exit code 0 with PASS, 1
  // with FAIL.
  const bool passed = summary.ends_with(" => PASS");
  EXPECT_TRUE(passed || summary.ends_with(" => FAIL")) << summary;
  EXPECT_EQ(r.status, passed ? 0 : 1);
  // A sanitized build may add its own report; the program itself is quiet.
  EXPECT_EQ(r.err.find("start tessary"), std::string::npos) << r.err;
}

TEST(SelftestProcess, VerboseEvenWhenEmptyNamesEachModelOnStandardError) {
  // The variable is set but has no value, so its presence alone must turn the messages on. The
  // test above, which does not set it, expects no start line.
  const ProcessResult r = run_selftest({"ZEPLOR_SELFTEST_VERBOSE="});
  EXPECT_TRUE(r.err.starts_with("start tessary\n")) << r.err;
  EXPECT_TRUE(r.out.starts_with("ZEPLOR Tessary 1.2.0 self-test: 1 models\n"));
}

}  // namespace
}  // namespace desk
