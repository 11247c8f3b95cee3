// The words of change a relation reads by its own texts; see
// change_words.h.
#include "ask/relations/change_words.h"

#include <algorithm>

#include "ask/question/words_to_read.h"
#include "ask/relations/relation_reader.h"
#include "ask/relations/story_rules.h"
#include "ask/tokens/lexicon.h"
#include "ask/words/words.h"

namespace qo {

namespace {

ChangeWord change_word(const QuestionDocument& doc, size_t i) {
  return {i, told_verb_at(doc, i), word_part_forms(doc.token_words[i])};
}

// Whether a phrase of the term tables the reading applies tells a verb of
// the word's sense and direction: "falls" of a free fall, where "dropped"
// sets the situation it reads.
bool told_by_situation(const ChangeWord& word, std::span<const std::vector<std::string>* const> applied) {
  return std::any_of(applied.begin(), applied.end(), [&](const std::vector<std::string>* phrase) {
    return std::any_of(phrase->begin(), phrase->end(), [&](const std::string& w) {
      const WordClasses classes = lexicon_word_classes(w);
      return classes.has(kVerbClasses) && verb_word_sense(classes) == word.told;
    });
  });
}

// Whether the relation's examples tell a verb of the word's sense and
// direction, or write the word in one of its forms, or a situation's
// phrase the reading applies tells one.
bool told_by(const ChangeWord& word, const RelationPlacement& placement) {
  const std::vector<VerbSense>& told = placement.record.example_verbs;
  if (!word.told.sense.empty() && std::find(told.begin(), told.end(), word.told) != told.end()) return true;
  return placement.record.examples_write(word.forms) || told_by_situation(word, placement.applied);
}

}  // namespace

// A verb's form before a noun ("a rising balloon", "a cooling fan") says
// what the thing is or does, which the thing's phrase reads where the
// story names that thing; the relation's verbs read the verbs.
void change_words_read(const StoryInput& input, StoryFacts& facts) {
  const QuestionDocument& doc = input.doc;
  for (size_t i : doc.words_to_read()) {
    // The particles, determiners and "per" are read by the rules of the
    // phrases they stand in, never by a relation's verbs.
    if (!doc.word_owners().owned_by(i, PhraseKind::Verb) || doc.written_as(i, kAlwaysReadWords)) continue;
    facts.change_words.push_back(change_word(doc, i));
  }
}

void change_words_check(const QuestionAnalysis& analysis, const RelationPlacement& placement, std::vector<Doubt>&) {
  const WordOwners& owners = analysis.doc->word_owners();
  for (const ChangeWord& word : analysis.facts.change_words) {
    if (told_by(word, placement)) owners.apply(placement.marks, ReadRule::RelationText, word.token);
  }
}

}  // namespace qo
