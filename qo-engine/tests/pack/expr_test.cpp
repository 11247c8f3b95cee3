// Formula trees: complex evaluation, the special rules that keep results real
// or finite, Lambert W on both branches, error bounds and magnitudes.
// Expected values were computed with Python's math/cmath and mpmath.
#include "qo/pack/expr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

ExprNode node(const std::string& json) {
  auto parsed = json_parse(json);
  EXPECT_TRUE(parsed.has_value()) << json;
  auto read = expr_from_node(*parsed);
  EXPECT_TRUE(read.has_value()) << json;
  return read ? *read : ExprNode{};
}

Cx eval_ok(const std::string& json, const Bindings& bindings = {}) {
  auto value = eval_expr(node(json), bindings);
  EXPECT_TRUE(value.has_value()) << json << ": " << (value ? "" : value.error());
  return value ? *value : Cx{std::nan(""), std::nan("")};
}

struct ExactCase {
  std::string json;
  double re;
  double im;
};

TEST(EvalExpr, ExactValues) {
  const ExactCase cases[] = {
      {R"({"q": [1, 0]})", kInf, 0},
      {R"({"q": ["x", 3]})", 0, 0},
      {R"({"^": [{"n": 8}, {"q": [1, 3]}]})", 2, 0},
      {R"({"^": [{"n": 8}, {"q": [-1, 3]}]})", 0.5, 0},
      {R"({"^": [{"n": 0}, {"n": -1}]})", kInf, 0},
      {R"({"^": [{"n": 0}, {"n": 0.5}]})", 0, 0},
      {R"({"^": [{"n": -2}, {"n": 3}]})", -8, 0},
      {R"({"f": "log", "a": [{"^": [{"n": 10}, {"n": 400}]}]})", 921.0340371976183, 0},
      {R"({"f": "sinh", "a": [{"c": [0, 1]}]})", 0, 0},
      {R"({"f": "Abs", "a": [{"c": [3, -4]}]})", 5, 0},
      {R"({"f": "log", "a": [{"n": -1}]})", 0, 3.141592653589793},
      {R"({"f": "asin", "a": [{"n": 2}]})", 1.5707963267948966, -1.3169578969248168},
      {R"({"f": "acos", "a": [{"n": 2}]})", 0, 1.3169578969248168},
      {R"({"f": "log1p", "a": [{"n": -2}]})", 0, 3.141592653589793},
      {R"({"f": "LambertW", "a": [{"n": 1}]})", 0.5671432904097838, 0},
      {R"({"f": "LambertW", "a": [{"n": -0.36787944117144233}]})", -1, 0},
      {R"({"f": "LambertW", "a": [{"n": -0.36787944117144233}, {"n": -1}]})", -1, 0},
      {R"({"f": "LambertW", "a": [{"n": -0.1}, {"n": -1}]})", -3.577152063957297, 0},
      {R"({"+": []})", 0, 0},
      {R"({"*": []})", 1, 0},
      {R"({"*": [{"c": [0, 1]}, {"c": [0, 1]}]})", -1, 0},
      // Complex arguments and powers, by the formulas spelled out term by
      // term (Python's doubles, not cmath, which rounds differently).
      {R"({"f": "sin", "a": [{"c": [1, 2]}]})", 3.165778513216168, 1.9596010414216063},
      {R"({"f": "cos", "a": [{"c": [1, 2]}]})", 2.0327230070196656, -3.0518977991518},
      {R"({"f": "tan", "a": [{"c": [1, 2]}]})", 0.0338128260798966, 1.0147936161466335},
      {R"({"f": "tan", "a": [{"n": 1}]})", 1.557407724654902, 0},
      {R"({"f": "exp", "a": [{"c": [1, 2]}]})", -1.1312043837568135, 2.4717266720048188},
      {R"({"f": "expm1", "a": [{"c": [0.5, -1]}]})", -0.10919209570687127, -1.3873511113297634},
      {R"({"f": "log1p", "a": [{"c": [1, 1]}]})", 0.8047189562170503, 0.4636476090008061},
      {R"({"^": [{"n": -8}, {"n": 0.5}]})", 1.7319121124709863e-16, 2.82842712474619},
      {R"({"^": [{"c": [0, 1]}, {"c": [0, 1]}]})", 0.20787957635076193, 0},
      {R"({"^": [{"n": 2}, {"c": [0, 1]}]})", 0.7692389013639721, 0.6389612763136348},
      {R"({"^": [{"n": 0}, {"c": [2, 1]}]})", 0, 0},
      {R"({"f": "log", "a": [{"^": [{"n": -2}, {"n": 0.5}]}]})", 0.3465735902799726, 1.5707963267948966},
  };
  for (const auto& c : cases) {
    Cx value = eval_ok(c.json);
    EXPECT_EQ(value.re, c.re) << c.json;
    EXPECT_EQ(value.im, c.im) << c.json;
  }
}

TEST(EvalExpr, NegativeBaseOfCubeRootTakesPrincipalValue) {
  Cx value = eval_ok(R"({"^": [{"n": -8}, {"q": [1, 3]}]})");
  EXPECT_NEAR(value.re, 1.0, 1e-15);
  EXPECT_NEAR(value.im, 1.7320508075688772, 1e-15);
}

TEST(EvalExpr, LambertWAgreesWithMpmath) {
  struct Case {
    double x;
    bool lower;
    double w;
    double tolerance;  // relative; wide where the branch point makes W ill-conditioned
  };
  const Case cases[] = {
      {10, false, 1.7455280027406994, 4e-16},   {1e300, false, 684.2472086297608, 4e-16},
      {-0.3, true, -1.7813370234216277, 4e-16}, {-0.3678, false, -0.9793607149578305, 1e-14},
      {2.5, false, 0.958586356728703, 4e-16},
  };
  for (const auto& c : cases) {
    auto w = lambert_w(c.x, c.lower);
    ASSERT_TRUE(w.has_value()) << c.x;
    EXPECT_NEAR(*w, c.w, c.tolerance * std::fabs(c.w)) << c.x;
    // Recompute: w·e^w must give x back.
    EXPECT_NEAR(*w * std::exp(*w), c.x, 1e-13 * std::fabs(c.x)) << c.x;
  }
}

TEST(EvalExpr, Failures) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"s": "x"})", "no value for x"},
      {R"({"f": "atan", "a": [{"c": [1, 1]}]})", "complex atan"},
      {R"({"f": "LambertW", "a": [{"c": [1, 1]}]})", "LambertW of a complex number"},
      {R"({"f": "LambertW", "a": [{"n": -1}]})", "LambertW below -1/e has no real value"},
      {R"({"f": "LambertW", "a": [{"n": 0.5}, {"n": -1}]})",
       "the lower branch of LambertW is real only for -1/e <= x < 0"},
      {R"({"f": "LambertW", "a": [{"s": "nan"}]})", "LambertW of NaN"},
      {R"({"+": [{"n": 1}, {"s": "y"}]})", "no value for y"},
      {R"({"f": "sin", "a": []})", "a function call needs an argument"},
  };
  Bindings bindings{{"nan", std::nan("")}};
  for (const auto& [json, message] : cases) {
    auto value = eval_expr(node(json), bindings);
    ASSERT_FALSE(value.has_value()) << json;
    EXPECT_EQ(value.error(), message) << json;
  }
}

// A name not bound is a null value, not an error; a name set again keeps
// its place and takes the new value.
TEST(Bindings, ANameIsFoundOrAbsent) {
  Bindings bindings{{"x", 1.0}, {"x", 2.0}};
  bindings_set(bindings, "y", 3.0);
  bindings_set(bindings, "x", 4.0);
  ASSERT_NE(bindings.value_of("x"), nullptr);
  EXPECT_EQ(*bindings.value_of("x"), 4.0);
  EXPECT_EQ(bindings_get(bindings, "y"), 3.0);
  EXPECT_EQ(bindings.value_of("z"), nullptr);
  EXPECT_EQ(bindings.value_of("xy"), nullptr);
  EXPECT_EQ(bindings.begin()->first, "x");
}

TEST(EvalExpr, BoundNanPropagates) {
  Cx value = eval_ok(R"({"+": [{"s": "x"}, {"n": 1}]})", {{"x", std::nan("")}});
  EXPECT_TRUE(std::isnan(value.re));
  // Zero to a complex power whose real part is not positive has no value.
  EXPECT_TRUE(std::isnan(eval_ok(R"({"^": [{"n": 0}, {"c": [-1, 1]}]})").re));
}

TEST(ExprBounds, LeavesProductsAndPoles) {
  const double eps = 2.220446049250313e-16;
  auto empty = expr_eval_bounds(node(R"({"*": []})"), {});
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->value.re, 1);
  EXPECT_EQ(empty->error, eps);
  auto pole = expr_eval_bounds(node(R"({"^": [{"s": "x"}, {"n": -1}]})"), {{"x", 0}});
  ASSERT_TRUE(pole);
  EXPECT_EQ(pole->error, kInf);
  auto sum = expr_eval_bounds(node(R"({"+": [{"n": 1}, {"n": -1}]})"), {});
  ASSERT_TRUE(sum);
  EXPECT_EQ(sum->value.re, 0);
  EXPECT_EQ(sum->error, 4 * eps);  // two leaf errors and one rounding of the sum
  auto cube = expr_eval_bounds(node(R"({"^": [{"n": 8}, {"q": [1, 3]}]})"), {});
  ASSERT_TRUE(cube);
  EXPECT_NEAR(cube->value.re, 2, 1e-15);  // the bound path always uses the complex power
  EXPECT_GT(cube->error, 0);
  EXPECT_LT(cube->error, 1e-14);
}

// A call passes on its argument's error times the size of its derivative,
// plus two roundings of its own; at a square-root branch point (asin at 1,
// LambertW at -1/e) the root of the error bounds it instead. Expected values
// follow the first-order formulas in Python's double arithmetic.
TEST(ExprBounds, CallsScaleTheArgumentsError) {
  struct Case {
    std::string json;
    double value;
    double error;
  };
  const Case cases[] = {
      {R"({"f": "asin", "a": [{"n": 1}]})", 1.5707963267948966, 2.1073424953020716e-08},
      {R"({"f": "asin", "a": [{"n": 0.5}]})", 0.5235987755982989, 3.6072207895947974e-16},
      {R"({"f": "tan", "a": [{"n": 1}]})", 1.557407724654902, 1.4522459390874516e-15},
      {R"({"f": "log", "a": [{"n": 3}]})", 1.0986122886681098, 7.099264681312211e-16},
      {R"({"f": "exp", "a": [{"n": 2}]})", 7.38905609893065, 6.562800169023797e-15},
      {R"({"f": "expm1", "a": [{"n": -40}]})", -1.0, 1.8207657603852567e-14},
      {R"({"f": "cosh", "a": [{"n": 2}]})", 3.7621956910836314, 3.3415010235092803e-15},
      {R"({"f": "LambertW", "a": [{"n": 1}]})", 0.5671432904097838, 3.3221932703818724e-16},
      {R"({"f": "LambertW", "a": [{"n": -0.36787944117144233}]})", -1.0, 2.1073424699536227e-08},
  };
  for (const auto& c : cases) {
    auto bounded = expr_eval_bounds(node(c.json), {});
    ASSERT_TRUE(bounded.has_value()) << c.json;
    EXPECT_EQ(bounded->value.re, c.value) << c.json;
    EXPECT_EQ(bounded->error, c.error) << c.json;
  }
}

TEST(ExprMagnitude, BeyondTheRangeOfDoubles) {
  struct Case {
    std::string json;
    std::optional<double> magnitude;
  };
  const Case cases[] = {
      {R"({"f": "exp", "a": [{"n": 1000}]})", 434.2944819032518},
      {R"({"^": [{"n": 10}, {"n": -400}]})", -400},
      {R"({"*": [{"n": 1e-200}, {"n": 1e-200}]})", -400},
      {R"({"+": [{"^": [{"n": 10}, {"n": -400}]}, {"^": [{"n": 10}, {"n": -420}]}]})", -400},
      {R"({"+": [{"^": [{"n": 10}, {"n": -400}]}, {"^": [{"n": 10}, {"n": -410}]}]})", std::nullopt},
      {R"({"n": 0})", std::nullopt},
      {R"({"n": 100})", 2},
      {R"({"*": []})", 0},
  };
  for (const auto& c : cases) {
    auto magnitude = expr_magnitude(node(c.json), {});
    ASSERT_EQ(magnitude.has_value(), c.magnitude.has_value()) << c.json;
    if (magnitude) {
      EXPECT_NEAR(*magnitude, *c.magnitude, 1e-9) << c.json;
    }
  }
}

}  // namespace
}  // namespace qo
