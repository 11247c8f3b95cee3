// Whose quantity each relation symbol is, as the index reads it from the
// description and the labels of its kind and role: a row for every
// description of the relation test models, so that a description read
// otherwise than its row says fails by name. The unclear ones are kept as
// rows too, each with why it reads so.
#include "ask/index/symbol_owners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ask/index/index.h"
#include "ask/index/term_tables.h"
#include "relations_pack.h"
#include "second_relations_pack.h"
#include "third_relations_pack.h"

namespace qo {
namespace {

struct Row {
  const char* key;
  const char* symbol;
  const char* owner;  // empty for none
  std::vector<std::string> role_words;
  std::vector<std::string> others = {};
};

std::vector<std::string> sorted(const WordSet& words) {
  std::vector<std::string> list(words.begin(), words.end());
  std::sort(list.begin(), list.end());
  return list;
}

void expect_rows(const std::shared_ptr<const Pack>& pack, const std::vector<Row>& rows) {
  const AskIndex& index = *ask_index_get(pack);
  size_t symbols = 0;
  for (size_t r = 0; r < pack->relations.size(); ++r) {
    const Relation& relation = pack->relations[r];
    for (size_t k = 0; k < relation.symbols.size(); ++k) {
      ++symbols;
      const auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& candidate) {
        return candidate.key == relation.key && candidate.symbol == relation.symbols[k].name;
      });
      const std::string described =
          relation.key + "." + relation.symbols[k].name + " '" + relation.symbols[k].desc + "'";
      ASSERT_NE(row, rows.end()) << described << " has no row";
      const SymbolOwner& read = index.relation(r).owners[k];
      EXPECT_EQ(read.owner, row->owner) << described;
      EXPECT_EQ(sorted(read.role_words), row->role_words) << described;
      EXPECT_EQ(read.others, row->others) << described;
    }
  }
  EXPECT_EQ(symbols, rows.size()) << "a row names no symbol of the model";
}

TEST(SymbolOwners, EachDescriptionOfTheFirstModelNamesItsOwnerAndRole) {
  expect_rows(relations_pack(), {
                                    {"kinetic_energy", "E", "", {"e"}},
                                    {"kinetic_energy", "m", "object", {"m"}},
                                    {"kinetic_energy", "v", "object", {"v"}},
                                    {"elastic_energy", "E", "", {"e", "elastic", "potential"}},
                                    {"elastic_energy", "k", "", {"k"}},
                                    {"elastic_energy", "x", "spring", {"extension", "x"}},
                                    {"ohms_law", "V", "resistor", {"v"}},
                                    {"ohms_law", "I", "resistor", {"i"}},
                                    {"ohms_law", "R", "resistor", {"r"}},
                                    // Unclear: a material is what a body is made of, read as
                                    // the owner a generic "sample" is.
                                    {"density", "rho", "material", {"rho"}},
                                    {"density", "m", "sample", {"m"}},
                                    {"density", "V", "sample", {"v"}},
                                    {"uniform_motion", "d", "", {"d", "travelled"}},
                                    {"uniform_motion", "v", "", {"constant", "v"}},
                                    {"uniform_motion", "t", "", {"t", "travel"}},
                                    {"accelerated_motion", "v", "", {"final", "v"}},
                                    {"accelerated_motion", "u", "", {"initial", "u"}},
                                    {"accelerated_motion", "a", "", {"a"}},
                                    {"accelerated_motion", "t", "", {"elapsed", "t"}},
                                    // A fall is an event, and a word of a verb: no thing.
                                    {"free_fall", "h", "", {"fall", "h"}},
                                    {"free_fall", "g", "", {"g", "gravitational", "gravity"}},
                                    {"free_fall", "t", "", {"fall", "t"}},
                                    {"weight", "W", "body", {"w", "weight"}},
                                    {"weight", "m", "body", {"m"}},
                                    {"weight", "g", "", {"g", "gravitational", "gravity"}},
                                    {"newtons_second_law", "F", "", {"f", "net"}},
                                    {"newtons_second_law", "m", "body", {"m"}},
                                    {"newtons_second_law", "a", "body", {"a"}},
                                    {"ideal_gas", "p", "gas", {"p"}},
                                    {"ideal_gas", "V", "gas", {"v"}},
                                    {"ideal_gas", "n", "gas", {"n"}},
                                    {"ideal_gas", "T", "gas", {"absolute", "t"}},
                                    {"heating", "Q", "", {"heat", "q", "supplied"}},
                                    {"heating", "m", "body", {"m"}},
                                    {"heating", "c", "", {"c", "capacity"}},
                                    {"heating", "dT", "", {"dt"}},
                                });
}

TEST(SymbolOwners, EachDescriptionOfTheSecondModelNamesItsOwnerAndRole) {
  expect_rows(second_relations_pack(), {
                                           {"mechanical_power", "P", "", {"developed", "p"}},
                                           {"mechanical_power", "W", "", {"done", "w", "work"}},
                                           {"mechanical_power", "t", "", {"t", "taken"}},
                                           {"electric_power", "P", "device", {"electric", "p"}},
                                           {"electric_power", "V", "device", {"v"}},
                                           {"electric_power", "I", "device", {"i"}},
                                           // Unclear: a current carries the charge, and a current is
                                           // a quantity, no thing; so is the current a clause about
                                           // the time names.
                                           {"charge_carried", "Q", "", {"carried", "q"}},
                                           {"charge_carried", "I", "", {"i", "steady"}},
                                           {"charge_carried", "t", "", {"t"}},
                                           {"pressure", "p", "surface", {"p"}},
                                           // Unclear: the force presses on the surface, the owner of
                                           // the pressure and the area beside it.
                                           {"pressure", "F", "surface", {"f", "pressing"}},
                                           {"pressure", "A", "surface", {"a"}},
                                           {"wave_speed", "v", "wave", {"v"}},
                                           {"wave_speed", "f", "wave", {"f"}},
                                           {"wave_speed", "lam", "wave", {"lam", "wavelength"}},
                                           {"momentum", "p", "body", {"p"}},
                                           {"momentum", "m", "body", {"m"}},
                                           {"momentum", "v", "body", {"v"}},
                                           // Unclear: the force does the work, and is a quantity.
                                           {"work_done", "W", "", {"done", "w", "work"}},
                                           {"work_done", "F", "body", {"f"}},
                                           {"work_done", "d", "", {"d", "moved"}},
                                           {"hookes_law", "F", "spring", {"f", "stretche"}},
                                           {"hookes_law", "k", "", {"k"}},
                                           {"hookes_law", "x", "spring", {"extension", "x"}},
                                           // Unclear: the sample is what the heat melts, named in a
                                           // clause about the heat.
                                           {"melting_heat", "Q", "sample", {"heat", "melt", "needed", "q"}},
                                           {"melting_heat", "m", "sample", {"m"}},
                                           // Fusion is a process.
                                           {"melting_heat", "L", "", {"fusion", "l"}},
                                           {"linear_expansion", "dL", "rod", {"dl", "expansion"}},
                                           {"linear_expansion", "alpha", "", {"alpha", "linear"}},
                                           {"linear_expansion", "L0", "rod", {"l0", "original"}},
                                           {"linear_expansion", "dT", "", {"dt"}},
                                           {"potential_energy", "E", "", {"e", "gained", "potential"}},
                                           {"potential_energy", "m", "body", {"m"}},
                                           {"potential_energy", "g", "", {"g", "gravitational", "gravity"}},
                                           {"potential_energy", "h", "body", {"h", "lifted"}},
                                       });
}

// The third model's defaulted quantities have owners that are no thing of
// the story: the body a satellite orbits, a cell, sound.
TEST(SymbolOwners, EachDescriptionOfTheThirdModelNamesItsOwnerAndRole) {
  expect_rows(third_relations_pack(), {
                                          {"buoyancy", "F", "body", {"buoyant", "f", "upthrust"}},
                                          {"buoyancy", "rho", "fluid", {"rho"}},
                                          // Unclear: the fluid is displaced, by the body a clause
                                          // names; the volume is the body's only where it is
                                          // fully immersed.
                                          {"buoyancy", "V", "fluid", {"v"}, {"body"}},
                                          {"buoyancy", "g", "", {"g", "gravitational", "gravity"}},
                                          // An oscillation is a process.
                                          {"pendulum_period", "T", "", {"oscillation", "period", "t"}},
                                          {"pendulum_period", "L", "pendulum", {"l"}},
                                          {"pendulum_period", "g", "", {"g", "gravitational", "gravity"}},
                                          {"spring_mass_period", "T", "", {"oscillation", "period", "t"}},
                                          // Unclear: the mass is on the spring, whose it is not.
                                          {"spring_mass_period", "m", "spring", {"m"}},
                                          {"spring_mass_period", "k", "", {"k"}},
                                          {"electrical_energy", "E", "device", {"e", "electrical", "used"}},
                                          {"electrical_energy", "V", "device", {"v"}},
                                          {"electrical_energy", "I", "device", {"i"}},
                                          {"electrical_energy", "t", "device", {"t"}},
                                          // "the speed" is a quantity; the body is what it is of.
                                          {"impulse", "dv", "body", {"dv"}},
                                          {"impulse", "F", "body", {"f", "steady"}},
                                          {"impulse", "t", "", {"act", "t"}},
                                          {"impulse", "m", "body", {"m"}},
                                          {"combustion_heat", "Q", "fuel", {"burning", "heat", "q", "released"}},
                                          {"combustion_heat", "m", "fuel", {"burnt", "m"}},
                                          {"combustion_heat", "H", "fuel", {"h"}},
                                          {"orbital_speed", "v", "satellite", {"orbital", "v"}},
                                          {"orbital_speed", "G", "", {"g"}},
                                          {"orbital_speed", "M", "body", {"m"}, {"satellite"}},
                                          {"orbital_speed", "r", "orbit", {"r"}},
                                          {"cell_current", "I", "circuit", {"i"}},
                                          {"cell_current", "E", "cell", {"e", "electromotive", "emf"}},
                                          {"cell_current", "R", "", {"external", "r"}},
                                          {"cell_current", "r", "cell", {"internal", "r"}},
                                          {"sound_travel", "d", "sound", {"d", "travel"}},
                                          {"sound_travel", "v", "sound", {"v"}},
                                          {"sound_travel", "t", "sound", {"t", "travel"}},
                                      });
}

}  // namespace
}  // namespace qo
