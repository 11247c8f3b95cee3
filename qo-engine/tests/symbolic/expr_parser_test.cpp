// The expression parser: trees and sizes of Python expression syntax,
// literals, and the texts it refuses.
#include "symbolic/expr_parser.h"

#include <gtest/gtest.h>

#include "base/decimal_text_cases.h"
#include "qo/base/num.h"

namespace qo {
namespace {

// A tree as text: integers and floats as numbers ("f" before a float),
// constants "C", names as they are, "(op left right)", "(u- x)",
// "name[args;keyword size]" and "U" for unsupported leaves.
std::string describe(const SymAst& node) {
  switch (node.kind) {
    case SymAstKind::AstInt: return node.integer.get_str();
    case SymAstKind::AstFloat: return "f" + float_repr(node.number);
    case SymAstKind::AstConstant: return "C";
    case SymAstKind::AstName: return node.text;
    case SymAstKind::AstBinary:
      return std::string("(") + node.op + " " + describe(*node.children[0]) + " " + describe(*node.children[1]) + ")";
    case SymAstKind::AstUnary: return std::string("(u") + node.op + " " + describe(*node.children[0]) + ")";
    case SymAstKind::AstCall: {
      std::string out = node.text + "[";
      for (size_t i = 0; i < node.children.size(); ++i) out += (i ? "," : "") + describe(*node.children[i]);
      return out + ";" + std::to_string(node.keyword_size) + "]";
    }
    case SymAstKind::AstUnsupported: return "U";
  }
  return "?";
}

// The whole text as one expression, as the reader asks for it; "failure"
// when the tokens or the parse fail or tokens are left over.
struct Parsed {
  std::string tree;
  uint64_t size = 0;
};
Parsed parse(std::string_view text) {
  auto tokens = sym_tokenize(text);
  if (!tokens) return {"no tokens", 0};
  SymParser parser(*tokens);
  SymAstPtr tree = parser.parse_expression();
  if (!tree || parser.peek().kind != SymTokenKind::TokEnd) return {"failure", 0};
  return {describe(*tree), ast_size(*tree)};
}

struct TreeCase {
  const char* text;
  const char* tree;
  uint64_t size;
};

TEST(ExprParser, BuildsTreesWithTheirSizes) {
  const TreeCase cases[] = {
      {"x+1", "(+ x 1)", 5},
      {"2*x**3", "(* 2 (^ x 3))", 8},
      {"-x**2", "(u- (^ x 2))", 7},
      {"x**-1", "(^ x (u- 1))", 7},
      {"2**3**2", "(^ 2 (^ 3 2))", 7},
      {"a-b-c", "(- (- a b) c)", 10},
      {"a/b*c", "(* (/ a b) c)", 10},
      {"a+b*c", "(+ a (* b c))", 10},
      {"+-x", "(u+ (u- x))", 6},
      {"(x+1)", "(+ x 1)", 5},
      {"sin(x)", "sin[x;0]", 5},
      {"f()", "f[;0]", 3},
      {"sin(x, k=1)", "sin[x;2]", 7},
      {"f(x, y,)", "f[x,y;0]", 7},
      {"(x)(y)", "x[y;0]", 5},
      {"f(*a)", "U", 7},
      {"f(*a, x)", "U", 9},
      {"f(**a)", "U", 6},
      {"f(x for x in y)", "U", 11},
      {"f(x)(y)", "U", 8},
      {"x//2", "U", 5},
      {"x%2", "U", 5},
      {"x@y", "U", 6},
      {"x&y", "U", 6},
      {"x|y", "U", 6},
      {"x^y", "U", 6},
      {"x<<y", "U", 6},
      {"~x", "U", 4},
      {"x.y", "U", 4},
      {"a[1]", "U", 5},
      {"a[1:2]", "U", 7},
      {"a[::2]", "U", 6},
      {"a[:]", "U", 5},
      {"a[1, 2:3]", "U", 8},
      {"a[]", "U", 4},
      {"not x", "U", 4},
      {"x and y", "U", 6},
      {"x or y", "U", 6},
      {"x and y and z", "U", 8},
      {"x < y < z", "U", 9},
      {"x not in y", "U", 6},
      {"x is not y", "U", 6},
      {"x in y", "U", 6},
      {"x == y", "U", 6},
      {"x if y else z", "U", 7},
      {"lambda x: x", "U", 6},
      {"lambda: 1", "U", 3},
      {"lambda x, *y, z=w, **k: x", "U", 14},
      {"*x", "U", 4},
      {"x := 1", "U", 4},
      {"()", "U", 2},
      {"(1, 2)", "U", 4},
      {"(1,)", "U", 3},
      {"[1, 2]", "U", 4},
      {"[]", "U", 2},
      {"[x for x in y if x]", "U", 12},
      {"{1, 2}", "U", 3},
      {"{1: 2}", "U", 3},
      {"{}", "U", 1},
      {"{**a, 1: 2}", "U", 5},
      {"{x: y for x in z}", "U", 11},
      {"(x for x in y)", "U", 8},
      {"True", "C", 1},
      {"None", "C", 1},
      {"'ab' 'cd'", "C", 1},
      {"...", "C", 1},
      {"2j", "C", 1},
      {"1.5j", "C", 1},
  };
  for (const TreeCase& c : cases) {
    Parsed p = parse(c.text);
    EXPECT_EQ(p.tree, c.tree) << c.text;
    EXPECT_EQ(p.size, c.size) << c.text;
  }
}

struct LiteralCase {
  const char* text;
  const char* tree;
};

TEST(ExprParser, ReadsNumberLiteralsAsPythonDoes) {
  const LiteralCase cases[] = {
      {"0x1F", "31"},
      {"0b101", "5"},
      {"0o17", "15"},
      {"0x_1f", "31"},
      {"1_000", "1000"},
      {"000", "0"},
      {"0_0", "0"},
      {"1.5", "f1.5"},
      {"1e5", "f100000.0"},
      {"1E5", "f100000.0"},
      {".5", "f0.5"},
      {"5.", "f5.0"},
      {"1e400", "finf"},
      {"1e-400", "f0.0"},
      {"2.5e-3", "f0.0025"},
      {"1_0.5", "f10.5"},
      {"123456789012345678901234567890", "123456789012345678901234567890"},
      {"0xffffffffffffffffffff", "1208925819614629174706175"},
  };
  for (const LiteralCase& c : cases) EXPECT_EQ(parse(c.text).tree, c.tree) << c.text;

  const char* failures[] = {"0x", "0b2", "0o8", "0x_",   "1__0", "1_",  "007",  "1.5.2",
                            "1e", "1e+", "12a", "1e5.0", "1._5", "0xg", "1jj0", "1.2e3j4"};
  for (const char* text : failures) {
    EXPECT_EQ(parse_number_literal(text), nullptr) << text;
    EXPECT_EQ(parse(text).tree, "failure") << text;
  }
}

// A literal as the shared table writes it: "i:" and the digits, "f:" and
// the repr, "complex" for an imaginary one (a constant here), "refused".
std::string literal_text(std::string_view text) {
  SymAstPtr node = parse_number_literal(text);
  if (!node) return "refused";
  switch (node->kind) {
    case SymAstKind::AstInt: return "i:" + node->integer.get_str();
    case SymAstKind::AstFloat: return "f:" + float_repr(node->number);
    case SymAstKind::AstConstant: return "complex";
    default: return "?";
  }
}

// The number literals of the texts every decimal reader is held to, as
// Python's parser reads them. An underscore joins digits only, so "1_e5"
// is no literal.
TEST(ExprParser, ReadsTheSharedDecimalTextsAsPythonsParserDoes) {
  for (const test::DecimalTextCase& c : test::decimal_text_cases) {
    EXPECT_EQ(literal_text(c.text), c.as_literal) << c.text;
  }
}

TEST(ExprParser, StripsUnderscoresOnlyBetweenDigits) {
  EXPECT_EQ(number_strip_underscores("1_000_000"), "1000000");
  EXPECT_EQ(number_strip_underscores("a_f"), "af");
  EXPECT_EQ(number_strip_underscores(""), "");
  for (const char* text : {"_1", "1_", "1__0", "1_.5", "1._5"}) EXPECT_FALSE(number_strip_underscores(text)) << text;
}

TEST(ExprParser, RefusesMalformedExpressions) {
  const char* failures[] = {
      "f(k=1, x)",  // positional after keyword
      "f(**a, x)",
      "lambda x=1: x",  // a default that is not a name
      "lambda x",
      "await x",
      "x if y",  // no else
      "a not b",
      "if",
      "[x for a, b in y]",
      "x.if",
      "x.1",
      "x +",
      "* ",
      "x y",  // tokens left over
      "f(x y)",
      "(x",  // never reaches the parser
      "[1 2]",
      "{1 2}",
      "{1: }",
      "a[1 2]",
      "x = 1",
      "x; y",
      "for",
      "x ->",
  };
  for (const char* text : failures) {
    std::string tree = parse(text).tree;
    EXPECT_TRUE(tree == "failure" || tree == "no tokens") << text << " gave " << tree;
  }
  EXPECT_EQ(parse("f(*a, x)").tree, "U");
}

TEST(ExprParser, KnowsThePythonKeywords) {
  EXPECT_TRUE(sym_is_keyword("nonlocal"));
  EXPECT_TRUE(sym_is_keyword("await"));
  EXPECT_FALSE(sym_is_keyword("print"));
  EXPECT_FALSE(sym_is_keyword("match"));
  EXPECT_EQ(parse("x.match").tree, "U");
}

// Nesting beyond anything the reader's 300 characters allow is refused
// rather than run off the end of the stack.
TEST(ExprParser, RefusesNestingFarBeyondTheReadersLimit) {
  std::string deep = std::string(5000, '(') + "x" + std::string(5000, ')');
  EXPECT_EQ(parse(deep).tree, "failure");
  std::string signs = std::string(5000, '-') + "x";
  EXPECT_EQ(parse(signs).tree, "failure");
  std::string within = std::string(150, '(') + "x" + std::string(150, ')');
  EXPECT_EQ(parse(within).tree, "x");
}

}  // namespace
}  // namespace qo
