// Figures for every worked example of the embedded pack.
//
// Each worked example is run as the desktop's compute step runs it, the run
// is remembered for the planner, and the figure entry is asked for its
// figures with a clock that stands still, so the plan depends on the run and
// step budget alone and the test is reproducible. Every figure must be one
// well-formed document on the fixed canvas with the one style sheet; every
// answer with a number must get a line plot or a bar chart. A
// capability the runner does not solve here (a native one whose procedure is
// not built in yet) is skipped, not failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../../../qo-engine/tests/figures/canvas.h"
#include "../../../qo-engine/tests/figures/xml.h"
#include "figure_requests.h"
#include "qo/pack/runner.h"
#include "qo/figures/data.h"
#include "qo/figures/planner.h"
#include "qo/figures/svg.h"
#include "qo/figures/work_window.h"
#include "qo/base/json.h"
#include "binding/model.h"
#include "qo/pack/pack.h"

namespace {

uint64_t still_clock() { return 0; }

bool has_number_output(const qo::Outcome& outcome) {
  for (const qo::OutcomeOutput& o : outcome.outputs) {
    if (qo::fig_number_of(o.value)) return true;
  }
  return false;
}

// A line or at least one bar: the figure shows the computed values.
bool draws_values(const std::string& svg) {
  return svg.find("<path class=\"qop-c") != std::string::npos || svg.find("<rect class=\"qop-b") != std::string::npos;
}

// The figures of one list; true when one of them draws the computed values.
bool expect_figure_list(const std::string& json, const std::string& dashed_key) {
  auto list = qo::json_parse(json);
  EXPECT_TRUE(list.has_value() && list->is_array()) << json.substr(0, 200);
  if (!list || !list->is_array()) return false;
  EXPECT_LE(list->items().size(), 4u);
  const std::string head = "<svg class=\"qop\" viewBox=\"0 0 520 340\" role=\"img\"";
  const std::string style = "<style>" + std::string(qo::svg_style_sheet()) + "</style>";
  bool values = false;
  std::set<std::string> slugs;
  for (size_t i = 0; i < list->items().size(); ++i) {
    const qo::Json& figure = list->items()[i];
    EXPECT_EQ(figure.members().size(), 4u);
    const std::string* slug = figure.find_string("slug");
    const std::string* svg = figure.find_string("svg");
    EXPECT_TRUE(slug && svg && figure.find_string("title") && figure.find_string("caption"));
    if (!slug || !svg || !figure.find_string("title")) return false;
    EXPECT_EQ(*slug, dashed_key + "-live-" + std::to_string(i + 1));
    EXPECT_TRUE(slugs.insert(*slug).second);
    EXPECT_EQ(figxml::check_document(*svg), "") << *slug;
    EXPECT_TRUE(svg->starts_with(head)) << *slug;
    EXPECT_EQ(svg->find(style), svg->find("<style>")) << *slug;
    EXPECT_FALSE(figure.find_string("title")->empty()) << *slug;
    EXPECT_EQ(figcanvas::texts_off_canvas(*svg), std::vector<std::string>{}) << *slug;
    EXPECT_EQ(figcanvas::texts_overlapping(*svg), std::vector<std::string>{}) << *slug;
    values = values || draws_values(*svg);
  }
  return values;
}

TEST(FiguresPack, EveryWorkedExampleGetsWellFormedFigures) {
  const qo::Pack& pack = tessary::model_pack();
  ASSERT_EQ(pack.procedures.size(), 100u);
  size_t planned = 0;
  for (const qo::Procedure& procedure : pack.procedures) {
    SCOPED_TRACE(procedure.key);
    qo::Json request = figexample::request_of(procedure.key, procedure.structured_example);
    qo::Outcome outcome = figrequests::compute(pack, request);
    if (outcome.code != qo::OutcomeCode::Solved) continue;
    ++planned;
    std::string json = qo::fig_figures_json(pack, qo::json_write(request), still_clock);
    std::string dashed = procedure.key;
    std::replace(dashed.begin(), dashed.end(), '_', '-');
    bool values = expect_figure_list(json, dashed);
    if (has_number_output(outcome)) {
      EXPECT_TRUE(values) << json.substr(0, 200);
    }
  }
  // The capabilities answered from formula trees always run.
  EXPECT_GE(planned, 32u);
}

// Every request a student meets first: the documented questions' forms,
// their check questions, and edge inputs that once pushed texts off the
// canvas or onto each other.
std::vector<qo::Json> form_and_edge_requests(const qo::Pack& pack) {
  std::vector<qo::Json> requests = figrequests::form_requests(pack);
  for (qo::Json& r : figrequests::edge_requests()) requests.push_back(std::move(r));
  return requests;
}

TEST(FiguresPack, FormCheckAndEdgeRequestsGetFiguresOnTheCanvas) {
  const qo::Pack& pack = tessary::model_pack();
  size_t planned = 0;
  for (const qo::Json& request : form_and_edge_requests(pack)) {
    const std::string text = qo::json_write(request);
    SCOPED_TRACE(text);
    if (figrequests::compute(pack, request).code != qo::OutcomeCode::Solved) continue;
    ++planned;
    std::string dashed = *request.find_string("key");
    std::replace(dashed.begin(), dashed.end(), '_', '-');
    expect_figure_list(qo::fig_figures_json(pack, text, still_clock), dashed);
  }
  EXPECT_GE(planned, 300u);
}

// The plan depends only on the request, the remembered run and the clock.
TEST(FiguresPack, PlansAreDeterministicForOneClock) {
  const qo::Pack& pack = tessary::model_pack();
  for (const qo::Procedure& procedure : pack.procedures) {
    SCOPED_TRACE(procedure.key);
    qo::Json request = figexample::request_of(procedure.key, procedure.structured_example);
    if (figrequests::compute(pack, request).code != qo::OutcomeCode::Solved) continue;
    std::string text = qo::json_write(request);
    std::string first = qo::fig_figures_json(pack, text, still_clock);
    EXPECT_EQ(qo::fig_figures_json(pack, text, still_clock), first);
  }
}

}  // namespace
