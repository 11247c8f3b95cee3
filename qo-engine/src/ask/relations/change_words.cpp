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

// Whether the relation's examples tell a verb of the word's sense and
// direction, or write the word in one of its forms.
bool told_by(const ChangeWord& word, const RelationRecord& record) {
  const std::vector<VerbSense>& told = record.example_verbs;
  if (!word.told.sense.empty() && std::find(told.begin(), told.end(), word.told) != told.end()) return true;
  return record.examples_write(word.forms);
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
    if (told_by(word, placement.record)) owners.apply(placement.marks, ReadRule::RelationText, word.token);
  }
}

}  // namespace qo
