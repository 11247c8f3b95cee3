// The phrases the relation route reads around the values; see
// story_phrases.h. The runs of a thing's words are read once, token by
// token, so that a rule asking where a thing's words end from any of them
// reads no token again; what a verb's word is where a phrase reaches it is
// read of its own place, whichever word the phrase starts from, and only
// of the few words a rule reaches: most words of a question are no verb's,
// and most verbs no phrase reaches. Each is kept once read: a verb's role
// reads the role of the word before it, so a run of verbs would otherwise
// be read again from its start at every word of it.
#include "ask/question/story_phrases.h"

#include <algorithm>

#include "ask/tokens/lexicon.h"
#include "qo/pack/units.h"

namespace qo {

namespace {

// A verb's form in "-ing", the last part of a dashed word ("slow-moving").
bool in_ing(const QuestionTokens& q, size_t i) {
  const std::span<const WordPart> parts = q.parts(i);
  return !parts.empty() && parts.back().written.ends_with("ing");
}

bool is_capitalised(const Token& t) { return !t.text.empty() && t.text.front() >= 'A' && t.text.front() <= 'Z'; }

// A thing's word that is a preposition, which no verb follows as its
// subject: "without heat loss", "across", "over".
constexpr WordClasses kPrepositions = WordClass::Filler | WordClass::Bound | WordClass::Negation;

}  // namespace

StoryPhrases::StoryPhrases(const QuestionTokens& question, std::vector<ValueSpan> values)
    : question_(question),
      values_(std::move(values)),
      in_value_(question.tokens.size(), false),
      value_at_(question.tokens.size(), -1),
      thing_end_(question.tokens.size() + 1, static_cast<uint32_t>(question.tokens.size())),
      named_begin_(question.tokens.size() + 1, 0),
      roles_(question.tokens.size(), VerbRole::Unread),
      phrase_ends_(question.tokens.size(), 0) {
  for (size_t v = values_.size(); v-- > 0;) {
    const ValueSpan& value = values_[v];
    std::fill(in_value_.begin() + static_cast<std::ptrdiff_t>(value.begin),
              in_value_.begin() + static_cast<std::ptrdiff_t>(std::min(value.end, in_value_.size())), true);
    if (value.begin < value_at_.size()) value_at_[value.begin] = static_cast<int16_t>(v);
  }
  for (size_t i = question.tokens.size(); i-- > 0;)
    thing_end_[i] = question.is_thing_word(i) ? thing_end_[i + 1] : static_cast<uint32_t>(i);
  for (size_t i = 1; i <= question.tokens.size(); ++i) {
    const bool named = (question.is_thing_word(i - 1) || question.is_article(i - 1)) && !in_value_[i - 1];
    named_begin_[i] = named ? named_begin_[i - 1] : static_cast<uint32_t>(i);
  }
}

// A noun after the word at `i`: a thing's word of no verb's class, right
// after it or after the value right after it ("a warm 2 kg stone").
bool StoryPhrases::noun_follows(size_t i) const {
  size_t k = i + 1;
  if (const ValueSpan* value = value_at(k)) k = value->end;
  return question_.is_thing_word(k) && !is_verb_word(k);
}

// Whether a verb follows the word at `i` in its clause, right after a
// thing's word or a value: "is" of "Cool water of 2 kg is heated", "fills"
// of "Warm oil fills a tank"; never "boils" of "until it boils".
bool StoryPhrases::verb_later_in_clause(size_t i) const {
  for (size_t k = i + 1; k < question_.tokens.size() && !question_.ends.clause(k); ++k) {
    if (!question_.is_thing_word(k - 1) && !ends_value(k)) continue;
    if (is_verb_word(k) || question_.written_as(k, kVerbHelpers)) return true;
  }
  return false;
}

StoryPhrases::VerbRole StoryPhrases::role_of(size_t i) const {
  if (roles_[i] == VerbRole::Unread) roles_[i] = read_role(i);
  return roles_[i];
}

// Of a thing's word of a verb's class.
StoryPhrases::VerbRole StoryPhrases::read_role(size_t i) const {
  const bool noun = noun_follows(i);
  constexpr WordClasses kLeads =
      WordClass::Article | WordClass::Count | WordClass::SingleThing | WordClass::PossessivePronoun;
  if (i > 0 && (question_.written_as(i - 1, kLeads) || question_.is_of(i - 1) || ends_value(i)))
    return noun ? VerbRole::Modifier : VerbRole::None;
  if (question_.opens_clause(i)) return noun && verb_later_in_clause(i) ? VerbRole::Modifier : VerbRole::Verb;
  // After a noun ("oil heats"); after a verb or a preposition, it modifies
  // the noun after it ("Warm heated water of 2 kg", "without heat loss").
  const bool after_noun =
      question_.is_thing_word(i - 1) && !question_.written_as(i - 1, kPrepositions) && !is_thing_verb(i - 1);
  if (after_noun) return noun && in_ing(question_, i) ? VerbRole::Modifier : VerbRole::Verb;
  return noun ? VerbRole::Modifier : VerbRole::Verb;
}

const std::vector<VerbPhrase>& StoryPhrases::verb_phrases() const {
  if (!verb_phrases_) verb_phrases_ = read_verb_phrases(question_, values_);
  return *verb_phrases_;
}

const ThingWords& StoryPhrases::thing_words() const {
  if (!thing_words_) thing_words_.emplace(question_);
  return *thing_words_;
}

const std::vector<ValueThing>& StoryPhrases::value_things() const {
  if (!value_things_) value_things_ = read_value_things(*this);
  return *value_things_;
}

size_t StoryPhrases::phrase_end(size_t from) const {
  if (phrase_ends_[from] == 0) phrase_ends_[from] = static_cast<uint32_t>(read_phrase_end(from));
  return phrase_ends_[from];
}

size_t StoryPhrases::read_phrase_end(size_t from) const {
  size_t k = from + 1;
  while (k < thing_end_[from] && !is_thing_verb(k)) ++k;
  return k;
}

std::optional<ThingPhrase> StoryPhrases::thing_phrase(size_t first) const {
  if (!question_.is_thing_word(first) || is_thing_verb(first)) return std::nullopt;
  const size_t end = phrase_end(first);
  if (names_a_while(end - 1)) return std::nullopt;
  return ThingPhrase{first, end};
}

size_t StoryPhrases::thing_head(const ThingPhrase& phrase) const {
  size_t end = phrase.end;
  // "a skidding 1000 kg car": the value the article's phrase holds before
  // its noun.
  const ValueSpan* value = value_at(end);
  if (end == phrase.first + 1 && value != nullptr && question_.is_thing_word(value->end) && !is_thing_verb(value->end))
    end = phrase_end(value->end);
  return end - 1;
}

size_t StoryPhrases::past_leads(size_t begin) const {
  constexpr WordClasses kLeads =
      WordClass::Article | WordClass::SingleThing | WordClass::Indefinite | WordClass::OtherThing;
  size_t k = begin;
  while (question_.written_as(k, kLeads) ||
         (k > begin && question_.is_of(k) && question_.written_as(k - 1, WordClass::SingleThing)))
    ++k;
  return k;
}

// A unit with no number before it is a noun like any other ("the bar", "a
// pound"), but a unit of time, which says for how long ("takes a minute").
bool StoryPhrases::names_a_while(size_t i) const {
  if (!question_.token_words[i].unit) return false;
  std::optional<UnitValue> unit = unit_name_lookup(question_.tokens[i].lower);
  if (!unit) {
    const std::expected<UnitValue, std::string> symbol = parse_quantity(question_.tokens[i].text);
    if (symbol) unit = *symbol;
  }
  return unit && unit->dim == base_dimension(kTimeDim);
}

bool StoryPhrases::leads_other(size_t begin, size_t end) const {
  for (size_t k = begin; k < end; ++k) {
    if (question_.written_as(k, WordClass::OtherThing)) return true;
  }
  return false;
}

bool StoryPhrases::opens_thing_or_value(size_t begin) const {
  size_t k = past_leads(begin);
  if (question_.written_as(k, WordClass::PossessivePronoun)) k = past_leads(k + 1);
  return value_at(k) != nullptr || thing_phrase(k).has_value();
}

bool StoryPhrases::particle_opens_phrase(size_t i) const {
  constexpr WordClasses kInsidePhrase = WordClass::Article | WordClass::PossessivePronoun | WordClass::Determiner |
                                        WordClass::Count | WordClass::Function;
  if (i == 0 || question_.written_as(i - 1, kInsidePhrase)) return false;
  constexpr WordClasses kLeads =
      WordClass::Article | WordClass::PossessivePronoun | WordClass::Determiner | WordClass::Indefinite;
  if (question_.written_as(i + 1, kLeads) || value_at(i + 1) != nullptr) return opens_thing_or_value(i + 1);
  // A noun with no lead is a name ("on Mars"), or what a verb acts on
  // ("lands on ice"); after any other word it may be the word's own.
  if (ends_value(i) || !thing_phrase(i + 1)) return false;
  return is_capitalised(question_.tokens[i + 1]) || question_.token_words[i - 1].classes.has(kVerbClasses);
}

std::vector<size_t> StoryPhrases::unwritten_story_words(const WordSet& written) const {
  std::vector<size_t> words;
  for (size_t i = 0; i < question_.tokens.size(); ++i) {
    const TokenWord& word = question_.token_words[i];
    if (question_.is_thing_word(i) && word.dashed_begin == word.dashed_end && !written.contains(word.normal))
      words.push_back(i);
  }
  return words;
}

bool StoryPhrases::is_role_word(size_t i) const {
  return question_.is_word(i) && !in_value(i) && !question_.written_as(i, WordClass::Function);
}

size_t StoryPhrases::role_phrase_begin(size_t end) const {
  while (end > 0 && is_role_word(end - 1)) --end;
  return end;
}

std::optional<size_t> StoryPhrases::of_before(size_t end) const {
  if (end >= named_begin_.size()) return std::nullopt;
  const size_t k = named_begin_[end];
  if (k == 0 || !question_.is_of(k - 1)) return std::nullopt;
  return k - 1;
}

bool StoryPhrases::names_one_of(const ThingPhrase& phrase, const WordSet& words) const {
  for (size_t k = phrase.first; k < phrase.end; ++k) {
    if (words.contains(question_.token_words[k].normal)) return true;
  }
  return false;
}

size_t StoryPhrases::role_phrase_end(size_t begin) const {
  while (is_role_word(begin)) ++begin;
  return begin;
}

std::optional<RoleJoin> StoryPhrases::role_phrase_joined(size_t begin) const {
  const auto joins = [&](size_t i) { return in_value(i) || question_.is_article(i) || question_.opens_qualifier(i); };
  size_t joined = begin;
  while (joined > 0 && joins(joined - 1)) --joined;
  if (joined == begin || joined == 0 || !is_role_word(joined - 1)) return std::nullopt;
  size_t first = joined;
  while (first < begin && question_.is_article(first)) ++first;
  return RoleJoin{joined, first < begin && question_.opens_qualifier(first)};
}

}  // namespace qo
