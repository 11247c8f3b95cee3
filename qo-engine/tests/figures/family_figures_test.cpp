// The figure kinds of the family's other models, planned end to end: every
// request of the fixture pack goes through the figure entry at several
// budgets, and every figure that comes back must be one well-formed document
// with no non-finite number, its texts on the canvas, made within the
// budget. Degenerate inputs give a caption or no figure, never a crash.
#include <gtest/gtest.h>

#include <regex>

#include "figures/canvas.h"
#include "figures/family_pack.h"
#include "figures/xml.h"
#include "qo/figures/planner.h"

namespace qo {
namespace {

using figfamily::family_pack;

std::string with_budget(const std::string& request, uint64_t budget) {
  return request.substr(0, request.size() - 1) + ", \"budget\": " + std::to_string(budget) + "}";
}

std::vector<Json> plan(const std::string& request) {
  figfamily::call_count() = 0;
  auto list = json_parse(fig_figures_json(family_pack(), request, figfamily::still_clock));
  EXPECT_TRUE(list && list->is_array()) << request;
  if (!list || !list->is_array()) return {};
  return list->items();
}

std::vector<std::string> titles_of(const std::vector<Json>& figures) {
  std::vector<std::string> titles;
  for (const Json& f : figures) titles.push_back(*f.find_string("title"));
  return titles;
}

void expect_sound_figures(const std::vector<Json>& figures, const std::string& request) {
  static const std::regex non_finite("[^A-Za-z](nan|inf)[^A-Za-z]");
  EXPECT_LE(figures.size(), kMaxFigures) << request;
  for (const Json& figure : figures) {
    const std::string& svg = *figure.find_string("svg");
    const std::string& title = *figure.find_string("title");
    EXPECT_EQ(figxml::check_document(svg), "") << title;
    EXPECT_FALSE(std::regex_search(svg, non_finite)) << title;
    EXPECT_EQ(figcanvas::texts_off_canvas(svg), std::vector<std::string>{}) << title;
  }
}

bool any_title_starts(const std::vector<std::string>& titles, const std::string& start) {
  return std::any_of(titles.begin(), titles.end(), [&](const std::string& t) { return t.starts_with(start); });
}

// The title each kind opens with.
std::string title_start(const std::string& kind) {
  if (kind == "truth table" || kind == "karnaugh map") return "Truth table";
  if (kind == "genotype") return "Probability of the dominant phenotype for each genotype";
  if (kind == "network") return "The ";
  if (kind == "letter shift") return "How far each letter";
  if (kind == "prefix plot") return "Score of the word for growing prefixes";
  return "Letters in common for the prefixes";
}

TEST(FamilyFigures, EveryKindIsPlannedSoundlyAtEveryBudget) {
  for (const auto& [kind, request] : figfamily::family_requests()) {
    SCOPED_TRACE(request);
    std::vector<Json> full = plan(request);
    std::vector<std::string> titles = titles_of(full);
    EXPECT_TRUE(any_title_starts(titles, title_start(kind))) << kind;
    expect_sound_figures(full, request);
    for (uint64_t budget : {1, 5, 12, 40}) {
      std::string limited = with_budget(request, budget);
      std::vector<Json> figures = plan(limited);
      EXPECT_LE(figfamily::call_count(), budget) << limited;  // the base run included
      expect_sound_figures(figures, limited);
    }
  }
}

// The checker itself: a text running off the right edge, and a rotated
// title too long for the height, are both caught.
TEST(FamilyFigures, CanvasCheckSeesTextsOffTheCanvas) {
  EXPECT_EQ(figcanvas::texts_off_canvas(R"(<svg><text class="qop-lt" x="200" y="20">fits</text></svg>)").size(), 0u);
  EXPECT_EQ(figcanvas::texts_off_canvas(
                R"(<svg><text class="qop-t" x="500" y="20" text-anchor="start">too long</text></svg>)")
                .size(),
            1u);
  std::string tall(60, 'x');
  EXPECT_EQ(figcanvas::texts_off_canvas(R"~(<svg><text class="qop-l" transform="translate(16,161.0) rotate(-90)" )~"
                                        R"(text-anchor="middle">)" +
                                        tall + "</text></svg>")
                .size(),
            1u);
  EXPECT_EQ(figcanvas::texts_off_canvas(R"(<svg><text class="qop-mt" x="96" y="5">a</text></svg>)").size(), 1u);
}

TEST(FamilyFigures, KarnaughMapsAndGridsEnterThePlan) {
  std::vector<std::string> map = titles_of(plan(figfamily::family_requests()[1].request));
  EXPECT_TRUE(any_title_starts(map, "Truth table: probability for every value of a, b, c, d, e, f"));
  std::vector<std::string> genes = titles_of(plan(figfamily::family_requests()[5].request));
  EXPECT_TRUE(any_title_starts(genes, "Probability of the dominant phenotype for every genotype of the first gene"));
  std::vector<std::string> table = titles_of(plan(figfamily::family_requests()[12].request));
  EXPECT_TRUE(any_title_starts(table, "Letters in common for the prefixes of a and b"));
}

// The network comes first among the kinds that read the answer's shapes.
TEST(FamilyFigures, NetworkLeadsTheAnswerShapedKinds) {
  std::vector<std::string> titles = titles_of(plan(figfamily::family_requests()[7].request));
  ASSERT_FALSE(titles.empty());
  EXPECT_EQ(titles.front(), "The network of edges (5 nodes, 5 edges)");
}

TEST(FamilyFigures, DegenerateInputsGiveNoFigureOrACaption) {
  struct Case {
    const char* request;
    const char* absent;  // a title start that must not appear
  };
  const Case cases[] = {
      {R"({"key": "tree", "inputs": {"edges": ""}})", "The computed tree_edges"},
      {R"({"key": "route", "inputs": {"edges": "A-B 1", "start": "Z", "goal": "A"}})", "The network"},
      {R"({"key": "satisfy", "inputs": {"f": "a and b and c and d and e and f and g and h"}})", "Truth table"},
      {R"({"key": "cross", "inputs": {"p1": "Aa", "p2": "aa", "p3": "A"}})", "Zzz"},
      {R"({"key": "caesar", "inputs": {"message": "", "shift": 1}})", "How far"},
      {R"({"key": "caesar", "inputs": {"message": "!", "shift": 1}})", "How far"},
      {R"({"key": "vote", "inputs": {"values": ""}})", "Truth table"},
      {R"({"key": "word_score", "inputs": {"word": "a"}})", "Score of the word for growing"},
  };
  for (const Case& c : cases) {
    std::vector<Json> figures = plan(c.request);
    expect_sound_figures(figures, c.request);
    EXPECT_FALSE(any_title_starts(titles_of(figures), c.absent)) << c.request;
  }

  // One variable; one gene.
  EXPECT_TRUE(any_title_starts(titles_of(plan(R"({"key": "satisfy", "inputs": {"f": "p or not p"}})")),
                               "Truth table of f over p"));
  std::vector<Json> one_gene = plan(R"({"key": "cross", "inputs": {"p1": "Aa", "p2": "aa"}})");
  expect_sound_figures(one_gene, "one gene");
  EXPECT_TRUE(any_title_starts(titles_of(one_gene), "Probability of the dominant phenotype for each genotype"));
}

}  // namespace
}  // namespace qo
