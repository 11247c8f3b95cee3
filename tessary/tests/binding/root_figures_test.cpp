// The roots figures of the cubic and quartic capabilities: every root's
// marker and label can be read.
//
// Each worked example, documented form and check question of the two
// capabilities, and equations whose roots stand at the corners of a square
// or on one line (x^4 + 1 = 0, x^4 - 1 = 0, x^3 - 1 = 0), is planned as the
// desktop plans it; in the figure of the roots in the complex plane no root
// label may cover another root's marker or another label, and every label
// stays on the canvas.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "../../../qo-engine/tests/figures/canvas.h"
#include "../../../qo-engine/tests/figures/example.h"
#include "binding/model.h"
#include "qo/base/json.h"
#include "qo/figures/planner.h"
#include "qo/figures/work_window.h"
#include "qo/pack/pack.h"
#include "qo/pack/runner.h"

namespace {

uint64_t still_clock() { return 0; }

bool is_root_capability(std::string_view key) { return key == "cubic_roots" || key == "quartic_roots"; }

std::vector<qo::Json> root_requests(const qo::Pack& pack) {
  std::vector<qo::Json> requests;
  const auto request = [](const std::string& key, const qo::Json& inputs) {
    return qo::Json::object({{"key", qo::Json::string(key)}, {"inputs", inputs}});
  };
  for (const qo::Procedure& procedure : pack.procedures) {
    if (is_root_capability(procedure.key))
      requests.push_back(figexample::request_of(procedure.key, procedure.structured_example));
  }
  for (const qo::Json& form : pack.forms) {
    const std::string* key = form.find_string("key");
    const qo::Json* inputs = form.find("inputs");
    if (!key || !is_root_capability(*key) || !inputs) continue;
    requests.push_back(request(*key, *inputs));
    const qo::Json* checks = form.find("checks");
    if (!checks || !checks->is_array()) continue;
    for (const qo::Json& check : checks->items()) {
      if (const qo::Json* check_inputs = check.find("inputs")) requests.push_back(request(*key, *check_inputs));
    }
  }
  for (const char* call :
       {"solve('quartic_roots', a=1, b=0, c=0, d=0, e=1)", "solve('quartic_roots', a=1, b=0, c=0, d=0, e=-1)",
        "solve('quartic_roots', a=1, b=0, c=0, d=0, e=16)", "solve('quartic_roots', a=1, b=0, c=2, d=0, e=2)"}) {
    requests.push_back(figexample::request_of("quartic_roots", call));
  }
  for (const char* call : {"solve('cubic_roots', a=1, b=0, c=0, d=-1)", "solve('cubic_roots', a=1, b=0, c=0, d=1)",
                           "solve('cubic_roots', a=1, b=-1, c=1, d=-1)"}) {
    requests.push_back(figexample::request_of("cubic_roots", call));
  }
  return requests;
}

struct Marker {
  double cx = 0;
  double cy = 0;
  double r = 0;
};

std::vector<Marker> root_markers(std::string_view svg) {
  std::vector<Marker> markers;
  for (size_t at = svg.find("<circle class=\"qop-m\""); at != std::string_view::npos;
       at = svg.find("<circle class=\"qop-m\"", at + 1)) {
    const std::string_view tag = svg.substr(at, svg.find('>', at) - at);
    markers.push_back({std::strtod(figcanvas::attribute(tag, "cx").c_str(), nullptr),
                       std::strtod(figcanvas::attribute(tag, "cy").c_str(), nullptr),
                       std::strtod(figcanvas::attribute(tag, "r").c_str(), nullptr)});
  }
  return markers;
}

bool covers(const figcanvas::TextBox& box, const Marker& m) {
  return box.left < m.cx + m.r && m.cx - m.r < box.right && box.top < m.cy + m.r && m.cy - m.r < box.bottom;
}

// The labels that cover a marker, each with the marker's centre.
std::vector<std::string> labels_on_markers(std::string_view svg) {
  std::vector<std::string> found;
  const std::vector<Marker> markers = root_markers(svg);
  for (const figcanvas::TextBox& box : figcanvas::text_boxes(svg)) {
    if (box.text.find(" = ") == std::string::npos) continue;  // the root labels
    for (const Marker& m : markers) {
      if (covers(box, m))
        found.push_back(box.text + " on (" + std::to_string(m.cx) + ", " + std::to_string(m.cy) + ")");
    }
  }
  return found;
}

TEST(RootFigures, EveryRootLabelLeavesTheMarkersAndTheOtherTextsFree) {
  const qo::Pack& pack = tessary::model_pack();
  size_t drawn = 0;
  for (const qo::Json& request : root_requests(pack)) {
    const std::string text = qo::json_write(request);
    SCOPED_TRACE(text);
    qo::RunRequest parts = qo::request_from_json(request);
    qo::Outcome outcome;
    qo::StepWindow w =
        qo::fig_run_counted(std::nullopt, [&] { outcome = qo::run(pack, parts.key, parts.inputs, parts.target); });
    if (outcome.code != qo::OutcomeCode::Solved) continue;
    qo::fig_remember_run(request, outcome, w.used);
    auto figures = qo::json_parse(qo::fig_figures_json(pack, text, still_clock));
    ASSERT_TRUE(figures && figures->is_array());
    for (const qo::Json& figure : figures->items()) {
      const std::string* title = figure.find_string("title");
      const std::string* svg = figure.find_string("svg");
      if (!title || !svg || !title->starts_with("The roots in the complex plane")) continue;
      ++drawn;
      EXPECT_EQ(labels_on_markers(*svg), std::vector<std::string>{});
      EXPECT_EQ(figcanvas::texts_overlapping(*svg), std::vector<std::string>{});
      EXPECT_EQ(figcanvas::texts_off_canvas(*svg), std::vector<std::string>{});
    }
  }
  EXPECT_GE(drawn, 10u) << "the roots figure is drawn for these equations";
}

}  // namespace
