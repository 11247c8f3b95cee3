#include "ask/tokens/marks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qo {
namespace {

// The prime mark found in a text, as "mark after", or "" when every quote
// mark of it quotes or is a possessive.
std::string prime_in(const std::string& text) {
  const std::optional<PrimeMark> prime = ask_prime_mark(ask_tokenize(text));
  return prime ? prime->mark + " after " + prime->after : std::string();
}

TEST(PrimeMark, AMarkAfterAValueIsAPrimeAndQuotesArePairs) {
  struct Case {
    const char* text;
    const char* prime;
  } cases[] = {
      // A derivative, of a value, a call, a bracket or a letter.
      {"Evaluate f(2)' for f(x) = x^3.", "' after f(2)"},
      {"Evaluate f(2)'' for f(x) = x^4.", "' after f(2)"},
      {"f(x) = x^3'", "' after x^3"},
      {"f(x) = (x^2 + x)'", "' after (x^2 + x)"},
      {"find f'(2)", "' after f"},
      // Written apart, it opens no quote that closes.
      {"f(x) = x^2 '.", "' after x^2"},
      // Minutes and seconds, feet and inches; the typed marks fold to them.
      {"Convert 30' to radians", "' after 30"},
      {"Convert 30\" to radians", "\" after 30"},
      {"length 8\u2019 and width 5\u201d", "' after 8"},
      {"the 5' 10\" mark", "' after 5"},
      // Quotes around words, letters and values; a plural's possessive.
      {"What is the 'perimeter' of a rectangle?", ""},
      {"What is the \"slope\" of y = 2x + 3?", ""},
      {"Solve for 'x': 2x - 4 = 6", ""},
      {"say \u2018f(2)\u2019 please", ""},
      {"The students' garden is 8 m long", ""},
      {"what's 2 + 2", ""},
      // A pair around the whole question that closes on a letter or a
      // bracket may close on a prime; on a word or a number it quotes.
      {"'f(x) = 2x + 3, find f'", "' after f"},
      {"'f(x) = 2x + 3, find f'?", "' after f"},
      {"\"Evaluate g(2)\"", "\" after g(2)"},
      {"'What is 20% of 150'", ""},
      {"'Find the slope of y = 2x + 3, please'", ""},
      // A quote left open is no quote.
      {"the 'perimeter of a rectangle", "' after the"},
  };
  for (const Case& c : cases) EXPECT_EQ(prime_in(c.text), c.prime) << c.text;
}

}  // namespace
}  // namespace qo
