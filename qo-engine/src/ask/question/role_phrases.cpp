// The value roles' phrases before a value; see role_phrases.h.
#include "ask/question/role_phrases.h"

#include <algorithm>

#include "ask/tokens/lexicon.h"

namespace qo {

namespace {

// The phrases read on from a value's nearest word: a body of a few words
// and what a verb acting on it is said of ("raise the temperature of 2 kg
// of water 10 K") need no more.
constexpr size_t kNamingPhrases = 4;

bool links_name(const QuestionTokens& q, size_t i) {
  const Token& t = q.tokens[i];
  if (t.kind == TokenKind::Symbol) return is_one_char(t, '=') || is_one_char(t, ':');
  return q.is_article(i) || q.written_as(i, WordClass::LetterLink | WordClass::NounLink | WordClass::ChangeLink);
}

}  // namespace

RolePhrasesBefore role_phrases_before(const StoryPhrases& phrases, size_t nearest) {
  const QuestionTokens& q = phrases.question();
  RolePhrasesBefore before;
  size_t end = nearest + 1;
  while (before.naming.size() < kNamingPhrases) {
    const size_t begin = phrases.role_phrase_begin(end);
    before.naming.push_back(q.words_of(begin, end));
    const std::optional<RoleJoin> join = phrases.role_phrase_joined(begin);
    if (!join) break;
    end = join->begin;
    if (join->qualifies) continue;
    before.acting = q.words_of(phrases.role_phrase_begin(end), end);
    break;
  }
  return before;
}

std::optional<size_t> naming_begin(const QuestionTokens& q, const RolePhrasesBefore& phrases) {
  if (phrases.naming.empty() || phrases.naming.back().empty()) return std::nullopt;
  const std::span<const std::string> outermost = phrases.naming.back();
  size_t begin = q.token_of_word(static_cast<size_t>(outermost.data() - q.words.data()));
  while (begin > 0 && q.is_article(begin - 1)) --begin;
  return begin;
}

const std::string* last_word_before_directions(std::span<const std::string> phrase) {
  auto last = phrase.rbegin();
  while (last != phrase.rend() && lexicon_classes(*last).has(WordClass::RoundingDirection)) ++last;
  return last != phrase.rend() ? &*last : nullptr;
}

bool only_name_links(const QuestionTokens& q, size_t begin, size_t end) {
  for (size_t i = begin; i < end; ++i) {
    if (!links_name(q, i)) return false;
  }
  return true;
}

}  // namespace qo
