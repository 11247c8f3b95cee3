/*
 * Checks the text helpers against literal inputs and results: UTF-8 decoding and encoding,
 * character properties, case mapping, and trimming, joining and replacing. Ill-formed input is
 * expected to come back as U+FFFD, not as an error. The tests share no state, so their order does
 * not matter.
 */
#include "qo/base/text.h"

#include <gtest/gtest.h>

namespace qo {
namespace {

TEST(Utf8, DecodesAndReplacesIllFormedSequences) {
  EXPECT_EQ(text_to_chars("a\u00e9\u20ac\U0001F600"), U"a\u00e9\u20ac\U0001F600");
  // A lone continuation byte, a truncated sequence, an overlong form and an
  // encoded surrogate each become U+FFFD; decoding goes on after them.
  EXPECT_EQ(text_to_chars("a\x80z"), U"a\uFFFDz");
  // E2 announces three bytes; the two present are a valid beginning, so together they give one
  // replacement.
  EXPECT_EQ(text_to_chars("\xE2\x82"), U"\uFFFD");
  // C0 can never lead a sequence, so it and AF are replaced one by one.
  EXPECT_EQ(text_to_chars("\xC0\xAF!"), U"\uFFFD\uFFFD!");
  // After ED only 80 to 9F may follow, so A0 does not continue it and each byte is replaced alone.
  EXPECT_EQ(text_to_chars("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");
  EXPECT_FALSE(utf8_valid("\xED\xA0\x80"));
  EXPECT_TRUE(utf8_valid("\uFFFD ok \u00e9"));
  EXPECT_EQ(utf8_sanitize("x\xFFy"), "x\uFFFDy");
  EXPECT_EQ(chars_to_text(U"a\u00e9\U0001F600"), "a\u00e9\U0001F600");
  // Built from a number because a character literal cannot name a surrogate.
  EXPECT_EQ(chars_to_text(std::u32string(1, char32_t(0xD800))), "\uFFFD");
  EXPECT_EQ(text_length("a\u00e9\U0001F600"), 3u);
}

TEST(UnicodeProperties, WhiteSpaceAlphabeticNumeric) {
  for (char32_t c :
       {0x09u, 0x0Du, 0x20u, 0x85u, 0xA0u, 0x1680u, 0x2000u, 0x200Au, 0x2028u, 0x2029u, 0x202Fu, 0x205Fu, 0x3000u}) {
    EXPECT_TRUE(char_is_white_space(c)) << std::hex << static_cast<uint32_t>(c);
  }
  EXPECT_FALSE(char_is_white_space(0x200B));  // zero width space is not White_Space
  EXPECT_TRUE(char_is_alphabetic(U'\u03b8'));
  EXPECT_FALSE(char_is_alphabetic(U'3'));
  EXPECT_TRUE(char_is_uppercase(U'\u0394'));
  EXPECT_TRUE(char_is_numeric(U'\u00bd'));  // No
  EXPECT_TRUE(char_is_numeric(U'\u2163'));  // Nl
  EXPECT_EQ(char_decimal_value(U'\u0663'), 3);
  // -1 means no decimal digit, as 0 is itself a digit's value.
  EXPECT_EQ(char_decimal_value(U'x'), -1);
}

TEST(CaseMapping, FullAndLocaleIndependent) {
  EXPECT_EQ(text_upper("stra\u00dfe"), "STRASSE");
  EXPECT_EQ(text_lower("\u0130"), "i\u0307");
  EXPECT_EQ(text_lower("TITLE \u0394"), "title \u03b4");
  EXPECT_EQ(char_lower(U'I'), U'i');
}

TEST(CaseMapping, LowerIsAgreesWithTextLower) {
  const struct {
    const char* text;
    const char* lower;
  } cases[] = {
      {"Ab", "ab"},     {"ab", "ab"},          {"AB", "aB"},         {"A", "ab"},          {"", ""},
      {"@[`{", "@[`{"}, {"\u0130", "i\u0307"}, {"\u0394", "\u03b4"}, {"\u0394", "\u0394"},
  };
  // The expectation comes from text_lower, so pairs that must not match count too: "AB" lowers to
  // "ab", which is not "aB".
  for (const auto& c : cases) EXPECT_EQ(text_lower_is(c.text, c.lower), text_lower(c.text) == c.lower) << c.text;
  EXPECT_TRUE(text_lower_is("TITLE \u0394", "title \u03b4"));
  EXPECT_FALSE(text_lower_is("Side", "side "));
}

TEST(TextHelpers, TrimJoinReplace) {
  EXPECT_EQ(text_trim("\u3000 a b\u2003\n"), "a b");
  EXPECT_EQ(text_trim(" \t"), "");
  EXPECT_EQ(join_texts({"a", "b", "c"}, ", "), "a, b, c");
  EXPECT_EQ(join_texts({}, ", "), "");
  // Matches are taken from the left without overlap: of the three dashes the first two go and one
  // stays.
  EXPECT_EQ(text_replace("a--b---c", "--", ""), "ab-c");
}

}  // namespace
}  // namespace qo
