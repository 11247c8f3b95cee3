#include "ask/tokens/tokens.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qo {
namespace {

// Tokens written as "kind:text" with a trailing "_" when the token has no
// space before it, e.g. "W:Solve", "S:|", "N:2_".
std::vector<std::string> describe(std::string_view text) {
  std::vector<std::string> out;
  for (const Token& t : ask_tokenize(text)) {
    const char* kind = t.kind == TokenKind::Word     ? "W"
                       : t.kind == TokenKind::Number ? "N"
                       : t.kind == TokenKind::List   ? "L"
                                                     : "S";
    out.push_back(std::string(kind) + ":" + t.text + (t.space_before ? "" : "_"));
  }
  return out;
}

using V = std::vector<std::string>;

TEST(Tokenizer, SplitsQuestionsAsStudentsWriteThem) {
  struct Case {
    const char* text;
    V tokens;
  } cases[] = {
      {"Solve |2x + 3| < 7.", {"W:Solve", "S:|", "N:2_", "W:x_", "S:+", "N:3", "S:|_", "S:<", "N:7", "S:._"}},
      {"Find the distance between (0, 0) and (3,4).",
       {"W:Find", "W:the", "W:distance", "W:between", "L:(0, 0)", "W:and", "L:(3, 4)", "S:._"}},
      {"Calculate 2 times the matrix [[1, 3], [-4, 5]].",
       {"W:Calculate", "N:2", "W:times", "W:the", "W:matrix", "L:[[1, 3], [-4, 5]]", "S:._"}},
      {"Compute C(10, 3).", {"W:Compute", "W:C", "L:(10, 3)_", "S:._"}},
      {"Convert (4, 60 degrees)", {"W:Convert", "S:(", "N:4_", "S:,_", "N:60", "W:degrees", "S:)_"}},
      {"Compute (0 + 0i)^-2.",
       {"W:Compute", "S:(", "N:0_", "S:+", "N:0", "W:i_", "S:)_", "S:^_", "S:-_", "N:2_", "S:._"}},
      {"Evaluate -2^2 + 3 * (4 - 1).",
       {"W:Evaluate", "N:-2", "S:^_", "N:2_", "S:+", "N:3", "S:*", "S:(", "N:4_", "S:-", "N:1", "S:)_", "S:._"}},
      {"( 1 ,2 )", {"L:(1, 2)"}},
      {"(1,,2)", {"S:(", "N:1_", "S:,_", "S:,_", "N:2_", "S:)_"}},
      {"((1, 2))", {"S:(", "L:(1, 2)_", "S:)_"}},
      {"[1, 2", {"S:[", "N:1_", "S:,_", "N:2"}},
      // A "[" is a list to the "]" that closes it, whatever stands before
      // it; one that no "]" closes is a mark.
      {"] [[1] ] [3]] [ [2", {"S:]", "L:[[1] ]", "L:[3]", "S:]_", "S:[", "S:[", "N:2_"}},
      {"0 \u2264 x < 2\u03c0", {"N:0", "S:<", "S:=_", "W:x", "S:<", "N:2", "W:pi_"}},
      {"A = 30\u00b0", {"W:A", "S:=", "N:30", "S:\u00b0_"}},
      {"In triangle ABC, A = 30\u00b0, B = 90\u00b0 and a = 5.",
       {"W:In", "W:triangle", "W:ABC", "S:,_", "W:A", "S:=", "N:30", "S:\u00b0_", "S:,_", "W:B", "S:=", "N:90",
        "S:\u00b0_", "W:and", "W:a", "S:=", "N:5", "S:._"}},
      {"don\u2019t x-3 y-intercept students' log_3 x\u00b2",
       {"W:don't", "W:x", "S:-_", "N:3_", "W:y-intercept", "W:students", "S:'_", "W:log_3", "W:x", "S:^_", "N:2_"}},
      {"1,000 3.14.15 2e5x 2e", {"N:1", "S:,_", "N:000_", "N:3.14", "N:.15_", "N:2", "W:e5x_", "N:2", "W:e_"}},
      {"5%", {"N:5", "S:%_"}},
      {"a\u00a0b \u2212 c", {"W:a", "W:b", "S:-", "W:c"}},
      {"", {}},
      {" \t\n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(describe(c.text), c.tokens) << c.text;
}

// A typed mark is read as the ASCII it means, and a mark folded to a word
// stays a token of its own: "2π" is 2 and pi, never a word "2pi", and "x²y"
// is x^2 then y. What a mark stands between keeps the spacing it had. The
// ordinal sign typed right after a number is the degree sign it looks like
// ("135º"); elsewhere it is a letter ("xº").
TEST(Tokenizer, ReadsTypedMarksAsTheAsciiTheyMean) {
  struct Case {
    const char* text;
    V tokens;
  } cases[] = {
      {"4\u00b2 + x\u00b3y", {"N:4", "S:^_", "N:2_", "S:+", "W:x", "S:^_", "N:3_", "W:y_"}},
      {"10\u207b\u00b3", {"N:10", "S:^_", "S:-_", "N:3_"}},
      {"e\u00b2\u02e3", {"W:e", "S:^_", "S:(_", "N:2_", "W:x_", "S:)_"}},
      {"log\u2084 x, Log\u2081\u2080(5), a\u2081 = 3",
       {"W:log_4", "W:x", "S:,_", "W:Log_10", "S:(_", "N:5_", "S:)_", "S:,_", "W:a1", "S:=", "N:3"}},
      {"2\u221a3 and \u221a(x + 1)",
       {"N:2", "W:sqrt_", "N:3_", "W:and", "W:sqrt", "S:(_", "W:x_", "S:+", "N:1", "S:)_"}},
      {"2\u03c0r", {"N:2", "W:pi_", "W:r_"}},
      {"18 \u00f7 3\u00f72", {"N:18", "S:/", "N:3", "S:/", "N:2"}},
      {"30\u00b0C, \u2220B", {"N:30", "S:\u00b0_", "W:C_", "S:,_", "W:angle", "W:B_"}},
      {"20\u2103 and 20 \u2103", {"N:20", "S:\u00b0_", "W:C_", "W:and", "N:20", "S:\u00b0", "W:C_"}},
      {"2\u00bd \u2026", {"N:2", "N:1_", "S:/_", "N:2_", "S:.", "S:._", "S:._"}},
      {"9^\u00bd", {"N:9", "S:^_", "S:(_", "N:1_", "S:/_", "N:2_", "S:)_"}},
      {"\u201cx\u201d \u2010 \uff13", {"S:\"", "W:x_", "S:\"_", "S:-", "N:3"}},
      {"x \u2260 3 \ufdd0", {"W:x", "S:\u2260", "N:3", "S:\ufffd"}},
      {"135\u00ba, x\u00ba and \u00ba 2.5 2.5\u00ba",
       {"N:135", "S:\u00b0_", "S:,_", "W:x\u00ba", "W:and", "W:\u00ba", "N:2.5", "N:2.5", "S:\u00b0_"}},
  };
  for (const auto& c : cases) EXPECT_EQ(describe(c.text), c.tokens) << c.text;
}

TEST(Tokenizer, NumberValuesAndLowerCase) {
  auto tokens = ask_tokenize("3E5 .5 -.5 +2 \u03a3 \u039f\u0394\u039f\u03a3");
  ASSERT_EQ(tokens.size(), 6u);
  EXPECT_EQ(tokens[0].lower, "3e5");
  EXPECT_EQ(tokens[0].value, 300000.0);
  EXPECT_EQ(tokens[1].value, 0.5);
  EXPECT_EQ(tokens[2].value, -0.5);
  EXPECT_EQ(tokens[3].value, 2.0);
  EXPECT_EQ(tokens[4].lower, "\u03c3");                    // a lone capital sigma
  EXPECT_EQ(tokens[5].lower, "\u03bf\u03b4\u03bf\u03c2");  // final sigma at the word's end
  EXPECT_TRUE(std::isnan(ask_tokenize("x")[0].value));
  // Texts beyond the range of a double read as infinities, never as
  // whatever the digits would wrap to; one too small for a double has no
  // value, since 0 is not the number written. Zeros are zero however many.
  tokens = ask_tokenize("1e999 -1e999 1e-999 +1e400 0.000e-999 -0.0000000000000000000000000000000000000000001e-300");
  ASSERT_EQ(tokens.size(), 6u);
  EXPECT_EQ(tokens[0].value, HUGE_VAL);
  EXPECT_EQ(tokens[1].value, -HUGE_VAL);
  EXPECT_TRUE(std::isnan(tokens[2].value));
  EXPECT_EQ(tokens[3].value, HUGE_VAL);
  EXPECT_EQ(tokens[4].value, 0.0);
  EXPECT_TRUE(std::isnan(tokens[5].value));
  // A parenthesised list keeps an "E" of an exponent in its lower text.
  EXPECT_EQ(ask_tokenize("(1E3, 2)")[0].lower, "(1E3, 2)");
}

TEST(Tokenizer, BoundsItsWork) {
  std::string long_text(2500, 'a');
  auto tokens = ask_tokenize(long_text);
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].text.size(), 2000u);

  std::string many;
  for (int i = 0; i < 500; ++i) many += "w" + std::to_string(i) + " ";
  tokens = ask_tokenize(many);
  ASSERT_EQ(tokens.size(), 400u);
  EXPECT_EQ(tokens.back().text, "w399");

  // The limit counts the characters read, not those the mapping writes.
  tokens = ask_tokenize(std::string(1999, 'a') + "\u2264zzz");
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[1].text, "<");
  EXPECT_EQ(tokens[2].text, "=");
}

// ASCII text is scanned as bytes and any other text as code points: the
// same characters must give the same tokens either way, which a character
// beyond ASCII written after them shows.
TEST(Tokenizer, AsciiTextReadsAsItDoesBesideOtherCharacters) {
  const std::string texts[] = {"Solve |2x + 3| < 7.",
                               "Find the distance between (0, 0) and (3,4).",
                               "Calculate 2 times the matrix [[1, 3], [-4, 5]].",
                               "Compute (0 + 0i)^-2 and C(10, 3).",
                               "( 1 ,2 ) (1,,2) ((1, 2)) [1, 2",
                               "1,000 3.14.15 2e5x 2e 1E-3 -.5 +2 x-3 y-intercept students' log_3 don't",
                               "A TRIANGLE With Sides 3, 4 AND 5\tcm\r\n",
                               std::string(1990, 'a') + " 12 b"};
  for (const std::string& text : texts) {
    const std::vector<Token> ascii = ask_tokenize(text);
    const std::vector<Token> decoded = ask_tokenize(text + " \u00e9");
    ASSERT_GE(decoded.size(), ascii.size()) << text;
    for (size_t i = 0; i < ascii.size(); ++i) {
      EXPECT_EQ(ascii[i].text, decoded[i].text) << text;
      EXPECT_EQ(ascii[i].lower, decoded[i].lower) << text;
      EXPECT_EQ(ascii[i].kind, decoded[i].kind) << text;
      EXPECT_EQ(ascii[i].space_before, decoded[i].space_before) << text;
      EXPECT_EQ(std::isnan(ascii[i].value) ? 0.0 : ascii[i].value,
                std::isnan(decoded[i].value) ? 0.0 : decoded[i].value)
          << text;
    }
  }
}

TEST(Tokenizer, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  EXPECT_EQ(describe("ab\xc3 \xff\xfe"
                     "2"),
            (V{"W:ab", "S:\ufffd_", "S:\ufffd", "S:\ufffd_", "N:2_"}));
}

TEST(IndexWords, NormalisesAndDropsStopWords) {
  struct Case {
    const char* text;
    V words;
  } cases[] = {
      {"What's the value?", {}},
      {"12 + (3, 4)", {}},
      {"De Moivre's theorem", {"de", "moivre", "theorem"}},
      {"value-added values-based", {"value-added", "added", "values-based", "value", "based"}},
      {"values results answers gets uses", {}},
      {"\u03a3 \u03c3 \u0394 \u0394x", {"sigma", "sigma", "delta", "\u03b4x"}},
      {"times lines sums roots root", {"times", "line", "sum", "root", "root"}},
      {"properties series ties axes vertices class radius basis its gas",
       {"property", "sery", "tie", "axe", "vertice", "class", "radius", "basis", "gas"}},
      {"y-intercept", {"y-intercept", "y", "intercept"}},
  };
  for (const auto& c : cases) EXPECT_EQ(index_words(c.text), c.words) << c.text;
}

// The tokens of the text at which `ends` holds, each as its text and its
// place: "?@5".
V ends_in(std::string_view text, bool (*ends)(std::span<const Token>, size_t)) {
  const std::vector<Token> tokens = ask_tokenize(text);
  V out;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (ends(tokens, i)) out.push_back(tokens[i].text + "@" + std::to_string(i));
  }
  return out;
}

TEST(SentenceEnds, AClauseEndsAtItsMarksAndAContextAtACommaTooButNoMarkOfANumberEndsEither) {
  struct Case {
    const char* text;
    V clause;
    V context;
  } cases[] = {
      // A "!" written close after a number is its factorial; after a word,
      // or apart from the number, it ends the sentence.
      {"Solve x^2 - 5x + 6 = 0!", {}, {}},
      {"Is 4! > 20? Yes!", {"?@5", "!@7"}, {"?@5", "!@7"}},
      {"Find 4 !", {"!@2"}, {"!@2"}},
      // The dots written after a number say its digits go on; after a word
      // they end a sentence as one dot does.
      {"Write 0.111... as a fraction.", {".@8"}, {".@8"}},
      {"Write 16.666...% as a fraction", {}, {}},
      {"Wait... x = 3", {".@1", ".@2", ".@3"}, {".@1", ".@2", ".@3"}},
      // A comma ends a context and no clause.
      {"If x = 3, find y; then stop.", {";@7", ".@10"}, {",@4", ";@7", ".@10"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ends_in(c.text, ends_clause), c.clause) << c.text;
    EXPECT_EQ(ends_in(c.text, ends_context), c.context) << c.text;
  }
}

// The ends of every token found at once, and the first end a scan finds
// from any token, are those asked of each token in turn, however the dots
// run: after a number or a word, close or apart, long or cut by a space, at
// either end of the text, the scan starting inside a run or before it.
TEST(SentenceEnds, FoundForEveryTokenAtOnceAsAskedOfEach) {
  const std::string run(120, '.');
  const std::string texts[] = {
      "Write 0.111... as a fraction.",
      "Write 16.666...% as a fraction",
      "Wait... x = 3",
      "If x = 3, find y; then stop.",
      "Is 4! > 20? Yes!",
      "what is 5" + run,
      "what is 5 " + run + " x",
      run + "5" + run,
      "solve x = 1 \u2026\u2026\u2026\u2026",
      "5.. .. ..5. .5 ..., 7 . . ; x...!",
      ".",
      "",
  };
  for (const std::string& text : texts) {
    const std::vector<Token> tokens = ask_tokenize(text);
    const TokenEnds ends(tokens);
    for (size_t i = 0; i < tokens.size(); ++i) {
      EXPECT_EQ(ends.clause(i), ends_clause(tokens, i)) << text << " @" << i;
      EXPECT_EQ(ends.context(i), ends_context(tokens, i)) << text << " @" << i;
      EXPECT_EQ(ends.number_dots(i), is_number_dots(tokens, i)) << text << " @" << i;
    }
    for (size_t from = 0; from <= tokens.size(); ++from) {
      size_t first = from;
      while (first < tokens.size() && !ends_clause(tokens, first)) ++first;
      EXPECT_EQ(next_clause_end(tokens, from), first) << text << " from " << from;
    }
  }
}

TEST(WordUtilities, SetsAndDedup) {
  WordSet set;
  EXPECT_FALSE(word_set_insert(set, "root"));
  EXPECT_TRUE(word_set_insert(set, "root"));
  word_set_extend(set, {"a", "root"});
  EXPECT_EQ(set.size(), 2u);
  V sorted = {"a", "a", "b", "c", "c"};
  dedup_strings(sorted);
  EXPECT_EQ(sorted, (V{"a", "b", "c"}));
  V unsorted = {"b", "a", "b", "b"};
  dedup_strings(unsorted);
  EXPECT_EQ(unsorted, (V{"b", "a", "b"}));
  for (std::string_view word : {"a", "the", "what's", "answer"}) EXPECT_TRUE(is_search_stop_word(word)) << word;
  for (std::string_view word : {"", "A", "The", "wha", "whatss", "zeta", "\u00e9t\u00e9", "_a", "9"})
    EXPECT_FALSE(is_search_stop_word(word)) << word;
}

}  // namespace
}  // namespace qo
