// The checks of the triangle procedures catch wrong answers: each wrapper is
// handed a result that differs from the true one and must report the
// residual its check defines (Python's arithmetic on the same terms).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "shared/proc_check_cases.h"
#include "procedures/triangles.h"

namespace {

using proc_cases::str;

// A result Dict of Floats, in the order given.
qo::Value floats(std::vector<std::pair<const char*, double>> entries) {
  std::vector<qo::DictEntry> dict;
  for (const auto& [key, value] : entries) dict.emplace_back(str(key), qo::value_float(value));
  return qo::value_dict(std::move(dict));
}

TEST(RightTriangle, ChecksPythagorasTheAngleAndTheAngleSum) {
  const qo::InputMap legs{{"a", 3.0}, {"b", 4.0}};
  const proc_cases::Checked leg_cases[] = {
      {"true answer", legs, floats({{"c", 5.0}, {"A", 36.86989764584402}, {"B", 53.13010235415598}}), 0.0},
      {"long hypotenuse", legs, floats({{"c", 5.1}, {"A", 36.86989764584402}, {"B", 53.13010235415598}}),
       0.04039999999999992},
      {"angles off, sum kept", legs, floats({{"c", 5.0}, {"A", 37.0}, {"B", 53.0}}), 0.0047387334703922574},
      {"angle sum off", legs, floats({{"c", 5.0}, {"A", 36.86989764584402}, {"B", 54.0}}), 0.009665529398266889},
  };
  proc_cases::expect_residuals(tessary::right_triangle_legs_check, leg_cases);

  const proc_cases::Checked hypotenuse_cases[] = {
      {"short leg", {{"a", 5.0}, {"c", 13.0}},
       floats({{"b", 11.9}, {"A", 22.61986494804043}, {"B", 67.38013505195957}}), 0.014142011834319446},
  };
  proc_cases::expect_residuals(tessary::right_triangle_leg_hypotenuse_check, hypotenuse_cases);

  const qo::InputMap opposite{{"A", 45.0}, {"side", 7.0}, {"which", std::string("opposite")}};
  const qo::Value sides =
      floats({{"opposite", 7.0}, {"adjacent", 7.5}, {"hypotenuse", 9.899494936611665}, {"B", 45.0}});
  const proc_cases::Checked angle_cases[] = {
      {"given side changed", {{"A", 30.0}, {"side", 10.0}, {"which", std::string("hypotenuse")}},
       floats({{"opposite", 5.5}, {"adjacent", 8.660254037844387}, {"hypotenuse", 11.0}, {"B", 60.0}}),
       0.2210743801652892},
      {"adjacent too long", opposite, sides, 0.07397959183673478},
      // A choice outside the three cannot be looked up.
      {"unknown side", {{"A", 45.0}, {"side", 7.0}, {"which", std::string("base")}}, sides, std::nan("")},
  };
  proc_cases::expect_residuals(tessary::right_triangle_angle_side_check, angle_cases);
}

TEST(LawOfSines, ChecksTheOtherLawAndTheNumberOfTriangles) {
  const qo::InputMap aas{{"A", 40.0}, {"B", 60.0}, {"a", 10.0}};
  const proc_cases::Checked aas_cases[] = {
      {"b off", aas, floats({{"C", 80.0}, {"b", 13.5}, {"c", 15.320888862379562}}), 0.0015142462817735426},
      {"c off, seen by the law of cosines", aas, floats({{"C", 80.0}, {"b", 13.472963553338609}, {"c", 15.0}}),
       0.007640247110160678},
  };
  proc_cases::expect_residuals(tessary::law_of_sines_aas_check, aas_cases);

  const qo::InputMap ssa{{"a", 8.0}, {"b", 10.0}, {"A", 40.0}};
  const std::vector<std::pair<const char*, double>> first{
      {"B1", 53.46414901438847}, {"C1", 86.53585098561153}, {"c1", 12.42304969336998}};
  const std::vector<std::pair<const char*, double>> second{
      {"B2", 126.53585098561153}, {"C2", 13.464149014388468}, {"c2", 2.89783916900958}};
  auto answer = [&](double count, bool with_second, double c2) {
    std::vector<std::pair<const char*, double>> entries{{"count", count}};
    entries.insert(entries.end(), first.begin(), first.end());
    if (with_second) {
      entries.insert(entries.end(), second.begin(), second.end());
      entries.back().second = c2;
    }
    return floats(entries);
  };
  const proc_cases::Checked ssa_cases[] = {
      {"one of two triangles", ssa, answer(1.0, false, 0.0), 1.0},
      {"count not whole", ssa, answer(1.5, false, 0.0), 1.0},
      {"count three", ssa, answer(3.0, true, 2.89783916900958), 1.0},
      {"second triangle beside a count of one", ssa, answer(1.0, true, 2.89783916900958), 1.0},
      {"second side off", ssa, answer(2.0, true, 3.0), 0.009626665871386865},
      {"second side missing", ssa,
       floats({{"count", 2.0}, {"B1", 53.46414901438847}, {"C1", 86.53585098561153}, {"c1", 12.42304969336998},
               {"B2", 126.53585098561153}, {"C2", 13.464149014388468}}),
       std::nan("")},
  };
  proc_cases::expect_residuals(tessary::law_of_sines_ssa_check, ssa_cases);
}

TEST(TriangleFromSides, ChecksTheLawOfCosinesAndHeronsPlainForm) {
  const qo::InputMap sides{{"a", 7.0}, {"b", 8.0}, {"c", 9.0}};
  const proc_cases::Checked cosine_cases[] = {
      {"A off, sum kept", sides, floats({{"A", 48.0}, {"B", 58.411864494798834}, {"C", 73.58813550520117}}),
       0.004927879384383368},
  };
  proc_cases::expect_residuals(tessary::law_of_cosines_sss_check, cosine_cases);

  const qo::InputMap heron{{"a", 13.0}, {"b", 14.0}, {"c", 15.0}};
  const proc_cases::Checked heron_cases[] = {
      {"true answer", heron, floats({{"area", 84.0}, {"s", 21.0}}), 0.0},
      {"area off", heron, floats({{"area", 85.0}, {"s", 21.0}}), 0.023391003460207612},
      {"semi-perimeter off", heron, floats({{"area", 84.0}, {"s", 20.0}}), 0.047619047619047616},
  };
  proc_cases::expect_residuals(tessary::heron_area_semi_perimeter_check, heron_cases);

  const qo::InputMap sas{{"b", 5.0}, {"c", 7.0}, {"A", 49.0}};
  const proc_cases::Checked sas_cases[] = {
      {"a off", sas, floats({{"a", 5.3}, {"B", 45.41169386690556}, {"C", 85.58830613309445}}), 0.0003701414744535083},
      {"B off, seen by the law of sines", sas, floats({{"a", 5.298666621959197}, {"B", 45.0}, {"C", 86.0}}),
       0.005062556939990614},
  };
  proc_cases::expect_residuals(tessary::law_of_cosines_sas_check, sas_cases);
}

TEST(TriangleHelpers, SineOfDegreesAndTheAngleOppositeASide) {
  EXPECT_EQ(tessary::proc_sin_deg(qo::value_float(30.0))->as_f64(), 0.49999999999999994);
  EXPECT_EQ(tessary::proc_sin_deg(qo::value_float(180.0))->as_f64(), 1.2246467991473532e-16);
  // The ratio of three equal huge sides is NaN, which the clamp reads as 1.
  EXPECT_EQ(tessary::law_of_cosines_sss_angle(qo::value_float(1e200), qo::value_float(1e200), qo::value_float(1e200))
                ->as_f64(),
            0.0);
}

}  // namespace
