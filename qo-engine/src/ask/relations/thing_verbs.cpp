// The verbs a story tells before a thing's noun; see thing_verbs.h. The
// phrase and its head are the story's things' own (StoryPhrases::
// thing_phrase), and the verbs' forms in "-ing" before the head are read
// with them (ing_forms_before_head), so a word is weighed here only where a
// thing's phrase holds it before its noun: after the noun ("a car
// braking") it is the phrase's head or beyond it, and the rules of what
// follows a thing read it.
#include "ask/relations/thing_verbs.h"

#include <algorithm>

#include "ask/question/thing_places.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/relations/relation_reader.h"
#include "ask/relations/story_rules.h"

namespace qo {

namespace {

// The classes by which the lexicon reads a verb as one a story tells and
// a relation need not: "running", "flowing", "spinning".
constexpr WordClasses kStoryVerbClasses = WordClass::Story | WordClass::StoryVerb | WordClass::PhysicalVerb;

// The verb's form in "-ing" at `i`, the last part of a dashed word ("a
// slow-moving car"), where the lexicon reads it as no story's verb.
const WordPart* unread_verb_form(const QuestionTokens& q, size_t i) {
  const WordPart& form = q.parts(i).back();
  return form.classes.has(kStoryVerbClasses) ? nullptr : &form;
}

ThingVerb thing_verb(size_t token, const WordPart& verb) {
  ThingVerb read{token, verb.written, word_lemmas(verb.written)};
  read.forms.push_back(verb.written);
  return read;
}

bool holds_verb(std::span<const ThingVerb> verbs, size_t token) {
  return std::any_of(verbs.begin(), verbs.end(), [&](const ThingVerb& v) { return v.token == token; });
}

}  // namespace

std::vector<ThingVerb> read_thing_verbs(const StoryPhrases& phrases, std::span<const StoryThing> things) {
  const QuestionTokens& question = phrases.question();
  std::vector<ThingVerb> verbs;
  for (const StoryThing& thing : things) {
    if (thing.refers) continue;
    const std::optional<ThingPhrase> phrase = phrases.thing_phrase(thing.begin);
    if (!phrase) continue;
    for (const size_t k : ing_forms_before_head(phrases, *phrase)) {
      const WordPart* verb = unread_verb_form(question, k);
      if (verb != nullptr && !holds_verb(verbs, k)) verbs.push_back(thing_verb(k, *verb));
    }
  }
  std::sort(verbs.begin(), verbs.end(), [](const ThingVerb& a, const ThingVerb& b) { return a.token < b.token; });
  return verbs;
}

const ThingVerb* unread_thing_verb(std::span<const ThingVerb> verbs, const RelationRecord& relation) {
  const auto unread = std::find_if(verbs.begin(), verbs.end(),
                                   [&](const ThingVerb& verb) { return !relation.examples_write(verb.forms); });
  return unread == verbs.end() ? nullptr : &*unread;
}

void thing_verbs_read(const StoryInput& input, StoryFacts& facts) {
  facts.thing_verbs = read_thing_verbs(input.doc.story(), facts.things);
}

void thing_verbs_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                       std::vector<Doubt>& doubts) {
  const ThingVerb* unread = unread_thing_verb(analysis.facts.thing_verbs, placement.record);
  if (unread == nullptr) return;
  doubts.push_back(doubt(DoubtId::ThingVerbUnread, {unread->word}));
  placement.marks.doubt(ReadRule::ThingPhrase, unread->token, unread->token + 1);
}

}  // namespace qo
