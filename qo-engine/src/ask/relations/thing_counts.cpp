// The number of the story's things. A count is read from its words by
// their classes: a number word or "both", "pair", "dozen" (Count), a group
// noun before "of" ("a team of", GroupNoun), a plural pronoun. Wherever it
// stands it counts something the story names, and whatever it counts, the
// relation reads the quantities of one: so every count doubts but one that
// counts a value said in words ("two minutes") or picks one out of several
// ("each of the two carts"), and where the question asks of one ("the
// weight of each"), every count of the story outside what is asked.
// Each rule is a predicate over the document's phrases at one word; what they
// are weighed against (what is told and asked of several) is read first,
// and then the places the document finds for each kind of word
// (count_places.h) are weighed in turn for the first count, plural or
// plural pronoun asked.
#include "ask/relations/thing_counts.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "ask/question/count_places.h"
#include "ask/question/token_marks.h"
#include "ask/tokens/lexicon.h"
#include "ask/words/words.h"
#include "ask/relations/relation_reader.h"
#include "ask/relations/story_rules.h"

namespace qo {

namespace {

// A thing whose noun is a value's amount ("70 kg of bricks"), with the
// singulars its noun may be the plural of: one of it ("a brick") is one of
// several.
struct AmountInPlural {
  const StoryThing* thing;
  std::vector<std::string> singulars;
};

// What the words are weighed against, read once per question before they
// are: the story's things, the words that name a quantity and those the
// model's texts know, what is asked, the places of the words that may count
// or name several, and what is told and asked of several.
struct CountedStory {
  std::span<const StoryThing> things;
  const WordSet& quantities;
  const WordSet& pack_words;
  std::pair<size_t, size_t> asked;
  CountPlaces places;
  TokenMarks thing_nouns = TokenMarks();  // the nouns of the things, but those that refer to another
  std::vector<AmountInPlural> amounts = {};
  // Every value is told of each thing the story counts: "Two 3 kg carts
  // move at 2 m/s".
  bool told_of_each = false;
  // The question asks of one of the things it counts, whose values are each
  // one's: "Two 70 kg astronauts stand on the moon. What is the weight of
  // each?"
  bool each_asked = false;
};

bool is_asked(const CountedStory& s, size_t i) { return s.asked.first <= i && i < s.asked.second; }

// "each of the two carts", "one of them": a count, a plural or a pronoun
// after "of" and a word that counts one, past articles and counts.
bool picks_one(const QuestionTokens& q, size_t i) {
  const size_t k = count_leads_begin(q, i);
  return k >= 2 && q.is_of(k - 1) && q.written_as(k - 2, WordClass::SingleThing);
}

// A word that counts one where it names the thing: after "of" ("the weight
// of each"), before it ("one of them") or before a word that is no unit and
// carries a value of its own ("each cart"; never "after one second").
bool counts_one_thing(const QuestionTokens& q, size_t i) {
  if (!q.written_as(i, WordClass::SingleThing)) return false;
  if ((i > 0 && q.is_of(i - 1)) || q.is_of(i + 1)) return true;
  return q.is_thing_word(i + 1) && !q.is_unit_word(i + 1);
}

// One of several the story counts, picked out where it stands: "each of
// the two carts" after "Two 3 kg carts move". Where the story tells of one
// thing, "one of the carts" may be another.
bool picks_one_counted(const CountedStory& s, const QuestionTokens& q, size_t i) {
  return s.told_of_each && picks_one(q, i);
}

// Whether a count or a plural at `i` is of the story, where one of the
// things it counts is asked, or picks one out: each one's values are the
// one thing's.
bool counts_one_of_several(const CountedStory& s, const QuestionTokens& q, size_t i) {
  return picks_one_counted(s, q, i) || (s.each_asked && !is_asked(s, i));
}

// A count of things: a group noun before "of" ("a team of"), or a count
// before no unit ("two minutes" is a time) and no word that makes it a
// value's ("three times 4 m/s", which the ledger reads).
bool counts(const QuestionTokens& q, size_t i) {
  if (q.written_as(i, WordClass::GroupNoun)) return q.is_of(i + 1);
  return q.written_as(i, WordClass::Count) && !q.is_unit_word(i + 1) && !q.written_as(i + 1, kValueChanging);
}

// Whether the sentence holding the token at `i` opens with a count, past
// articles, a condition and a group's "of": "Two 3 kg carts move at 2 m/s",
// "If two carts ...", "A team of four ...". What it tells, it tells of each
// thing it counts.
bool opens_with_count(const QuestionDocument& doc, size_t i) { return counts(doc, sentence_count_place(doc, i)); }

// "70 kg of bricks": the noun after a value's "of".
bool after_value_of(const StoryPhrases& p, size_t i) {
  const std::optional<size_t> of = p.of_before(i);
  return of && p.ends_value(*of);
}

// The noun a value is an amount of: after a value's "of", or after the
// "of" of the thing a value names by the words after it ("a 2 kg bag of
// apples").
bool amount_noun(const StoryPhrases& p, size_t i) {
  const std::optional<size_t> of = p.of_before(i);
  return of && p.ends_value(thing_words_begin(p, *of));
}

// The singulars a word may be the plural of, none but itself: "ball" of
// "balls", "box" of "boxes", "focus" of "foci". Most words are none's, and
// the question's words are looked for among a thing's only where they are.
std::vector<std::string> singulars_of(std::string_view word) {
  std::vector<std::string> singulars;
  std::string irregular = ask_irregular_singular(word);
  if (irregular != word) singulars.push_back(std::move(irregular));
  if (!word.ends_with('s')) return singulars;
  singulars.push_back(ask_normalize_word(word));
  for (std::string& lemma : word_lemmas(word)) singulars.push_back(std::move(lemma));
  std::erase(singulars, word);
  return singulars;
}

// Whether a word with the `singulars` is a plural of `one`: never "lens" of
// "len", which a noun that ends in "s" alone is no plural of.
bool is_plural_of(std::span<const std::string> singulars, std::string_view one) {
  return std::find(singulars.begin(), singulars.end(), one) != singulars.end();
}

// The things a value is an amount of whose noun may be a plural, each with
// the singulars it may be the plural of.
std::vector<AmountInPlural> amounts_in_plural(const StoryPhrases& p, std::span<const StoryThing> things) {
  std::vector<AmountInPlural> amounts;
  for (const StoryThing& thing : things) {
    if (thing.refers || !amount_noun(p, thing.noun)) continue;
    std::vector<std::string> singulars = singulars_of(thing.noun_word());
    if (!singulars.empty()) amounts.push_back({&thing, std::move(singulars)});
  }
  return amounts;
}

// The noun by which the story names one thing, but at `i`, of which the
// word with the `singulars` is the plural: a thing's noun or a word after it
// ("rod" of "a 2 m steel rod"), or a noun after an article ("A spring with a
// spring constant of ..."), which may be a quantity's word too.
std::optional<std::string> one_named(const StoryPhrases& p, const CountedStory& s,
                                     std::span<const std::string> singulars, size_t i) {
  for (const StoryThing& thing : s.things) {
    if (thing.refers || thing.noun == i) continue;
    if (is_plural_of(singulars, thing.noun_word())) return thing.noun_word();
    for (const std::string& after : thing.after) {
      if (is_plural_of(singulars, after)) return after;
    }
  }
  const ThingWords& words = p.thing_words();
  for (const size_t k : s.places.nouns_after_article) {
    if (k != i && is_plural_of(singulars, words.at(k))) return std::string(words.at(k));
  }
  return std::nullopt;
}

// Whether the word at `i` may be a plural as a thing's word (thing_words.h):
// it ends in "s" but for a possessive's, or the lexicon holds it as an
// irregular plural ("foci").
bool may_be_plural(const StoryPhrases& p, size_t i) {
  return p.thing_words().at(i).ends_with('s') || p.question().written_as(i, WordClass::IrregularPlural);
}

// The word at `i` as the plural of one thing the story names ("the balls"
// of "a 2 kg ball"), or as one of a value's amount written in the plural
// ("a brick" of "70 kg of bricks"); with the plural first.
std::optional<std::pair<std::string, std::string>> plural_and_one(const StoryPhrases& p, const CountedStory& s,
                                                                  size_t i) {
  const bool plural_noun = p.question().is_noun_word(i) && may_be_plural(p, i) && !amount_noun(p, i);
  if (!plural_noun && s.amounts.empty()) return std::nullopt;
  const std::string_view word = p.thing_words().at(i);
  if (plural_noun) {
    const std::vector<std::string> singulars = singulars_of(word);
    std::optional<std::string> one = singulars.empty() ? std::nullopt : one_named(p, s, singulars, i);
    if (one) return std::pair(std::string(word), std::move(*one));
  }
  for (const AmountInPlural& amount : s.amounts) {
    if (amount.thing->noun != i && is_plural_of(amount.singulars, word))
      return std::pair(amount.thing->noun_word(), std::string(word));
  }
  return std::nullopt;
}

// The noun right after a value, in the plural of a word the lexicon or
// the model's texts know ("the 70 kg astronauts" of "astronaut"): the value
// is each one's, and the story tells of several; with the plural first.
std::optional<std::pair<std::string, std::string>> plural_after_value(const StoryPhrases& p, const CountedStory& s,
                                                                      size_t i) {
  const QuestionTokens& q = p.question();
  if (!p.ends_value(i) || !q.is_noun_word(i) || !s.thing_nouns.marked(i)) return std::nullopt;
  const std::string_view word = p.thing_words().at(i);
  for (std::string& one : singulars_of(word)) {
    if (lexicon_knows(one) || s.pack_words.contains(one)) return std::pair(std::string(word), std::move(one));
  }
  return std::nullopt;
}

// Whether every value is told of each counted thing: in a sentence a count
// opens, right after a count ("two 70 kg astronauts") or right before a
// plural ("the 70 kg astronauts"). "A current of 2 A flows through two
// resistors" tells of the current through both.
bool told_of_each(const QuestionDocument& doc, const StoryPhrases& p, const CountedStory& s) {
  const std::span<const ValueSpan> values = p.values();
  return std::all_of(values.begin(), values.end(), [&](const ValueSpan& value) {
    return opens_with_count(doc, value.begin) || (value.begin > 0 && counts(doc, value.begin - 1)) ||
           plural_after_value(p, s, value.end);
  });
}

// Whether what is asked names one thing by a word that counts one.
bool asks_of_one(const CountedStory& s, const QuestionTokens& q) {
  const std::span<const uint32_t> ones = s.places.ones;
  return std::any_of(ones.begin(), ones.end(), [&](size_t i) { return is_asked(s, i) && counts_one_thing(q, i); });
}

// The doubt on a plural at `i` that makes the thing several, at one of the
// places a plural may be.
std::optional<Doubt> plural_doubt(const StoryPhrases& p, const CountedStory& s, size_t i) {
  const QuestionTokens& q = p.question();
  auto plural = plural_and_one(p, s, i);
  if (!plural) plural = plural_after_value(p, s, i);
  if (!plural || counts_one_of_several(s, q, i)) return std::nullopt;
  return doubt(DoubtId::ThingPlural, {plural->first, plural->second});
}

// Whether the values are stated for several: a list of them, or an amount
// of a noun in the plural ("20 kg of bricks"), which "their" may be of.
bool values_of_several(const QuestionDocument& doc, const StoryPhrases& p, const CountedStory& s) {
  if (!doc.lists.empty()) return true;
  return std::any_of(s.things.begin(), s.things.end(), [&](const StoryThing& thing) {
    return !thing.refers && after_value_of(p, thing.noun) && doc.token_words[thing.noun].normal != thing.noun_word();
  });
}

// A plural pronoun asked of a quantity, or alone: "their kinetic energy",
// "how far do they fall"; never one before the thing it says whose it is
// ("their cart").
bool asks_of_several(const StoryPhrases& p, const CountedStory& s, size_t i) {
  const QuestionTokens& q = p.question();
  if (!is_asked(s, i) || !q.written_as(i, WordClass::PluralPronoun) || picks_one_counted(s, q, i)) return false;
  if (!q.written_as(i, WordClass::PossessivePronoun)) return true;
  const std::optional<ThingPhrase> phrase = p.thing_phrase(i + 1);
  return phrase && p.names_one_of(*phrase, s.quantities);
}

// The doubt on the first word that makes the thing several, in the order
// of the rules: the first count wherever it stands, else the first plural,
// else the first plural pronoun asked where the values are stated for one.
std::optional<CountDoubt> several_doubt(const QuestionDocument& doc, const StoryPhrases& p, const CountedStory& s) {
  const QuestionTokens& q = doc;
  for (const size_t i : s.places.counts) {
    if (counts(q, i) && !counts_one_of_several(s, q, i))
      return CountDoubt{doubt(DoubtId::ThingCounted, {q.tokens[i].text}), i};
  }
  for (const size_t i : s.places.plurals) {
    if (std::optional<Doubt> plural = plural_doubt(p, s, i)) return CountDoubt{std::move(*plural), i};
  }
  const std::span<const uint32_t> pronouns = s.places.plural_pronouns;
  const auto pronoun =
      std::find_if(pronouns.begin(), pronouns.end(), [&](size_t i) { return asks_of_several(p, s, i); });
  if (pronoun == pronouns.end() || values_of_several(doc, p, s)) return std::nullopt;
  return CountDoubt{doubt(DoubtId::PluralAsked, {q.tokens[*pronoun].text}), *pronoun};
}

}  // namespace

std::optional<CountDoubt> thing_count_doubt(const QuestionDocument& doc, std::span<const StoryThing> things,
                                            const WordSet& quantities, const WordSet& pack_words) {
  const StoryPhrases& phrases = doc.story();
  CountedStory s{things, quantities, pack_words, doc.asked_clause, read_count_places(phrases)};
  s.thing_nouns = TokenMarks(doc.tokens.size());
  for (const StoryThing& thing : things) {
    if (!thing.refers) s.thing_nouns.mark(thing.noun, thing.noun + 1);
  }
  s.amounts = amounts_in_plural(phrases, things);
  s.told_of_each = told_of_each(doc, phrases, s);
  s.each_asked = s.told_of_each && asks_of_one(s, doc);
  return several_doubt(doc, phrases, s);
}

// The words that say how many of the things a story tells it means, where
// they name a thing, a value or one of several: "each 2 kg cart", "the
// weight of each", "each of the two carts".
std::vector<size_t> counting_words(const QuestionDocument& doc) {
  std::vector<size_t> counting;
  for (size_t i : doc.words_to_read()) {
    if (!doc.written_as(i, WordClass::Determiner) || !doc.written_as(i, WordClass::Quantifier) ||
        doc.written_as(i, WordClass::Indefinite))
      continue;
    if (doc.is_of(i + 1) || (i > 0 && doc.is_of(i - 1)) ||
        (!doc.story().ends_value(i) && doc.story().opens_thing_or_value(i + 1)))
      counting.push_back(i);
  }
  return counting;
}

void thing_counts_read(const StoryInput& input, StoryFacts& facts) {
  std::optional<CountDoubt> counted =
      thing_count_doubt(input.doc, facts.things, input.analysis.terms->label_words, input.index.pack_words());
  // A count that makes the thing several is doubted; any other is read.
  if (!counted) {
    facts.counting_words = counting_words(input.doc);
    return;
  }
  facts.thing_counted = std::move(counted->doubt);
  facts.thing_counted_at = {thing_leads_begin(input.doc, counted->token), counted->token + 1};
}

void thing_counts_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                        std::vector<Doubt>& doubts) {
  const StoryFacts& facts = analysis.facts;
  if (facts.thing_counted) {
    const auto [first, end] = facts.thing_counted_at;
    placement.marks.doubt(ReadRule::ThingCount, first, end);
  }
  add_doubt(facts.thing_counted, doubts);
  for (size_t i : facts.counting_words) placement.marks.add(ReadRule::ThingCount, i, i + 1);
}

}  // namespace qo
