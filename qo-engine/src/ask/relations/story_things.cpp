// The things a question's story names. A relation reads the quantities of a
// body, and the question says which body by the noun beside a value or the
// noun its sentence opens with. Two rules read them: a word no table holds
// is known where the story names a thing by it ("a 3 kg rock"), and a
// default that is for one body ("liquid water") is taken only where every
// thing the story names is that body. A noun that names a quantity ("the
// temperature of 2 kg of water", "the mass of the oil") names no thing: the
// thing is what it is of.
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
  std::span<const WordClasses> classes;
  std::span<const ValueSpan> values;
  const WordSet& quantities;
};

bool has_class(const Story& s, size_t i, WordClasses c) { return s.classes[i].has(c); }

// A word that may be a thing's: no function or stop word ("of", "by",
// "up").
bool thing_word(const Story& s, size_t i) {
  return s.tokens[i].kind == TokenKind::Word && !has_class(s, i, WordClass::Function | WordClass::StopWord);
}

std::string lower_word(const Token& t) { return ask_remove_apostrophes(t.lower); }

bool names_quantity(const Story& s, size_t noun) {
  return s.quantities.contains(ask_normalize_word(lower_word(s.tokens[noun])));
}

StoryThing thing_at(const Story& s, size_t begin, size_t end, size_t noun, bool known) {
  StoryThing thing{begin, noun, {}, known};
  for (size_t k = begin; k < end; ++k) thing.words.push_back(lower_word(s.tokens[k]));
  return thing;
}

// The thing whose words are the tokens [begin, end), its noun the last; none
// where there are none or the noun names a quantity.
std::optional<StoryThing> thing_of_words(const Story& s, size_t begin, size_t end, bool known) {
  if (begin >= end || names_quantity(s, end - 1)) return std::nullopt;
  return thing_at(s, begin, end, end - 1, known);
}

// The words from `begin`, past its articles, up to the first that may be no
// thing's.
std::pair<size_t, size_t> thing_words_from(const Story& s, size_t begin, size_t limit) {
  while (begin < limit && has_class(s, begin, WordClass::Article)) ++begin;
  size_t end = begin;
  while (end < limit && thing_word(s, end)) ++end;
  return {begin, end};
}

// "a 3 kg rock": the noun right after a value an article leads.
std::optional<StoryThing> thing_after(const Story& s, const ValueSpan& value) {
  if (value.begin == 0 || !has_class(s, value.begin - 1, WordClass::Article)) return std::nullopt;
  if (value.end >= s.tokens.size() || !thing_word(s, value.end)) return std::nullopt;
  return thing_of_words(s, value.end, value.end + 1, true);
}

// "2 kg of salt water": the words after "of" and its article, the last of
// them the noun.
std::optional<StoryThing> thing_of(const Story& s, const ValueSpan& value) {
  if (!word_at(s.tokens, value.end, "of")) return std::nullopt;
  const auto [begin, end] = thing_words_from(s, value.end + 1, s.tokens.size());
  return thing_of_words(s, begin, end, true);
}

// "a rock of 3 kg", "a heavy rock of 3 kg": the words between an article
// and the "of" before a value, the last of them the noun.
std::optional<StoryThing> thing_before(const Story& s, const ValueSpan& value) {
  if (value.begin < 2 || !word_at(s.tokens, value.begin - 1, "of")) return std::nullopt;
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
// ("oil", "water"): what a sentence may open with for its thing, where a
// question opens with "How", "If" or "Its".
bool story_noun(const Story& s, size_t i) {
  const WordClasses classes = s.classes[i] & kKnownClasses;
  return thing_word(s, i) && (classes.empty() || classes == WordClasses(WordClass::Story));
}

// The thing a sentence [begin, end) opens with: the words after its
// article, its noun the first, known or not ("A rock is dropped"); without
// an article, a story's noun and the words after it ("Oil is heated"). A
// quantity it opens with is of the thing after "of": "The mass of the oil
// is 2 kg".
std::optional<StoryThing> opening_thing(const Story& s, size_t begin, size_t end) {
  if (begin >= end) return std::nullopt;
  const bool article = has_class(s, begin, WordClass::Article);
  const size_t noun = article ? begin + 1 : begin;
  if (noun >= end || !(article ? thing_word(s, noun) : story_noun(s, noun))) return std::nullopt;
  size_t words_end = noun;
  while (words_end < end && thing_word(s, words_end)) ++words_end;
  bool quantity = false;
  for (size_t k = noun; k < words_end; ++k) quantity = quantity || names_quantity(s, k);
  if (!quantity) return thing_at(s, noun, words_end, noun, article && states_value(s, begin, end));
  if (!word_at(s.tokens, words_end, "of")) return std::nullopt;
  const auto [of_begin, of_end] = thing_words_from(s, words_end + 1, end);
  return thing_of_words(s, of_begin, of_end, false);
}

// Whether a thing found already holds the token: "A heavy rock of 3 kg"
// opens its sentence with the thing its value names.
bool found_at(const std::vector<StoryThing>& things, size_t token) {
  return std::any_of(things.begin(), things.end(),
                     [&](const StoryThing& t) { return t.begin <= token && token < t.begin + t.words.size(); });
}

void add_thing(std::optional<StoryThing> thing, std::vector<StoryThing>& things) {
  if (thing) things.push_back(std::move(*thing));
}

}  // namespace

std::vector<WordClasses> own_word_classes(std::span<const Token> tokens) {
  std::vector<WordClasses> classes(tokens.size());
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string& lower = tokens[i].lower;
    if (tokens[i].kind != TokenKind::Word) continue;
    classes[i] =
        lower.find('\'') == std::string::npos ? lexicon_classes(lower) : lexicon_classes(ask_remove_apostrophes(lower));
  }
  return classes;
}

std::vector<StoryThing> read_story_things(std::span<const Token> tokens, std::span<const WordClasses> classes,
                                          std::span<const ValueSpan> values, const WordSet& quantities) {
  const Story s{tokens, classes, values, quantities};
  std::vector<StoryThing> things;
  for (const ValueSpan& value : values) {
    add_thing(thing_after(s, value), things);
    add_thing(thing_of(s, value), things);
    add_thing(thing_before(s, value), things);
  }
  size_t begin = 0;
  for (size_t i = 0; i <= tokens.size(); ++i) {
    if (i < tokens.size() && !ends_clause(tokens, i)) continue;
    std::optional<StoryThing> opening = opening_thing(s, begin, i);
    if (opening && !found_at(things, opening->noun)) things.push_back(std::move(*opening));
    begin = i + 1;
  }
  return things;
}

bool things_are_body(std::span<const StoryThing> things, std::span<const std::string> body) {
  auto of_body = [&](const std::string& word) {
    const std::string normal = ask_normalize_word(word);
    return std::any_of(body.begin(), body.end(),
                       [&](const std::string& b) { return ask_normalize_word(text_lower(b)) == normal; });
  };
  return std::all_of(things.begin(), things.end(),
                     [&](const StoryThing& t) { return std::all_of(t.words.begin(), t.words.end(), of_body); });
}

}  // namespace qo
