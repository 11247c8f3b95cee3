// The doubts a reading may raise, kept as a compiler keeps its
// diagnostics: one table (doubts.cpp) with, for every doubt, its id, the
// step of the reading that raises it, its message with its arguments, and
// why it exists. A step raises a doubt by its id and arguments; its text is
// made from the table where a message is written, and everything else that
// needs to know which doubt a reading holds reads the id.
//
// A stated value a reading leaves unplaced keeps why it was left, from a
// second, smaller table of causes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qo {

enum class DoubtId : uint8_t {
  // Placing assignments, lists and choices.
  GivenTwice,
  ValueOfOtherKind,
  RateFormUnsaid,
  MoneyPointUnsaid,
  NeedsUnitOfKind,
  UnitContradictsMeaning,
  UnitOnPureNumber,
  WordBeforeNamesResult,
  AssignmentNotRead,
  ListsNotTold,
  SeveralValuesWritten,
  PairsReadByForm,
  ListNotOfNumbers,
  ChoiceWrittenOtherwise,
  ChoiceIsAsked,
  // Written expressions.
  ExpressionReadTwoWays,
  ExpressionTooInvolved,
  ExpressionUnitsDiffer,
  DivisionOrderUnsaid,
  // Stated numbers and their units.
  WordsDescribeResult,
  LetterNamesResult,
  AskedUnitNamedOtherwise,
  AskedUnitStatedOtherwise,
  // The asked output.
  AskedIsInput,
  AskedAsSymbol,
  AskedWordUnknown,
  AskedResultOfWord,
  OtherResultLetter,
  NoResultNamed,
  OtherQualifiedResult,
  TellingWordUnsaid,
  AsksLength,
  AsksCount,
  AskedForm,
  AskedQuantityUnsaid,
  AskedNotGiven,
  OpenExpressionAsked,
  // Notes on words that point elsewhere.
  WordUnmentioned,
  OptionalInputMentioned,
  ConversionOtherWay,
  SiblingUntold,
  MatrixByColumns,
  // The ledger.
  WordBesideValue,
  ChangingWordBesideValue,
  LetterAfterNumber,
  MarkBesideValue,
  PowerNotRead,
  FallUnsigned,
  ConditionNotRead,
  SentenceNotRead,
  ChangingWordRepeated,
  UnitNotRead,
  NumberWordNotRead,
  // Doubts on every reading of a question.
  WordUnknown,
  DotsAfterNumber,
  FunctionNotRead,
  MarkNotRead,
  PrimeMarkNotRead,
  RootReachUnclear,
  BracketUnmatched,
  RelationNotRead,
  RelationOneSided,
  MarkOneSided,
  WordInsideExpression,
  MeaningChange,
  ModelMeaningChange,
  Negation,
  PercentNamesResult,
  RealRestriction,
  WordUnread,
  // The relation route.
  WordingNotRead,
  StateWording,
  ListOfValues,
  RelationAskedUnnamed,
  SituationUnstated,
  RelationAskedWord,
  AskedUnitOtherDimension,
  ThingsUntold,
  ValueSaidOfOther,
  ThingCounted,
  ThingPlural,
  PluralAsked,
  StateReadAsChange,
  ChangeReadAsState,
  PhraseWordApart,
  AssumedAwayWritten,
  AssumptionContradicted,
  TemperatureDefaultChanged,
  TemperatureBeforeChange,
  NamedQuantityUnread,
  PhraseWordNear,
  ThingVerbUnread,
  ThingKindUnread,
  // Why no capability reads a question.
  OperationNotCovered,
};

// Why a stated value is left unplaced.
enum class UnplacedCause : uint8_t {
  StatedThroughAnother,   // "3 more than the width"
  PartOfWrittenValue,     // "5 pi", "5 over 6"
  InsideRelation,         // a number of an equation no shape read
  NoInputLeft,            // every input that could take it is placed
  NoInputFits,            // the words around it fit no input clearly
  UnitDisagrees,          // its unit disagrees with a unit placed before it
  OtherCapabilitySymbol,  // "y = 7" to a capability without y
  ListLeftOver,           // a list no list input takes
};

// A doubt raised: its id and the arguments its message names, in order.
struct Doubt {
  DoubtId id;
  std::vector<std::string> args;
};

inline Doubt doubt(DoubtId id, std::vector<std::string> args = {}) { return {id, std::move(args)}; }

// A stated value left unplaced: the position of its token and why.
struct Unplaced {
  size_t position = 0;
  UnplacedCause cause = UnplacedCause::NoInputFits;
};

// One row of the table.
struct DoubtRow {
  DoubtId id;
  std::string_view name;     // the id as the trace and the tests write it
  std::string_view step;     // the step of the reading that raises it
  std::string_view message;  // "{}" for each argument, in order
  std::string_view why;      // one line on what would be shown without it
  // A remark of the relation route that doubts the question's procedure
  // readings as well: a wording the route cannot read is no wording a
  // procedure reads.
  bool doubts_every_reading = false;
};

std::span<const DoubtRow> doubt_table();
const DoubtRow& doubt_row(DoubtId id);
// The doubt's message with its arguments in their places.
std::string doubt_text(const Doubt& doubt);
std::vector<std::string> doubt_texts(std::span<const Doubt> doubts);
std::string_view doubt_name(DoubtId id);
std::string_view unplaced_cause_name(UnplacedCause cause);

}  // namespace qo
