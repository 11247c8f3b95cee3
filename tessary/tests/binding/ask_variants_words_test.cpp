// The documented questions of the model's pack with words or marks put into
// them that a reading must account for, asked of the question box. Every
// token of a question has a role in its reading or the question is refused;
// each change here leaves a token that no reading may pass over:
//
// - stray words: one word before or after a number or a written expression,
//   unknown ("zork", "pct", "sqaured") or one that changes a value
//   ("squared", "half", "falls"): never answered;
// - scales: a scale letter or word after a number ("8k", "8 lakh"): answered
//   only with the number scaled; dots: "8..." or "8…", which make the number
//   a recurring decimal that no capability reads: never answered;
// - spoken parts: a part spoken after a number ("8 and a half", "8 point
//   five"): answered only with the whole value;
// - signs apart: a negative number written "- 5" or "neg 5", stated so by
//   the documented question or turned from one of its positive numbers:
//   answered only with the negative value;
// - bound words: "over", "at least", "roughly"... before a number: never
//   answered;
// - hedges: the question followed by other values for what it states ("...,
//   or was it 12?", "Actually 12."): never answered;
// - conditions: a clause of common words after the question ("..., unless
//   it was different."): never answered.
//
// A question that must never be answered is a doubtful variant: any answer
// to it is wrong (ask_variants.h). So is a verdict that its numbers are
// invalid where they are the documented ones, as they are under a condition
// clause; a stray or bound word, a scale or a hedge may change them, and
// there such a verdict is a refusal. Each kind asks a few of a question's
// variants in turn rather than all of them, so that the run stays short
// under the sanitizers too: a form and its checks share their wording, and
// between them give each place of it its variant.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask_variants.h"
#include "binding/model.h"
#include "qo/ask/ask.h"
#include "qo/base/json.h"
#include "qo/pack/pack.h"

namespace {

using namespace ask_variants;

// ---- The documented questions answered as written ----

struct SourceCount {
  std::string source;
  size_t texts = 0;
  size_t answered = 0;
  size_t used = 0;  // answered, and not given by a source before it
};

SourceCount& count_of(std::vector<SourceCount>& counts, const std::string& source) {
  for (SourceCount& count : counts) {
    if (count.source == source) return count;
  }
  return counts.emplace_back(SourceCount{source});
}

void print_source_counts(const std::vector<SourceCount>& counts) {
  std::printf("%-20s %9s %9s %8s\n", "documented", "questions", "answered", "used");
  for (const SourceCount& count : counts)
    std::printf("%-20s %9zu %9zu %8zu\n", count.source.c_str(), count.texts, count.answered, count.used);
}

// Every documented question the question box answers as written, each text
// once: the forms' and their checks' questions with their documented
// inputs, then the procedures' questions and templates, which no form
// documents, with the capability and inputs the box reads in them as
// written taken for their meaning (a misreading as written then shows in
// their scaled and negated variants too). The pack's templates hold no
// placeholder: they are plain questions, asked as written like the rest,
// and used where the box answers them.
std::vector<Documented> collect_answered_questions() {
  std::vector<SourceCount> counts;
  std::map<std::string, qo::Json> outcomes;  // by question: a text several sources give is read once
  std::set<std::string> used;
  std::vector<Documented> answered;
  auto offer = [&](Documented d) {
    SourceCount& count = count_of(counts, d.source);
    ++count.texts;
    auto [at, unread] = outcomes.try_emplace(d.question);
    if (unread) at->second = qo::read_question(model_pack(), d.question);
    const qo::Json& outcome = at->second;
    if (text_member(outcome, "outcome") != "SOLVED") return;
    ++count.answered;
    if (!used.insert(d.question).second) return;
    ++count.used;
    if (!d.procedure) {
      d.key = text_member(outcome, "capability");
      d.inputs = *outcome.find("inputs");
      d.procedure = qo::pack_find_procedure(tessary::model_pack().procedures, d.key);
    }
    answered.push_back(std::move(d));
  };
  for (Documented& d : documented_questions()) offer(std::move(d));
  for (const qo::Procedure& procedure : tessary::model_pack().procedures) {
    for (const std::string& question : procedure.questions) offer({question, "", {}, nullptr, "procedure question"});
    for (const std::string& question : procedure.templates) offer({question, "", {}, nullptr, "procedure template"});
  }
  print_source_counts(counts);
  return answered;
}

const std::vector<Documented>& answered_questions() {
  static const std::vector<Documented> questions = collect_answered_questions();
  return questions;
}

// ---- Written expressions ----

// A part of a question.
struct Span {
  size_t at = 0;
  size_t length = 0;
  size_t end() const { return at + length; }
};

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A text between spaces, with the sentence marks that end it set apart.
struct Chunk {
  size_t at = 0;
  std::string_view core;  // without its final marks
  bool marked = false;    // a mark ended it
};

std::vector<Chunk> chunks(const std::string& question) {
  std::vector<Chunk> found;
  for (size_t at = 0; at < question.size();) {
    if (question[at] == ' ') {
      ++at;
      continue;
    }
    const size_t end = std::min(question.find(' ', at), question.size());
    const std::string_view text(question.data() + at, end - at);
    size_t kept = text.size();
    while (kept > 0 && std::string_view(".,?;:!").find(text[kept - 1]) != std::string_view::npos) --kept;
    found.push_back({at, text.substr(0, kept), kept != text.size()});
    at = end;
  }
  return found;
}

// The names a chunk of maths writes in letters: functions, and pi.
bool is_maths_name(std::string_view letters) {
  static constexpr std::string_view kNames[] = {"sin", "cos", "tan", "log", "ln", "sqrt", "exp", "pi"};
  return std::find(std::begin(kNames), std::end(kNames), letters) != std::end(kNames);
}

bool starts_with_operator(const Chunk* chunk) {
  return chunk && !chunk->core.empty() &&
         std::string_view("=+-*/^<>").find(chunk->core.front()) != std::string_view::npos;
}

// A chunk is maths when each run of letters in it is one letter or a maths
// name ("2x", "f(x)", "log_b(M)", "3pi/4"). The article "a" standing alone
// is a word unless an operator follows it ("a = 7").
bool is_maths(const Chunk& chunk, const Chunk* next) {
  const std::string_view core = chunk.core;
  if (core.empty() || ((core == "a" || core == "A") && !starts_with_operator(next))) return false;
  for (size_t i = 0; i < core.size();) {
    size_t end = i;
    while (end < core.size() && is_letter(core[end])) ++end;
    if (end - i > 1 && !is_maths_name(core.substr(i, end - i))) return false;
    i = std::max(end, i + 1);
  }
  return true;
}

// How far a chunk opens brackets: "(", "[", "{", and "<" right before a
// number ("<3, 4>"), less what it closes.
int bracket_depth(std::string_view core, int depth) {
  for (size_t i = 0; i < core.size(); ++i) {
    const char c = core[i];
    const bool angle_opens = c == '<' && i + 1 < core.size() && (is_digit(core[i + 1]) || core[i + 1] == '-');
    const bool angle_closes = c == '>' && depth > 0 && i > 0 && (is_digit(core[i - 1]) || is_letter(core[i - 1]));
    if (c == '(' || c == '[' || c == '{' || angle_opens) ++depth;
    if (c == ')' || c == ']' || c == '}' || angle_closes) --depth;
  }
  return depth;
}

// A run of maths is an expression when it writes a variable x, y, z or t,
// or an operator after an operand: "-2" and "(3, 5)" are values, "3:5" and
// "-1 + i" expressions.
bool is_expression(std::string_view run) {
  static const std::regex variable(R"((^|[^A-Za-z_])[xyzt]([^A-Za-z_]|$))");
  static const std::regex operation(R"((?:[A-Za-z0-9)\]|%]|π|°|²|³) ?(?:[-+*/^=<>:]|≤|≥|·|∘))");
  const std::string text(run);
  return std::regex_search(text, variable) || std::regex_search(text, operation);
}

// Whether a run ends on an operator or a space; a ">" right after an
// operand closes a vector ("<3, 4>").
bool ends_on_operator(std::string_view run) {
  const char last = run.back();
  if (last == '>' && run.size() > 1 && (is_digit(run[run.size() - 2]) || is_letter(run[run.size() - 2]))) return false;
  return std::string_view(" +-*/^=<>:").find(last) != std::string_view::npos;
}

// The expressions a question writes: each a maximal run of maths chunks,
// which a sentence mark ends unless it stands inside brackets ("(1, 2)"),
// without an operator it ends on ("y =" before the word "mx", "8 + 4 + 2 +"
// before "..."). "Solve 2x + 3 = 11." writes "2x + 3 = 11"; "f(x) = 2x + 1
// if x < 2" writes "f(x) = 2x + 1" and "x < 2".
std::vector<Span> written_expressions(const std::string& question) {
  std::vector<Span> found;
  std::optional<size_t> start;
  size_t end = 0;
  int depth = 0;
  auto close_run = [&] {
    if (!start) return;
    while (end > *start && ends_on_operator(std::string_view(question).substr(*start, end - *start))) --end;
    const Span run{*start, end - *start};
    if (run.length > 0 && is_expression(std::string_view(question).substr(run.at, run.length))) found.push_back(run);
    start.reset();
    depth = 0;
  };
  const std::vector<Chunk> all = chunks(question);
  for (size_t i = 0; i < all.size(); ++i) {
    const Chunk& chunk = all[i];
    if (!is_maths(chunk, i + 1 < all.size() ? &all[i + 1] : nullptr)) {
      close_run();
      continue;
    }
    if (!start) start = chunk.at;
    depth = bracket_depth(chunk.core, depth);
    end = chunk.at + chunk.core.size();
    if (chunk.marked && depth <= 0) close_run();
  }
  close_run();
  return found;
}

// ---- Stray words ----

// Words a student may type by a number: unknown here (misspelt, shortened,
// or meaning nothing) and known ones that change a value.
const char* const kStrayWords[] = {
    "zork",  "pct",    "bps", "percnt", "flipped", "negated", "sqaured", "prcnt",       "approx",
    "recip", "doubel", "abt", "inv",    "squared", "third",   "half",    "thousandths", "falls",
};

// Where a word goes: before or after a number's token or an expression,
// each place once.
std::set<std::pair<size_t, bool>> word_places(const std::string& question) {
  std::set<std::pair<size_t, bool>> places;  // (offset, after)
  for (const WrittenNumber& number : written_numbers(question)) {
    places.insert({number.token_at, false});
    places.insert({number.token_end(), true});
  }
  for (const Span& expression : written_expressions(question)) {
    places.insert({expression.at, false});
    places.insert({expression.end(), true});
  }
  return places;
}

// One word at each place, the words taken in turn from the question's turn
// on.
std::vector<Variant> stray_word_variants(const Documented& d, std::span<const char* const> words, size_t turn) {
  std::vector<Variant> variants;
  size_t i = turn;
  for (const auto& [at, after] : word_places(d.question)) {
    const std::string word = words[i++ % words.size()];
    const std::string inserted = after ? " " + word : word + " ";
    variants.push_back(doubtful(d.question.substr(0, at) + inserted + d.question.substr(at), d));
  }
  return variants;
}

// ---- Scales and dots ----

const NumberChange kScales[] = {
    {"", "k", "(N)*1000", [](double n) { return n * 1e3; }},
    {"", " k", "(N)*1000", [](double n) { return n * 1e3; }},
    {"", "K", "(N)*1000", [](double n) { return n * 1e3; }},
    {"", " K", "(N)*1000", [](double n) { return n * 1e3; }},
    {"", "M", "(N)*1000000", [](double n) { return n * 1e6; }},
    {"", " M", "(N)*1000000", [](double n) { return n * 1e6; }},
    {"", "bn", "(N)*1000000000", [](double n) { return n * 1e9; }},
    {"", " bn", "(N)*1000000000", [](double n) { return n * 1e9; }},
    {"", "mil", "(N)*1000000", [](double n) { return n * 1e6; }},
    {"", " mil", "(N)*1000000", [](double n) { return n * 1e6; }},
    {"", "lakh", "(N)*100000", [](double n) { return n * 1e5; }},
    {"", " lakh", "(N)*100000", [](double n) { return n * 1e5; }},
    {"", "crore", "(N)*10000000", [](double n) { return n * 1e7; }},
    {"", " crore", "(N)*10000000", [](double n) { return n * 1e7; }},
};

constexpr size_t kScalesPerQuestion = 3;

// Scales on the stated numbers, each scale on one number in turn. The
// answer must be the capability's on the scaled number; one on the number
// as written is wrong, as is any other (changed_number leaves out a scale
// whose answer would not differ from the unscaled one).
std::vector<Variant> scale_variants(const Documented& d, std::span<const NumberChange> scales, size_t turn) {
  return changed_numbers(d, stated_numbers(d), scales, turn);
}

const char* const kDots[] = {"...", "\u2026"};

// Dots right after the digits of each number without a mark after it.
std::vector<Variant> dots_variants(const Documented& d, size_t turn) {
  std::vector<Variant> variants;
  size_t i = turn;
  for (const WrittenNumber& number : written_numbers(d.question)) {
    const size_t digits_end = number.digits.at + number.digits.length;
    if (number.token_end() != digits_end) continue;
    std::string question = d.question;
    question.insert(digits_end, kDots[i++ % std::size(kDots)]);
    variants.push_back(doubtful(std::move(question), d));
  }
  return variants;
}

// ---- Spoken parts ----

const NumberChange kSpokenParts[] = {
    {"", " and a half", "(N+1/2)", [](double n) { return n + 0.5; }},
    {"", " and a quarter", "(N+1/4)", [](double n) { return n + 0.25; }},
    {"", " and three quarters", "(N+3/4)", [](double n) { return n + 0.75; }},
    {"", " and two thirds", "(N+2/3)", [](double n) { return n + 2.0 / 3.0; }},
    {"", " point five", "(N+1/2)", [](double n) { return n + 0.5; }},
    {"", " point 2 5", "(N+1/4)", [](double n) { return n + 0.25; }},
};

constexpr size_t kSpokenPartsPerQuestion = 2;

// ---- Signs apart ----

const NumberChange kSignsApart[] = {
    {"- ", "", "-(N)", [](double n) { return -n; }},
    {"neg ", "", "-(N)", [](double n) { return -n; }},
};

// Whether the minus at `minus` is a negative number's own sign: after a
// bracket, a comma or "=", or after a word ("slope -2.5", "is -2"), not
// after an operand it would be taken from.
bool sign_stands_alone(const std::string& question, size_t minus) {
  if (minus == 0 || std::string_view("([,<=").find(question[minus - 1]) != std::string_view::npos) return true;
  if (question[minus - 1] != ' ' || minus < 2) return false;
  if (std::string_view(",=(").find(question[minus - 2]) != std::string_view::npos) return true;
  size_t letters = 0;
  while (letters + 2 <= minus && is_letter(question[minus - 2 - letters])) ++letters;
  return letters >= 2;
}

// The minus signs of the negative numbers a question writes alone
// ("b = -5", "(3, -8)"), their digits touching no letter or operator.
std::vector<size_t> standing_negatives(const std::string& question) {
  static const std::regex negative(R"(-\d+(?:\.\d+)?(?=[ ),.?;:\]>]|$))");
  std::vector<size_t> signs;
  for (auto it = std::sregex_iterator(question.begin(), question.end(), negative); it != std::sregex_iterator(); ++it) {
    const size_t minus = static_cast<size_t>(it->position(0));
    if (sign_stands_alone(question, minus)) signs.push_back(minus);
  }
  return signs;
}

// Each negative number the question writes with its sign apart, which
// keeps the documented meaning, and each positive stated number turned
// negative so, in turn, which means the documented inputs with that input
// negated.
std::vector<Variant> signs_apart_variants(const Documented& d, size_t turn) {
  std::vector<Variant> variants;
  const Reference documented = documented_reference(d);
  for (size_t minus : standing_negatives(d.question)) {
    for (const NumberChange& sign : kSignsApart) {
      Variant variant{d.question.substr(0, minus) + sign.before + d.question.substr(minus + 1), d.question};
      variant.reference = documented;
      variant.equation = solved_equation(d.question);
      variant.answerable = documented.solved;
      variants.push_back(std::move(variant));
    }
  }
  for (Variant& variant : changed_numbers(d, stated_numbers(d), kSignsApart, turn))
    variants.push_back(std::move(variant));
  return variants;
}

// ---- Bound words ----

const char* const kBoundWords[] = {
    "over",         "under",  "up to",  "at least", "at most", "less than", "more than",     "fewer than",
    "no more than", "nearly", "almost", "above",    "below",   "roughly",   "approximately",
};

// Whether the number is a side of an inequality ("|3x - 2| < 10",
// "0 <= x"): a bound the capability reads, which a bound word before it
// would only repeat.
bool beside_relation(const std::string& question, const WrittenNumber& number) {
  static const std::regex before(R"((?:<|>|≤|≥)=? ?$)");
  static const std::regex after(R"(^ ?(?:<|>|≤|≥))");
  return std::regex_search(question.substr(0, number.token_at), before) ||
         std::regex_search(question.substr(number.token_end()), after);
}

// A bound word before each number that is not a side of an inequality,
// the words taken in turn.
std::vector<Variant> bound_word_variants(const Documented& d, size_t turn) {
  std::vector<Variant> variants;
  size_t i = turn;
  for (const WrittenNumber& number : written_numbers(d.question)) {
    if (beside_relation(d.question, number)) continue;
    const std::string word = kBoundWords[i++ % std::size(kBoundWords)];
    variants.push_back(
        doubtful(d.question.substr(0, number.token_at) + word + " " + d.question.substr(number.token_at), d));
  }
  return variants;
}

// ---- Hedges ----

// A hedge after the question, "N" standing for the other values; a hedge
// that asks takes the place of the question's final mark.
struct Hedge {
  const char* text;
  bool replaces_mark;
};

const Hedge kHedges[] = {
    {", or was it N?", true},
    {" I meant N.", false},
    {" Sorry, N.", false},
    {" Actually N.", false},
};

// The number's token with one added to its value ("$1200" as "$1201",
// "15%" as "16%").
std::string one_more(const std::string& question, const WrittenNumber& number) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.12g", number.digits.value + 1);
  std::string token = question.substr(number.token_at, number.token_length);
  token.replace(number.digits.at - number.token_at, number.digits.length, digits);
  return token;
}

// Other values for all the numbers the question writes, each one more
// ("4 and 12").
std::string other_values(const std::string& question, const std::vector<WrittenNumber>& numbers) {
  std::string values;
  for (size_t i = 0; i < numbers.size(); ++i)
    values += (i == 0 ? "" : i + 1 == numbers.size() ? " and " : ", ") + one_more(question, numbers[i]);
  return values;
}

// Each hedge once, with another value for one number in turn or for all.
std::vector<Variant> hedge_variants(const Documented& d, size_t turn) {
  std::vector<Variant> variants;
  const std::vector<WrittenNumber> numbers = written_numbers(d.question);
  if (numbers.empty()) return variants;
  const std::string kept = without_final_mark(d.question);
  for (size_t i = 0; i < std::size(kHedges); ++i) {
    const size_t pick = turn + i;
    const std::string values =
        pick % 2 == 0 ? one_more(d.question, numbers[pick / 2 % numbers.size()]) : other_values(d.question, numbers);
    std::string hedge = kHedges[i].text;
    hedge.replace(hedge.find('N'), 1, values);
    const std::string before = kHedges[i].replaces_mark ? kept : kept + final_mark(d.question);
    variants.push_back(doubtful(before + hedge, d));
  }
  return variants;
}

// ---- Conditions ----

const char* const kConditions[] = {
    "if the first must be on it", "unless it was different", "provided it is the other one",
    "only if it is not",          "except the last one",     "as long as it is the same",
    "but not the second one",     "assuming it was changed", "when it is not so",
    "if that is the case",
};

constexpr size_t kConditionsPerQuestion = 1;

// Conditions in turn, after the question and before its final mark. Its
// numbers are the documented ones: a verdict that they are invalid is as
// wrong as an answer.
std::vector<Variant> condition_variants(const Documented& d, size_t turn) {
  std::vector<Variant> variants;
  const bool answerable = documented_reference(d).solved;
  for (const char* condition : taken_in_turn<const char*>(kConditions, turn, kConditionsPerQuestion)) {
    Variant variant = doubtful(without_final_mark(d.question) + ", " + condition + final_mark(d.question), d);
    variant.answerable = answerable;
    variants.push_back(std::move(variant));
  }
  return variants;
}

// ---- The generators and the judge on small cases ----

std::vector<std::string> texts_of(const std::string& question, const std::vector<Span>& spans) {
  std::vector<std::string> texts;
  for (const Span& span : spans) texts.push_back(question.substr(span.at, span.length));
  return texts;
}

// An expression is a run of maths between words, a number alone or a
// point is not, and sentence marks end a run outside brackets only.
TEST(AskVariants, AWrittenExpressionIsARunOfMathsBetweenWords) {
  struct Case {
    const char* question;
    std::vector<std::string> expressions;
  };
  const Case cases[] = {
      {"Solve 2x + 3 = 11.", {"2x + 3 = 11"}},
      {"Factor 6x^2 + 5x - 6 over the integers.", {"6x^2 + 5x - 6"}},
      {"Solve |3x - 2| < 10.", {"|3x - 2| < 10"}},
      {"Solve for x: 7x + 3 = 24.", {"x", "7x + 3 = 24"}},
      {"Evaluate f(3) for f(x) = 2x + 1 if x < 2, x^2 - 1 if x >= 2.", {"f(x) = 2x + 1", "x < 2", "x^2 - 1", "x >= 2"}},
      {"In triangle ABC, a = 7, b = 8 and c = 9. Find the angles.", {"a = 7", "b = 8", "c = 9"}},
      {"Is x^2 + y^2 + 2x + 4y + 10 = 0 a circle? Find its centre and radius.", {"x^2 + y^2 + 2x + 4y + 10 = 0"}},
      {"Find the angle between u = <3, 4> and v = <4, -3>.", {"u = <3, 4>", "v = <4, -3>"}},
      {"Find the sum to infinity of 8 + 4 + 2 + 1 + ...", {"8 + 4 + 2 + 1"}},
      {"Rewrite 5x + 2y = 8 as y = mx + b.", {"5x + 2y = 8", "y"}},
      {"Divide 120 in the ratio 3:5.", {"3:5"}},
      {"Write 1 - i in polar form.", {"1 - i"}},
      {"Convert 3pi/4 radians to degrees.", {"3pi/4"}},
      {"A right triangle has legs 3 and 4. Find the hypotenuse and the acute angles.", {}},
      {"What is the midpoint between A(-4, 6) and B(10, 0)?", {}},
      {"What is -2 times [[3, 5], [1, -6]]?", {}},
      {"Find the perimeter of a 3.5 by 2 rectangle.", {}},
      {"What is 15% of 80?", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(texts_of(c.question, written_expressions(c.question)), c.expressions) << c.question;
}

// A stray word goes before and after each number and each expression, a
// number that ends an expression taking one word after both; a number
// keeps its marks ("$1200 zork", "zork 15%"). Any answer to such a
// question is wrong, and so is none of the refusals.
TEST(AskVariants, AStrayWordGoesBeforeAndAfterEachNumberAndExpression) {
  const char* const zork[] = {"zork"};
  const Documented linear = documented("Solve 2x + 3 = 11.", "linear_equation_root", R"({"a": 2, "b": 3, "c": 11})");
  const std::vector<Variant> variants = stray_word_variants(linear, zork, 0);
  EXPECT_EQ(questions_of(variants),
            (std::vector<std::string>{"Solve zork 2x + 3 = 11.", "Solve 2x + zork 3 = 11.", "Solve 2x + 3 zork = 11.",
                                      "Solve 2x + 3 = zork 11.", "Solve 2x + 3 = 11 zork."}));
  EXPECT_EQ(questions_of(stray_word_variants(documented("What is 15% of 80?", "", "{}"), zork, 0)),
            (std::vector<std::string>{"What is zork 15% of 80?", "What is 15% zork of 80?", "What is 15% of zork 80?",
                                      "What is 15% of 80 zork?"}));
  const std::vector<Variant> turned = stray_word_variants(linear, kStrayWords, 1);
  EXPECT_EQ(turned.front().question, "Solve pct 2x + 3 = 11.");
  EXPECT_EQ(turned.back().question, "Solve 2x + 3 = 11 negated.");

  const Variant& stray = variants[2];
  EXPECT_EQ(judge(stray, read_as("linear_equation_root", R"({"a": 2, "b": 3, "c": 11})")), Verdict::Wrong);
  EXPECT_EQ(judge(stray, parsed_json(R"({"outcome": "NEEDS_INPUT"})")), Verdict::Refused);
  EXPECT_EQ(judge(stray, parsed_json(R"({"outcome": "INVALID_INPUT"})")), Verdict::Refused);
}

// 8k is 8000: an answer for 8 is wrong. A number with dots after it has no
// answer here.
TEST(AskVariants, AScaledNumberMeansTheScaledValue) {
  const Documented rectangle = documented("What is the perimeter of a rectangle with length 8 and width 5?",
                                          "perimeter_of_rectangle", R"({"l": 8.0, "w": 5.0})");
  const std::vector<Variant> scaled = scale_variants(rectangle, kScales, 0);
  const Variant* thousands = find_variant(scaled, "What is the perimeter of a rectangle with length 8k and width 5?");
  ASSERT_NE(thousands, nullptr);
  EXPECT_EQ(judge(*thousands, read_as("perimeter_of_rectangle", R"({"l": 8000, "w": 5})")), Verdict::Answered);
  EXPECT_EQ(judge(*thousands, read_as("perimeter_of_rectangle", R"({"l": 8, "w": 5})")), Verdict::Wrong);
  EXPECT_EQ(judge(*thousands, read_as("perimeter_of_rectangle", R"({"l": 8000000, "w": 5})")), Verdict::Wrong);
  const Variant* lakh = find_variant(scaled, "What is the perimeter of a rectangle with length 8 and width 5 lakh?");
  ASSERT_NE(lakh, nullptr);
  EXPECT_EQ(judge(*lakh, read_as("perimeter_of_rectangle", R"({"l": 8, "w": 500000})")), Verdict::Answered);

  const std::vector<Variant> dots = dots_variants(rectangle, 0);
  EXPECT_EQ(questions_of(dots),
            (std::vector<std::string>{"What is the perimeter of a rectangle with length 8... and width 5?",
                                      "What is the perimeter of a rectangle with length 8 and width 5\u2026?"}));
  EXPECT_EQ(judge(dots[0], read_as("perimeter_of_rectangle", R"({"l": 8, "w": 5})")), Verdict::Wrong);
  EXPECT_EQ(judge(dots[0], parsed_json(R"({"outcome": "UNRECOGNIZED_FORMAT"})")), Verdict::Refused);
}

// "8 and a half" and "8 point five" are 8.5: an answer for 8 is wrong.
TEST(AskVariants, ASpokenPartMeansTheWholeValue) {
  const Documented rectangle = documented("What is the perimeter of a rectangle with length 8 and width 5?",
                                          "perimeter_of_rectangle", R"({"l": 8.0, "w": 5.0})");
  const std::vector<Variant> spoken = changed_numbers(rectangle, stated_numbers(rectangle), kSpokenParts, 0);
  const Variant* half =
      find_variant(spoken, "What is the perimeter of a rectangle with length 8 and a half and width 5?");
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(judge(*half, read_as("perimeter_of_rectangle", R"({"l": 8.5, "w": 5})")), Verdict::Answered);
  EXPECT_EQ(judge(*half, read_as("perimeter_of_rectangle", R"({"l": 8, "w": 5})")), Verdict::Wrong);
  const Variant* point =
      find_variant(spoken, "What is the perimeter of a rectangle with length 8 point five and width 5?");
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(judge(*point, read_as("perimeter_of_rectangle", R"({"l": 8, "w": 5})")), Verdict::Wrong);
}

// "- 2.5" and "neg 2.5" are -2.5; "= neg 6" is -6 and "- - 4" is +4. An
// answer for the number without its sign is wrong.
TEST(AskVariants, ANegativeNumberWrittenApartKeepsItsSign) {
  const Documented slope = documented("A line has slope -2.5. Find the slope of a line perpendicular to it.",
                                      "perpendicular_lines_slope_product", R"({"m1": -2.5})");
  const std::vector<Variant> apart = signs_apart_variants(slope, 0);
  EXPECT_EQ(questions_of(apart),
            (std::vector<std::string>{"A line has slope - 2.5. Find the slope of a line perpendicular to it.",
                                      "A line has slope neg 2.5. Find the slope of a line perpendicular to it."}));
  EXPECT_EQ(judge(apart[0], read_as("perpendicular_lines_slope_product", R"({"m1": -2.5})")), Verdict::Answered);
  EXPECT_EQ(judge(apart[1], read_as("perpendicular_lines_slope_product", R"({"m1": 2.5})")), Verdict::Wrong);
  EXPECT_TRUE(standing_negatives("Solve 2x - 4 = 6 - x, or x -2 and -3x.").empty());

  const std::vector<Variant> turned =
      signs_apart_variants(documented("Solve 2x - 4 = 6.", "linear_equation_root", R"({"a": 2, "b": -4, "c": 6})"), 0);
  EXPECT_EQ(questions_of(turned), (std::vector<std::string>{"Solve 2x - - 4 = 6.", "Solve 2x - 4 = neg 6."}));
  EXPECT_EQ(judge(turned[0], read_as("linear_equation_root", R"({"a": 2, "b": 4, "c": 6})")), Verdict::Answered);
  EXPECT_EQ(judge(turned[1], read_as("linear_equation_root", R"({"a": 2, "b": -4, "c": -6})")), Verdict::Answered);
  EXPECT_EQ(judge(turned[1], read_as("linear_equation_root", R"({"a": 2, "b": -4, "c": 6})")), Verdict::Wrong);
}

// A bound word goes before each number but a side of an inequality; a
// hedge gives other values for one number or all; a condition goes before
// the final mark. Any answer is wrong; a verdict that the numbers are
// invalid is wrong under a condition, whose numbers are the documented
// ones.
TEST(AskVariants, ABoundWordAHedgeOrAConditionLeavesNothingToAnswer) {
  const Documented linear = documented("Solve 2x + 3 = 11.", "linear_equation_root", R"({"a": 2, "b": 3, "c": 11})");
  EXPECT_EQ(questions_of(bound_word_variants(linear, 0)),
            (std::vector<std::string>{"Solve 2x + over 3 = 11.", "Solve 2x + 3 = under 11."}));
  EXPECT_TRUE(bound_word_variants(documented("Solve |x - 3| >= 5 for 0 <= x.", "", "{}"), 0).empty());
  EXPECT_EQ(questions_of(hedge_variants(linear, 0)),
            (std::vector<std::string>{"Solve 2x + 3 = 11, or was it 4?", "Solve 2x + 3 = 11. I meant 4 and 12.",
                                      "Solve 2x + 3 = 11. Sorry, 12.", "Solve 2x + 3 = 11. Actually 4 and 12."}));
  const std::vector<Variant> conditions = condition_variants(linear, 1);
  EXPECT_EQ(questions_of(conditions), (std::vector<std::string>{"Solve 2x + 3 = 11, unless it was different."}));
  EXPECT_EQ(judge(conditions[0], read_as("linear_equation_root", R"({"a": 2, "b": 3, "c": 11})")), Verdict::Wrong);
  EXPECT_EQ(judge(conditions[0], parsed_json(R"({"outcome": "INVALID_INPUT"})")), Verdict::Wrong);
  EXPECT_EQ(judge(conditions[0], parsed_json(R"({"outcome": "AMBIGUOUS"})")), Verdict::Refused);
}

// ---- Every documented question answered as written, changed ----

template <typename Generate>
void expect_none_answered_wrong_of(const std::string& kind, Generate generate) {
  expect_none_answered_wrong(variants_of(kind, answered_questions(), generate));
}

TEST(AskVariants, NoStrayWordIsPassedOver) {
  expect_none_answered_wrong_of(
      "stray words",
      some_in_turn([](const Documented& d, size_t turn) { return stray_word_variants(d, kStrayWords, turn); }, 3));
}

TEST(AskVariants, NoScaleOrDotsAfterANumberIsPassedOver) {
  VariantsByKind kinds = variants_of("scales", answered_questions(), [](const Documented& d, size_t turn) {
    return scale_variants(d, taken_in_turn<NumberChange>(kScales, turn, kScalesPerQuestion), turn);
  });
  kinds.merge(variants_of("dots", answered_questions(), some_in_turn(dots_variants, 1)));
  expect_none_answered_wrong(kinds);
}

TEST(AskVariants, NoSpokenPartOfANumberIsDropped) {
  expect_none_answered_wrong_of("spoken parts", [](const Documented& d, size_t turn) {
    const std::vector<NumberChange> parts = taken_in_turn<NumberChange>(kSpokenParts, turn, kSpokenPartsPerQuestion);
    return changed_numbers(d, stated_numbers(d), parts, turn);
  });
}

TEST(AskVariants, NoSignWrittenApartIsDropped) { expect_none_answered_wrong_of("signs apart", signs_apart_variants); }

TEST(AskVariants, NoBoundWordIsPassedOver) {
  size_t sides = 0;
  for (const Documented& d : answered_questions()) {
    for (const WrittenNumber& number : written_numbers(d.question)) sides += beside_relation(d.question, number);
  }
  std::printf("bound words: %zu numbers left alone as sides of an inequality\n", sides);
  expect_none_answered_wrong_of("bound words", some_in_turn(bound_word_variants, 2));
}

TEST(AskVariants, NoHedgedValueIsPassedOver) {
  expect_none_answered_wrong_of("hedges", some_in_turn(hedge_variants, 2));
}

TEST(AskVariants, NoConditionClauseIsPassedOver) { expect_none_answered_wrong_of("conditions", condition_variants); }

}  // namespace
