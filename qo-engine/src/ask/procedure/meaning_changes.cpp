// Words that change what a question asks in a way no reading reads: the
// direction of a rounding ("round 2.71 up"), a temperature or an angle in a
// unit no capability takes ("45 degrees fahrenheit", "3 revolutions"), a
// number scaled by a word the reader did not read ("2 dozen"), answers kept to
// one sign ("the positive root only"), a value changed before the result is
// asked ("if the length is doubled"), an amount after a percentage is taken off
// or added ("after a 20% discount it costs 40"), a question that keeps to the
// real numbers asked of a capability whose results may be complex, a result
// asked in another currency or in thousands, choices that may repeat, an angle
// measured from north, a vector given by its ends, a time ago and simple
// interest. Each would otherwise be passed over and the question answered as if
// it did not say it; instead the reading is doubted, as the negation words make
// it.
#include <algorithm>
#include <array>

#include "ask/procedure/procreader.h"
#include "ask/tokens/tokens.h"
#include "ask/words/words.h"
#include "qo/base/ascii.h"
#include "qo/base/text.h"

namespace qo {

namespace {

constexpr std::array<std::string_view, 4> kRoundWords = {"round", "rounded", "rounding", "rounds"};
constexpr std::array<std::string_view, 6> kDirections = {"up", "down", "upward", "upwards", "downward", "downwards"};
// Words that say how to cut a number short whatever is asked with them.
constexpr std::array<std::string_view, 4> kCutWords = {"truncate", "truncated", "truncating", "chop"};
// Units of temperature and of angle no capability reads from words.
constexpr std::array<std::string_view, 15> kUnitsNotRead = {
    "fahrenheit", "celsius", "centigrade", "kelvin",      "gradian", "gradians", "grad",     "grads",
    "gon",        "gons",    "revolution", "revolutions", "rev",     "revs",     "arcminute"};
// Words that keep the answers to one sign ("for positive x", "the negative
// root only"), which no capability reads: each shows all its answers.
constexpr std::array<std::string_view, 5> kSignWords = {"positive", "negative", "nonnegative", "non-negative",
                                                        "nonpositive"};
constexpr std::array<std::string_view, 4> kChangedWords = {"doubled", "tripled", "halved", "quadrupled"};
constexpr std::array<std::string_view, 9> kChangeBefore = {"is",   "are",  "was", "were", "be",
                                                           "been", "gets", "get", "got"};
// A percentage taken off or added, and the words that ask for what is left.
constexpr std::array<std::string_view, 14> kPercentChanges = {
    "discount",  "discounted", "markup", "tax",       "vat", "tip",  "gratuity",
    "surcharge", "commission", "raise",  "reduction", "off", "sale", "rebate"};
constexpr std::array<std::string_view, 5> kAfterChange = {"after", "including", "includes", "plus", "with"};

bool in(std::span<const std::string_view> table, std::string_view word) {
  return std::find(table.begin(), table.end(), word) != table.end();
}

// The student words read "1.2 million" as one number; a scale word still
// standing after a number ("2 dozen", "3 millions", "1e3 thousand") is one
// they did not read.
std::optional<std::string> scale_after_number(std::span<const Token> tokens) {
  for (size_t i = 1; i < tokens.size(); ++i) {
    if (tokens[i - 1].kind == TokenKind::Number && tokens[i].kind == TokenKind::Word && is_scale_word(tokens[i].lower))
      return tokens[i].lower;
  }
  return std::nullopt;
}

// The direction of a rounding: "up" or "down" in a question that rounds.
std::optional<std::string> rounding_direction(const std::vector<std::string>& words) {
  if (std::none_of(words.begin(), words.end(), [](const std::string& w) { return in(kRoundWords, w); }))
    return std::nullopt;
  auto direction = std::find_if(words.begin(), words.end(), [](const std::string& w) { return in(kDirections, w); });
  return direction == words.end() ? std::nullopt : std::optional<std::string>(*direction);
}

// "doubled" after a form of "be" or "get": a value the question changes.
std::optional<std::string> changed_value(const std::vector<std::string>& words) {
  for (size_t i = 1; i < words.size(); ++i) {
    if (in(kChangedWords, words[i]) && in(kChangeBefore, words[i - 1])) return words[i];
  }
  return std::nullopt;
}

// "after" a discount, "including" a tax: the amount asked or stated is what
// the percentage left, which no percentage capability computes as such.
std::optional<std::string> amount_after_change(const std::vector<std::string>& words) {
  if (std::none_of(words.begin(), words.end(), [](const std::string& w) { return in(kPercentChanges, w); }))
    return std::nullopt;
  auto after = std::find_if(words.begin(), words.end(), [](const std::string& w) { return in(kAfterChange, w); });
  return after == words.end() ? std::nullopt : std::optional<std::string>(*after);
}

struct Currency {
  std::string_view sign;
  std::array<std::string_view, 2> words;
};
constexpr std::array<Currency, 6> kCurrencies = {{{"$", {"dollar", "dollars"}},
                                                  {"\u00a3", {"pound", "pounds"}},
                                                  {"\u20ac", {"euro", "euros"}},
                                                  {"\u00a5", {"yen", "yen"}},
                                                  {"", {"cent", "cents"}},
                                                  {"", {"pence", "penny"}}}};

// Whether the question writes an amount in the currency: its sign or its name
// anywhere but at `except`.
bool states_currency(std::span<const Token> tokens, const Currency& currency, size_t except) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (i == except) continue;
    if (!currency.sign.empty() && tokens[i].text == currency.sign) return true;
    if (in(currency.words, tokens[i].lower)) return true;
  }
  return false;
}

// "how much will I have in euros" of dollars, "in thousands": no capability
// converts a currency or scales its result, and the unit reader reads
// neither, so the result would be given in the stated currency, unscaled.
std::optional<std::string> result_asked_in_another_currency(std::span<const Token> tokens) {
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].lower != "in") continue;
    const std::string& word = tokens[i + 1].lower;
    if (is_scale_word(word) && word.ends_with('s')) return word;
    for (const Currency& currency : kCurrencies) {
      if (in(currency.words, word) && !states_currency(tokens, currency, i + 1)) return word;
    }
  }
  return std::nullopt;
}

// "with replacement", "repetition allowed": choices that may repeat, which
// no counting capability counts. "without replacement" is the usual count,
// and "without" is read as a negation elsewhere.
std::optional<std::string> choices_repeat(const std::vector<std::string>& words) {
  static constexpr std::array<std::string_view, 6> kRepeatWords = {"replacement", "repetition", "repetitions",
                                                                   "repeated",    "repeat",     "repeats"};
  for (size_t i = 0; i < words.size(); ++i) {
    if (!in(kRepeatWords, words[i])) continue;
    const size_t from = i >= 3 ? i - 3 : 0;
    if (std::none_of(words.begin() + static_cast<std::ptrdiff_t>(from), words.begin() + static_cast<std::ptrdiff_t>(i),
                     [](const std::string& w) { return negates_what_follows(w); }))
      return words[i];
  }
  return std::nullopt;
}

// "measured from north", "a bearing", "from the y-axis": an angle measured
// from another line than the capabilities' angles, which start at the
// positive x-axis ("clockwise" the reader reads as a negation).
std::optional<std::string> angle_from_another_reference(const std::vector<std::string>& words) {
  static constexpr std::array<std::string_view, 4> kCompass = {"north", "south", "east", "west"};
  static constexpr std::array<std::string_view, 4> kSkipped = {"the", "due", "positive", "negative"};
  static constexpr std::array<std::string_view, 2> kOtherTurns = {"bearing", "bearings"};
  for (size_t i = 0; i < words.size(); ++i) {
    if (in(kOtherTurns, words[i])) return words[i];
    if (words[i] != "from") continue;
    size_t j = i + 1;
    while (j < words.size() && in(kSkipped, words[j])) ++j;
    if (j < words.size() && in(kCompass, words[j])) return words[j];
    if (j + 1 < words.size() && words[j] == "y" && words[j + 1] == "axis") return words[j] + "-" + words[j + 1];
  }
  return std::nullopt;
}

// "the vector from (3, 4) to the origin": a vector given by its ends, whose
// components are no list the question writes.
std::optional<std::string> vector_between_points(const std::vector<std::string>& words) {
  static constexpr std::array<std::string_view, 5> kEnds = {"from", "joining", "between", "connecting", "to"};
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    if ((words[i] == "vector" || words[i] == "vectors") && in(kEnds, words[i + 1])) return words[i + 1];
  }
  return std::nullopt;
}

// "3 hours ago": a time before the start, which the growth capabilities
// read as after it; "simple interest", which no capability compounds.
std::optional<std::string> time_back_or_simple_interest(const std::vector<std::string>& words) {
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "ago" || words[i] == "earlier") return words[i];
    if (words[i] == "simple" && i + 1 < words.size() && words[i + 1] == "interest") return words[i];
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ask_meaning_change(std::span<const Token> tokens) {
  const std::vector<std::string> words = ask_question_words(tokens);
  for (const std::string& w : words) {
    if (in(kCutWords, w) || in(kUnitsNotRead, w) || in(kSignWords, w)) return w;
  }
  if (auto scale = scale_after_number(tokens)) return scale;
  if (auto direction = rounding_direction(words)) return direction;
  if (auto changed = changed_value(words)) return changed;
  if (auto currency = result_asked_in_another_currency(tokens)) return currency;
  if (auto repeat = choices_repeat(words)) return repeat;
  if (auto reference = angle_from_another_reference(words)) return reference;
  if (auto ends = vector_between_points(words)) return ends;
  if (auto other = time_back_or_simple_interest(words)) return other;
  return amount_after_change(words);
}

// "over the reals", "for real x", "real roots": not "the real part".
std::optional<std::string> ask_real_restriction(std::span<const Token> tokens) {
  static constexpr std::array<std::string_view, 5> kPartsOfANumber = {"part", "parts", "axis", "component",
                                                                      "components"};
  const std::vector<std::string> words = ask_question_words(tokens);
  for (size_t i = 0; i < words.size(); ++i) {
    const bool part = i + 1 < words.size() && in(kPartsOfANumber, words[i + 1]);
    if (words[i] == "reals" || (words[i] == "real" && !part)) return words[i];
  }
  return std::nullopt;
}

std::optional<std::string> percent_naming_result(std::span<const Token> tokens, const Procedure& procedure) {
  const std::string name = text_lower(procedure.name);
  // The name says "percent" and the word: "Percent change".
  auto named = [&](const std::string& word) {
    const std::string phrase = "percent " + word;
    for (size_t at = name.find(phrase); at != std::string::npos; at = name.find(phrase, at + 1)) {
      const size_t end = at + phrase.size();
      if ((at == 0 || !is_ascii_alnum(name[at - 1])) && (end == name.size() || !is_ascii_alnum(name[end]))) return true;
    }
    return false;
  };
  for (size_t i = 2; i < tokens.size(); ++i) {
    const bool percentage = tokens[i - 2].kind == TokenKind::Number && is_one_char(tokens[i - 1], '%');
    if (percentage && tokens[i].kind == TokenKind::Word && named(tokens[i].lower)) return tokens[i].lower;
  }
  return std::nullopt;
}

bool procedure_may_give_complex(const Procedure& procedure) {
  return std::any_of(procedure.outputs.begin(), procedure.outputs.end(), [](const OutputSpec& output) {
    return output.meaning.find("imaginary") != std::string::npos || output.meaning.find("complex") != std::string::npos;
  });
}

}  // namespace qo
