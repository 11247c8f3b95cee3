// The words of change a relation reads by its own texts; see
// change_words.h.
#include "ask/relations/change_words.h"

#include <algorithm>

#include "ask/relations/relation_reader.h"
#include "ask/relations/story_rules.h"
#include "ask/tokens/lexicon.h"

namespace qo {

namespace {

// The particles, determiners and "per" are read by the rules of the
// phrases they stand in, never by a relation's verbs.
constexpr WordClasses kReadElsewhere = WordClass::Particle | WordClass::Determiner | WordClass::PerUnit;

ChangeWord change_word(const QuestionDocument& doc, size_t i) {
  const TokenWord& word = doc.token_words[i];
  ChangeWord read{i, is_particle_after_verb(doc, i + 1) ? i + 2 : i + 1, told_verb_at(doc, i), {word.normal}};
  for (std::string& lemma : word_lemmas(word.written)) {
    if (std::find(read.forms.begin(), read.forms.end(), lemma) == read.forms.end())
      read.forms.push_back(std::move(lemma));
  }
  return read;
}

// Whether the relation's examples tell a verb of the word's sense and
// direction, or write the word in one of its forms.
bool told_by(const ChangeWord& word, const RelationRecord& record) {
  const std::vector<VerbSense>& told = record.example_verbs;
  if (!word.told.sense.empty() && std::find(told.begin(), told.end(), word.told) != told.end()) return true;
  return std::any_of(word.forms.begin(), word.forms.end(),
                     [&](const std::string& form) { return record.example_forms.contains(form); });
}

}  // namespace

// A verb's form before a noun ("a rising balloon", "a cooling fan") says
// what the thing is or does, which the thing's phrase reads where the
// story names that thing; the relation's verbs read the verbs.
void change_words_read(const StoryInput& input, StoryFacts& facts) {
  const QuestionDocument& doc = input.doc;
  for (size_t i : doc.words_to_read()) {
    if (doc.written_as(i, kReadElsewhere) || (doc.story().is_thing_modifier(i) && doc.is_noun_word(i + 1))) continue;
    facts.change_words.push_back(change_word(doc, i));
  }
}

void change_words_check(const QuestionAnalysis& analysis, const RelationPlacement& placement, std::vector<Doubt>&) {
  for (const ChangeWord& word : analysis.facts.change_words) {
    if (told_by(word, placement.record)) placement.marks.add(ReadRule::RelationText, word.token, word.end);
  }
}

}  // namespace qo
