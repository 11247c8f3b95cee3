// The shared JSON tokenizer: what each scan reports on a fault (its kind and
// both offsets, which the two readers word and place differently), the two
// line-and-column rules, the depth bound, and a mutation run for safety.
#include "qo/base/ascii.h"
#include "qo/base/json_pull.h"

#include <gtest/gtest.h>

#include <random>

#include "qo/base/text.h"

namespace qo {
namespace {

enum class Scan { StringEach, StringWhole, Number, Literal };

// Runs one scan at offset 0 of `text`; the outcome as "ok <token> @<end>" or
// "fault <kind> at=<at> unit=<unit>".
std::string scan(Scan kind, std::string_view text) {
  JsonCursor c(text);
  std::expected<void, JsonScanError> outcome;
  std::string token;
  switch (kind) {
    case Scan::StringEach: outcome = c.string(token, JsonUtf8Check::EachCharacter); break;
    case Scan::StringWhole: outcome = c.string(token, JsonUtf8Check::WholeString); break;
    case Scan::Number: {
      auto number = c.number();
      if (number)
        token = *number;
      else
        outcome = std::unexpected(number.error());
      break;
    }
    case Scan::Literal:
      outcome = c.literal(text.substr(0, 1) == "t" ? "true" : text.substr(0, 1) == "f" ? "false" : "null");
      break;
  }
  if (outcome) return "ok " + token + " @" + std::to_string(c.offset());
  const JsonScanError& e = outcome.error();
  return "fault " + std::to_string(static_cast<int>(e.fault)) + " at=" + std::to_string(e.at) +
         " unit=" + std::to_string(e.unit);
}

constexpr int kEnd = static_cast<int>(JsonScanFault::EndOfText);
constexpr int kControl = static_cast<int>(JsonScanFault::ControlCharacter);
constexpr int kEscape = static_cast<int>(JsonScanFault::InvalidEscape);
constexpr int kTrailing = static_cast<int>(JsonScanFault::LoneTrailingSurrogate);
constexpr int kLeading = static_cast<int>(JsonScanFault::LoneLeadingSurrogate);
constexpr int kUtf8 = static_cast<int>(JsonScanFault::InvalidUtf8);
constexpr int kNoDigits = static_cast<int>(JsonScanFault::NumberWithoutDigits);
constexpr int kIncomplete = static_cast<int>(JsonScanFault::NumberIncomplete);
constexpr int kMismatch = static_cast<int>(JsonScanFault::LiteralMismatch);

std::string fault(int kind, size_t at, size_t unit) {
  return "fault " + std::to_string(kind) + " at=" + std::to_string(at) + " unit=" + std::to_string(unit);
}

TEST(JsonCursorScan, TokensAndFaultsWithTheirOffsets) {
  struct Case {
    Scan kind;
    std::string in;
    std::string out;
  } cases[] = {
      {Scan::StringEach, "\"ab\\n\\u00e9\\ud83d\\ude00\" x", "ok ab\n\u00e9\U0001F600 @24"},
      {Scan::StringWhole, "\"\\\"\\\\\\/\\b\\f\\r\\t\"", "ok \"\\/\b\f\r\t @16"},
      {Scan::StringEach, "\"abc", fault(kEnd, 4, 4)},
      {Scan::StringEach, "\"a\\", fault(kEnd, 3, 3)},
      {Scan::StringEach, "\"\\u12", fault(kEnd, 5, 5)},
      {Scan::StringEach, "\"a\tb\"", fault(kControl, 2, 2)},
      {Scan::StringEach, "\"\\x\"", fault(kEscape, 2, 2)},
      {Scan::StringEach, "\"\\u12g4\"", fault(kEscape, 5, 5)},
      // Surrogate faults: the scan stops after the hex digits it read, the
      // faulty unit starts at the first escape's digits.
      {Scan::StringEach, "\"\\udc00\"", fault(kTrailing, 7, 3)},
      {Scan::StringEach, "\"\\ud800\"", fault(kLeading, 7, 3)},
      {Scan::StringEach, "\"\\ud800\\u0041\"", fault(kLeading, 13, 3)},
      {Scan::StringEach, "\"\\ud800\\u00", fault(kEnd, 11, 11)},
      // UTF-8 checked per character stops at the character, checked whole
      // at the opening quote, and only once the string has closed.
      {Scan::StringEach, "\"ab\xff\"", fault(kUtf8, 3, 3)},
      {Scan::StringEach, "\"a\xe2\x82\"", fault(kUtf8, 2, 2)},
      {Scan::StringWhole, "\"ab\xff\"", fault(kUtf8, 0, 0)},
      {Scan::StringWhole, "\"\xff\\q\"", fault(kEscape, 3, 3)},
      {Scan::StringWhole, "\"\xff", fault(kEnd, 2, 2)},
      {Scan::StringWhole, "\"\xc3\xa9\"", "ok \u00e9 @4"},
      {Scan::Number, "-0.50e+3,", "ok -0.50e+3 @8"},
      {Scan::Number, "012", "ok 0 @1"},
      {Scan::Number, "-", fault(kNoDigits, 1, 0)},
      {Scan::Number, "-x", fault(kNoDigits, 1, 0)},
      {Scan::Number, "1.", fault(kIncomplete, 2, 0)},
      {Scan::Number, "1.e3", fault(kIncomplete, 2, 0)},
      {Scan::Number, "1e", fault(kIncomplete, 2, 0)},
      {Scan::Number, "1e+x", fault(kIncomplete, 3, 0)},
      {Scan::Literal, "true]", "ok  @4"},
      {Scan::Literal, "nul", fault(kEnd, 3, 0)},
      {Scan::Literal, "fals!", fault(kMismatch, 4, 0)},
  };
  for (const auto& c : cases) EXPECT_EQ(scan(c.kind, c.in), c.out) << c.in;
}

TEST(JsonCursorPosition, BothRulesOfLineAndColumn) {
  struct Case {
    std::string text;
    size_t offset;
    JsonPosition through;
    JsonPosition at;
  } cases[] = {
      {"", 0, {1, 0}, {1, 1}},       {"abc", 0, {1, 1}, {1, 1}},  {"abc", 2, {1, 3}, {1, 3}},
      {"abc", 3, {1, 3}, {1, 3}},     // the end is the last byte
      {"ab\ncd", 2, {2, 0}, {1, 3}},  // a newline itself
      {"ab\ncd", 4, {2, 2}, {2, 2}}, {"ab\n", 3, {2, 0}, {1, 3}}, {"ab\n", 99, {2, 0}, {1, 3}},
  };
  for (const auto& c : cases) {
    JsonPosition through = json_position_through(c.text, c.offset);
    JsonPosition at = json_position_at(c.text, c.offset);
    EXPECT_EQ(through.line, c.through.line) << c.text << " @" << c.offset;
    EXPECT_EQ(through.column, c.through.column) << c.text << " @" << c.offset;
    EXPECT_EQ(at.line, c.at.line) << c.text << " @" << c.offset;
    EXPECT_EQ(at.column, c.at.column) << c.text << " @" << c.offset;
  }
}

TEST(JsonCursor, PeekSkipsWhiteSpaceAndDepthIsBounded) {
  JsonCursor c(" \t\r\n x", 2);
  EXPECT_EQ(c.peek(), 'x');
  EXPECT_EQ(c.offset(), 5u);
  c.advance();
  EXPECT_EQ(c.peek(), '\0');
  EXPECT_TRUE(c.at_end());

  EXPECT_TRUE(c.enter());
  EXPECT_TRUE(c.enter());
  EXPECT_FALSE(c.enter());
  EXPECT_EQ(c.depth(), 2u);  // a refused level is not counted
  c.leave();
  EXPECT_TRUE(c.enter());
}

// Mutated tokens: every scan ends inside the text, a fault's unit never
// follows its stopping point, and a string that scans is valid UTF-8.
TEST(JsonCursorFuzz, MutatedTokensStayInsideTheText) {
  const std::string seeds[] = {
      "\"a\\u00e9\\ud83d\\ude00\\n\xc3\xa9\"", "-12.5e+07", "true", "false", "null", "\"\\ud800\\udc00\""};
  const char alphabet[] = "\"\\u0123456789abcdefDd.eE+-\x80\xff\xc3\xed\xa0\x01 ";
  std::mt19937 rng(2024);
  for (int round = 0; round < 20000; ++round) {
    std::string text = seeds[static_cast<size_t>(round) % std::size(seeds)];
    int edits = 1 + static_cast<int>(rng() % 3);
    for (int e = 0; e < edits && !text.empty(); ++e) {
      size_t at = rng() % text.size();
      char ch = alphabet[rng() % (sizeof alphabet - 1)];
      switch (rng() % 4) {
        case 0: text[at] = ch; break;
        case 1: text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), ch); break;
        case 2: text.erase(at, 1); break;
        default: text.resize(at);
      }
    }
    if (text.empty()) continue;
    for (JsonUtf8Check check : {JsonUtf8Check::EachCharacter, JsonUtf8Check::WholeString}) {
      JsonCursor c(text);
      std::string out;
      if (text[0] == '"') {
        auto scanned = c.string(out, check);
        if (scanned) {
          EXPECT_LE(c.offset(), text.size()) << text;
          EXPECT_TRUE(utf8_valid(out)) << text;
        } else {
          EXPECT_LE(scanned.error().at, text.size()) << text;
          EXPECT_LE(scanned.error().unit, scanned.error().at) << text;
        }
      }
    }
    JsonCursor c(text);
    if (text[0] == '-' || is_ascii_digit(text[0])) {
      auto number = c.number();
      if (number)
        EXPECT_EQ(number->size(), c.offset()) << text;
      else
        EXPECT_LE(number.error().at, text.size()) << text;
    }
  }
}

}  // namespace
}  // namespace qo
