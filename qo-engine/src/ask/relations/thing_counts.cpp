// The number of the story's things. A count is read from its words by
// their classes: a number word or "both", "pair", "dozen" (Count), a group
// noun before "of" ("a team of", GroupNoun), a plural pronoun. Wherever it
// stands it counts something the story names, and whatever it counts, the
// relation reads the quantities of one: so every count doubts but one that
// counts a value said in words ("two minutes") or picks one out of several
// ("each of the two carts"), and where the question asks of one ("the
// weight of each"), every count of the story outside what is asked.
#include "ask/relations/thing_counts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ask/tokens/lexicon.h"
#include "ask/words/words.h"

namespace qo {

namespace {

struct Counting {
  const StoryPhrases& phrases;
  const QuestionTokens& q;
  std::span<const StoryThing> things;
  const WordSet& quantities;
  const WordSet& pack_words;
  std::pair<size_t, size_t> asked;
  // Every value is told of each thing the story counts: "Two 3 kg carts
  // move at 2 m/s".
  bool told_of_each = false;
  // The question asks of one of the things it counts, whose values are each
  // one's: "Two 70 kg astronauts stand on the moon. What is the weight of
  // each?"
  bool each_asked = false;
  std::vector<std::vector<std::string>> thing_singulars = {};  // of each thing's noun
  bool thing_plural = false;                                   // a thing's noun may be a plural
};

bool has(const Counting& c, size_t i, WordClasses classes) {
  return i < c.q.tokens.size() && c.q.tokens[i].kind == TokenKind::Word && c.q.token_words[i].own.has(classes);
}

bool is_asked(const Counting& c, size_t i) { return c.asked.first <= i && i < c.asked.second; }

// "each of the two carts", "one of them": a count, a plural or a pronoun
// after "of" and a word that counts one, past articles and counts.
bool picks_one(const Counting& c, size_t i) {
  size_t k = i;
  while (k > 0 && has(c, k - 1, WordClass::Article | WordClass::Count)) --k;
  return k >= 2 && c.q.is_of(k - 1) && has(c, k - 2, WordClass::SingleThing);
}

// A word that counts one where it names the thing: after "of" ("the weight
// of each"), before it ("one of them") or before a word that is no unit and
// carries a value of its own ("each cart"; never "after one second").
bool counts_one_thing(const Counting& c, size_t i) {
  if (!has(c, i, WordClass::SingleThing)) return false;
  if ((i > 0 && c.q.is_of(i - 1)) || c.q.is_of(i + 1)) return true;
  return i + 1 < c.q.tokens.size() && c.q.is_thing_word(i + 1) && !c.q.token_words[i + 1].unit;
}

// One of several the story counts, picked out where it stands: "each of
// the two carts" after "Two 3 kg carts move". Where the story tells of one
// thing, "one of the carts" may be another.
bool picks_one_counted(const Counting& c, size_t i) { return c.told_of_each && picks_one(c, i); }

// Whether a count or a plural at `i` is of the story, where one of the
// things it counts is asked, or picks one out: each one's values are the
// one thing's.
bool counts_one_of_several(const Counting& c, size_t i) {
  return picks_one_counted(c, i) || (c.each_asked && !is_asked(c, i));
}

// A count of things: a group noun before "of" ("a team of"), or a count
// before no unit ("two minutes" is a time) and no word that makes it a
// value's ("three times 4 m/s", which the ledger reads).
bool counts(const Counting& c, size_t i) {
  if (has(c, i, WordClass::GroupNoun)) return c.q.is_of(i + 1);
  if (!has(c, i, WordClass::Count)) return false;
  return !(i + 1 < c.q.tokens.size() && (c.q.token_words[i + 1].unit || has(c, i + 1, kValueChanging)));
}

// Whether the sentence holding the token at `i` opens with a count, past
// articles, a condition and a group's "of": "Two 3 kg carts move at 2 m/s",
// "If two carts ...", "A team of four ...". What it tells, it tells of each
// thing it counts.
bool opens_with_count(const Counting& c, size_t i) {
  constexpr WordClasses kLeadIn = WordClass::Article | WordClass::Condition | WordClass::GroupNoun | WordClass::OfWhat;
  size_t k = i;
  while (k > 0 && !ends_clause(c.q.tokens, k - 1)) --k;
  while (has(c, k, kLeadIn)) ++k;
  return counts(c, k);
}

std::optional<std::pair<std::string, std::string>> plural_after_value(const Counting& c, size_t i);

// A value told of each counted thing: in a sentence a count opens, right
// after a count ("two 70 kg astronauts") or right before a plural ("the 70
// kg astronauts"). "A current of 2 A flows through two resistors" tells of
// the current through both.
bool each_ones(const Counting& c, const ValueSpan& value) {
  return opens_with_count(c, value.begin) || (value.begin > 0 && counts(c, value.begin - 1)) ||
         plural_after_value(c, value.end);
}

std::optional<Doubt> count_doubt(const Counting& c) {
  for (size_t i = 0; i < c.q.tokens.size(); ++i) {
    if (counts(c, i) && !counts_one_of_several(c, i)) return doubt(DoubtId::ThingCounted, {c.q.tokens[i].text});
  }
  return std::nullopt;
}

// "70 kg of bricks": the noun after a value's "of".
bool after_value_of(const Counting& c, size_t i) {
  const std::optional<size_t> of = c.phrases.of_before(i);
  return of && c.phrases.ends_value(*of);
}

// The noun a value is an amount of: after a value's "of", or after the
// "of" of the thing a value names by the words after it ("a 2 kg bag of
// apples").
bool amount_noun(const Counting& c, size_t i) {
  const std::optional<size_t> of = c.phrases.of_before(i);
  if (!of) return false;
  size_t k = *of;
  while (k > 0 && c.q.is_thing_word(k - 1) && !c.phrases.in_value(k - 1)) --k;
  return c.phrases.ends_value(k);
}

// The singulars a word may be the plural of, none but itself: "ball" of
// "balls", "box" of "boxes", "focus" of "foci". Most words are none's, and
// the question's words are looked for among a thing's only where they are.
std::vector<std::string> singulars_of(const std::string& word) {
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
bool is_plural_of(std::span<const std::string> singulars, const std::string& one) {
  return std::find(singulars.begin(), singulars.end(), one) != singulars.end();
}

// The noun by which the story names one thing, but at `i`, of which the
// word with the `singulars` is the plural: a thing's noun or a word after it
// ("rod" of "a 2 m steel rod"), or a noun after an article ("A spring with a
// spring constant of ..."), which may be a quantity's word too.
std::optional<std::string> one_named(const Counting& c, std::span<const std::string> singulars, size_t i) {
  for (const StoryThing& thing : c.things) {
    if (thing.refers || thing.noun == i) continue;
    if (is_plural_of(singulars, thing.noun_word())) return thing.noun_word();
    for (const std::string& after : thing.after) {
      if (is_plural_of(singulars, after)) return after;
    }
  }
  for (size_t k = 1; k < c.q.tokens.size(); ++k) {
    if (k == i || !c.q.is_article(k - 1) || !c.q.is_noun_word(k)) continue;
    std::string one = thing_word_of(c.q.tokens[k]);
    if (is_plural_of(singulars, one)) return one;
  }
  return std::nullopt;
}

// The word at `i` as the plural of one thing the story names ("the balls"
// of "a 2 kg ball"), or as one of a value's amount written in the plural
// ("a brick" of "70 kg of bricks"); with the plural first.
std::optional<std::pair<std::string, std::string>> plural_and_one(const Counting& c, size_t i) {
  const bool noun = c.q.is_noun_word(i);
  if (!noun && !c.thing_plural) return std::nullopt;
  std::string word = thing_word_of(c.q.tokens[i]);
  const bool may_be_plural = word.ends_with('s') || c.q.token_words[i].own.has(WordClass::IrregularPlural);
  if (noun && may_be_plural && !amount_noun(c, i)) {
    const std::vector<std::string> singulars = singulars_of(word);
    std::optional<std::string> one = singulars.empty() ? std::nullopt : one_named(c, singulars, i);
    if (one) return std::pair(std::move(word), std::move(*one));
  }
  for (size_t t = 0; t < c.things.size(); ++t) {
    const StoryThing& thing = c.things[t];
    if (!thing.refers && thing.noun != i && is_plural_of(c.thing_singulars[t], word) && amount_noun(c, thing.noun))
      return std::pair(thing.noun_word(), std::move(word));
  }
  return std::nullopt;
}

// The noun right after a value, in the plural of a word the lexicon or
// the model's texts know ("the 70 kg astronauts" of "astronaut"): the value
// is each one's, and the story tells of several; with the plural first.
std::optional<std::pair<std::string, std::string>> plural_after_value(const Counting& c, size_t i) {
  if (!c.phrases.ends_value(i) || !c.q.is_noun_word(i)) return std::nullopt;
  const bool names_thing =
      std::any_of(c.things.begin(), c.things.end(), [&](const StoryThing& t) { return !t.refers && t.noun == i; });
  if (!names_thing) return std::nullopt;
  std::string word = thing_word_of(c.q.tokens[i]);
  for (std::string& one : singulars_of(word)) {
    if (lexicon_knows(one) || c.pack_words.contains(one)) return std::pair(std::move(word), std::move(one));
  }
  return std::nullopt;
}

std::optional<Doubt> plural_doubt(const Counting& c) {
  for (size_t i = 0; i < c.q.tokens.size(); ++i) {
    if (c.q.tokens[i].kind != TokenKind::Word || c.phrases.in_value(i) || c.q.token_words[i].unit) continue;
    auto plural = plural_and_one(c, i);
    if (!plural) plural = plural_after_value(c, i);
    if (plural && !counts_one_of_several(c, i)) return doubt(DoubtId::ThingPlural, {plural->first, plural->second});
  }
  return std::nullopt;
}

// Whether the values are stated for several: a list of them, or an amount
// of a noun in the plural ("20 kg of bricks"), which "their" may be of.
bool values_of_several(const Counting& c) {
  for (size_t i = 0; i < c.q.tokens.size(); ++i) {
    if (c.q.tokens[i].kind == TokenKind::List) return true;
  }
  return std::any_of(c.things.begin(), c.things.end(), [&](const StoryThing& thing) {
    return !thing.refers && after_value_of(c, thing.noun) && c.q.token_words[thing.noun].normal != thing.noun_word();
  });
}

// A plural pronoun asked of a quantity, or alone: "their kinetic energy",
// "how far do they fall"; never one before the thing it says whose it is
// ("their cart").
bool asks_of_several(const Counting& c, size_t i) {
  if (!has(c, i, WordClass::PluralPronoun) || picks_one_counted(c, i)) return false;
  if (!has(c, i, WordClass::PossessivePronoun)) return true;
  for (size_t k = i + 1; k < c.q.tokens.size() && c.q.is_thing_word(k); ++k) {
    if (c.quantities.contains(c.q.token_words[k].normal)) return true;
  }
  return false;
}

std::optional<Doubt> pronoun_doubt(const Counting& c) {
  if (values_of_several(c)) return std::nullopt;
  for (size_t i = c.asked.first; i < c.asked.second && i < c.q.tokens.size(); ++i) {
    if (asks_of_several(c, i)) return doubt(DoubtId::PluralAsked, {c.q.tokens[i].text});
  }
  return std::nullopt;
}

}  // namespace

std::optional<Doubt> thing_count_doubt(const StoryPhrases& phrases, std::span<const StoryThing> things,
                                       const WordSet& quantities, const WordSet& pack_words,
                                       std::pair<size_t, size_t> asked_clause) {
  const QuestionTokens& question = phrases.question();
  const std::span<const ValueSpan> values = phrases.values();
  Counting c{phrases, question, things, quantities, pack_words, asked_clause};
  for (const StoryThing& thing : things) {
    c.thing_singulars.push_back(singulars_of(thing.noun_word()));
    c.thing_plural = c.thing_plural || !c.thing_singulars.back().empty();
  }
  for (size_t i = asked_clause.first; i < asked_clause.second && i < question.tokens.size(); ++i)
    c.each_asked = c.each_asked || counts_one_thing(c, i);
  c.told_of_each = std::all_of(values.begin(), values.end(), [&](const ValueSpan& v) { return each_ones(c, v); });
  c.each_asked = c.each_asked && c.told_of_each;
  if (auto counted = count_doubt(c)) return counted;
  if (auto plural = plural_doubt(c)) return plural;
  return pronoun_doubt(c);
}

}  // namespace qo
