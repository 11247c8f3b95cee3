// Figure value readers and text shapers.
#include <gtest/gtest.h>

#include <cmath>

#include "qo/figures/budget.h"
#include "qo/figures/data.h"
#include "figures/figure_text.h"

namespace qo {
namespace {

// Checks the small functions that turn output and input values into numbers, labels, equations and
// titles for figures. The helpers here build JSON values and outputs by hand, so apart from one
// relation case no pack or run is involved. The cases fix the edges: an empty optional where a
// value cannot be shown, limits counted in characters instead of bytes, and indices that start at
// 0 inside but at 1 in text. Tests share no state and can run in any order.
Json num(std::string text) { return Json::number_text(std::move(text)); }

// For valid JSON only, as the result is dereferenced directly.
Json parse(std::string_view text) { return *json_parse(text); }

// The value comes second here, ahead of unit and label, so that most cases can leave those two
// out; FigureOutput itself takes the value last.
FigureOutput output(std::string name, Json value, std::string unit = "", std::string label = "") {
  return FigureOutput{std::move(name), std::move(unit), std::move(label), std::move(value)};
}

TEST(FigureValues, NumbersAreFiniteJsonNumbersOnly) {
  EXPECT_EQ(fig_number_of(num("2.5")), 2.5);
  // Valid JSON, but beyond the range of a double, so it does not count as a number.
  EXPECT_FALSE(fig_number_of(num("1e400")));
  EXPECT_FALSE(fig_number_of(Json::string("3")));
  EXPECT_FALSE(fig_number_of(Json()));
  // One entry that is not a number voids the whole list; it is not skipped.
  EXPECT_FALSE(fig_numbers_of(parse("[1, 2, null]").items()));
  // An empty list still gives a result, a vector of size 0, and not an empty optional.
  EXPECT_EQ(fig_numbers_of(parse("[]").items())->size(), 0u);
  EXPECT_EQ(*fig_numbers_of(parse("[1, -2.5]").items()), (std::vector<double>{1, -2.5}));
}

TEST(FigureValues, EntryNumbersByWholeOutputOrElement) {
  // Two outputs are called x on purpose: the lookup must return the first, 3, and not 9.
  std::vector<FigureOutput> outs = {output("x", num("3")), output("r", parse("[1, 2]")), output("s", Json::string("3")),
                                    output("x", num("9"))};
  EXPECT_EQ(fig_entry_number(outs, {"x", {}}), 3.0);
  // The index starts at 0, so 1 is the second element, and 2 is already past the end of this list.
  EXPECT_EQ(fig_entry_number(outs, {"r", 1}), 2.0);
  EXPECT_FALSE(fig_entry_number(outs, {"r", 2}));
  // A list asked for without an index has no single number, and the text "3" below is not
  // converted into one.
  EXPECT_FALSE(fig_entry_number(outs, {"r", {}}));
  EXPECT_FALSE(fig_entry_number(outs, {"s", {}}));
  EXPECT_FALSE(fig_entry_number(outs, {"missing", {}}));
}

TEST(FigureValues, ShortLabels) {
  EXPECT_EQ(fig_value_label(Json::string("ok")), "ok");
  EXPECT_EQ(fig_value_label(Json::boolean(true)), "yes");
  EXPECT_EQ(fig_value_label(Json::boolean(false)), "no");
  EXPECT_EQ(fig_value_label(Json::string(std::string(48, 'e'))), std::string(48, 'e'));
  // This text has 48 characters but 49 bytes, since é takes two in UTF-8. It passes because the
  // limit of 48 counts characters.
  EXPECT_EQ(fig_value_label(Json::string("é" + std::string(47, 'e'))), "é" + std::string(47, 'e'));
  EXPECT_FALSE(fig_value_label(Json::string(std::string(49, 'e'))));
  EXPECT_FALSE(fig_value_label(Json::string("")));
  EXPECT_FALSE(fig_value_label(num("3")));
}

// A capability answered by a relation has one figure output: the number it
// solved for, labelled by the relation's description of that symbol.
TEST(FigureValues, OutputsOfARelation) {
  Pack pack;
  Relation ohm;
  ohm.key = "ohm";
  RelationSymbol voltage;
  voltage.name = "V";
  voltage.desc = "the voltage";
  ohm.symbols = {voltage};
  pack.relations.push_back(ohm);
  Outcome solved;
  solved.code = qo::OutcomeCode::Solved;
  solved.value = 12.5;
  solved.solved_for = "V";
  solved.unit = "V";
  std::vector<FigureOutput> outs = fig_outputs_of(pack, "ohm", solved);
  ASSERT_EQ(outs.size(), 1u);
  EXPECT_EQ(outs[0].name, "V");
  EXPECT_EQ(outs[0].unit, "V");
  EXPECT_EQ(outs[0].label, "the voltage");
  EXPECT_EQ(fig_number_of(outs[0].value), 12.5);
  // With a key that matches no relation the number is still given; only its label is empty.
  EXPECT_EQ(fig_outputs_of(pack, "other", solved)[0].label, "");
  // A solved outcome without a value has nothing to draw, so the list is empty.
  solved.value.reset();
  EXPECT_TRUE(fig_outputs_of(pack, "ohm", solved).empty());
}

TEST(FigureValues, EquationsNameOutputsWithTheirValues) {
  struct Case {
    const char* value;
    const char* unit;
    std::optional<std::string> expected;
  };
  // Numbers are cut to four significant digits, so 12.345 becomes 12.35. The unit "1" is not
  // written, lists show four entries before the dots, and a complex number with imaginary part 0
  // reads as a real one.
  const Case cases[] = {
      {"12.345", "m/s", "v = 12.35 m/s"},
      {"1234567", "1", "v = 1.235e+06"},
      {"[1, 2, 3, 4]", "cm", "v = [1, 2, 3, 4] cm"},
      {"[1, 2, 3, 4, 5]", "cm", "v = [1, 2, 3, 4, ...] cm"},
      {"{\"re\": 1, \"im\": 0}", "m", "v = 1"},
      {"{\"re\": 3, \"im\": -2}", "", "v = 3 - 2i"},
      {"{\"re\": 0.5, \"im\": 0.3333333}", "", "v = 0.5 + 0.3333i"},
      {"true", "m", "v = yes"},
      {"\"two real roots\"", "", "v = two real roots"},
      {"[]", "", std::nullopt},
      {"[1, \"a\"]", "", std::nullopt},
      {"{\"re\": 1}", "", std::nullopt},
      {"null", "", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fig_entry_equation(output("v", parse(c.value), c.unit)), c.expected) << c.value;
  }
  std::string many = "[";
  // Builds a list of 401 ones, which is too long to get an equation even though a list of five is
  // merely shortened.
  for (int i = 0; i < 401; ++i) many += (i ? ",1" : "1");
  EXPECT_FALSE(fig_entry_equation(output("v", parse(many + "]"))));
  // Negative zero counts as zero, so no "- 0i" is added.
  EXPECT_EQ(fig_complex_text(2, -0.0), "2");
}

TEST(FigureValues, ShortTextOfInputValues) {
  EXPECT_EQ(fig_value_short_text(InputValue(std::string("12 kg"))), "12 kg");
  EXPECT_EQ(fig_value_short_text(InputValue(int64_t{-3})), "-3");
  EXPECT_EQ(fig_value_short_text(InputValue(0.1)), "0.1");
  // A double keeps its decimal point, so 2.0 is not shortened to "2" and stays distinct from an
  // integer input.
  EXPECT_EQ(fig_value_short_text(InputValue(2.0)), "2.0");
  EXPECT_EQ(fig_value_short_text(InputValue(Json::boolean(true))), "true");
  EXPECT_EQ(fig_value_short_text(InputValue(Json::string("lt"))), "lt");
  EXPECT_FALSE(fig_value_short_text(InputValue(parse("[1, 2]"))));
  // A number held as JSON gives no text, unlike the native integer and double above.
  EXPECT_FALSE(fig_value_short_text(InputValue(num("3"))));
  EXPECT_FALSE(fig_value_short_text(InputValue(Json())));
}

TEST(FigureValues, SplitNumberAndUnit) {
  struct Case {
    const char* text;
    std::optional<double> number;
    const char* unit;
  };
  // The second case opens with the Unicode minus sign as UTF-8 bytes. Its literal is split there
  // because the 4 would otherwise be read as part of the last hex escape. An e without digits
  // belongs to the unit, so "1e" is 1 with unit e, while arithmetic such as "5 * 2" is refused
  // whole.
  const Case cases[] = {
      {"12.5 kg", 12.5, "kg"},
      {"  \xE2\x88\x92"
       "4.5e-2 s ",
       -0.045, "s"},
      {"2e3", 2000, ""},
      {"0.5", 0.5, ""},
      {"1e", 1, "e"},
      {".5", 0.5, ""},
      {"+3 m/s", 3, "m/s"},
      {"3E+2m", 300, "m"},
      {".", std::nullopt, ""},
      {"3(x+1)", std::nullopt, ""},
      {"5 * 2", std::nullopt, ""},
      {"1.2.3", std::nullopt, ""},
      {"kg", std::nullopt, ""},
      {"1e999", std::nullopt, ""},
      {"4 -1", std::nullopt, ""},
      {"7 ^2", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    auto got = fig_split_number_unit(c.text);
    // A fatal check, because the lines below dereference the result and must not run when only one
    // side has a value.
    ASSERT_EQ(got.has_value(), c.number.has_value()) << c.text;
    if (!got) continue;
    EXPECT_EQ(got->number, *c.number) << c.text;
    EXPECT_EQ(got->unit, c.unit) << c.text;
  }
}

TEST(FigureValues, NumberNamingAGraphNodeIsNotVaried) {
  std::vector<InputDecl> decls(2);
  decls[0].symbol = "start";
  decls[0].type = "number";
  decls[1].symbol = "k";
  decls[1].type = "integer";
  std::vector<std::string> nodes = {"1", "2", "-3"};
  VariedInput v;
  v.name = "start";
  struct Case {
    const char* name;
    double value;
    bool keep;
  };
  // A start of 2 or -3 names a node, so varying it would mean nothing and keep is false. 2.5 and 4
  // match no node, k is an integer input, and "other" has no declaration, so those stay.
  const Case cases[] = {{"start", 2, false}, {"start", -3, false}, {"start", 2.5, true},
                        {"start", 4, true},  {"k", 2, true},       {"other", 2, true}};
  for (const Case& c : cases) {
    v.name = c.name;
    v.value = c.value;
    EXPECT_EQ(fig_keep_varied_input(nodes, decls, v), c.keep) << c.name << " " << c.value;
  }
}

TEST(FigureValues, RoundingToWholeNumbers) {
  // Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3.
  EXPECT_EQ(fig_round_to_i64(2.5), 3);
  EXPECT_EQ(fig_round_to_i64(-2.5), -3);
  EXPECT_EQ(fig_round_to_i64(3.7), 4);
  EXPECT_EQ(fig_round_to_i64(-0.5), -1);
  // NaN becomes 0, and values too large for 64 bits stop at the nearest limit, since a plain cast
  // of either would be undefined.
  EXPECT_EQ(fig_round_to_i64(std::nan("")), 0);
  EXPECT_EQ(fig_round_to_i64(1e300), INT64_MAX);
  EXPECT_EQ(fig_round_to_i64(-1e300), INT64_MIN);
}

TEST(FigureTexts, TruncateAndLastLetters) {
  struct Case {
    std::string text;
    size_t n;
    std::string expected;
  };
  // The three dots count towards the limit: 71 letters cut to 70 keep 67. Blanks left before the
  // dots are dropped, a no-break space included, so "abc  defgh" cut to 8 keeps five characters
  // and then loses two.
  const Case cases[] = {
      {std::string(70, 'a'), 70, std::string(70, 'a')},
      {std::string(71, 'a'), 70, std::string(67, 'a') + "..."},
      {"ééééé", 4, "é..."},
      {"abc  defgh", 8, "abc..."},
      {"abc\u00A0defgh", 7, "abc..."},
  };
  for (const Case& c : cases) EXPECT_EQ(fig_truncate(c.text, c.n), c.expected) << c.text;
  // Here the mark is two dots, also within the limit: 6 leaves room for the last four letters.
  EXPECT_EQ(fig_last_letters("abcdefghij", 6), "..ghij");
  EXPECT_EQ(fig_last_letters("abcdef", 6), "abcdef");
  EXPECT_EQ(fig_last_letters("ééééééé", 4), "..éé");
}

TEST(FigureTexts, CaseShaping) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // A capital starts an ordinary word only: a symbol or a formula keeps its
  // case, since "B^2 - 4ac" or "X" would name another quantity.
  const Case capitalized[] = {{"speed", "Speed"},
                              {"ßeta", "SSeta"},
                              {"éte", "Éte"},
                              {"roots, sorted", "Roots, sorted"},
                              {"the total", "The total"},
                              {"Speed", "Speed"},
                              {"", ""},
                              {" speed", " speed"},
                              {"x", "x"},
                              {"x coordinate", "x coordinate"},
                              {"a value", "a value"},
                              {"b^2 - 4ac", "b^2 - 4ac"},
                              {"x1", "x1"},
                              {"n-th term", "n-th term"},
                              {"pH of the solution", "pH of the solution"},
                              {"sin(x)", "sin(x)"}};
  // "ßeta" shows that one letter may become two capitals, so the result can be longer than the
  // input.
  for (const Case& c : capitalized) EXPECT_EQ(fig_capitalize(c.text), c.expected) << c.text;
  const Case cases[] = {{"Speed", "speed"},
                        {"Speed of sound", "speed of sound"},
                        {"Öl", "öl"},
                        {"X coordinate", "X coordinate"},
                        {"NASA rate", "NASA rate"},
                        {"McLean line", "McLean line"},
                        {" Speed", " Speed"},
                        {"H2O", "H2O"},
                        {"", ""},
                        {"speed", "speed"}};
  // Only an ordinary capitalised word is lowered. A first word that is a single letter or has
  // another capital or a digit keeps its case, as X, NASA and H2O do.
  for (const Case& c : cases) EXPECT_EQ(fig_lowercase_start(c.text), c.expected) << c.text;
  EXPECT_EQ(fig_push_lowercase_char(U'\u0130', "x"), "i\u0307x");
}

TEST(FigureTexts, ParenSuffixAndTitles) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case strip[] = {{"Area (in m²) (approx.)", "Area (in m²)"},
                        {"Speed (m/s)", "Speed"},
                        {" (total)", ""},
                        {"f(x)", "f(x)"},
                        {"cost (net) today", "cost (net) today"}};
  // Only the last parenthesis goes, and only when it ends the text after a blank; f(x) is a name
  // and stays whole.
  for (const Case& c : strip) EXPECT_EQ(fig_strip_paren_suffix(c.text), c.expected) << c.text;
  const Case titles[] = {{"the total cost", "The total cost, as computed"},
                         {"The speed", "The speed, as computed"},
                         {"THE SPEED", "THE SPEED, as computed"},
                         {"Them", "The computed them"},
                         {"Area of the circle", "The computed area of the circle"},
                         {"EMF", "The computed EMF"},
                         {"", "The computed "}};
  // A text that opens with the word "the", in any case, gets ", as computed" after it; others get
  // "The computed " in front. "Them" shows that the whole word must match.
  for (const Case& c : titles) EXPECT_EQ(fig_title_of(c.text), c.expected) << c.text;
}

TEST(FigureTexts, AxisTitlesAndLabels) {
  std::vector<FigureOutput> outs = {output("h", num("1"), "m", "height"), output("roots", parse("[1,2,3]")),
                                    output("x", num("2"), "m"), output("disc", num("4"), "", "b^2 - 4ac")};
  // The label is preferred, and an output without one falls back on its name. The index 2 reads as
  // entry 3, because readers count from 1.
  EXPECT_EQ(fig_axis_title(outs, {"h", {}}), "Height (m)");
  EXPECT_EQ(fig_axis_title(outs, {"roots", 2}), "Roots, entry 3");
  EXPECT_EQ(fig_axis_title(outs, {"x", {}}), "x (m)");
  // No output is called zeta, so the title is made from the name asked for.
  EXPECT_EQ(fig_axis_title(outs, {"zeta", {}}), "Zeta");
  EXPECT_EQ(fig_axis_title(outs, {"disc", {}}), "b^2 - 4ac");
  EXPECT_EQ(fig_entry_title(outs, "h"), "height");
  EXPECT_EQ(fig_entry_title(outs, "x"), "x");
  EXPECT_EQ(fig_entry_title(outs, "none"), "none");
  EXPECT_EQ(fig_entry_label({"v", 0}), "v[1]");
  EXPECT_EQ(fig_entry_label({"v", {}}), "v");

  VariedInput in;
  in.name = "A";
  in.label = "mass of the cart";
  in.unit = "1";
  EXPECT_EQ(fig_input_axis_title(in), "Mass of the cart");
  in.unit = "kg";
  EXPECT_EQ(fig_input_axis_title(in), "Mass of the cart (kg)");
  EXPECT_EQ(fig_input_label(in), "A");
  in.element = true;
  in.index = 5;
  EXPECT_EQ(fig_input_label(in), "A[6]");
  in.columns = 3;
  // Index 5 in rows of three is row 5 / 3 + 1 = 2 and column 5 % 3 + 1 = 3.
  EXPECT_EQ(fig_input_label(in), "A[2,3]");
  in.columns = 0;
  // A column count of 0 cannot be divided by; the index then counts rows in a single column.
  EXPECT_EQ(fig_input_label(in), "A[6,1]");
  // The span from 6 to 8 covers the 12 in "route 12". A number inside a text is described in
  // words, even though the element and its index are still set.
  in.text = TextSpan{"route 12", 6, 8};
  EXPECT_EQ(fig_input_label(in), "the number in A");
}

}  // namespace
}  // namespace qo
