// The question's words as a rule compares them; see word_forms.h.
#include "ask/question/word_forms.h"

#include <algorithm>
#include <cstdint>

#include "ask/tokens/lexicon.h"

namespace qo {

namespace {

// The first two bytes of a word, or its one.
uint16_t opening(std::string_view word) {
  if (word.empty()) return 0;
  return static_cast<uint16_t>(static_cast<unsigned char>(word[0]) << 8 |
                               (word.size() > 1 ? static_cast<unsigned char>(word[1]) : 0));
}

std::vector<uint16_t> sorted_openings(std::span<const std::string_view> words) {
  std::vector<uint16_t> openings;
  openings.reserve(words.size());
  for (std::string_view word : words) openings.push_back(opening(word));
  std::sort(openings.begin(), openings.end());
  return openings;
}

// What may stand between a noun and the verb it is the subject or the
// object of, but an article and a possessive.
constexpr WordClasses kBetweenNounAndVerb =
    WordClass::PossessivePronoun | WordClass::Auxiliary | WordClass::ChangeLink | WordClass::Modal;

bool is_negating_prefix(std::string_view text) { return word_has_class(text, WordClass::NegatingPrefix); }

}  // namespace

// Every form of a word opens as the word or its normal form does
// (WordForms), and a normal form opens as its word does but for a letter
// outside ASCII, which it may name ("σ" is "sigma"). A word that opens as
// no word compared then has none of them among its forms, which are not
// made.
ComparedWords::ComparedWords(const QuestionTokens& question, std::span<const std::string_view> compared)
    : question_(question), words_(question.words_without_possessives()) {
  if (compared.empty()) return;
  const std::vector<uint16_t> openings = sorted_openings(compared);
  const auto is_compared = [&](std::string_view text) {
    return std::binary_search(openings.begin(), openings.end(), opening(text));
  };
  forms_.resize(words_.size());
  for (size_t k = 0; k < words_.size(); ++k) {
    const std::string_view word = words_[k];
    const bool ascii = word.empty() || static_cast<unsigned char>(word.front()) < 0x80;
    if (ascii && !is_compared(word)) continue;
    std::string normal = ask_normalize_word(word);
    if (!is_compared(word) && !is_compared(normal)) continue;
    forms_[k] = ask_word_forms(word, std::move(normal));
    if (!forms_[k].word.empty()) formed_.push_back(k);
  }
}

bool ComparedWords::has_form(size_t k, std::string_view form) const {
  if (k >= forms_.size() || forms_[k].word.empty()) return false;
  const WordForms& forms = forms_[k];
  const uint16_t opens = opening(form);
  return (opens == opening(forms.word) || opens == opening(forms.normal)) && ask_is_word_form(forms, form);
}

std::vector<size_t> ComparedWords::starts_of(std::span<const std::string> phrase) const {
  std::vector<size_t> starts;
  const size_t n = phrase.size();
  for (size_t s = 0; s + n <= words_.size(); ++s) {
    if (std::equal(phrase.begin(), phrase.end(), words_.begin() + static_cast<std::ptrdiff_t>(s))) starts.push_back(s);
  }
  return starts;
}

// A possessive is a word whose "s" `words_` has taken off.
bool ComparedWords::stands_between(size_t k) const {
  return question_.word_is_article(k) || question_.word_written_as(k, kBetweenNounAndVerb) ||
         words_[k].size() < question_.words[k].size();
}

std::optional<size_t> ComparedWords::noun_next_to(size_t verb, std::string_view noun) const {
  for (size_t k = verb + 1; k < words_.size(); ++k) {
    if (has_form(k, noun)) return k;
    if (!stands_between(k)) break;
  }
  for (size_t k = verb; k-- > 0;) {
    if (has_form(k, noun)) return k;
    if (!stands_between(k)) break;
  }
  return std::nullopt;
}

// A word of one token with the prefix ("unsteady", "nonuniform"), or the
// prefix and the adjective as two words of one token, split at its dash
// ("non-ohmic").
std::optional<size_t> ComparedWords::negated(std::string_view adjective) const {
  size_t token = 0;
  for (size_t k = 0; k < words_.size(); ++k) {
    while (question_.words_from[token + 1] <= k) ++token;
    const std::string_view word = words_[k];
    if (word.size() > adjective.size() && word.ends_with(adjective) &&
        is_negating_prefix(word.substr(0, word.size() - adjective.size())))
      return token;
    if (k + 1 < question_.words_from[token + 1] && words_[k + 1] == adjective &&
        question_.word_written_as(k, WordClass::NegatingPrefix))
      return token;
  }
  return std::nullopt;
}

}  // namespace qo
