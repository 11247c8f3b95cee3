// The thing each stated value is said of; see value_things.h.
//
// A value's own phrase names its thing first: the noun after it, the
// words after its "of", those before the "of" before it. Then what stands
// after it: "across" and a thing. Then its clause, read back
// from the value past what names its quantity ("a mass of", "an emf of",
// "m ="): "with" after a thing ("a cell with an emf of 6 V"), or the verb
// and the subject before it ("a car moving at", "the satellite has"). A
// subject that is a value names that value's thing ("a block of 2 kg has a
// volume of 0.001 m^3"), as that value's phrase names it.
#include "ask/question/value_things.h"

#include <algorithm>

#include "ask/question/count_places.h"
#include "ask/question/story_phrases.h"
#include "ask/question/thing_places.h"
#include "ask/tokens/lexicon.h"
#include "ask/words/value_context.h"

namespace qo {

namespace {

// Back from the value at `begin` past what names its quantity: "a mass of"
// before "1200 kg", "an emf of" before "6 V", "m =" before "1200 kg".
size_t past_quantity_back(const StoryPhrases& p, size_t begin) {
  const QuestionTokens& q = p.question();
  if (begin >= 2 && is_one_char(q.tokens[begin - 1], '=') && q.is_word(begin - 2)) return begin - 2;
  if (begin == 0 || !q.is_of(begin - 1)) return begin;
  size_t k = begin - 1;
  while (k > 0 && p.is_role_word(k - 1)) --k;
  if (k == begin - 1) return begin;
  while (k > 0 && q.is_article(k - 1)) --k;
  return k;
}

// A preposition before a value: "at", "in", "for"; never a verb's helper,
// an article, "of" or "with".
bool preposition(const QuestionTokens& q, size_t i) {
  constexpr WordClasses kNone =
      kVerbHelpers | WordClass::Article | WordClass::OfWhat | WordClass::Together | WordClass::Particle;
  return q.written_as(i, WordClass::Function) && q.written_as(i, WordClass::Filler) && !q.written_as(i, kNone);
}

// Whether the words from `first` are led as a thing's are: at a clause's
// opening, after an article, a possessive pronoun, a count, a word that
// counts one or a quantity's "of" ("the speed of sound is"), or right after
// a value an article or a count leads ("a 1200 kg probe orbits"); never
// after another preposition ("at rest is", "in series carry").
bool led_as_thing(const StoryPhrases& p, size_t first) {
  constexpr WordClasses kLeads = WordClass::Article | WordClass::PossessivePronoun | WordClass::Count |
                                 WordClass::SingleThing | WordClass::Indefinite | WordClass::OfWhat;
  const QuestionTokens& q = p.question();
  if (q.opens_clause(first) || q.written_as(first - 1, kLeads)) return true;
  const std::span<const ValueSpan> values = p.values();
  return std::any_of(values.begin(), values.end(), [&](const ValueSpan& value) {
    return value.end == first && noun_after_value(p, value).has_value();
  });
}

// The words of a thing before `end`, where they are led as a thing's.
void add_led_thing(const StoryPhrases& p, size_t v, size_t end, ValueThingShape shape,
                   std::vector<ValueThing>& things) {
  const size_t first = thing_words_begin(p, end);
  if (first < end && led_as_thing(p, first)) things.push_back({v, first, end, shape});
}

bool verb_word(const StoryPhrases& p, size_t i) {
  return p.is_thing_verb(i) || p.question().written_as(i, kVerbHelpers);
}

void add_thing(size_t value, size_t first, size_t end, ValueThingShape shape, std::vector<ValueThing>& things) {
  if (first < end) things.push_back({value, first, end, shape});
}

// "with 1.2 V across the cell": the thing after "across" and its leads,
// past a value its article leads ("across a 5 ohm resistor"). "through"
// says where a body moves as often as what a current passes ("at 4 m/s
// through water"), and "on", "in" and "to" where a value stands.
void add_across(const StoryPhrases& p, size_t v, std::vector<ValueThing>& things) {
  constexpr WordClasses kWhere = WordClass::Function | WordClass::ChangeBy;
  const QuestionTokens& q = p.question();
  const ValueSpan& value = p.values()[v];
  if (!q.written_as(value.end, WordClass::OwnerLead) || q.written_as(value.end, kWhere)) return;
  size_t k = p.past_leads(value.end + 1);
  if (const ValueSpan* after = p.value_at(k)) k = after->end;
  if (const std::optional<ThingPhrase> phrase = p.thing_phrase(k))
    add_thing(v, phrase->first, phrase->end, ValueThingShape::Across, things);
}

// The thing of the value's clause, read back from it: "with" after a
// thing, or the verb and its subject.
void add_clause_thing(const StoryPhrases& p, size_t v, std::vector<ValueThing>& things) {
  const QuestionTokens& q = p.question();
  size_t k = past_quantity_back(p, p.values()[v].begin);
  if (k > 0 && q.written_as(k - 1, WordClass::Together)) {
    add_led_thing(p, v, k - 1, ValueThingShape::With, things);
    return;
  }
  const bool after_preposition = k > 0 && preposition(q, k - 1);
  if (after_preposition) --k;
  const size_t after_verb = k;
  while (k > 0 && verb_word(p, k - 1)) --k;
  // A value the preposition follows is said of what it is said of ("travels
  // for 3 s at 330 m/s").
  if (k == after_verb && !(after_preposition && p.ends_value(k))) return;
  if (!p.ends_value(k)) {
    add_led_thing(p, v, k, ValueThingShape::Subject, things);
    return;
  }
  // Only earlier values' things are read by now, and the value before the
  // verb or the preposition is one of them.
  const size_t count = things.size();
  for (size_t t = 0; t < count; ++t) {
    if (p.values()[things[t].value].end == k) things.push_back({v, things[t].first, things[t].end, things[t].shape});
  }
}

}  // namespace

std::optional<size_t> noun_after_value(const StoryPhrases& p, const ValueSpan& value) {
  constexpr WordClasses kLeads =
      WordClass::Article | WordClass::Count | WordClass::SingleThing | WordClass::PossessivePronoun;
  const QuestionTokens& q = p.question();
  if (value.begin == 0 || !q.is_thing_word(value.end)) return std::nullopt;
  const bool possessive = after_possessive(q, value.begin - 1) == value.begin;
  if (!possessive && !q.written_as(value.begin - 1, kLeads)) return std::nullopt;
  return value.end;
}

std::optional<size_t> of_after_value(const StoryPhrases& p, const ValueSpan& value) {
  return p.question().is_of(value.end) ? std::optional<size_t>(value.end) : std::nullopt;
}

std::optional<std::pair<size_t, size_t>> words_before_of(const StoryPhrases& p, const ValueSpan& value) {
  const QuestionTokens& q = p.question();
  if (value.begin < 2 || !q.is_of(value.begin - 1)) return std::nullopt;
  const size_t end = value.begin - 1;
  const size_t begin = thing_run_begin(q, end);
  if (begin == 0 || !q.is_article(begin - 1)) return std::nullopt;
  return std::pair(begin, end);
}

std::vector<ValueThing> read_value_things(const StoryPhrases& p) {
  std::vector<ValueThing> things;
  for (size_t v = 0; v < p.values().size(); ++v) {
    const ValueSpan& value = p.values()[v];
    if (const std::optional<size_t> noun = noun_after_value(p, value))
      add_thing(v, *noun, *noun + 1, ValueThingShape::NounAfter, things);
    if (const std::optional<size_t> of = of_after_value(p, value)) {
      if (const std::optional<ThingPhrase> phrase = p.thing_phrase(p.past_leads(*of + 1)))
        add_thing(v, phrase->first, phrase->end, ValueThingShape::OfAfter, things);
    }
    if (const auto words = words_before_of(p, value))
      add_thing(v, words->first, words->second, ValueThingShape::OfBefore, things);
    add_across(p, v, things);
    add_clause_thing(p, v, things);
  }
  return things;
}

bool value_context_writes(const QuestionTokens& question, const ValueSpan& value, std::string_view text) {
  const auto [first, last] =
      value_context_span(question.tokens, question.ends, value.begin, value.end - value.begin - 1);
  return std::any_of(question.tokens.begin() + static_cast<std::ptrdiff_t>(first),
                     question.tokens.begin() + static_cast<std::ptrdiff_t>(last),
                     [&](const Token& token) { return token.text == text; });
}

std::span<const ValueThing> things_of_value(std::span<const ValueThing> things, size_t value) {
  const auto first = std::find_if(things.begin(), things.end(), [&](const ValueThing& t) { return t.value == value; });
  const auto end = std::find_if(first, things.end(), [&](const ValueThing& t) { return t.value != value; });
  return {first, end};
}

}  // namespace qo
