// The mpmath dispatcher in both regimes: the general table in doubles, the
// extended table against mpmath (mpmath_tables.py), the refusals with their
// exact texts, the keywords of polyroots and gammainc, fsum, and complex().
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mpf_cases.h"
#include "runtime/cmath_module.h"
#include "qo/runtime/mpmath_module.h"

namespace {

using namespace qo;
using mpf_cases::AtBits;
using mpf_cases::error_of;
using mpf_cases::mpf_of;

// A call that must succeed. The result is compared by repr, so its kind and the sign of a zero
// count too: 2.0, 2 and mpf('2.0') are three different answers.
struct Call {
  const char* name;
  Value x;
  const char* repr;
};

// Runs a table of one-argument calls at whatever precision is in force, so the calling test must
// create its AtBits first. A refusal ends the helper through ASSERT, before *r is read; the rows
// after it are skipped, but the calling test itself goes on.
void expect_calls(std::span<const Call> calls) {
  for (const Call& c : calls) {
    PyResult r = mpf_mpmath_call(c.name, c.x);
    ASSERT_TRUE(r) << c.name << " " << value_repr(c.x) << ": " << error_debug_text(r.error());
    EXPECT_EQ(value_repr(*r), c.repr) << c.name << " " << value_repr(c.x);
  }
}

// A call that must fail. The whole ScriptError is compared, so a change in the message text breaks
// the row even when the kind stays the same.
struct Refusal {
  const char* name;
  Value x;
  ScriptError error;
};

// The counterpart of expect_calls, with the same need for an AtBits in the caller. The unexpected
// value is printed from *r, which is read just when the assertion has failed and r therefore holds
// one.
void expect_refusals(std::span<const Refusal> refusals) {
  for (const Refusal& c : refusals) {
    PyResult r = mpf_mpmath_call(c.name, c.x);
    ASSERT_FALSE(r) << c.name << " " << value_repr(c.x) << " gave " << value_repr(*r);
    EXPECT_EQ(r.error(), c.error) << c.name << " " << value_repr(c.x);
  }
}

// At 53 bits, results leave the reals where they must instead of failing: sqrt(-4) gives 2j and
// asin(2) a complex number, while sqrt(0) stays the real 0.0. A logarithm of zero is -inf, not an
// error.
TEST(MpmathOrdinary, DoublesThroughMathAndCmath) {
  AtBits at(53);
  // Some rows fix a kind that is easy to change by accident: ceil and floor return floats here,
  // and im of an Int is the Int 0, not 0.0. factorial takes fractions through the gamma function,
  // so 4.5 gives gamma(5.5), about 52.34.
  const Call calls[] = {
      {"sqrt", value_int(-4), "2j"},
      {"sqrt", value_int(0), "0.0"},
      {"sqrt", value_complex(-4, 0), "2j"},
      {"log", value_int(-1), "3.141592653589793j"},
      {"ln", value_float(-0.0), "-inf"},
      {"log", value_int(0), "-inf"},
      {"exp", value_int(1), "2.718281828459045"},
      {"asin", value_int(2), "(1.5707963267948966+1.3169578969248166j)"},
      {"ceil", value_float(2.5), "3.0"},
      {"floor", value_float(-2.5), "-3.0"},
      {"fabs", value_int(-3), "3.0"},
      {"sec", value_int(0), "1.0"},
      {"erf", value_int(0), "0.0"},
      {"gamma", value_int(5), "24.0"},
      {"factorial", value_float(4.5), "52.34277778455352"},
      {"zeta", value_int(2), "1.6449340668482264"},
      {"gammainc", value_int(5), "24.0"},
      {"e1", value_int(1), "0.21938393439552029"},
      {"mpf", value_from_str("0.1"), "0.1"},
      {"mpf", value_int(2), "2.0"},
      {"mpc", value_int(2), "(2+0j)"},
      {"re", value_complex(1, 2), "1.0"},
      {"im", value_int(7), "0"},
  };
  expect_calls(calls);
}

// Besides the texts, these rows fix which check speaks first when a call has more than one thing
// wrong with it.
TEST(MpmathOrdinary, RefusalsWithTheirTexts) {
  AtBits at(53);
  // The calls pass one argument even to functions of two. power("x") complains of the type but
  // power(2) of the missing argument, so the first argument is checked before the second is
  // missed; chebyt(2.5) likewise fails on its degree, while chebyt(3) gets as far as the missing
  // argument. atan2 and findroot report the missing argument whatever the first one is. gamma(200)
  // is 199!, beyond the range of a double, and is reported as a Value error rather than an
  // Overflow.
  const Refusal refusals[] = {
      {"nosuch", value_int(1), error_of(ErrorKind::Unsupported, "mpmath.nosuch")},
      {"csc", value_int(0), error_of(ErrorKind::ZeroDivision)},
      {"cot", value_int(0), error_of(ErrorKind::ZeroDivision)},
      {"factorial", value_int(-1), error_of(ErrorKind::Value, "factorial")},
      {"gamma", value_int(0), error_of(ErrorKind::Value, "gamma")},
      {"gamma", value_int(200), error_of(ErrorKind::Value, "gamma")},
      {"mpf", value_from_str("abc"), error_of(ErrorKind::Value, "could not convert string to float: 'abc'")},
      {"fabs", value_complex(1, 1), error_of(ErrorKind::Unsupported, "cmath.fabs")},
      {"expm1", value_complex(1, 1), error_of(ErrorKind::Unsupported, "cmath.expm1")},
      {"chebyt", value_int(3), error_of(ErrorKind::Type, "chebyt() missing an argument")},
      {"chebyt", value_float(2.5), error_of(ErrorKind::Unsupported, "mpmath.orthogonal polynomial of this degree")},
      {"legendre", value_int(5001), error_of(ErrorKind::Unsupported, "mpmath.orthogonal polynomial of this degree")},
      {"atan2", value_from_str("x"), error_of(ErrorKind::Type, "atan2() missing an argument")},
      {"findroot", value_none(), error_of(ErrorKind::Type, "findroot() missing an argument")},
      {"power", value_from_str("x"), error_of(ErrorKind::Type, "a number is required")},
      {"power", value_int(2), error_of(ErrorKind::Type, "power() missing an argument")},
      {"beta", value_int(2), error_of(ErrorKind::Type, "beta() missing an argument")},
      {"taylor", value_int(2), error_of(ErrorKind::Type, "taylor() needs a point")},
      {"diff", value_int(2), error_of(ErrorKind::Type, "diff() needs a point")},
      {"re", value_from_str("x"), error_of(ErrorKind::Type, "object has no attribute 'real'")},
      {"im", value_none(), error_of(ErrorKind::Type, "object has no attribute 'imag'")},
      {"mpc", value_from_str("1"), error_of(ErrorKind::Type, "unsupported operand for complex")},
      {"fsum", value_list({value_int(1), value_from_str("a")}), error_of(ErrorKind::Type, "a number is required")},
      {"fsum", value_int(1), error_of(ErrorKind::Type, "object is not iterable")},
  };
  expect_refusals(refusals);
}

// Checks the functions computed in mpf arithmetic at 103 bits, about 31 decimal digits. The longer
// references carry some 40 digits, so their own rounding stays below what the comparison can see.
TEST(MpmathExtended, ElementaryNamesAgreeWithTheReference) {
  // Argument and reference are decimal text, because a double literal would cut both to about 17
  // digits before the test began.
  struct Case {
    const char* name;
    const char* x;
    const char* expected;
  };
  // The rows at 1e-30 catch a shortcut such as exp(x) - 1: 1e-30 is about 2^-99.7, so 1 + x at 103
  // bits would keep just a few bits of x. The tails come from x + x²/2 and x - x²/2, that is 5e-61
  // up or down, plus about 0.54e-61 because 1e-30 itself is rounded to 103 bits. That gives
  // 5.54e-61 above 1e-30 for expm1 and 4.46e-61 below it for log1p.
  const Case cases[] = {
      {"exp", "1", "2.718281828459045235360287471352662497757"},
      {"exp", "-2.5", "0.08208499862389879516952867446715980783780"},
      {"log", "10", "2.302585092994045684017991454684364207601"},
      {"sin", "1", "0.8414709848078965066525023216302989996226"},
      {"cos", "1", "0.5403023058681397174009366074429766037323"},
      {"tan", "0.5", "0.5463024898437905132551794657802853832976"},
      {"sec", "1", "1.850815717680925617911753241398650193470"},
      {"csc", "1", "1.188395105778121216261599452374551003528"},
      {"cot", "1", "0.6420926159343307030064199865942656202303"},
      {"sqrt", "2", "1.414213562373095048801688724209698078570"},
      {"asin", "0.5", "0.5235987755982988730771072305465838140329"},
      {"acos", "0.5", "1.047197551196597746154214461093167628066"},
      {"atan", "2", "1.107148717794090503017065460178537040070"},
      {"sinh", "1", "1.175201193643801456882381850595600815156"},
      {"cosh", "1", "1.543080634815243778477905620757061682602"},
      {"tanh", "1", "0.7615941559557648881194582826047935904128"},
      // Full relative precision near 0.
      {"expm1", "1e-30", "0.000000000000000000000000000001000000000000000000000000000000554387584"},
      {"log1p", "1e-30", "0.0000000000000000000000000000009999999999999999999999999999995543875840"},
      {"expm1", "0.5", "0.6487212707001281468486507878141635716538"},
      {"log1p", "0.5", "0.4054651081081643819780131154643491365720"},
      {"fabs", "-2.5", "2.5"},
  };
  // The table holds text, so mpf_of runs inside the loop, after the precision has been set.
  AtBits at(103);
  for (const Case& c : cases) {
    PyResult r = mpf_mpmath_call(c.name, mpf_of(c.x));
    ASSERT_TRUE(r) << c.name << " " << c.x;
    mpf_cases::expect_mpf_near(*r, c.expected, 103);
  }
  // Other kinds convert; an Int argument gives an Mpf too.
  mpf_cases::expect_mpf_near(*mpf_mpmath_call("sqrt", value_int(2)), "1.414213562373095048801688724209698078570", 103);
}

// Shows by repr which table answered at 103 bits: a plain 24.0 comes from the doubles, an
// mpf('...') from the extended set.
TEST(MpmathExtended, TheGeneralTableServesTheRest) {
  AtBits at(103);
  // ln and log part ways here: ln(1) is the double 0.0, while log(0) is an mpf infinity. The
  // logarithms still treat their pole as -inf, so log1p(-1) is no error either.
  const Call calls[] = {
      // A Complex does not convert to an mpf number: cmath answers.
      {"sqrt", value_complex(-4, 0), "2j"},
      {"gamma", value_int(5), "24.0"},
      {"zeta", value_int(2), "1.6449340668482264"},
      // ln is not in the extended set.
      {"ln", mpf_of("1"), "0.0"},
      {"log", value_int(0), "mpf('-inf')"},
      {"log1p", value_int(-1), "mpf('-inf')"},
      {"expm1", value_int(0), "mpf('0.0')"},
      {"mpf", value_from_str("0.1"), "mpf('0.1')"},
  };
  expect_calls(calls);
  // e1 gives an Mpf at this precision, though it gives a double at 53 bits. The kind is checked
  // here, not the digits.
  EXPECT_TRUE(mpf_mpmath_call("e1", value_int(1))->is(Kind::Mpf));
  // A real argument whose result would be complex is refused with "mpc" and does not fall back to
  // cmath: sqrt(-2) fails here although sqrt of the Complex -4 gives 2j. Minus zero counts as
  // negative for sqrt. The failed conversion of 'abc' also has a text of its own, different from
  // the one at 53 bits.
  const Refusal refusals[] = {
      {"sqrt", value_int(-2), error_of(ErrorKind::Unsupported, "mpc")},
      {"sqrt", mpf_of("-0"), error_of(ErrorKind::Unsupported, "mpc")},
      {"log", value_int(-1), error_of(ErrorKind::Unsupported, "mpc")},
      {"log1p", value_int(-2), error_of(ErrorKind::Unsupported, "mpc")},
      {"asin", value_float(1.5), error_of(ErrorKind::Unsupported, "mpc")},
      {"acos", value_int(-2), error_of(ErrorKind::Unsupported, "mpc")},
      {"csc", value_int(0), error_of(ErrorKind::ZeroDivision)},
      {"exp", value_float(1e10), error_of(ErrorKind::Overflow)},
      {"mpf", value_from_str("abc"), error_of(ErrorKind::Value, "cannot create mpf from 'abc'")},
      {"mpf", value_none(), error_of(ErrorKind::Type, "cannot create mpf from this value")},
  };
  expect_refusals(refusals);
}

TEST(MpmathFsum, ExtendedSumsOnceOrdinaryRoundsExactly) {
  // Adding these from left to right in doubles gives 0.0, since 1e-40 is far below the last bit of
  // 1. Both regimes must do better.
  const Value items = value_list({value_int(1), value_float(1e-40), value_int(-1)});
  {
    // The inner block ends this AtBits before the one for 53 bits is created.
    AtBits at(103);
    // 1 + 1e-40 keeps 167 bits, so the small item loses its last few.
    PyResult sum = mpf_mpmath_call("fsum", items);
    ASSERT_TRUE(sum && sum->is(Kind::Mpf));
    // With 167 bits the last bit of 1 + 1e-40 is worth 2^-166, so rounding is off by at most
    // 2^-167, about 5e-51. The tolerance of 1e-49 leaves room for that and would still reject a
    // lost item, which gives 0.
    EXPECT_NEAR(*value_to_float(*sum), 1e-40, 1e-49);
    EXPECT_EQ(value_repr(*mpf_mpmath_call("fsum", value_list({}))), "mpf('0.0')");
    // The same list fails with "a number is required" at 53 bits; the two regimes keep separate
    // texts.
    PyResult refused = mpf_mpmath_call("fsum", value_list({value_int(1), value_from_str("a")}));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), error_of(ErrorKind::Type, "fsum of a non-number"));
  }
  AtBits at(53);
  // The ordinary sum rounds once, at the end, so the small item comes back whole.
  EXPECT_EQ(value_repr(*mpf_mpmath_call("fsum", items)), "1e-40");
  // Adding from left to right would give 0.6000000000000001 for the first row and 0.0 for the
  // second, where 1.0 vanishes beside 1e100.
  const Call calls[] = {
      {"fsum", value_list({value_float(0.1), value_float(0.2), value_float(0.3)}), "0.6"},
      {"fsum", value_list({value_float(1e100), value_float(1.0), value_float(-1e100)}), "1.0"},
      {"fsum", value_list({}), "0.0"},
  };
  expect_calls(calls);
}

TEST(MpmathKeywords, LookupAndTheKeywordsPolyrootsKnows) {
  // maxsteps is given twice on purpose: the lookup must return the first, 7, and not the 9 after
  // it. Names are matched with their case.
  const MpmathKeyword keywords[] = {
      {"maxsteps", value_int(7)}, {"error", value_bool(true)}, {"maxsteps", value_int(9)}};
  EXPECT_TRUE(value_eq(*mpf_kwarg_lookup(keywords, "maxsteps"), value_int(7)));
  EXPECT_FALSE(mpf_kwarg_lookup(keywords, "Maxsteps"));
  EXPECT_TRUE(mpf_kwargs_known(keywords));
  EXPECT_TRUE(mpf_kwargs_known({}));
  // One unknown name is enough to make the whole set unknown; an empty set counts as known.
  const MpmathKeyword unknown[] = {{"cleanup", value_bool(false)}};
  EXPECT_FALSE(mpf_kwargs_known(unknown));

  // Regularized means divided by gamma(5), which is 24, so the plain result of 24.0 becomes 1.0.
  const MpmathKeyword regularized[] = {{"regularized", value_bool(true)}};
  EXPECT_EQ(value_repr(*mpf_mpmath_call("gammainc", value_int(5), regularized)), "1.0");
}

TEST(MpmathPolyroots, TheRoadOfTheRootFinder) {
  AtBits at(103);
  // Coefficients run from the highest power down: x³ - 6x² + 11x - 6 is (x - 1)(x - 2)(x - 3),
  // with the roots 1, 2 and 3.
  const Value cubic = value_list({mpf_of("1"), mpf_of("-6"), mpf_of("11"), mpf_of("-6")});
  const MpmathKeyword model_road[] = {{"maxsteps", value_int(200)}, {"extraprec", value_int(60)}};
  PyResult roots = mpf_mpmath_call("polyroots", cubic, model_road);
  ASSERT_TRUE(roots);
  EXPECT_EQ(value_repr(*roots), "[mpf('1.0'), mpf('2.0'), mpf('3.0')]");
  EXPECT_TRUE(roots->seq().items[0].is(Kind::Mpf));

  // An unknown keyword, or an extraprec beyond the limit, sends the call to
  // the double finder.
  const MpmathKeyword cleanup[] = {{"cleanup", value_bool(false)}};
  const MpmathKeyword wide[] = {{"extraprec", value_int(5000)}};
  // The spans refer to the two arrays above, which must outlive the loop. The precision is still
  // 103 bits here, so the plain doubles in the result prove that the other finder ran.
  for (std::span<const MpmathKeyword> keywords :
       {std::span<const MpmathKeyword>(cleanup), std::span<const MpmathKeyword>(wide)}) {
    PyResult r = mpf_mpmath_call("polyroots", cubic, keywords);
    ASSERT_TRUE(r);
    EXPECT_EQ(value_repr(*r), "[1.0, 2.0, 3.0]");
  }
  // With no steps allowed the extended finder reports failure; it does not pass the call on to the
  // double finder.
  const MpmathKeyword no_steps[] = {{"maxsteps", value_int(0)}};
  PyResult stuck = mpf_mpmath_call("polyroots", cubic, no_steps);
  ASSERT_FALSE(stuck);
  EXPECT_EQ(stuck.error(), error_of(ErrorKind::Other, "NoConvergence"));

  // Known names with bad values are errors, not a reason to change finder. The two keywords
  // convert differently, hence the two texts: maxsteps asks for an integer, extraprec for a
  // number.
  const std::pair<std::vector<MpmathKeyword>, ScriptError> bad_keywords[] = {
      {{{"maxsteps", value_from_str("9")}}, error_of(ErrorKind::Type, "an integer is required")},
      {{{"extraprec", value_none()}}, error_of(ErrorKind::Type, "a number is required")},
  };
  for (const auto& [keywords, error] : bad_keywords) {
    PyResult r = mpf_mpmath_call("polyroots", cubic, keywords);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), error);
  }
  PyResult not_a_list = mpf_mpmath_call("polyroots", value_int(3), model_road);
  ASSERT_FALSE(not_a_list);
  EXPECT_EQ(not_a_list.error(), error_of(ErrorKind::Type, "object is not iterable"));
}

// The typed entry points answer as the call by name does, in both regimes
// and on both roads of each name (the extended path and the general table).
TEST(MpmathTypedEntries, AgreeWithTheCallByName) {
  using Entry = PyResult (*)(const Value&);
  // The lambdas give the entries one common signature, since polyroots also takes keywords and
  // could not be stored as a plain pointer of this type.
  const std::pair<const char*, Entry> entries[] = {
      {"mpf", [](const Value& x) { return mpmath_mpf(x); }},
      {"log", [](const Value& x) { return mpmath_log(x); }},
      {"sqrt", [](const Value& x) { return mpmath_sqrt(x); }},
      {"polyroots", [](const Value& x) { return mpmath_polyroots(x); }},
  };
  // One list serves the four names, so many pairs are meant to fail, and the errors must then
  // agree as well. The last argument is x² - 3x + 2, for polyroots.
  const Value arguments[] = {value_int(2),
                             value_int(-2),
                             value_int(0),
                             value_from_str("2.5"),
                             value_complex(-4, 0),
                             value_none(),
                             value_list({value_int(1), value_int(-3), value_int(2)})};
  for (uint64_t bits : {uint64_t(53), uint64_t(103)}) {
    AtBits at(bits);
    for (const auto& [name, entry] : entries) {
      for (const Value& x : arguments) {
        PyResult typed = entry(x);
        PyResult named = mpf_mpmath_call(name, x);
        // Both sides must succeed or fail together before either is read: taking the value of a
        // failure, or the error of a success, would be invalid.
        ASSERT_EQ(bool(typed), bool(named)) << name << " " << value_repr(x) << " at " << bits;
        if (typed) {
          EXPECT_EQ(value_repr(*typed), value_repr(*named)) << name << " " << value_repr(x) << " at " << bits;
        } else {
          EXPECT_EQ(typed.error(), named.error()) << name << " " << value_repr(x) << " at " << bits;
        }
      }
    }
  }
  // The Entry signature has no place for keywords, so the keyword form is checked apart from the
  // loop.
  const MpmathKeyword keywords[] = {{"maxsteps", value_int(200)}, {"extraprec", value_int(60)}};
  AtBits at(103);
  const Value cubic = value_list({mpf_of("1"), mpf_of("-6"), mpf_of("11"), mpf_of("-6")});
  EXPECT_EQ(value_repr(*mpmath_polyroots(cubic, keywords)), "[mpf('1.0'), mpf('2.0'), mpf('3.0')]");
}

TEST(ComplexNew, OneOrTwoNumbers) {
  struct Case {
    std::vector<Value> args;
    const char* repr;
  };
  // The second argument is multiplied by 1j and added, even when it is complex itself: (1+2j) +
  // (3+4j)·1j = 1 + 2j + 3j - 4 = -3+5j. The sign of a zero imaginary part survives, as in 1.5-0j.
  // Fractions and bools count as numbers.
  const Case cases[] = {
      {{value_float(1.5), value_float(-0.0)}, "(1.5-0j)"},
      {{value_complex(1, 2), value_complex(3, 4)}, "(-3+5j)"},
      {{value_int(2)}, "(2+0j)"},
      {{value_complex(0, -1)}, "-1j"},
      {{value_from_rational(ExactRational(1, 2)), value_bool(true)}, "(0.5+1j)"},
  };
  for (const Case& c : cases) {
    PyResult r = cplx_complex_new(c.args);
    ASSERT_TRUE(r) << c.repr;
    EXPECT_EQ(value_repr(*r), c.repr);
  }
  // Text is refused even as the sole argument, and a bad second argument is refused with the same
  // words.
  for (const std::vector<Value>& args : {std::vector{value_from_str("1")}, std::vector{value_int(1), value_none()}}) {
    PyResult r = cplx_complex_new(args);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), error_of(ErrorKind::Type, "unsupported operand for complex"));
  }
}

}  // namespace
