// Truth assignments and logic formulas in texts.
#include "figures/logic.h"

#include <gtest/gtest.h>

namespace qo {
namespace {

// Keeps the order of the entries, so a comparison with an expected list checks the reading order
// as well as the names.
std::vector<std::string> names_of(const std::vector<AssignmentEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.name);
  return out;
}

TEST(LogicAssignment, ReadsEntriesOrRefuses) {
  struct Case {
    std::string text;
    // No value means the whole text must be refused, which is different from an empty list of
    // names.
    std::optional<std::vector<std::string>> names;
  };
  // Names are case-sensitive, so P and p are two entries while p twice is refused. Six entries
  // pass and seven do not. A value must end at a separator or at the end of the text, which rules
  // out p=1q=0 and p=1_. The last two rows fix the length limit: 3 + 397 = 400 bytes are read, 401
  // are refused.
  const Case cases[] = {
      {"", std::nullopt},
      {", ;", std::nullopt},
      {"p=1", std::vector<std::string>{"p"}},
      {"p : TRUE ; q=f", std::vector<std::string>{"p", "q"}},
      {"p = 1, p = 0", std::nullopt},
      {"P = 1, p = 0", std::vector<std::string>{"P", "p"}},
      {"a=1 b=1 c=1 d=1 e=1 f=1", std::vector<std::string>{"a", "b", "c", "d", "e", "f"}},
      {"a=1 b=1 c=1 d=1 e=1 f=1 g=0", std::nullopt},
      {"p = yes", std::nullopt},
      {"p =", std::nullopt},
      {"p 1", std::nullopt},
      {"1p = 0", std::nullopt},
      {"p=1 q=0", std::vector<std::string>{"p", "q"}},
      {"p=1q=0", std::nullopt},
      {"p=1_", std::nullopt},
      {"p\v=1", std::nullopt},
      {"p=1" + std::string(397, ' '), std::vector<std::string>{"p"}},
      {"p=1" + std::string(398, ' '), std::nullopt},
  };
  for (const Case& c : cases) {
    auto got = fig_parse_assignment(c.text);
    // This must be an assertion that stops the test, because the comparison below dereferences
    // c.names whenever got holds a value.
    ASSERT_EQ(got.has_value(), c.names.has_value()) << "[" << c.text << "]";
    if (got) {
      EXPECT_EQ(names_of(*got), *c.names) << c.text;
    }
  }
  auto one = fig_parse_assignment("p=1");
  // The value's range is half-open: in p=1 the digit stands at offset 2 and the range ends at 3,
  // one past it.
  EXPECT_EQ(one->at(0).value_start, 2u);
  EXPECT_EQ(one->at(0).value_end, 3u);
}

TEST(LogicFormula, ReadsVariablesOrRefuses) {
  struct Case {
    std::string text;
    std::optional<std::vector<std::string>> variables;
    // Counts each mention of a variable, so repeated names add up; rows that expect a refusal
    // leave it at 0 and it is not compared.
    size_t occurrences = 0;
  };
  using V = std::vector<std::string>;
  // Variables come back sorted by bytes and without repeats, so q or p or q gives p, q with three
  // occurrences, and P sorts before p. A lone variable is refused, and so is a text with constants
  // only. The word TRUE is a constant but the letter t is a variable. Grammar is not checked here:
  // p q and is read. The last two rows set the limit at 6 + 394 = 400 bytes.
  const Case cases[] = {
      {"p and q", V{"p", "q"}, 2},
      {"q or p or q", V{"p", "q"}, 3},
      {"P and p", V{"P", "p"}, 2},
      {"p", std::nullopt},
      {"(p)", std::nullopt},
      {"true", std::nullopt},
      {"1 and 0", std::nullopt},
      {"p -> q", V{"p", "q"}, 2},
      {"p => q", V{"p", "q"}, 2},
      {"p <-> q", V{"p", "q"}, 2},
      {"p <=> q", V{"p", "q"}, 2},
      {"¬p ∨ q", V{"p", "q"}, 2},
      {"p ⊕ q", V{"p", "q"}, 2},
      {"p XOR q", V{"p", "q"}, 2},
      {"p IMPLIES Not q", V{"p", "q"}, 2},
      {"p - q", std::nullopt},
      {"p < q", std::nullopt},
      {"p <- q", std::nullopt},
      {"p = q", std::nullopt},
      {"p + q", std::nullopt},
      {"x2 and 3", std::nullopt},
      {"1 and p", V{"p"}, 1},
      {"1) and p", V{"p"}, 1},
      {"1.0 and p", std::nullopt},
      {"10 and p", std::nullopt},
      {"t and p", V{"p", "t"}, 2},
      {"TRUE and p", V{"p"}, 1},
      {"a and b and c and d and e and f and g", std::nullopt},
      {"p\tand\u00A0q", V{"p", "q"}, 2},
      {"p q and", V{"p", "q"}, 2},
      {"p and é", std::nullopt},
      {"p and " + std::string(394, 'q'), V{"p", std::string(394, 'q')}, 2},
      {"p and " + std::string(395, 'q'), std::nullopt},
  };
  for (const Case& c : cases) {
    auto got = fig_read_formula(c.text);
    ASSERT_EQ(got.has_value(), c.variables.has_value()) << c.text;
    // The assertion above has shown that both sides agree, so a missing reading here is an
    // expected refusal with nothing left to compare.
    if (!got) continue;
    EXPECT_EQ(got->variables, *c.variables) << c.text;
    EXPECT_EQ(got->occurrences.size(), c.occurrences) << c.text;
  }
  auto arrows = fig_read_formula("¬p → q");
  ASSERT_TRUE(arrows);
  // The offset adds up as 2 bytes for ¬, 1 for p, 1 for the space, 3 for → and 1 for the space, so
  // q starts at 8.
  EXPECT_EQ(arrows->occurrences[1].start, 8u);  // byte offsets: ¬ and → take several bytes
  EXPECT_EQ(arrows->occurrences[1].name, "q");
}

TEST(LogicFormula, BitsAndSubstitution) {
  // The first argument is the number of bits and the second the row, with the highest bit first: 5
  // = 4 + 0 + 1 gives 1, 0, 1.
  EXPECT_EQ(fig_row_bits(3, 5), (std::vector<uint8_t>{1, 0, 1}));
  EXPECT_EQ(fig_row_bits(2, 0), (std::vector<uint8_t>{0, 0}));
  std::vector<std::string> vars = {"p", "q"};
  EXPECT_EQ(fig_variable_bit(vars, {1, 0}, "p"), 1);
  // A name that is not among the variables gives 0 instead of failing.
  EXPECT_EQ(fig_variable_bit(vars, {1, 0}, "r"), 0);

  std::string text = "p and not q or q";
  auto reading = fig_read_formula(text);
  // The bits follow the sorted variable list, so {1, 0} sets p to 1 and q to 0.
  auto bit = [&](std::string_view name) { return fig_variable_bit(reading->variables, {1, 0}, name); };
  // Both mentions of q, at offsets 10 and 15 of the original text, are replaced, and the
  // connectives between them stay as written. The next check uses words longer than the names, so
  // one replacement must not shift the place of the next.
  EXPECT_EQ(fig_substitute_formula(text, reading->occurrences, bit, "1", "0"), "1 and not 0 or 0");
  EXPECT_EQ(fig_substitute_formula(text, reading->occurrences, bit, "true", "false"), "true and not false or false");
  // With no occurrences the text comes back unchanged, constants included.
  EXPECT_EQ(fig_substitute_formula("1 and 0", {}, bit, "1", "0"), "1 and 0");
}

TEST(LogicAssignment, RewritesInTheUsersForm) {
  struct Case {
    std::string text;
    std::vector<uint8_t> bits;
    std::string expected;
  };
  // The bits go to the entries in the order they were read. Separators and spacing are kept, and
  // each new value copies the form of the old one: 1 becomes 0, T becomes F, True becomes False,
  // FALSE becomes TRUE. A mixed form such as tRuE has no pattern to copy and turns into lower-case
  // false.
  const Case cases[] = {
      {"p=1,q=0", {0, 1}, "p=0,q=1"},        {"P = T", {0}, "P = F"},
      {"p: tRuE", {0}, "p: false"},          {"p = True, q = F; r:1", {0, 1, 0}, "p = False, q = T; r:0"},
      {"a=FALSE b=t", {1, 0}, "a=TRUE b=f"},
  };
  for (const Case& c : cases) {
    auto entries = fig_parse_assignment(c.text);
    ASSERT_TRUE(entries) << c.text;
    EXPECT_EQ(fig_rewrite_assignment(c.text, *entries, c.bits), c.expected);
  }
}

}  // namespace
}  // namespace qo
