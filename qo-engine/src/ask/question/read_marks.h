// The record of what read each word of a question: a mark is the rule that
// applied what the tokens [first, end) say, made where the rule applies it,
// not where it finds it; or that a rule doubted them, which keeps the
// reading from being answered by a doubt of its own. The question's
// document keeps the marks every reading shares (the asked clause's question
// words, the story's subject, the talk outside the task), and each reading
// keeps the marks of what its own steps applied or doubted (reading.h), a
// relation reading its stated values. It is a record beside `used`, the
// tokens the placing steps consumed: no step stops at a mark.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>
#include <vector>

namespace qo {

// The rules that mark what they read, by the step that applies them.
enum class ReadRule : uint8_t {
  // Shared by every reading of a question.
  AskedQuestionWords,  // "what is", "how much ... does it take", "find"
  TaskVerb,            // a task verb's particle, the lexicon's row with it: "out" of "work out"
  StorySubject,        // "Tom" of "Tom invests"
  Talk,                // talk outside the task: "can u" of "can u find"
  // The procedure route's placing steps.
  Expression,    // a written expression a shape read
  Assignment,    // "x = 3"
  NamedValue,    // a value named by a word of the capability's: "radius 3"
  ValueUnit,     // the unit written after a placed value
  Percent,       // the "%" after a placed value
  FramedNumber,  // a number between the words the capability writes around its symbol
  ListRun,       // a run of numbers read as a list
  ListValue,     // a list placed whole
  RatePeriod,    // the words of a rate's period read with the rate: "per year", "annually"
  PlacedNumber,  // a free number placed, with its "%", unit and unit words
  Choice,        // the choice word placed
  SuchThat,      // "such that" right before an expression placed
  ValueLead,     // the preposition that leads to a value placed: "on" of "on [0, 2pi)"
  // Both routes' target steps, and the asked clause.
  AskedOutput,     // the asked words the capability's output takes
  Target,          // the words the asked quantity was found by
  TargetEach,      // "all", "each" or "every" right before the asked noun or letter
  AskedVerb,       // the asked clause's verb, where the reading's texts write it
  CapabilityText,  // a word the capability's texts write with the same neighbour: "multiply out", "up to"
  AskedUnit,       // the unit the answer is asked in, with the word before it: "in kJ"
  AskedOfThing,    // a preposition of the asked clause that says what it asks of: "on" of "the force on it"
  // The relation route.
  StatedValue,  // a stated value with its unit, each of which a relation reading places
  Situation,    // a situation's phrase the relation reads: "on the moon"
  ThingPhrase,  // what a thing's phrase reads: "some" of "some oil", "cooling" of "a cooling fan", "on" of "on the way"
  ThingCount,   // a word that says how many of the story's things it means: "each" of "the weight of each"
  ImpliedValue,       // a phrase that implies a value: "from rest"
  AssumedAway,        // words an assumption sets aside, and what sets them aside: "with no heat loss"
  LedgerApplied,      // a word that changes a value, which the relation applies
  RelationText,       // a word of change the relation's examples tell in the same sense: "rises" of "is lifted"
  TemperatureChange,  // a word that heats or cools, which leaves the temperature the reading takes as it takes it
  ValueRole,          // the verb that makes a value placed into a difference a change: "raise" of "raise ... 10 K"
  VerbParticle,       // a particle read with its verb, which the relation takes
  // The question-wide steps.
  SetAsideNegation,  // "no" of "with no heat loss", which sets aside what the relation assumes away
};

struct ReadMark {
  ReadRule rule;
  bool doubted;    // the rule doubted the tokens rather than applied them
  uint16_t first;  // a question holds at most 400 tokens
  uint16_t end;
};

// The name of a rule, as the reader's trace prints it.
std::string_view read_rule_name(ReadRule rule);

// A reading's marks: the first few kept in place, so that a reading that
// marks no more than most do allocates nothing for them.
class ReadMarks {
 public:
  // The rule applied the tokens [first, end).
  void add(ReadRule rule, size_t first, size_t end) { push({rule, false, narrow(first), narrow(end)}); }
  // The rule doubted them: the reading is answered by that doubt alone.
  void doubt(ReadRule rule, size_t first, size_t end) { push({rule, true, narrow(first), narrow(end)}); }
  std::span<const ReadMark> all() const {
    return spilled_.empty() ? std::span<const ReadMark>(kept_.data(), count_) : std::span<const ReadMark>(spilled_);
  }
  size_t size() const { return all().size(); }
  // Keeps of the marks from the `first` on only those `keep` holds to.
  template <typename Keep>
  void keep_from(size_t first, Keep keep) {
    const std::span<const ReadMark> marks = all();
    std::vector<ReadMark> kept(marks.begin(), marks.begin() + static_cast<std::ptrdiff_t>(first));
    std::copy_if(marks.begin() + static_cast<std::ptrdiff_t>(first), marks.end(), std::back_inserter(kept), keep);
    if (kept.size() == marks.size()) return;
    *this = ReadMarks();
    for (const ReadMark& mark : kept) push(mark);
  }

 private:
  static uint16_t narrow(size_t token) { return static_cast<uint16_t>(token); }
  void push(const ReadMark& mark);

  static constexpr size_t kKept = 12;
  std::array<ReadMark, kKept> kept_{};
  uint8_t count_ = 0;
  std::vector<ReadMark> spilled_;  // every mark, once there are more than fit in place
};

// The first mark applied to each of `words`, sorted tokens, in one pass
// over the marks in the order they were made, the question's shared marks
// before the reading's own: a reading's marks are looked up once per
// reading, whatever the number of its words and marks. Per word, the mark
// that applied it first, null for none; `doubted` are the words a mark
// doubts, whether or not another applies them.
struct MarksOfWords {
  std::vector<const ReadMark*> applied;
  std::vector<bool> doubted;
};
MarksOfWords marks_of_words(std::span<const size_t> words, const ReadMarks& shared, const ReadMarks& own);

}  // namespace qo
