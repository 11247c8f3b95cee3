// Group spans on seeded random patterns, against the engine's interpreter.
//
// The engine's native code reports captures of failed attempts (and even
// matches that do not exist) under possessive quantifiers and atomic
// groups. The module must give what the interpreter gives for every
// pattern, whichever way it runs it: the patterns here mix capturing,
// non-capturing, atomic and look-ahead groups under greedy, lazy and
// possessive quantifiers, and each is searched, matched and fully matched
// from every start offset of a short subject.
#include <gtest/gtest.h>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <random>
#include <string>
#include <vector>

#include "mutation.h"
#include "qo/runtime/re.h"

namespace qo {
namespace {

class PatternMaker {
 public:
  explicit PatternMaker(uint32_t seed) : rng_(seed) {}

  std::string pattern() { return alternation(3); }

  std::string subject() {
    static const char* letters[] = {"a", "b", "c", "a", "b", "é"};
    std::string s;
    for (int n = pick(9); n > 0; --n) s += letters[pick(6)];
    return s;
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::string quantifier() {
    static const char* counts[] = {"", "*", "+", "?", "{0,2}", "{1,2}"};
    static const char* kinds[] = {"", "?", "+", "+"};  // greedy, lazy, possessive twice as often
    std::string q = counts[pick(6)];
    return q.empty() ? q : q + kinds[pick(4)];
  }

  std::string atom(int depth) {
    static const char* simple[] = {"a", "b", "c", ".", "[ab]", "é"};
    if (depth == 0 || pick(5) < 2) return std::string(simple[pick(6)]) + (pick(3) == 0 ? quantifier() : "");
    static const char* opens[] = {"(", "(", "(", "(?:", "(?>", "(?="};
    return std::string(opens[pick(6)]) + alternation(depth - 1) + ")" + quantifier();
  }

  std::string sequence(int depth) {
    std::string s;
    for (int n = 1 + pick(3); n > 0; --n) s += atom(depth);
    return s;
  }

  std::string alternation(int depth) {
    std::string s = sequence(depth);
    while (pick(3) == 0) s += "|" + sequence(depth);
    return s;
  }

  std::mt19937 rng_;
};

// The spans of every group as text, "-" for a group that did not take part.
std::string spans_text(const std::vector<ReSpan>& spans) {
  std::string out;
  for (const ReSpan& s : spans)
    out += s.participated ? std::to_string(s.start) + "," + std::to_string(s.end) + " " : "- ";
  return out;
}

// The interpreter alone, on the module's translation of the pattern.
class Interpreter {
 public:
  Interpreter(const std::string& translated, uint32_t anchoring) {
    int code = 0;
    PCRE2_SIZE offset = 0;
    const uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_ALT_CIRCUMFLEX | PCRE2_NEVER_BACKSLASH_C | anchoring;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.data()), translated.size(), options, &code, &offset,
                          nullptr);
    if (code_ != nullptr) data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
  }
  ~Interpreter() {
    pcre2_match_data_free(data_);
    pcre2_code_free(code_);
  }
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  bool compiled() const { return code_ != nullptr; }

  std::string find(const std::string& subject, size_t start) {
    int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start, PCRE2_NO_JIT,
                         data_, nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) return "no match";
    if (rc < 0) return "error " + std::to_string(rc);
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data_);
    std::vector<ReSpan> spans(pcre2_get_ovector_count(data_));
    for (size_t g = 0; g < spans.size(); ++g) {
      if (ovector[2 * g] != PCRE2_UNSET) spans[g] = {true, ovector[2 * g], ovector[2 * g + 1]};
    }
    return spans_text(spans);
  }

 private:
  pcre2_code* code_ = nullptr;
  pcre2_match_data* data_ = nullptr;
};

std::string module_find(const Value& pattern, ReAnchor anchor, const std::string& subject, size_t start) {
  std::vector<ReSpan> spans;
  auto found = re_find_bytes(pattern, anchor, subject, start, spans);
  if (!found) return found.error().message;
  if (!*found) return "no match";
  return spans_text(spans);
}

TEST(RePatterns, CapturesAgreeWithTheInterpreterUnderEveryQuantifier) {
  const uint32_t seed = qo_test::fuzz_seed(34);
  PatternMaker maker(seed);
  const std::pair<ReAnchor, uint32_t> anchors[] = {
      {ReAnchor::Search, 0},
      {ReAnchor::Match, PCRE2_ANCHORED},
      {ReAnchor::Fullmatch, PCRE2_ANCHORED | PCRE2_ENDANCHORED},
  };
  int compared = 0;
  for (int round = 0; round < 1500; ++round) {
    const std::string text = maker.pattern();
    const std::string subject = maker.subject();
    auto pattern = re_compile(text, 0);
    auto translated = re_translate(text, 0);
    ASSERT_TRUE(translated) << text;
    for (auto [anchor, anchoring] : anchors) {
      Interpreter reference(*translated, anchoring);
      ASSERT_EQ(bool(pattern), reference.compiled()) << text << " (seed " << seed << ")";
      if (!reference.compiled()) continue;
      for (size_t start = 0; start <= subject.size(); ++start) {
        if (start < subject.size() && (static_cast<unsigned char>(subject[start]) & 0xC0) == 0x80) continue;
        EXPECT_EQ(module_find(*pattern, anchor, subject, start), reference.find(subject, start))
            << "'" << text << "' over '" << subject << "' from byte " << start << " (seed " << seed << ")";
      }
      ++compared;
    }
  }
  // Most random patterns are valid; a generator gone wrong would compare none.
  EXPECT_GT(compared, 3000);
}

}  // namespace
}  // namespace qo
