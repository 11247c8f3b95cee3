// Unit texts: the accepted grammar with its dimensions and factors, the
// refused texts with their messages, and numbers with units from requests.
#include "qo/pack/units.h"
#include "qo/base/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace qo {
namespace {

// Dimension exponents as whole numbers, in the order mass, length, time,
// current, temperature, amount, luminous intensity, angle.
using Whole8 = std::array<int64_t, kDimCount>;

DimVector whole_dims(const Whole8& exps) {
  DimVector out;
  for (size_t i = 0; i < kDimCount; ++i) out.exps[i] = Rational64{exps[i], 1};
  return out;
}

struct AcceptedCase {
  const char* text;
  Whole8 dims;
  double factor;
  double offset;
};

TEST(ParseQuantity, AcceptedTexts) {
  const Whole8 energy{1, 2, -2, 0, 0, 0, 0, 0};
  const AcceptedCase cases[] = {
      {"km/h", {0, 1, -1, 0, 0, 0, 0, 0}, 1000.0 / 3600.0, 0},
      {"m/s^2", {0, 1, -2, 0, 0, 0, 0, 0}, 1, 0},
      {"kg\u00B7m\u00B2/s\u00B2", energy, 1, 0},
      {"kg*m**2/s**2", energy, 1, 0},
      {"kg\u22C5m^2\u22C5s^\u22122", energy, 1, 0},
      {"N*m", energy, 1, 0},
      {"Nm", energy, 1, 0},
      {"mm", {0, 1, 0, 0, 0, 0, 0, 0}, 0.001, 0},
      {"min", {0, 0, 1, 0, 0, 0, 0, 0}, 60, 0},
      {"mol", {0, 0, 0, 0, 0, 1, 0, 0}, 1, 0},
      {"mmHg", {1, -1, -2, 0, 0, 0, 0, 0}, 133.322387415, 0},
      {"\u00B5m", {0, 1, 0, 0, 0, 0, 0, 0}, 1e-6, 0},
      {"\u03BCm", {0, 1, 0, 0, 0, 0, 0, 0}, 1e-6, 0},
      {"um", {0, 1, 0, 0, 0, 0, 0, 0}, 1e-6, 0},
      {"kWh", energy, 1000.0 * 3600.0, 0},
      {"MeV", energy, 1e6 * 1.602176634e-19, 0},
      {"k\u03A9", {1, 2, -3, -2, 0, 0, 0, 0}, 1000, 0},
      {"kcal", energy, 1000 * 4.184, 0},
      {"Cal", energy, 4184, 0},
      {"\u00B0C", {0, 0, 0, 0, 1, 0, 0, 0}, 1, 273.15},
      {"\u2103", {0, 0, 0, 0, 1, 0, 0, 0}, 1, 273.15},
      {"degC", {0, 0, 0, 0, 1, 0, 0, 0}, 1, 273.15},
      {"\u00B0", {0, 0, 0, 0, 0, 0, 0, 1}, 0.017453292519943295, 0},
      {"deg", {0, 0, 0, 0, 0, 0, 0, 1}, 0.017453292519943295, 0},
      {"rev", {0, 0, 0, 0, 0, 0, 0, 1}, 6.283185307179586, 0},
      {"rad", {0, 0, 0, 0, 0, 0, 0, 1}, 1, 0},
      {"rpm", {0, 0, -1, 0, 0, 0, 0, 1}, 0.10471975511965977, 0},
      {"%", {0, 0, 0, 0, 0, 0, 0, 0}, 0.01, 0},
      {"1/s", {0, 0, -1, 0, 0, 0, 0, 0}, 1, 0},
      {"1", {0, 0, 0, 0, 0, 0, 0, 0}, 1, 0},
      {"kg/m/s", {1, -1, -1, 0, 0, 0, 0, 0}, 1, 0},
      {"J/kg*K", {0, 2, -2, 0, 1, 0, 0, 0}, 1, 0},
      {"(m/s)^2", {0, 2, -2, 0, 0, 0, 0, 0}, 1, 0},
      {"m^( -3 )", {0, -3, 0, 0, 0, 0, 0, 0}, 1, 0},
      {"  m  ", {0, 1, 0, 0, 0, 0, 0, 0}, 1, 0},
      {"cm^3", {0, 3, 0, 0, 0, 0, 0, 0}, std::pow(0.01, 3.0), 0},
  };
  for (const auto& c : cases) {
    auto unit = parse_quantity(c.text);
    ASSERT_TRUE(unit.has_value()) << c.text << ": " << (unit ? "" : unit.error());
    EXPECT_EQ(unit->dim, whole_dims(c.dims)) << c.text;
    EXPECT_DOUBLE_EQ(unit->factor, c.factor) << c.text;
    EXPECT_EQ(unit->offset, c.offset) << c.text;
  }
}

TEST(ParseQuantity, RationalPowers) {
  for (const char* text : {"m^(1/2)", "m^0.5", "m^( 2 / 4 )"}) {
    auto unit = parse_quantity(text);
    ASSERT_TRUE(unit.has_value()) << text;
    EXPECT_EQ(unit->dim.exps[1], (Rational64{1, 2})) << text;
    EXPECT_EQ(unit->factor, 1) << text;
  }
  auto root_km = parse_quantity("km^(1/2)");
  ASSERT_TRUE(root_km);
  EXPECT_DOUBLE_EQ(root_km->factor, std::sqrt(1000.0));
}

struct RefusedCase {
  std::string text;
  std::string message;
};

TEST(ParseQuantity, RefusedTexts) {
  const RefusedCase cases[] = {
      {"\u00B0C/s", "an offset unit cannot be combined with another unit"},
      {"m*degC", "an offset unit cannot be combined with another unit"},
      {"\u00B0C^2", "an offset unit cannot be raised to a power"},
      {"(\u00B0C)^2", "an offset unit cannot be raised to a power"},
      {"\u00B0 C", "not a unit: \u00B0 C"},
      {"m^(0.5)", "not a unit: m^(0.5)"},
      {"m2", "not a unit: m2"},
      {"m^2^3", "not a unit: m^2^3"},
      {"N m", "not a unit: N m"},
      {"m)", "not a unit: m)"},
      {"2 m", "not a unit: 2 m"},
      {"10/s", "not a unit: 10/s"},
      {"1.5", "not a unit: 1.5"},
      {"m^", "not a unit: m^"},
      {"m/", "not a unit: m/"},
      {"*m", "not a unit: *m"},
      {"(m/s", "unbalanced parenthesis"},
      {"hPa", "unknown unit: hPa"},
      {"kt", "unknown unit: kt"},
      {"kCal", "unknown unit: kCal"},
      {"KG", "unknown unit: KG"},
      {"kmin", "unknown unit: kmin"},
      {"", "empty or oversized unit"},
      {"   ", "empty or oversized unit"},
      {std::string(61, 'm'), "empty or oversized unit"},
      // Exponents that leave 64-bit rationals are refused, not wrapped.
      {"m^9000000000000000000*m^9000000000000000000", "not a unit: m^9000000000000000000*m^9000000000000000000"},
      {"m^9000000000000000000/m^-9000000000000000000", "not a unit: m^9000000000000000000/m^-9000000000000000000"},
      {"(m^4611686018427387904)^4", "not a unit: (m^4611686018427387904)^4"},
      {"m^(1/9223372036854775807)/m^(1/9223372036854775806)",
       "not a unit: m^(1/9223372036854775807)/m^(1/9223372036854775806)"},
      {"m^99999999999999999999", "not a unit: m^99999999999999999999"},
  };
  for (const auto& c : cases) {
    auto unit = parse_quantity(c.text);
    ASSERT_FALSE(unit.has_value()) << c.text;
    EXPECT_EQ(unit.error(), c.message) << c.text;
  }
}

TEST(ParseQuantity, SixtyCharactersWithSpacesAround) {
  EXPECT_TRUE(parse_quantity("m" + std::string(60, ' ')).has_value());
  EXPECT_TRUE(
      parse_quantity(std::string(30, ' ') + "m*m*m*m*m*m*m*m*m*m*m*m*m*m*m*m*m*m*m*m*m*m*m*m*m*m*m*m*m*m").has_value());
}

TEST(UnitLookup, TableRows) {
  auto ohm = unit_lookup("\u03A9");
  ASSERT_TRUE(ohm);
  EXPECT_TRUE(ohm->prefixable);
  EXPECT_FALSE(unit_lookup("\u2126"));  // the ohm sign is not the Greek capital omega
  EXPECT_FALSE(unit_lookup("kg")->prefixable);
  EXPECT_EQ(unit_lookup("hp")->factor, 745.6998715822702);
  EXPECT_FALSE(unit_lookup("deg"));
}

// A unit atom is a unit of the table, prefixed or not, whatever letter the
// prefix is; a word that opens with a letter no prefix is, or with a prefix
// before no prefixable unit, is none.
TEST(UnitAtom, PrefixedUnitsAndWords) {
  for (const char* atom : {"m", "km", "mA", "GHz", "nm", "fs", "\u00b5m", "\u03bcs", "k\u03a9", "deg"})
    EXPECT_TRUE(unit_atom(atom)) << atom;
  for (const char* word : {"", "ball", "resistor", "kilo", "mkg", "\u00b5", "\u00e9t\u00e9", "xm"})
    EXPECT_FALSE(unit_atom(word)) << word;
}

// A unit written out is the multiple of a table unit that defines it: the
// names agree with the symbols ("feet" and "ft"), and the units the table
// has no symbol for are exact to their definitions (the inch is 0.0254 m,
// the pound 0.45359237 kg, the ounce a sixteenth of it, the month a twelfth
// of the Julian year).
TEST(UnitNameLookup, WrittenOutNamesMeasureAsTheirDefinitions) {
  const Whole8 length{0, 1, 0, 0, 0, 0, 0, 0};
  const Whole8 mass{1, 0, 0, 0, 0, 0, 0, 0};
  const Whole8 time{0, 0, 1, 0, 0, 0, 0, 0};
  const Whole8 angle{0, 0, 0, 0, 0, 0, 0, 1};
  const Whole8 volume{0, 3, 0, 0, 0, 0, 0, 0};
  struct Case {
    const char* name;
    Whole8 dims;
    double factor;
  };
  const Case cases[] = {
      {"feet", length, 0.3048},
      {"inches", length, 0.0254},
      {"yard", length, 0.9144},
      {"miles", length, 1609.344},
      {"kilometers", length, 1000},
      {"cms", length, 0.01},
      {"pounds", mass, 0.45359237},
      {"lbs", mass, 0.45359237},
      {"oz", mass, 0.028349523125},
      {"milligrams", mass, 1e-6},
      {"tonne", mass, 1000},
      {"secs", time, 1},
      {"hrs", time, 3600},
      {"weeks", time, 604800},
      {"fortnight", time, 1209600},
      {"month", time, 2629800},
      {"quarters", time, 7889400},
      {"yrs", time, 31557600},
      {"centuries", time, 3155760000},
      {"degrees", angle, 0.017453292519943295},
      {"litres", volume, 0.001},
      {"millilitre", volume, 1e-6},
      {"newtons", {1, 1, -2, 0, 0, 0, 0, 0}, 1},
      {"kilojoules", {1, 2, -2, 0, 0, 0, 0, 0}, 1000},
      {"milliamps", {0, 0, 0, 1, 0, 0, 0, 0}, 0.001},
  };
  for (const Case& c : cases) {
    auto unit = unit_name_lookup(c.name);
    ASSERT_TRUE(unit.has_value()) << c.name;
    EXPECT_EQ(unit->dim, whole_dims(c.dims)) << c.name;
    EXPECT_EQ(unit->factor, c.factor) << c.name;
  }
  for (const char* word : {"in", "", "Feet", "unit", "m"}) EXPECT_FALSE(unit_name_lookup(word)) << word;
  // The names are no unit texts: the parser reads only the table's symbols.
  for (const char* name : {"lb", "oz", "in", "pound", "inch", "feet", "month"}) {
    auto unit = parse_quantity(name);
    ASSERT_FALSE(unit.has_value()) << name;
    EXPECT_EQ(unit.error(), std::string("unknown unit: ") + name);
  }
}

// A name's unit text is the one the table reads for it, where the name is
// that unit itself: "inches" and "months" are multiples no text writes.
TEST(UnitNameText, IsTheTablesTextOfTheUnitNamed) {
  const std::pair<const char*, std::optional<std::string_view>> cases[] = {
      {"kilometres", "km"},     {"hours", "h"},         {"newtons", "N"},         {"kilojoules", "kJ"},
      {"milliamps", "mA"},      {"litre", "L"},         {"inches", std::nullopt}, {"months", std::nullopt},
      {"pounds", std::nullopt}, {"ball", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& [name, text] : cases) {
    EXPECT_EQ(unit_name_text(name), text) << name;
    if (!text) continue;
    EXPECT_EQ(parse_quantity(*text)->factor, unit_name_lookup(name)->factor) << name;
  }
}

struct QuantityCase {
  InputValue value;
  std::optional<double> number;
  std::string unit;
};

TEST(QuantityFromInput, SplitsNumberAndUnit) {
  const QuantityCase cases[] = {
      {std::string("5eV"), 5, "eV"},
      {std::string("12 km/h"), 12, "km/h"},
      {std::string("3"), 3, "m/s"},
      {std::string("  -2.5e3 kg "), -2500, "kg"},
      {std::string(".5 m"), 0.5, "m"},
      {std::string("1e2"), 100, "m/s"},
      {std::string("5e"), 5, "e"},
      {int64_t{7}, 7, "m/s"},
      {2.5, 2.5, "m/s"},
      {std::string(" "), std::nullopt, ""},
      {std::string("kg"), std::nullopt, ""},
      {std::string("-"), std::nullopt, ""},
      {std::string(". m"), std::nullopt, ""},
      {Json::array(), std::nullopt, ""},
      // Too small for a double: 0 is not the number written. Zero is zero.
      {std::string("1e-400 m"), std::nullopt, ""},
      {"0." + std::string(400, '0') + "1 kg", std::nullopt, ""},
      {std::string("0.000e-400 kg"), 0, "kg"},
  };
  for (const auto& c : cases) {
    auto quantity = quantity_from_input(c.value, "m/s");
    ASSERT_EQ(quantity.has_value(), c.number.has_value()) << input_message_text(c.value);
    if (!quantity) continue;
    EXPECT_EQ(quantity->number, *c.number) << input_message_text(c.value);
    EXPECT_EQ(quantity->unit, c.unit) << input_message_text(c.value);
  }
}

struct InUnitCase {
  double base_value;
  Whole8 dims;
  const char* unit;
  bool difference;
  std::optional<double> expected;
};

// An answer in base units shown in the unit the question asks for: the
// factor divides, the offset is taken off a temperature but not off a
// change of one, and a unit of another dimension gives nothing.
TEST(ValueInUnit, ConvertsWithinADimensionOnly) {
  const Whole8 energy{1, 2, -2, 0, 0, 0, 0, 0};
  const Whole8 speed{0, 1, -1, 0, 0, 0, 0, 0};
  const Whole8 temperature{0, 0, 0, 0, 1, 0, 0, 0};
  const InUnitCase cases[] = {
      {16, energy, "kJ", false, 0.016},        {16, energy, "J", false, 16},
      {20, speed, "km/h", false, 72},          {373.15, temperature, "\u00b0C", false, 100},
      {10, temperature, "\u00b0C", true, 10},  {16, energy, "N", false, std::nullopt},
      {16, energy, "kg", false, std::nullopt}, {16, energy, "not a unit", false, std::nullopt},
  };
  for (const InUnitCase& c : cases) {
    const std::optional<double> got = value_in_unit(c.base_value, whole_dims(c.dims), c.unit, c.difference);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.unit;
    if (!got) continue;
    EXPECT_NEAR(*got, *c.expected, 1e-12 * std::fabs(*c.expected)) << c.unit;
  }
}

// A value written in a unit that is not the base one (a kind whose unit is
// grams or degrees Celsius) is read back through that unit first.
TEST(ValueInUnit, AValueWrittenInAnotherUnitIsReadThroughIt) {
  struct Case {
    double value;
    const char* from;
    Whole8 dims;
    const char* to;
    bool difference;
    std::optional<double> expected;
  };
  const Whole8 mass{1, 0, 0, 0, 0, 0, 0, 0};
  const Whole8 temperature{0, 0, 0, 0, 1, 0, 0, 0};
  const Case cases[] = {
      {500, "g", mass, "kg", false, 0.5},          {20, "\u00b0C", temperature, "K", false, 293.15},
      {20, "\u00b0C", temperature, "K", true, 20}, {2, "", mass, "g", false, 2000},
      {2, "m", mass, "g", false, std::nullopt},    {2, "not a unit", mass, "g", false, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> got = value_from_unit_in_unit(c.value, c.from, whole_dims(c.dims), c.to, c.difference);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.from << " to " << c.to;
    if (!got) continue;
    EXPECT_NEAR(*got, *c.expected, 1e-12 * std::fabs(*c.expected)) << c.from << " to " << c.to;
  }
}

TEST(ParseQuantity, NeverCrashesOnArbitraryText) {
  // A cheap deterministic fuzz over the characters the grammar cares about.
  const std::u32string alphabet = U"m s k g ^ ( ) * / 1 2 - . % \u00B0 C \u00B5 \u00B2 \u2212 e";
  uint64_t state = 12345;
  for (int round = 0; round < 20000; ++round) {
    std::u32string text;
    size_t length = state % 14;
    for (size_t i = 0; i < length; ++i) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      text += alphabet[(state >> 33) % alphabet.size()];
    }
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    auto unit = parse_quantity(chars_to_text(text));
    if (!unit) continue;
    for (const auto& e : unit->dim.exps) {
      EXPECT_GT(e.den, 0);
      EXPECT_EQ(std::gcd(e.num, e.den), 1);
    }
  }
}

}  // namespace
}  // namespace qo
