// Typed formulas damaged by seeded random edits: the text steps (made plain,
// rewritten, cut into tokens) keep their laws, and the reader gives a number
// or a refusal the callers expect, the same one when asked again.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "shared/formula_cases.h"
#include "helpers/formula.h"
#include "helpers/formulatext.h"
#include "mutation.h"
#include "qo/base/text.h"

namespace {

using namespace tessary;
using formula_cases::shown;
using formula_cases::str;

// Each round damages one of these seed formulas and passes the same text through normalising,
// rewriting with tokenising, reading and checking. The text steps may refuse, and their laws are
// tested where they succeed; the reader and the checker may refuse too, but just with a Value or
// Overflow error. One generator drives both the choice of formula and its edits, so a seed replays
// the whole run.
const std::vector<std::string> kFormulas = {
    "3x^2 - 2x + 1",
    "sqrt(x^2 + 1) / (x - 2)",
    "2(x+1)(x-3)",
    "abs(-x) + ln(x^2 + 4)",
    "x\u00b2 \u2212 4x \u00d7 3 \u00f7 2",
    "(1/3)^x * 2.5e-3",
    "-(x + 0.75) ^ -2",
    "12 divided by 4 times x",
};

// The byte 0xff occurs in no valid UTF-8 text, so an edit that draws it hands the functions badly
// encoded input.
const std::string kAlphabet = "0123456789x.+-*/^() e,lnsqrtab \u00b2\u221a\u2212\u00d7\u03c0\xff";

TEST(FormulaFuzz, DamagedFormulasKeepTheTextLawsAndReadSafelyAndStably) {
  const uint32_t seed = qo_test::fuzz_seed(51045);
  SCOPED_TRACE("QO_FUZZ_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = qo_test::mutate(kFormulas[rng() % kFormulas.size()], rng, kAlphabet, 5);
    auto plain = proc_normalize_formula_text(str(text));
    if (plain) {
      auto again = proc_normalize_formula_text(*plain);
      // Asserted rather than expected, because the next line dereferences the second result.
      ASSERT_TRUE(again.has_value()) << text;
      EXPECT_EQ(again->text(), plain->text()) << text;
    }
    auto rewritten = proc_rewrite_formula_text(str(text), round % 2 ? "x" : "");
    if (rewritten) {
      auto tokens = proc_formula_tokens(*rewritten);
      if (tokens) {
        std::string joined, unspaced;
        for (const FormulaToken& t : *tokens) joined += t.text;
        // Spaces are all the tokens may lose: "2 + x" has to join to "2+x", so a dropped or
        // doubled character shows up here.
        for (char c : *rewritten)
          if (c != ' ') unspaced += c;
        EXPECT_EQ(joined, unspaced) << text;
      }
    }

    const qo::Value at = qo::value_dict({{str("x"), qo::value_float(-1.25)}});
    const qo::PyResult value = proc_read_formula(str(text), at, str("x"));
    if (value) {
      EXPECT_TRUE(value->is(qo::Kind::Fraction) || value->is(qo::Kind::Float)) << text;
    } else {
      EXPECT_TRUE(value.error().kind == qo::ErrorKind::Value || value.error().kind == qo::ErrorKind::Overflow)
          << text << " " << qo::error_debug_text(value.error());
    }
    // Comparing the shown text covers a value and a refusal alike.
    EXPECT_EQ(shown(proc_read_formula(str(text), at, str("x"))), shown(value)) << text;
    const qo::PyResult checked = proc_check_function_formula(str(text), qo::value_float(0.5));
    if (!checked) {
      EXPECT_TRUE(checked.error().kind == qo::ErrorKind::Value || checked.error().kind == qo::ErrorKind::Overflow)
          << text << " " << qo::error_debug_text(checked.error());
    }
  }
}

}  // namespace
