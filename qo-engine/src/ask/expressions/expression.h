// Expressions written in a question ("2x+3=11", "|3x - 2| < 10",
// "(x + 1)/(x - 2)", "log_2(x + 3) = 5", "(2, 3)") and the shapes of the
// pack's documented questions that read them.
//
// A written expression is read into a normal form that does not depend on how
// it is spaced or where its signs stand: "2x -4=6", "2x - 4 = 6" and
// "-4 + 2x = 6" read alike, and a coefficient of 1 or a missing term reads as
// the number it stands for. Parentheses, bars, roots, fractions and function
// calls are kept as written, so that "(2 - 3i) + (4 + i)" is still two
// numbers added (expression_parse.cpp and expression_primaries.cpp read the
// grammar, expression_read.cpp a question's expressions).
//
// An expression shape is learned from the documented questions of one
// capability that write their expressions alike: their outlines
// (expression_outline.h) are equal but inside the sums an input is read from
// whole. Every number, sum and name of an expression stands at a path
// (expression_path.h), the steps from the expression down to it; the shape
// locates each input at the path that holds its value in every one of them,
// confirmed by the documented questions that change it, and fixes the
// numbers that are always the same (shape_documented.cpp, shape_place.cpp,
// shape_learn.cpp).
// A shape reads a question only when the question writes expressions of its
// outline; every number of them must then be either an input's value, found
// by following the input's path, or the number the shape fixes
// (shape_read.cpp, with shape_slots.cpp and shape_values.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ask/expressions/expression_outline.h"
#include "ask/expressions/expression_path.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/tokens/word_classes.h"
#include "qo/base/json.h"
#include "qo/pack/pack.h"
#include "qo/pack/request.h"

namespace qo {

struct ExprSum;

// One factor of a term: a power of a variable, or a structure around sums.
struct ExprFactor {
  enum class Kind : uint8_t {
    Var,       // name and power: x^2
    Constant,  // name "pi" or "e"
    Degree,    // a degree sign or the word "degrees" after a number
    Group,     // (sum)
    Abs,       // |sum|
    Root,      // sqrt(sum)
    Func,      // name(sum): sin, cos, tan
    Log,       // log base args[0] of args[1]
    Power,     // args[0]^args[1], where the base is no lone variable
    Recip,     // divided by args[0]
    Call,      // name(args[0]): f(x), g(f(2)), f^-1(9)
    Frac,      // args[0]/args[1], two numbers
    List,      // (a, b), [a, b], <a, b>: the elements
    Interval,  // [a, b) and the like; name holds the two brackets
  };
  Kind kind = Kind::Var;
  std::string name;
  int power = 1;
  std::vector<ExprSum> args;
};

// coef times the factors; a term without factors is a number.
struct ExprTerm {
  double coef = 1.0;
  std::vector<ExprFactor> factors;
};

// A sum of terms, and the tokens [begin, end) it was read from.
struct ExprSum {
  std::vector<ExprTerm> terms;
  size_t begin = 0;
  size_t end = 0;
};

// One written expression: a sum, or a relation between sums ("=", "<",
// "<=", ">", ">=", a chain such as 0 <= x < 360 included). A definition
// "g(x) = ..." or "y = ..." keeps its right side alone, with the name of
// what it defines ("f" for y).
struct WrittenExpr {
  std::vector<ExprSum> sides;
  std::vector<std::string> relations;
  std::string defines;
  size_t begin = 0;
  size_t end = 0;
  // Written after another relation with no separator between them, where
  // the side between their signs may end at more than one place: where
  // one relation ends and the other begins is not said.
  bool split_unsaid = false;
  // A quotient whose numerator holds a letter or a bracket and whose
  // divisor is a factor written close to another ("x/2x", "(x + 1)/2(x -
  // 1)"): whether the divisor is the one factor or the product is not said.
  // A number over it ("1/2x") is the number's part of what follows, as
  // written.
  bool division_unsaid = false;
};

// The steps the grammar may take to read one question's expressions,
// `per_token` for each of its tokens and kExprBaseSteps more, and those it
// took. The reader never reads the same structure twice from one token, so
// a question takes a few steps a token however it is written; the budget
// bounds the work of a question whose writing the reader did not foresee,
// and `spent` says that it ran out.
inline constexpr size_t kExprStepsPerToken = 16;
inline constexpr size_t kExprBaseSteps = 64;
struct ExprSteps {
  size_t per_token = kExprStepsPerToken;
  size_t taken = 0;
  bool spent = false;
};

// The expressions written in the tokens, in order. Tokens marked in `skip`
// (when it is not empty) are not read. A lone number, with or without a unit
// or "%", is no expression: the readers of stated numbers take it. An
// expression whose relation meets another with no separator between them,
// where the side between their signs may end at more than one place, is
// marked `split_unsaid` (relation_split.cpp). When the
// budget of `steps` (the default one when none is given) runs out, the
// expression being read and those after it are not read.
std::vector<WrittenExpr> read_written_expressions(std::span<const Token> tokens, const std::vector<bool>& skip = {},
                                                  ExprSteps* steps = nullptr);

// Adds the letters of the sum to `letters` as written, "i" apart, which is
// the imaginary unit: "x" and "y" of "3x + 2y^2".
void expr_add_letters(const ExprSum& sum, std::vector<std::string>& letters);

// Whether one of the expressions holds the token at `i`.
bool expr_holds_token(const std::vector<WrittenExpr>& written, size_t i);

// The outline of the expression (expression_outline.h), read as its
// difference when it has one; the sums at the paths in `free`, paths in
// expression k, are read whole.
ExprOutline expr_outline(const WrittenExpr& expr, const std::optional<ExprSum>& difference, size_t k = 0,
                         const std::set<ExprPath>& free = {});

// Whether the expression is an equation, an inequality or a definition in
// a variable ("2x + 3 = 11", "y = 3x - 1"): its numbers mean what their
// places in it mean, so only a reading of the whole expression places them.
bool expr_states_relation(const WrittenExpr& expr);
// Whether the expression reader reads the word when "(" follows it: a
// function it computes ("sin(", "log_2(", "f("), or a factor ("x(", "pi(").
bool expr_reads_call_word(const Token& word);
// Whether the word is a factor of its own, a variable or a constant ("x",
// "pi"), which takes no argument: a word written right after it is another
// factor.
bool expr_factor_word(const Token& word);
// The first word the question applies as a function that the expression
// reader does not read: a word written right before "(" that the reader
// does not read there and the pack's documented questions do not write so
// (`pack_call_words`, such as "log_b" of "log_b(M)"), a word the pack's
// texts (`pack_words`, the index's words) do not hold written before "("
// with a space, or the name of a
// function the reader never computes ("sinh", "exp", "log7") written before
// what it applies to. What is not read makes no reading, so an expression
// such a word stands in is read by no capability. None when there is none.
// `lower_classes` are the tokens' classes (lexicon_token_classes).
std::optional<std::string> expr_unread_function(std::span<const Token> tokens,
                                                std::span<const WordClasses> lower_classes,
                                                const WordSet& pack_call_words,
                                                const std::unordered_map<std::string, float>& pack_words);
// What follows a root written without parentheses whose reach the question
// does not say, "2x" of "√2x": the term goes on right after the factor the
// root reaches over, so the root may cover the rest of it. None when every
// such root is followed by a sign, a space or the end of its expression.
std::optional<std::string> expr_unclear_root(std::span<const Token> tokens);
// The first bracket the question does not match: one closed that was never
// opened, else the outermost one left open; else "|" when a bar has no
// partner. An opening bracket of any kind is matched by a closing one of
// any kind, as an interval writes them ("[0, 2pi)"). None when every bracket
// is matched.
std::optional<std::string> expr_unmatched_bracket(std::span<const Token> tokens);
// A written expression related by a word or marks the grammar does not
// read to a value beside it ("x^2 - 5x + 6 is x", ":= x", "= = x",
// "(the quadratic) = x", "0 is x^2 - 5x + 6"): the link with that value,
// and the expression. None when every expression stands alone.
struct UnreadRelation {
  std::string link;
  std::string expression;
};
std::optional<UnreadRelation> expr_unread_relation(std::span<const Token> tokens,
                                                   const std::vector<WrittenExpr>& written);
// A relation sign with nothing after it but the end of the question or of
// its sentence, after a written expression whose side before it holds a
// letter, or after an expression or a lone number where a relation in a
// letter is stated before ("solve 4x + 1 =", "x + y = 10, x - y =", "x + y
// = 10, 4 ="): the sign as the link, and what stands before it; or a
// relation sign with nothing before it but the start of the question or a
// word that is no side, a verb that sets the task or asks, a word that
// opens a statement or a condition, an article ("solve = 2x + 3", "if =
// 2x + 3"): the sign, and what stands after it. None when every sign with nothing after it asks for the value of a
// side with no letter ("1/2 + 1/3 = ?") or of a lone letter ("x = ?"), and
// every other sign has a side before it. `ends` are where the tokens end a
// clause.
std::optional<UnreadRelation> expr_one_sided_relation(std::span<const Token> tokens, const TokenEnds& ends,
                                                      const std::vector<WrittenExpr>& written);
// An operation sign ("+", "-", "*", "/", "^"), a separator of a run (":",
// ",", ";") or a joining word ("and", "or", "then") written after a value,
// with nothing after it that a reading reads: the end of the question or
// of its sentence, past any marks and joining words, or after a sign a word
// no expression reads ("solve 2x + 3 = 11 -", "the ratio 3:5:", "the ratio
// 3:5 and", "= 11 - a"): the mark, and what stands before it. A dash before
// a clause of words ("= 11 - what is x?"), a separator before one, a
// hyphen ("5-year", "x- and y-intercepts"), dots after the mark ("1, 2, 3,
// ...") and a mark of a unit or of an expression have their other side.
// None when every mark has both sides. `lower_classes` are the tokens'
// classes (lexicon_token_classes), `ends` where they end a clause,
// `units_after` the unit after each number.
struct OneSidedMark {
  std::string mark;
  std::string before;
};
std::optional<OneSidedMark> expr_one_sided_mark(std::span<const Token> tokens,
                                                std::span<const WordClasses> lower_classes, const TokenEnds& ends,
                                                const std::vector<WrittenExpr>& written, const UnitsAfter& units_after);
// A word standing inside what would be one expression without it, cutting
// it apart: the grammar reads the pieces on its two sides apart, and a
// reading of them answers with a term or a sign dropped ("(x pls 4)(x -
// 9)", "sqrt(2x + 3) pls = x", "2x + 3 = kindly x", "3 - pls x"). A run of
// words that no expression holds and the grammar does not read (a unit
// after a number apart) cuts an expression where a sign stands on one side
// of it with a term on its other side and a term beyond the sign, or where
// it stands between two terms, not both numbers, inside a pair of round
// brackets. Words between values ("x = 5 and y = 3", "between 3 and 5",
// "15% of 80"), a word in brackets that is no maths ("(optional)"), talk
// after the question ("... = -31 thx") and a word that names a thing right
// before a relation sign, which is its side ("and width = 5"), cut
// nothing. The first word of the run, and the maths around it; none when
// no word cuts an expression. `units_after` is the unit after each number.
struct WordInside {
  std::string word;
  std::string expression;
};
std::optional<WordInside> expr_word_inside(std::span<const Token> tokens, const std::vector<WrittenExpr>& written,
                                           const UnitsAfter& units_after);
// Whether a value or an expression starts at `k`: a number, a list, a word
// the grammar reads (a variable, a function, a constant), a sign or an
// opening bracket or bar.
bool expr_value_starts(std::span<const Token> tokens, size_t k);
// Whether a value or an expression ends before `end`: a number, a list, a
// word the grammar reads, or a closing bracket or bar.
bool expr_value_ends(std::span<const Token> tokens, size_t end);
// The words the texts write right before "(", lower-cased: how a pack writes
// its own functions; and those of the tokens of one text, added to `words`.
WordSet expr_call_words(const std::vector<std::string>& texts);
void expr_add_call_words(std::span<const Token> tokens, WordSet& words);

// left - right, like terms merged: a relation read as one side.
ExprSum expr_difference(const ExprSum& left, const ExprSum& right);
// Whether every factor of the term is a power of a variable.
bool expr_is_monomial(const ExprTerm& term);
// The value of a sum that holds no variable, or NaN.
double expr_constant_value(const ExprSum& sum);
// Whether a constant sum is written with pi.
bool expr_uses_pi(const ExprSum& sum);

// Which way round the words of a question divide its two written
// expressions: "divide A by B", "A is divided by B" and "the quotient of A
// by B" divide A by B; "divide A into B", "A divided into B" and "A divides
// B" divide B by A. Any other wording ("divide A and B", "the quotient of A
// and B") leaves it unsaid.
enum class DivisionOrder : uint8_t { Unsaid, AsWritten, Reversed };

// What the words outside the written expressions join them by: one bit per
// kind of operation word (adding, subtracting, multiplying, dividing), and
// the order of a division of two expressions.
struct ExprJoins {
  uint8_t operations = 0;
  DivisionOrder division = DivisionOrder::Unsaid;
};

// Where a shape finds one input's value.
struct ExprLocator {
  enum class Kind : uint8_t {
    Number,        // the number at `slot`, times `scale`, or `scale` over it when `inverse`
    Ratio,         // the number at `slot` over the number at `other`, times `scale`
    Value,         // the value of the constant sum at `slot`, times `scale`
    Text,          // the sum at `slot` as written
    List,          // the list at `slot`, as a JSON array
    Coefficients,  // the coefficients of the sum at `slot`, highest power first
    Rows,          // one row per relation: its coefficients of `variables`, then its right side
    Name,          // the name at `slot`: a relation or a function
  };
  Kind kind = Kind::Number;
  ExprPath slot;
  ExprPath other;
  std::vector<std::string> variables;  // Rows: the variables whose coefficients each row holds, in order
  double scale = 1.0;
  bool inverse = false;
};

// Per written expression, its left side minus its right side when a shape
// reads it as that difference, or none.
using ExprDifferences = std::vector<std::optional<ExprSum>>;

// The shape of one capability's documented expressions.
struct ExprShape {
  std::string key;
  size_t procedure = 0;              // the position in the pack of the first procedure with the key
  std::vector<WrittenExpr> pattern;  // the expressions of one documented question
  bool difference = false;           // a relation is read as its left side minus its right side
  std::vector<std::pair<std::string, ExprLocator>> located;  // input symbol and where its value is
  std::vector<NamedInput> fixed;                             // inputs that keep their documented value
  std::vector<std::pair<ExprPath, double>> fixed_numbers;    // slot and the number it must hold
  std::vector<std::vector<ExprPath>> tied;                   // slots that must hold equal numbers, whatever they are
  std::vector<std::pair<ExprPath, std::string>> fixed_names;
  std::vector<ExprPath> written;  // slots that must be written (never read as a missing 0)
  // The slots of the numbers fixed, tied or read, looked up for every number
  // a question writes: any other number outside the free sums must be 0,
  // unless one input reads every number (the rows of a system).
  std::unordered_set<ExprPath, ExprPathHash> known_numbers;
  bool reads_every_number = false;
  std::vector<ExprPath> free;  // sums whose structure is free: the values of Text, Value and list locators
  // Per free sum: "=" and the variables a text may use, or "#" and the kind of
  // constant a value is written as ("#deg" with a degree sign, "#pi" with pi).
  std::vector<std::string> free_kinds;
  // Per pattern expression, its outline as the shape reads it, its free sums
  // marked: formed once for every question the shape is tried on.
  std::vector<ExprOutline> pattern_outlines;
  uint8_t operations = 0;          // the operation words of the documented questions, one bit per kind
  bool operations_decide = false;  // whether they decide a fixed choice, so a question must use the same
  // Which way round the first documented question divides its two
  // expressions, for a shape whose documented questions divide one by the
  // other: the question's own words then put its dividend and divisor in
  // the pattern's places.
  DivisionOrder division = DivisionOrder::Unsaid;
};

// What a shape read from a question: the inputs, and the tokens of the
// expressions it read.
struct ExprReading {
  std::vector<NamedInput> inputs;
  std::vector<std::pair<size_t, size_t>> spans;
  bool rewritten = false;  // read after writing "P" as "P = 0" (or back), or a matrix row by row
  // Read by a shape that divides one expression by the other, from a
  // question whose words do not say which is the divisor.
  bool division_unsaid = false;
  bool whole = false;  // the shape reads whole texts or values only, no number in its place
  size_t fixed = 0;    // how many numbers the shape fixes: the more, the more it says of the question
};

// The reading of the written expressions by one shape, or none when the
// question writes no expression of this shape. `joins` are the question's
// words between its expressions (`expr_joins`); `as_written`,
// when given, keeps what the shapes read of `written` in its written order
// as the shape reads relations, for the next shape that reads it so.
struct WrittenAsShaped;
std::optional<ExprReading> read_with_shape(const ExprShape& shape, const Procedure& procedure,
                                           std::span<const Token> tokens, const std::vector<WrittenExpr>& written,
                                           const ExprJoins& joins, WrittenAsShaped* as_written = nullptr);
// The readings of one question's written expressions by the pack's shapes,
// each read when first asked for and kept for the question: the search for
// the procedures whose shapes the question writes and each procedure
// reading then share them.
class ShapeReadings {
 public:
  ShapeReadings(const Pack& pack, const std::vector<ExprShape>& shapes, std::span<const Token> tokens,
                const std::vector<WrittenExpr>& written);
  ~ShapeReadings();
  // read_with_shape of the shape at `position` in the shapes, on the
  // procedure of the pack the shape was learned for.
  const std::optional<ExprReading>& of(size_t position);

 private:
  const Pack& pack_;
  const std::vector<ExprShape>& shapes_;
  std::span<const Token> tokens_;
  const std::vector<WrittenExpr>& written_;
  ExprJoins joins_;
  std::vector<bool> read_;  // per shape: whether `readings_` holds its reading yet
  std::vector<std::optional<ExprReading>> readings_;
  // The written expressions as the shapes read them, relations as written
  // or as differences, each formed at its first use.
  std::unique_ptr<WrittenAsShaped> as_written_[2];

  WrittenAsShaped& as_written(bool difference);
};

// The bit of an operation word ("plus", "times", "divided", "divides"), or 0.
uint8_t expr_operation_bit(std::string_view word);
// The operation words of the tokens outside the expressions and the order
// of the division they write (expression_joins.cpp).
ExprJoins expr_joins(std::span<const Token> tokens, const std::vector<WrittenExpr>& written);

}  // namespace qo
