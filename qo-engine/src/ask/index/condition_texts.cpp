// The words by which a condition is read whole, found in the pack's texts
// once for its index; see condition_texts.h.
//
// A phrase of the term tables is found in a question only whole ("on the
// moon"), so a word of it written apart ("on the moon's surface", "on the
// way to the moon") says what the phrase says in words no reading reads.
// Only a word no other text of the pack writes outside the phrases says
// so: the weight's example writes "moon" only in "on the moon", while free
// fall's example writes "falls" alone, which then tells a fall of any kind.
// Which words those are depends on the pack alone, and is settled here.
#include "ask/index/condition_texts.h"

#include <algorithm>

#include "ask/question/word_phrases.h"
#include "ask/words/words.h"

namespace qo {

namespace {

std::vector<std::string> words_of_text(std::string_view text) {
  // The views point into the tokens' words, which must outlive the copy.
  const QuestionTokens tokens = read_question_tokens(ask_tokenize(text));
  const std::vector<std::string_view> words = tokens.words_without_possessives();
  return {words.begin(), words.end()};
}

constexpr WordClasses kFunction = WordClass::Function | WordClass::StopWord;

bool is_function(WordClasses classes) { return classes.has(kFunction); }

// What helps the negated verb after an assumption's noun ("does not",
// "will not"); a form of "be" joins it to an adjective ("is ohmic").
constexpr WordClasses kHelpsVerb = WordClass::Auxiliary | WordClass::Modal;

// The shape of what follows an assumption's noun, from `link`, its first
// word after the noun: a helping verb, a negation and a verb ("does not
// change"), or a form of "be" and an adjective ("is ohmic"), which ends
// the assumption. An adjective that sets something aside ("is
// neglected") says nothing holds.
std::optional<AssumedHeld::Shape> shape_after_noun(std::span<const WordClasses> classes, size_t link) {
  const size_t rest = classes.size() - link;
  if (rest == 0 || is_function(classes.back()) || classes.back().has(WordClass::SetsAside)) return std::nullopt;
  if (rest == 3 && classes[link].has(kHelpsVerb) && classes[link + 1].has(WordClass::Negation))
    return AssumedHeld::Shape::Unchanging;
  if (rest == 2 && classes[link].has(WordClass::ChangeLink)) return AssumedHeld::Shape::Adjective;
  return std::nullopt;
}

// The texts of the pack that may write a phrase's word outside it, each as
// its words.
std::vector<std::vector<std::string>> other_texts(const Pack& pack, const RelationTerms& terms) {
  std::vector<std::vector<std::string>> texts;
  const auto add = [&texts](std::string_view text) { texts.push_back(words_of_text(text)); };
  for (const Relation& relation : pack.relations) {
    texts.push_back(symbol_words(relation.key));
    add(relation.name);
    for (const auto* list : {&relation.examples, &relation.assumptions}) {
      for (const std::string& text : *list) add(text);
    }
    for (const RelationSymbol& symbol : relation.symbols) {
      add(symbol.desc);
      if (!symbol.default_value) continue;
      if (symbol.default_value->assumption) add(*symbol.default_value->assumption);
      for (const std::string& body : symbol.default_value->body) add(body);
    }
  }
  for (const LabelEntry& label : terms.labels) texts.push_back(label.words);
  for (const WordingPhrase& wording : terms.wordings) texts.push_back(wording.words);
  return texts;
}

// Every word the texts write outside the "context" and "implied" phrases.
WordSet words_outside_phrases(const Pack& pack, const RelationTerms& terms) {
  std::vector<const std::vector<std::string>*> phrases;
  for (const ContextTerm& term : terms.tables.context) phrases.push_back(&term.words);
  for (const ImpliedTerm& term : terms.tables.implied) phrases.push_back(&term.words);
  WordSet outside;
  for (const std::vector<std::string>& text : other_texts(pack, terms)) {
    for (size_t k = 0; k < text.size(); ++k) {
      const auto covers = [&](const std::vector<std::string>* phrase) { return phrase_covers(*phrase, text, k); };
      if (std::none_of(phrases.begin(), phrases.end(), covers)) outside.insert(text[k]);
    }
  }
  return outside;
}

PhraseWord& entry_of(std::vector<PhraseWord>& entries, const std::string& word) {
  auto found = std::find_if(entries.begin(), entries.end(), [&](const PhraseWord& e) { return e.word == word; });
  if (found != entries.end()) return *found;
  return entries.emplace_back(PhraseWord{word, ask_normalize_word(word), {}, {}});
}

void add_unless_present(std::vector<size_t>& places, size_t place) {
  if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
}

// The words from `begin` up to the next function word, normalised.
WordSet words_up_to_function(const QuestionTokens& read, size_t begin) {
  WordSet words;
  for (size_t k = begin; k < read.words.size() && !is_function(read.word_classes[k]); ++k)
    words.insert(ask_normalize_word(read.words[k]));
  return words;
}

// Whether the word after word `before` stands right after it and is no
// function word: no article, number or mark comes between.
bool plain_word_follows(const QuestionTokens& read, size_t before) {
  const size_t k = before + 1;
  return k < read.words.size() && read.token_of_word(k) == read.token_of_word(before) + 1 &&
         !is_function(read.word_classes[k]);
}

}  // namespace

std::vector<PhraseWord> phrase_bound_words(const Pack& pack, const RelationTerms& terms) {
  const std::vector<ContextTerm>& context = terms.tables.context;
  const std::vector<ImpliedTerm>& implied = terms.tables.implied;
  if (context.empty() && implied.empty()) return {};
  const WordSet outside = words_outside_phrases(pack, terms);
  std::vector<PhraseWord> bound;
  const auto add_words = [&](const std::vector<std::string>& words, size_t place,
                             std::vector<size_t> PhraseWord::*places) {
    for (const std::string& word : words) {
      if (outside.contains(word) || is_function(lexicon_classes(word))) continue;
      add_unless_present(entry_of(bound, word).*places, place);
    }
  };
  for (size_t k = 0; k < context.size(); ++k) add_words(context[k].words, k, &PhraseWord::contexts);
  for (size_t k = 0; k < implied.size(); ++k) add_words(implied[k].words, k, &PhraseWord::implied);
  return bound;
}

std::optional<AssumedHeld> assumption_held(std::string_view assumption) {
  const QuestionTokens read = read_question_tokens(ask_tokenize(assumption));
  const std::vector<WordClasses>& classes = read.word_classes;
  // Past what may stand before its noun: "the mass", "its speed".
  size_t noun = 0;
  while (read.word_is_article(noun) || read.word_written_as(noun, WordClass::PossessivePronoun)) ++noun;
  size_t link = noun;
  while (link < classes.size() && !is_function(classes[link])) ++link;
  if (link == noun) return std::nullopt;
  const std::optional<AssumedHeld::Shape> shape = shape_after_noun(classes, link);
  if (!shape) return std::nullopt;
  // The noun's head, its last word, is what the question says changes or is
  // otherwise: "the net force" is a force.
  return AssumedHeld{*shape, ask_normalize_word(read.words[link - 1]), ask_normalize_word(read.words.back()),
                     std::string(assumption)};
}

std::optional<AssumedAway> assumption_set_aside(std::string_view assumption) {
  const QuestionTokens read = read_question_tokens(ask_tokenize(assumption));
  const size_t n = read.words.size();
  size_t sets_aside = 0;
  while (sets_aside < n && !read.word_written_as(sets_aside, WordClass::SetsAside)) ++sets_aside;
  if (sets_aside == n) return std::nullopt;
  // Before them: "no heat loss"; after them: "air resistance is neglected".
  size_t begin = sets_aside + 1;
  while (read.word_is_article(begin)) ++begin;
  size_t end = begin;
  while (end < n && !read.word_written_as(end, kFunction)) ++end;
  if (begin == end) {
    begin = 0;
    while (begin < sets_aside && read.word_written_as(begin, kFunction)) ++begin;
    end = sets_aside;
    while (end > begin && read.word_written_as(end - 1, kLinksToSettingAside)) --end;
  }
  if (begin == end || read.setting_aside(begin, end) != sets_aside) return std::nullopt;
  const std::vector<std::string_view> words = read.words_without_possessives();
  return AssumedAway{
      {words.begin() + static_cast<std::ptrdiff_t>(begin), words.begin() + static_cast<std::ptrdiff_t>(end)},
      std::string(assumption)};
}

WordSet assumption_medium(std::vector<Token> assumption) {
  const QuestionTokens read = read_question_tokens(std::move(assumption));
  const size_t n = read.words.size();
  size_t noun = 0;
  while (read.word_is_article(noun) || read.word_written_as(noun, WordClass::PossessivePronoun)) ++noun;
  size_t link = noun;
  while (link < n && !is_function(read.word_classes[link])) ++link;
  if (link > noun && read.word_written_as(link, WordClass::ChangeLink) && plain_word_follows(read, link))
    return words_up_to_function(read, link + 1);
  for (size_t k = 0; k < n; ++k) {
    if (!read.word_written_as(k, WordClass::MediumLead)) continue;
    size_t before = k;
    while (read.word_is_article(before + 1)) ++before;
    if (plain_word_follows(read, before)) return words_up_to_function(read, before + 1);
  }
  return {};
}

}  // namespace qo
