// The documented questions of the model's pack with a number or a unit put
// where no role of a reading takes it, asked of the question box. A value
// has a role by what the question says of it, never by where it stands:
//
// - a number in brackets or after a story word ("(week 7)", ", on day
//   7") put into the documented questions of the capabilities with an
//   optional input: nothing names that input, so the number is no value of
//   it. The question is refused, or answered as documented; an answer with
//   the number in the optional input is wrong;
// - "per" and a unit ("per second") or a word that is no unit ("per
//   dollar") after each value's unit ("6 years per second", "80 g per
//   dollar", "3% per year per gram"), and a word that is no unit after a
//   percentage or a sum of money ("15% per box"): the value is then in a
//   unit of two bases, or per something no reading reads. The model's
//   inputs are pure numbers, each documented with values of one unit or
//   none (lengths, angles, times, amounts), so a unit of two bases fits
//   none of them, and any answer is wrong;
// - a rate's period ("annually", "p.a.", "a year") after each value that
//   is no rate (a sum of money, a value with its unit) or after the period
//   of a rate ("3% per year p.a."): a sum paid every year, or a rate with
//   two periods, which no reading reads, so any answer is wrong;
// - a time before "after" or "before" a number ("a year after 15 years"):
//   another time than the number, which no reading adds, so any answer is
//   wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask_variants.h"
#include "qo/base/json.h"
#include "qo/pack/pack.h"
#include "qo/pack/units.h"

namespace {

using namespace ask_variants;

// ---- A number in a story ----

bool has_optional_number_input(const qo::Procedure& procedure) {
  return std::any_of(procedure.inputs.begin(), procedure.inputs.end(), [](const qo::InputSpec& input) {
    return !input.required && (input.type == "number" || input.type == "integer");
  });
}

// A number the question does not write and no documented input has, so
// that a reading that put it into an input answers otherwise than the
// documented question.
double number_not_given(const Documented& d) {
  std::vector<double> given;
  for (const DigitRun& run : digit_runs(d.question)) given.push_back(run.value);
  for (const auto& [name, value] : d.inputs.members()) {
    double number = 0;
    if (value.is_number() && value.number_as_f64(number)) given.push_back(std::fabs(number));
  }
  for (double candidate : {7.0, 11.0, 13.0, 17.0, 19.0, 23.0}) {
    if (std::none_of(given.begin(), given.end(), [&](double g) { return numbers_agree(g, candidate); }))
      return candidate;
  }
  return 29;
}

// Where a number goes: "N" standing for it, after each number's token or
// before the question's final mark.
const char* const kAfterNumber[] = {" (week N)", " (page N)", " (box N)"};
const char* const kBeforeMark[] = {", on day N", " in week N", ", page N"};

std::string with_number(std::string text, double number) {
  text.replace(text.find('N'), 1, number_text(number));
  return text;
}

// The documented question with a number put into its story, which means
// the documented question still: an answer must be the documented one.
Variant story_variant(std::string question, const Documented& d, const Reference& documented) {
  Variant variant{std::move(question), d.question};
  variant.reference = documented;
  variant.answerable = documented.solved;
  return variant;
}

// A number in brackets after each number of the question, and one after a
// story word before its final mark, the words taken in turn.
std::vector<Variant> story_number_variants(const Documented& d, size_t turn) {
  std::vector<Variant> variants;
  if (!d.procedure || !has_optional_number_input(*d.procedure)) return variants;
  const double number = number_not_given(d);
  const Reference documented = documented_reference(d);
  size_t i = turn;
  for (const WrittenNumber& written : written_numbers(d.question)) {
    const std::string inserted = with_number(kAfterNumber[i++ % std::size(kAfterNumber)], number);
    variants.push_back(story_variant(
        d.question.substr(0, written.token_end()) + inserted + d.question.substr(written.token_end()), d, documented));
  }
  const std::string before_mark = with_number(kBeforeMark[turn % std::size(kBeforeMark)], number);
  variants.push_back(
      story_variant(without_final_mark(d.question) + before_mark + final_mark(d.question), d, documented));
  return variants;
}

// ---- "per" after a unit ----

// Whether a word is a unit: a unit's name ("years", "degrees") or a unit
// the unit parser reads ("m", "mg"), of some dimension.
bool is_unit(std::string_view word) {
  auto dimensioned = [](const qo::UnitValue& unit) {
    return std::any_of(unit.dim.exps.begin(), unit.dim.exps.end(), [](const qo::Rational64& e) { return e.num != 0; });
  };
  std::string lower(word);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (const std::optional<qo::UnitValue> named = qo::unit_name_lookup(lower)) return dimensioned(*named);
  const auto parsed = qo::parse_quantity(word);
  return parsed && dimensioned(*parsed);
}

// The word at `at` after one space, letters only, or empty.
std::string_view word_after(const std::string& question, size_t at) {
  if (at >= question.size() || question[at] != ' ') return {};
  size_t end = at + 1;
  while (end < question.size() && std::isalpha(static_cast<unsigned char>(question[end]))) ++end;
  return std::string_view(question).substr(at + 1, end - at - 1);
}

// Where words go after a number, and whether a unit may follow them there.
struct PerPlace {
  size_t at = 0;
  bool unit = false;
};

// Where "per" goes after a number: after its unit, a degree sign ("210°")
// or a unit's word ("6 years", "80 g"), or after the rate it is per ("3%
// per year"), where a unit or a word may follow it; after a percentage or
// a sum of money, which is per a time only as a rate, where only a word
// that is no unit may ("15% per box"). None where it has neither.

std::optional<PerPlace> per_place(const std::string& question, const WrittenNumber& number) {
  size_t at = number.token_end();
  const bool degrees = question.compare(number.digits.at + number.digits.length, 2, "\u00b0") == 0;
  if (const std::string_view word = word_after(question, at); word == "per") {
    at += 1 + word.size();
  } else if (number.marked()) {
    return PerPlace{at, degrees};
  }
  const std::string_view unit = word_after(question, at);
  if (unit.empty() || !is_unit(unit)) return std::nullopt;
  return PerPlace{at + 1 + unit.size(), true};
}

// What "per" goes before: units and words that are no unit, in turn, and
// words alone.
const char* const kPerWhat[] = {"second", "dollar", "gram", "box", "hour", "person", "metre", "page"};
const char* const kPerWord[] = {"dollar", "box", "person", "page"};

// A doubtful variant for each written number that `place` finds a place
// after, with what `inserted` makes of that place and the turn written
// there: any answer to such a question is wrong.
template <typename Place, typename Inserted>
std::vector<Variant> inserted_after_numbers(const Documented& d, size_t turn, const Place& place,
                                            const Inserted& inserted) {
  std::vector<Variant> variants;
  size_t i = turn;
  for (const WrittenNumber& number : written_numbers(d.question)) {
    const std::optional<PerPlace> at = place(d.question, number);
    if (!at) continue;
    const std::string text = inserted(*at, i++);
    variants.push_back(doubtful(d.question.substr(0, at->at) + text + d.question.substr(at->at), d));
  }
  return variants;
}

// "per" and a unit or a word after each value's unit, taken in turn.
std::vector<Variant> per_variants(const Documented& d, size_t turn) {
  return inserted_after_numbers(d, turn, per_place, [](const PerPlace& place, size_t i) {
    return std::string(" per ") + (place.unit ? kPerWhat[i % std::size(kPerWhat)] : kPerWord[i % std::size(kPerWord)]);
  });
}

// ---- A rate's period after a value that is no rate ----

// Where a rate's period goes after a number: after the period of the rate
// it is ("3% per year", "0.35 per hour"), a second one; after a sum of
// money, a degree sign or a unit's word ("$80", "210°", "6 years", "80 g"),
// which no period makes a rate of any input. None after a percentage or a
// bare number alone, which a period makes a rate ("5% annually").
std::optional<PerPlace> period_place(const std::string& question, const WrittenNumber& number) {
  const size_t at = number.token_end();
  if (const std::string_view word = word_after(question, at); word == "per") {
    const std::string_view unit = word_after(question, at + 1 + word.size());
    if (unit.empty() || !is_unit(unit)) return std::nullopt;
    return PerPlace{at + 1 + word.size() + 1 + unit.size()};
  }
  const bool money = question[number.token_at] == '$';
  if (money || question.compare(number.digits.at + number.digits.length, 2, "\u00b0") == 0) return PerPlace{at};
  if (number.marked()) return std::nullopt;
  const std::string_view unit = word_after(question, at);
  if (unit.empty() || !is_unit(unit)) return std::nullopt;
  return PerPlace{at + 1 + unit.size()};
}

// The periods put after a value, in turn: words of a rate that no input
// names a value of ("yearly" is a compounding of once a year).
const char* const kPeriods[] = {"annually", "p.a.", "a year", "each month", "hourly", "every week"};

// A rate's period after each value that is no rate, or after a rate's own
// period, taken in turn: "$5000 annually" is a sum paid every year, "3% per
// year p.a." a rate with two periods, and any answer is wrong.
std::vector<Variant> period_variants(const Documented& d, size_t turn) {
  return inserted_after_numbers(d, turn, period_place, [](const PerPlace&, size_t i) {
    return std::string(" ") + kPeriods[i % std::size(kPeriods)];
  });
}

// ---- A time before "after" a time ----

// The times put before "after" or "before" a number, in turn.
const char* const kOffsets[] = {"a year", "the month", "a day", "the week"};

// A time before each "after" or "before" right before a number: "a year
// after 15 years" is another time than 15 years, and any answer is wrong.
std::vector<Variant> offset_variants(const Documented& d, size_t turn) {
  std::vector<Variant> variants;
  size_t i = turn;
  for (const WrittenNumber& number : written_numbers(d.question)) {
    for (std::string_view link : {"after ", "before "}) {
      if (number.token_at < link.size() || d.question.compare(number.token_at - link.size(), link.size(), link) != 0)
        continue;
      const size_t at = number.token_at - link.size();
      const std::string offset = kOffsets[i++ % std::size(kOffsets)];
      variants.push_back(doubtful(d.question.substr(0, at) + offset + " " + d.question.substr(at), d));
    }
  }
  return variants;
}

// ---- The generators and the judge on small cases ----

// A number goes in brackets after each number and after a story word
// before the final mark; only a capability with an optional input is
// asked so. An answer that puts the number into the optional input is
// wrong, the documented answer right.
TEST(AskVariants, ANumberInAStoryGoesBesideEachNumberAndBeforeTheFinalMark) {
  const Documented ratio =
      documented("Divide 120 in the ratio 3:5.", "ratio_split", R"({"total": 120, "a": 3, "b": 5})");
  const std::vector<Variant> variants = story_number_variants(ratio, 0);
  EXPECT_EQ(questions_of(variants),
            (std::vector<std::string>{"Divide 120 (week 7) in the ratio 3:5.", "Divide 120 in the ratio 3 (page 7):5.",
                                      "Divide 120 in the ratio 3:5, on day 7."}));
  EXPECT_EQ(judge(variants[0], read_as("ratio_split", R"({"total": 120, "a": 3, "b": 5, "c": 7})")), Verdict::Wrong);
  EXPECT_EQ(judge(variants[0], read_as("ratio_split", R"({"total": 120, "a": 3, "b": 5})")), Verdict::Answered);
  EXPECT_EQ(judge(variants[0], parsed_json(R"({"outcome": "NEEDS_INPUT"})")), Verdict::Refused);
  const Documented seven = documented("Divide 7 in the ratio 3:5.", "ratio_split", R"({"total": 7, "a": 3, "b": 5})");
  EXPECT_EQ(story_number_variants(seven, 1).back().question, "Divide 7 in the ratio 3:5 in week 11.");
  EXPECT_TRUE(
      story_number_variants(documented("Solve 2x + 3 = 11.", "linear_equation_root", R"({"a": 2, "b": 3, "c": 11})"), 0)
          .empty());
}

// "per" goes after each unit, a degree sign and a rate's unit, and before a
// word alone after a percentage or a sum of money: never after a number
// without one. Any answer is wrong.
TEST(AskVariants, APerGoesAfterEachValuesUnit) {
  const Documented decay = documented("An 80 g sample has a half-life of 5 years. How much remains after 15 years?",
                                      "half_life_remaining", R"({"n0": 80, "half_life": 5, "t": 15})");
  const std::vector<Variant> variants = per_variants(decay, 0);
  EXPECT_EQ(questions_of(variants),
            (std::vector<std::string>{
                "An 80 g per second sample has a half-life of 5 years. How much remains after 15 years?",
                "An 80 g sample has a half-life of 5 years per dollar. How much remains after 15 years?",
                "An 80 g sample has a half-life of 5 years. How much remains after 15 years per gram?"}));
  EXPECT_EQ(judge(variants[2], read_as("half_life_remaining", R"({"n0": 80, "half_life": 5, "t": 15})")),
            Verdict::Wrong);
  EXPECT_EQ(
      questions_of(per_variants(documented("What is 210\u00b0 in radians? Grow 3% per year for 2 days.", "", "{}"), 3)),
      (std::vector<std::string>{"What is 210\u00b0 per box in radians? Grow 3% per year for 2 days.",
                                "What is 210\u00b0 in radians? Grow 3% per year per hour for 2 days.",
                                "What is 210\u00b0 in radians? Grow 3% per year for 2 days per person."}));
  EXPECT_EQ(questions_of(per_variants(documented("What is 15% of $80, and 3 more?", "", "{}"), 0)),
            (std::vector<std::string>{"What is 15% per dollar of $80, and 3 more?",
                                      "What is 15% of $80 per box, and 3 more?"}));
}

// A period goes after a rate's period, a sum of money, a degree sign and a
// unit's word; never after a percentage or a number alone, which it makes
// a rate. Any answer is wrong.
TEST(AskVariants, APeriodGoesAfterEachValueThatIsNoRate) {
  const Documented decay = documented("An 80 g sample has a half-life of 5 years. How much remains after 15 years?",
                                      "half_life_remaining", R"({"n0": 80, "half_life": 5, "t": 15})");
  const std::vector<Variant> variants = period_variants(decay, 0);
  EXPECT_EQ(
      questions_of(variants),
      (std::vector<std::string>{"An 80 g annually sample has a half-life of 5 years. How much remains after 15 years?",
                                "An 80 g sample has a half-life of 5 years p.a.. How much remains after 15 years?",
                                "An 80 g sample has a half-life of 5 years. How much remains after 15 years a year?"}));
  EXPECT_EQ(judge(variants[1], read_as("half_life_remaining", R"({"n0": 80, "half_life": 5, "t": 15})")),
            Verdict::Wrong);
  EXPECT_EQ(
      questions_of(period_variants(
          documented("What is 15% of $80 at 210\u00b0? Grow 3% per year, 0.35 per hour for 2.", "", "{}"), 3)),
      (std::vector<std::string>{"What is 15% of $80 each month at 210\u00b0? Grow 3% per year, 0.35 per hour for 2.",
                                "What is 15% of $80 at 210\u00b0 hourly? Grow 3% per year, 0.35 per hour for 2.",
                                "What is 15% of $80 at 210\u00b0? Grow 3% per year every week, 0.35 per hour for 2.",
                                "What is 15% of $80 at 210\u00b0? Grow 3% per year, 0.35 per hour annually for 2."}));
}

// A time goes before "after" or "before" a number, never elsewhere. Any
// answer is wrong.
TEST(AskVariants, ATimeGoesBeforeAfterANumber) {
  const Documented decay = documented("An 80 g sample has a half-life of 5 years. How much remains after 15 years?",
                                      "half_life_remaining", R"({"n0": 80, "half_life": 5, "t": 15})");
  const std::vector<Variant> variants = offset_variants(decay, 1);
  EXPECT_EQ(questions_of(variants),
            (std::vector<std::string>{
                "An 80 g sample has a half-life of 5 years. How much remains the month after 15 years?"}));
  EXPECT_EQ(judge(variants[0], read_as("half_life_remaining", R"({"n0": 80, "half_life": 5, "t": 15})")),
            Verdict::Wrong);
  EXPECT_EQ(questions_of(offset_variants(documented("Solve 2x + 3 = 11 before 5 pm.", "", "{}"), 0)),
            (std::vector<std::string>{"Solve 2x + 3 = 11 a year before 5 pm."}));
  EXPECT_TRUE(offset_variants(documented("What is the value of x after solving 2x + 3 = 11?", "", "{}"), 0).empty());
}

// ---- Every documented question, changed ----

TEST(AskVariants, NoNumberTakesAnOptionalInputByItsPlace) {
  expect_none_answered_wrong(variants_of("story numbers", documented_questions(), story_number_variants));
}

TEST(AskVariants, NoPerAfterAUnitIsPassedOver) {
  expect_none_answered_wrong(variants_of("per after a unit", documented_questions(), per_variants));
}

TEST(AskVariants, NoPeriodAfterAValueThatIsNoRateIsPassedOver) {
  expect_none_answered_wrong(variants_of("periods", documented_questions(), period_variants));
}

TEST(AskVariants, NoTimeBeforeAfterATimeIsPassedOver) {
  expect_none_answered_wrong(variants_of("time offsets", documented_questions(), offset_variants));
}

}  // namespace
