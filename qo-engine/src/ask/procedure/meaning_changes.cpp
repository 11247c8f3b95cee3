// Words that change what a question asks in a way no reading reads: the
// direction of a rounding ("round 2.71 up"), a temperature or an angle in a
// unit no capability takes ("45 degrees fahrenheit", "3 revolutions"), a
// number scaled by a word the reader did not read ("2 dozen"), answers kept to
// one sign ("the positive root only"), a value changed before the result is
// asked ("if the length is doubled"), a question that keeps to the real
// numbers asked of a capability whose results may be complex, a result asked
// in thousands and a vector given by its ends. These are the reader's own
// limits, whatever the model. What a model lacks (a currency it does not
// convert, interest it does not compound, a price before a discount) is the
// model's to say: the pack's
// "meaning_changes" table, read here by the same phrase rules for any model.
// Each wording would otherwise be passed over and the question answered as
// if it did not say it; instead the reading is doubted, as the negation words
// make it.
#include <algorithm>
#include <bitset>
#include <functional>

#include "ask/index/term_tables.h"
#include "ask/procedure/procreader.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/words/words.h"
#include "qo/base/ascii.h"
#include "qo/base/text.h"

namespace qo {

namespace {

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

// The index of the first of the question's words of a class as written,
// if any.
std::optional<size_t> first_of(const QuestionTokens& q, WordClasses c) {
  const auto at = std::find_if(q.word_classes.begin(), q.word_classes.end(), [&](WordClasses w) { return w.has(c); });
  return at == q.word_classes.end() ? std::nullopt : std::optional<size_t>(at - q.word_classes.begin());
}

// The direction of a rounding: "up" or "down" in a question that rounds.
std::optional<std::string> rounding_direction(const QuestionTokens& q) {
  if (!first_of(q, WordClass::Rounding)) return std::nullopt;
  const std::optional<size_t> direction = first_of(q, WordClass::RoundingDirection);
  return direction ? std::optional<std::string>(q.words[*direction]) : std::nullopt;
}

// "doubled" after a form of "be" or "get": a value the question changes.
std::optional<std::string> changed_value(const QuestionTokens& q) {
  for (size_t i = 1; i < q.words.size(); ++i) {
    if (q.word_classes[i].has(WordClass::ChangedValue) && q.word_classes[i - 1].has(WordClass::ChangeLink))
      return q.words[i];
  }
  return std::nullopt;
}

// "what is the profit in thousands": no capability scales its result, and
// the unit reader reads no scale, so the result would be given unscaled.
std::optional<std::string> result_asked_scaled(std::span<const Token> tokens) {
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    const std::string& word = tokens[i + 1].lower;
    if (word.ends_with('s') && word_has_class(tokens[i].lower, WordClass::AskedIn) && is_scale_word(word)) return word;
  }
  return std::nullopt;
}

// "the vector from (3, 4) to the origin": a vector given by its ends, whose
// components are no list the question writes.
std::optional<std::string> vector_between_points(const QuestionTokens& q) {
  for (size_t i = 0; i + 1 < q.words.size(); ++i) {
    if ((q.words[i] == "vector" || q.words[i] == "vectors") && q.word_classes[i + 1].has(WordClass::VectorEnd))
      return q.words[i + 1];
  }
  return std::nullopt;
}

// Whether a phrase's words stand at `at` in the question's words.
bool phrase_at(const std::vector<std::string>& phrase, const std::vector<std::string>& words, size_t at) {
  if (phrase.empty() || at + phrase.size() > words.size()) return false;
  return std::equal(phrase.begin(), phrase.end(), words.begin() + static_cast<std::ptrdiff_t>(at));
}

// Where a phrase of the term must stand for a wording found at `at`: there,
// or past the term's `after` word at `at` and the words it skips; none when
// the term wants an `after` word and `at` holds none.
std::optional<size_t> phrase_start(const MeaningChangeTerm& term, const std::vector<std::string>& words, size_t at) {
  if (term.after.empty()) return at;
  if (std::find(term.after.begin(), term.after.end(), words[at]) == term.after.end()) return std::nullopt;
  size_t start = at + 1;
  while (start < words.size() && std::find(term.skip.begin(), term.skip.end(), words[start]) != term.skip.end())
    ++start;
  return start;
}

// Whether the question writes one of the words the term wants beside its
// phrase, anywhere.
bool company_written(const MeaningChangeTerm& term, const std::vector<std::string>& words) {
  return term.with_any_of.empty() || std::any_of(words.begin(), words.end(), [&](const std::string& w) {
           return std::find(term.with_any_of.begin(), term.with_any_of.end(), w) != term.with_any_of.end();
         });
}

bool negated_before(const MeaningChangeTerm& term, const std::vector<std::string>& words, size_t at) {
  const size_t from = at >= term.negated_within ? at - term.negated_within : 0;
  return std::any_of(words.begin() + static_cast<std::ptrdiff_t>(from), words.begin() + static_cast<std::ptrdiff_t>(at),
                     [](const std::string& w) { return negates_what_follows(w); });
}

// Whether the question writes one of the term's `unless_stated` texts
// outside the words [from, to) of the wording found: as a word, or as a
// mark ("$").
bool stated_elsewhere(const MeaningChangeTerm& term, std::span<const Token> tokens,
                      const std::vector<std::string>& words, size_t from, size_t to) {
  auto listed = [&](std::string_view text) {
    return std::find(term.unless_stated.begin(), term.unless_stated.end(), text) != term.unless_stated.end();
  };
  for (size_t i = 0; i < words.size(); ++i) {
    if ((i < from || i >= to) && listed(words[i])) return true;
  }
  return std::any_of(tokens.begin(), tokens.end(),
                     [&](const Token& t) { return t.kind != TokenKind::Word && listed(t.text); });
}

// The word the first wording of the term names, scanning the question's
// words in order and the term's phrases at each.
std::optional<std::string> term_found(const MeaningChangeTerm& term, std::span<const Token> tokens,
                                      const std::vector<std::string>& words) {
  if (!company_written(term, words)) return std::nullopt;
  for (size_t at = 0; at < words.size(); ++at) {
    const std::optional<size_t> start = phrase_start(term, words, at);
    if (!start) continue;
    for (size_t p = 0; p < term.phrases.size(); ++p) {
      const std::vector<std::string>& phrase = term.phrases[p];
      if (!phrase_at(phrase, words, *start)) continue;
      if (term.negated_within > 0 && negated_before(term, words, *start)) continue;
      if (!term.unless_stated.empty() && stated_elsewhere(term, tokens, words, *start, *start + phrase.size()))
        continue;
      return term.named[p];
    }
  }
  return std::nullopt;
}

// A word that says whether a statement holds: "solve 3x + 2 < 14 is
// false" asks for where it fails, "2x - 4 = 6 is incorrect" for no root,
// and each reading would answer the statement as if it held. Before "to"
// the word says how exact a value is ("correct to 3 s.f."), as a rounding
// reads it.
bool says_truth(const QuestionTokens& q, size_t k) {
  return q.word_classes[k].has(WordClass::Truth) && (k + 1 == q.words.size() || q.words[k + 1] != "to");
}

}  // namespace

std::optional<std::string> ask_meaning_change(const QuestionTokens& q) {
  for (size_t k = 0; k < q.words.size(); ++k) {
    // A hedge takes what the question says in doubt or corrects it ("maybe",
    // "sorry, I meant"), which no reading reads.
    if (q.word_classes[k].has(WordClass::MeaningChange | WordClass::Hedge) || says_truth(q, k)) return q.words[k];
  }
  if (auto scale = scale_after_number(q.tokens)) return scale;
  if (auto direction = rounding_direction(q)) return direction;
  if (auto changed = changed_value(q)) return changed;
  if (auto scaled = result_asked_scaled(q.tokens)) return scaled;
  return vector_between_points(q);
}

std::vector<MeaningChangeFound> ask_model_meaning_changes(std::span<const MeaningChangeTerm> table,
                                                          const QuestionTokens& question) {
  std::vector<MeaningChangeFound> found;
  if (table.empty()) return found;
  const std::vector<std::string>& words = question.words;
  // A term none of whose openers the question writes is passed by their
  // hashes; one that shares a hash is read in full. A bit per hash answers
  // most openers at once, the sorted hashes the few whose bit a word shares.
  std::vector<size_t> written;
  std::bitset<512> written_bits;
  for (const std::string& w : words) {
    written.push_back(std::hash<std::string>{}(w));
    written_bits.set(written.back() % written_bits.size());
  }
  std::sort(written.begin(), written.end());
  auto opens = [&](size_t hash) {
    return written_bits.test(hash % written_bits.size()) && std::binary_search(written.begin(), written.end(), hash);
  };
  for (const MeaningChangeTerm& term : table) {
    if (std::none_of(term.opener_hashes.begin(), term.opener_hashes.end(), opens)) continue;
    if (std::optional<std::string> word = term_found(term, question.tokens, words))
      found.push_back({&term, std::move(*word)});
  }
  return found;
}

bool meaning_change_applies(const MeaningChangeTerm& term, std::string_view key) {
  return term.capabilities.empty() ||
         std::find(term.capabilities.begin(), term.capabilities.end(), key) != term.capabilities.end();
}

// "over the reals", "for real x", "real roots": not "the real part".
std::optional<std::string> ask_real_restriction(const QuestionTokens& question) {
  const std::vector<std::string>& words = question.words;
  for (size_t i = 0; i < words.size(); ++i) {
    const bool part = i + 1 < words.size() && question.word_classes[i + 1].has(WordClass::NumberPart);
    if (words[i] == "reals" || (words[i] == "real" && !part)) return words[i];
  }
  return std::nullopt;
}

std::optional<std::string> percent_naming_result(std::span<const Token> tokens, const Procedure& procedure) {
  std::string name;
  // The name says "percent" and the word: "Percent change".
  auto named = [&](const std::string& word) {
    if (name.empty()) name = text_lower(procedure.name);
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
