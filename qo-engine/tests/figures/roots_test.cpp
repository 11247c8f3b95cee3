// Complex-root paths: the user's roots marked, and the paths of the roots of
// z^2 + q = 0 recomputed through a fixture pack while q varies.
#include "figures/roots.h"

#include <gtest/gtest.h>

#include <cmath>

#include "qo/figures/planner.h"
#include "figures/xml.h"
#include "qo/pack/native.h"
#include "fixture_inputs.h"

namespace qo {
namespace {

// Checks the complex-plane figure: which outputs count as roots, where markers and labels go, and
// how paths are traced while q varies. The pack text below only declares the native procedure; the
// fixture loads it once and attaches roots_dispatch, which computes the roots for each run. A test
// builds a context and a budget, may add a varied input, and reads the resulting SVG text. The
// budget runs on a fake clock, so running out of time is decided by the test and not by the
// machine.
const char* kRootsPack = R"({
 "kinds": {"number": {"dim": ["0"], "unit": "1"}},
 "relations": [],
 "procedures": [
  {"key": "square_roots", "name": "Square roots", "primary": "x1", "native": true,
   "inputs": [{"symbol": "q", "kind": "number", "type": "number", "meaning": "the constant"}],
   "outputs": [{"symbol": "x1", "meaning": "first root"}, {"symbol": "x2", "meaning": "second root"},
               {"symbol": "product", "meaning": "product of the roots"}]}
 ]})";

// Shared by the tests of the fixture and read through fake_clock. SetUp puts it back to 1000000,
// so a test that moves it does not affect the next one.
uint64_t g_now_us = 0;

uint64_t fake_clock() { return g_now_us; }

Json complex_json(double re, double im) {
  Json z = Json::object();
  z.set("re", Json::number(re));
  z.set("im", Json::number(im));
  return z;
}

// The roots of z^2 + q = 0; q = 5 gives a plain number for x2, which a
// traced output may hold at any sample.
NativeResult roots_dispatch(std::string_view key, const InputMap& inputs) {
  // Special inputs come before the general case: q = 2 is refused, and q = 5 swaps the second root
  // for a plain number. A negative q has real roots, so q = -4 gives 2 and -2, while q = 4 gives
  // 2i and -2i. Only the last branch also returns the product, which equals q because (si)(-si) =
  // s * s.
  if (key != "square_roots") return NativeNotHandled{};
  double q = qo::fixture::input_as<double>(inputs, "q");
  if (q == 2) return NativeRejected{"q: not here"};
  double s = std::sqrt(std::fabs(q));
  if (q < 0) return NativeOutputs{{{"x1", complex_json(s, 0)}, {"x2", complex_json(-s, 0)}}, 0.0};
  if (q == 5) return NativeOutputs{{{"x1", complex_json(0, s)}, {"x2", Json::number(7.0)}}, 0.0};
  return NativeOutputs{{{"x1", complex_json(0, s)}, {"x2", complex_json(0, -s)}, {"product", Json::number(q)}}, 0.0};
}

FigureOutput output(std::string name, Json value, std::string label = "") {
  return FigureOutput{std::move(name), "", std::move(label), std::move(value)};
}

bool contains(const std::string& body, std::string_view part) { return body.find(part) != std::string::npos; }

// The (x, y) pairs of a path's data "Mx,y Lx,y ...".
std::vector<std::pair<double, double>> path_points(const std::string& body, std::string_view css_class) {
  // The closing quote after the class name is part of the search text, so asking for "qop-c" does
  // not find a "qop-c2" path. Only the first path of that class is read, and a missing one gives
  // an empty list.
  std::string open = "<path class=\"" + std::string(css_class) + "\" d=\"";
  size_t at = body.find(open);
  if (at == std::string::npos) return {};
  at += open.size();
  std::string d = body.substr(at, body.find('"', at) - at);
  std::vector<std::pair<double, double>> points;
  // At the top of each round i stands on the letter M or L, which i + 1 skips. The x value runs up
  // to the comma and the y value up to the next space or the end of the data.
  for (size_t i = 0; i < d.size();) {
    size_t comma = d.find(',', i);
    size_t end = d.find(' ', comma);
    if (end == std::string::npos) end = d.size();
    points.emplace_back(std::stod(d.substr(i + 1, comma - i - 1)), std::stod(d.substr(comma + 1, end - comma - 1)));
    i = end + 1;
  }
  return points;
}

// Loads the pack once for the whole suite and gives each test helpers for a budget, a solved
// context and a varied input.
class ComplexRoots : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto loaded = pack_load(kRootsPack);
    ASSERT_TRUE(loaded.has_value()) << loaded.error();
    pack_ = new Pack(std::move(*loaded));
    // The function can't be part of the JSON text, so it is attached after loading. The traced
    // runs get their roots from it.
    pack_->native = roots_dispatch;
  }
  static void TearDownTestSuite() {
    delete pack_;
    pack_ = nullptr;
  }
  void SetUp() override { g_now_us = 1000000; }
  // Needs the loaded pack and the clock value set by SetUp. A test that wants an exhausted budget
  // has to move the clock after this call.
  static FigureBudget calibrated_budget() {
    FigureBudget budget = fig_budget_start(*pack_, "square_roots", std::nullopt, 400, std::nullopt, fake_clock);
    fig_budget_calibrate(budget, 2000);
    return budget;
  }
  // Builds the answer for the entered q without a run, using the same formula as the general
  // branch of roots_dispatch. It holds for q >= 0 only; a negative q would put NaN in the
  // imaginary parts.
  static FigureContext context_at(double q) {
    FigureContext ctx;
    ctx.inputs = {{"q", q}};
    double s = std::sqrt(q);
    ctx.outputs = {output("x1", complex_json(0, s)), output("x2", complex_json(0, -s))};
    return ctx;
  }
  static VariedInput varied_q(double q, std::vector<double> values) {
    VariedInput v;
    v.name = "q";
    v.value = q;
    v.values = std::move(values);
    return v;
  }
  static Pack* pack_;
};

Pack* ComplexRoots::pack_ = nullptr;

TEST_F(ComplexRoots, UsersRootsWithoutAVariedInput) {
  FigureContext ctx;
  ctx.answer = "x1 = 1 + 2i;  x2 = 1 - 2i";
  ctx.outputs = {output("x1", complex_json(1, 2)), output("x2", complex_json(1, -2)), output("n", Json::number(5.0))};
  FigureBudget budget = calibrated_budget();
  // With no varied input there is nothing to trace, so no run is spent and the clipped group for
  // the paths stays empty. The markers are 201.8 apart for 4 units of imaginary part, or 50.45 a
  // unit. The plain number n gets neither a marker nor a place in the caption.
  auto fig = plot_complex_roots(ctx, budget, nullptr);
  ASSERT_TRUE(fig);
  EXPECT_EQ(budget.runs, 0u);
  EXPECT_EQ(fig->title, "The roots in the complex plane");
  EXPECT_EQ(fig->caption, "Your inputs give x1 = 1 + 2i, x2 = 1 - 2i.");
  // Each label beside its marker inside the plot: below the top one, above
  // the bottom one.
  EXPECT_TRUE(contains(fig->body,
                       "<g clip-path=\"url(#CLIPID)\"></g>"
                       "<circle class=\"qop-m\" cx=\"325.2\" cy=\"60.1\" r=\"6\"/>"
                       "<text class=\"qop-mt\" x=\"334.2\" y=\"78.1\">x1 = 1 + 2i</text>"
                       "<circle class=\"qop-m\" cx=\"325.2\" cy=\"261.9\" r=\"6\"/>"
                       "<text class=\"qop-mt\" x=\"334.2\" y=\"251.9\">x2 = 1 - 2i</text>"));
  EXPECT_TRUE(contains(fig->body, ">Real part</text>") && contains(fig->body, ">Imaginary part</text>"));
  EXPECT_EQ(figxml::check_body(fig->body), "");
}

TEST_F(ComplexRoots, WhichOutputsAreTraced) {
  FigureBudget budget = calibrated_budget();
  FigureContext plain;
  // A root needs both "re" and "im" as numbers. A plain number and an object without "im" leave
  // nothing to draw, so no figure comes back.
  plain.outputs = {output("x", Json::number(5.0)), output("y", *json_parse("{\"re\": 1}"))};
  EXPECT_FALSE(plot_complex_roots(plain, budget, nullptr));

  FigureContext five;
  // Six complex outputs are offered and the first four are shown, in output order.
  for (int i = 1; i <= 5; ++i) five.outputs.push_back(output("z" + std::to_string(i), complex_json(i, 0)));
  five.outputs.push_back(output("r<", complex_json(0, 1)));
  auto fig = plot_complex_roots(five, budget, nullptr);
  ASSERT_TRUE(fig);
  EXPECT_EQ(fig->caption, "Your inputs give z1 = 1, z2 = 2, z3 = 3, z4 = 4.");

  FigureContext odd;
  // The malformed "bad" is passed over without losing the good root beside it. The name a<b stays
  // plain in the caption and is escaped in the body.
  odd.outputs = {output("a<b", complex_json(3, 0)), output("bad", *json_parse("{\"re\": \"x\", \"im\": 1}"))};
  auto escaped = plot_complex_roots(odd, budget, nullptr);
  ASSERT_TRUE(escaped);
  EXPECT_EQ(escaped->caption, "Your inputs give a<b = 3.");
  EXPECT_TRUE(contains(escaped->body, ">a&lt;b = 3</text>"));
  EXPECT_EQ(figxml::check_body(escaped->body), "");

  FigureContext huge;
  // Each value fits in a double but their distance, 3.4e308, does not. The figure must still come
  // out as well-formed markup when the span overflows.
  huge.outputs = {output("x1", complex_json(1.7e308, 1)), output("x2", complex_json(-1.7e308, -1))};
  auto far = plot_complex_roots(huge, budget, nullptr);
  ASSERT_TRUE(far);
  EXPECT_EQ(figxml::check_body(far->body), "");
}

TEST_F(ComplexRoots, RadiusDrawsTheUnitCircle) {
  FigureBudget budget = calibrated_budget();
  // The circle is drawn when the output is named "radius" or when its label speaks of a radius, as
  // with the name r. It sits at the origin, with one unit measuring 100.9.
  for (const auto& [name, label] : {std::pair{"radius", ""}, std::pair{"r", "the radius of the circle"}}) {
    FigureContext ctx;
    ctx.outputs = {output("x1", complex_json(0.5, 0.5)), output("x2", complex_json(0.5, -0.5)),
                   output(name, Json::number(1.0), label)};
    auto fig = plot_complex_roots(ctx, budget, nullptr);
    ASSERT_TRUE(fig);
    EXPECT_TRUE(contains(fig->body,
                         "<g clip-path=\"url(#CLIPID)\"><circle class=\"qop-c4\" stroke-dasharray=\"5 4\" "
                         "cx=\"300.0\" cy=\"161.0\" r=\"100.9\"/></g>"))
        << name;
    EXPECT_EQ(fig->caption, "Your inputs give x1 = 0.5 + 0.5i, x2 = 0.5 - 0.5i. Dashed: the unit circle.");
  }
}

TEST_F(ComplexRoots, PathsFollowTheVariedInputInAscendingOrder) {
  FigureBudget budget = calibrated_budget();
  FigureContext ctx = context_at(4);
  // The values are out of order on purpose. Sorted and without the refused 2, the points stand for
  // q = 1, 4, 5, 9 and 16.
  VariedInput q = varied_q(4, {9, 1, 4, 2, 5, 16});
  auto fig = plot_complex_roots(ctx, budget, &q);
  ASSERT_TRUE(fig);
  EXPECT_EQ(fig->title, "The roots in the complex plane as q varies");
  EXPECT_TRUE(
      fig->caption.starts_with("Your inputs give x1 = 0 + 2i, x2 = 0 - 2i. The lines trace each root as q runs from "));
  EXPECT_TRUE(fig->caption.ends_with(" (the other inputs as entered)."));
  // q = 2 is refused and leaves no point; q = 5 gives x2 a plain number.
  auto up = path_points(fig->body, "qop-c");
  auto down = path_points(fig->body, "qop-c2");
  ASSERT_EQ(up.size(), 5u);
  ASSERT_EQ(down.size(), 5u);
  // SVG y grows downwards, so a growing imaginary part means a falling y. Points joined in the
  // order given would break this.
  for (size_t i = 1; i < up.size(); ++i) EXPECT_LT(up[i].second, up[i - 1].second) << i;
  // Index 2 is q = 5, where x2 is the plain number 7. It is plotted as 7 + 0i, to the right of the
  // point for q = 4, whose real part is 0.
  EXPECT_GT(down[2].first, down[1].first);
  EXPECT_EQ(figxml::check_body(fig->body), "");
}

TEST_F(ComplexRoots, ExhaustedBudgetLeavesOnlyTheMarkers) {
  FigureBudget budget = calibrated_budget();
  // The clock moves after the budget has been made, so the time is used up before the first run.
  // The figure survives with its markers and keeps the title about q.
  g_now_us += 300000;
  FigureContext ctx = context_at(4);
  VariedInput q = varied_q(4, {1, 4, 9});
  auto fig = plot_complex_roots(ctx, budget, &q);
  ASSERT_TRUE(fig);
  EXPECT_EQ(budget.runs, 0u);
  EXPECT_FALSE(contains(fig->body, "<path "));
  EXPECT_EQ(fig->title, "The roots in the complex plane as q varies");
  EXPECT_EQ(figxml::check_body(fig->body), "");
}

TEST_F(ComplexRoots, ThePlannerTracesTheRootsAlongTheFirstVariedInput) {
  // Gives the planner an empty remembered run, so the test starts from a known state.
  fig_remember_run(Json(), Outcome{}, 0);
  std::string json = fig_figures_json(*pack_, R"({"key": "square_roots", "inputs": {"q": 4}})", fake_clock);
  auto list = json_parse(json);
  ASSERT_TRUE(list && list->is_array()) << json;
  // Points into the parsed list, which has to stay alive until the last check.
  const Json* roots = nullptr;
  for (const Json& figure : list->items()) {
    EXPECT_EQ(figxml::check_document(*figure.find_string("svg")), "");
    if (*figure.find_string("title") == "The roots in the complex plane as q varies") roots = &figure;
  }
  ASSERT_TRUE(roots) << json.substr(0, 300);
  EXPECT_TRUE(contains(*roots->find_string("svg"), "<path class=\"qop-c2\""));
}

}  // namespace
}  // namespace qo
