// Explanation templates: placeholders filled from an answer, the all-or-
// nothing rule, malformed placeholders copied literally; value display texts.
#include "qo/pack/explain.h"
#include "qo/base/num.h"

#include <gtest/gtest.h>

namespace qo {
namespace {

// Checks the texts made for display: templates expanded against one shared answer, JSON values
// written out, and doubles cut to a number of significant digits. Each test walks a table and
// compares results exactly, with nullopt standing for "no text", which differs from an empty text.
// The parse helper turns the JSON of the answer and of the value rows into the Json those
// functions take.
Json parse(const std::string& text) {
  auto json = json_parse(text);
  EXPECT_TRUE(json.has_value()) << text;
  return json ? *json : Json();
}

// Each entry serves a case: "both" is an input and an output, "bad" is no object, "novalue" has
// only a unit, and n's unit is a number.
const char* kAnswer = R"({
  "inputs": {"p": {"value": 15}, "x": {"value": 80, "unit": null}, "v": {"value": 4, "unit": "m/s"},
             "both": {"value": 1}, "bad": 3, "novalue": {"unit": "kg"}, "mass": {"value": 2.5, "unit": "kg"},
             "n": {"value": 3, "unit": 7}},
  "outputs": {"result": {"value": 12, "unit": "1"}, "sum": {"value": 0.30000000000000004},
              "both": {"value": 2}, "y": {"value": "text"}, "z": {"value": null}},
  "other": 1})";

struct TemplateCase {
  std::string text;
  std::optional<std::string> expected;
};

TEST(ExpandTemplate, FillsOrGivesNothing) {
  // {val:both} gives 2, so the output goes before the input of the same name. The unit "1" is left
  // out after a value, and asking for it alone yields nothing. One placeholder that cannot be
  // filled voids the whole text, as in the last row.
  const TemplateCase cases[] = {
      {"The result is {out:result}, which represents {in:p} percent of the whole value {in:x}.",
       "The result is 12, which represents 15 percent of the whole value 80."},
      {"{out:sum}", "0.3"},
      {"{in:v}", "4 m/s"},
      {"{val:both} and {in:both}", "2 and 1"},
      {"{unit:mass}", "kg"},
      {"{unit:p}", std::nullopt},
      {"{unit:result}", std::nullopt},
      {"{in:y}", std::nullopt},
      {"{val:y}", "text"},
      {"{in:bad}", std::nullopt},
      {"{in:novalue}", std::nullopt},
      {"{out:z}", std::nullopt},
      {"{in:n}", "3 7"},
      {"{x}", "{x}"},
      {"{ out:result}", "{ out:result}"},
      {"{out:result y}", "{out:result y}"},
      {"{Out:result}", "{Out:result}"},
      {"{out:}", "{out:}"},
      {"{out:1x}", "{out:1x}"},
      {"{out:result}}", "12}"},
      {"{{out:result}}", "{12}"},
      {"{in:p", "{in:p"},
      {"} {", "} {"},
      {"no placeholders", "no placeholders"},
      {"", ""},
      {"{out:result} {in:missing}", std::nullopt},
  };
  Json answer = parse(kAnswer);
  for (const auto& c : cases) {
    EXPECT_EQ(expand_template(c.text, answer), c.expected) << c.text;
  }
}

TEST(ExpandTemplate, AnswerWithoutObjectsFillsNothing) {
  EXPECT_EQ(expand_template("{in:p}", parse(R"({"inputs": [1]})")), std::nullopt);
  EXPECT_EQ(expand_template("plain", parse("3")), "plain");
}

struct ValueCase {
  std::string json;
  std::optional<std::string> expected;
};

TEST(ValueText, DisplayTexts) {
  // A null at any depth leaves the whole value without text. An object becomes a complex number
  // only with re and im alone, in either order; a third key makes it a plain record.
  const ValueCase cases[] = {
      {"true", "yes"},
      {"false", "no"},
      {"null", std::nullopt},
      {"12345678901234567890", "12345678901234567890"},
      {"-0", "0"},
      {"-0.0", "-0"},
      {"0.30000000000000004", "0.3"},
      {"1234567.0", "1.23457e+06"},
      {"1e400", "inf"},
      {R"("a b")", "a b"},
      {R"([1, 2.5, "a"])", "[1, 2.5, a]"},
      {"[1, null]", std::nullopt},
      {"[]", "[]"},
      {R"({"re": 3, "im": -4})", "3 - 4i"},
      {R"({"re": 0.5, "im": 0})", "0.5 + 0i"},
      {R"({"im": 2.5, "re": 1})", "1 + 2.5i"},
      {R"({"re": 1, "im": -0.0})", "1 - 0i"},
      {R"({"re": 1, "im": 2, "k": 0})", "{re: 1, im: 2, k: 0}"},
      {R"({"re": "a", "im": 1})", std::nullopt},
      {R"({"a": [1, {"b": true}]})", "{a: [1, {b: yes}]}"},
      {R"({"a": null})", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(value_text(parse(c.json)), c.expected) << c.json;
  }
}

// Significant digits in printf's "%g" layout, expected texts from Python's
// "%.{p}g" formatting of the same doubles.
TEST(FormatSig, DigitsExponentsAndTies) {
  struct Case {
    double x;
    unsigned digits;
    const char* text;
  };
  // Ties of exactly stored doubles go to the even digit: 0.125 gives 0.12 and 0.375 gives 0.38.
  // Layout follows the rounded value, so 999999.5 becomes 1e+06. Zero digits count as one.
  const Case cases[] = {
      {1234567, 6, "1.23457e+06"},
      {-1234567, 6, "-1.23457e+06"},
      {123456, 6, "123456"},
      {999999.5, 6, "1e+06"},
      {1.234e-05, 6, "1.234e-05"},
      {1e+16, 6, "1e+16"},
      {1.5e+100, 6, "1.5e+100"},
      {1e-300, 6, "1e-300"},
      {-0.5, 6, "-0.5"},
      {3.14159, 3, "3.14"},
      {0.96, 1, "1"},
      {0.125, 2, "0.12"},
      {0.375, 2, "0.38"},
      {12.5, 2, "12"},
      {0.5, 0, "0.5"},
      {2.675, 3, "2.67"},
      {9.9999996, 6, "10"},
      {100, 1, "1e+02"},
      {1e+21, 22, "1000000000000000000000"},
      {1e+22, 22, "1e+22"},
      {123.456, 4, "123.5"},
      {0.0001, 6, "0.0001"},
      {9.999996e-05, 6, "0.0001"},
      {0.1, 17, "0.10000000000000001"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_sig(c.x, c.digits), c.text) << c.x << " at " << c.digits;
}

}  // namespace
}  // namespace qo
