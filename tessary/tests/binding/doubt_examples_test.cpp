// A question for every doubt of the reader's table: each row is shown by at
// least one question a student could type, read as the program reads it,
// and the doubts of the reading the report gives must hold the row's id. A
// row no question raises is a rule nobody can see at work, and one whose
// only raising reading always loses to another is a refusal the program
// never gives for its own reason.
//
// The examples are asked of the model's own pack or of the relation test
// model: the model has no relations and no quantity with a dimension, so
// the relation route and the units of a dimensioned input are shown there.
// A new row of the table needs one line here.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qo/ask/ask.h"
#include "qo/base/json.h"
#include "qo/pack/pack.h"
#include "relations_pack.h"
#include "shared/ask_model.h"

namespace {

enum class AskedOf { Model, Relations };

struct Example {
  std::string_view doubt;
  AskedOf pack;
  std::string_view question;
};

constexpr AskedOf kModel = AskedOf::Model;
constexpr AskedOf kRelations = AskedOf::Relations;

// In the order of the doubt table.
constexpr Example kExamples[] = {
    // Placing assignments, lists and choices.
    {"given_twice", kModel,
     "$5000 is invested at 5% interest compounded quarterly for 6 years, n = 12. How much is in the account?"},
    {"value_of_other_kind", kModel, "In triangle ABC, b = 8, c = 30\u00b0 and A = 60. Find a."},
    {"rate_form_unsaid", kModel, "What is the doubling time at a growth rate of 0.05 per year?"},
    {"money_point_unsaid", kModel, "Divide 1.200 \u20ac in the ratio 2:3."},
    {"needs_unit_of_kind", kRelations, "Find the momentum of a body with m = 3 and v = 4 m/s."},
    {"unit_contradicts_meaning", kModel, "convert deg = 1.2 rad to radians"},
    {"unit_on_pure_number", kModel, "In triangle ABC, b = 2 m, c = 150 cm and A = 60\u00b0. Find a"},
    {"word_before_names_result", kModel, "right triangle with leg a = 5 and hypotenuse b = 13"},
    {"assignment_not_read", kModel, "polar to rectangular: r = 4, theta = 60, unit = degrees please"},
    {"lists_not_told", kModel, "divide the polynomials with coefficients 1, 2, -5, 1 and 1, 0, -1"},
    {"several_values_written", kModel, "solve sin(x) + cos(x) = 1 for 0 <= x < 360"},
    {"pairs_read_by_form", kModel, "find the area of the triangle with vertices (0,0), (4,0) and (0,3)"},
    {"list_not_of_numbers", kModel, "find all x in [0, pi] with cos x = -0.5"},
    {"choice_written_otherwise", kModel, "Solve 2cos(x) = 1 on [0, 2pi) in degrees."},
    {"choice_is_asked", kModel,
     "in a right triangle angle A is 40 degrees and the side beside it is 8, find the hypotenuse"},
    // Written expressions. Two shapes of the parabola read "x^2 + 0x + 0"
    // as different parabolas; the stray "2" keeps every other capability
    // from placing all the question states, which would rank it first.
    {"expression_read_two_ways", kModel, "Find the focus and directrix of the parabola x^2 + 0x + 0 (2 marks)."},
    {"expression_units_differ", kModel, "solve 2x+y=7 kg and x-y=2 g"},
    {"division_order_unsaid", kModel, "Divide x^2 + 1 and 2x^3 + 3x^2 - x + 5."},
    // Stated numbers and their units.
    {"words_describe_result", kModel,
     "right triangle with an angle of 25 degrees and adjacent side 10, find the opposite side"},
    {"letter_names_result", kModel,
     "In a right triangle, angle B is 30 degrees and the hypotenuse is 10. Find the side opposite A."},
    {"asked_unit_named_otherwise", kModel,
     "A right triangle has legs 3 and 4. Find the hypotenuse in centimeters if the legs are in meters."},
    {"asked_unit_stated_otherwise", kModel,
     "A rectangular garden is 12.5 m long and 4 m wide. How much fencing in cm goes around it?"},
    // The asked output.
    {"asked_is_input", kModel, "10 to what power is 1000"},
    {"asked_as_symbol", kModel, "the x intercept of the line through (2, 3) and (4, 7)"},
    {"asked_word_unknown", kModel, "what is the greatest common factor of 36 and 48"},
    {"asked_result_of_word", kModel, "what is the slope of a line perpendicular to a line with slope 3/4"},
    {"other_result_letter", kModel,
     "In a right triangle, angle A is 30 degrees and the hypotenuse is 10. Find the side opposite B."},
    {"no_result_named", kModel, "what is the derivative of x^2"},
    {"other_qualified_result", kModel, "find the x-intercept of the line through (2,3) and (4,7)"},
    {"telling_word_unsaid", kModel, "what is the perimeter of a square with area 36"},
    {"asks_length", kModel, "how long is the line from (1,1) to (4,5)"},
    {"asks_count", kModel, "how many solutions does 3x - 2 < 10 have"},
    {"asked_form", kModel, "convert 5 miles to kilometers"},
    {"asked_quantity_unsaid", kModel,
     "with inflation of 3% per year, what will $100 be worth in today's money in 10 years"},
    {"asked_not_given", kModel, "Find the area of a triangle with sides 5, 5 and 6, and also its perimeter."},
    {"open_expression_asked", kModel, "Evaluate 2^x - 8."},
    // Notes on words that point elsewhere.
    {"word_unmentioned", kModel, "simplify sqrt(50)"},
    {"optional_input_mentioned", kModel, "Divide 120 in the ratio 3:5 with a third term."},
    {"conversion_other_way", kModel, "convert 3 radians to degrees and 2 degrees to radians"},
    {"sibling_untold", kModel, "round 3.14159 with n = 2"},
    {"matrix_by_columns", kModel, "Find the inverse of the matrix with row (4, 7) and column (2, 6)."},
    // The ledger.
    {"word_beside_value", kModel, "A right triangle has legs 3 and 4 slope. Find the hypotenuse."},
    {"changing_word_beside_value", kModel, "what percent of 80 is 20 more than 40"},
    {"letter_after_number", kModel,
     "$1.5k is invested at 5% interest compounded quarterly for 6 years. How much is in the account?"},
    {"mark_beside_value", kModel, "find |A| for A = [[8, 1], [3, 2]]"},
    {"power_not_read", kModel, "find the area under y = x^2 from 0 to 2"},
    {"fall_unsigned", kModel,
     "a population of 12,000 decays continuously at 2% per year. what is the population after 15 years"},
    {"condition_not_read", kModel,
     "In how many ways can a committee of 3 be chosen from 8 people if Sam must be on it?"},
    {"sentence_not_read", kModel, "Find the midpoint of (2, -3) and (8, 5). Then take its distance from the origin."},
    {"changing_word_repeated", kModel,
     "What is the slope of a line perpendicular to a line perpendicular to a line with slope 4?"},
    {"unit_not_read", kModel, "In cm, what is the perimeter of a rectangle 2 m long and 3 m wide?"},
    {"number_word_not_read", kModel,
     "$5000 is invested at 5% interest compounded four times yearly for 6 years. How much is in the account?"},
    // Doubts on every reading of a question.
    {"word_unknown", kModel,
     "A population of 500 grows continuously at 3 pct per year. Find the population after 10 years."},
    {"dots_after_number", kModel, "Find the sum of the infinite geometric series with first term 6 and ratio 0.111..."},
    {"function_not_read", kModel, "sin^2 (45 degrees)"},
    {"mark_not_read", kModel, "solve \u221bx = 3"},
    {"prime_mark_not_read", kModel, "Convert 30' to radians."},
    {"root_reach_unclear", kModel, "Find f(9) when f(x) = \u221a2x."},
    {"bracket_unmatched", kModel, "Solve 2x - 4 = 6(x."},
    {"relation_not_read", kModel, "solve x^2 - 5x + 6 is x"},
    {"relation_one_sided", kModel, "Solve x + y = 10, x - y ="},
    {"mark_one_sided", kModel, "Divide 120 in the ratio 3:5:"},
    {"word_inside_expression", kModel, "Expand (x pls 4)(x - 9)"},
    {"meaning_change", kModel,
     "If I invest $1000 at 6% interest compounded monthly, how much will I have after 2 years in thousands?"},
    {"model_meaning_change", kModel, "How long does it take to double at 7% simple interest?"},
    {"negation", kModel, "find the direction angle of <3,4> measured clockwise"},
    {"percent_names_result", kModel, "old 80 new 100 percent change"},
    {"real_restriction", kModel, "solve x^2 + 2x + 5 = 0, real solutions only"},
    {"word_unread", kModel,
     "A population of 5000 goes down continuously at 2% per year. Find the population after 10 years."},
    // The relation route.
    {"wording_not_read", kRelations,
     "A decelerating car has a mass of 3 kg and moves at 4 m/s. What is its kinetic energy?"},
    {"state_wording", kRelations, "A car speeds up from 2 m/s to 6 m/s in 4 s. What is its acceleration?"},
    {"list_of_values", kRelations, "The masses [1, 2] move at 4 m/s. What is their kinetic energy?"},
    {"relation_asked_unnamed", kRelations, "A 3 kg object moves at 4 m/s. How big is it?"},
    {"situation_unstated", kRelations, "A stone falls for 3 s. What height does it fall?"},
    {"relation_asked_word", kRelations, "A 3 kg object moves at 4 m/s. What is its average kinetic energy?"},
    {"asked_unit_other_dimension", kRelations, "A 2 kg ball moves at 4 m/s. What is its kinetic energy in newtons?"},
    {"things_untold", kRelations, "A cart carries a 3 kg load and moves at 4 m/s. What is its kinetic energy?"},
    {"value_said_of_other", kRelations, "What is the weight of a 2 kg body accelerating at 3 m/s^2?"},
    {"thing_counted", kRelations, "What is the weight of two 70 kg astronauts?"},
    {"thing_plural", kRelations, "A 2 kg ball moves at 3 m/s. What is the kinetic energy of the balls?"},
    {"plural_asked", kRelations, "A 2 kg ball moves at 3 m/s. What is their kinetic energy?"},
    {"state_read_as_change", kRelations, "How much heat is needed to warm 2 kg of water to 40 \u00b0C?"},
    {"change_read_as_state", kRelations, "What is the pressure of 1 mol of gas in 22.4 L heated by 10 K?"},
    {"phrase_word_apart", kRelations, "What is the weight of a 70 kg astronaut on the moon's surface?"},
    {"assumed_away_written", kRelations,
     "A stone is dropped and falls for 3 s with air resistance. What height does it fall?"},
    {"assumption_contradicted", kRelations,
     "A current of 2 A flows through a 5 ohm non-ohmic resistor. What is the voltage?"},
    {"temperature_default_changed", kRelations, "2 mol of gas is warmed in 0.05 m^3. What is the pressure?"},
    {"temperature_before_change", kRelations, "2 mol of gas at 300 K is warmed in 0.05 m^3. What is the pressure?"},
    {"named_quantity_unread", kRelations,
     "A car with a constant acceleration drives at 20 m/s for 30 s. How far does it travel?"},
    {"phrase_word_near", kRelations, "What is the weight of a 70 kg astronaut on the noon?"},
    {"thing_verb_unread", kRelations, "A braking car drives at 20 m/s for 30 s. How far does it travel?"},
    {"thing_kind_unread", kRelations, "A current of 2 A flows through a 5 ohm carbon resistor. What is the voltage?"},
    // Why no capability reads a question: the model's procedures read every
    // question its words find, so only a pack whose candidates are all
    // relations that fail to read it is left with no reading.
    {"operation_not_covered", kRelations,
     "What is the derivative of the kinetic energy of a 3 kg object moving at 4 m/s?"},
};

// Rows no question can raise, each with why. A row leaves this list as soon
// as an example raises it.
struct Unshown {
  std::string_view doubt;
  std::string_view why;
};

constexpr Unshown kUnshown[] = {
    {"expression_too_involved",
     "the grammar reads no structure twice from one token, so a question of at most 399 tokens takes a few steps "
     "a token, far under the budget of 16 a token"},
};

std::shared_ptr<const qo::Pack> pack_of(AskedOf pack) {
  return pack == AskedOf::Model ? ask_model::model_pack() : qo::relations_pack();
}

bool holds(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool has_example(std::string_view doubt) {
  return std::any_of(std::begin(kExamples), std::end(kExamples), [&](const Example& e) { return e.doubt == doubt; });
}

bool is_unshown(std::string_view doubt) {
  return std::any_of(std::begin(kUnshown), std::end(kUnshown), [&](const Unshown& u) { return u.doubt == doubt; });
}

std::string joined(std::span<const std::string_view> names) {
  std::string text;
  for (std::string_view name : names) text += (text.empty() ? "" : ", ") + std::string(name);
  return "[" + text + "]";
}

TEST(DoubtExamples, EveryRowOfTheTableHasAnExample) {
  for (std::string_view doubt : qo::doubt_names()) {
    EXPECT_TRUE(has_example(doubt) || is_unshown(doubt)) << "no example question raises " << doubt;
    EXPECT_FALSE(has_example(doubt) && is_unshown(doubt)) << doubt << " has an example, yet is listed as unshown";
  }
}

TEST(DoubtExamples, EveryExampleNamesARowOfTheTable) {
  const std::vector<std::string_view> rows = qo::doubt_names();
  for (const Example& e : kExamples) EXPECT_TRUE(holds(rows, e.doubt)) << e.doubt << " is no row of the doubt table";
  for (const Unshown& u : kUnshown) EXPECT_TRUE(holds(rows, u.doubt)) << u.doubt << " is no row of the doubt table";
}

TEST(DoubtExamples, EachExampleRaisesItsDoubtInTheReportedReading) {
  for (const Example& e : kExamples) {
    const qo::AskReport report = qo::read_question_report(pack_of(e.pack), e.question);
    EXPECT_TRUE(holds(report.doubts, e.doubt))
        << e.question << "\n    raises no " << e.doubt << ": its report has the doubts " << joined(report.doubts)
        << " and the outcome " << qo::json_write(report.outcome);
  }
}

}  // namespace
