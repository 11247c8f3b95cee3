// The phrase each word to read belongs to; see word_owners.h.
#include "ask/question/word_owners.h"

#include "ask/question/verb_phrases.h"
#include "ask/question/words_to_read.h"

namespace qo {

namespace {

constexpr uint16_t token_of(size_t i) { return static_cast<uint16_t>(i); }

bool in_clause(std::pair<size_t, size_t> clause, size_t i) { return clause.first <= i && i < clause.second; }

// Per token, the verb a verb phrase reads the particle there with; none for
// another token.
std::vector<uint16_t> verbs_of_particles(const StoryPhrases& phrases) {
  std::vector<uint16_t> verbs(phrases.question().tokens.size(), WordOwner::kNoToken);
  for (const VerbPhrase& phrase : phrases.verb_phrases()) verbs[phrase.particle] = token_of(phrase.verb);
  return verbs;
}

WordOwner particle_owner(const StoryPhrases& phrases, std::span<const uint16_t> verbs, size_t i,
                         std::pair<size_t, size_t> asked_clause) {
  const QuestionTokens& q = phrases.question();
  const bool directs = q.written_as(i, kDirectionClasses);
  if (!directs && phrases.particle_opens_phrase(i)) return {PhraseKind::Thing};
  if (verbs[i] != WordOwner::kNoToken) return {PhraseKind::Verb, verbs[i], token_of(i)};
  if (is_particle_after_verb(q, i)) return {PhraseKind::Verb, token_of(i - 1), token_of(i)};
  if (phrases.particle_opens_phrase(i)) return {PhraseKind::Place};
  if (in_clause(asked_clause, i)) return {PhraseKind::Asked};
  return {PhraseKind::None};
}

WordOwner owner_at(const StoryPhrases& phrases, std::span<const uint16_t> verbs, size_t i,
                   std::pair<size_t, size_t> asked_clause) {
  const QuestionTokens& q = phrases.question();
  if (q.written_as(i, WordClass::Particle)) return particle_owner(phrases, verbs, i, asked_clause);
  if (q.written_as(i, WordClass::Determiner)) return {PhraseKind::Thing};
  if (q.written_as(i, WordClass::PerUnit)) return {in_clause(asked_clause, i) ? PhraseKind::Asked : PhraseKind::Value};
  if (phrases.is_thing_modifier(i) && q.is_noun_word(i + 1)) return {PhraseKind::Thing};
  const uint16_t particle = is_particle_after_verb(q, i + 1) ? token_of(i + 1) : WordOwner::kNoToken;
  return {PhraseKind::Verb, token_of(i), particle};
}

}  // namespace

// Most questions hold no word to read, and keep no place of one.
WordOwners::WordOwners(const StoryPhrases& phrases, std::span<const size_t> words,
                       std::pair<size_t, size_t> asked_clause) {
  if (words.empty()) return;
  at_.assign(phrases.question().tokens.size(), -1);
  const std::vector<uint16_t> verbs = verbs_of_particles(phrases);
  owners_.reserve(words.size());
  for (size_t i : words) {
    at_[i] = static_cast<int16_t>(owners_.size());
    owners_.push_back(owner_at(phrases, verbs, i, asked_clause));
  }
}

bool WordOwners::all_owned_by(size_t first, size_t end, PhraseKinds kinds) const {
  for (size_t i = first; i < end && i < at_.size(); ++i) {
    const WordOwner* owner = of(i);
    if (owner != nullptr && !kinds.has(owner->kind)) return false;
  }
  return true;
}

void WordOwners::mark(ReadMarks& marks, ReadRule rule, size_t token, bool doubted) const {
  const auto mark_at = [&](size_t i) { doubted ? marks.doubt(rule, i, i + 1) : marks.add(rule, i, i + 1); };
  const WordOwner* owner = of(token);
  if (owner == nullptr || owner->kind != PhraseKind::Verb) return mark_at(token);
  if (owner->verb != WordOwner::kNoToken) mark_at(owner->verb);
  if (owner->particle != WordOwner::kNoToken) mark_at(owner->particle);
}

}  // namespace qo
