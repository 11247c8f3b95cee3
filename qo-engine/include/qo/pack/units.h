// Units of measure: the built-in unit table and the reader of unit texts.
//
// `parse_quantity` reads a unit text such as 'km/h', 'kg·m²/s²', 'µs', '°C'
// or 'm^(1/2)' into its dimension over the eight base dimensions, its factor
// to base units and its offset. `quantity_from_input` splits a request value
// such as '12 km/h' into its number and unit text. Exponent arithmetic is
// exact and checked: a unit whose exponents leave 64-bit rationals is refused
// as not a unit. Everything here is a pure function; it never reads a pack.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "qo/pack/request.h"
#include "qo/pack/pack.h"

namespace qo {

// One row of the unit table.
struct UnitInfo {
  std::array<int64_t, kDimCount> exps{};
  double factor = 1;
  bool prefixable = false;
};

// A read unit: v written in it is v × factor + offset in base units.
struct UnitValue {
  DimVector dim;
  double factor = 1;
  double offset = 0;
};
using ParsedUnit = UnitValue;

std::expected<UnitValue, std::string> parse_quantity(std::string_view text);

// The table row of a whole symbol (exact, case and all), or none.
std::optional<UnitInfo> unit_lookup(std::string_view symbol);

// The unit a name written out in lower-case words stands for ("feet",
// "inches", "pounds", "months", "secs"), or none. The names are no unit
// texts: parse_quantity reads none of them ("pound", "lb", "oz") but the
// table's own symbols ("min", "yr").
std::optional<UnitValue> unit_name_lookup(std::string_view name);
// The unit text a name stands for where it names that unit itself
// ("kilometres": "km", "newtons": "N"), which parse_quantity reads; none
// for a multiple of a unit ("inches", "months") or a word that names none.
std::optional<std::string_view> unit_name_text(std::string_view name);
// Whether a text is one atom of a unit as parse_quantity reads it: a symbol
// of the table, with an SI prefix where it takes one ("km", "mA"), or one
// of the atoms beside the table ("deg", "°C"). A question's words are
// asked this one by one, without the parser's whole reading of a unit.
bool unit_atom(std::string_view text);

// A value in base units written in another unit of the same dimension:
// (v - offset) / factor, the offset left out for a difference (a change of
// 10 K is a change of 10 °C). The unit is a unit text or a unit's name
// ("inches"). None where it is neither, measures
// another dimension, or the value leaves the doubles.
std::optional<double> value_in_unit(double base_value, const DimVector& dim, std::string_view unit, bool difference);
// A value written in `from` (a unit text; empty for base units) written in
// the unit `to`, as value_in_unit reads it. None where `from` is no unit
// text or either unit measures another dimension.
std::optional<double> value_from_unit_in_unit(double value, std::string_view from, const DimVector& dim,
                                              std::string_view to, bool difference);

// Every exponent times p/q, reduced; none when a part leaves 64 bits.
std::optional<DimVector> dims_times_rational(const DimVector& dims, int64_t p, int64_t q);

// A number and its unit text from a request value; the kind's unit when the
// value carries none. None for a JSON value or a text without a leading number.
struct QuantityText {
  double number = 0;
  std::string unit;
};
std::optional<QuantityText> quantity_from_input(const InputValue& value, std::string_view kind_unit);

}  // namespace qo
