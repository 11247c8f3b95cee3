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

#include "ask/relations/story_things.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/words/words.h"
#include "qo/base/text.h"

namespace qo {

namespace {

struct Story {
  std::span<const Token> tokens;
  std::span<const TokenWord> words;  // the facts of each token's word, of which a story reads the classes as written
  std::span<const ValueSpan> values;
  const WordSet& quantities;
  std::span<const size_t> subjects;
};

bool has_class(const Story& s, size_t i, WordClasses c) { return s.words[i].own.has(c); }

// The "of" that says what the words before it are of: "2 kg of water", "the
// mass of the oil".
bool of_at(const Story& s, size_t i) { return i < s.tokens.size() && has_class(s, i, WordClass::OfWhat); }

// A word that may be a thing's: no function or stop word ("of", "by",
// "up").
// A position past the last token is none: the callers ask of the token
// after a value, which may end the question.
bool thing_word_in(std::span<const Token> tokens, std::span<const TokenWord> words, size_t i) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Word &&
         !words[i].own.has(WordClass::Function | WordClass::StopWord);
}

bool thing_word(const Story& s, size_t i) { return thing_word_in(s.tokens, s.words, i); }

bool in_value(const Story& s, size_t i) { return values_hold(s.values, i); }

bool is_subject(const Story& s, size_t i) {
  return std::find(s.subjects.begin(), s.subjects.end(), i) != s.subjects.end();
}

bool names_quantity(const Story& s, size_t noun) {
  return s.quantities.contains(ask_normalize_word(thing_word_of(s.tokens[noun])));
}

StoryThing thing_at(const Story& s, size_t begin, size_t end, size_t noun, bool known) {
  StoryThing thing{begin, noun, {}, known};
  for (size_t k = begin; k < end; ++k) thing.words.push_back(thing_word_of(s.tokens[k]));
  return thing;
}

// The thing whose words are the tokens [begin, end), its noun the last; none
// where there are none or one of them names a quantity: "42000 J of heat
// warms 2 kg" names heat, and no thing "heat warms".
std::optional<StoryThing> thing_of_words(const Story& s, size_t begin, size_t end, bool known) {
  if (begin >= end) return std::nullopt;
  for (size_t k = begin; k < end; ++k) {
    if (names_quantity(s, k)) return std::nullopt;
  }
  return thing_at(s, begin, end, end - 1, known);
}

// Whether the word at `i` leads a thing without being one of its words: an
// article, a word that counts one ("of each rock", "of one rock") or the
// "of" after it ("of one of the rocks").
bool leads_thing(const Story& s, size_t i, size_t begin) {
  if (has_class(s, i, WordClass::Article | WordClass::SingleThing)) return true;
  return i > begin && of_at(s, i) && has_class(s, i - 1, WordClass::SingleThing);
}

// The words from `begin`, past what leads them, up to the first that may be
// no thing's.
std::pair<size_t, size_t> thing_words_from(const Story& s, size_t begin, size_t limit) {
  const size_t first = begin;
  while (begin < limit && leads_thing(s, begin, first)) ++begin;
  size_t end = begin;
  while (end < limit && thing_word(s, end)) ++end;
  return {begin, end};
}

bool noun_word_in(std::span<const Token> tokens, std::span<const TokenWord> words, size_t i) {
  constexpr WordClasses kNouns = WordClass::Story | WordClass::DataNoun;
  if (!thing_word_in(tokens, words, i)) return false;
  const WordClasses known = words[i].classes & kKnownClasses;
  return (known & kNouns) == known;
}

bool may_be_noun(const Story& s, size_t i) { return noun_word_in(s.tokens, s.words, i); }

// "a 3 kg rock", "two 70 kg astronauts", "each 2 kg cart": the noun right
// after a value an article or a count leads, with the words after it that
// may still be the thing's ("a 2 kg water bottle").
std::optional<StoryThing> thing_after(const Story& s, const ValueSpan& value) {
  constexpr WordClasses kLeads = WordClass::Article | WordClass::Count | WordClass::SingleThing;
  if (value.begin == 0 || !has_class(s, value.begin - 1, kLeads)) return std::nullopt;
  if (value.end >= s.tokens.size() || !thing_word(s, value.end)) return std::nullopt;
  std::optional<StoryThing> thing = thing_of_words(s, value.end, value.end + 1, true);
  if (!thing) return thing;
  for (size_t k = value.end + 1; k < s.tokens.size() && may_be_noun(s, k); ++k)
    thing->after.push_back(thing_word_of(s.tokens[k]));
  return thing;
}

// A word of no value of its own that is no article, after "of": "2 kg of
// it", "of this" refer to a thing.
bool refers(const Story& s, size_t i) {
  return i < s.tokens.size() && has_class(s, i, WordClass::Function) && !has_class(s, i, WordClass::Article);
}

// "2 kg of salt water": the words after "of" and its article, the last of
// them the noun; "2 kg of it": the thing the pronoun refers to.
std::optional<StoryThing> thing_of(const Story& s, const ValueSpan& value) {
  if (!of_at(s, value.end)) return std::nullopt;
  const size_t after = value.end + 1;
  if (refers(s, after)) {
    StoryThing thing = thing_at(s, after, after + 1, after, false);
    thing.refers = true;
    return thing;
  }
  const auto [begin, end] = thing_words_from(s, after, s.tokens.size());
  return thing_of_words(s, begin, end, true);
}

// "a rock of 3 kg", "a heavy rock of 3 kg": the words between an article
// and the "of" before a value, the last of them the noun.
std::optional<StoryThing> thing_before(const Story& s, const ValueSpan& value) {
  if (value.begin < 2 || !of_at(s, value.begin - 1)) return std::nullopt;
  const size_t end = value.begin - 1;
  size_t begin = end;
  while (begin > 0 && thing_word(s, begin - 1)) --begin;
  if (begin == 0 || !has_class(s, begin - 1, WordClass::Article)) return std::nullopt;
  return thing_of_words(s, begin, end, true);
}

bool states_value(const Story& s, size_t begin, size_t end) {
  return std::any_of(s.values.begin(), s.values.end(),
                     [&](const ValueSpan& v) { return begin <= v.begin && v.begin < end; });
}

// A word the lexicon knows, if at all, as the noun or verb of a story
// ("oil", "water", "warm"): what a sentence may open with for its thing,
// where a question opens with "How", "If" or "Its". A physical story's verb
// counts as the words of the model's texts do: "Warm oil is heated" names
// warm oil, which is no water, on any model.
bool story_noun_in(std::span<const Token> tokens, std::span<const TokenWord> words, size_t i) {
  constexpr WordClasses kStoryWords = WordClass::Story | WordClass::PhysicalVerb;
  if (!thing_word_in(tokens, words, i)) return false;
  const WordClasses classes = words[i].own & kKnownClasses;
  return (classes & kStoryWords) == classes;
}

bool story_noun(const Story& s, size_t i) { return story_noun_in(s.tokens, s.words, i); }

// A story's noun the lexicon holds as one: "oil", "cart"; not a word it
// holds for nothing ("moves").
bool known_story_noun(const Story& s, size_t i) { return story_noun(s, i) && has_class(s, i, WordClass::Story); }

// The thing a quantity is of, after the "of" at `of` and before `end`,
// named by a story's noun: "the mass of the oil", never "the height of the
// fall", which a relation reads of the thing.
std::optional<StoryThing> thing_after_of(const Story& s, size_t of, size_t end) {
  const auto [begin, words_end] = thing_words_from(s, of + 1, end);
  if (begin == words_end || !story_noun(s, words_end - 1)) return std::nullopt;
  return thing_of_words(s, begin, words_end, false);
}

// The thing a phrase names from its noun, before `end`: the noun and the
// words after it. A quantity it names is of the thing after "of": "the mass
// of the oil".
std::optional<StoryThing> phrase_thing(const Story& s, size_t noun, size_t end, bool known) {
  size_t words_end = noun;
  while (words_end < end && thing_word(s, words_end)) ++words_end;
  bool quantity = false;
  for (size_t k = noun; k < words_end; ++k) quantity = quantity || names_quantity(s, k);
  if (!quantity) return thing_at(s, noun, words_end, noun, known);
  if (!of_at(s, words_end)) return std::nullopt;
  return thing_after_of(s, words_end, end);
}

// The thing a sentence [begin, end) opens with: the words after its
// article, its noun the first, known or not ("A rock is dropped"), but a
// count ("A single 2 kg cart", "A pair of"), which leads a thing; without
// an article, a story's noun and the words after it ("Oil is heated"), but
// for the story's subject ("Tom has ...") and a word a comma sets off
// before the sentence ("Earlier, a ..."). A quantity it opens with is of
// the thing after "of": "The mass of the oil is 2 kg".
std::optional<StoryThing> opening_thing(const Story& s, size_t begin, size_t end) {
  if (begin >= end || is_subject(s, begin)) return std::nullopt;
  const bool article = has_class(s, begin, WordClass::Article);
  const size_t noun = article ? begin + 1 : begin;
  if (noun >= end || !(article ? thing_word(s, noun) : story_noun(s, noun))) return std::nullopt;
  if (has_class(s, noun, WordClass::Count | WordClass::SingleThing)) return std::nullopt;
  if (!article && noun + 1 < end && is_one_char(s.tokens[noun + 1], ',')) return std::nullopt;
  return phrase_thing(s, noun, end, article && states_value(s, begin, end));
}

// A word that may be a verb acting on what follows: a thing's word that is
// no preposition, which the lexicon holds as a filler ("across", "within")
// or a bound ("above", "under").
bool may_act_on(const Story& s, size_t i) {
  return thing_word(s, i) && !has_class(s, i, WordClass::Filler | WordClass::Bound | WordClass::Negation);
}

// Away from the values a thing is named by a story's noun ("the cart",
// "the oil"), never by a word of another class.

// "makes a cart move", "warm the oil": the thing a verb acts on, after its
// article. A place after a preposition ("on the moon", "across a table")
// is none.
std::optional<StoryThing> object_at(const Story& s, size_t article, size_t end) {
  if (article == 0 || !has_class(s, article, WordClass::Article)) return std::nullopt;
  const size_t verb = article - 1;
  if (!may_act_on(s, verb) || in_value(s, verb) || is_subject(s, verb)) return std::nullopt;
  if (article + 1 >= end || !story_noun(s, article + 1)) return std::nullopt;
  return phrase_thing(s, article + 1, end, false);
}

// "It is oil", "the liquid is an oil": the thing a link says something is,
// after an article or a story's noun the lexicon holds.
std::optional<StoryThing> predicate_at(const Story& s, size_t link, size_t end) {
  if (!has_class(s, link, WordClass::ChangeLink)) return std::nullopt;
  const bool article = link + 1 < end && has_class(s, link + 1, WordClass::Article);
  const size_t noun = article ? link + 2 : link + 1;
  if (noun >= end || !story_noun(s, noun)) return std::nullopt;
  if (!article && !known_story_noun(s, noun)) return std::nullopt;
  return phrase_thing(s, noun, end, false);
}

// "the kinetic energy of the cart": the thing a quantity is of.
std::optional<StoryThing> thing_a_quantity_is_of(const Story& s, size_t of, size_t end) {
  if (of == 0 || !of_at(s, of) || s.tokens[of - 1].kind != TokenKind::Word || !names_quantity(s, of - 1))
    return std::nullopt;
  return thing_after_of(s, of, end);
}

// A mark or a word that joins one thing to the next: "water and oil",
// "water or oil", "water with salt", "water, then oil".
bool joins_things(const Story& s, size_t i) {
  return is_one_char(s.tokens[i], ',') || has_class(s, i, WordClass::Joining | WordClass::Together);
}

// The thing joined right after the noun of `thing`, past the joining words
// and an article, where a story's noun the lexicon holds follows them: "2
// kg of water and oil". After a verb ("A rock falls and ...") or before
// one ("a 3 kg ball and moves") they join what is said.
std::optional<StoryThing> joined_thing(const Story& s, const StoryThing& thing) {
  const size_t end = thing.begin + thing.words.size();
  if (thing.noun + 1 != end) return std::nullopt;
  size_t k = end;
  while (k < s.tokens.size() && joins_things(s, k)) ++k;
  if (k == end) return std::nullopt;
  const auto [begin, words_end] = thing_words_from(s, k, s.tokens.size());
  if (begin == words_end || !known_story_noun(s, begin)) return std::nullopt;
  return thing_of_words(s, begin, words_end, false);
}

// Whether a thing found already holds the token.
bool found_at(const std::vector<StoryThing>& things, size_t token) {
  return std::any_of(things.begin(), things.end(),
                     [&](const StoryThing& t) { return t.begin <= token && token < t.begin + t.words.size(); });
}

void add_thing(std::optional<StoryThing> thing, std::vector<StoryThing>& things) {
  if (thing) things.push_back(std::move(*thing));
}

// A thing not found already: "A heavy rock of 3 kg" opens its sentence
// with the thing its value names.
void add_new_thing(std::optional<StoryThing> thing, std::vector<StoryThing>& things) {
  if (thing && !found_at(things, thing->noun)) things.push_back(std::move(*thing));
}

const std::string& noun_word(const StoryThing& thing) { return thing.words[thing.noun - thing.begin]; }
std::string noun_of(const StoryThing& thing) { return ask_normalize_word(noun_word(thing)); }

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

// The classes of the verbs a story tells, as written or as an inflection:
// "drives", "flows", "heats".
constexpr WordClasses kVerbClasses =
    WordClass::StoryVerb | WordClass::PhysicalVerb | WordClass::ChangingVerb | WordClass::HeatsOrCools;

// Whether the word at `i` is the verb a thing's phrase ends before. A
// verb's form in "-ing" is none: before the noun it tells what the thing
// does ("a braking car"), and the phrase's head where nothing follows it.
bool ends_thing_phrase(const QuestionTokens& q, size_t i) {
  const std::span<const WordPart> parts = q.parts(i);
  return q.token_words[i].classes.has(kVerbClasses) && !parts.empty() && !is_ing_verb_form(parts.back().written);
}

// The end of the phrase's words from `k`, the first word never its verb.
size_t phrase_words_end(const QuestionTokens& q, size_t first, size_t k) {
  while (k < q.tokens.size() && is_thing_word(q, k) && (k == first || !ends_thing_phrase(q, k))) ++k;
  return k;
}

const ValueSpan* value_at(std::span<const ValueSpan> values, size_t i) {
  auto at = std::find_if(values.begin(), values.end(), [&](const ValueSpan& v) { return v.begin == i; });
  return at == values.end() ? nullptr : &*at;
}

}  // namespace

std::optional<ThingPhrase> thing_phrase(const QuestionTokens& question, std::span<const ValueSpan> values,
                                        size_t first) {
  size_t end = phrase_words_end(question, first, first);
  if (end == first) return std::nullopt;
  // "a skidding 1000 kg car": the value the article's phrase holds before
  // its noun.
  const ValueSpan* value = value_at(values, end);
  if (end == first + 1 && value != nullptr && is_thing_word(question, value->end))
    end = phrase_words_end(question, first, value->end);
  return ThingPhrase{first, end - 1};
}

std::string thing_word_of(const Token& token) { return ask_remove_apostrophes(without_possessive(token.lower)); }

bool is_thing_word(const QuestionTokens& question, size_t i) {
  return thing_word_in(question.tokens, question.token_words, i);
}

bool is_noun_word(const QuestionTokens& question, size_t i) {
  return noun_word_in(question.tokens, question.token_words, i);
}

bool is_story_noun(const QuestionTokens& question, size_t i) {
  return story_noun_in(question.tokens, question.token_words, i);
}

std::vector<StoryThing> read_story_things(const QuestionTokens& question, std::span<const ValueSpan> values,
                                          const WordSet& quantities, std::span<const size_t> subjects) {
  const std::span<const Token> tokens = question.tokens;
  const Story s{tokens, question.token_words, values, quantities, subjects};
  std::vector<StoryThing> things;
  for (const ValueSpan& value : values) {
    add_thing(thing_after(s, value), things);
    add_thing(thing_of(s, value), things);
    add_thing(thing_before(s, value), things);
  }
  size_t begin = 0;
  for (size_t i = 0; i <= tokens.size(); ++i) {
    if (i < tokens.size() && !ends_clause(tokens, i)) continue;
    add_new_thing(opening_thing(s, begin, i), things);
    for (size_t k = begin; k < i; ++k) {
      add_new_thing(object_at(s, k, i), things);
      add_new_thing(predicate_at(s, k, i), things);
      add_new_thing(thing_a_quantity_is_of(s, k, i), things);
    }
    begin = i + 1;
  }
  // A thing joined to one found is found in its turn: "water, oil and salt".
  for (size_t k = 0; k < things.size(); ++k) add_new_thing(joined_thing(s, things[k]), things);
  know_things_named_again(things);
  return things;
}

void know_things_named_again(std::vector<StoryThing>& things) {
  for (StoryThing& thing : things) {
    if (thing.known || thing.refers) continue;
    const std::string noun = noun_of(thing);
    thing.known = std::any_of(things.begin(), things.end(),
                              [&](const StoryThing& other) { return other.known && noun_of(other) == noun; });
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

std::optional<std::pair<std::string, std::string>> two_things(std::span<const StoryThing> things) {
  for (size_t a = 0; a < things.size(); ++a) {
    for (size_t b = a + 1; b < things.size(); ++b) {
      if (things[a].refers || things[b].refers || same_thing(things[a], things[b])) continue;
      return std::pair(noun_word(things[a]), noun_word(things[b]));
    }
  }
  return std::nullopt;
}

}  // namespace qo
