// What a relation reading reads of the words that ask; see asked_words.h.
#include "ask/relations/asked_words.h"

#include <algorithm>

#include "ask/relations/relation_reader.h"
#include "ask/relations/story_rules.h"
#include "ask/words/words.h"

namespace qo {

// The asked words no word of the asked label and no possessive naming the
// story's thing accounts for, and that ask for more than data ("value",
// "amount").
void asked_words_read(const StoryInput& input, StoryFacts& facts) {
  const QuestionAnalysis& a = input.analysis;
  WordSet label_words;
  for (const std::string& word : a.label.words) label_words.insert(ask_normalize_word(word));
  for (const std::string& word : a.asked_set) {
    if (!label_words.contains(word) && !facts.thing_possessives.contains(word) && !is_data_noun(word))
      facts.leftover.push_back(word);
  }
  std::sort(facts.leftover.begin(), facts.leftover.end());
}

void asked_words_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                       std::vector<Doubt>& doubts) {
  for (const std::string& word : analysis.facts.leftover) {
    if (placement.target_words.contains(word)) continue;
    doubts.push_back(doubt(DoubtId::RelationAskedWord, {word, placement.target.desc}));
    return;
  }
}

void second_asked_read(const StoryInput& input, StoryFacts& facts) {
  for (const AskedNoun& noun : input.doc.further_asked) facts.further_asked.push_back(noun.noun);
}

// A relation gives its one target: a second quantity asked ("its kinetic
// energy and its momentum") is given only where the story states it ("its
// kinetic energy and its speed"), and a word of the relation's own texts
// joined by "and" tells its story ("... and accelerates at 3 m/s^2", "...
// if it is 2 kg and warms by 10 K").
void second_asked_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                        std::vector<Doubt>& doubts) {
  for (const std::string& noun : analysis.facts.further_asked) {
    if (placement.target_words.contains(noun) || placement.stated_words.contains(noun) ||
        word_set_find_stem(placement.record.words, noun) != nullptr)
      continue;
    doubts.push_back(doubt(DoubtId::AskedNotGiven, {noun}));
    return;
  }
}

void asked_unit_read(const StoryInput& input, StoryFacts& facts) {
  facts.asked_unit = read_asked_unit(input.doc, input.doc.asked_clause);
}

bool asked_unit_measures(const AskedUnit& asked, const Pack& pack, const RelationSymbol& target) {
  const QuantityKind* kind = pack_kind(pack, target.kind);
  return kind != nullptr && kind->dim == asked.unit.dim;
}

// A unit of another quantity than the one the relation gives ("its kinetic
// energy in newtons") asks for another quantity; one of its own is read.
void asked_unit_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                      std::vector<Doubt>& doubts) {
  const std::optional<AskedUnit>& asked = analysis.facts.asked_unit;
  if (!asked) return;
  if (!asked_unit_measures(*asked, placement.pack, placement.target)) {
    doubts.push_back(doubt(DoubtId::AskedUnitOtherDimension, {asked->written, placement.target.desc}));
    return;
  }
  placement.marks.add(ReadRule::AskedUnit, asked->opener, asked->end);
}

}  // namespace qo
