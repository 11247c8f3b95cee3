// The table of the reader's doubts and of the causes of unplaced values;
// see doubts.h.
#include "ask/doubts/doubts.h"

#include <array>
#include <cassert>

namespace qo {

namespace {

using D = DoubtId;

// In the order of DoubtId, which a static assertion holds it to.
constexpr auto kDoubts = std::to_array<DoubtRow>({
    {D::GivenTwice, "given_twice", "placing", "{} is given twice",
     "an input stated twice with two values has no one value to run with"},
    {D::ValueOfOtherKind, "value_of_other_kind", "placing", "{} is {}, but {} is {}",
     "an angle assigned to a side, or a side to an angle, is another triangle"},
    {D::RateFormUnsaid, "rate_form_unsaid", "placing",
     "'{}' does not say whether the rate {} is a percentage or a decimal",
     "'a growth rate of 0.05' read as 0.05%, 'r = 5' as 500%"},
    {D::MoneyPointUnsaid, "money_point_unsaid", "placing",
     "the point in the sum of money '{}' may separate thousands, not the cents",
     "'divide 1.200 € in the ratio 2:3' answered as the parts of 1.2 euros where 1200 euros may be meant"},
    {D::NeedsUnitOfKind, "needs_unit_of_kind", "placing", "{} needs a unit of its kind",
     "a quantity with a dimension cannot take a bare number"},
    {D::UnitContradictsMeaning, "unit_contradicts_meaning", "placing", "{} is {}, but {} is written after it",
     "degrees assigned to an input in radians, or the other way, would be run unconverted"},
    {D::UnitOnPureNumber, "unit_on_pure_number", "placing", "{} is a pure number, but a unit is written after it",
     "a pure number takes no unit, so the value would be run without it"},
    {D::WordBeforeNamesResult, "word_before_names_result", "placing", "the word before {} names a result, not {}",
     "'hypotenuse a = 13' uses the letter of a leg for the hypotenuse"},
    {D::AssignmentNotRead, "assignment_not_read", "placing", "{} is written as an expression this reader does not read",
     "a choice written with more than one word would be read by its first word alone"},
    {D::ListsNotTold, "lists_not_told", "placing", "which list is which is not clear from the words before them",
     "two lists could go into two list inputs either way round"},
    {D::SeveralValuesWritten, "several_values_written", "placing", "several values of {} are written",
     "the question writes two values of one input and no rule picks one"},
    {D::PairsReadByForm, "pairs_read_by_form", "placing", "points written as pairs are read only by a documented form",
     "two pairs of numbers could be points, vectors or lists in either order"},
    {D::ListNotOfNumbers, "list_not_of_numbers", "placing", "a list that is not a list of numbers",
     "a list holding words or expressions has no values to run with"},
    {D::ChoiceWrittenOtherwise, "choice_written_otherwise", "placing", "{} is {}, but the question writes {}",
     "'on [0, 2pi) in degrees' places radians from the interval and asks in degrees"},
    {D::ChoiceIsAsked, "choice_is_asked", "placing", "the {} is asked, so the question does not say which {}",
     "a choice that is also a result names what is asked, not what is given"},
    {D::ExpressionReadTwoWays, "expression_read_two_ways", "expressions",
     "the written expressions can be read in more than one way",
     "two documented shapes place different values from the same expression"},
    {D::ExpressionTooInvolved, "expression_too_involved", "expressions",
     "the written expression is too involved to read",
     "an expression past the grammar's budget of steps is read by no step"},
    {D::ExpressionUnitsDiffer, "expression_units_differ", "units",
     "the written expressions state their values in more than one unit",
     "the values of one expression in two units would be run unconverted"},
    {D::DivisionOrderUnsaid, "division_order_unsaid", "expressions",
     "the words do not say which written expression is divided by the other",
     "'divide x^2 + 1 and 2x^3 + 5' answered with either as the divisor"},
    {D::WordsDescribeResult, "words_describe_result", "numbers", "the words before {} describe a result, not {}",
     "'the area is 12' states a result, which no input takes"},
    {D::LetterNamesResult, "letter_names_result", "numbers", "{} is a result, but its value is read as {}",
     "'angle B is 30' placed into the angle A of a capability whose B is a result"},
    {D::AskedUnitNamedOtherwise, "asked_unit_named_otherwise", "units",
     "the question asks for the result in '{}', but names '{}' too",
     "the result would be given in the unit of the values, not the one asked"},
    {D::AskedUnitStatedOtherwise, "asked_unit_stated_otherwise", "units",
     "the question asks for the result in '{}', but states its values in '{}'",
     "the result would be given in the unit of the values, not the one asked"},
    {D::AskedIsInput, "asked_is_input", "target", "the asked quantity is the input {}",
     "a question asking for what the capability takes asks another capability"},
    {D::AskedAsSymbol, "asked_as_symbol", "target", "the asked quantity is written as the symbol '{}'",
     "a letter no output has names no result of the capability"},
    {D::AskedWordUnknown, "asked_word_unknown", "target", "the asked '{}' is not a word of this capability",
     "the question asks for a quantity the capability does not give"},
    {D::AskedResultOfWord, "asked_result_of_word", "target",
     "the question asks about a result of '{}', which this capability does not name",
     "'the slope of the line perpendicular to it' asks about another line"},
    {D::OtherResultLetter, "other_result_letter", "target", "the question names the result {} beside {}",
     "'find the side opposite B' read for the side opposite A"},
    {D::NoResultNamed, "no_result_named", "target", "the question does not name a result this capability gives",
     "no output of the capability is what the question asks for"},
    {D::OtherQualifiedResult, "other_qualified_result", "target", "the result is the {}, not the {} asked",
     "the x-intercept asked of a capability that gives the y-intercept"},
    {D::TellingWordUnsaid, "telling_word_unsaid", "target",
     "the result is the '{}' one, which the question does not say",
     "the smaller of two boundary points shown where the question does not say which"},
    {D::AsksLength, "asks_length", "target", "the question asks for a length, which {} is not",
     "'how long is the line from (1, 1) to (4, 5)' answered with its slope"},
    {D::AsksCount, "asks_count", "target",
     "the question asks how many {}s there are, which this capability does not count",
     "'how many solutions' answered with the solutions' boundary"},
    {D::AskedForm, "asked_form", "target",
     "the question asks for the value as '{}', which this capability does not give",
     "'write 4500 as a number' answered in scientific notation"},
    {D::AskedQuantityUnsaid, "asked_quantity_unsaid", "target", "the question does not say which quantity it asks for",
     "a question with no asked noun and no task asks for nothing this reading can tell"},
    {D::AskedNotGiven, "asked_not_given", "target",
     "the question also asks for the {}, which this capability does not give",
     "'the area ... and also its perimeter' answered with the area alone"},
    {D::OpenExpressionAsked, "open_expression_asked", "target",
     "'{}' asks about an expression in {} that states no relation and no value of it, which this capability does "
     "not read",
     "'evaluate 2^x - 8' answered with x = 3, 'what is x^2 - 5x + 6?' with its factors, 'solve 3x + 6' with its "
     "inverse"},
    {D::WordUnmentioned, "word_unmentioned", "notes",
     "the question asks about '{}', which this capability does not mention",
     "a telling word of the asked clause that the capability never uses asks another capability"},
    {D::OptionalInputMentioned, "optional_input_mentioned", "notes",
     "the question mentions '{}' of the optional input {}, which is not read",
     "an optional input the question speaks of would be run with its default"},
    {D::ConversionOtherWay, "conversion_other_way", "notes",
     "the question converts {} '{}', the other way from this capability",
     "'rectangular to polar' asked of the capability that converts polar to rectangular"},
    {D::SiblingUntold, "sibling_untold", "notes", "the question does not say '{}', which tells this capability from {}",
     "two capabilities with the same inputs compute different things from them"},
    {D::MatrixByColumns, "matrix_by_columns", "notes",
     "the question names the matrix's '{}', and this capability reads a matrix by its rows",
     "'the matrix with row (4, 7) and column (2, 6)' inverted as the matrix with rows (4, 7) and (2, 6)"},
    {D::WordBesideValue, "word_beside_value", "ledger", "the word '{}' beside '{}' is not read",
     "'a rectangle is 15 cm long' read as a width of 15 where no word beside it says so"},
    {D::ChangingWordBesideValue, "changing_word_beside_value", "ledger",
     "the word '{}' changes '{}', and this reading does not apply it",
     "'the reciprocal of 8/3' answered as 8/3, '3 thousandths' as 3, 'over 1200' as 1200"},
    {D::LetterAfterNumber, "letter_after_number", "ledger", "the letter '{}' beside '{}' is not read",
     "'$1.5k' answered as 1.5 dollars, '500k' as 500"},
    {D::MarkBesideValue, "mark_beside_value", "ledger", "the mark '{}' beside '{}' is not read", "'4!' answered as 4"},
    {D::PowerNotRead, "power_not_read", "ledger", "the mark '^' is not read",
     "'the determinant of A^2' answered as the determinant of A"},
    {D::FallUnsigned, "fall_unsigned", "ledger", "the question says '{}', for which {} is negative",
     "'decays at 2%' answered as a growth of 2%"},
    {D::ConditionNotRead, "condition_not_read", "ledger", "the condition '{}' holds no value this reading reads",
     "'a committee of 3 from 8 people if Sam must be on it' answered as any committee of 3"},
    {D::SentenceNotRead, "sentence_not_read", "ledger", "the words from '{}' after what is asked are not read",
     "'solve x^2 - 5x + 6 = 0. Multiply the roots.' answered with the roots"},
    {D::ChangingWordRepeated, "changing_word_repeated", "ledger",
     "the word '{}' is written again, and this reading reads it once",
     "'the inverse of the inverse of f(x)' answered as the inverse of f"},
    {D::UnitNotRead, "unit_not_read", "ledger", "the unit '{}' stands with no value this reading reads",
     "'the perimeter of a 2 m by 3 m rectangle, answer in cm' answered in metres"},
    {D::NumberWordNotRead, "number_word_not_read", "ledger",
     "the number '{}' is written in words, which this reading does not read",
     "'compounded four times yearly' read as compounded once a year"},
    {D::WordUnknown, "word_unknown", "question", "the word '{}' is not known",
     "'a population of 2 lakh' answered as a population of 2, '3 pct' as a rate of 3"},
    {D::DotsAfterNumber, "dots_after_number", "question", "the dots after '{}' are not read",
     "'ratio 0.111...' answered with the ratio 0.111, '16.666...%' as 16.666"},
    {D::FunctionNotRead, "function_not_read", "question",
     "the question writes '{}' as a function this reader does not read", "'exp(x) = 5' answered as x = 5"},
    {D::MarkNotRead, "mark_not_read", "question", "the question writes '{}', which this reader does not read",
     "'x ≠ 3' answered as x = 3"},
    {D::PrimeMarkNotRead, "prime_mark_not_read", "question", "the prime mark '{}' after '{}' is not read",
     "'f(2)'' answered as f(2), '30'' to radians as 30 degrees, 'length 8'' as a length of 8"},
    {D::RootReachUnclear, "root_reach_unclear", "question", "the root sign before '{}' does not say how far it reaches",
     "'√2x' answered as √(2x) where √2·x may be meant"},
    {D::BracketUnmatched, "bracket_unmatched", "question", "the bracket '{}' is not matched",
     "'solve 2x - 4 = 6(x' answered as 2x - 4 = 6, 'sqrt(2x + 3)) = x' without its right side"},
    {D::RelationNotRead, "relation_not_read", "question", "'{}' beside '{}' is a relation this reader does not read",
     "'solve x^2 - 5x + 6 is x' answered with the roots of x^2 - 5x + 6"},
    {D::RelationOneSided, "relation_one_sided", "question", "'{}' beside '{}' has nothing on its other side",
     "'solve 4x + 1 =' or 'solve = 4x + 1' answered with the inverse of 4x + 1, 'x + y = 10, x - y =' as if x - y "
     "were 0"},
    {D::MarkOneSided, "mark_one_sided", "question", "'{}' after '{}' has nothing on its other side",
     "'solve 2x + 3 = 11 -' answered as x = 4 and 'the ratio 3:5:' or 'the ratio 3:5 and' as 3:5, where a term "
     "may be cut off"},
    {D::WordInsideExpression, "word_inside_expression", "question", "the word '{}' stands inside '{}'",
     "'expand (x pls 4)(x - 9)' answered as (x + 4)(x - 9), 'solve 2x + 3 = kindly x' with the inverse of 2x + 3"},
    {D::MeaningChange, "meaning_change", "question",
     "the word '{}' changes the meaning in a way this reader does not read",
     "'round 2.71 up', 'is doubled', '2 dozen' answered as if the word were not there"},
    {D::ModelMeaningChange, "model_meaning_change", "question",
     "the word '{}' changes the meaning in a way this reader does not read",
     "a wording the model lists as changing what its capabilities are asked ('simple interest', '3 hours ago')"},
    {D::Negation, "negation", "question", "the word '{}' changes the meaning in a way this reader does not read",
     "'not', 'except', 'clockwise' turn what is asked round"},
    {D::PercentNamesResult, "percent_names_result", "question",
     "the percent sign before '{}' may name the result, not the number before it",
     "'new 100 percent change' read as a new value of 100"},
    {D::RealRestriction, "real_restriction", "question",
     "the question keeps to '{}' numbers, and this capability's results may be complex",
     "complex roots shown for a question over the reals"},
    {D::WordUnread, "word_unread", "question", "the word '{}' is not read here",
     "'goes down' answered as a growth, '2 kg of some oil' as water, 'its momentum per kilogram' as its momentum, "
     "'how far apart vertically' as the distance"},
    {D::WordingNotRead, "wording_not_read", "relations", "the wording '{}' is not read by this reader",
     "a wording the pack lists as unsupported changes what the relations compute", true},
    {D::StateWording, "state_wording", "relations", "the wording sets which state a stated quantity belongs to",
     "a value of the initial or the final state would be read as the other", true},
    {D::ListOfValues, "list_of_values", "relations", "a list of values", "a relation takes one value per quantity"},
    {D::RelationAskedUnnamed, "relation_asked_unnamed", "relations", "the asked quantity is not named",
     "no label of the pack names what is asked"},
    {D::SituationUnstated, "situation_unstated", "relations", "the situation '{}' is not stated",
     "a relation that holds only in a situation would be run outside it"},
    {D::RelationAskedWord, "relation_asked_word", "relations", "the asked '{}' is not part of {}",
     "the question asks for more than the quantity the relation gives"},
    {D::AskedUnitOtherDimension, "asked_unit_other_dimension", "relations",
     "the answer is asked in '{}', which is no unit of {}", "'the kinetic energy in newtons' answered in joules"},
    {D::ThingsUntold, "things_untold", "relations", "the story names '{}' and '{}', and its values are read as one's",
     "the value of one thing would be read as another's: a 3 kg load's mass as the cart's"},
    {D::ValueSaidOfOther, "value_said_of_other", "relations", "'{}' is said of the {}, not of the {}",
     "a value of another thing, or of no role the question names, would take the place of a quantity's default: a "
     "1200 kg satellite's mass as the mass of the body it orbits"},
    {D::ThingCounted, "thing_counted", "relations", "'{}' counts the story's thing, and a relation reads one",
     "'two 70 kg astronauts' answered with the weight of one"},
    {D::ThingPlural, "thing_plural", "relations", "the story tells of '{}' and of one '{}', and a relation reads one",
     "'the kinetic energy of the balls' after 'a 2 kg ball' answered with one ball's"},
    {D::PluralAsked, "plural_asked", "relations", "the asked '{}' is of several things, and the values of one",
     "'their momentum' of a story of one cart answered with one cart's"},
    {D::StateReadAsChange, "state_read_as_change", "relations", "'{}' may be a state, not the {} it is read as",
     "'warm 2 kg of water to 40 \u00b0C' answered as warmed by 40 K, 'heated from 20 \u00b0C' as by 20 K"},
    {D::ChangeReadAsState, "change_read_as_state", "relations", "'{}' may be a change, not the {} it is read as",
     "'1 mol of gas in 22.4 L heated by 10 K' answered as a gas at 10 K"},
    {D::PhraseWordApart, "phrase_word_apart", "relations",
     "'{}' is written apart from the wording '{}', which would change this reading",
     "'on the moon's surface' answered with the Earth's gravity, 'comes to rest' as a constant speed"},
    {D::AssumedAwayWritten, "assumed_away_written", "relations",
     "the question writes '{}', which this relation assumes away: '{}'",
     "a fall 'with air resistance' answered as one that assumes none"},
    {D::AssumptionContradicted, "assumption_contradicted", "relations",
     "the question writes '{}', which contradicts what this relation assumes: '{}'",
     "'a body whose mass changes' answered by Newton's second law, 'a non-ohmic resistor' by Ohm's law"},
    {D::TemperatureDefaultChanged, "temperature_default_changed", "relations",
     "'{}' heats or cools the body, and this reading takes {} at the temperature the model assumes",
     "'2 mol of gas is warmed' answered at room temperature"},
    {D::TemperatureBeforeChange, "temperature_before_change", "relations",
     "'{}' may be the temperature before '{}' changes it, and this reading takes it for {}",
     "'2 mol of gas at 300 K is warmed' answered at 300 K"},
    {D::NamedQuantityUnread, "named_quantity_unread", "relations", "the question names '{}', which {} does not read",
     "'a car with a constant acceleration drives at 20 m/s for 30 s' answered at a constant speed"},
    {D::PhraseWordNear, "phrase_word_near", "relations", "'{}' is written where '{}' of '{}' would set what is asked",
     "'the weight of a 70 kg astronaut on the noon' answered with the Earth's gravity"},
    {D::ThingVerbUnread, "thing_verb_unread", "relations",
     "'{}' tells what the story's thing does, which this reading does not read",
     "'a braking car drives at 20 m/s for 30 s' answered as a constant speed"},
    {D::ThingKindUnread, "thing_kind_unread", "relations",
     "'{}' says what kind of {} the story tells of, which this reading's relation does not write",
     "'a 2 m conical pendulum swings' answered with a simple pendulum's period"},
    {D::OperationNotCovered, "operation_not_covered", "question",
     "'{}' is not an operation any capability of this model covers",
     "says why no capability reads a question that asks for an operation"},
});

// Walks the table at compile time and answers whether each row sits at the position its id casts
// to. That match lets doubt_row index the table directly instead of searching it, so a row that is
// moved, repeated or left out of the middle has to stop the build rather than hand back another
// doubt's message.
constexpr bool in_id_order() {
  // The bound comes from the array itself, whose length is deduced from the rows written, so
  // adding a row needs no count to be updated here.
  for (size_t i = 0; i < kDoubts.size(); ++i) {
    // The ids of the rows must count up from zero without gaps. With the first two rows swapped, i
    // = 0 would meet ValueOfOtherKind, whose value is 1, and the check would fail at once. A row
    // left out of the middle shifts the later ones down by one, so the first row after the hole
    // fails in the same way.
    if (static_cast<size_t>(kDoubts[i].id) != i) return false;
  }
  // The loop alone would accept a table that stops early, because a correct beginning matches its
  // positions too. Comparing the last row closes that gap: without the final row the table would
  // end at ThingKindUnread and the result would be false. The enumerator named here has to be the
  // last one of DoubtId, so a doubt appended after it needs its row and a change to this line
  // together.
  return kDoubts.back().id == DoubtId::OperationNotCovered;
}
// Evaluated during compilation, so the lookup by id costs no check at run time. A mismatch in the
// order shows up as a failed build carrying this message.
static_assert(in_id_order(), "a doubt's row is found by its id");

// The names by position: the entry at index n belongs to the cause whose value is n, and
// unplaced_cause_name reads it without a search. The order is therefore part of the meaning and
// has to follow the enumerators of UnplacedCause. A new cause needs the size raised, its name put
// at the matching position, and the assertion below moved on if it becomes the last.
constexpr std::array<std::string_view, 8> kCauseNames = {
    "stated_through_another", "part_of_written_value", "inside_relation",         "no_input_left",
    "no_input_fits",          "unit_disagrees",        "other_capability_symbol", "list_left_over"};
// Compares counts only: ListLeftOver has the value 7, and 7 + 1 equals the 8 entries. The order of
// the names is not compared, so two exchanged names would still compile and must be kept right by
// hand. The enumerator used here has to stay the last of its enum for the count to mean what the
// message says.
static_assert(static_cast<size_t>(UnplacedCause::ListLeftOver) + 1 == kCauseNames.size(), "every cause has its name");

}  // namespace

// Hands out a view of the static table, not a copy, so it stays valid for the whole run and cannot
// be used to change a row. Rows come in id order, which means a caller walking the span can take
// the position of a row as the value of its id.
std::span<const DoubtRow> doubt_table() { return kDoubts; }

// A single array access in place of a search, correct because of the compile-time check on the
// order. The index is not tested, so the id must be a real enumerator; an integer cast to DoubtId
// from outside the range would read past the table. The reference points into static storage and
// can be kept.
const DoubtRow& doubt_row(DoubtId id) { return kDoubts[static_cast<size_t>(id)]; }

// Builds the sentence for one doubt by copying its row's message and putting the next argument in
// place of each {}. Holes are filled strictly from left to right and carry no numbers, so the
// order of doubt.args is fixed by the wording of the message. A value that appears twice must be
// passed twice: ChoiceIsAsked has two holes and takes two arguments.
std::string doubt_text(const Doubt& doubt) {
  // A view into the static table, so the template itself is neither copied nor changed while the
  // text is built.
  const std::string_view message = doubt_row(doubt.id).message;
  std::string text;
  // Counts holes met so far, which is also the index of the argument due next.
  size_t arg = 0;
  // There is no step in the loop header because each pass moves past one hole by itself. The
  // condition ends the loop when a message finishes with a hole, as the one of OtherResultLetter
  // does: the position then equals the size and no text is left to copy. An empty message would
  // give an empty text.
  for (size_t at = 0; at < message.size();) {
    // The search runs over the template and not over the text built so far, so an argument that
    // itself contains {} is copied as it stands and never filled in turn.
    const size_t hole = message.find("{}", at);
    // Copies the plain text before the hole. When no hole is left, hole is npos and the count
    // becomes a huge number, which substr cuts down to what remains, so the same line also copies
    // the tail. For two neighbouring holes, or a hole at the very start, the count is 0 and
    // nothing is added.
    text += message.substr(at, hole - at);
    // Has to come after the append, or the words behind the last hole would be lost. It must also
    // come before hole is used to move on, since npos + 2 wraps round to 1 and the scan would
    // start again near the beginning.
    if (hole == std::string_view::npos) break;
    // Whoever raises a doubt owes it at least as many arguments as its message has holes. This
    // stops a debug build on a shortfall; arguments beyond the last hole are not looked at and
    // leave no trace in the text.
    assert(arg < doubt.args.size() && "a doubt is raised with an argument for each of its holes");
    // Repeats the test because the assertion vanishes when NDEBUG is defined. A hole without an
    // argument is then filled with nothing, and the rest of the sentence is still written without
    // reading past the end of args.
    if (arg < doubt.args.size()) text += doubt.args[arg];
    // Advances even when the argument was missing, so the counter keeps step with the holes.
    ++arg;
    // Skips the two characters of {}. With the message "{} is given twice" and the argument "a",
    // the first pass finds the hole at 0, adds "a" and moves to 2; the second finds no hole, adds
    // " is given twice" and leaves, giving "a is given twice".
    at = hole + 2;
  }
  return text;
}

// Turns a run of doubts into sentences, one for each doubt and in the order given. Nothing is
// sorted or merged, so a doubt listed twice yields its sentence twice and position k of the result
// belongs to doubts[k]. An empty span gives an empty vector.
std::vector<std::string> doubt_texts(std::span<const Doubt> doubts) {
  std::vector<std::string> texts;
  // The final size is known beforehand, so the vector allocates once and does not move its strings
  // while it grows.
  texts.reserve(doubts.size());
  for (const Doubt& d : doubts) texts.push_back(doubt_text(d));
  return texts;
}

// Gives the fixed identifier of a doubt, such as "given_twice" for GivenTwice, and not the
// sentence with its arguments, for which doubt_text is used. It goes through doubt_row and so has
// the same demand on the id.
std::string_view doubt_name(DoubtId id) { return doubt_row(id).name; }

// Reads the name at the position of the cause's value, so ListLeftOver with the value 7 gives
// "list_left_over". As with doubt_row, nothing tests the index, and the cause has to be one of the
// declared enumerators. The returned view refers to a string literal and outlives any caller.
std::string_view unplaced_cause_name(UnplacedCause cause) { return kCauseNames[static_cast<size_t>(cause)]; }

}  // namespace qo
