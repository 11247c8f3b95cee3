// Explanation templates: placeholders filled from an answer, the all-or-
// nothing rule, malformed placeholders copied literally; value display texts.
#include "explain.h"

#include <gtest/gtest.h>

namespace qo {
namespace {

// A failed parse is recorded against the text, and the test goes on with a default Json.
Json parse(const std::string& text) {
  auto json = json_parse(text);
  EXPECT_TRUE(json.has_value()) << text;
  return json ? *json : Json();
}

// The odd entries each serve a case: "both" stands on both sides with different values, "bad" is
// no object, "novalue" has only a unit, and the units include null, "1" and a number.
const char* kAnswer = R"({
  "inputs": {"p": {"value": 15}, "x": {"value": 80, "unit": null}, "v": {"value": 4, "unit": "m/s"},
             "both": {"value": 1}, "bad": 3, "novalue": {"unit": "kg"}, "mass": {"value": 2.5, "unit": "kg"},
             "n": {"value": 3, "unit": 7}},
  "outputs": {"result": {"value": 12, "unit": "1"}, "sum": {"value": 0.30000000000000004},
              "both": {"value": 2}, "y": {"value": "text"}, "z": {"value": null}},
  "other": 1})";

// An expected nullopt means that the whole template gives nothing, not an empty text.
struct TemplateCase {
  std::string text;
  std::optional<std::string> expected;
};

TEST(ExpandTemplate, FillsOrGivesNothing) {
  // {val:both} gives 2, so the output wins over the input. The unit "1" counts as none:
  // {out:result} is a bare 12 and {unit:result} fails. In "{{out:result}}" the first brace is
  // copied, the placeholder starts at the second, and the last brace is left over, which gives
  // "{12}".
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
  // Here "inputs" is a list, so the name p cannot be found; a template without placeholders needs
  // nothing from the answer, even when that is a bare number.
  EXPECT_EQ(expand_template("{in:p}", parse(R"({"inputs": [1]})")), std::nullopt);
  EXPECT_EQ(expand_template("plain", parse("3")), "plain");
}

struct ValueCase {
  std::string json;
  std::optional<std::string> expected;
};

TEST(ValueText, DisplayTexts) {
  // Integers keep all their digits, while other numbers are cut to six significant ones: 1234567.0
  // becomes 1.23457e+06. An object of exactly "re" and "im" is shown as a complex number in either
  // key order; a third key makes it a plain object again. A null at any depth leaves the whole
  // value without a text.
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

}  // namespace
}  // namespace qo
