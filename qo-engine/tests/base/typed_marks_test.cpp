#include "base/typed_marks.h"

#include <gtest/gtest.h>

#include <string>

#include "qo/base/text.h"

namespace qo {
namespace {

// The folded text with each boundary written "|", so that a case shows
// where a folded word stands apart from its neighbours.
std::string folded(std::string_view text) {
  std::string out;
  for (char32_t c : fold_typed_marks(text_to_chars(text))) {
    if (c == kFoldBoundary) {
      out += '|';
    } else {
      append_utf8(out, c);
    }
  }
  return out;
}

TEST(TypedMarks, FoldEachMarkToTheAsciiItMeans) {
  struct Case {
    const char* typed;
    const char* ascii;
  } cases[] = {
      {"plain ASCII stays as it is: 2x + 3 = 11", "plain ASCII stays as it is: 2x + 3 = 11"},
      // A run of superscripts is one exponent, bracketed where typed bare it
      // would end early.
      {"4\u00b2 x\u00b3 10\u207b\u00b3 x\u00b9\u00b2", "4^2| x^3| 10^-3| x^12|"},
      {"e\u00b2\u02e3 2\u207f 2\u207d\u02e3\u207a\u00b9\u207e", "e^(2x)| 2^(n)| 2^(x+1)|"},
      // A subscript is a logarithm's base after log, else an index.
      {"log\u2082 Log\u2081\u2080 catalog\u2082 a\u2081", "log_2| Log_10| catalog2| a1|"},
      // The degree sign is no mark to fold; "℃" is the "°C" typed for it.
      {"\u221a7 2\u03c0 30\u00b0 \u2220A 5\u2103", "|sqrt|7 2|pi| 30\u00b0 |angle|A 5\u00b0C"},
      // A vulgar fraction is one value wherever it stands, but after a
      // number, where it is the fraction of a mixed number as ASCII writes it.
      {"\u00bd \u2153 \u215e", "|(1/2)| |(1/3)| |(7/8)|"},
      {"9^\u00bd 9^-\u00bd x/\u00be", "9^|(1/2)| 9^-|(1/2)| x/|(3/4)|"},
      {"2\u00bd 2 \u2153 x\u00b2\u00bd", "2|1/2| 2 |1/3| x^2||1/2|"},
      {"6\u00f72 3\u00d74 2\u00b7x 1\u22c52 a\u2212b", "6 / 2 3*4 2*x 1*2 a-b"},
      {"x \u2264 1, y \u2265 2, z \u2a7d 3", "x <= 1, y >= 2, z <= 3"},
      {"\u2018a\u2019 \u201cb\u201d \u00abc\u00bb a\u2013b\u2014c \u2026", "'a' \"b\" \"c\" a-b-c ..."},
      {"\uff12\uff58\uff0b\uff11", "2x+1"},
      // Marks with no ASCII meaning stay for the reader to judge; a typed
      // boundary is no boundary.
      {"\u2260 \u00b1 \u221b \u2032 \ufdd0", "\u2260 \u00b1 \u221b \u2032 \ufffd"},
  };
  for (const Case& c : cases) EXPECT_EQ(folded(c.typed), c.ascii) << c.typed;
}

TEST(TypedMarks, UnitTextsFoldWithoutBoundaries) {
  EXPECT_EQ(fold_typed_text("m\u00b2"), "m^2");
  EXPECT_EQ(fold_typed_text("kg\u00b7m\u00b7s\u207b\u00b2"), "kg*m*s^-2");
  EXPECT_EQ(fold_typed_text("\u00b0C"), "\u00b0C");
  EXPECT_EQ(fold_typed_text("\u2103"), "\u00b0C");
}

TEST(TypedMarks, PlainCharactersAreLettersSpaceAsciiAndCurrency) {
  for (char32_t c : {U'a', U'~', U'\u00e9', U'\u03b8', U'\u00a3', U'\u20ac', U'\u3000', U'\x01'})
    EXPECT_TRUE(typed_char_is_plain(c)) << static_cast<uint32_t>(c);
  for (char32_t c : {U'\u2260', U'\u00b1', U'\u221b', U'\u2030', U'\u2460', U'\u2032'})
    EXPECT_FALSE(typed_char_is_plain(c)) << static_cast<uint32_t>(c);
}

}  // namespace
}  // namespace qo
