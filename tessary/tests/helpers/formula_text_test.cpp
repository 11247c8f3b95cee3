// Typed formulas made plain, rewritten and cut into tokens. Expected texts
// were taken from Python's str methods and re.sub with the same patterns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/formula_cases.h"
#include "helpers/formulatext.h"

namespace {

using namespace tessary;

using formula_cases::str;

// Follows a typed formula from raw text to tokens. Three helpers turn the outcome of a stage into
// one string, errors included, so the tables can compare plain texts. The tokenizer is given
// rewritten text, so tokens_of chains the rewrite and the tokenizer. The last test sends random
// texts through the same stages and checks properties that must hold for each of them instead of
// fixed answers.
std::string normalized(const std::string& text) {
  auto result = proc_normalize_formula_text(str(text));
  return result ? result->text() : "error: " + qo::error_debug_text(result.error());
}

// The product name is the one name that multiplies a parenthesis after it: x(x+1) stays as it is
// with "" and becomes x*(x+1) with "x".
std::string rewritten(const std::string& text, std::string_view product_name) {
  auto result = proc_rewrite_formula_text(str(text), product_name);
  return result ? *result : "error: " + qo::error_debug_text(result.error());
}

// The tokens as "kind:text" words, or the error's message.
std::string tokens_of(const std::string& text) {
  // A failed rewrite is marked with "error: " while a tokenizer message is returned bare, so a
  // table expecting the latter cannot be met by the former.
  auto s = proc_rewrite_formula_text(str(text), "");
  if (!s) return "error: " + s.error().message;
  auto tokens = proc_formula_tokens(*s);
  if (!tokens) return tokens.error().message;
  std::string out;
  // The space goes before each token but the first, so a text without tokens gives the empty
  // string.
  for (const FormulaToken& t : *tokens) out += (out.empty() ? "" : " ") + std::string(t.kind) + ":" + t.text;
  return out;
}

TEST(FormulaText, NormalisingMakesTypographicSignsPlainAndCollapsesWhiteSpace) {
  struct Case {
    const char* text;
    const char* normal;
  };
  // The division sign becomes words with spaces around them, and the ends are trimmed afterwards:
  // 6÷3 gives "6 divided by 3", the sign alone just "divided by". White space is meant in Python's
  // sense, so U+00A0, U+3000 and \x1c collapse or vanish, while the zero-width U+200B stays.
  const Case cases[] = {
      {"  2 \u00d7 3  ", "2 * 3"},
      {"6\u00f73", "6 divided by 3"},
      {"\u2212x \u2013 1", "-x - 1"},
      {"\u221a2x", "sqrt2x"},
      {"X\t\n  +\u00a0\x1c 1", "X + 1"},
      {"30\u00b0", "30 degrees"},
      {"x \u2264 3 \u2265 2", "x <= 3 >= 2"},
      {"\u03c0\u00b7r", "pi*r"},
      {"\u00f7", "divided by"},
      {"", ""},
      {"   \u3000", ""},
      {"1\u200b2", "1\u200b2"},
  };
  for (const Case& c : cases) EXPECT_EQ(normalized(c.text), c.normal) << c.text;
  // A value that is not text fails as Python's strip call would, with an error rather than a
  // conversion to "5".
  EXPECT_EQ(qo::error_debug_text(proc_normalize_formula_text(qo::value_int(5)).error()),
            "Other(\"'int' object has no attribute 'strip'\")");
}

TEST(FormulaText, RewritingMakesOperatorsAndImplicitProductsExplicit) {
  struct Case {
    const char* text;
    const char* product_name;
    const char* rewritten;
  };
  // sqrt takes a bare number as its argument only where no word character stands before it, so
  // asqrt2 stays whole and 2sqrt3 gains just the product sign. Two numbers side by side are not
  // multiplied: "2 3x" gives "2 3*x". The product name must stand alone too: max(2) and xx(1) are
  // untouched with "x", and x2(1) gets its sign from the digit before the parenthesis.
  const Case cases[] = {
      {"6\u00f73", "", "6/3"},
      {"6 DIVIDED BY 3", "", "6/3"},
      {"\u221a2x", "", "sqrt(2)*x"},
      {"sqrt 2.25", "", "sqrt(2.25)"},
      {"sqrt 2 x", "", "sqrt(2)*x"},
      {"sqrt2.", "", "sqrt(2)."},
      {"2sqrt3", "", "2*sqrt3"},
      {"asqrt2", "", "asqrt2"},
      {"_sqrt2", "", "_sqrt2"},
      {"\u00e9sqrt2", "", "\u00e9sqrt2"},
      {"X^2 + 3X", "", "x**2 + 3*x"},
      {"[2+3]*2", "", "(2+3)*2"},
      {"30\u00b0", "", "30*degrees"},
      {"(x+1)(x-1)", "", "(x+1)*(x-1)"},
      {"(x+1)2", "", "(x+1)*2"},
      {"3 (x+1)", "", "3*(x+1)"},
      {"2.5 x", "", "2.5*x"},
      {"2 3x", "", "2 3*x"},
      {"\u0663x", "", "\u0663*x"},
      {"sqrt\u0663.\u0665", "", "sqrt(\u0663.\u0665)"},
      {"x(x+1)", "", "x(x+1)"},
      {"x(x+1)", "x", "x*(x+1)"},
      {"x (2)", "x", "x*(2)"},
      {"max(2)", "x", "max(2)"},
      {"xx(1)", "x", "xx(1)"},
      {"x2(1)", "x", "x2*(1)"},
      {"x**2(x)", "x", "x**2*(x)"},
      {") x", "x", ")*x"},
      {"\u00b2x (1)", "x", "\u00b2x (1)"},
  };
  for (const Case& c : cases) EXPECT_EQ(rewritten(c.text, c.product_name), c.rewritten) << c.text;
}

TEST(FormulaText, TokensAreNumbersNamesAndOperators) {
  struct Case {
    const char* text;
    const char* tokens;
  };
  // A digit ends a name, so x_2 gives the name x_ and the number 2. Numbers keep their text as
  // typed, 007 and 2.50 included, and ** is one token, not two.
  const Case cases[] = {
      {"2sqrt3", "num:2 op:* name:sqrt num:3"},
      {"2**3", "num:2 op:** num:3"},
      {"2^3", "num:2 op:** num:3"},
      {"x_2 + 007*2.50", "name:x_ num:2 op:+ num:007 op:* num:2.50"},
      {"\u0663x", "num:\u0663 op:* name:x"},
      {"(1-x)/4", "op:( num:1 op:- name:x op:) op:/ num:4"},
      {"", ""},
      {" \t ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(tokens_of(c.text), c.tokens) << c.text;
}

TEST(FormulaText, TokenizerShowsAtMostTenCharactersFromWhereItStopped) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The excerpt comes from the rewritten text, after any spaces: x ≤ 3 is reported at '<= 3'. A
  // number needs digits on both sides of its point, so 1.5.2 stops at '.2' and "2." at '.'. The
  // limit counts characters, not bytes: twelve é are cut to ten whole ones. An apostrophe in the
  // excerpt switches the quotes to double ones, as Python's repr does.
  const Case cases[] = {
      {"2 $ 3", "cannot read the expression at '$ 3'"},
      {"x \u2264 3", "cannot read the expression at '<= 3'"},
      {".5", "cannot read the expression at '.5'"},
      {"1.5.2", "cannot read the expression at '.2'"},
      {"2.", "cannot read the expression at '.'"},
      {"2+$$$$$$$$$$$$", "cannot read the expression at '$$$$$$$$$$'"},
      {"x+\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9",
       "cannot read the expression at '\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9'"},
      {"it's", "cannot read the expression at \"'s\""},
      {"x\u00b2", "cannot read the expression at '\u00b2'"},
      {"a,b", "cannot read the expression at ',b'"},
      {"2 = 3", "cannot read the expression at '= 3'"},
  };
  for (const Case& c : cases) EXPECT_EQ(tokens_of(c.text), c.message) << c.text;
  // tokens_of drops the kind of the error, so it is checked here on its own.
  EXPECT_EQ(proc_formula_tokens("2 $").error().kind, qo::ErrorKind::Value);
}

// Random texts over the characters that matter to the rules: nothing
// crashes, normalising twice changes nothing, and the tokens of a text that
// reads cover exactly its characters other than spaces.
TEST(FormulaText, RandomTextsAreReadSafely) {
  const std::vector<std::string> pieces = {"2",      "0",      ".",          "x",      "X",   "sqrt",   "s",
                                           "_",      "(",      ")",          "[",      "]",   "^",      "*",
                                           "/",      "+",      "-",          " ",      "\t",  "\u00d7", "\u00f7",
                                           "\u221a", "\u2212", "\u00b0",     "\u03c0", "$",   "\u0663", "\u00e9",
                                           "\u00b2", "\u00a0", "divided by", "ln",     "abs", "e"};
  const std::vector<std::string> texts = formula_cases::random_texts(pieces, 20261212, 3000, 24);
  for (size_t round = 0; round < texts.size(); ++round) {
    const std::string& text = texts[round];
    std::string once = normalized(text);
    ASSERT_EQ(normalized(once), once) << text;
    // Odd rounds pass x as the product name and even rounds none, so both forms of the rule meet
    // random texts.
    std::string s = rewritten(text, round % 2 ? "x" : "");
    auto tokens = proc_formula_tokens(s);
    if (!tokens) {
      // rfind with position 0 can match only at the start, so this tests the prefix; the excerpt
      // after it differs from text to text.
      ASSERT_EQ(tokens.error().message.rfind("cannot read the expression at ", 0), 0u) << text;
      continue;
    }
    std::string joined, unspaced;
    for (const FormulaToken& t : *tokens) joined += t.text;
    // Only plain spaces are left out of the comparison. A tab that survived the rewrite would make
    // the two strings differ, as would a token that was lost, doubled or altered.
    for (char c : s)
      if (c != ' ') unspaced += c;
    ASSERT_EQ(joined, unspaced) << text;
  }
}

}  // namespace
