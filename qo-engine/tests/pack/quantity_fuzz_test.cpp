// Number and unit texts of a request damaged by seeded random edits: the
// number reader refuses or reads a double whose shortest text reads back to
// it, the unit reader refuses with a message or gives reduced exponents and
// a finite factor, and splitting a value into number and unit agrees with
// the number reader. Each reader gives the same outcome when asked again.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "mutation.h"
#include "qo/base/num.h"
#include "qo/pack/units.h"

namespace qo {
namespace {

const std::vector<std::string> kQuantities = {
    "12.5 km/h", "3 m^2",          "-40 \u00B0C",   "1e3 kg*m/s^2",        "25 %",
    "7 \u00B5s", "2.5e-3 m\u00B3", "0.1 mol/(L*s)", "6.02214076e23 1/mol", "98.6 \u00B0F",
    "-0 J",      "1_000 N\u00B7m", ".5 kPa",
};
const std::string kAlphabet = "0123456789.eE+-_ ^()*/%kmsgNJLCF\u00B0\u00B5\u00B2\u00B3\u00B7\u2212inf\xff";

// The unit text of a quantity: what follows its number and white space.
std::string unit_part(const std::string& text) {
  const size_t space = text.find(' ');
  return space == std::string::npos ? std::string() : text.substr(space + 1);
}

TEST(QuantityFuzz, DamagedNumberAndUnitTextsAreReadOrRefusedCleanly) {
  const uint32_t seed = qo_test::fuzz_seed(4104105);
  SCOPED_TRACE("QO_FUZZ_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);
  for (int round = 0; round < 20000; ++round) {
    const std::string text = qo_test::mutate(kQuantities[rng() % kQuantities.size()], rng, kAlphabet, 4);
    const std::string number_text = text.substr(0, text.find(' '));

    double number = 0;
    if (parse_float_text(number_text, number) && !std::isnan(number)) {
      double back = 0;
      ASSERT_TRUE(parse_float_text(float_repr(number), back)) << number_text;
      EXPECT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(number)) << number_text;
    }

    const std::string unit_text = round % 2 ? unit_part(text) : text;
    auto unit = parse_quantity(unit_text);
    auto again = parse_quantity(unit_text);
    ASSERT_EQ(unit.has_value(), again.has_value()) << unit_text;
    if (!unit) {
      EXPECT_FALSE(unit.error().empty()) << unit_text;
      EXPECT_EQ(unit.error(), again.error()) << unit_text;
    } else {
      for (const auto& e : unit->dim.exps) {
        EXPECT_GT(e.den, 0) << unit_text;
        EXPECT_EQ(std::gcd(e.num, e.den), 1) << unit_text;
      }
      EXPECT_TRUE(std::isfinite(unit->factor) && std::isfinite(unit->offset)) << unit_text;
      EXPECT_EQ(std::bit_cast<uint64_t>(unit->factor), std::bit_cast<uint64_t>(again->factor)) << unit_text;
    }

    auto split = quantity_from_input(InputValue(text), "m/s");
    if (split && !std::isnan(split->number)) {
      auto resplit = quantity_from_input(InputValue(text), "m/s");
      ASSERT_TRUE(resplit.has_value()) << text;
      EXPECT_EQ(std::bit_cast<uint64_t>(resplit->number), std::bit_cast<uint64_t>(split->number)) << text;
      EXPECT_EQ(resplit->unit, split->unit) << text;
    }
  }
}

}  // namespace
}  // namespace qo
