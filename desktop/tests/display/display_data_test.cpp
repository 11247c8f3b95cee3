// The catalogue and display-data reader (error texts with their positions,
// the two record forms, defaults) and the shipped documents checked against
// the model pack they describe.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "display/display_data.h"
#include "qo/pack/runner.h"
#include "qo/pack/explain.h"
#include "typesetter/formula_tree.h"
#include "binding/model.h"
#include "qo/pack/pack.h"
#include "qo/base/text.h"

namespace desk {
namespace {

// Turns a reader's result into plain text so that a table of documents and expected refusals can
// be checked row by row, then compares the loaded catalogue with the procedures of the pack. The
// small documents pass through read_error, which picks the reader by Doc and gives an empty text
// on success. The later tests take their data from catalog_entries and catalog_model_data(0) and
// look up the pack's procedures by key. Worked examples go from the display data through
// solved_context, which runs the pack and shapes the outcome for expand_template. The tests only
// read the shared catalogue and pack, so they need no order among themselves.
enum class Doc { Caps, Topics, Outputs, Index, Model, List };

// The reader's error text for `text` read as `doc`, or "" when it reads.
std::string read_error(Doc doc, std::string_view text) {
  // The lambda is generic because the readers return different value types; it needs only a truth
  // test and error().text(). An empty text stands for success, which the nesting test relies on
  // when it expects "".
  auto text_of = [](const auto& read) { return read ? std::string() : read.error().text(); };
  // The cases cover the six enumerators without a default, so a compiler that warns about
  // unhandled enumerators can point here when Doc grows. The return after the switch is reached
  // only by a value outside them, and its text matches no expected error.
  switch (doc) {
    case Doc::Caps: return text_of(catalog_read_capdata(text));
    case Doc::Topics: return text_of(catalog_read_index_topic(text));
    case Doc::Outputs: return text_of(catalog_read_output(text));
    case Doc::Index: return text_of(catalog_read_index(text));
    case Doc::Model: return text_of(catalog_read_model_data(text));
    case Doc::List: return text_of(catalog_read_json_list(text));
  }
  return "unknown document";
}

// One row of the table: the document, the reader to give it to, and the complete refusal.
struct ErrorCase {
  Doc doc;
  // Held as a C string, so its length ends at the first zero byte. Bytes such as \xff and \x01 can
  // stand in a row, but an embedded zero byte would cut the document short.
  const char* text;
  // Compared as a whole, position included, so a change of wording or of column counting in the
  // reader shows up here.
  const char* error;
};

// Positions follow the reader's rule: the column of the last character read
// when the fault shows, so a scalar of the wrong type is reported at its last
// character, a container at its opening bracket, a length or a missing field
// at the closing bracket, the end of the text at its last character.
const ErrorCase error_cases[] = {
    // Record forms.
    {Doc::Caps, R"({"k": []})", "invalid length 0, expected struct CapData with 11 elements at line 1 column 8"},
    {Doc::Caps, R"({"k": ["n","","",[],null,[],[],[],"",null,{},"extra"]})",
     "invalid length 12, expected struct CapData with 11 elements at line 1 column 53"},
    {Doc::Caps, R"({"k": "x"})", "invalid type: string \"x\", expected struct CapData at line 1 column 9"},
    {Doc::Caps, R"({"k": {"name": "a", "name": "b"}})", "duplicate field `name` at line 1 column 27"},
    {Doc::Caps, R"({"k": {"kind": "procedure"}})", "missing field `name` at line 1 column 27"},
    {Doc::Topics, R"([["T"]])", "invalid length 1, expected struct IndexTopic with 2 elements at line 1 column 6"},
    {Doc::Topics, R"([{"name": "T"}])", "missing field `caps` at line 1 column 14"},
    {Doc::Topics, R"([true])", "invalid type: boolean `true`, expected struct IndexTopic at line 1 column 5"},
    {Doc::Index, R"([3])", "invalid type: integer `3`, expected struct IndexModel at line 1 column 2"},
    {Doc::Index, R"([["m", "M", "F", "S", "1"]])",
     "invalid length 5, expected struct IndexModel with 6 elements at line 1 column 26"},
    {Doc::Index, R"([{"id": "m", "display": "M", "field": "F", "version": "1", "topics": []}])",
     "missing field `summary` at line 1 column 72"},
    {Doc::Outputs, "[\n  {\"symbol\": 1}]", "invalid type: integer `1`, expected a string at line 2 column 14"},
    {Doc::Outputs, R"([null])", "invalid type: null, expected struct Output at line 1 column 5"},
    {Doc::Model, R"([])", "invalid type: sequence, expected struct ModelData at line 1 column 1"},
    {Doc::Model, R"({"id": "t", "display": "T"})", "missing field `caps` at line 1 column 27"},
    {Doc::Model, R"({"display": "T", "caps": {}})", "missing field `id` at line 1 column 28"},
    {Doc::Model, R"({"id": "t", "caps": {}})", "missing field `display` at line 1 column 23"},
    {Doc::Model, R"({"id": "t", "display": "T", "caps": {}, "explain": {"k": 5}})",
     "invalid type: integer `5`, expected struct Explain at line 1 column 58"},
    // Values inside records.
    {Doc::Caps, R"({"k": {"name": 5}})", "invalid type: integer `5`, expected a string at line 1 column 16"},
    {Doc::Caps, R"({"k": {"name": "a", "eq": {}}})", "invalid type: map, expected a sequence at line 1 column 27"},
    {Doc::Caps, R"({"k": {"name": "a", "example": []}})", "invalid type: sequence, expected a map at line 1 column 32"},
    {Doc::Caps, R"({"k": {"name": "a", "eq": [["x", 256]]}})",
     "invalid value: integer `256`, expected u8 at line 1 column 36"},
    {Doc::Caps, R"({"k": {"name": "a", "eq": [["x", -1]]}})",
     "invalid value: integer `-1`, expected u8 at line 1 column 35"},
    {Doc::Caps, R"({"k": {"name": "a", "eq": [["x", 1.0]]}})",
     "invalid type: floating point `1.0`, expected u8 at line 1 column 36"},
    {Doc::Caps, R"({"k": {"name": "a", "eq": [["x", "1"]]}})",
     "invalid type: string \"1\", expected u8 at line 1 column 36"},
    {Doc::Caps, R"({"k": {"name": "a", "eq": [["x"]]}})",
     "invalid length 1, expected a tuple of size 2 at line 1 column 32"},
    {Doc::Caps, R"({"k": {"name": "a", "eq": ["x"]}})",
     "invalid type: string \"x\", expected a tuple of size 2 at line 1 column 30"},
    {Doc::Caps, R"({"k": {"name": "a", "example": {"x": ["1"]}}})",
     "invalid length 1, expected a tuple of size 2 at line 1 column 42"},
    {Doc::Caps, R"({"k": {"name": "a", "example": {"x": ["1", "", "m"]}}})",
     "invalid length 3, expected a tuple of size 2 at line 1 column 51"},
    {Doc::Caps, R"({"k": {"name": "a", "target": 3}})",
     "invalid type: integer `3`, expected a string at line 1 column 31"},
    {Doc::Caps, R"({"k": {"name": "a", "outputs": [[1]]}})",
     "invalid type: integer `1`, expected a string at line 1 column 34"},
    {Doc::Topics, R"([{"name": "T", "caps": [["k", "n"]]}])",
     "invalid length 2, expected a tuple of size 3 at line 1 column 34"},
    {Doc::Topics, R"([{"name": "T", "caps": [["k", "n", "procedure", "x"]]}])",
     "invalid length 4, expected a tuple of size 3 at line 1 column 52"},
    // Document limits and syntax.
    {Doc::List, "[] x", "trailing characters at line 1 column 4"},
    {Doc::List, "[1, 2", "EOF while parsing a list at line 1 column 5"},
    {Doc::List, "[01]", "expected `,` or `]` at line 1 column 3"},
    {Doc::List, "[\"a\\q\"]", "invalid escape at line 1 column 5"},
    {Doc::List, "[\"\\ud800\"]", "lone leading surrogate in hex escape at line 1 column 5"},
    {Doc::List, "[tru]", "expected ident at line 1 column 2"},
    {Doc::List, "{\"a\": 1}", "invalid type: map, expected a sequence at line 1 column 1"},
    {Doc::Caps, R"({"k": {"name": "a", "math": {"x" 1}}})", "expected `:` at line 1 column 34"},
    // Faults inside a token: surrogates at the escape's hex digits, UTF-8
    // at the string's opening quote once the string has closed, a number
    // without digits at its start, a literal at its first letter. A number
    // or literal that the end of the text cuts short is an EOF, worded as the
    // engine's reader words it.
    {Doc::List, "[\"\\udc00\"]", "lone trailing surrogate in hex escape at line 1 column 5"},
    {Doc::List, "[\"\\ud800\\u0041\"]", "lone leading surrogate in hex escape at line 1 column 5"},
    {Doc::List, "[\"\\ud800", "lone leading surrogate in hex escape at line 1 column 5"},
    {Doc::List, "[\"a\xff\"]", "invalid UTF-8 at line 1 column 2"},
    {Doc::List, "[\"\xff\\q\"]", "invalid escape at line 1 column 5"},
    {Doc::List, "[\"\xff\x01\"]",
     "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 4"},
    {Doc::List, "[\"a\tb\"]", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 4"},
    {Doc::List, "[\"abc", "EOF while parsing a string at line 1 column 5"},
    {Doc::List, "[\"\\u12", "EOF while parsing a string at line 1 column 6"},
    {Doc::List, "[\"\\", "EOF while parsing a string at line 1 column 3"},
    {Doc::List, "[-]", "invalid number at line 1 column 2"},
    {Doc::List, "[-x]", "invalid number at line 1 column 2"},
    {Doc::List, "[1.]", "invalid number at line 1 column 4"},
    {Doc::List, "[1e]", "invalid number at line 1 column 4"},
    {Doc::List, "[1.5e", "EOF while parsing a value at line 1 column 5"},
    {Doc::List, "[-", "EOF while parsing a value at line 1 column 2"},
    {Doc::List, "[nul", "EOF while parsing a value at line 1 column 2"},
    {Doc::List, "[t", "EOF while parsing a value at line 1 column 2"},
    {Doc::List, "[1,]", "expected value at line 1 column 4"},
    // The end of the text is its last byte, a final newline included.
    {Doc::List, "", "EOF while parsing a value at line 1 column 1"},
    {Doc::List, "[1,\n", "EOF while parsing a list at line 1 column 4"},
    {Doc::List, "\n[1,\n", "EOF while parsing a list at line 2 column 4"},
};

TEST(DisplayReader, ReportsEachErrorWithItsPosition) {
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the streamed text
  // tells which row failed.
  for (const ErrorCase& c : error_cases) EXPECT_EQ(read_error(c.doc, c.text), c.error) << c.text;
}

// Holds the limit from both sides: 127 open levels read and the 128th is refused, first for bare
// arrays and then for arrays inside a record.
TEST(DisplayReader, LimitsNestingTo127Levels) {
  // Builds balanced brackets, so nested(2) is "[[]]" and depth is the only thing that can be
  // refused.
  auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_EQ(read_error(Doc::List, nested(127)), "");
  // Each opening bracket takes one column, so column 128 is the bracket that goes one level too
  // deep.
  EXPECT_EQ(read_error(Doc::List, nested(128)), "recursion limit exceeded at line 1 column 128");
  // Levels inside a record count too: the caps object and its record are two.
  std::string deep = R"({"k": {"name": "a", "math": )" + nested(125) + "}}";
  // Two levels for the objects plus 125 arrays make exactly 127, which still reads.
  EXPECT_EQ(read_error(Doc::Caps, deep), "");
  deep = R"({"k": {"name": "a", "math": )" + nested(126) + "}}";
  // The text before the first bracket is 28 characters long, so the 126th bracket stands at column
  // 28 + 126 = 154. With the two objects around it, that bracket opens level 128.
  EXPECT_EQ(read_error(Doc::Caps, deep), "recursion limit exceeded at line 1 column 154");
}

// A record with nothing but its name must come out the same from both forms. In the array form the
// elements after the first may be left off, while an empty array is refused, as the first row of
// the error table shows.
TEST(DisplayReader, ObjectAndArrayFormsGiveTheSameDefaults) {
  for (const char* text : {R"({"k": {"name": "N"}})", R"({"k": ["N"]})"}) {
    auto caps = catalog_read_capdata(text);
    // Stops the test before caps is dereferenced when the read was refused.
    ASSERT_TRUE(caps.has_value()) << text;
    const CapData& cap = caps->at("k");
    EXPECT_EQ(cap.name, "N");
    EXPECT_EQ(cap.kind, "");
    EXPECT_EQ(cap.purpose, "");
    EXPECT_EQ(cap.question, "");
    EXPECT_TRUE(cap.eq.empty() && cap.conditions.empty() && cap.cond_math.empty() && cap.outputs.empty());
    // Math and target are optionals, so an absent one differs from an empty one, whereas the text
    // fields above fall back to "".
    EXPECT_FALSE(cap.math.has_value());
    EXPECT_FALSE(cap.target.has_value());
    EXPECT_TRUE(cap.example.empty());
  }
}

// Feeds the same record in both forms through one set of checks, so a field read differently by
// one form fails for that text alone.
TEST(DisplayReader, ReadsEveryFieldInBothForms) {
  // The members stand out of their array order on purpose of lookup by name, and "unknown" with
  // its nested value has to be skipped whole. The example names "x" twice, first as "2, 3" with a
  // unit and then as "4" without one.
  const char* object_form = R"({"k": {"example": {"x": ["2, 3", "m"], "x": ["4", ""]}, "unknown": [1, {"deep": null}],
    "name": "N", "kind": "procedure", "purpose": "P", "eq": [["x", 0], ["2", 1], ["k", 2]],
    "math": ["s", 1.50], "conditions": ["a != 0", 7], "cond_math": [null, ["n", "7"]],
    "outputs": [{"meaning": "m", "symbol": "y"}, ["z", "w", "u"]], "question": "Q?", "target": "y"}})";
  // Here position decides the field: name, kind, purpose, eq, math, conditions, cond_math,
  // outputs, question, target, example. These are the 11 elements that the length errors speak of,
  // so a reordering in the reader breaks this text but not the object form.
  const char* array_form = R"({"k": ["N", "procedure", "P", [["x", 0], ["2", 1], ["k", 2]], ["s", 1.50],
    ["a != 0", 7], [null, ["n", "7"]], [{"meaning": "m", "symbol": "y"}, ["z", "w", "u"]], "Q?", "y",
    {"x": ["4", ""]}]})";
  for (const char* text : {object_form, array_form}) {
    auto caps = catalog_read_capdata(text);
    ASSERT_TRUE(caps.has_value()) << (caps ? "" : caps.error().text());
    const CapData& cap = caps->at("k");
    EXPECT_EQ(cap.kind, "procedure");
    EXPECT_EQ(cap.purpose, "P");
    // The size is asserted first because the next lines index into the list.
    ASSERT_EQ(cap.eq.size(), 3u);
    EXPECT_EQ(cap.eq[1].text, "2");
    EXPECT_EQ(cap.eq[1].script, 1);
    EXPECT_EQ(cap.eq[2].script, 2);
    ASSERT_TRUE(cap.math.has_value());
    EXPECT_EQ(qo::json_write(*cap.math), R"(["s",1.50])");  // the number keeps its text
    ASSERT_EQ(cap.conditions.size(), 2u);
    // The second condition is written as the number 7, not as a string. It is accepted, and text()
    // gives its digits.
    EXPECT_EQ(cap.conditions[1].text(), "7");
    ASSERT_EQ(cap.cond_math.size(), 2u);
    // A null tree keeps its place as an empty optional, so that tree i still belongs to condition
    // i.
    EXPECT_FALSE(cap.cond_math[0].has_value());
    EXPECT_TRUE(cap.cond_math[1].has_value());
    ASSERT_EQ(cap.outputs.size(), 2u);
    EXPECT_EQ(cap.outputs[0].symbol, "y");
    // The first output is an object without a unit and gets "", while the second is an array whose
    // third element is the unit. The two forms may be mixed within one list.
    EXPECT_EQ(cap.outputs[0].unit, "");
    EXPECT_EQ(cap.outputs[1].unit, "u");
    EXPECT_EQ(cap.question, "Q?");
    // Compares an optional with a plain text; an empty optional would be unequal and fail the
    // check.
    EXPECT_EQ(cap.target, "y");
    const ExampleValue* x = cap_find_example(cap, "x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->value, "4");  // a repeated key keeps the later value
    // A symbol the example lacks gives a null pointer, so callers have to test the result before
    // reading from it.
    EXPECT_EQ(cap_find_example(cap, "y"), nullptr);
  }
}

// Repeated keys are treated by where they stand: a second "k" in the caps map replaces the first,
// whereas a repeated field inside a record is refused as a duplicate in the error table.
TEST(DisplayReader, ModelDataDefaultsAndRepeatedKeys) {
  // The members "field" and "topics" come before the required ones and must not stop the read.
  auto data = catalog_read_model_data(R"({"field": "skipped", "topics": [{"name": "T", "caps": ["a"]}],
    "id": "t", "display": "T", "caps": {"k": {"name": "first"}, "k": {"name": "second"}},
    "explain": {"k": {"short": null, "standard": "S {out:x}"}, "e": {}, "a": ["std", "short"]}})");
  // The message is evaluated only when the assertion fails, so error() is not called on a
  // successful read.
  ASSERT_TRUE(data.has_value()) << data.error().text();
  EXPECT_EQ(data->dist, "");
  EXPECT_EQ(data->version, "");
  // One entry, not two: the later "k" took the place of the earlier one, and its name is "second".
  ASSERT_EQ(data->caps.size(), 1u);
  EXPECT_EQ(model_find_cap(*data, "k")->name, "second");
  EXPECT_EQ(model_find_cap(*data, "missing"), nullptr);
  const Explain* k = model_find_explain(*data, "k");
  ASSERT_NE(k, nullptr);
  // An explicit null reads like an absent member, leaving the optional empty while the other text
  // is kept.
  EXPECT_FALSE(k->short_.has_value());
  EXPECT_EQ(k->standard, "S {out:x}");
  const Explain* e = model_find_explain(*data, "e");
  ASSERT_NE(e, nullptr);
  // The joined condition is false only when both texts are absent, so one check covers the empty
  // object.
  EXPECT_FALSE(e->short_.has_value() || e->standard.has_value());
  // The array form puts the standard text first and the short one second: ["std", "short"] has to
  // give "short" here.
  EXPECT_EQ(model_find_explain(*data, "a")->short_, "short");

  auto outputs = catalog_read_output("[{}]");
  ASSERT_TRUE(outputs.has_value());
  // The three texts joined are empty only if each one is, so a single comparison checks the three
  // defaults.
  EXPECT_EQ(outputs->at(0).symbol + outputs->at(0).meaning + outputs->at(0).unit, "");
}

// Explanations may be missing altogether and give an empty map; id, display and caps are the
// members whose absence the error table reports.
TEST(DisplayReader, ModelDataWithoutOptionalMembersStillReads) {
  auto data = catalog_read_model_data(R"({"id": "t", "display": "T", "caps": {"k": ["N"]}})");
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->caps.size(), 1u);
  EXPECT_TRUE(data->explain.empty());
  EXPECT_FALSE(catalog_read_model_data("not json").has_value());
}

// Values are compared by their written text where a conversion to double or a sorted map would
// lose something.
TEST(DisplayReader, JsonListKeepsValuesAsWritten) {
  auto list = catalog_read_json_list(R"([{"b": 1, "a": -0}, 1e400, "\u00e9\ud83d\ude00", true, null])");
  ASSERT_TRUE(list.has_value());
  ASSERT_EQ(list->size(), 5u);
  // The members stay in document order, "b" before "a", and -0 keeps its sign; only the spaces are
  // dropped.
  EXPECT_EQ(qo::json_write((*list)[0]), R"({"b":1,"a":-0})");
  // 1e400 lies beyond the range of a double, whose largest value is near 1.8e308, so it survives
  // only because the number is kept as text.
  EXPECT_EQ((*list)[1].text(), "1e400");
  EXPECT_EQ((*list)[2].text(), "é😀");
  EXPECT_TRUE((*list)[3].as_bool());
  EXPECT_TRUE((*list)[4].is_null());
}

// ---- the shipped documents ----

// The model's own pack, its native dispatcher installed.
const qo::Pack& shipped_pack() { return tessary::model_pack(); }

// The named arguments of "solve('key', a=3, u='3, 4')" as texts, in order.
std::vector<std::pair<std::string, std::string>> example_arguments(const std::string& call) {
  std::vector<std::pair<std::string, std::string>> out;
  // Group 1 is the name, group 2 a quoted value and group 3 a bare one. The quoted branch may
  // contain commas, so u='3, 4' stays one argument. The comma demanded in front, together with
  // name=, leaves out the leading 'key'. The regex is static so that it is compiled once.
  static const std::regex argument(R"(,\s*(\w+)=(?:'([^']*)'|([^,)\s]+)))");
  // The value is chosen by whether group 2 matched, not by whether it is empty, so a quoted empty
  // value is kept as "". For the call above the result is (a, 3), (u, "3, 4").
  for (auto it = std::sregex_iterator(call.begin(), call.end(), argument); it != std::sregex_iterator(); ++it)
    out.emplace_back((*it)[1].str(), (*it)[2].matched ? (*it)[2].str() : (*it)[3].str());
  return out;
}

// Walks the topics of the single loaded entry and holds each capability against both the pack and
// the display data, so a key or name changed in one place alone is caught.
TEST(ShippedCatalogue, KeepsTheOwnEntryWithEveryCapabilityOnce) {
  const std::vector<IndexModel>& entries = catalog_entries();
  ASSERT_EQ(entries.size(), 1u);
  const IndexModel& own = entries[0];
  // Compares addresses: the lookup has to return the element of the list itself, not a copy.
  EXPECT_EQ(&own, catalog_find_entry("tessary"));
  // An id that is not among the entries gives a null pointer.
  EXPECT_EQ(catalog_find_entry("calvane"), nullptr);
  EXPECT_EQ(own.display, "Tessary");
  EXPECT_EQ(own.field, "Mathematics & Statistics");
  EXPECT_EQ(own.version, "1.0.3");
  ASSERT_EQ(own.topics.size(), 31u);
  const ModelData& data = catalog_model_data(0);
  std::set<std::string> keys;
  for (size_t t = 0; t < own.topics.size(); ++t) {
    // The first topic has no predecessor. From the second on, the strict comparison demands
    // ascending names and thereby also rules out two topics of the same name.
    if (t > 0) {
      EXPECT_LT(own.topics[t - 1].name, own.topics[t].name);
    }
    for (const IndexCap& cap : own.topics[t].caps) {
      // The second member of insert's result is false for a key already present, so a capability
      // listed twice, within one topic or across two, fails here.
      EXPECT_TRUE(keys.insert(cap.key).second) << cap.key;
      EXPECT_EQ(cap.kind, "procedure");
      const qo::Procedure* procedure = qo::pack_find_procedure(shipped_pack().procedures, cap.key);
      // A missing procedure ends the test here, since the next line reads its name.
      ASSERT_NE(procedure, nullptr) << cap.key;
      EXPECT_EQ(cap.name, procedure->name);
      ASSERT_NE(model_find_cap(data, cap.key), nullptr) << cap.key;
      EXPECT_EQ(cap.name, model_find_cap(data, cap.key)->name);
    }
  }
  EXPECT_EQ(keys.size(), 100u);
}

// The own entry as the side panel, the overview and the about window show
// it: its summary and its topics with their capabilities, both in order.
TEST(ShippedCatalogue, OwnEntryListsItsTopicsInOrder) {
  const IndexModel* own = catalog_find_entry("tessary");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->summary,
            "arithmetic, fractions, percentages, ratios, algebraic equations and inequalities, functions, exponentials "
            "and logarithms, trigonometry, precalculus and complex numbers");
  // Topics stand in ascending order of name, but the keys within a topic follow the document and
  // are not sorted: under "Algebra", infinite_geometric_series comes after rational_roots. Moving
  // a capability in the catalogue means moving it here too.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Algebra",
       "abs_linear_inequality factor_quadratic_integer partial_fractions_linear polynomial_long_division "
       "quadratic_inequality radical_equation rational_equation rational_roots infinite_geometric_series "
       "synthetic_division linear_system_3x3"},
      {"Arithmetic",
       "fraction_arithmetic ratio_split order_of_operations percent_change percent_of_number round_decimal_places "
       "round_significant_figures scientific_notation proportion_solve unit_rate_compare what_percent "
       "percent_of_what"},
      {"Complex numbers",
       "complex_arithmetic complex_modulus_argument de_moivre_power complex_product_modulus complex_nth_roots"},
      {"Conic sections", "circle_from_general_form"},
      {"Coordinate plane", "distance_between_points"},
      {"Counting and probability", "counting_choices"},
      {"Exponential functions", "compound_interest"},
      {"Exponential models", "doubling_time"},
      {"Exponentials and logarithms",
       "half_life_remaining continuous_growth doubling_time_percent log_evaluate exponential_equation_general "
       "log_laws_combine log_equation_linear_argument"},
      {"Exponents and logarithms", "exponential_equation"},
      {"Factoring", "factor_monic_quadratic"},
      {"Functions",
       "average_rate_of_change_definition compose_linear_functions distance_point_to_line domain_sqrt_over_linear "
       "evaluate_function piecewise_evaluate graph_transformation_point line_intercepts inverse_linear_function "
       "composite_function_value"},
      {"Inequalities", "linear_inequality"},
      {"Linear and absolute value inequalities", "abs_value_inequality_upper_bound abs_value_inequality_lower_bound"},
      {"Linear equations", "linear_equation_root"},
      {"Linear functions",
       "average_rate_of_change_linear line_through_two_points perpendicular_lines_slope_product "
       "convert_to_slope_intercept"},
      {"Logarithms", "logarithmic_equation"},
      {"Matrices", "matrix_2x2_inverse"},
      {"Matrices and linear systems", "determinant_2x2_formula matrix_scalar_multiple_definition"},
      {"Other equations", "absolute_value_equation"},
      {"Polynomial equations", "quadratic_discriminant cubic_roots quadratic_roots quartic_roots"},
      {"Polynomials", "binomial_product"},
      {"Precalculus",
       "binomial_coefficient_term vector_dot_angle ellipse_parameters hyperbola_parameters parabola_focus_directrix "
       "vector_magnitude_direction polar_to_rectangular rectangular_to_polar"},
      {"Quadratic functions", "vertex_form"},
      {"Rational expressions", "add_rational_expressions_same_denom multiply_rational_expressions"},
      {"Rational functions", "rational_function_asymptotes"},
      {"Real numbers and algebraic expressions", "perimeter_of_rectangle"},
      {"Sequences", "geometric_sequence arithmetic_sequence"},
      {"Systems of equations", "linear_system_2x2"},
      {"The coordinate plane and graphs", "midpoint_of_segment"},
      {"Trigonometry",
       "heron_area deg_to_rad unit_circle_exact law_of_cosines_sss law_of_cosines_sas law_of_sines_aas "
       "law_of_sines_ssa rad_to_deg right_triangle_leg_hypotenuse right_triangle_angle_side right_triangle_legs "
       "trig_equation_interval trig_values_from_one"},
  };
  std::vector<std::pair<std::string, std::string>> topics;
  for (const IndexTopic& topic : own->topics) {
    std::string keys;
    // Joins the keys with single spaces and none before the first, giving the same shape as the
    // expected texts. One comparison of the two lists then checks names, membership and both
    // orders.
    for (const IndexCap& cap : topic.caps) keys += (keys.empty() ? "" : " ") + cap.key;
    topics.emplace_back(topic.name, keys);
  }
  EXPECT_EQ(topics, expected);
}

// Reads the index document directly, because catalog_entries holds a single entry and would not
// show the other records.
TEST(ShippedCatalogue, EveryNeighbourIsWellFormed) {
  auto entries = catalog_read_index(catalog_index_document());
  ASSERT_TRUE(entries.has_value()) << entries.error().text();
  EXPECT_EQ(entries->size(), 39u);
  // A set keeps one copy of each field, so its size is the number of different fields among the 39
  // entries.
  std::set<std::string> fields;
  for (const IndexModel& entry : *entries) fields.insert(entry.field);
  EXPECT_EQ(fields.size(), 7u);
}

TEST(ShippedDisplayData, DescribesEveryProcedureOfThePack) {
  const ModelData& data = catalog_model_data(0);
  EXPECT_EQ(data.id, "tessary");
  EXPECT_EQ(data.dist, "tessary-zeplor");
  EXPECT_EQ(data.version, "1.0.3");
  // Equal counts together with the lookup of each procedure below leave no room for a record
  // without a procedure, given that the pack's keys are distinct.
  EXPECT_EQ(data.caps.size(), shipped_pack().procedures.size());
  for (const qo::Procedure& procedure : shipped_pack().procedures) {
    // Adds the key to the message of any failure in this round of the loop.
    SCOPED_TRACE(procedure.key);
    const CapData* cap = model_find_cap(data, procedure.key);
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->name, procedure.name);
    EXPECT_EQ(cap->kind, "procedure");
    EXPECT_FALSE(cap->purpose.empty());
    EXPECT_FALSE(cap->eq.empty());
    EXPECT_FALSE(cap->target.has_value());
    // The loop below indexes both lists with one counter, so their sizes must agree before it
    // starts.
    ASSERT_EQ(cap->outputs.size(), procedure.outputs.size());
    for (size_t i = 0; i < cap->outputs.size(); ++i) {
      EXPECT_EQ(cap->outputs[i].symbol, procedure.outputs[i].symbol);
      EXPECT_EQ(cap->outputs[i].meaning, procedure.outputs[i].meaning);
      EXPECT_EQ(cap->outputs[i].unit, "");
    }
    // The first question is read on the next line, which needs a list that is not empty.
    ASSERT_FALSE(procedure.questions.empty());
    EXPECT_EQ(cap->question, procedure.questions[0]);
    auto arguments = example_arguments(procedure.structured_example);
    // The loop checks that each argument of the call has an example value; the equal count covers
    // the other direction, that the example holds no symbol the call lacks.
    EXPECT_EQ(cap->example.size(), arguments.size());
    for (const auto& [symbol, value] : arguments) {
      const ExampleValue* example = cap_find_example(*cap, symbol);
      ASSERT_NE(example, nullptr) << symbol;
      EXPECT_EQ(example->value, value);
      EXPECT_EQ(example->unit, "");
      // The symbol must also be a declared input of the procedure, as an example and a call could
      // agree on a misspelt name.
      auto declared = std::find_if(procedure.inputs.begin(), procedure.inputs.end(),
                                   [&](const qo::InputSpec& input) { return input.symbol == symbol; });
      EXPECT_NE(declared, procedure.inputs.end()) << symbol;
    }
  }
}

// Validates the trees one by one and counts a few properties along the way, so that data lost in a
// regenerated document is noticed even when what remains is valid.
TEST(ShippedDisplayData, EveryFormulaTreeValidates) {
  size_t with_condition_trees = 0, without_tree = 0, without_conditions = 0, with_scripts = 0;
  for (const auto& [key, cap] : catalog_model_data(0).caps) {
    SCOPED_TRACE(key);
    // The tree is dereferenced right after, so a capability without one ends the test.
    ASSERT_TRUE(cap.math.has_value());
    // typeset_validate reports a fault through an optional; an empty one means that the tree was
    // accepted.
    EXPECT_EQ(typeset_validate(*cap.math), std::nullopt);
    EXPECT_EQ(cap.math->items()[0].text(), "g");
    // Adds a truth value, 1 or 0. This count and the next come before the continue, so they
    // include capabilities without condition trees.
    without_conditions += cap.conditions.empty();
    with_scripts += std::any_of(cap.eq.begin(), cap.eq.end(), [](const EqPiece& p) { return p.script != 0; });
    if (cap.cond_math.empty()) continue;
    ++with_condition_trees;
    // Trees and conditions run in parallel, with an empty optional holding the place of a
    // condition that has no tree.
    EXPECT_EQ(cap.cond_math.size(), cap.conditions.size());
    for (const std::optional<qo::Json>& tree : cap.cond_math) {
      if (!tree) {
        ++without_tree;
        continue;
      }
      EXPECT_EQ(typeset_validate(*tree), std::nullopt);
    }
  }
  // These totals are tied to the shipped document and have to be updated with it. The first, third
  // and fourth count capabilities, while without_tree counts single conditions.
  EXPECT_EQ(with_condition_trees, 67u);
  EXPECT_EQ(without_tree, 13u);
  EXPECT_EQ(without_conditions, 8u);
  EXPECT_EQ(with_scripts, 72u);
}

TEST(ShippedDisplayData, ExplanationsNameOnlyExistingSymbols) {
  // Matches forms such as {out:x}: group 1 is the kind, group 2 a symbol that starts with a letter
  // or an underscore. A text like {in:2x} does not match and is caught by the check for leftover
  // braces.
  static const std::regex placeholder(R"(\{(\w+):([A-Za-z_]\w*)\})");
  const ModelData& data = catalog_model_data(0);
  for (const auto& [key, explain] : data.explain) {
    SCOPED_TRACE(key);
    const qo::Procedure* procedure = qo::pack_find_procedure(shipped_pack().procedures, key);
    ASSERT_NE(procedure, nullptr);
    auto is_input = [&](const std::string& s) {
      return std::any_of(procedure->inputs.begin(), procedure->inputs.end(),
                         [&](const qo::InputSpec& i) { return i.symbol == s; });
    };
    auto is_output = [&](const std::string& s) {
      return std::any_of(procedure->outputs.begin(), procedure->outputs.end(),
                         [&](const qo::OutputSpec& o) { return o.symbol == s; });
    };
    // The list holds copies of both texts that live until the loop ends, so the regex iterators
    // into *text stay valid.
    for (const std::optional<std::string>& text : {explain.short_, explain.standard}) {
      ASSERT_TRUE(text.has_value());
      // With the well-formed placeholders removed, "S {out:x}" becomes "S ". A brace that is still
      // there belongs to a malformed placeholder, which the iteration below would pass over
      // silently.
      std::string outside = std::regex_replace(*text, placeholder, "");
      EXPECT_EQ(outside.find_first_of("{}"), std::string::npos) << *text;
      for (auto it = std::sregex_iterator(text->begin(), text->end(), placeholder); it != std::sregex_iterator();
           ++it) {
        std::string kind = (*it)[1].str(), symbol = (*it)[2].str();
        // "in" and "out" demand a symbol from their own side and "val" takes one from either. Any
        // other kind counts as not found, so a misspelt kind fails like a misspelt symbol.
        bool found = kind == "in"    ? is_input(symbol)
                     : kind == "out" ? is_output(symbol)
                     : kind == "val" ? is_input(symbol) || is_output(symbol)
                                     : false;
        EXPECT_TRUE(found) << (*it)[0].str();
      }
    }
  }
}

// The explanation context of a worked example's outcome: the example's
// texts as inputs, the computed outputs with their units.
qo::Json explain_context(const std::vector<std::pair<std::string, qo::Json>>& inputs, const qo::Outcome& outcome) {
  // Wraps a value as an object with "value" and "unit", the one shape used for inputs and outputs
  // alike.
  auto entry = [](qo::Json value, const std::string& unit) {
    qo::Json object = qo::Json::object();
    object.set("value", std::move(value));
    object.set("unit", qo::Json::string(unit));
    return object;
  };
  // An input a with the text 3 ends up as {"inputs": {"a": {"value": "3", "unit": ""}}, "outputs":
  // {...}}. Inputs get an empty unit here, while outputs carry the one from the outcome.
  qo::Json input_entries = qo::Json::object();
  for (const auto& [symbol, value] : inputs) input_entries.set(symbol, entry(value, ""));
  qo::Json outputs = qo::Json::object();
  for (const qo::OutcomeOutput& output : outcome.outputs) outputs.set(output.symbol, entry(output.value, output.unit));
  qo::Json context = qo::Json::object();
  context.set("inputs", std::move(input_entries));
  context.set("outputs", std::move(outputs));
  return context;
}

// The run of a capability on the given inputs, or nothing when it is not
// solved (a capability answered by native code has nothing to fill from
// until the model's dispatcher answers it).
std::optional<qo::Json> solved_context(std::string_view key,
                                       const std::vector<std::pair<std::string, qo::Json>>& inputs) {
  std::vector<qo::NamedInput> named;
  for (const auto& [symbol, value] : inputs) named.push_back({symbol, qo::json_to_input(value)});
  qo::Outcome outcome = qo::run(shipped_pack(), std::string(key), named, std::nullopt);
  // Any outcome other than Solved gives nothing, and the callers skip that run rather than fail on
  // it.
  if (outcome.code != qo::OutcomeCode::Solved) return std::nullopt;
  return explain_context(inputs, outcome);
}

// Carries the example of each explained capability through a real run and expands both templates
// with the result, which shows that the placeholders have values and not merely declared symbols.
TEST(ShippedDisplayData, ExplanationsFillFromTheWorkedExample) {
  const ModelData& data = catalog_model_data(0);
  size_t filled = 0;
  for (const auto& [key, explain] : data.explain) {
    SCOPED_TRACE(key);
    const CapData* cap = model_find_cap(data, key);
    ASSERT_NE(cap, nullptr);
    std::vector<std::pair<std::string, qo::Json>> inputs;
    // Example values are passed as JSON strings even when they look like numbers, since the
    // display data keeps them as text.
    for (const auto& [symbol, example] : cap->example) inputs.emplace_back(symbol, qo::Json::string(example.value));
    std::optional<qo::Json> context = solved_context(key, inputs);
    if (!context) continue;
    EXPECT_TRUE(qo::expand_template(*explain.standard, *context).has_value()) << *explain.standard;
    EXPECT_TRUE(qo::expand_template(*explain.short_, *context).has_value()) << *explain.short_;
    ++filled;
  }
  // Unsolved examples are skipped above, so without this check the test would pass even if no run
  // had been solved.
  EXPECT_GT(filled, 0u);
}

// An answer whose optional outputs are absent (an inexact value, a single
// triangle, no second offer) still gets an explanation: the compute run
// falls back from the standard template to the short one, so the short one
// must fill for every question the pack documents as solved.
TEST(ShippedDisplayData, ShortExplanationsFillForEveryDocumentedQuestion) {
  const ModelData& data = catalog_model_data(0);
  for (const qo::Json& form : shipped_pack().forms) {
    // A form without a key, or whose capability has no explanation, leaves explain null and is
    // skipped.
    const std::string* key = form.find_string("key");
    const Explain* explain = key ? model_find_explain(data, *key) : nullptr;
    if (!explain) continue;
    // The form itself is the first run and its checks, if it has some, are added as further ones
    // under the same key. The pointers refer into the pack, which outlives the loop.
    std::vector<const qo::Json*> runs = {&form};
    if (const qo::Json* checks = form.find("checks"))
      for (const qo::Json& check : checks->items()) runs.push_back(&check);
    for (const qo::Json* run : runs) {
      std::vector<std::pair<std::string, qo::Json>> inputs;
      // The inputs keep their JSON type here, unlike the worked examples, which are turned into
      // strings first.
      for (const auto& [symbol, value] : run->find("inputs")->members()) inputs.emplace_back(symbol, value);
      std::optional<qo::Json> context = solved_context(*key, inputs);
      if (!context) continue;
      EXPECT_TRUE(qo::expand_template(*explain->short_, *context).has_value())
          << *run->find_string("q") << ": " << *explain->short_;
    }
  }
}

// The longest short text allowed, 187, lies below the least standard length, 256, so the two
// ranges cannot overlap and swapped texts would fail.
TEST(ShippedDisplayData, ExplanationLengthsSuitTheirPlace) {
  const ModelData& data = catalog_model_data(0);
  // 97 explanations and the three keys named below add up to the 100 capabilities of the
  // catalogue.
  EXPECT_EQ(data.explain.size(), 97u);
  for (const char* key : {"abs_linear_inequality", "synthetic_division", "logarithmic_equation"})
    EXPECT_EQ(model_find_explain(data, key), nullptr) << key;
  for (const auto& [key, explain] : data.explain) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(explain.short_ && explain.standard);
    EXPECT_GE(qo::text_length(*explain.short_), 30u);
    EXPECT_LE(qo::text_length(*explain.short_), 187u);
    EXPECT_GE(qo::text_length(*explain.standard), 256u);
    EXPECT_LE(qo::text_length(*explain.standard), 712u);
  }
}

TEST(ShippedDisplayData, BuiltOnceForAllThreads) {
  // The vector has its full size before the threads start. Each thread writes only its own element
  // and nothing resizes the vector, so the writes need no lock.
  std::vector<const ModelData*> seen(4);
  std::vector<std::thread> threads;
  // The index is captured by value because the loop goes on changing i, and seen by reference so
  // that the results arrive in the shared vector.
  for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = &catalog_model_data(0); });
  // Joining comes before the reads below, which would otherwise race with the writes.
  for (std::thread& thread : threads) thread.join();
  // Equal addresses show that the threads were given one shared object and not a copy each.
  for (const ModelData* data : seen) EXPECT_EQ(data, &catalog_model_data(0));
  // Index 1 is past the only entry; the call still returns data, with no capabilities in it.
  EXPECT_TRUE(catalog_model_data(1).caps.empty());
}

// The unit is looked up in the pack passed in: "number" gives "1" with the shipped pack and ""
// with an empty one. An empty text is also the answer for "text" and "integer", so it does not
// tell an unknown kind from one without a unit.
TEST(KindUnit, ReadsTheUnitOfADeclaredKind) {
  EXPECT_EQ(catalog_kind_unit(shipped_pack(), "number"), "1");
  EXPECT_EQ(catalog_kind_unit(shipped_pack(), "text"), "");
  EXPECT_EQ(catalog_kind_unit(shipped_pack(), "integer"), "");
  EXPECT_EQ(catalog_kind_unit(qo::Pack{}, "number"), "");
}

}  // namespace
}  // namespace desk
