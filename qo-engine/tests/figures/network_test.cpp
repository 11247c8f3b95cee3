// Network drawings: where the edges come from (an edges input or outputs
// naming edges), where the nodes sit (a circle or given coordinates), and
// which nodes are filled, ringed or given values.
#include "figures/network.h"

#include <gtest/gtest.h>

#include "figures/family_pack.h"
#include "figures/xml.h"

namespace qo {
namespace {

using figfamily::decl;
using figfamily::output;

size_t count_of(const std::string& text, const std::string& part) {
  size_t n = 0;
  // The search resumes one character after the last hit, not after its end, so overlapping matches
  // are counted too.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// One declared input together with its value as the user would type it; the type is the declared
// name, such as edges, matrix or text.
struct GraphInput {
  std::string name;
  std::string type;
  std::string value;
};

// Builds a context by hand, without a pack or a run. Each input is entered in input_specs and in
// inputs at the same position, so a declaration and its value stay paired.
FigureContext graph(const std::vector<GraphInput>& inputs, std::vector<FigureOutput> outputs = {}) {
  FigureContext ctx;
  for (const GraphInput& in : inputs) {
    ctx.input_specs.push_back(decl(in.name, in.type));
    ctx.inputs.push_back({in.name, in.value});
  }
  ctx.outputs = std::move(outputs);
  return ctx;
}

// A chain of n nodes N0, N1, ... as an edges text, weighted or not.
std::string chain(size_t n, bool weighted) {
  std::string text;
  // Writing the bound as i + 1 < n keeps it right for n = 0, where n - 1 would wrap around. A
  // chain of n nodes has n - 1 edges: chain(3, true) gives N0-N1 2.5, N1-N2 2.5.
  for (size_t i = 0; i + 1 < n; ++i) {
    if (i > 0) text += ", ";
    text += "N" + std::to_string(i) + "-N" + std::to_string(i + 1) + (weighted ? " 2.5" : "");
  }
  return text;
}

// An empty edges input gives way to an output naming edges; three nodes on
// the circle, the first at the top.
TEST(Network, OutputEdgesOnACircle) {
  FigureContext ctx = graph({{"roads", "edges", ""}}, {output("edges", R"([["A", "B"], ["B", "C"]])")});
  auto figure = plot_network(ctx);
  ASSERT_TRUE(figure);
  EXPECT_EQ(figure->title, "The computed edges as a graph");
  EXPECT_EQ(figure->caption, "The 2 edges as given, drawn with the nodes on a circle.");
  // Edges first, under the nodes; each node a disc with its name on it.
  EXPECT_EQ(figxml::shapes(figure->body), (std::vector<std::string>{
                                              "line.qop-k 300,56 418,219.5",
                                              "line.qop-k 418,219.5 182,219.5",
                                              "circle.qop-d4 300,56 r13",
                                              "text.qop-bt 300,60.5 middle 'A'",
                                              "circle.qop-d4 418,219.5 r13",
                                              "text.qop-bt 418,224 middle 'B'",
                                              "circle.qop-d4 182,219.5 r13",
                                              "text.qop-bt 182,224 middle 'C'",
                                          }));
}

// Through the pack: the route's input edges with weights, the path filled,
// start and goal ringed, the distances under the nodes, the answer above.
TEST(Network, RouteThroughThePack) {
  // The shortest way is A-B-C-E with 4 + 3 + 1 = 8; going through D costs 2 + 6 + 1 = 9. The
  // caption names the four nodes of that way first and D after them.
  auto s = figfamily::solve("route", R"({"edges": "A-B 4, B-C 3, A-D 2, D-C 6, C-E 1", "start": "A", "goal": "E"})");
  ASSERT_TRUE(s);
  auto figure = plot_network(s->ctx);
  ASSERT_TRUE(figure);
  EXPECT_EQ(figure->title, "The network of edges (5 nodes, 5 edges)");
  EXPECT_EQ(figure->caption,
            "The 5 edges as given (weights written on them), drawn with the nodes on a circle. Filled: nodes named "
            "by the answer (A, B, C, E, D). Ringed: nodes named in the inputs (A, E). Under each node: its reach.");
  const std::string& body = figure->body;
  EXPECT_EQ(figxml::check_body(body), "");
  // The answer line has to be the first element of the body, so its opening tag is compared along
  // with the text.
  EXPECT_TRUE(body.starts_with("<text class=\"qop-mt\" x=\"96\" y=\"20\">distance = 8")) << body.substr(0, 120);
  EXPECT_EQ(count_of(body, "<line class=\"qop-k\""), 5u);
  // Radius 18.0 belongs to the rings, here one around A and one around E; the discs have their
  // own, smaller radius.
  EXPECT_EQ(count_of(body, "r=\"18.0\"/>"), 2u);
  // The closing quote in the pattern matters: it matches the filled class qop-d but not qop-d4,
  // the class of plain nodes.
  EXPECT_EQ(count_of(body, "<circle class=\"qop-d\""), 5u);
  for (const char* weight : {">4</text>", ">3</text>", ">2</text>", ">6</text>", ">1</text>"}) {
    EXPECT_NE(body.find(weight), std::string::npos) << weight;
  }
  // A at the top: its distance 0 under it.
  EXPECT_NE(body.find("<text class=\"qop-vt\" x=\"300.0\" y=\"84.0\" text-anchor=\"middle\">0</text>"),
            std::string::npos);
}

TEST(Network, GivenCoordinatesKeepOneScale) {
  auto s = figfamily::solve(
      "route", R"({"edges": "0-1 1, 1-2 2, 2-3 1, 0-3 5", "start": "0", "goal": "2", "at": "0 0; 4 0; 4 3; 0 3"})");
  ASSERT_TRUE(s);
  auto figure = plot_network(s->ctx);
  ASSERT_TRUE(figure);
  EXPECT_NE(figure->caption.find("drawn at the given coordinates."), std::string::npos);
  // The 4 by 3 rectangle becomes about 201.8 by 151.2 pixels, close to 50.4 per unit in both
  // directions, so its shape is kept. The vertical axis is turned over: the points with y = 0 have
  // the larger cy and lie at the bottom.
  for (const char* node : {"cx=\"199.1\" cy=\"236.6\"", "cx=\"400.9\" cy=\"236.6\"", "cx=\"400.9\" cy=\"85.4\"",
                           "cx=\"199.1\" cy=\"85.4\""}) {
    EXPECT_NE(figure->body.find(node), std::string::npos) << node;
  }
}

// Node names from JSON numbers; coordinates by row number only when every
// node has a row.
TEST(Network, NumberNamesAndRows) {
  std::vector<FigureOutput> outputs = {output("edges", "[[1, 2], [2, 3]]")};
  // Rows are counted from zero, so nodes 1, 2 and 3 need four rows; row 0 is there but belongs to
  // no node.
  FigureContext rows4 = graph({{"at", "matrix", "0 0; 1 1; 2 0; 3 3"}}, outputs);
  auto at = plot_network(rows4);
  ASSERT_TRUE(at);
  EXPECT_NE(at->caption.find("at the given coordinates"), std::string::npos);
  EXPECT_NE(at->body.find(">1</text>"), std::string::npos);
  EXPECT_NE(at->body.find(">3</text>"), std::string::npos);

  // Node 2 has no third row, and one node without a place is enough to put all of them on the
  // circle.
  FigureContext rows2 = graph({{"at", "matrix", "0 0; 1 1"}}, {output("edges", "[[0, 1], [1, 2]]")});
  auto circle = plot_network(rows2);
  ASSERT_TRUE(circle);
  EXPECT_NE(circle->caption.find("with the nodes on a circle"), std::string::npos);
}

TEST(Network, EdgeCountsAndUnreadableEdges) {
  std::string sixty_one;
  // Taking i modulo 20 keeps the drawing to 21 nodes, A and N0 to N19, so the refusal comes from
  // the 61 edges and not from too many nodes. Repeated edges count each time.
  for (int i = 0; i < 61; ++i) sixty_one += (i ? ", " : "") + std::string("A-N") + std::to_string(i % 20);
  EXPECT_FALSE(plot_network(graph({{"roads", "edges", sixty_one}})));

  std::string seventy = "[";
  // The same 21 nodes, but the edges come from an output. Here a list that is too long is cut to
  // its first 60 edges instead of being refused.
  for (int i = 0; i < 70; ++i) seventy += std::string(i ? "," : "") + "[\"A\", \"N" + std::to_string(i % 20) + "\"]";
  auto first60 = plot_network(graph({}, {output("edges", seventy + "]")}));
  ASSERT_TRUE(first60);
  EXPECT_EQ(count_of(first60->body, "<line "), 60u);

  // One row that is not a pair spoils the whole list; the good edge before it is not drawn alone.
  EXPECT_FALSE(plot_network(graph({{"roads", "edges", ""}}, {output("edge_list", R"([["A", "B"], ["C"]])")})));
  EXPECT_FALSE(plot_network(graph({{"roads", "edges", ""}})));
  EXPECT_FALSE(plot_network(graph({}, {output("edges", "[]")})));
  // The 33 edges are well under the limit of 60, so this refusal is about the number of nodes.
  EXPECT_FALSE(plot_network(graph({{"roads", "edges", chain(34, false)}})));  // 34 nodes
}

TEST(Network, NodeRadiusAndWeightLabels) {
  struct Case {
    size_t nodes;
    bool weighted;
    const char* radius;
    size_t weight_texts;
    bool clause;
  };
  // The rows stand on both sides of two limits. Discs have radius 13 up to 16 nodes and 9 from 17
  // on. Weights are written for up to 30 edges, which a chain reaches at 31 nodes; with 32 nodes
  // and 31 edges both the labels and the caption's clause disappear. The last row has no weights
  // to write.
  const Case cases[] = {
      {16, true, "r=\"13\"", 15, true}, {17, true, "r=\"9\"", 16, true},  {31, true, "r=\"9\"", 30, true},
      {32, true, "r=\"9\"", 0, false},  {5, false, "r=\"13\"", 0, false},
  };
  for (const Case& c : cases) {
    auto figure = plot_network(graph({{"roads", "edges", chain(c.nodes, c.weighted)}}));
    ASSERT_TRUE(figure) << c.nodes;
    // One disc per node is expected; with no input besides the edges, no ring adds another circle.
    EXPECT_EQ(count_of(figure->body, c.radius), c.nodes) << c.nodes;
    EXPECT_EQ(count_of(figure->body, ">2.5</text>"), c.weight_texts) << c.nodes;
    EXPECT_EQ(figure->caption.find("(weights written on them)") != std::string::npos, c.clause) << c.nodes;
    EXPECT_EQ(figxml::check_body(figure->body), "");
  }
}

TEST(Network, FilledNodesAndNodeValues) {
  const char* five = "A-B, B-C, C-D, D-E";
  // C is named twice, by the path and by nearest, but is listed once. The output called label
  // names D, yet D must stay unfilled.
  auto filled =
      plot_network(graph({{"roads", "edges", five}},
                         {output("path", R"(["A", "C"])"), output("nearest", R"("C")"), output("label", R"("D")")}));
  ASSERT_TRUE(filled);
  EXPECT_NE(filled->caption.find(" Filled: nodes named by the answer (A, C)."), std::string::npos);
  EXPECT_EQ(count_of(filled->body, "<circle class=\"qop-d\""), 2u);

  // Five numbers for five nodes are read as one value per node and written with three significant
  // digits, so 1.23456 appears as 1.23.
  auto values = plot_network(graph({{"roads", "edges", five}}, {output("score", "[1.23456, 2, 3, 4, 5]")}));
  ASSERT_TRUE(values);
  EXPECT_TRUE(values->caption.ends_with(" Under each node: its score.")) << values->caption;
  EXPECT_NE(values->body.find(">1.23</text>"), std::string::npos);

  // These are also five numbers for five nodes, but they are the node names themselves in another
  // order. They must be taken neither as values under the nodes nor as nodes to fill.
  auto names = plot_network(graph({{"roads", "edges", "1-2, 2-3, 3-4, 4-5"}}, {output("order", "[5, 4, 3, 2, 1]")}));
  ASSERT_TRUE(names);
  EXPECT_EQ(names->caption.find("Under each node"), std::string::npos);
  EXPECT_EQ(names->caption.find("Filled"), std::string::npos);
}

TEST(Network, RingedNodesNamedInTheInputs) {
  auto one = plot_network(graph({{"roads", "edges", "A-B, B-C"}, {"from", "text", "A"}}));
  ASSERT_TRUE(one);
  EXPECT_TRUE(one->caption.ends_with(" Ringed: nodes named in the inputs (A).")) << one->caption;
  EXPECT_EQ(count_of(one->body, "r=\"18.0\""), 1u);

  // When the inputs name every node, a ring would single out nothing, so the clause is left out.
  // The value also mixes commas, a semicolon and spaces as separators.
  auto all = plot_network(graph({{"roads", "edges", "A-B, B-C"}, {"via", "text", "A, B; C"}}));
  ASSERT_TRUE(all);
  EXPECT_EQ(all->caption.find("Ringed"), std::string::npos);

  // A number input can name a node too, and the spaces around the 2 do not stop it from matching.
  auto number = plot_network(graph({{"roads", "edges", "1-2, 2-3"}, {"k", "number", " 2 "}}));
  ASSERT_TRUE(number);
  EXPECT_TRUE(number->caption.ends_with("(2).")) << number->caption;
}

TEST(Network, LongNamesAreShortenedAndEscaped) {
  // Alpha is cut to its first letter and three dots, while the three characters of B&C fit. The
  // ampersand has to be escaped or the body would not be well-formed, and the longer escaped form
  // does not count towards the length of the name.
  auto figure = plot_network(graph({}, {output("edges", R"([["Alpha", "B&C"]])")}));
  ASSERT_TRUE(figure);
  EXPECT_NE(figure->body.find(">A...</text>"), std::string::npos);
  EXPECT_NE(figure->body.find(">B&amp;C</text>"), std::string::npos);
  EXPECT_EQ(figxml::check_body(figure->body), "");
}

TEST(Network, SplitPieces) {
  // Commas, semicolons and white space all separate, and a run of them gives no empty piece. The
  // last check covers a leading tab and a no-break space, which is the two bytes C2 A0 in UTF-8.
  EXPECT_EQ(fig_split_pieces("A, B;C  D"), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(fig_split_pieces(" ,; "), (std::vector<std::string>{}));
  EXPECT_EQ(fig_split_pieces("\tA\xC2\xA0,B"), (std::vector<std::string>{"A", "B"}));
}

}  // namespace
}  // namespace qo
