// The checks of angle measure and the unit circle catch wrong answers: each
// wrapper is handed a result that differs from the true one and must report
// the residual its check defines (Python's arithmetic on the same terms).
#include <gtest/gtest.h>

#include <cmath>

#include "procedures/angles.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::str;

qo::Value radians_result(double radians, double pi_multiple, const char* exact) {
  return qo::value_dict({{str("radians"), qo::value_float(radians)},
                         {str("pi_multiple"), qo::value_float(pi_multiple)},
                         {str("exact"), str(exact)}});
}

TEST(DegToRad, CheckMeasuresBothConversionsAndTheExactText) {
  const qo::InputMap deg{{"deg", 135.0}};
  const proc_cases::Checked cases[] = {
      {"true answer", deg, radians_result(2.356194490192345, 0.75, "3pi/4"), 0.0},
      {"wrong multiple", deg, radians_result(2.356194490192345, 0.7, ""), 0.06666666666666678},
      {"wrong radians", deg, radians_result(2.4, 0.75, "3pi/4"), 0.0185916357881301},
      // The text's distance is absolute, in degrees.
      {"wrong text", deg, radians_result(2.356194490192345, 0.75, "pi/4"), 90.0},
      {"wrong sign in the text", deg, radians_result(2.356194490192345, 0.75, "-3pi/4"), 270.0},
      {"unreadable text", deg, radians_result(2.356194490192345, 0.75, "3pi/"), 1.0},
      {"text over zero", deg, radians_result(2.356194490192345, 0.75, "pi/0"), std::nan("")},
      {"zero", {{"deg", 0.0}}, radians_result(0.0, 0.0, "0"), 0.0},
  };
  proc_cases::expect_residuals(tessary::deg_to_rad_check, cases);
}

TEST(RadToDeg, CheckConvertsBack) {
  auto degrees = [](double value) { return qo::value_dict({{str("degrees"), qo::value_float(value)}}); };
  const proc_cases::Checked cases[] = {
      {"true answer", {{"rad", 2.356194490192345}}, degrees(135.0), 0.0},
      {"a degree too many", {{"rad", 2.356194490192345}}, degrees(136.0), 0.007407407407407512},
      {"small angle, absolute", {{"rad", 0.5}}, degrees(28.0), 0.011307809441587713},
      {"degrees missing", {{"rad", 0.5}}, qo::value_dict({}), std::nan("")},
  };
  proc_cases::expect_residuals(tessary::rad_to_deg_check, cases);
}

// The 150-degree answer with one entry replaced.
qo::Value unit_circle_150(const char* key = nullptr, qo::Value replacement = qo::value_none()) {
  std::vector<qo::DictEntry> entries{
      {str("sin"), qo::value_float(0.5)},
      {str("cos"), qo::value_float(-0.8660254037844386)},
      {str("tan"), qo::value_float(-0.5773502691896257)},
      {str("sin_exact"), str("1/2")},
      {str("cos_exact"), str("-sqrt(3)/2")},
      {str("tan_exact"), str("-sqrt(3)/3")},
      {str("reference_angle"), qo::value_float(30.0)},
  };
  for (qo::DictEntry& entry : entries) {
    if (key && entry.first.text() == key) entry.second = replacement;
  }
  return qo::value_dict(std::move(entries));
}

TEST(UnitCircle, CheckReadsTheTextsBackAndKnowsWhereTanIsUndefined) {
  const qo::InputMap deg{{"deg", 150.0}};
  const proc_cases::Checked cases[] = {
      {"true answer", deg, unit_circle_150(), 1.6653345369377348e-16},
      {"text disagrees with its number", deg, unit_circle_150("sin_exact", str("1/3")), 1.0},
      {"tan missing where it is defined", deg, unit_circle_150("tan", qo::value_none()), 1.0},
      {"number off in the 7th place", deg, unit_circle_150("sin", qo::value_float(0.5000001)), 1.0},
      {"text the reader cannot place", deg, unit_circle_150("cos_exact", str("-sqrt(12)/2")), std::nan("")},
  };
  proc_cases::expect_residuals(tessary::unit_circle_exact_check, cases);
}

TEST(UnitCircle, ExactTextsReadAsTheirNumbers) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"sqrt(3)/2", 0.8660254037844386}, {"-sqrt(2)/2", -0.7071067811865476}, {"sqrt(3)", 1.7320508075688772},
               {"-1/2", -0.5}, {"0", 0.0}, {"--1", -1.0}};
  for (const auto& c : cases) {
    qo::PyResult read = tessary::unit_circle_exact_read_exact(str(c.text));
    ASSERT_TRUE(read && read->is(qo::Kind::Float)) << c.text;
    EXPECT_EQ(read->as_f64(), c.value) << c.text;
  }
  qo::PyResult undefined = tessary::unit_circle_exact_read_exact(str("undefined"));
  ASSERT_TRUE(undefined);
  EXPECT_TRUE(undefined->is(qo::Kind::None));
}

}  // namespace
