// Which way round a question's words divide its two written expressions:
// the shapes of a division read the dividend and the divisor by it, so a
// wording read the wrong way round answers another division.
#include <gtest/gtest.h>

#include <vector>

#include "ask/expressions/expression.h"
#include "ask/tokens/tokens.h"

namespace qo {
namespace {

TEST(ExpressionJoins, TheWordsOfADivisionSayWhichExpressionIsTheDivisor) {
  struct Case {
    const char* question;
    DivisionOrder order;
  };
  const Case cases[] = {
      {"Divide 2x^3 + 5 by x^2 + 1.", DivisionOrder::AsWritten},
      {"Find the remainder when x^4 - 1 is divided by x^2 + x + 1.", DivisionOrder::AsWritten},
      {"the quotient of x^4 - 1 by x - 1", DivisionOrder::AsWritten},
      {"Divide x^2 + 1 into 2x^3 + 5.", DivisionOrder::Reversed},
      {"Use long division to divide 2x - 3 into 6x^3 - 5x^2 + 4", DivisionOrder::Reversed},
      {"x^2 + x + 1 divided into x^4 - 1", DivisionOrder::Reversed},
      {"Find the quotient when x^2 + 1 divides 2x^3 + 5", DivisionOrder::Reversed},
      // "by" or "into" that no division word governs says nothing of one.
      {"Multiply x^2 + 1 by x^3 - 2", DivisionOrder::Unsaid},
      {"Divide x^2 + 1 and 2x^3 + 5.", DivisionOrder::Unsaid},
      {"Find the quotient of x^4 - 1 and x^2 + x + 1.", DivisionOrder::Unsaid},
      // A sentence before the expressions divides nothing in them.
      {"Divide carefully. Now x^2 + 1 by 2x^3 + 5.", DivisionOrder::Unsaid},
  };
  for (const Case& c : cases) {
    const std::vector<Token> tokens = ask_tokenize(c.question);
    EXPECT_EQ(expr_joins(tokens, read_written_expressions(tokens)).division, c.order) << c.question;
  }
}

TEST(ExpressionJoins, AnInflectedOperationWordNamesItsOperation) {
  EXPECT_EQ(expr_operation_bit("divides"), expr_operation_bit("divide"));
  EXPECT_EQ(expr_operation_bit("subtracts"), expr_operation_bit("subtract"));
  EXPECT_NE(expr_operation_bit("divides"), 0);
  EXPECT_EQ(expr_operation_bit("dividend"), 0);
}

}  // namespace
}  // namespace qo
