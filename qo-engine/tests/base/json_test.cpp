/*
 * Drives the JSON reader and writer through their text forms. Most cases go through one helper
 * that parses the input and writes the result back, or returns the error's text, so a single
 * string comparison covers both outcomes. The tables fix what survives a round trip and which line
 * and column each fault reports. The remaining tests cover the nesting limit, values built in
 * code, and randomly edited documents, where whatever the reader accepts must stay the same
 * through a second write and read.
 */
#include "qo/base/json.h"

#include <gtest/gtest.h>

#include <random>

#include "mutation.h"

namespace qo {
namespace {

// Written JSON cannot begin with an "e", so the "error: " prefix keeps a failed parse from being
// mistaken for output.
std::string roundtrip(std::string_view text) {
  auto v = json_parse(text);
  if (!v) return "error: " + v.error().text();
  return json_write(*v);
}

TEST(JsonRead, KeepsNumberTextAndMemberOrder) {
  // Three hundred digits exceed any 64-bit integer and a double's precision, so they come back
  // unchanged only if the number is kept as text.
  const std::string big(300, '7');
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"-0", "-0"},
      {"2.50", "2.50"},
      {"1e400", "1e400"},
      {"1E-7", "1E-7"},
      {big, big},
      {" {\"b\": 1, \"a\": [true, false, null]} \r\n\t", "{\"b\":1,\"a\":[true,false,null]}"},
      {"{\"a\": 1, \"b\": 2, \"a\": 3}", "{\"a\":3,\"b\":2}"},  // a repeated key keeps its first place
      {"\"\\u00e9\\ud83d\\ude00\\n\\/\"", "\"\u00e9\U0001F600\\n/\""},
      {"\"\\u0001\"", "\"\\u0001\""},
      {"[]", "[]"},
      {"{}", "{}"},
  };
  for (const auto& c : cases) EXPECT_EQ(roundtrip(c.in), c.out) << c.in;
}

// Past a few members the reader finds repeated keys through an index: the
// first position and the last value must still win.
TEST(JsonRead, LargeObjectKeepsFirstPositionOfARepeatedKey) {
  std::string text = "{";
  std::string expected = "{";
  for (int i = 0; i < 50000; ++i) {
    std::string member = "\"k" + std::to_string(i) + "\":" + std::to_string(i);
    text += member + ",";
    // The expected text puts the late values of k7 and k20 in their early places. The input
    // repeats them in the opposite order, k20 first, so the order of the repeats must not show in
    // the output.
    expected += (i == 7 ? std::string("\"k7\":\"seven\"") : i == 20 ? std::string("\"k20\":[]") : member) + ",";
  }
  text += "\"k20\":[],\"k7\":\"seven\",\"new\":null}";
  expected += "\"new\":null}";
  EXPECT_EQ(roundtrip(text), expected);
}

TEST(JsonRead, ErrorsCarryLineAndColumn) {
  struct Case {
    std::string in;
    std::string error;
  } cases[] = {
      {"{} x", "trailing characters at line 1 column 4"},
      {"[1,\n 2] ]", "trailing characters at line 2 column 5"},
      {"", "EOF while parsing a value at line 1 column 0"},
      {"[1, 2", "EOF while parsing a list at line 1 column 5"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"{1: 2}", "key must be a string at line 1 column 2"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"tru", "EOF while parsing a value at line 1 column 3"},
      {"nul!", "expected ident at line 1 column 4"},
      {"01", "trailing characters at line 1 column 2"},
      {"-x", "invalid number at line 1 column 2"},
      {"\"a\tb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"\"\\x\"", "invalid escape at line 1 column 3"},
      {"\"\\ud800\"", "lone leading surrogate in hex escape at line 1 column 8"},
      {"\"\xff\"", "invalid UTF-8 at line 1 column 2"},
      {"\"abc", "EOF while parsing a string at line 1 column 4"},
      {"?", "expected value at line 1 column 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(roundtrip(c.in), "error: " + c.error) << c.in;
}

// Faults inside a token: each is reported where this reader has always put
// it (surrogates after the hex digits read, UTF-8 at the character, the end
// of the text as the column after its last byte).
TEST(JsonRead, TokenFaultsCarryLineAndColumn) {
  struct Case {
    std::string in;
    std::string error;
  } cases[] = {
      {"\"\\udc00\"", "lone trailing surrogate in hex escape at line 1 column 8"},
      {"\"\\udc00", "lone trailing surrogate in hex escape at line 1 column 7"},
      {"\"\\ud800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 14"},
      {"\"\\ud800", "lone leading surrogate in hex escape at line 1 column 7"},
      {"\"\\u12", "EOF while parsing a string at line 1 column 5"},
      {"\"\\u12g4\"", "invalid escape at line 1 column 6"},
      {"\"\\", "EOF while parsing a string at line 1 column 2"},
      {"\"\xe2\x82\"", "invalid UTF-8 at line 1 column 2"},
      {"\"a\xc3", "invalid UTF-8 at line 1 column 3"},
      {"1.", "EOF while parsing a value at line 1 column 2"},
      {"1.x", "invalid number at line 1 column 3"},
      {"1e", "EOF while parsing a value at line 1 column 2"},
      {"1e+x", "invalid number at line 1 column 4"},
      {"-", "EOF while parsing a value at line 1 column 1"},
      {"[\n", "EOF while parsing a list at line 2 column 0"},
      {"\n", "EOF while parsing a value at line 2 column 0"},
      {"{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"{\"a\":1 x", "expected `,` or `}` at line 1 column 8"},
      {"{\"a\"", "EOF while parsing an object at line 1 column 4"},
      {"[1,\n\n ?]", "expected value at line 3 column 2"},
      {"{\"a\":1,\n\"b\":[tru", "EOF while parsing a value at line 2 column 8"},
  };
  // An unfinished token and a wrong one differ: "1." is the end of the text, "1.x" an invalid
  // number at the x. Ill-formed UTF-8 is reported even when the closing quote is absent too,
  // because it is met first.
  for (const auto& c : cases) EXPECT_EQ(roundtrip(c.in), "error: " + c.error) << c.in;
}

TEST(JsonRead, NestingLimitIs128) {
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(json_parse(nested(128)).has_value());
  auto deep = json_parse(nested(129));
  ASSERT_FALSE(deep.has_value());
  // Column 129 is the first bracket beyond the limit; the reader stops there and reads nothing
  // deeper.
  EXPECT_EQ(deep.error().text(), "recursion limit exceeded at line 1 column 129");
  // Far deeper input fails the same way instead of exhausting the stack.
  EXPECT_FALSE(json_parse(std::string(1000000, '[')).has_value());
}

TEST(JsonValue, NumberReadsAndBuilders) {
  int64_t n;
  double d;
  EXPECT_TRUE(Json::number_text("-42").number_as_i64(n));
  EXPECT_EQ(n, -42);
  // This is 2^63, one more than the largest int64_t. The next case shows that a fraction is
  // refused even when its value is whole.
  EXPECT_FALSE(Json::number_text("9223372036854775808").number_as_i64(n));
  EXPECT_FALSE(Json::number_text("3.0").number_as_i64(n));
  // A number too large for a double still reads successfully, as infinity.
  EXPECT_TRUE(Json::number_text("1e400").number_as_f64(d));
  EXPECT_TRUE(std::isinf(d));
  EXPECT_EQ(json_write(Json::number(0.1)), "0.1");
  // A number built from a double loses the sign of zero, unlike the parsed text "-0" above, which
  // keeps it. NaN has no JSON form and becomes null.
  EXPECT_EQ(json_write(Json::number(-0.0)), "0.0");
  EXPECT_EQ(json_write(Json::number(std::nan(""))), "null");
  EXPECT_EQ(json_write(Json::number(int64_t{-7})), "-7");

  Json obj = Json::object();
  obj.set("k", Json::string("v"));
  obj.set("a", Json::number(int64_t{1}));
  obj.set("k", Json::string("w"));
  EXPECT_EQ(json_write(obj), "{\"k\":\"w\",\"a\":1}");
  ASSERT_NE(obj.find_string("k"), nullptr);
  EXPECT_EQ(*obj.find_string("k"), "w");
  // The member exists but holds a number, and a lookup for a string answers null for that as well.
  EXPECT_EQ(obj.find_string("a"), nullptr);
  EXPECT_EQ(json_quote("say \"hi\"\\"), "\"say \\\"hi\\\"\\\\\"");
  // Ill-formed UTF-8 is written as U+FFFD, so the text reads back.
  std::string written = json_write(Json::object({{"k\xC3", Json::string("a\xFF\xE2\x82"
                                                                        "b")}}));
  // The lone FF byte gives one replacement character, and the cut-off pair E2 82 gives one for
  // both bytes together.
  EXPECT_EQ(written, "{\"k\uFFFD\":\"a\uFFFD\uFFFDb\"}");
  EXPECT_TRUE(json_parse(written).has_value());
}

// Random and mutated documents: the reader must never crash or hang, and
// whatever it accepts must write back to text that reads to the same value.
TEST(JsonFuzz, RandomInputIsSafeAndRoundTripsStably) {
  const std::string seeds[] = {
      R"({"key":"k","inputs":{"x":[1,2.5e3,-0],"y":{"value":"12 km/h"}},"target":null})",
      R"([true,false,null,"\u00e9\n",{"a":[[[]]]}])",
      "[1.5, -2, 3e-7, \"\\ud83d\\ude00\"]",
      // Enough members for the reader's key index; edits make keys repeat.
      R"({"a":1,"b":2,"c":3,"d":4,"e":5,"f":6,"g":7,"h":8,"i":9,"j":0,"k":1,"l":2,"m":3,"n":4,"o":5,"p":6,"q":7,"r":8})",
  };
  const uint32_t seed = qo_test::fuzz_seed(12345);
  // A failure prints the seed, which fixes the whole sequence of edits, so the run can be
  // repeated.
  SCOPED_TRACE("QO_FUZZ_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);
  const char alphabet[] = "{}[]\",:0123456789-+.eE \\utrfaln\x80\xff\xc3\xa9";
  for (int round = 0; round < 20000; ++round) {
    std::string text = seeds[round % std::size(seeds)];
    int edits = 1 + static_cast<int>(rng() % 4);
    // The emptiness test keeps the modulo below from dividing by zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      size_t at = rng() % text.size();
      // The subtraction leaves out the array's terminating NUL. C3 and A9 form a valid character
      // side by side and are ill-formed alone.
      char c = alphabet[rng() % (sizeof alphabet - 1)];
      switch (rng() % 3) {
        case 0: text[at] = c; break;
        case 1: text.insert(text.begin() + at, c); break;
        default: text.erase(at, 1);
      }
    }
    auto first = json_parse(text);
    // A refusal is a valid outcome for a damaged document; only accepted ones have more to prove.
    if (!first) continue;
    std::string written = json_write(*first);
    auto second = json_parse(written);
    ASSERT_TRUE(second.has_value()) << text;
    EXPECT_EQ(*first, *second) << text;
    // Comparing the texts also pins member order and number spelling, whatever the equality of
    // values takes into account.
    EXPECT_EQ(json_write(*second), written);
  }
}

}  // namespace
}  // namespace qo
