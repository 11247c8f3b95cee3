// Input coercion: each declared type's accepted writings and its refusals
// with their exact messages.
#include "pack/coerce.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "qo/base/text.h"

namespace qo {
namespace {

// Feeds coerce_input tables of a declared type, an input and the expected outcome, and compares
// the outcome exactly, down to the wording of each refusal. The small builders make the specs and
// the inputs, a Case joins them to an Expect, and check runs one row. Every spec carries the
// symbol "s", which is why the expected messages start with "s: ". The last test has no table: it
// builds random texts from a fixed seed and checks properties that any accepted value or refusal
// must have.
InputSpec spec_of(std::string type) {
  InputSpec spec;
  spec.symbol = "s";
  spec.type = std::move(type);
  return spec;
}

// Hands the characters over as written, so the coercer has to split them itself. The text "[3, 4]"
// and the parsed list from json("[3, 4]") are therefore different inputs, and the tables try both.
InputValue text(const char* t) { return std::string(t); }

// Uses EXPECT_TRUE because gtest's ASSERT macros return without a value and so fit only in void
// functions. A text that does not parse is recorded as a failure, and the row goes on with a
// default Json.
InputValue json(const std::string& t) {
  auto parsed = json_parse(t);
  EXPECT_TRUE(parsed.has_value()) << t;
  return parsed ? *parsed : Json();
}

// Expected result: a coerced value, a refusal with a message, or a refusal
// without one (the "kind" refusal).
struct Expect {
  // A set value means acceptance is expected, and message then plays no part. With value empty, a
  // set message must match exactly, and an empty one stands for a refusal that carries no message
  // at all. The three factories produce just these combinations.
  std::optional<CoercedInput> value;
  std::optional<std::string> message;
  static Expect ok(CoercedInput v) { return {std::move(v), std::nullopt}; }
  static Expect fail(std::string m) { return {std::nullopt, std::move(m)}; }
  static Expect wrong_kind() { return {std::nullopt, std::nullopt}; }
};

// The spec is held by value, so one local spec can serve many rows of a table without the rows
// sharing state.
struct Case {
  InputSpec spec;
  InputValue value;
  Expect expect;
};

// Being a separate void function, a failed ASSERT here leaves only this call. The loops over the
// tables carry on, so one run reports every row that fails.
void check(const Case& c) {
  std::string label = c.spec.type + " " + input_message_text(c.value);
  auto got = coerce_input(c.spec, c.value);
  if (c.expect.value) {
    ASSERT_TRUE(got.has_value()) << label << ": " << (got ? "" : got.error().message.value_or("(no message)"));
    EXPECT_EQ(*got, *c.expect.value) << label;
    // An accepted value has no error to look at, so the refusal checks below must not be reached.
    return;
  }
  ASSERT_FALSE(got.has_value()) << label;
  // Compares two optionals, so a row made by wrong_kind passes only if the refusal has no message;
  // an empty string would not do.
  EXPECT_EQ(got.error().message, c.expect.message) << label;
}

TEST(CoerceInput, TextChoiceAndBoolean) {
  InputSpec short_text = spec_of("text");
  short_text.max_length = 4;
  InputSpec long_text = spec_of("text");
  // Blanks count towards the length and stay in the result: "  a " has four characters and comes
  // back unchanged, while "ab" has two and is refused.
  long_text.min_length = 3;
  InputSpec angle = spec_of("choice");
  // The mixed case is deliberate test data: matching ignores case and outer blanks, but the result
  // is the declared spelling. " Degrees " gives "degrees" and "radians" gives "Radians". A mere
  // prefix such as "deg" does not match.
  angle.choices = {"degrees", "Radians"};
  // The boolean rows pin how narrow the type is: the integer 0 is false, yet the floating 1.0 is
  // refused. The last two rows show that an undeclared type name is itself a refusal, whatever the
  // value.
  const Case cases[] = {
      {short_text, text("h\u00E9ll"), Expect::ok(std::string("h\u00E9ll"))},
      {short_text, text("h\u00E9llo"), Expect::fail("s: allows at most 4 entries, got 5")},
      {long_text, text("ab"), Expect::fail("s: needs at least 3 entries, got 2")},
      {long_text, text("  a "), Expect::ok(std::string("  a "))},
      {short_text, json(R"("a long json string")"), Expect::ok(std::string("a long json string"))},
      {short_text, int64_t{3}, Expect::fail("s: expected text, got 3")},
      {angle, text(" Degrees "), Expect::ok(std::string("degrees"))},
      {angle, text("radians"), Expect::ok(std::string("Radians"))},
      {angle, text("deg"), Expect::fail("s: one of degrees, Radians; got 'deg'")},
      {spec_of("choice"), text("x"), Expect::fail("s: one of ; got 'x'")},
      {spec_of("boolean"), text("Yes"), Expect::ok(true)},
      {spec_of("boolean"), text(" FALSE "), Expect::ok(false)},
      {spec_of("boolean"), int64_t{0}, Expect::ok(false)},
      {spec_of("boolean"), json("true"), Expect::ok(true)},
      {spec_of("boolean"), 1.0, Expect::fail("s: expected true or false, got 1.0")},
      {spec_of("boolean"), json("null"), Expect::fail("s: expected true or false, got None")},
      {spec_of("number"), int64_t{1}, Expect::fail("s: unknown input type 'number'")},
      {spec_of("colour"), int64_t{1}, Expect::fail("s: unknown input type 'colour'")},
  };
  for (const auto& c : cases) check(c);
}

TEST(CoerceInput, Integer) {
  InputSpec bounded = spec_of("integer");
  // Both bounds are given as a number and as text. The upper one is inclusive, as 60 passes; 0 and
  // 100 fall outside. The refused value is shown with six significant digits, so 12345678 appears
  // as 1.23457e+07.
  bounded.min = NumberBound{1, "1"};
  bounded.max = NumberBound{60, "60"};
  // Without bounds, what remains is exactness. The double 9007199254740992 (2^53) is accepted, but
  // 9007199254740994 is refused although it is whole, and so is the text "1e16". A value that
  // arrives as int64_t passes up to the largest one, because it was never rounded.
  const InputSpec any = spec_of("integer");
  const Case cases[] = {
      {any, text("\u221212"), Expect::ok(int64_t{-12})},
      {any, text("1,000"), Expect::ok(int64_t{1000})},
      {any, text("1_0"), Expect::ok(int64_t{10})},
      {any, text(" +5 "), Expect::ok(int64_t{5})},
      {any, text("99999999999999999999"),
       Expect::fail("s: expected a whole number written exactly, got '99999999999999999999'")},
      {any, text("1e3"), Expect::ok(int64_t{1000})},
      {any, text("2.5"), Expect::fail("s: expected a whole number written exactly, got '2.5'")},
      {any, text("1e16"), Expect::fail("s: expected a whole number written exactly, got '1e16'")},
      {any, text("x"), Expect::fail("s: 'x' is not a number")},
      {any, text("inf"), Expect::fail("s: 'inf' is not a finite number")},
      {any, 7.0, Expect::ok(int64_t{7})},
      {any, 9007199254740992.0, Expect::ok(int64_t{9007199254740992})},
      {any, 9007199254740994.0, Expect::fail("s: expected a whole number written exactly, got 9007199254740994.0")},
      {any, std::nan(""), Expect::fail("s: nan is not a finite number")},
      {any, int64_t{9223372036854775807}, Expect::ok(int64_t{9223372036854775807})},
      {any, json("true"), Expect::fail("s: expected a whole number, got True")},
      {any, json("[1]"), Expect::fail("s: [1] is not a number")},
      {bounded, int64_t{100}, Expect::fail("s: must be at most 60, got 100")},
      {bounded, int64_t{0}, Expect::fail("s: must be at least 1, got 0")},
      {bounded, int64_t{12345678}, Expect::fail("s: must be at most 60, got 1.23457e+07")},
      {bounded, int64_t{60}, Expect::ok(int64_t{60})},
  };
  for (const auto& c : cases) check(c);
}

TEST(CoerceInput, Vector) {
  InputSpec vector = spec_of("vector");
  InputSpec pair = spec_of("vector");
  // Equal limits fix the length at two. The empty text is a valid vector of no entries for the
  // unlimited spec, but here it fails with "got 0".
  pair.min_length = 2;
  pair.max_length = 2;
  const std::vector<double> three_four{3, 4};
  // Blanks, commas, semicolons and outer brackets all work as separators in text. A JSON object is
  // read through its keys, hence the complaint about 'a'. A lone number is not a list, and its
  // refusal has no message.
  const Case cases[] = {
      {vector, text("[3, 4]"), Expect::ok(three_four)},
      {vector, text("3 4"), Expect::ok(three_four)},
      {vector, text("3;4"), Expect::ok(three_four)},
      {vector, text(" \u22123,\t4 "), Expect::ok(std::vector<double>{-3, 4})},
      {vector, json("[3, 4]"), Expect::ok(three_four)},
      {vector, json(R"(["3", 4.5])"), Expect::ok(std::vector<double>{3, 4.5})},
      {vector, text("3, x"), Expect::fail("s: 'x' is not a number")},
      {vector, text("1, inf"), Expect::fail("s: 'inf' is not a finite number")},
      {vector, json("[1, true]"), Expect::fail("s: expected a number, got True")},
      {vector, json("[1e999]"), Expect::fail("s: nan is not a finite number")},
      {vector, json("[null]"), Expect::fail("s: None is not a number")},
      {vector, text(""), Expect::ok(std::vector<double>{})},
      {pair, text(""), Expect::fail("s: needs at least 2 entries, got 0")},
      {pair, text("1 2 3"), Expect::fail("s: allows at most 2 entries, got 3")},
      {vector, json("5"), Expect::wrong_kind()},
      {vector, int64_t{5}, Expect::wrong_kind()},
      {vector, json(R"({"a": 1})"), Expect::fail("s: 'a' is not a number")},
  };
  for (const auto& c : cases) check(c);
}

TEST(CoerceInput, Matrix) {
  const InputSpec matrix = spec_of("matrix");
  const std::vector<std::vector<double>> square{{1, 2}, {3, 4}};
  // One message serves three situations: rows of different length, no rows at all, and rows
  // without entries.
  const std::string ragged = "s: expected a rectangular matrix (rows of equal length)";
  // A semicolon ends a row, and empty rows between or after semicolons are dropped, so "1 2;; 3
  // 4;" still has two. A JSON string used as a row is read character by character: "12" becomes 1
  // and 2.
  const Case cases[] = {
      {matrix, text("[[1, 2], [3, 4]]"), Expect::ok(square)},
      {matrix, text("[[1, 2] ,\n [3, 4]]"), Expect::ok(square)},
      {matrix, text("1 2; 3 4"), Expect::ok(square)},
      {matrix, text("[1, 2]; [3, 4]"), Expect::ok(square)},
      {matrix, text("1 2;; 3 4;"), Expect::ok(square)},
      {matrix, json("[[1, 2], [3, 4]]"), Expect::ok(square)},
      {matrix, json(R"(["12", "34"])"), Expect::ok(square)},
      {matrix, text("1 2; 3"), Expect::fail(ragged)},
      {matrix, text(""), Expect::fail(ragged)},
      {matrix, json("[[], []]"), Expect::fail(ragged)},
      {matrix, text("1 2; 3 y"), Expect::fail("s: 'y' is not a number")},
      {matrix, json("[1, 2]"), Expect::wrong_kind()},
      {matrix, json("3"), Expect::wrong_kind()},
  };
  for (const auto& c : cases) check(c);
}

TEST(CoerceInput, Edges) {
  InputSpec edges = spec_of("edges");
  InputSpec few = spec_of("edges");
  few.max_length = 1;
  // The same edges with and without weights. A list must be one or the other, so "A-B 4; B-C" is
  // refused.
  const std::vector<InputEdge> weighted{{"A", "B", 4}, {"B", "C", 2}};
  const std::vector<InputEdge> plain{{"A", "B", std::nullopt}, {"B", "C", std::nullopt}};
  // A JSON edge is read as a sequence, so the string "AB" gives nodes A and B, and an object gives
  // its keys and ignores their values. A number in a node's place becomes its text, as 3 becomes
  // "3".
  const Case cases[] = {
      {edges, text("A-B 4, B-C 2"), Expect::ok(weighted)},
      {edges, text("A \u2013 B 4;B - C 2"), Expect::ok(weighted)},
      {edges, text("A B 4; B C 2;"), Expect::ok(weighted)},
      {edges, text("A B; B C"), Expect::ok(plain)},
      {edges, text("A-B \u22121.5e1"), Expect::ok(std::vector<InputEdge>{{"A", "B", -15}})},
      {edges, text("A-B 4; B-C"), Expect::fail("s: give a weight for every edge or for none")},
      {edges, text("A-B-C"), Expect::fail("s: cannot read the edge 'A-B-C'; write 'A-B 4' or 'A B 4'")},
      {edges, text("A B C D"), Expect::fail("s: cannot read the edge 'A B C D'; write 'A-B 4' or 'A B 4'")},
      {edges, text("A-B 4 x"), Expect::fail("s: cannot read the edge 'A-B 4 x'; write 'A-B 4' or 'A B 4'")},
      // Not a weighted dashed edge, but two names separated by a space.
      {edges, text("A-B 4e"), Expect::ok(std::vector<InputEdge>{{"A-B", "4e", std::nullopt}})},
      {edges, text("A-B 1.2.3"), Expect::fail("s: '1.2.3' is not a number")},
      {edges, json(R"([["A", "B", 4], ["B", "C", 2]])"), Expect::ok(weighted)},
      {edges, json(R"(["AB"])"), Expect::ok(std::vector<InputEdge>{{"A", "B", std::nullopt}})},
      {edges, json(R"([{"A": 1, "B": 2}])"), Expect::ok(std::vector<InputEdge>{{"A", "B", std::nullopt}})},
      {edges, json(R"([["A", "B", "x"]])"), Expect::fail("s: 'x' is not a number")},
      {edges, json(R"([["A", ""]])"), Expect::fail("s: an edge needs two node names; got ['A', '']")},
      {edges, json(R"([["A", "B", 1, 2]])"),
       Expect::fail("s: each edge is (u, v) or (u, v, weight); got ['A', 'B', 1, 2]")},
      {edges, json(R"([["A", 3]])"), Expect::ok(std::vector<InputEdge>{{"A", "3", std::nullopt}})},
      {few, text("A B; B C"), Expect::fail("s: allows at most 1 entries, got 2")},
      {edges, json("[3]"), Expect::wrong_kind()},
      {edges, json("null"), Expect::wrong_kind()},
  };
  for (const auto& c : cases) check(c);
}

// Texts of the characters the readers split on, damaged at random: each is
// either accepted as a value that keeps its type's promises or refused with
// a message that names the input. A text is never refused without one.
TEST(CoerceInput, ArbitraryTextsKeepTheTypesPromises) {
  // The comma stands twice and the space five times, so separators are drawn more often than the
  // other characters.
  const std::u32string alphabet = U"[]();,,- \u2013\u2212 1 2 .5e x\tA_B";
  const char* types[] = {"vector", "matrix", "edges", "integer", "boolean", "choice", "text"};
  uint64_t state = 2024;
  auto next = [&state](uint64_t bound) {
    // Unsigned arithmetic wraps modulo 2^64, which this generator relies on. The shift in the next
    // line drops the low bits, which repeat with short periods. With the fixed start value each
    // run tries the same texts.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 33) % bound;
  };
  for (int round = 0; round < 20000; ++round) {
    std::u32string chars;
    // Lengths run from 0 to 15, so the empty text is tried too.
    for (uint64_t length = next(16); length > 0; --length) chars += alphabet[next(alphabet.size())];
    InputSpec spec = spec_of(types[next(std::size(types))]);
    spec.choices = {"A", "x 1"};
    const std::string written = chars_to_text(chars);
    auto got = coerce_input(spec, written);
    if (!got) {
      ASSERT_TRUE(got.error().message.has_value()) << spec.type << " '" << written << "'";
      // rfind with position 0 can match only at the start, which makes it a prefix test.
      EXPECT_EQ(got.error().message->rfind("s: ", 0), 0u) << *got.error().message;
      continue;
    }
    // get_if gives null unless the value holds this alternative, so a result is checked only by
    // the block for its own type.
    if (const auto* vector = std::get_if<std::vector<double>>(&*got)) {
      for (double x : *vector) EXPECT_TRUE(std::isfinite(x)) << written;
    }
    if (const auto* matrix = std::get_if<std::vector<std::vector<double>>>(&*got)) {
      // Must come before the loop's use of front(), which is undefined on an empty vector.
      ASSERT_FALSE(matrix->empty()) << written;
      for (const auto& row : *matrix) EXPECT_EQ(row.size(), matrix->front().size()) << written;
    }
    if (const auto* edges = std::get_if<std::vector<InputEdge>>(&*got)) {
      for (const auto& edge : *edges) {
        EXPECT_FALSE(edge.u.empty() || edge.v.empty()) << written;
        // Comparing each edge with the first one proves the all-or-none rule for weights; an empty
        // list passes without a check.
        EXPECT_EQ(edge.weight.has_value(), edges->front().weight.has_value()) << written;
      }
    }
  }
}

}  // namespace
}  // namespace qo
