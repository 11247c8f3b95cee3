// Letter-shift charts: which input and output texts are paired, the shift of
// each letter position and the limits on letters and bars.
#include "figures/letter_shift.h"

#include <gtest/gtest.h>

#include "figures/family_pack.h"
#include "figures/xml.h"

namespace qo {
namespace {

using figfamily::decl;
using figfamily::output;

size_t count_of(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The integer input and the numeric output come first on purpose: the chart has to pass over both
// to reach the pair message and cipher. Specs and inputs are kept in the same order, which the
// tests that index or insert into them rely on.
FigureContext texts(const std::string& in, const std::string& out) {
  FigureContext ctx;
  ctx.input_specs = {decl("n", "integer"), decl("message", "text")};
  ctx.inputs = {{"n", int64_t{3}}, {"message", in}};
  ctx.outputs = {output("count", "3"), FigureOutput{"cipher", "", "", Json::string(out)}};
  return ctx;
}

// The value texts above the bars, in order.
std::vector<std::string> bar_values(const std::string& body) {
  // Values are compared as painted text, so a missing or extra bar shows up as a different list
  // length.
  std::vector<std::string> out;
  const std::string open = "<text class=\"qop-bt\"";
  for (size_t at = body.find(open); at != std::string::npos; at = body.find(open, at + 1)) {
    size_t start = body.find('>', at) + 1;
    out.push_back(body.substr(start, body.find('<', start) - start));
  }
  return out;
}

TEST(LetterShift, EachLetterMovesAlongTheAlphabet) {
  auto figure = plot_letter_shift(texts("Hello, World", "Khoor, Zruog"));
  ASSERT_TRUE(figure);
  EXPECT_EQ(figure->title, "How far each letter of message moves");
  EXPECT_EQ(figure->caption,
            "For each letter of message and the same position of cipher: how many places along the alphabet (A to "
            "Z, wrapping round) it moved.");
  // Ten letters give ten bars; the comma and the blank give none. Labels keep the case of the
  // text, as in HK beside eh.
  EXPECT_EQ(bar_values(figure->body), std::vector<std::string>(10, "3"));
  for (const char* label : {">HK<", ">eh<", ">lo<", ">or<", ">WZ<", ">ru<", ">dg<"}) {
    EXPECT_NE(figure->body.find(label), std::string::npos) << label;
  }
  EXPECT_EQ(count_of(figure->body, ">lo<"), 3u);
  EXPECT_NE(figure->body.find(">Letter (in, out)</text>"), std::string::npos);
  EXPECT_NE(figure->body.find(">Shift in the alphabet</text>"), std::string::npos);
  EXPECT_EQ(figxml::check_body(figure->body), "");
}

TEST(LetterShift, ShiftsWrapAndSkipWhatIsNotALetter) {
  struct Case {
    const char* in;
    const char* out;
    std::vector<std::string> values;
  };
  // Shifts are taken modulo 26 and ignore case: a to Z is 25, b to A is -1 and so also 25, Z to a
  // is 1. A position without a letter is skipped, which leaves two bars for a1b. No chart is made
  // when fewer than two letter pairs remain or when the texts differ in length.
  const Case cases[] = {
      {"abc", "ZAB", {"25", "25", "25"}},
      {"a1b", "c d", {"2", "2"}},
      {"Zz", "aA", {"1", "1"}},
      {"né", "xy", {}},
      {"a", "b", {}},
      {"abc", "abcd", {}},
  };
  for (const Case& c : cases) {
    auto figure = plot_letter_shift(texts(c.in, c.out));
    if (c.values.empty()) {
      EXPECT_FALSE(figure) << c.in;
      continue;
    }
    ASSERT_TRUE(figure) << c.in;
    EXPECT_EQ(bar_values(figure->body), c.values) << c.in;
  }
}

TEST(LetterShift, AtMostFortyBars) {
  // One letter over the bar limit: the chart is still drawn, cut to 40 bars, and the caption says
  // so.
  std::string in41(41, 'a');
  std::string out41(41, 'c');
  auto figure = plot_letter_shift(texts(in41, out41));
  ASSERT_TRUE(figure);
  EXPECT_TRUE(figure->caption.ends_with("it moved (first 40 letters).")) << figure->caption;
  EXPECT_EQ(count_of(figure->body, "<rect class=\"qop-b\""), 40u);

  EXPECT_TRUE(plot_letter_shift(texts(std::string(400, 'a'), std::string(400, 'b'))));
  // The limit on the text itself is of another kind: 400 letters are accepted, while 401 give no
  // chart at all.
  EXPECT_FALSE(plot_letter_shift(texts(std::string(401, 'a'), std::string(401, 'b'))));
}

// The first text input decides: one without a text ends the search, one
// without a matching output gives way to the next.
TEST(LetterShift, WhichPairIsDrawn) {
  FigureContext ctx = texts("abc", "xyz");
  ctx.input_specs.insert(ctx.input_specs.begin(), decl("key", "text"));
  // The two letters of key cannot pair with the three of cipher, so the search goes on to message.
  ctx.inputs.insert(ctx.inputs.begin(), {"key", std::string("ab")});
  auto later = plot_letter_shift(ctx);
  ASSERT_TRUE(later);
  EXPECT_EQ(later->title, "How far each letter of message moves");

  // Message and cipher would still pair, but the search stops at the empty key before reaching
  // them.
  ctx.inputs.front().value = Json();
  EXPECT_FALSE(plot_letter_shift(ctx));

  FigureContext no_text = texts("abc", "xyz");
  // Only the declared type changes. The value is still a text, yet a choice input is not
  // considered.
  no_text.input_specs[1] = decl("message", "choice");
  EXPECT_FALSE(plot_letter_shift(no_text));
}

TEST(LetterShift, CaesarThroughThePack) {
  auto s = figfamily::solve("caesar", R"({"message": "Attack at dawn", "shift": 5})");
  ASSERT_TRUE(s);
  auto figure = plot_letter_shift(s->ctx);
  ASSERT_TRUE(figure);
  // The fourteen characters hold twelve letters. The w wraps round to b and must still read 5, not
  // -21.
  EXPECT_EQ(bar_values(figure->body), std::vector<std::string>(12, "5"));
}

}  // namespace
}  // namespace qo
