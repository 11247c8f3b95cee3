// The record of what read each word; see read_marks.h.
#include "ask/question/read_marks.h"

namespace qo {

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
  return "?";
}

void ReadMarks::add(ReadRule rule, size_t first, size_t end) {
  const ReadMark mark{rule, static_cast<uint16_t>(first), static_cast<uint16_t>(end)};
  if (spilled_.empty() && count_ < kKept) {
    kept_[count_++] = mark;
    return;
  }
  if (spilled_.empty()) spilled_.assign(kept_.begin(), kept_.end());
  spilled_.push_back(mark);
}

const ReadMark* ReadMarks::covering(size_t i) const {
  const std::span<const ReadMark> marks = all();
  const auto mark =
      std::find_if(marks.begin(), marks.end(), [&](const ReadMark& m) { return m.first <= i && i < m.end; });
  return mark == marks.end() ? nullptr : &*mark;
}

}  // namespace qo
