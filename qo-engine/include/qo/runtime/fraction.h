// The runtime's `fractions`-like constructor: Fraction values built from
// numbers or read from text.
//
// Only construction lives here; arithmetic on Fraction values belongs to
// the operators. Every result is a Fraction, even a whole number, and its
// rational is reduced with a positive denominator. Nothing here keeps state.
#pragma once

#include <span>
#include <string_view>

#include "qo/runtime/operations.h"

namespace qo {

// Fraction(x) for one argument, Fraction(a, b) for two; further arguments
// are ignored. One argument may be a number other than Complex, or a Str
// read by rat_parse_fraction; two must both be exact (Bool, Int, BigInt,
// Fraction).
PyResult rat_fraction_new(std::span<const Value> args);

// The rational of a text such as "3/4", "-1.25", " 2e-3 " or ".5": ASCII
// digits only, no underscores, a decimal exponent (less the fraction
// digits) of at most 100000 either way, and no integer longer than the
// runtime's integer limit.
Result<ExactRational> rat_parse_fraction(std::string_view text);

}  // namespace qo
