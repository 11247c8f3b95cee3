// Reading expression text: the rewriting of everyday notation, the limits,
// the outcomes of whole texts, and random and mutated texts up to the
// limits, which must each end in a node or a known refusal.
#include "symbolic/sympify_stages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>

#include "qo/base/num.h"
#include "qo/base/text.h"
#include "symbolic/print.h"

namespace qo {
namespace {

// Text goes through sympify_rewrite, which turns everyday notation into Python syntax, and
// sympify_text, which returns either a node or a refusal message. The first tests compare the
// rewriting stages as plain text, and the next ones compare whole outcomes through this helper.
// The random, costly and mutated texts have no expected value; check_reading only demands a
// printable node without undefined parts or a message from a known list. Those runs collect times
// and counts in ReadingStats and print them.
std::string outcome(std::string_view text) {
  SymRead node = sympify_text(text);
  // The prefix lets one table column hold either a printed node or a refusal without confusing the
  // two.
  if (!node) return "refused: " + node.error();
  return sym_print(*node);
}

// The outcome table uses this type too; there the second field holds the printed node or the
// refusal.
struct RewriteCase {
  const char* input;
  const char* rewritten;
};

// A power between a function name and its argument moves outside the call: sin^2(x) becomes
// (sin(x))**2. An e counts as an exponent only with digits after it, so 1e5 stays whole while 2e
// becomes 2*e. Without a closing parenthesis the function power is left in place, and a star lands
// before the parenthesis instead.
TEST(SympifyRewrite, TurnsEverydayNotationIntoPythonSyntax) {
  const RewriteCase cases[] = {
      {"2x^2 + 3x", "2*x**2 + 3*x"},
      {"sin\u00b2(x)", "(sin(x))**2"},
      {"sin^2(x)cos(x)", "(sin(x))**2*cos(x)"},
      {"sin ^ 2 ( x + (1) ) y", "(sin( x + (1) ))**2*y"},
      {"arcsin^2(x)", "(arcsin(x))**2"},
      {"tan^2(x)^3", "(tan(x))**2**3"},
      {"xy", "x*y"},
      {"xyz+1", "x*y*z+1"},
      {"ex", "e*x"},
      {"te", "t*e"},
      {"2xy", "2*x*y"},
      {"x\u00b2y", "x**2*y"},
      {"xe^x", "x*e**x"},
      {"x(x+1)", "x*(x+1)"},
      {"pi(x)", "pi*(x)"},
      {"e(x)", "e*(x)"},
      {"exp(x)", "exp(x)"},
      {"ln(x)", "ln(x)"},
      {"(x+1)(x-1)", "(x+1)*(x-1)"},
      {"2(3)(4)", "2*(3)*(4)"},
      {"[x+1]", "(x+1)"},
      {"{x+1}", "(x+1)"},
      {"2\u03c0", "2*pi"},
      {"1e5", "1e5"},
      {"2.5E-3", "2.5E-3"},
      {"2e", "2*e"},
      {"3.5e-3x", "3.5e-3*x"},
      {"2 x", "2*x"},
      {"alpha", "alpha"},
      {"x2", "x2"},
      {"x_y", "x_y"},
      {"abs(x)", "abs(x)"},
      {"sqrt2", "sqrt2"},
      {"log10(x)", "log10*(x)"},
      {"\u03b8", "theta"},
      {"x\u00b3 \u2212 2\u00b7x \u00d7 y", "x**3 - 2*x * y"},
      {"sin**2(x, no closing", "sin**2*(x, no closing"},
  };
  for (const RewriteCase& c : cases) EXPECT_EQ(sympify_rewrite(c.input), c.rewritten) << c.input;
}

TEST(SympifyRewrite, RewritesAtMostFourFunctionPowers) {
  std::string five = "sin^2(x)+sin^2(x)+sin^2(x)+sin^2(x)+sin^2(x)";
  // The fifth power is not moved, but the later stages still touch it: ^ becomes ** and a star
  // goes before the parenthesis. That leaves sin as a bare name, which is why the reading below is
  // refused as an unknown name.
  EXPECT_EQ(sympify_rewrite(five), "(sin(x))**2+(sin(x))**2+(sin(x))**2+(sin(x))**2+sin**2*(x)");
  EXPECT_EQ(outcome(five), "refused: unknown name 'sin' (this capability uses x, y, z, t)");
  EXPECT_EQ(rewrite_function_powers("sin**2(x"), "sin**2(x");
  // Parentheses are matched by nesting, so the inner pair does not end the argument early.
  EXPECT_EQ(rewrite_function_powers("cosh**3((x))"), "(cosh((x)))**3");
  EXPECT_EQ(rewrite_function_powers("xsin**2(x)"), "xsin**2(x)");  // no word boundary before sin
}

TEST(SympifyRewrite, SplitsVariableWords) {
  // Only words spelled entirely with variable letters split, so tex becomes t*e*x while sin and
  // foo stay whole. Before a parenthesis pi gets a star, but foo is left as a call.
  EXPECT_EQ(split_variable_words("xyz + tex(1) - sin(x) + pi(2) + foo(x)"),
            "x*y*z + t*e*x*(1) - sin(x) + pi*(2) + foo(x)");
  // No star goes between the accented letter and x, yet the x and y after it are still separated.
  EXPECT_EQ(split_variable_words("\u00e9xy"), "\u00e9x*y");
}

TEST(SympifyText, EnforcesTheLengthLimitBeforeTrimming) {
  EXPECT_EQ(outcome(""), "refused: the expression is missing or too long");
  EXPECT_EQ(outcome("   "), "refused: the expression is missing or too long");
  EXPECT_EQ(outcome("\u3000\n"), "refused: the expression is missing or too long");
  // That is 301 characters, refused although trimming would leave just x; the next text, with 300,
  // passes.
  EXPECT_EQ(outcome("x" + std::string(300, ' ')), "refused: the expression is missing or too long");
  EXPECT_EQ(outcome("x" + std::string(299, ' ')), "x");
  // 300 characters of three bytes each still pass.
  std::string wide = "x";
  // The wide space takes three bytes, so the text is 898 bytes long but 300 characters. The limit
  // counts characters, and trimming removes this space too.
  for (int i = 0; i < 299; ++i) wide += "\u3000";
  EXPECT_EQ(outcome(wide), "x");
}

// Rows follow the whole path from text to node. In tan^2(x)^3 the rewritten (tan(x))**2**3 groups
// from the right, so the exponent is 2**3 = 8. Refusals quote the text with a line break escaped,
// and an undefined result such as log(0) - log(0) is refused, not printed as nan.
TEST(SympifyText, ReadsWholeTextsOrRefusesThem) {
  const RewriteCase cases[] = {
      {"2x^2 + 3x", "2*x**2 + 3*x"},
      {"sin\u00b2(x)", "sin(x)**2"},
      {"exp(-x)/2", "exp(-x)/2"},
      {"\u03b8", "refused: unknown name 'theta' (this capability uses x, y, z, t)"},
      {"2\u03b8 + 1", "refused: unknown name 'theta' (this capability uses x, y, z, t)"},
      {"sin**2(x", "refused: cannot read the expression 'sin**2(x'"},
      {"sin x", "refused: cannot read the expression 'sin x'"},
      {"x, y", "refused: unsupported syntax in 'x, y'"},
      {"x,", "refused: unsupported syntax in 'x,'"},
      {"x\ny", "refused: cannot read the expression 'x\\ny'"},
      {"x\n# note", "x"},
      {"# note", "refused: cannot read the expression '# note'"},
      {" x ", "x"},
      {"1/0", "refused: division by zero in the expression"},
      {"0**-1", "refused: the expression is undefined"},
      {"tan(pi/2)", "refused: the expression is undefined"},
      {"log(0) - log(0)", "refused: the expression is undefined"},
      {"x $ 1", "refused: cannot read the expression 'x $ 1'"},
      {"x +", "refused: cannot read the expression 'x +'"},
      {"x y", "refused: cannot read the expression 'x y'"},
      {"(x+1)(x-1)", "(x - 1)*(x + 1)"},
      {"2(3)(4)", "24"},
      {"x^-1", "1/x"},
      {"sqrt(8)", "2*sqrt(2)"},
      {"sin(pi/6)", "1/2"},
      {"tan^2(x)^3", "tan(x)**8"},
      {"1e5", "100000"},
      {"\u221a2", "refused: cannot read the expression '\u221a2'"},
      {"log10(x)", "refused: unknown name 'log10' (this capability uses x, y, z, t)"},
  };
  for (const RewriteCase& c : cases) EXPECT_EQ(outcome(c.input), c.rewritten) << c.input;
}

// Joins count terms with count - 1 plus signs; a count below 1 still gives one term.
std::string repeated_sum(const char* term, int count) {
  std::string text = term;
  for (int i = 1; i < count; ++i) text += std::string("+") + term;
  return text;
}

// Each further +1 adds 3 to the size and each further +x adds 4, giving 3*53 - 2 = 157 and 4*40 -
// 2 = 158. Since 158 passes and 160 fails, these rows pin the limit closely.
TEST(SympifyText, LimitsTheSizeOfTheTree) {
  EXPECT_EQ(outcome(repeated_sum("1", 53)), "53");                                      // size 157
  EXPECT_EQ(outcome(repeated_sum("1", 54)), "refused: the expression is too complex");  // size 160
  EXPECT_EQ(outcome(repeated_sum("x", 40)), "40*x");                                    // size 158
  EXPECT_EQ(outcome(repeated_sum("x", 41)), "refused: the expression is too complex");  // size 162
  // The size limit is tested before the unsupported syntax.
  EXPECT_EQ(outcome(repeated_sum("1", 40) + "," + repeated_sum("1", 40)), "refused: the expression is too complex");
}

// Every message the reader may give, as a prefix.
bool known_refusal(const std::string& message) {
  // Prefixes are enough because several messages end in the quoted text or name. A new message of
  // the reader has to be added here, or the random tests fail on it.
  for (const char* prefix :
       {"the expression is missing or too long", "cannot read the expression ", "the expression is too complex",
        "unsupported syntax in ", "unknown name ", "division by zero in the expression",
        "exponents are limited to 64 in size", "the expression is undefined"}) {
    if (message.starts_with(prefix)) return true;
  }
  return false;
}

// The slowest text is kept so that it can be read again alone. Times are only reported; no test
// fails on them.
struct ReadingStats {
  size_t accepted = 0;
  size_t refused = 0;
  double slowest_ms = 0;
  std::string slowest_text;
};

// Reads one text and checks what any reading must give: a printable node
// without undefined parts, or a known refusal.
void check_reading(const std::string& text, ReadingStats& stats) {
  // The monotonic clock is unaffected by changes of the system time, and only the reading is
  // timed, not the checks after it.
  auto start = std::chrono::steady_clock::now();
  SymRead node = sympify_text(text);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (ms > stats.slowest_ms) {
    stats.slowest_ms = ms;
    stats.slowest_text = text;
  }
  if (!node) {
    ++stats.refused;
    EXPECT_TRUE(known_refusal(node.error())) << "text: " << text << "\nmessage: " << node.error();
    // A refusal holds no node, so the dereferences below must not be reached.
    return;
  }
  ++stats.accepted;
  // A text over the length limit must never be accepted, whatever it contains.
  EXPECT_LE(text_length(text), sympify_max_chars) << text;
  EXPECT_FALSE(sym_has_undefined(*node)) << text;
  EXPECT_FALSE(sym_print(*node).empty()) << text;
}

void report(const char* what, const ReadingStats& stats) {
  // str_repr escapes line breaks and control characters, which random texts often contain, so the
  // report stays on one line.
  std::printf("%s: %zu accepted, %zu refused, slowest %.3f ms for %s\n", what, stats.accepted, stats.refused,
              stats.slowest_ms, str_repr(stats.slowest_text).c_str());
}

// Pieces are whole tokens, so random texts form names, numbers and operators more often than loose
// characters would. Python syntax outside the vocabulary, such as lambda, and lone quotes and
// backslashes are mixed in to reach the refusals.
constexpr const char* kGrammarPieces[] = {"x",      "y",      "z",      "t",      "e",
                                          "pi",     "1",      "2",      "9",      "64",
                                          "0.5",    "1e3",    "2e-3",   "0x1f",   "99999999999999999999",
                                          "+",      "-",      "*",      "/",      "**",
                                          "^",      "//",     "%",      "(",      ")",
                                          "[",      "]",      "{",      "}",      ",",
                                          ".",      " ",      "sin",    "cos",    "tan",
                                          "sqrt",   "log",    "ln",     "exp",    "arcsin",
                                          "asin",   "sinh",   "abs",    "\u00b2", "\u00b3",
                                          "\u03c0", "\u00b7", "\u2212", "\u03b8", "lambda",
                                          "if",     "else",   "not",    "and",    "for",
                                          "in",     ":",      "=",      "'",      "\"",
                                          "#",      "\n",     "\\",     "j",      "_",
                                          "<",      ">",      "==",     "@",      "~",
                                          "&",      "|",      "...",    ";"};

// Random texts of the grammar's pieces, up to 300 characters.
TEST(SympifyText, ReadsRandomTextsOfTheGrammarsPiecesWithinItsLimits) {
  std::mt19937_64 rng(12345);
  std::uniform_int_distribution<size_t> piece(0, std::size(kGrammarPieces) - 1);
  ReadingStats stats;
  for (int round = 0; round < 3000; ++round) {
    // The target is 1 to 300 characters, but the last piece can overshoot it: at 299 characters, a
    // 20-digit number gives 319. So texts just over the limit occur as well.
    size_t length = 1 + rng() % 300;
    std::string text;
    while (text_length(text) < length) text += kGrammarPieces[piece(rng)];
    check_reading(text, stats);
  }
  report("random pieces", stats);
}

// Balanced random expressions of the vocabulary, so that most readings get
// through to the builders.
std::string random_expression(std::mt19937_64& rng, int depth) {
  // Some leaves are compound or special: 1/2 brings in an operator without parentheses, and 64 is
  // the largest exponent allowed.
  static const char* leaves[] = {"x", "y", "z", "t", "e", "pi", "2", "3", "1/2", "0.25", "7", "64"};
  static const char* functions[] = {"sin",  "cos",  "tan",  "sec", "csc", "cot",  "asin", "acos",  "atan",
                                    "sinh", "cosh", "tanh", "exp", "log", "sqrt", "ln",   "arctan"};
  // The empty operator puts two expressions side by side, which exercises implied multiplication.
  static const char* operators[] = {"+", "-", "*", "/", "**", "^", ""};
  // Each call lowers the depth by one, so recursion ends at depth 0. Above that, a quarter of the
  // calls stop early and give varied shapes.
  if (depth == 0 || rng() % 4 == 0) return leaves[rng() % std::size(leaves)];
  switch (rng() % 4) {
    case 0: return std::string(functions[rng() % std::size(functions)]) + "(" + random_expression(rng, depth - 1) + ")";
    case 1: return "(" + random_expression(rng, depth - 1) + ")";
    case 2: return "-" + random_expression(rng, depth - 1);
    default:
      return random_expression(rng, depth - 1) + operators[rng() % std::size(operators)] +
             random_expression(rng, depth - 1);
  }
}

TEST(SympifyText, ReadsRandomExpressionsOfTheVocabulary) {
  std::mt19937_64 rng(67890);
  ReadingStats stats;
  for (int round = 0; round < 3000; ++round) {
    std::string text = random_expression(rng, 1 + static_cast<int>(rng() % 8));
    // The pieces are pure ASCII, so cutting by bytes equals cutting by characters. The cut may
    // leave open parentheses, which is fine, as a refusal is a valid ending.
    if (text_length(text) > sympify_max_chars) text = text.substr(0, sympify_max_chars);
    check_reading(text, stats);
  }
  report("random expressions", stats);
  // Without this floor the test would still pass if the reader refused nearly everything.
  EXPECT_GT(stats.accepted, 300u);
}

// Texts chosen to be costly: deep nesting, long sign chains, huge literals
// and powers whose exact value would be enormous.
TEST(SympifyText, ReadsCostlyTextsWithinItsLimits) {
  ReadingStats stats;
  // Several entries fill the length limit, such as 299 minus signs and an x. The chain of 64s
  // stands for 64**(64**5), which is 2 to the power 6 * 2^30, a number of over six billion bits,
  // so it must not be worked out exactly.
  std::vector<std::string> texts = {
      std::string(149, '(') + "x" + std::string(149, ')'),
      std::string(299, '-') + "x",
      std::string(150, '[') + std::string(150, ']'),
      "((((64**64)**64)**64)**64)**64",
      "(9**64)**64*(7**64)**64",
      "99999999999999999999999999999999**(1/99999999)",
      "(10**60)**(1/4294967295)",
      "(2**64+1)**(63/64)",
      "sqrt(99999999999999999999999999999999999999999999999999999999999999999999)",
      "(x+y+z+t+1)**64",
      "sin(" + std::string(60, '9') + "*pi/7)",
      "exp(exp(exp(exp(exp(exp(x))))))**64",
      "0x" + std::string(296, 'f'),
      std::string(300, '9'),
      "1" + std::string(150, '0') + "e-" + std::string(148, '9'),
      "lambda:" + std::string(290, '~') + "x",
      "not " + repeated_sum("not x", 40),
      "2x\xff + sin^2(x\xc3)",  // ill-formed UTF-8
      "\xed\xa0\x80x",
  };
  for (int nesting = 1; nesting <= 60; ++nesting) {
    std::string text = "x";
    // Each layer adds 8 characters. With 37 layers the text has 297, and with 38 it has 305, so
    // from there on the cut to 300 below leaves it unclosed.
    for (int i = 0; i < nesting; ++i) text = "(" + text + "+1)**64";
    texts.push_back(text);
  }
  // This cut counts bytes, which also limits characters to 300. It can shorten other entries too:
  // the long number with an exponent has 301.
  for (const std::string& text : texts) check_reading(text.substr(0, 300), stats);
  report("costly texts", stats);
}

// Mutations of the table texts above. The seed is printed; QO_FUZZ_SEED
// replays one.
TEST(SympifyText, SurvivesSeededMutations) {
  // Unlike the random tests above, each run draws a new seed unless QO_FUZZ_SEED supplies a
  // decimal one.
  uint64_t seed = std::random_device{}();
  if (const char* env = std::getenv("QO_FUZZ_SEED")) seed = std::strtoull(env, nullptr, 10);
  std::printf("QO_FUZZ_SEED=%llu\n", static_cast<unsigned long long>(seed));
  std::mt19937_64 rng(seed);
  // The list mixes readable notation with Python forms such as calls, slices and strings. Its
  // length matters: the trimming in the loop counts on exactly 20 starting texts.
  std::vector<std::string> corpus = {"2x^2 + 3x",
                                     "sin\u00b2(x)",
                                     "sin ^ 2 ( x + (1) ) y",
                                     "tan^2(x)^3",
                                     "xe^x",
                                     "3.5e-3x",
                                     "(x+1)(x-1)",
                                     "{x+1}",
                                     "2\u03c0",
                                     "lambda x: x",
                                     "f(x, k=1)",
                                     "a[1:2]",
                                     "'ab' 'cd'",
                                     "x if y else z",
                                     "0x_1f + 1_000",
                                     "exp(-x)/2",
                                     "sqrt(8)*log(e)",
                                     "x**-64",
                                     "1/(x-x)",
                                     repeated_sum("x", 40)};
  // Mutations work on whole code points, so they add or replace characters such as pi or theta
  // without producing broken UTF-8.
  const std::u32string alphabet = U"xyzte0123456789.+-*/^()[]{},: _#\\'\"\n\u00b2\u03c0\u03b8\u2212\u00e9!$";
  ReadingStats stats;
  for (int round = 0; round < 20000; ++round) {
    std::u32string text = text_to_chars(corpus[rng() % corpus.size()]);
    int mutations = 1 + static_cast<int>(rng() % 4);
    for (int m = 0; m < mutations; ++m) {
      // The position may equal the length, which lets insertions append. Deleting and replacing
      // need an existing character, so they do nothing there.
      size_t at = text.empty() ? 0 : rng() % (text.size() + 1);
      switch (rng() % 5) {
        case 0: text.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
        case 1:
          if (at < text.size()) text.erase(at, 1);
          break;
        case 2:
          if (at < text.size()) text[at] = alphabet[rng() % alphabet.size()];
          break;
        case 3: {  // duplicate a slice
          size_t from = text.empty() ? 0 : rng() % text.size();
          // The slice is 1 to 40 characters, cut off at the end of the text. For an empty text
          // from and count are both 0, and nothing is inserted.
          size_t count = std::min<size_t>(1 + rng() % 40, text.size() - from);
          text.insert(at, text.substr(from, count));
          break;
        }
        default: {  // splice in another corpus text
          std::u32string other = text_to_chars(corpus[rng() % corpus.size()]);
          text.insert(at, other);
        }
      }
    }
    // Keeping up to two characters over the limit means that lengths on both sides of it are read.
    if (text.size() > sympify_max_chars + 2) text.resize(sympify_max_chars + 2);
    // About half of the results return to the corpus, so changes build up over many rounds instead
    // of staying within four steps of a starting text.
    if (rng() % 2 == 0) corpus.push_back(chars_to_text(text));
    // Index 20 is the oldest mutated text, since the 20 starting texts come first and stay. This
    // holds the corpus at 200 entries; adding a starting text means changing this offset.
    if (corpus.size() > 200) corpus.erase(corpus.begin() + 20);
    check_reading(chars_to_text(text), stats);
  }
  report("mutations", stats);
}

}  // namespace
}  // namespace qo
