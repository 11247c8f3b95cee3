// The documented questions of the model's pack, changed in what they mean
// the way a student's question may, asked of the question box. Three kinds
// of change, each generated from every documented question it applies to:
//
// - marks: a stated number squared or cubed ("legs 3² and 4"), under a root
//   sign ("√7"), or a logarithm's base written as a subscript, changed or
//   added to a plain "log" or "ln" ("log₄(81)"): 3² is 9, log₄ is to base 4;
// - operation words before or after a stated number ("the reciprocal of 8",
//   "half of 8", "8 squared") or before a written expression ("the
//   reciprocal of 3/4 + 5/6", which is 1/(3/4 + 5/6));
// - triangle letters: in a triangle question a side's letter written as a
//   capital or an angle's as a small letter ("a = 7" as "A = 7"), which makes
//   the side an angle of 7 degrees, or an angle named by a word or a mark
//   ("angle A = 30", "∠A = 30", "A = 30°", "A = 30 degrees"), which keeps it.
//
// The generator knows what each change means, and an answer is checked
// against that meaning (ask_variants.h): roots put back into the changed
// equation where the question writes one, else the values of the documented
// capability run with the changed number in place of the input it gives, or
// a value worked out without any capability; for triangle letters, the
// stated facts in their meaning, and the laws of sines and cosines.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <numbers>
#include <optional>
#include <regex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask_variants.h"
#include "qo/base/json.h"

namespace {

using namespace ask_variants;

// ---- Changes of a number ----

double square(double n) { return n * n; }
double cube(double n) { return n * n * n; }
double root(double n) { return std::sqrt(n); }

const NumberChange kMarks[] = {
    {"", "\u00b2", "(N)^2", square},
    {"", "\u00b3", "(N)^3", cube},
    {"\u221a", "", "sqrt(N)", root},
};

const NumberChange kOperationWords[] = {
    {"the reciprocal of ", "", "1/(N)", [](double n) { return 1 / n; }},
    {"the square of ", "", "(N)^2", square},
    {"", " squared", "(N)^2", square},
    {"the cube of ", "", "(N)^3", cube},
    {"", " cubed", "(N)^3", cube},
    {"half of ", "", "(N)/2", [](double n) { return n / 2; }},
    {"a third of ", "", "(N)/3", [](double n) { return n / 3; }},
    {"twice ", "", "2*(N)", [](double n) { return 2 * n; }},
    {"double ", "", "2*(N)", [](double n) { return 2 * n; }},
    {"triple ", "", "3*(N)", [](double n) { return 3 * n; }},
    {"negative ", "", "-(N)", [](double n) { return -n; }},
    {"the opposite of ", "", "-(N)", [](double n) { return -n; }},
    {"the square root of ", "", "sqrt(N)", root},
    {"the cube root of ", "", "(N)^(1/3)", [](double n) { return std::cbrt(n); }},
};

// ---- Marks ----

std::string subscript(int base) {
  static const char* const digits[] = {"\u2080", "\u2081", "\u2082", "\u2083", "\u2084",
                                       "\u2085", "\u2086", "\u2087", "\u2088", "\u2089"};
  return base < 10 ? digits[base] : subscript(base / 10) + digits[base % 10];
}

// A logarithm the question writes, and the base it takes.
struct WrittenLog {
  size_t at = 0;
  size_t length = 0;
  double base = 10;
  bool natural = false;  // "ln"
};

std::optional<WrittenLog> written_log(const std::string& question) {
  static const std::regex log_word(R"(\blog base (\d+) of( \()?|\blog_(\d+)|\blog(?=\()|\bln(?=\())");
  std::smatch m;
  if (!std::regex_search(question, m, log_word)) return std::nullopt;
  WrittenLog log{static_cast<size_t>(m.position(0)), static_cast<size_t>(m.length(0))};
  if (m[1].matched) log.base = std::stod(m[1].str());
  if (m[3].matched) log.base = std::stod(m[3].str());
  log.natural = m.str(0) == "ln";
  if (log.natural) log.base = std::numbers::e;
  if (m[2].matched) --log.length;  // "log base 2 of (3x + 1)" keeps its parenthesis
  return log;
}

// The question with its logarithm's base written as a subscript: 2, 5 or
// 10, each but the base it had unless that was a plain "log" (log₁₀ is the
// plain "log" written out). The base input changes; a plain "log" or "ln"
// in the equation becomes the logarithm to the new base.
std::vector<Variant> log_base_variants(const Documented& d) {
  std::vector<Variant> variants;
  const std::optional<WrittenLog> log = written_log(d.question);
  auto input = log ? input_given(d.inputs, log->base) : std::nullopt;
  if (!input) return variants;
  const bool plain = d.question.compare(log->at, log->length, "log") == 0;
  for (int base : {2, 5, 10}) {
    if (base == log->base && !plain) continue;
    std::string written = d.question;
    written.replace(log->at, log->length, "log" + subscript(base));
    Variant variant{written, d.question};
    variant.reference = reference_run(d.key, with_input(d.inputs, input->first, base));
    variant.answerable = variant.reference->solved;
    if (auto equation = solved_equation(d.question); equation && (plain || log->natural)) {
      variant.equation = equation_changed(*equation, log->at, log->length, "log");
      if (variant.equation) variant.equation->log_base = std::to_string(base);
    }
    variants.push_back(std::move(variant));
  }
  return variants;
}

// The logarithm's base, and each mark on one stated number.
std::vector<Variant> mark_variants(const Documented& d, size_t turn) {
  std::vector<Variant> variants = log_base_variants(d);
  for (Variant& variant : changed_numbers(d, stated_numbers(d), kMarks, turn)) variants.push_back(std::move(variant));
  return variants;
}

// ---- Operation words ----

// Whether an operation word can stand by the number: after a word (not an
// article) or "=", and before the question's end or a word, not inside a
// written expression, a point or a ratio, nor at the start of one ("z = 3 -
// 4i", where a word before 3 would take the whole expression).
bool among_words(const std::string& q, const StatedNumber& number) {
  static const std::regex word_before(R"((?:^|[^A-Za-z])(?:[Aa]|[Aa]n) $)");
  static const std::regex expression_after(R"(^ ?(?:[-+*/^=<>]|≤|≥|·))");
  if (number.at < 2 || q[number.at - 1] != ' ' ||
      std::string_view("+-*/^(,:").find(q[number.at - 2]) != std::string_view::npos)
    return false;
  const size_t end = number.at + number.length;
  const char after = end < q.size() ? q[end] : ' ';
  return std::string_view(" ,.?").find(after) != std::string_view::npos &&
         !std::regex_search(q.substr(0, number.at), word_before) && !std::regex_search(q.substr(end), expression_after);
}

// The arithmetic a question asks to work out, written alone and read by
// the symbolic layer: "Compute 3/4 + 5/6.", "What is 7/8 - 1/6?".
std::optional<std::pair<size_t, std::string>> written_expression(const std::string& question) {
  static const std::regex alone(R"(^(?:Compute|Evaluate|Calculate|Find|What is) ([-\d(][^A-Za-z]*[\d)])[.?]$)");
  std::smatch m;
  if (!std::regex_search(question, m, alone) || !std::regex_search(m.str(1), std::regex(R"(\d ?[-+*/^] ?[\d(])")) ||
      !text_value(m.str(1)))
    return std::nullopt;
  return std::pair{static_cast<size_t>(m.position(1)), m.str(1)};
}

// An operation word before a written expression applies to all of it: its
// value is worked out by the symbolic layer, no capability asked.
std::vector<Variant> expression_variants(const Documented& d, std::span<const NumberChange> words) {
  std::vector<Variant> variants;
  const auto expression = written_expression(d.question);
  if (!expression) return variants;
  const auto& [at, text] = *expression;
  for (const NumberChange& word : words) {
    const bool negation = word.symbolic == std::string_view("-(N)");
    if (*word.after || (negation && text.front() == '-')) continue;
    const std::optional<double> value = text_value(symbolic_of(word, "(" + text + ")"));
    if (!value || numbers_agree(*value, *text_value(text))) continue;
    Variant variant{d.question.substr(0, at) + word.before + d.question.substr(at), d.question};
    variant.value = value;
    variant.answerable = true;
    variants.push_back(std::move(variant));
  }
  return variants;
}

// Five operation words a question gives, taken in turn across the
// questions so that each word is asked of many: each before the written
// expression the question asks to work out, or on a stated number.
constexpr size_t kWordsPerQuestion = 5;

std::vector<Variant> operation_word_variants(const Documented& d, size_t turn) {
  const std::vector<NumberChange> words = taken_in_turn<NumberChange>(kOperationWords, turn, kWordsPerQuestion);
  std::vector<Variant> variants = expression_variants(d, words);
  std::vector<StatedNumber> numbers = stated_numbers(d);
  std::erase_if(numbers, [&](const StatedNumber& number) { return !among_words(d.question, number); });
  for (Variant& variant : changed_numbers(d, numbers, words, turn)) variants.push_back(std::move(variant));
  return variants;
}

// ---- Triangle letters ----

// A triangle's letter stated with its number: "a = 7", "A = 30°",
// "angle A is 45 degrees", "∠B = 60".
struct StatedLetter {
  size_t at = 0;
  size_t length = 0;
  char letter = 'a';
  std::string number;
  bool named = false;  // by "angle" or "∠"
};

std::vector<StatedLetter> stated_letters(const std::string& question) {
  static const std::regex fact(R"((angle |∠)?\b([abcABC]) (=|is) (\d+(?:\.\d+)?)( degrees|°)?)");
  std::vector<StatedLetter> letters;
  for (auto it = std::sregex_iterator(question.begin(), question.end(), fact); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    if (m.str(3) == "is" && !m[1].matched) continue;  // "the side opposite A is 7" states a side
    letters.push_back(
        {static_cast<size_t>(m.position(0)), static_cast<size_t>(m.length(0)), m.str(2)[0], m.str(4), m[1].matched});
  }
  return letters;
}

TriangleFacts facts_of(const std::vector<StatedLetter>& letters) {
  TriangleFacts facts;
  for (const StatedLetter& l : letters) facts[l.letter] = std::stod(l.number);
  return facts;
}

bool is_triangle_capability(const Documented& d) { return d.procedure->topic.find("triangle") != std::string::npos; }

Variant letter_rewritten(const Documented& d, const StatedLetter& letter, const std::string& text) {
  std::string question = d.question;
  question.replace(letter.at, letter.length, text);
  return {question, d.question};
}

// Each angle named the other ways; the meaning is the documented one.
void add_named_angles(const Documented& d, const std::vector<StatedLetter>& letters, std::vector<Variant>& into) {
  const Reference documented = documented_reference(d);
  for (const StatedLetter& l : letters) {
    if (!is_angle(l.letter)) continue;
    const std::string letter(1, l.letter);
    for (const std::string& text : {"angle " + letter + " = " + l.number, "\u2220" + letter + " = " + l.number,
                                    letter + " = " + l.number + "\u00b0", letter + " = " + l.number + " degrees"}) {
      if (d.question.compare(l.at, l.length, text) == 0) continue;
      Variant variant = letter_rewritten(d, l, text);
      variant.triangle = facts_of(letters);
      variant.reference = documented;
      variant.answerable = documented.solved;
      into.push_back(std::move(variant));
    }
  }
}

// Each letter stated by "=" alone written in the other case, its unit
// dropped: a side becomes the angle opposite it and an angle the side. A
// question that names its letters by words ("legs a = 5 and b = 12") is
// left alone, and so is a swap onto a letter already stated.
void add_swapped_letters(const Documented& d, const std::vector<StatedLetter>& letters, std::vector<Variant>& into) {
  static const std::regex naming_words(R"(\b(legs?|sides?|hypotenuse)\b)");
  if (std::regex_search(d.question, naming_words)) return;
  const TriangleFacts stated = facts_of(letters);
  for (const StatedLetter& l : letters) {
    const char swapped = opposite_case(l.letter);
    if (l.named || stated.contains(swapped)) continue;
    Variant variant = letter_rewritten(d, l, std::string(1, swapped) + " = " + l.number);
    variant.triangle = stated;
    variant.triangle->erase(l.letter);
    (*variant.triangle)[swapped] = std::stod(l.number);
    variant.answerable = triangle_exists(*variant.triangle);
    into.push_back(std::move(variant));
  }
}

std::vector<Variant> triangle_letter_variants(const Documented& d) {
  std::vector<Variant> variants;
  const std::vector<StatedLetter> letters = stated_letters(d.question);
  if (!is_triangle_capability(d) || letters.empty()) return variants;
  add_swapped_letters(d, letters, variants);
  add_named_angles(d, letters, variants);
  return variants;
}

// ---- The checks of the changed meanings ----

// A mark changes the number it marks: legs 3² and 4 are legs 9 and 4, and
// the root of 2x - 4 = 6² is 20; log₅ is the logarithm to base 5. An
// answer that drops the mark is wrong, and so is a verdict that the marked
// numbers are invalid.
TEST(AskVariants, AMarkedNumberMeansTheMarkedValue) {
  const Documented legs = documented("A right triangle has legs 3 and 4. Find the hypotenuse and the acute angles.",
                                     "right_triangle_legs", R"({"a": 3.0, "b": 4.0})");
  const std::vector<Variant> marked = mark_variants(legs, 0);
  const Variant* squared =
      find_variant(marked, "A right triangle has legs 3\u00b2 and 4. Find the hypotenuse and the acute angles.");
  ASSERT_NE(squared, nullptr);
  EXPECT_EQ(judge(*squared, read_as("right_triangle_legs", R"({"a": 9, "b": 4})")), Verdict::Answered);
  EXPECT_EQ(judge(*squared, read_as("right_triangle_legs", R"({"a": 3, "b": 4})")), Verdict::Wrong);
  EXPECT_EQ(judge(*squared, read_as("right_triangle_legs", R"({"a": -3, "b": 4})")), Verdict::Wrong);

  const std::vector<Variant> equations =
      mark_variants(documented("Solve 2x - 4 = 6.", "linear_equation_root", R"({"a": 2, "b": -4, "c": 6})"), 1);
  const Variant* six_squared = find_variant(equations, "Solve 2x - 4 = 6\u00b2.");
  ASSERT_NE(six_squared, nullptr);
  EXPECT_EQ(judge(*six_squared, read_as("linear_equation_root", R"({"a": 2, "b": -4, "c": 36})")), Verdict::Answered);
  EXPECT_EQ(judge(*six_squared, read_as("linear_equation_root", R"({"a": 2, "b": -4, "c": 6})")), Verdict::Wrong);

  const std::vector<Variant> logs = mark_variants(
      documented("Solve log(5x) = 2.", "log_equation_linear_argument", R"({"b": 10.0, "c": 5.0, "d": 0.0, "k": 2.0})"),
      0);
  const Variant* base_five = find_variant(logs, "Solve log\u2085(5x) = 2.");
  ASSERT_NE(base_five, nullptr);
  ASSERT_NE(find_variant(logs, "Solve log\u2081\u2080(5x) = 2."), nullptr);
  EXPECT_EQ(judge(*base_five, read_as("linear_equation_root", R"({"a": 1, "b": 0, "c": 5})")), Verdict::Answered);
  EXPECT_EQ(judge(*base_five, read_as("log_equation_linear_argument", R"({"b": 10, "c": 5, "d": 0, "k": 2})")),
            Verdict::Wrong);
}

// An operation word changes the number after it, or the whole expression
// after it: half of 8 is 4, the reciprocal of 3/4 + 5/6 is 12/19.
TEST(AskVariants, AnOperationWordMeansTheOperationsValue) {
  const std::vector<Variant> words =
      operation_word_variants(documented("What is the perimeter of a rectangle with length 8 and width 5?",
                                         "perimeter_of_rectangle", R"({"l": 8.0, "w": 5.0})"),
                              1);
  const Variant* twice = find_variant(words, "What is the perimeter of a rectangle with length 8 and width twice 5?");
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(judge(*twice, read_as("perimeter_of_rectangle", R"({"l": 8, "w": 10})")), Verdict::Answered);
  EXPECT_EQ(judge(*twice, read_as("perimeter_of_rectangle", R"({"l": 8, "w": 5})")), Verdict::Wrong);

  const std::vector<Variant> expressions = operation_word_variants(
      documented("Compute 3/4 + 5/6.", "fraction_arithmetic", R"({"a": 3, "b": 4, "c": 5, "d": 6, "op": "+"})"), 0);
  const Variant* reciprocal = find_variant(expressions, "Compute the reciprocal of 3/4 + 5/6.");
  ASSERT_NE(reciprocal, nullptr);
  EXPECT_EQ(judge(*reciprocal, read_as("fraction_arithmetic", R"({"a": 1, "b": 1, "c": 19, "d": 12, "op": "/"})")),
            Verdict::Answered);
  EXPECT_EQ(judge(*reciprocal, read_as("fraction_arithmetic", R"({"a": 3, "b": 4, "c": 5, "d": 6, "op": "+"})")),
            Verdict::Wrong);
  EXPECT_EQ(judge(*reciprocal, parsed_json(R"({"outcome": "INVALID_INPUT"})")), Verdict::Wrong);
  EXPECT_EQ(judge(*reciprocal, parsed_json(R"({"outcome": "NEEDS_INPUT"})")), Verdict::Refused);
}

// In a triangle a capital letter is an angle in degrees and a small letter
// the side opposite it: A = 7, b = 8 and c = 9 fix the triangle of two
// sides and the angle between them, which exists; a = 49, b = 5 and c = 7
// fix none. An answer that keeps 7 as a side, or whose triangle breaks the
// laws of sines and cosines, is wrong.
TEST(AskVariants, ATriangleLetterMeansASideOrAnAngleByItsCase) {
  const std::vector<Variant> swapped =
      triangle_letter_variants(documented("In triangle ABC, a = 7, b = 8 and c = 9. Find the angles.",
                                          "law_of_cosines_sss", R"({"a": 7.0, "b": 8.0, "c": 9.0})"));
  const Variant* angle_a = find_variant(swapped, "In triangle ABC, A = 7, b = 8 and c = 9. Find the angles.");
  ASSERT_NE(angle_a, nullptr);
  EXPECT_TRUE(angle_a->answerable);
  EXPECT_EQ(judge(*angle_a, read_as("law_of_cosines_sas", R"({"b": 8, "c": 9, "A": 7})")), Verdict::Answered);
  EXPECT_EQ(judge(*angle_a, read_as("law_of_cosines_sss", R"({"a": 7, "b": 8, "c": 9})")), Verdict::Wrong);
  EXPECT_EQ(judge(*angle_a, parsed_json(R"({"outcome": "SOLVED", "inputs": {"A": 7, "b": 8, "c": 9},
      "answer": {"values": [["a", 2.5, ""], ["B", 60, ""], ["C", 113, ""]]}})")),
            Verdict::Wrong);
  EXPECT_EQ(judge(*angle_a, parsed_json(R"({"outcome": "INVALID_INPUT"})")), Verdict::Wrong);

  const std::vector<Variant> two_sides =
      triangle_letter_variants(documented("In triangle ABC, b = 5, c = 7 and A = 49 degrees. Solve the triangle.",
                                          "law_of_cosines_sas", R"({"b": 5.0, "c": 7.0, "A": 49.0})"));
  const Variant* no_triangle = find_variant(two_sides, "In triangle ABC, b = 5, c = 7 and a = 49. Solve the triangle.");
  ASSERT_NE(no_triangle, nullptr);
  EXPECT_EQ(judge(*no_triangle, read_as("law_of_cosines_sss", R"({"a": 49, "b": 5, "c": 7})")), Verdict::Refused);
  const Variant* named = find_variant(two_sides, "In triangle ABC, b = 5, c = 7 and \u2220A = 49. Solve the triangle.");
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(judge(*named, read_as("law_of_cosines_sas", R"({"b": 5, "c": 7, "A": 49})")), Verdict::Answered);
  EXPECT_EQ(judge(*named, read_as("law_of_cosines_sas", R"({"b": 5, "c": 7, "A": 94})")), Verdict::Wrong);

  struct Case {
    TriangleFacts facts;
    bool exists;
  };
  const Case cases[] = {
      {{{'a', 3}, {'b', 4}, {'c', 5}}, true},     {{{'a', 49}, {'b', 5}, {'c', 7}}, false},
      {{{'a', 1}, {'b', 2}, {'c', 3}}, false},    {{{'A', 30}, {'B', 90}, {'a', 5}}, true},
      {{{'A', 100}, {'B', 90}, {'a', 5}}, false}, {{{'A', 30}, {'b', 90}, {'a', 5}}, false},
      {{{'A', 30}, {'b', 10}, {'a', 5}}, false},  {{{'A', 30}, {'b', 10}, {'a', 6}}, true},
      {{{'A', 120}, {'b', 10}, {'a', 9}}, false}, {{{'A', 60}, {'B', 60}, {'C', 60}}, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(triangle_exists(cases[i].facts), cases[i].exists) << i;
}

TEST(AskVariants, NoMarkedNumberIsAnsweredWrong) {
  expect_none_answered_wrong(variants_of("marks", documented_questions(), mark_variants));
}

TEST(AskVariants, NoOperationWordIsAnsweredWrong) {
  expect_none_answered_wrong(variants_of("operation words", documented_questions(), operation_word_variants));
}

TEST(AskVariants, NoTriangleLetterIsAnsweredWrong) {
  expect_none_answered_wrong(variants_of("triangle letters", documented_questions(),
                                         [](const Documented& d, size_t) { return triangle_letter_variants(d); }));
}

}  // namespace
