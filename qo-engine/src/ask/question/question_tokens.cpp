// The question's tokens read once; see question_tokens.h. Each word is
// looked up in the lexicon whole and, where it has dashes, part by part,
// and the question's words are the parts so read: a word is split and its
// apostrophes removed once, whichever reader asks.
#include "ask/question/question_tokens.h"

#include <algorithm>
#include <utility>

#include "ask/tokens/unit_tokens.h"

namespace qo {

namespace {

// The word of a word token, added to the question's words with its classes
// as written, its parts between dashes added to the question's dashed
// parts; `lower_classes` set to the classes of its lower case.
TokenWord read_word(QuestionTokens& q, const Token& t, WordClasses& lower_classes) {
  // Filled member by member: a word braced whole is zeroed byte by byte
  // first, on every word of every question.
  TokenWord word;
  static_cast<WordPart&>(word) = read_word_part(ask_remove_apostrophes(t.lower));
  // The lower case is the word as written where it has no apostrophe.
  lower_classes = word.written == t.lower ? word.own : lexicon_classes(t.lower);
  word.unit = ask_is_unit_word(t, lower_classes);
  word.dashed_begin = word.dashed_end = static_cast<uint32_t>(q.dashed_parts.size());
  // Most words have no dash: the word whole is their one word.
  if (t.lower.find('-') == std::string::npos) {
    if (t.lower.empty()) return word;
    q.words.push_back(word.written);
    q.word_classes.push_back(word.own);
    return word;
  }
  for (std::string_view part : ask_split_dashes(t.lower)) {
    WordPart read = read_word_part(ask_remove_apostrophes(part));
    if (!part.empty()) {
      q.words.push_back(read.written);
      q.word_classes.push_back(read.own);
    }
    q.dashed_parts.push_back(std::move(read));
  }
  word.dashed_end = static_cast<uint32_t>(q.dashed_parts.size());
  return word;
}

}  // namespace

QuestionTokens read_question_tokens(std::vector<Token> tokens) {
  QuestionTokens q{std::move(tokens), {}, {}, {}, {}, {}, {}, {}, {}};
  q.ends = TokenEnds(q.tokens);
  q.token_words.reserve(q.tokens.size());
  q.words.reserve(q.tokens.size());
  q.word_classes.reserve(q.tokens.size());
  q.words_from.reserve(q.tokens.size() + 1);
  q.lower_classes.resize(q.tokens.size());
  for (size_t i = 0; i < q.tokens.size(); ++i) {
    q.words_from.push_back(static_cast<uint32_t>(q.words.size()));
    const Token& t = q.tokens[i];
    if (const std::string_view sign = degree_sign_word(t); !sign.empty()) {
      q.words.emplace_back(sign);
      q.word_classes.push_back(lexicon_classes(sign));
    }
    q.token_words.push_back(t.kind == TokenKind::Word ? read_word(q, t, q.lower_classes[i]) : TokenWord{});
  }
  q.words_from.push_back(static_cast<uint32_t>(q.words.size()));
  q.units_after = UnitsAfter(q.tokens);
  return q;
}

std::span<const WordPart> QuestionTokens::parts(size_t i) const {
  const TokenWord& word = token_words[i];
  if (word.dashed_begin != word.dashed_end)
    return std::span<const WordPart>(dashed_parts).subspan(word.dashed_begin, word.dashed_end - word.dashed_begin);
  if (tokens[i].kind != TokenKind::Word) return {};
  return std::span<const WordPart>(static_cast<const WordPart*>(&word), 1);
}

std::span<const std::string> QuestionTokens::words_of(size_t begin, size_t end) const {
  return std::span<const std::string>(words).subspan(words_from[begin], words_from[end] - words_from[begin]);
}

size_t QuestionTokens::token_of_word(size_t word) const {
  const auto next = std::upper_bound(words_from.begin(), words_from.end(), word);
  return static_cast<size_t>(next - words_from.begin()) - 1;
}

std::vector<std::pair<size_t, size_t>> QuestionTokens::phrase_tokens(std::span<const std::string> phrase) const {
  std::vector<std::pair<size_t, size_t>> found;
  if (phrase.empty()) return found;
  for (size_t start = 0; start + phrase.size() <= words.size(); ++start) {
    if (!std::equal(phrase.begin(), phrase.end(), words.begin() + static_cast<std::ptrdiff_t>(start))) continue;
    found.emplace_back(token_of_word(start), token_of_word(start + phrase.size() - 1) + 1);
  }
  return found;
}

std::optional<size_t> QuestionTokens::first_written_as(WordClasses classes, size_t from) const {
  for (size_t i = from; i < tokens.size(); ++i) {
    if (written_as(i, classes)) return i;
  }
  return std::nullopt;
}

std::vector<std::string_view> QuestionTokens::words_without_possessives() const {
  std::vector<std::string_view> without(words.begin(), words.end());
  for (size_t i = 0; i < tokens.size(); ++i) {
    const size_t end = words_from[i + 1];
    if (end > words_from[i] && tokens[i].lower.ends_with("'s")) without[end - 1].remove_suffix(1);
  }
  return without;
}

std::optional<size_t> QuestionTokens::setting_aside(size_t begin, size_t end) const {
  size_t before = begin;
  while (before > 0 && word_is_article(before - 1)) --before;
  if (before > 0 && word_written_as(before - 1, WordClass::SetsAside)) return before - 1;
  size_t after = end;
  while (word_written_as(after, kLinksToSettingAside)) ++after;
  if (word_written_as(after, WordClass::SetsAside)) return after;
  return std::nullopt;
}

}  // namespace qo
