// Words a question applies as functions the expression reader does not
// read: such a word makes its expression no reading, where passing over it
// would read "log7(x) = 5" as "x = 5".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "qo/ask/ask.h"

namespace qo {
namespace {

TEST(UnreadFunctions, AWordAppliedAsAFunctionTheReaderDoesNotReadIsFound) {
  struct Case {
    const char* question;
    const char* word;  // "" for none
  };
  const Case cases[] = {
      // Glued to a parenthesis: a call of whatever the word names.
      {"solve foo(x) = 5", "foo"},
      {"solve log7(x) = 5", "log7"},
      {"solve 2sinh(x) + 1 = 3", "sinh"},
      {"p(x) = x^2 - 4", "p"},
      // Named functions the reader never computes, with or without one.
      {"solve sinh x = 1", "sinh"},
      {"solve exp (2x) = 5", "exp"},
      {"find sec 60", "sec"},
      {"what is ln2 x", "ln2"},
      // What the reader reads, and what only looks like a call.
      {"solve log2(x) = 5", ""},
      {"solve log10(x) = 2", ""},
      {"solve log_7(x) = 5", ""},
      {"f(x) = 3x + 1, find f(2)", ""},
      {"solve 3sin(x) = 1 and sqrt(x + 1) = 2", ""},
      {"x(x + 1) = 6", ""},
      {"find the root(s) of x^2 - 4", ""},
      {"Simplify (2x + 3) - (x - 1)", ""},
      {"Simplify the sum (2x + 3) + (x - 1)", ""},
      // A word the pack does not know, written before a parenthesis: a call.
      {"solve foo (x) = 5", "foo"},
      {"find the abs value", ""},
      {"what is the exp growth", ""},
      // The pack's own way of writing a function.
      {"if log_b(M) = 4, find log_b(M^3)", ""},
  };
  const WordSet pack_call_words = expr_call_words({"Given log_b(M) = 2, find log_b(M^2 N).", "Find f(3)."});
  EXPECT_EQ(pack_call_words, (WordSet{"log_b", "f"}));
  for (const Case& c : cases) {
    const std::vector<Token> tokens = ask_tokenize(c.question);
    const std::optional<std::string> word = expr_unread_function(tokens, lexicon_token_classes(tokens), pack_call_words,
                                                                 {{"simplify", 2.0f}, {"sum", 1.0f}});
    EXPECT_EQ(word.value_or(""), c.word) << c.question;
  }
}

TEST(UnreadFunctions, NoCapabilityAnswersAnExpressionWithAFunctionItDoesNotRead) {
  auto loaded = pack_load(R"({"kinds": {"number": {"dim": ["0"], "unit": "1"}}, "relations": [], "procedures": [
   {"key": "linear_root", "name": "Root of a linear equation", "primary": "x", "keywords": ["solve"],
    "questions": ["Solve 2x + 3 = 11."],
    "inputs": [{"symbol": "a", "kind": "number", "type": "number", "meaning": "coefficient of x"},
               {"symbol": "b", "kind": "number", "type": "number", "meaning": "constant term on the left"},
               {"symbol": "c", "kind": "number", "type": "number", "meaning": "right-hand side"}],
    "outputs": [{"symbol": "x", "meaning": "the root", "expr": {"s": "c"}}]}],
   "forms": [{"q": "Solve 2x + 3 = 11.", "outcome": "SOLVED", "key": "linear_root", "inputs": {"a": 2, "b": 3, "c": 11},
    "checks": [{"q": "Solve 5x + 3 = 11.", "inputs": {"a": 5, "b": 3, "c": 11}},
               {"q": "Solve 2x + 4 = 11.", "inputs": {"a": 2, "b": 4, "c": 11}},
               {"q": "Solve 2x + 3 = 12.", "inputs": {"a": 2, "b": 3, "c": 12}}]}]})");
  ASSERT_TRUE(loaded.has_value());
  const auto pack = std::make_shared<const Pack>(std::move(*loaded));
  const Json plain = read_question(pack, "solve 2x + 3 = 11");
  ASSERT_NE(plain.find_string("outcome"), nullptr);
  EXPECT_EQ(*plain.find_string("outcome"), "SOLVED");
  for (const char* question : {"solve foo(2x + 3) = 11", "solve sinh x = 11", "solve exp(x) = 11"}) {
    const Json outcome = read_question(pack, question);
    EXPECT_EQ(outcome.find("answer"), nullptr) << question << "\n" << json_write(outcome);
    const std::string* message = outcome.find_string("message");
    ASSERT_NE(message, nullptr) << question;
    EXPECT_NE(message->find("as a function this reader does not read"), std::string::npos) << *message;
  }
}

}  // namespace
}  // namespace qo
