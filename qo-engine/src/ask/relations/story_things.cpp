// The things a question's story names. A relation reads the quantities of a
// body, and the question says which body by the noun beside a value or the
// noun its sentence opens with. Three rules read them: a word no table holds
// is known where the story names a thing by it ("a 3 kg rock"); a default
// that is for one body ("liquid water") is taken only where every thing the
// story names is that body; and a story of two things ("a cart carries a 3
// kg load") leaves a relation, which reads one body's quantities, not
// knowing whose value is whose. So every thing counts, not only those named
// beside a value: what a verb acts on ("makes a cart move"), what a quantity
// is of ("the kinetic energy of the cart") and a noun joined to a thing
// ("water and oil", "water with salt", "water, then oil"). A noun that names
// a quantity ("the temperature of 2 kg of water", "the mass of the oil")
// names no thing: the thing is what it is of. The story's subject ("Tom
// invests") is whom the story is about, no body of it.
#include <algorithm>

#include "ask/question/thing_places.h"
#include "ask/question/value_things.h"
#include "ask/question/token_marks.h"
#include "ask/question/verb_phrases.h"
#include "ask/relations/story_things.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/words/words.h"
#include "ask/relations/relation_reader.h"
#include "ask/relations/story_rules.h"
#include "ask/relations/possessive_things.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// A thing's words and the phrases around the values are the document's
// (StoryPhrases): every boundary of a thing's phrase is read there.
struct Story {
  const StoryPhrases& phrases;
  const QuestionTokens& q;
  const WordSet& quantities;
  const WordSet& owners;
  std::span<const size_t> subjects;
};

bool is_subject(const Story& s, size_t i) {
  return std::find(s.subjects.begin(), s.subjects.end(), i) != s.subjects.end();
}

bool is_quantity_word(const Story& s, std::string_view word) { return s.quantities.contains(ask_normalize_word(word)); }

bool names_quantity(const Story& s, size_t noun) { return is_quantity_word(s, s.phrases.thing_words().at(noun)); }

// Whether one of the words of the tokens [begin, end) names a quantity.
bool names_quantity_among(const Story& s, size_t begin, size_t end) {
  const std::span<const std::string_view> words = s.phrases.thing_words().of(begin, end);
  return std::any_of(words.begin(), words.end(), [&](std::string_view word) { return is_quantity_word(s, word); });
}

StoryThing thing_at(const Story& s, size_t begin, size_t end, size_t noun, bool known) {
  const std::span<const std::string_view> words = s.phrases.thing_words().of(begin, end);
  return StoryThing{begin, noun, {words.begin(), words.end()}, known};
}

// The thing whose words are the tokens [begin, end), its noun the last; none
// where there are none or one of them names a quantity: "42000 J of heat
// warms 2 kg" names heat, and no thing "heat warms".
std::optional<StoryThing> thing_of_words(const Story& s, size_t begin, size_t end, bool known) {
  if (begin >= end || names_quantity_among(s, begin, end)) return std::nullopt;
  return thing_at(s, begin, end, end - 1, known);
}

// The words of a thing's phrase from `begin`, past what leads them (an
// article, a word that counts one, "of one of"), up to the first that may
// be no thing's; none where there are none.
std::optional<ThingPhrase> thing_words_from(const Story& s, size_t begin) {
  return s.phrases.thing_phrase(s.phrases.past_leads(begin));
}

// The thing of the phrase the words from `begin` lead, with its leads.
std::optional<StoryThing> led_thing(const Story& s, size_t begin, const ThingPhrase& phrase, bool known) {
  std::optional<StoryThing> thing = thing_of_words(s, phrase.first, phrase.end, known);
  if (!thing) return thing;
  thing->leads = phrase.first - begin;
  thing->other = s.phrases.leads_other(begin, phrase.first);
  return thing;
}

// "a 3 kg rock", "two 70 kg astronauts", "each 2 kg cart": the noun right
// after a value an article or a count leads, with the words after it that
// may still be the thing's ("a 2 kg water bottle").
std::optional<StoryThing> thing_after(const Story& s, const ValueSpan& value) {
  const std::optional<size_t> noun = noun_after_value(s.phrases, value);
  if (!noun) return std::nullopt;
  std::optional<StoryThing> thing = thing_of_words(s, *noun, *noun + 1, true);
  if (!thing) return thing;
  const std::span<const std::string_view> after = s.phrases.thing_words().of(*noun + 1, noun_run_end(s.q, *noun + 1));
  thing->after.assign(after.begin(), after.end());
  return thing;
}

// A word of no value of its own that is no article, after "of": "2 kg of
// it", "of this" refer to a thing.
bool refers(const Story& s, size_t i) { return s.q.written_as(i, WordClass::Function) && !s.q.is_article(i); }

// "2 kg of salt water": the words after "of" and its article, the last of
// them the noun; "2 kg of it": the thing the pronoun refers to.
std::optional<StoryThing> thing_of(const Story& s, const ValueSpan& value) {
  const std::optional<size_t> of = of_after_value(s.phrases, value);
  if (!of) return std::nullopt;
  const size_t after = *of + 1;
  if (refers(s, after)) {
    StoryThing thing = thing_at(s, after, after + 1, after, false);
    thing.refers = true;
    return thing;
  }
  const std::optional<ThingPhrase> phrase = thing_words_from(s, after);
  if (!phrase) return std::nullopt;
  return led_thing(s, after, *phrase, true);
}

// "a rock of 3 kg", "a heavy rock of 3 kg": the words between an article
// and the "of" before a value, the last of them the noun.
std::optional<StoryThing> thing_before(const Story& s, const ValueSpan& value) {
  const std::optional<std::pair<size_t, size_t>> words = words_before_of(s.phrases, value);
  if (!words) return std::nullopt;
  return thing_of_words(s, words->first, words->second, true);
}

// Whether a word of the tokens [begin, end) names a quantity, but an owner
// of a model's quantity where it heads a value's clause ("a sound travels
// at 1500 m/s").
bool names_quantity_in_clause(const Story& s, const ValueThing& place) {
  const std::span<const std::string_view> words = s.phrases.thing_words().of(place.first, place.end);
  return std::any_of(words.begin(), words.end(), [&](std::string_view word) {
    const std::string normal = ask_normalize_word(word);
    return s.quantities.contains(normal) && !(place.shape == ValueThingShape::Subject && s.owners.contains(normal));
  });
}

// "with 1.2 V across the cell", "a car moving at 20 m/s", "the satellite
// has a mass of 1200 kg": the thing the value's clause is said of, where
// the value's own phrase names none.
std::optional<StoryThing> clause_thing(const Story& s, size_t value) {
  for (const ValueThing& place : things_of_value(s.phrases.value_things(), value)) {
    const bool own_phrase = place.shape == ValueThingShape::NounAfter || place.shape == ValueThingShape::OfAfter ||
                            place.shape == ValueThingShape::OfBefore;
    if (own_phrase && !names_quantity_among(s, place.first, place.end)) return std::nullopt;
    if (own_phrase || names_quantity_in_clause(s, place)) continue;
    return thing_at(s, place.first, place.end, place.end - 1, false);
  }
  return std::nullopt;
}

bool states_value(const Story& s, size_t begin, size_t end) {
  const std::span<const ValueSpan> values = s.phrases.values();
  return std::any_of(values.begin(), values.end(),
                     [&](const ValueSpan& v) { return begin <= v.begin && v.begin < end; });
}

// A story's noun ("oil", "water", "warm"): what a sentence may open with
// for its thing, where a question opens with "How", "If" or "Its". A
// physical story's verb counts as the words of the model's texts do: "Warm
// oil is heated" names warm oil, which is no water, on any model.
bool story_noun(const Story& s, size_t i) { return s.q.is_story_noun(i); }

// A story's noun the lexicon holds as one: "oil", "cart"; not a word it
// holds for nothing ("moves").
bool known_story_noun(const Story& s, size_t i) { return story_noun(s, i) && s.q.written_as(i, WordClass::Story); }

// The thing a quantity is of, after the "of" at `of` and before `end`,
// named by a story's noun: "the mass of the oil", never "the height of the
// fall", which a relation reads of the thing.
std::optional<StoryThing> thing_after_of(const Story& s, size_t of) {
  const std::optional<ThingPhrase> phrase = thing_words_from(s, of + 1);
  if (!phrase || !story_noun(s, phrase->end - 1)) return std::nullopt;
  return led_thing(s, of + 1, *phrase, false);
}

// The thing a phrase names from its first word: that word and the words
// after it, its noun the first past the verbs' forms that modify it ("oil"
// of "warm oil"). A quantity it names is of the thing after "of": "the
// mass of the oil". None where the word opens no thing's phrase.
std::optional<StoryThing> phrase_thing(const Story& s, size_t first, bool known) {
  const std::optional<ThingPhrase> phrase = s.phrases.thing_phrase(first);
  if (!phrase) return std::nullopt;
  if (names_quantity_among(s, first, phrase->end))
    return s.q.is_of(phrase->end) ? thing_after_of(s, phrase->end) : std::nullopt;
  const size_t noun = thing_noun(s.phrases, *phrase);
  StoryThing thing = thing_at(s, first, phrase->end, noun, known);
  thing.modifiers = noun - first;
  return thing;
}

// The thing a sentence [begin, end) opens with: the words after its
// article, its noun the first past a verb's form modifying it, known or
// not ("A rock is dropped", "A cooling fan draws 0.5 A"), but a
// count ("A single 2 kg cart", "A pair of"), which leads a thing; without
// an article, a story's noun or a verb's form modifying one, and the words
// after it ("Oil is heated", "Cool water of 2 kg is heated"), but for the
// story's subject ("Tom has ...") and a word a comma sets off before the
// sentence ("Earlier, a ..."). After the verb the sentence opens with, and
// its particle, the thing is what it acts on ("Heat oil of 2 kg by 10 K",
// "Warm up the oil by 10 K"). A quantity it opens with is of the thing
// after "of": "The mass of the oil is 2 kg".
std::optional<StoryThing> opening_thing(const Story& s, size_t begin, size_t end) {
  const bool after_verb = begin < end && s.phrases.is_thing_verb(begin);
  if (after_verb) ++begin;
  // The verb's particle is the verb's: "Warm up the oil" is "Warm the oil".
  if (after_verb && begin < end && is_particle_after_verb(s.q, begin)) ++begin;
  if (begin >= end || is_subject(s, begin)) return std::nullopt;
  const bool article = s.q.is_article(begin);
  const size_t noun = article ? begin + 1 : begin;
  if (noun >= end) return std::nullopt;
  if (!(article ? s.q.is_thing_word(noun) : story_noun(s, noun) || s.phrases.is_thing_modifier(noun)))
    return std::nullopt;
  if (s.q.written_as(noun, WordClass::Count | WordClass::SingleThing)) return std::nullopt;
  if (!article && noun + 1 < end && is_one_char(s.q.tokens[noun + 1], ',')) return std::nullopt;
  return phrase_thing(s, noun, article && !after_verb && states_value(s, begin, end));
}

// A word that may be a verb acting on what follows: a thing's word that is
// no preposition, which the lexicon holds as a filler ("across", "within")
// or a bound ("above", "under").
bool may_act_on(const Story& s, size_t i) {
  return s.q.is_thing_word(i) && !s.q.written_as(i, WordClass::Filler | WordClass::Bound | WordClass::Negation);
}

// Away from the values a thing is named by a story's noun ("the cart",
// "the oil"), never by a word of another class.

// "makes a cart move", "warm the oil": the thing a verb acts on, after its
// article. A place after a preposition ("on the moon", "across a table")
// is none.
std::optional<StoryThing> object_at(const Story& s, size_t article, size_t end) {
  if (article == 0 || !s.q.is_article(article)) return std::nullopt;
  const size_t verb = article - 1;
  if (!may_act_on(s, verb) || s.phrases.in_value(verb) || is_subject(s, verb)) return std::nullopt;
  if (article + 1 >= end || !story_noun(s, article + 1)) return std::nullopt;
  return phrase_thing(s, article + 1, false);
}

// "How far does the truck go?", "What will the cart's speed be?": the
// thing a question asks of, after the helping verb that opens its clause
// and an article.
std::optional<StoryThing> subject_after_helper(const Story& s, size_t article, size_t end) {
  if (article == 0 || !s.q.is_article(article) || !s.q.written_as(article - 1, kVerbHelpers)) return std::nullopt;
  if (article + 1 >= end || !story_noun(s, article + 1)) return std::nullopt;
  return phrase_thing(s, article + 1, false);
}

// "It is oil", "the liquid is an oil": the thing a link says something is,
// after an article or a story's noun the lexicon holds.
std::optional<StoryThing> predicate_at(const Story& s, size_t link, size_t end) {
  if (!s.q.written_as(link, WordClass::ChangeLink)) return std::nullopt;
  const bool article = link + 1 < end && s.q.is_article(link + 1);
  const size_t noun = article ? link + 2 : link + 1;
  if (noun >= end || !story_noun(s, noun)) return std::nullopt;
  if (!article && !known_story_noun(s, noun)) return std::nullopt;
  return phrase_thing(s, noun, false);
}

// "the kinetic energy of the cart": the thing a quantity is of.
std::optional<StoryThing> thing_a_quantity_is_of(const Story& s, size_t of) {
  if (of == 0 || !s.q.is_of(of) || !s.q.is_word(of - 1) || !names_quantity(s, of - 1)) return std::nullopt;
  return thing_after_of(s, of);
}

// The thing joined right after the noun of `thing`, past the joining words
// and an article, where a story's noun the lexicon holds follows them: "2
// kg of water and oil". After a verb ("A rock falls and ...") or before
// one ("a 3 kg ball and moves") they join what is said.
std::optional<StoryThing> joined_thing(const Story& s, const StoryThing& thing) {
  const size_t end = thing.begin + thing.words.size();
  if (thing.noun + 1 != end) return std::nullopt;
  const size_t k = things_joined_end(s.q, end);
  if (k == end) return std::nullopt;
  const std::optional<ThingPhrase> phrase = thing_words_from(s, k);
  if (!phrase || !known_story_noun(s, phrase->first)) return std::nullopt;
  return led_thing(s, k, *phrase, false);
}

// The things found so far, with the tokens their words hold.
class FoundThings {
 public:
  explicit FoundThings(size_t tokens) : held_(tokens) {}

  void add(std::optional<StoryThing> thing) {
    if (!thing) return;
    held_.mark(thing->begin, thing->begin + thing->words.size());
    things_.push_back(std::move(*thing));
  }
  // A thing not found already: "A heavy rock of 3 kg" opens its sentence
  // with the thing its value names.
  void add_new(std::optional<StoryThing> thing) {
    if (thing && !holds(thing->noun)) add(std::move(thing));
  }
  // Whether a thing found holds the token among its words.
  bool holds(size_t token) const { return held_.marked(token); }
  std::vector<StoryThing>& things() { return things_; }

 private:
  std::vector<StoryThing> things_;
  TokenMarks held_;
};

std::string noun_of(const StoryThing& thing) { return ask_normalize_word(thing.noun_word()); }

bool holds_normal(std::span<const std::string> words, const std::string& normal) {
  return std::any_of(words.begin(), words.end(),
                     [&](const std::string& word) { return ask_normalize_word(word) == normal; });
}

bool holds_word(const StoryThing& thing, const std::string& normal) { return holds_normal(thing.words, normal); }

// Whether the thing's words or the words after its noun hold the word.
bool names_by(const StoryThing& thing, const std::string& normal) {
  return holds_word(thing, normal) || holds_normal(thing.after, normal);
}

// Two things are one where either's noun is a word of the other: "salt
// water" and "the water", "a 3 kg ball" and "the balls", "a 2 m steel rod"
// and "the rod's".
bool same_thing(const StoryThing& a, const StoryThing& b) { return names_by(b, noun_of(a)) || names_by(a, noun_of(b)); }

// A thing as `same_thing` weighs it, its words normalised once: its noun,
// and its words with those after its noun, sorted.
struct ComparedThing {
  const StoryThing* thing;
  std::string noun;
  std::vector<std::string> words;
};

ComparedThing compared_thing(const StoryThing& thing) {
  ComparedThing compared{&thing, noun_of(thing), {}};
  for (const auto* words : {&thing.words, &thing.after}) {
    for (const std::string& word : *words) compared.words.push_back(ask_normalize_word(word));
  }
  std::sort(compared.words.begin(), compared.words.end());
  compared.words.erase(std::unique(compared.words.begin(), compared.words.end()), compared.words.end());
  return compared;
}

// What tells one compared thing from another: its noun and its words.
std::string compared_key(const ComparedThing& compared) {
  std::string key = compared.noun;
  for (const std::string& word : compared.words) key += ' ' + word;
  return key;
}

bool same_compared(const ComparedThing& a, const ComparedThing& b) {
  return a.noun == b.noun || std::binary_search(b.words.begin(), b.words.end(), a.noun) ||
         std::binary_search(a.words.begin(), a.words.end(), b.noun);
}

bool body_word(std::span<const std::string> body, const std::string& normal) {
  return std::any_of(body.begin(), body.end(),
                     [&](const std::string& b) { return ask_normalize_word(text_lower(b)) == normal; });
}

// Whether each word after the thing's noun is the body's or the
// relation's ("a 2 m steel rod" of the rod's expansion); a "water bottle"
// is no water, whatever else the story calls water.
bool after_noun_is_body(const StoryThing& thing, std::span<const std::string> body, const RelationRecord& relation) {
  return std::all_of(thing.after.begin(), thing.after.end(), [&](const std::string& word) {
    const std::string normal = ask_normalize_word(word);
    return body_word(body, normal) || relation.words.contains(normal) || relation.assumption_words.contains(normal);
  });
}

// Whether the thing is the body: each of its words is one of the body's,
// and the body's noun, its last word, is one of them ("liquid water",
// "water"; never "liquid", "salt water").
bool is_body(const StoryThing& thing, std::span<const std::string> body) {
  auto of_body = [&](const std::string& word) { return body_word(body, ask_normalize_word(word)); };
  return std::all_of(thing.words.begin(), thing.words.end(), of_body) &&
         holds_word(thing, ask_normalize_word(text_lower(body.back())));
}

// A thing its leads name as another than the story's ("another object"),
// whose values the story does not give, as a second thing's: the doubt
// names the story's thing and that one.
std::optional<Doubt> other_thing_doubt(const QuestionTokens& q, std::span<const StoryThing> things) {
  const auto other = std::find_if(things.begin(), things.end(), [](const StoryThing& t) { return t.other; });
  if (other == things.end()) return std::nullopt;
  const auto told = std::find_if(things.begin(), things.end(), [](const StoryThing& t) { return !t.other; });
  const std::string& first = told != things.end() ? told->noun_word() : other->noun_word();
  return doubt(DoubtId::ThingsUntold, {first, tokens_written(q.tokens, other->begin - other->leads, other->noun + 1)});
}

// What the things' phrases read of the words every reading must read: the
// leads of a thing's words, the modifiers that name it, and a particle of
// no direction that opens a thing's or a value's phrase ("on the way to
// Mars", "presses on an area"), which is that phrase's (word_owners.h).
std::vector<std::pair<size_t, size_t>> thing_words_read(const QuestionDocument& doc,
                                                        std::span<const StoryThing> things) {
  std::vector<std::pair<size_t, size_t>> read;
  for (const StoryThing& thing : things) {
    if (thing.leads > 0) read.emplace_back(thing.begin - thing.leads, thing.begin);
    for (size_t k : modifiers_naming_it(doc, thing.noun - thing.modifiers, thing.noun)) read.emplace_back(k, k + 1);
  }
  const WordOwners& owners = doc.word_owners();
  for (size_t i : doc.words_to_read()) {
    if (doc.written_as(i, WordClass::Particle) && owners.owned_by(i, PhraseKind::Thing)) read.emplace_back(i, i + 1);
  }
  return read;
}

}  // namespace

std::vector<StoryThing> read_story_things(const StoryPhrases& phrases, const WordSet& quantities, const WordSet& owners,
                                          std::span<const size_t> subjects) {
  const QuestionTokens& question = phrases.question();
  const Story s{phrases, question, quantities, owners, subjects};
  FoundThings found(question.tokens.size());
  for (const ValueSpan& value : phrases.values()) {
    found.add(thing_after(s, value));
    found.add(thing_of(s, value));
    found.add(thing_before(s, value));
  }
  const StoryClauses story(question);
  for (const StoryClause& clause : story.clauses()) {
    found.add_new(opening_thing(s, clause.begin, clause.end));
    for (const size_t k : story.places(clause)) {
      found.add_new(object_at(s, k, clause.end));
      found.add_new(predicate_at(s, k, clause.end));
      found.add_new(subject_after_helper(s, k, clause.end));
      found.add_new(thing_a_quantity_is_of(s, k));
    }
  }
  // A value's clause names its thing where nothing else names a word of
  // it: "a car moving at 20 m/s" after "from".
  const std::span<const ValueSpan> values = phrases.values();
  for (size_t v = 0; v < values.size(); ++v) {
    std::optional<StoryThing> thing = clause_thing(s, v);
    if (thing && !found.holds(thing->begin)) found.add_new(std::move(thing));
  }
  // A thing joined to one found is found in its turn: "water, oil and salt".
  std::vector<StoryThing>& things = found.things();
  for (size_t k = 0; k < things.size(); ++k) found.add_new(joined_thing(s, things[k]));
  know_things_named_again(things);
  return std::move(things);
}

void know_things_named_again(std::vector<StoryThing>& things) {
  WordSet known;
  for (const StoryThing& thing : things) {
    if (thing.known) known.insert(noun_of(thing));
  }
  for (StoryThing& thing : things) {
    if (!thing.known && !thing.refers) thing.known = known.contains(noun_of(thing));
  }
}

bool things_are_body(std::span<const StoryThing> things, std::span<const std::string> body,
                     const RelationRecord& relation) {
  std::vector<const StoryThing*> bodies;
  for (const StoryThing& thing : things) {
    if (!after_noun_is_body(thing, body, relation)) return false;
    if (!thing.refers && is_body(thing, body)) bodies.push_back(&thing);
  }
  // A thing named again by a word of its own is the body it is: "the rod's"
  // of "a 2 m steel rod".
  auto named_body = [&](const StoryThing& thing) {
    return std::any_of(bodies.begin(), bodies.end(), [&](const StoryThing* b) { return same_thing(*b, thing); });
  };
  bool referred = false;
  for (const StoryThing& thing : things) {
    referred = referred || thing.refers;
    if (!thing.refers && !named_body(thing)) return false;
  }
  return !bodies.empty() || !referred;
}

// Two things are compared by nothing but their nouns and the words they
// may be named by, so things named alike are compared once, by the first
// of them: the first pair told apart among those is the first among all
// (a thing named like an earlier one is that one's twin in every pair), and
// a story that names one thing again and again is read in one pass.
std::optional<std::pair<std::string, std::string>> two_things(std::span<const StoryThing> things) {
  std::vector<ComparedThing> distinct;
  WordSet seen;
  for (const StoryThing& thing : things) {
    // A place a default's role word names ("the planet's gravity") is no
    // second thing.
    if (thing.refers || thing.place) continue;
    ComparedThing compared = compared_thing(thing);
    if (seen.insert(compared_key(compared)).second) distinct.push_back(std::move(compared));
  }
  for (size_t a = 0; a < distinct.size(); ++a) {
    for (size_t b = a + 1; b < distinct.size(); ++b) {
      if (same_compared(distinct[a], distinct[b])) continue;
      return std::pair(distinct[a].thing->noun_word(), distinct[b].thing->noun_word());
    }
  }
  return std::nullopt;
}

void story_things_read(const StoryInput& input, StoryFacts& facts) {
  const StoryPhrases& phrases = input.doc.story();
  facts.things =
      read_story_things(phrases, input.analysis.terms->label_words, input.index.owner_words(), input.story_subjects);
  add_possessive_things(phrases, input.pack, input.index, facts.things);
  for (StoryThing& thing : facts.things) thing.place = input.index.default_role_words().contains(noun_of(thing));
  facts.thing_possessives = possessive_thing_words(input.doc, facts.things);
  if (auto two = two_things(facts.things))
    facts.things_untold = doubt(DoubtId::ThingsUntold, {two->first, two->second});
  if (!facts.things_untold) facts.things_untold = other_thing_doubt(input.doc, facts.things);
  facts.thing_words_read = thing_words_read(input.doc, facts.things);
}

void story_things_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                        std::vector<Doubt>& doubts) {
  add_doubt(analysis.facts.things_untold, doubts);
  for (const auto& [first, end] : analysis.facts.thing_words_read)
    placement.marks.add(ReadRule::ThingPhrase, first, end);
}

}  // namespace qo
