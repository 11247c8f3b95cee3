// The expression tokenizer: Python's lexical rules for one logical line,
// and every way a text fails.
#include "symbolic/expr_tokens.h"

#include <gtest/gtest.h>

namespace qo {
namespace {

// Tokens written as "N:2e-3 O:* I:x S E" (number, operator, name, string, end).
std::string describe(const std::optional<std::vector<SymToken>>& tokens) {
  if (!tokens) return "failure";
  std::string out;
  for (const SymToken& t : *tokens) {
    if (!out.empty()) out += ' ';
    switch (t.kind) {
      case SymTokenKind::TokNumber: out += "N:" + t.text; break;
      case SymTokenKind::TokName: out += "I:" + t.text; break;
      case SymTokenKind::TokString: out += "S"; break;
      case SymTokenKind::TokOp: out += "O:" + t.text; break;
      case SymTokenKind::TokEnd: out += "E"; break;
    }
  }
  return out;
}

struct TokenCase {
  const char* text;
  const char* tokens;
};

TEST(ExprTokens, CutsTextByPythonLexicalRules) {
  const TokenCase cases[] = {
      {"2e-3*x", "N:2e-3 O:* I:x E"},
      {"0x1e-3", "N:0x1e O:- N:3 E"},  // in a hexadecimal text the sign starts a new token
      {"0X1E+3", "N:0X1E O:+ N:3 E"},
      {"1E+5", "N:1E+5 E"},
      {"1.5.2", "N:1.5.2 E"},  // the parser refuses it
      {"12ab_3", "N:12ab_3 E"},
      {".5+x", "N:.5 O:+ I:x E"},
      {"x.y", "I:x O:. I:y E"},
      {"a...b", "I:a O:... I:b E"},
      {"x**=2", "I:x O:**= N:2 E"},
      {"x**2//3", "I:x O:** N:2 O:// N:3 E"},
      {"a<=b!=c->d:=e", "I:a O:<= I:b O:!= I:c O:-> I:d O::= I:e E"},
      {"a<<=b>>c", "I:a O:<<= I:b O:>> I:c E"},
      {"~x@y%z;", "O:~ I:x O:@ I:y O:% I:z O:; E"},
      {"f(x,\ny)", "I:f O:( I:x O:, I:y O:) E"},
      {"[x\r\n]", "O:[ I:x O:] E"},
      {"x +\\\n1", "I:x O:+ N:1 E"},
      {"x +\\\r1", "I:x O:+ N:1 E"},
      {"r'abc'", "S E"},
      {"rb'x'", "S E"},
      {"F\"x\"", "S E"},
      {"rx'a'", "I:rx S E"},    // x is no prefix letter
      {"bru'a'", "I:bru S E"},  // three letters are no prefix
      {"''", "S E"},
      {"'''a'''", "S E"},
      {"'a\\'b'", "S E"},
      {"'''a\\''''", "S E"},
      {"'a' 'b'", "S S E"},
      {"x # comment", "I:x E"},
      {"x\n# note\n  \n", "I:x E"},
      {"x\r\n", "I:x E"},
      {"# note", "E"},
      {"", "E"},
      {" \t\f", "E"},
      {"\u00e9+1", "I:\u00e9 O:+ N:1 E"},
      {"x\u00b2", "I:x\u00b2 E"},  // superscript two is numeric: it continues a name
      {"\u00b2", "failure"},       // but cannot start one
      {"_1", "I:_1 E"},
      {"\u03b8x", "I:\u03b8x E"},
      {"x1_y", "I:x1_y E"},
  };
  for (const TokenCase& c : cases) EXPECT_EQ(describe(sym_tokenize(c.text)), c.tokens) << c.text;
}

TEST(ExprTokens, RefusesWhatIsNotOneLogicalLine) {
  const char* failures[] = {
      "''''",     // a triple-quoted string needs six characters
      "'''ab''",  // and its closing quotes
      "'abc",     // unterminated
      "'a\nb'",   // a line feed inside a single-quoted string
      "'a\\",     // a backslash escaping the end of the text
      "((x)",     // depth 1 at the end
      "x)",       // depth below 0
      "x]+[",     // kinds of brackets are not matched, but the depth is
      "x $ y",    // unknown characters
      "x \u2264 2", "x ! y",        "x ? y", "`x`",
      "x \\ y",  // a backslash that does not end the line
      "x\\",
      "x\ny",  // a second logical line
      "x\r\ny",     "x\n  # c\n y",
      "x\u00a0y",  // white space beyond ASCII is no separator inside a text
  };
  for (const char* text : failures) EXPECT_EQ(describe(sym_tokenize(text)), "failure") << text;
}

TEST(ExprTokens, OnlyTheLastTokenIsTheEnd) {
  auto tokens = sym_tokenize("(x\n+1)");
  ASSERT_TRUE(tokens);
  ASSERT_EQ(tokens->size(), 6u);
  for (size_t i = 0; i + 1 < tokens->size(); ++i) EXPECT_NE((*tokens)[i].kind, SymTokenKind::TokEnd);
  EXPECT_EQ(tokens->back().kind, SymTokenKind::TokEnd);
  EXPECT_TRUE(tokens->back().text.empty());
}

}  // namespace
}  // namespace qo
