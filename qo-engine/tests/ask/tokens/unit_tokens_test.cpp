// Unit and list token readers, and the value comparisons of documented
// questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ask/forms/forms.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "qo/ask/ask.h"

namespace qo {
namespace {

// The reader starts at the token after the number and keeps the longest run that parses as a unit.
// Spacing matters: "5 m/s" gives "m/s" over three tokens, while the spaced slash in "5 m / s"
// stops the unit at "m". A unit may also be refused for its letter case, as "KM" is.
TEST(UnitAfterNumber, LongestAcceptedRunOfAtMostSevenTokens) {
  struct Case {
    const char* text;
    size_t index;  // the number token
    // Empty where no unit follows the number; the loop then skips the remaining fields, so their
    // zeros in those rows are placeholders.
    std::optional<std::string> unit;
    // Counts the tokens after the number, the number itself left out: "m/s^2" is m, /, s, ^ and 2,
    // so five. A single written character can count for more than one token, as the one-character
    // degree Celsius sign gives two.
    size_t tokens;
    double factor;
    // Added to reach the base unit, where the factor multiplies: 20 °C is 20 * 1 + 273.15 = 293.15
    // K, and 3 km is 3 * 1000 + 0 = 3000 m.
    double offset;
  } cases[] = {
      {"5 m / s", 0, "m", 1, 1, 0},
      {"5 m/s", 0, "m/s", 3, 1, 0},
      {"9.8 m/s^2 down", 0, "m/s^2", 5, 1, 0},
      {"20 \u00b0C", 0, "\u00b0C", 2, 1, 273.15},
      {"20\u2103", 0, "\u00b0C", 2, 1, 273.15},
      {"5 m\u00b2 of", 0, "m^2", 3, 1, 0},
      {"12%", 0, "%", 1, 0.01, 0},
      {"12 %", 0, "%", 1, 0.01, 0},
      // Units written apart multiply where the second is no word the
      // lexicon knows.
      {"5 kg m", 0, "kg*m", 2, 1, 0},
      {"6 kg m/s", 0, "kg*m/s", 4, 1, 0},
      {"12 N s.", 0, "N*s", 2, 1, 0},
      {"2 m s^-1", 0, "m*s^-1", 5, 1, 0},
      {"5 kg in 2 s", 0, "kg", 1, 1, 0},
      {"5 kg a day", 0, "kg", 1, 1, 0},
      {"2 kg g = 9.8", 0, "kg", 1, 1, 0},
      // A letter written onto the unit is none of a product: "°F" is no
      // degree farad.
      {"212 \u00b0F to", 0, "\u00b0", 1, 0.017453292519943295, 0},
      {"3 km.", 0, "km", 1, 1000, 0},
      {"5 m/(s)", 0, "m/(s)", 5, 1, 0},
      {"7 \u00b0", 0, "\u00b0", 1, 0.017453292519943295, 0},
      {"30\u00b0, 60\u00b0", 0, "\u00b0", 1, 0.017453292519943295, 0},
      {"7 deg", 0, "deg", 1, 0.017453292519943295, 0},
      {"2 s^-1", 0, "s^-1", 4, 1, 0},
      {"5 apples", 0, std::nullopt, 0, 0, 0},
      {"5 -3", 0, std::nullopt, 0, 0, 0},
      {"3 - 2", 0, std::nullopt, 0, 0, 0},
      {"3 /s", 0, std::nullopt, 0, 0, 0},
      {"5 = 3", 0, std::nullopt, 0, 0, 0},
      {"5 [1, 2]", 0, std::nullopt, 0, 0, 0},
      {"x = 5", 2, std::nullopt, 0, 0, 0},
      {"5 KM", 0, std::nullopt, 0, 0, 0},
      // Only the first seven tokens are tried: the ninth would close the
      // parenthesis, so only "m" reads.
      {"1 m/(s*s)", 0, "m/(s*s)", 7, 1, 0},
      {"1 m/(s*s*s)", 0, "m", 1, 1, 0},
  };
  for (const auto& c : cases) {
    auto tokens = ask_tokenize(c.text);
    auto span = read_unit_after(tokens, c.index);
    // Presence must match before anything is dereferenced: once this holds and the span is there,
    // the expected unit is there too. A mismatch ends the whole test, not just this row.
    ASSERT_EQ(span.has_value(), c.unit.has_value()) << c.text;
    if (!span) continue;
    EXPECT_EQ(span->text, *c.unit) << c.text;
    EXPECT_EQ(span->tokens, c.tokens) << c.text;
    // Compared within a few units in the last place, because a factor such as a degree's pi/180 is
    // a rounded double; the offset below is compared exactly.
    EXPECT_DOUBLE_EQ(span->unit.factor, c.factor) << c.text;
    EXPECT_EQ(span->unit.offset, c.offset) << c.text;
  }
}

// The degree sign alone measures a plane angle; with a C after it, a
// temperature.
TEST(UnitAfterNumber, TheDegreeSignIsAnAngleAndWithCATemperature) {
  // The tokens are "A", "=" and "30", so the number asked about stands at index 2; in the
  // temperature question below it follows "at", at index 1.
  const std::vector<Token> angle = ask_tokenize("A = 30\u00b0");
  const std::optional<UnitSpan> degrees = read_unit_after(angle, 2);
  ASSERT_TRUE(degrees);
  // Comparing dimensions with those of the radian and the kelvin shows which quantity was read,
  // whatever the scale of the unit.
  EXPECT_EQ(degrees->unit.dim, parse_quantity("rad")->dim);
  const std::vector<Token> temperature = ask_tokenize("at 0 \u00b0C?");
  const std::optional<UnitSpan> celsius = read_unit_after(temperature, 1);
  ASSERT_TRUE(celsius);
  EXPECT_EQ(celsius->unit.dim, parse_quantity("K")->dim);
  EXPECT_EQ(celsius->text, "\u00b0C");
}

// A sum of money with a point and three digits after it may be written with
// a point between its thousands: the first number of each question, with
// its currency, or none.
TEST(MoneyPoint, ThreeDigitsAfterThePointOfASumOfMoneyMaySeparateThousands) {
  struct Case {
    const char* question;
    // The number with its currency as the question writes it, on the side and with the spacing
    // used there: "€ 1.500" keeps its space and "€1.500" has none.
    const char* money;  // "" for none
  };
  const Case cases[] = {
      {"Divide 1.200 \u20ac in the ratio 2:3.", "1.200 \u20ac"},
      {"Divide \u20ac1.500 in the ratio 2:3.", "\u20ac1.500"},
      {"Divide \u20ac 1.500 in the ratio 2:3.", "\u20ac 1.500"},
      {"Divide 1.200\u00a3 in the ratio 2:3.", "1.200\u00a3"},
      {"Divide \u00a51.200 in the ratio 2:3.", "\u00a51.200"},
      {"Divide $1.200 in the ratio 2:3.", "$1.200"},
      {"Divide 1.200 euros in the ratio 2:3.", "1.200 euros"},
      {"Divide 1.200 euro in the ratio 2:3.", "1.200 euro"},
      {"Divide 1.200 dollars in the ratio 2:3.", "1.200 dollars"},
      {"Divide 1.200 pounds in the ratio 2:3.", "1.200 pounds"},
      {"Round 1.200 \u20ac to the nearest hundred.", "1.200 \u20ac"},
      // Another number of digits, no currency, or a rounding to the cents.
      {"Divide $1.25 in the ratio 2:3.", ""},
      {"Divide 1.5 \u20ac in the ratio 2:3.", ""},
      {"Divide $1.2000 in the ratio 2:3.", ""},
      {"Divide $1200 in the ratio 2:3.", ""},
      {"Divide 1.200 kg in the ratio 2:3.", ""},
      {"Divide 1.200 in the ratio 2:3.", ""},
      {"Round $2.675 to 2 decimal places.", ""},
      {"To 2 decimal places, round $2.675.", ""},
      {"Round $2.675 to the nearest cent.", ""},
      {"What is $2.675 rounded to the nearest cents?", ""},
  };
  for (const Case& c : cases) {
    const std::vector<Token> tokens = ask_tokenize(c.question);
    // Only the first number of a question is looked at: in "Divide 1.200 € in the ratio 2:3." that
    // is 1.200, and the parts of the ratio are never asked about.
    const auto number =
        std::find_if(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == TokenKind::Number; });
    // Without a number the iterator would be the end, and the index made from it below would point
    // past the last token.
    ASSERT_NE(number, tokens.end()) << c.question;
    const std::optional<std::string> money = money_point_unsaid(tokens, static_cast<size_t>(number - tokens.begin()));
    EXPECT_EQ(money.value_or(""), c.money) << c.question;
  }
}

// The expected text shows which reading took the list. Strict JSON keeps numbers as written, so
// -2.50 stays -2.50; the lenient one yields doubles, so "[1, 2, 3,]" becomes [1.0,2.0,3.0]. Lists
// may nest three deep, and a fourth level is refused.
TEST(ListToken, StrictJsonThenLenientBrackets) {
  struct Case {
    const char* text;
    std::optional<std::string> json;  // compact JSON of the list read
  } cases[] = {
      {"(1, 2, 3)", "[1,2,3]"},
      {"[1, -2.50, 1e3]", "[1,-2.50,1e3]"},
      {"[[1, 2], [3, 4]]", "[[1,2],[3,4]]"},
      {"[[[1, 2]]]", "[[[1,2]]]"},
      {"[]", "[]"},
      {" [1] ", "[1]"},
      {"\t\n[1, 2]", "[1,2]"},
      {"\u00a0[1, 2]", "[1.0,2.0]"},  // a no-break space, which JSON refuses and the trim takes
      {"5 kg", std::nullopt},
      {"x^2 + 1", std::nullopt},
      {"[1, 2, 3,]", "[1.0,2.0,3.0]"},
      {"[+1, .5]", "[1.0,0.5]"},
      {"[5., -1e-3]", "[5.0,-0.001]"},
      {"[[1, 2,], []]", "[[1.0,2.0],[]]"},
      {"((1, 2), (3, 4))", std::nullopt},
      {"[[[[1]]]]", std::nullopt},
      {"[\"a\"]", std::nullopt},
      {"[true]", std::nullopt},
      {"[null]", std::nullopt},
      {"{}", std::nullopt},
      {"5", std::nullopt},
      {"[1,,2]", std::nullopt},
      {"[,]", std::nullopt},
      {"[1 2]", std::nullopt},
      {"[1; 2]", std::nullopt},
      {"[1, 2", std::nullopt},
      {"[1, 2] x", std::nullopt},
      {"[1e400,]", std::nullopt},
      {"[--1,]", std::nullopt},
      {"[1-2,]", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    auto list = ask_parse_list(c.text);
    ASSERT_EQ(list.has_value(), c.json.has_value()) << c.text;
    if (list) {
      // Comparing the written text rather than the values keeps the spelling of numbers under
      // test; by value, 1 and 1.0 would pass for each other.
      EXPECT_EQ(json_write(*list), *c.json) << c.text;
    }
  }
}

TEST(ListToken, AtMostTwoThousandElements) {
  std::string strict = "[0", lenient = "[0";
  // The one element already in each string and the 1999 added here make exactly 2000, the largest
  // size accepted.
  for (int i = 1; i < 2000; ++i) strict += ",1", lenient += ",1";
  EXPECT_TRUE(ask_parse_list(strict + "]"));
  // The trailing comma is invalid in strict JSON, so this list reaches the lenient reading, and it
  // adds no element to the count.
  EXPECT_TRUE(ask_parse_list(lenient + ",]"));
  EXPECT_FALSE(ask_parse_list(strict + ",1]"));
  EXPECT_FALSE(ask_parse_list(lenient + ",1,]"));
}

// The parse result is dereferenced without a check, so each text passed in must be valid JSON.
Json parse(const char* text) { return *json_parse(text); }

// Each side is JSON text, so a quoted 5 is a string and a bare 5 a number, and these two disagree.
// Two strings are compared by what they say: "5" agrees with "5.0", and "[1, 2]" with "1, 2".
// Numbers agree within a small relative tolerance: 0.30000003 is off from 0.3 by one part in ten
// million and passes, 0.300003 by one in a hundred thousand and fails.
TEST(ValuesAgree, DocumentedAndReadValues) {
  struct Case {
    const char* a;
    const char* b;
    // When set, only the numbers under "si" are compared: an extra "x" on one side does no harm,
    // but a bare 2 or an "si" holding a string agrees with nothing, not even with itself.
    bool by_si;
    bool agree;
  } cases[] = {
      {R"("[1, 2]")", R"("1, 2")", false, true},
      {R"("5")", R"("5.0")", false, true},
      {"0.3", "0.30000003", false, true},
      {"0.3", "0.300003", false, false},
      {R"("x  +  1")", R"("x + 1")", false, true},
      {R"("x + 1")", R"("x + 2")", false, false},
      {"5", R"("5")", false, false},
      {"[1, 2]", R"("1, 2")", false, true},
      {R"x("(1, 2)")x", "[1, 2.0000000001]", false, true},
      {"[1, [2, 3]]", "[1, [2, 3.0]]", false, true},
      {"[1, 2]", "[1, 2, 3]", false, false},
      {"[]", "[]", false, true},
      {"1e400", "1e400", false, false},
      {"true", "true", false, true},
      {"null", "null", false, true},
      {R"({"a": 1, "b": 2})", R"({"b": 2, "a": 1})", false, true},
      {R"({"a": 1})", R"({"a": 1.0})", false, false},
      {R"({"si": 2.0, "x": 1})", R"({"si": 2})", true, true},
      {"2", "2", true, false},
      {R"({"si": "2"})", R"({"si": "2"})", true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ask_values_agree(parse(c.a), parse(c.b), c.by_si), c.agree) << c.a << " ~ " << c.b;
  }
}

TEST(ValuesAgree, ListEqualityUsesQuestionTolerance) {
  EXPECT_TRUE(list_values_equal(parse("[1, [2]]"), parse("[1.0000000001, [2]]")));
  EXPECT_FALSE(list_values_equal(parse("[1]"), parse("[1.00001]")));
  // Only numbers count as equal elements here, so a list holding a string is unequal even to an
  // identical one.
  EXPECT_FALSE(list_values_equal(parse("[\"a\"]"), parse("[\"a\"]")));
  EXPECT_FALSE(list_values_equal(parse("[1]"), parse("[1, 2]")));
  EXPECT_TRUE(list_values_equal(parse("[]"), parse("[]")));
}

// Capitals after the first letter, as in "pH" or "SOLVE", make a word case sensitive, and so does
// being a single letter such as "x". A capital at the start alone does not, so "Solve" matches
// like "solve"; a stop word stays insensitive even as "OF".
TEST(FormTokens, CaseSensitiveWords) {
  struct Case {
    const char* word;
    bool sensitive;
  } cases[] = {
      {"x", true},     {"B", true},      {"A", false} /* lower case is the stop word "a" */,
      {"pH", true},    {"NaCl", true},   {"mA", true},
      {"SOLVE", true}, {"Solve", false}, {"solve", false},
      {"of", false},   {"at", false},    {"OF", false},
      {"3", false},
  };
  for (const auto& c : cases) {
    auto tokens = ask_tokenize(c.word);
    // Each word must stay one token, or the check on the first token below would judge only a part
    // of it.
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(form_is_case_sensitive(tokens[0]), c.sensitive) << c.word;
  }
  // Spaces go from inside the text as well as from its ends, and the no-break space and the tab go
  // with them.
  EXPECT_EQ(ask_remove_spaces(" [1,\u00a0 2]\t"), "[1,2]");
}

TEST(FormTokens, InputValuesAsJson) {
  EXPECT_EQ(json_write(ask_input_to_json(InputValue(int64_t{-3}))), "-3");
  // A double keeps its ".0", so it stays distinct from an integer input once written.
  EXPECT_EQ(json_write(ask_input_to_json(InputValue(3.0))), "3.0");
  EXPECT_EQ(json_write(ask_input_to_json(InputValue(0.1))), "0.1");
  // JSON has no way to write NaN, so it becomes null.
  EXPECT_EQ(json_write(ask_input_to_json(InputValue(std::nan("")))), "null");
  // Text stays a JSON string even where it could be read as a quantity.
  EXPECT_EQ(json_write(ask_input_to_json(InputValue(std::string("5 kg")))), "\"5 kg\"");
  // A value that is already JSON passes through with its digits as written: 2.50 does not shrink
  // to 2.5.
  EXPECT_EQ(json_write(ask_input_to_json(InputValue(parse("[1,2.50]")))), "[1,2.50]");
}

}  // namespace
}  // namespace qo
