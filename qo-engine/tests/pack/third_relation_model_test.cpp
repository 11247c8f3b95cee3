// The third relation model as the runner reads it: its forms are solved by
// a script, not written by hand, so each relation, given values that
// satisfy it, must give back every one of its quantities from the others.
// A root, pi or a sum the script turned into a wrong node shows as the
// value it gets wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qo/pack/runner.h"
#include "satisfied_relations.h"
#include "third_relations_pack.h"

namespace qo {
namespace {

// Values chosen so that each relation holds exactly in the decimals
// written: a period of 2*pi s from a length equal to g, an orbit whose
// speed squared is G*M/r.
TEST(ThirdRelationModel, EveryQuantityComesBackFromTheOthers) {
  const std::vector<Satisfied> relations = {
      {"buoyancy",
       {{"F", "19.62 N", 19.62}, {"rho", "1000 kg/m^3", 1000}, {"V", "2 L", 0.002}, {"g", "9.81 m/s^2", 9.81}}},
      {"pendulum_period",
       {{"T", "6.283185307179586 s", 6.283185307179586}, {"L", "981 cm", 9.81}, {"g", "9.81 m/s^2", 9.81}}},
      {"spring_mass_period",
       {{"T", "0.6283185307179586 s", 0.6283185307179586}, {"m", "500 g", 0.5}, {"k", "50 N/m", 50}}},
      {"electrical_energy", {{"E", "0.72 kJ", 720}, {"V", "6 V", 6}, {"I", "2 A", 2}, {"t", "1 min", 60}}},
      {"impulse", {{"dv", "6 m/s", 6}, {"F", "6 N", 6}, {"t", "2 s", 2}, {"m", "2 kg", 2}}},
      {"combustion_heat", {{"Q", "23 MJ", 23000000}, {"m", "0.5 kg", 0.5}, {"H", "46000000 J/kg", 46000000}}},
      {"orbital_speed", {{"v", "8 m/s", 8}, {"G", "2 N*m^2/kg^2", 2}, {"M", "128 kg", 128}, {"r", "4 m", 4}}},
      {"cell_current", {{"I", "500 mA", 0.5}, {"E", "1.5 V", 1.5}, {"R", "2 ohm", 2}, {"r", "1 ohm", 1}}},
      {"sound_travel", {{"d", "1.029 km", 1029}, {"v", "343 m/s", 343}, {"t", "3 s", 3}}},
  };
  expect_each_quantity_from_the_others(*third_relations_pack(), relations);
}

}  // namespace
}  // namespace qo
