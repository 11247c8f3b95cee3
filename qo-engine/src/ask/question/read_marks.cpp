// The record of what read each word; see read_marks.h.
#include "ask/question/read_marks.h"

#include <algorithm>

namespace qo {

// Keeps marks in the order they are made and resolves them to words: for each word, the first mark
// applied to it and whether one doubts it. Marks fill a fixed array, then move to a vector, and
// `marks_of_words` reads whichever is in use through `all()`. The pointers it returns lead into
// that storage, so neither record may be added to, moved or destroyed while they are in use.
std::string_view read_rule_name(ReadRule rule) {
  switch (rule) {
    case ReadRule::AskedQuestionWords: return "asked_question_words";
    case ReadRule::TaskVerb: return "task_verb";
    case ReadRule::StorySubject: return "story_subject";
    case ReadRule::Talk: return "talk";
    case ReadRule::StatedValue: return "stated_value";
    case ReadRule::Expression: return "expression";
    case ReadRule::Assignment: return "assignment";
    case ReadRule::NamedValue: return "named_value";
    case ReadRule::ValueUnit: return "value_unit";
    case ReadRule::Percent: return "percent";
    case ReadRule::FramedNumber: return "framed_number";
    case ReadRule::ListRun: return "list_run";
    case ReadRule::ListValue: return "list_value";
    case ReadRule::RatePeriod: return "rate_period";
    case ReadRule::PlacedNumber: return "placed_number";
    case ReadRule::Choice: return "choice";
    case ReadRule::SuchThat: return "such_that";
    case ReadRule::ValueLead: return "value_lead";
    case ReadRule::AskedOutput: return "asked_output";
    case ReadRule::Target: return "target";
    case ReadRule::TargetEach: return "target_each";
    case ReadRule::AskedVerb: return "asked_verb";
    case ReadRule::CapabilityText: return "capability_text";
    case ReadRule::AskedUnit: return "asked_unit";
    case ReadRule::AskedOfThing: return "asked_of_thing";
    case ReadRule::Situation: return "situation";
    case ReadRule::ThingPhrase: return "thing_phrase";
    case ReadRule::ThingCount: return "thing_count";
    case ReadRule::ImpliedValue: return "implied_value";
    case ReadRule::AssumedAway: return "assumed_away";
    case ReadRule::LedgerApplied: return "ledger_applied";
    case ReadRule::RelationText: return "relation_text";
    case ReadRule::TemperatureChange: return "temperature_change";
    case ReadRule::ValueRole: return "value_role";
    case ReadRule::VerbParticle: return "verb_particle";
    case ReadRule::SetAsideNegation: return "set_aside_negation";
  }
  // Reached only by a value with no case above; a new rule needs its own case or the trace prints
  // "?".
  return "?";
}

void ReadMarks::push(const ReadMark& mark) {
  if (spilled_.empty() && count_ < kKept) {
    kept_[count_++] = mark;
    return;
  }
  // The thirteenth mark copies the first twelve over, so that `all()` stays one run in order; from
  // then on the array is no longer read.
  if (spilled_.empty()) spilled_.assign(kept_.begin(), kept_.end());
  spilled_.push_back(mark);
}

// Each word is found by the first applied mark that covers it and never
// weighed again: the words still to find are a chain each links past the
// words found (halved as it is walked), so that a mark is looked up once,
// however many words it covers or other marks cover them.
MarksOfWords marks_of_words(std::span<const size_t> words, const ReadMarks& shared, const ReadMarks& own) {
  MarksOfWords found{std::vector<const ReadMark*>(words.size(), nullptr), std::vector<bool>(words.size(), false)};
  if (words.empty()) return found;
  // The extra entry past the last word links to itself for good, so a walk ends there when no word
  // is left.
  std::vector<size_t> unfound(words.size() + 1);
  for (size_t w = 0; w < unfound.size(); ++w) unfound[w] = w;
  const auto next_unfound = [&](size_t w) {
    while (unfound[w] != w) {
      unfound[w] = unfound[unfound[w]];
      w = unfound[w];
    }
    return w;
  };
  for (const ReadMarks* marks : {&shared, &own}) {
    for (const ReadMark& mark : marks->all()) {
      // The search needs `words` in ascending order.
      const auto begin = static_cast<size_t>(std::lower_bound(words.begin(), words.end(), mark.first) - words.begin());
      // A doubt leaves the chain alone, so a word it covers can still take an applied mark.
      if (mark.doubted) {
        for (size_t w = begin; w < words.size() && words[w] < mark.end; ++w) found.doubted[w] = true;
        continue;
      }
      // With words 2, 5, 7, a mark on [4, 8) takes 5 and 7; a later one on [0, 6) takes 2, then
      // jumps past the end.
      for (size_t w = next_unfound(begin); w < words.size() && words[w] < mark.end; w = next_unfound(w)) {
        found.applied[w] = &mark;
        unfound[w] = w + 1;
      }
    }
  }
  return found;
}

}  // namespace qo
