// Formula-tree validation: every fault class with its exact text, the
// counts that must be exact, and the depth-first order of reporting.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "typesetter/formula_tree.h"

namespace desk {
namespace {

struct Case {
  const char* tree;  // JSON text
  std::optional<std::string> fault;
};

const Case cases[] = {
    // Not a node at all: the value is written back as compact JSON.
    {"5", "not a node: 5"},
    {"2.50", "not a node: 2.50"},
    {"\"x\"", "not a node: \"x\""},
    {"[]", "not a node: []"},
    {"[1, \"i\"]", "not a node: [1,\"i\"]"},
    {"{\"g\": []}", "not a node: {\"g\":[]}"},
    {"null", "not a node: null"},
    // Text kinds, rows and spaces fail on their argument, not their count.
    {"[\"i\"]", "i: text"},
    {"[\"o\", 1]", "o: text"},
    {"[\"t\", null]", "t: text"},
    {"[\"g\"]", "g: row"},
    {"[\"g\", {}]", "g: row"},
    {"[\"s\"]", "s: em"},
    {"[\"s\", \"1\"]", "s: em"},
    {"[\"s\", 1e400]", "s: em"},
    {"[\"s\", 0.28]", std::nullopt},
    {"[\"i\", \"x\", 7]", std::nullopt},
    // Kinds whose count is checked first.
    {"[\"q\"]", "unknown node q with 0 arguments"},
    {"[\"L\", \"∑\"]", "unknown node L with 1 arguments"},
    {"[\"f\", [\"i\", \"x\"]]", "unknown node f with 1 arguments"},
    {"[\"^\", [\"i\", \"x\"]]", "unknown node ^ with 1 arguments"},
    {"[\"_\", [\"i\", \"x\"], [\"n\", \"1\"], [\"n\", \"2\"]]", "unknown node _ with 3 arguments"},
    {"[\"a\", \"hat\", [\"i\", \"x\"], 1]", "unknown node a with 3 arguments"},
    {"[\"d\", \"(\", \")\"]", "unknown node d with 2 arguments"},
    {"[\"m\", [], \"(\"]", "unknown node m with 2 arguments"},
    {"[\"^_\", [\"i\", \"b\"], [\"i\", \"s\"]]", "unknown node ^_ with 2 arguments"},
    {"[\"ab\", 1]", "unknown node ab with 1 arguments"},
    {"[\"\", 1]", "unknown node  with 1 arguments"},
    {"[\"z\"]", "unknown node z with 0 arguments"},
    {"[\"gg\", []]", "unknown node gg with 1 arguments"},
    // String arguments of structural kinds.
    {"[\"L\", 1, null, null]", "L: text"},
    {"[\"a\", 1, [\"i\", \"x\"]]", "a: text"},
    {"[\"d\", \"(\", 1, [\"i\", \"x\"]]", "d: text"},
    // A fraction looks at two arguments only; limits may be null.
    {"[\"f\", [\"i\", \"x\"], [\"n\", \"2\"], 0, \"ignored\"]", std::nullopt},
    {"[\"f\", [\"i\", \"x\"], [\"n\"]]", "n: text"},
    {"[\"L\", \"∑\", null, null]", std::nullopt},
    {"[\"L\", \"∫\", [\"x\"], null]", "unknown node x with 0 arguments"},
    {"[\"q\", [\"i\", \"x\"], [\"g\"]]", "g: row"},
    {"[\"q\", [\"i\", \"x\"], [\"n\", \"3\"], \"ignored\"]", std::nullopt},
    {"[\"^_\", [\"i\", \"x\"], [\"n\", \"1\"], [\"s\"]]", "s: em"},
    // Matrices: rows, then cells, then the delimiters.
    {"[\"m\", [], \"(\", \")\"]", std::nullopt},
    {"[\"m\", [[[\"n\", \"1\"]], 5], \"(\", \")\"]", "m: row"},
    {"[\"m\", {}, \"(\", \")\"]", "m: rows"},
    {"[\"m\", [], 1, \")\"]", "m: text"},
    {"[\"m\", [[[\"i\", 1]]], 1, \")\"]", "i: text"},
    {"[\"m\", [[[\"n\", \"1\"], [\"n\", \"2\"]]], \"{\", \"\", 5]", std::nullopt},
    // The first fault depth first, left to right, wins.
    {"[\"g\", [[\"i\", 1], [\"s\"]]]", "i: text"},
    {"[\"g\", [[\"i\", \"x\"], [\"f\", [\"g\", [[\"o\"]]], [\"q\"]]]]", "o: text"},
};

TEST(FormulaValidation, ReportsTheFirstFaultWithItsText) {
  for (const Case& c : cases) {
    auto tree = qo::json_parse(c.tree);
    ASSERT_TRUE(tree.has_value()) << c.tree;
    EXPECT_EQ(typeset_validate(*tree), c.fault) << c.tree;
  }
}

TEST(FormulaValidation, AcceptsADeepRealisticTree) {
  const char* tree =
      R"js(["g",[["^",["d","[","]",["g",[["i","r"],["r","("],["r","cos"],["i","θ"],["o","+"],["i","i"],)js"
      R"js(["r","sin"],["i","θ"],["r",")"]]]],["g",[["i","n"]]]],["o","="],["f",["g",[["n","1"]]],)js"
      R"js(["g",[["q",["g",[["^",["i","a"],["g",[["n","2"]]]]]],["g",[["i","n"]]]]]]],["s",1.0],)js"
      R"js(["m",[[["g",[["i","x"]]],["g",[["k","v"]]]]],"{","","l"],["a","vec",["k","u"]],)js"
      R"js(["L","∑",["g",[["i","k"],["o","="],["n","0"]]],["g",[["i","n"]]]],["t"," when "]]])js";
  auto parsed = qo::json_parse(tree);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(typeset_validate(*parsed), std::nullopt);
}

}  // namespace
}  // namespace desk
